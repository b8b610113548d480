#pragma once
// How worksheet cells and typed texts become the values of the import's target columns.

#include "workbookreader.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace maint {

/// What a target column stores, as far as the import must check it.
enum class ValueKind { Unknown, Text, LongText, Number, Integer, Flag, Date };

/// A column of the target table: its name, its kind and, for text, its width in characters.
struct TargetColumn
{
    QString field;
    ValueKind kind = ValueKind::Unknown;
    int width = 0;
};

/// The column of that name (compared without case) in the register's table; kind Unknown when
/// the table or the column does not exist.
TargetColumn targetColumn(const QString& table, const QString& field);

/// The value a cell gives the column, or nothing when it cannot be stored there. Empty cells give
/// empty text in text columns and NULL (an invalid QVariant) in the others. Numbers and dates go
/// into text columns as they read ("12500.5", "2023-05-17"); texts go into number and date
/// columns only when they read as a number or a date; error cells ("#N/A") go nowhere.
std::optional<QVariant> convertCell(const sheet::Cell& cell, const TargetColumn& column);

/// Why convertCell refuses the cell for the column, in the words the user reads.
QString cellProblem(const sheet::Cell& cell, const TargetColumn& column);

/// The same for a text typed into the preview.
std::optional<QVariant> convertText(const QString& text, const TargetColumn& column);

/// A stored value as the preview shows it and a user edits it.
QString valueText(const QVariant& value);

/// Jet's names for the columns of a worksheet: a column without a heading is called "F" and its
/// number ("F3"), so it can still be mapped.
QStringList importColumnNames(const QStringList& headings);

} // namespace maint
