#pragma once
// Code 128 symbols: the code values and the bar and space widths of a text.

#include <QList>
#include <QString>

namespace report {

struct Code128
{
    QList<int> values;  // start code, data, check value, stop
    QList<int> modules; // widths of bar, space, bar, ... in modules, stop bar included
    bool isValid() const { return !values.isEmpty(); }
    int checkValue() const { return values.size() >= 2 ? values.at(values.size() - 2) : -1; }
};

/// Encodes printable ASCII text, using code set C for runs of digits where that is shorter and
/// code set B elsewhere. Empty or unencodable text gives an invalid symbol.
Code128 encodeCode128(const QString& text);

} // namespace report
