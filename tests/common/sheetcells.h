#pragma once
// Worksheet rows as text for comparisons in tests: a mismatch then shows the whole row.

#include "workbookreader.h"

#include <QStringList>

namespace eqtest {

/// Each cell as "kind:text" (T text, N number, B boolean, D date, t time, E error, nothing for
/// an empty cell), with "@format" added when `withFormats` and the cell has a number format.
inline QStringList describeCells(const QList<sheet::Cell>& row, bool withFormats = false)
{
    static const char* const kinds[] = {"", "T", "N", "B", "D", "t", "E"};
    QStringList items;
    for (const sheet::Cell& cell : row) {
        QString item = QString::fromLatin1(kinds[int(cell.kind)]) + u':' + cell.text();
        if (withFormats && !cell.numberFormat.isEmpty())
            item += u'@' + cell.numberFormat;
        items.append(item);
    }
    return items;
}

} // namespace eqtest
