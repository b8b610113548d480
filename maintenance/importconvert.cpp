/*
 * Turns worksheet cells and typed texts into values for the target table's columns, or refuses
 * them. targetColumn looks the column up in the schema and reduces its type to a ValueKind.
 * convertCell dispatches on the cell's kind: it handles numbers, booleans and dates directly and
 * passes the rest as text to fromText. fromText parses dates through parseDate and numbers in the
 * C locale, then lets fromNumber check the range. cellProblem words a refusal for the user, and
 * valueText formats stored values for the preview grid.
 */
#include "importconvert.h"

#include "schema.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace maint {

namespace {

// Identity and Blob columns become Unknown, so a mapping that points at them refuses every cell,
// empty ones included.
ValueKind kindOf(db::ColumnType type)
{
    switch (type) {
    case db::ColumnType::Text: return ValueKind::Text;
    case db::ColumnType::LongText: return ValueKind::LongText;
    case db::ColumnType::Float: return ValueKind::Number;
    case db::ColumnType::Integer: return ValueKind::Integer;
    case db::ColumnType::Bit: return ValueKind::Flag;
    case db::ColumnType::DateTime: return ValueKind::Date;
    case db::ColumnType::Identity: // assigned by the database
    case db::ColumnType::Blob: break;
    }
    return ValueKind::Unknown;
}

// Midnight stores only the date, "2023-05-17"; any other time adds it, "2023-05-17 08:30:00".
QString dateText(const QDateTime& when)
{
    return when.time() == QTime(0, 0) ? when.date().toString(u"yyyy-MM-dd"_s)
                                      : when.toString(u"yyyy-MM-dd hh:mm:ss"_s);
}

// "2023-05-17", "2023/5/17", "2023.05.17", "2023年5月17日", each optionally followed by a time.
std::optional<QDateTime> parseDate(const QString& text)
{
    // The year takes four digits and the month and day one or two; the separators may differ
    // ("2023/5.17" matches) and may be surrounded by blanks. A time needs hours and minutes, and
    // missing seconds read as 0.
    static const QRegularExpression pattern(
        u"^(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*日?"
        "(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"_s);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time = m.captured(4).isEmpty() ? QTime(0, 0)
                                               : QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                                                       m.captured(6).toInt());
    // The pattern lets through "2023-02-30" or "25:61"; QDate and QTime reject them here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

std::optional<QVariant> fromNumber(double number, const TargetColumn& column)
{
    // NaN and infinities are refused for every kind.
    if (!std::isfinite(number))
        return std::nullopt;
    switch (column.kind) {
    case ValueKind::Number: return QVariant(number);
    case ValueKind::Integer:
        // Whole numbers within the 32-bit range only: 42.0 gives 42, while 12.5 and 3e9 are
        // refused.
        if (number != std::trunc(number) || std::fabs(number) > 2147483647.0)
            return std::nullopt;
        return QVariant(qint64(number));
    case ValueKind::Flag:
        if (number != 0 && number != 1)
            return std::nullopt;
        return QVariant(qint64(number));
    // Text, LongText and Date never take a bare number here.
    default: break;
    }
    return std::nullopt;
}

std::optional<QVariant> fromText(const QString& text, const TargetColumn& column)
{
    if (column.kind == ValueKind::Text) {
        // The width is counted in UTF-16 units; a longer text is refused, not cut.
        if (text.size() > column.width)
            return std::nullopt;
        return QVariant(text);
    }
    if (column.kind == ValueKind::LongText)
        return QVariant(text);
    const QString trimmed = text.trimmed();
    // A blank text becomes NULL in number, integer, flag and date columns, so an empty cell clears
    // the value instead of failing.
    if (trimmed.isEmpty())
        return column.kind == ValueKind::Unknown ? std::nullopt
                                                 : std::optional<QVariant>(QVariant());
    if (column.kind == ValueKind::Date) {
        const std::optional<QDateTime> when = parseDate(trimmed);
        if (!when)
            return std::nullopt;
        return QVariant(dateText(*when));
    }
    // Other flag texts fall through to the number parse, so "1" and "0" are still accepted.
    if (column.kind == ValueKind::Flag) {
        if (trimmed.compare(u"TRUE"_s, Qt::CaseInsensitive) == 0)
            return QVariant(qint64(1));
        if (trimmed.compare(u"FALSE"_s, Qt::CaseInsensitive) == 0)
            return QVariant(qint64(0));
    }
    bool ok = false;
    // The C locale reads '.' as the decimal point whatever the user's locale, so "12500.5" parses
    // the same on every machine.
    const double number = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        return std::nullopt;
    return fromNumber(number, column);
}

} // namespace

TargetColumn targetColumn(const QString& table, const QString& field)
{
    TargetColumn column{field, ValueKind::Unknown, 0};
    // Names compare without case. An unknown table or column leaves the kind Unknown and the width
    // 0.
    if (const db::TableDef* def = data::findTable(table)) {
        for (const db::ColumnDef& c : def->columns) {
            if (c.name.compare(field, Qt::CaseInsensitive) == 0) {
                column.kind = kindOf(c.type);
                column.width = c.width;
                break;
            }
        }
    }
    return column;
}

std::optional<QVariant> convertCell(const sheet::Cell& cell, const TargetColumn& column)
{
    // An unknown column refuses the cell before its kind is even looked at.
    if (column.kind == ValueKind::Unknown)
        return std::nullopt;
    switch (cell.kind) {
    case sheet::CellKind::Empty: return fromText(QString(), column);
    case sheet::CellKind::Error: return std::nullopt;
    case sheet::CellKind::Number:
        if (column.kind == ValueKind::Date)
            return std::nullopt; // a date typed as a plain number is a day count, not a date
        // Numbers bound for number, integer and flag columns skip text parsing; for text columns
        // the switch breaks and the cell's text is stored as it reads.
        if (column.kind != ValueKind::Text && column.kind != ValueKind::LongText)
            return fromNumber(cell.value.toDouble(), column);
        break;
    case sheet::CellKind::Boolean:
        // A boolean gives 1 or 0 in flag and integer columns but is refused by number and date
        // columns.
        if (column.kind == ValueKind::Flag || column.kind == ValueKind::Integer)
            return QVariant(qint64(cell.value.toBool() ? 1 : 0));
        if (column.kind != ValueKind::Text && column.kind != ValueKind::LongText)
            return std::nullopt;
        break;
    case sheet::CellKind::Date:
        if (column.kind == ValueKind::Date)
            return QVariant(dateText(cell.value.toDateTime()));
        if (column.kind != ValueKind::Text && column.kind != ValueKind::LongText)
            return std::nullopt;
        break;
    // A time of day goes only into text columns.
    case sheet::CellKind::Time:
        if (column.kind != ValueKind::Text && column.kind != ValueKind::LongText)
            return std::nullopt;
        break;
    case sheet::CellKind::Text: break;
    }
    return fromText(cell.text(), column);
}

QString cellProblem(const sheet::Cell& cell, const TargetColumn& column)
{
    // Error cells are named first. Otherwise the reason depends on the column kind alone, so it is
    // meant for cells convertCell already refused; LongText, which takes any text, gets only the
    // general message.
    if (cell.kind == sheet::CellKind::Error)
        return u"单元格是错误值"_s;
    switch (column.kind) {
    case ValueKind::Unknown: return u"目标表没有列 "_s + column.field;
    case ValueKind::Text: return u"超过 %1 个字符"_s.arg(column.width);
    case ValueKind::LongText: break;
    case ValueKind::Number: return u"不是数字"_s;
    case ValueKind::Integer: return u"不是整数"_s;
    case ValueKind::Flag: return u"不是 0、1、TRUE 或 FALSE"_s;
    case ValueKind::Date: return u"不是日期"_s;
    }
    return u"无法导入"_s;
}

std::optional<QVariant> convertText(const QString& text, const TargetColumn& column)
{
    return fromText(text, column);
}

QString valueText(const QVariant& value)
{
    if (!value.isValid())
        return QString();
    // Doubles print in fixed notation with the fewest digits that read back the same, so 12500.5
    // shows as "12500.5" and never in exponent form.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    return value.toString();
}

QStringList importColumnNames(const QStringList& headings)
{
    QStringList names = headings;
    // Positions count from 1, so an empty second heading becomes "F2"; a heading of only blanks is
    // replaced too.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].trimmed().isEmpty())
            names[i] = u"F"_s + QString::number(i + 1);
    }
    return names;
}

} // namespace maint
