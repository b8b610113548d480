#pragma once
// Display formats shared by the grid and the report engine.

#include <QString>
#include <QVariant>

namespace db {

/// A value as a display format shows it. Number patterns: "0" (no decimals), "0.00" (two),
/// "#,##0.00" (thousands separators); date patterns in Qt's date-format letters ("yyyy-MM-dd").
/// An empty format or a value the format does not fit gives the value's own text.
QString formatValue(const QVariant& value, const QString& displayFormat);

} // namespace db
