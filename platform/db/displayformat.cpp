/*
 * Renders a value as text by a display format. Number formats are parsed into a NumberPattern; the
 * value is rounded on its decimal digits, then padded, trimmed and grouped by that pattern. Dates
 * take Qt's format letters. A null gives empty text, and a format the value does not fit gives the
 * value's own text.
 */
#include "displayformat.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace db {

using namespace Qt::StringLiterals;

namespace {

struct NumberPattern
{
    int minDecimals = 0; // '0' after the point
    int maxDecimals = 0; // '0' and '#' after the point
    bool grouping = false;
    int minIntegerDigits = 0; // '0' before the point
};

// "0", "0.00", "#,##0.00", "#,##0.0#": digit placeholders, a thousands comma and one point.
bool parseNumberPattern(const QString& format, NumberPattern& pattern)
{
    // Only '#', '0' and commas may stand before an optional point, and only '0' and '#' after it;
    // at least one placeholder is needed, so "," or "." alone is refused.
    static const QRegularExpression shape(u"^([#0,]*)(?:\\.([0#]*))?$"_s);
    const auto m = shape.match(format);
    if (!m.hasMatch() || (!format.contains(u'0') && !format.contains(u'#')))
        return false;
    const QString integer = m.captured(1);
    const QString fraction = m.captured(2);
    pattern.grouping = integer.contains(u',');
    pattern.minIntegerDigits = int(integer.count(u'0'));
    pattern.maxDecimals = int(fraction.size());
    // Decimals before the first '#' are required: "0.0#" gives minDecimals 1 and maxDecimals 2.
    pattern.minDecimals = int(fraction.indexOf(u'#'));
    if (pattern.minDecimals < 0)
        pattern.minDecimals = pattern.maxDecimals;
    return true;
}

// Decimal digits of |value| rounded half away from zero at `decimals`, worked on the shortest
// 15-digit decimal form so that 1.005 rounds up as it reads instead of as its binary value.
QString roundedDigits(double value, int decimals, QString& fraction)
{
    // 1.005 gives "1.00500000000000e+00", so digits "100500000000000" and exponent 0; at two
    // decimals digit 3 is '5', so the result is "1" and "01".
    const QString e = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde±xx
    QString digits = e.left(1) + e.mid(2, 14);
    const int exponent = e.mid(e.indexOf(u'e') + 1).toInt();
    // value = 0.digits × 10^(exponent + 1)
    int intLength = exponent + 1;
    // Values below 0.1 get leading zeros: 0.0042 has exponent -3, so two zeros are prepended and
    // the integer part is empty.
    if (intLength < 0) {
        digits = QString(-intLength, u'0') + digits;
        intLength = 0;
    }
    const int keep = intLength + decimals;
    if (digits.size() < keep + 1)
        digits += QString(keep + 1 - digits.size(), u'0');
    // A carry runs through trailing nines; past the first digit it adds one: 9.995 at two decimals
    // gives "1000", so the integer is "10".
    const bool up = digits.at(keep) >= u'5';
    QString kept = digits.left(keep);
    if (up) {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept.at(i) == u'9') {
            kept[i] = u'0';
            --i;
        }
        if (i >= 0) {
            kept[i] = QChar(kept.at(i).unicode() + 1);
        } else {
            kept.prepend(u'1');
            ++intLength;
        }
    }
    fraction = kept.mid(intLength);
    QString integer = kept.left(intLength);
    while (integer.size() > 1 && integer.startsWith(u'0'))
        integer.remove(0, 1);
    return integer;
}

QString formatNumber(double value, const NumberPattern& pattern)
{
    QString fraction;
    QString integer = roundedDigits(value, pattern.maxDecimals, fraction);
    // Zeros beyond minDecimals are dropped, so "0.0#" shows 2.5 as "2.5" and 2 as "2.0".
    while (fraction.size() > pattern.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // "#.00" shows 0 as ".00".
    if (integer == u"0"_s && pattern.minIntegerDigits == 0 && !fraction.isEmpty())
        integer.clear();
    if (integer.size() < pattern.minIntegerDigits)
        integer.prepend(QString(pattern.minIntegerDigits - integer.size(), u'0'));
    // "1234567" becomes "1,234,567".
    if (pattern.grouping) {
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, u',');
    }
    QString text = integer;
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    // A value that rounds to all zeros loses its sign: -0.001 under "0.00" shows "0.00".
    const bool zero = !text.contains(QRegularExpression(u"[1-9]"_s));
    if (value < 0 && !zero)
        text.prepend(u'-');
    return text;
}

bool isDatePattern(const QString& format)
{
    // A number pattern such as "0.00" has none of these letters, so it is never applied to a date.
    static const QRegularExpression letters(u"[yMdhHmsz]"_s);
    return format.contains(letters);
}

QString ownText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    // Fifteen significant digits show 0.1 as "0.1" and not its binary expansion.
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate: return value.toDate().toString(u"yyyy-MM-dd"_s);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(u"yyyy-MM-dd"_s)
                                        : dt.toString(u"yyyy-MM-dd hh:mm:ss"_s);
    }
    default: return value.toString();
    }
}

} // namespace

QString formatValue(const QVariant& value, const QString& displayFormat)
{
    if (value.isNull())
        return QString();
    if (displayFormat.isEmpty())
        return ownText(value);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        NumberPattern pattern;
        // A number under a non-number format, such as a date pattern, shows its own text.
        if (parseNumberPattern(displayFormat, pattern))
            return formatNumber(value.toDouble(), pattern);
        return ownText(value);
    }
    case QMetaType::QDate:
        if (isDatePattern(displayFormat))
            return value.toDate().toString(displayFormat);
        return ownText(value);
    case QMetaType::QDateTime:
        if (isDatePattern(displayFormat))
            return value.toDateTime().toString(displayFormat);
        return ownText(value);
    default:
        // Text stays as it is, even when it reads like a number: codes such as "007".
        return ownText(value);
    }
}

} // namespace db
