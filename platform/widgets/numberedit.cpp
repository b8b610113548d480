/*
 * Provides a line edit for decimal numbers that shows two forms of its value. While it has focus
 * it shows plain digits, limited by a validator to the set number of decimals; without focus it
 * shows displayText, with optional thousands separators, prefix and trimmed zeros. value() strips
 * the prefix, parses with parse(), and rounds through format(), so both forms give the same
 * number. Each text change runs checkChange, which emits valueChanged only when the rounded value
 * moves. CurrencyEdit presets decimals, separators and the yuan pattern.
 */
#include "numberedit.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cmath>

namespace widgets {

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent)
{
    init(2);
}

NumberEdit::NumberEdit(int decimals, QWidget* parent) : QLineEdit(parent)
{
    init(decimals);
}

void NumberEdit::init(int decimals)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, &NumberEdit::checkChange);
    setDecimals(decimals);
}

void NumberEdit::setDecimals(int decimals)
{
    // The value is read before the change and shown again after it: 1.234 with 3 decimals, set to
    // 2 decimals, shows 1.23.
    const double current = value();
    m_decimals = std::max(0, decimals);
    // Typing gets plain digits only: the separators are the display's business.
    QString pattern = QStringLiteral("-?\\d*");
    if (m_decimals > 0)
        pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(m_decimals);
    // With 2 decimals the pattern is -?\d*(\.\d{0,2})?, so "12.345" cannot be typed; separators
    // and the prefix are not accepted while editing.
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    showValue(current);
}

void NumberEdit::setDisplayPattern(const QString& prefix, int minDecimals)
{
    const double current = value();
    m_prefix = prefix;
    m_minDecimals = minDecimals;
    showValue(current);
}

double NumberEdit::value() const
{
    QString plain = text();
    if (!m_prefix.isEmpty())
        plain.remove(m_prefix);
    // Text that does not parse counts as 0; formatting and reading back rounds to the decimals, so
    // 2.346 at 2 decimals gives 2.35.
    const double parsed = parse(plain).value_or(0.0);
    return format(parsed, m_decimals, false).toDouble();
}

void NumberEdit::setValue(double value)
{
    showValue(value);
}

std::optional<double> NumberEdit::parse(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^-?(?:\\d{1,3}(?:,\\d{3})+|\\d*)(?:\\.\\d*)?$"));
    QString plain = text.trimmed();
    if (!number.match(plain).hasMatch())
        return std::nullopt;
    plain.remove(QLatin1Char(','));
    // A lone sign or point, left while typing, reads as 0 rather than as unreadable.
    if (plain.isEmpty() || plain == u"-" || plain == u"." || plain == u"-.")
        return 0.0;
    bool ok = false;
    const double result = plain.toDouble(&ok);
    // A digit string too long for a double is refused here.
    if (!ok || !std::isfinite(result))
        return std::nullopt;
    return result;
}

QString NumberEdit::format(double value, int decimals, bool thousands)
{
    if (!std::isfinite(value))
        value = 0.0;
    QString text = QString::number(value, 'f', std::max(0, decimals));
    // A value that rounds to zero is shown as zero, not as "-0.00".
    if (text.startsWith(QLatin1Char('-'))
        && std::all_of(text.cbegin() + 1, text.cend(),
                       [](QChar c) { return c == u'0' || c == u'.'; }))
        text.remove(0, 1);
    if (thousands) {
        const int start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
        int point = text.indexOf(QLatin1Char('.'));
        if (point < 0)
            point = text.size();
        // Commas go in from the point leftward every three digits, never before the sign:
        // "-1234567.5" gets one at index 5, then at 2, giving "-1,234,567.5".
        for (int at = point - 3; at > start; at -= 3)
            text.insert(at, QLatin1Char(','));
    }
    return text;
}

void NumberEdit::setThousands(bool thousands)
{
    m_thousands = thousands;
    showValue(value());
}

void NumberEdit::showValue(double value)
{
    // Focus decides the form, so a value set while editing stays plain digits the validator
    // accepts.
    setText(hasFocus() ? format(value, m_decimals, false) : displayText(value));
}

QString NumberEdit::displayText(double value) const
{
    QString text = format(value, m_decimals, m_thousands);
    // Trailing zeros beyond minDecimals are dropped: 1234.5 with 4 decimals, thousands and ("￥",
    // 2) goes "1,234.5000", then "1,234.50", then "￥1,234.50". With minDecimals 0, "12.0000" drops
    // the point and gives "12".
    if (m_minDecimals >= 0 && m_minDecimals < m_decimals) {
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        qsizetype keep = text.size();
        while (keep > point + 1 + m_minDecimals && text.at(keep - 1) == u'0')
            --keep;
        if (keep == point + 1)
            --keep; // no decimals left: no point either
        text.truncate(keep);
    }
    if (!m_prefix.isEmpty())
        text.insert(text.startsWith(QLatin1Char('-')) ? 1 : 0, m_prefix);
    return text;
}

void NumberEdit::checkChange()
{
    const double current = value();
    // Reformatting on focus changes alters the text but not the rounded value, so it emits
    // nothing.
    if (current == m_lastValue)
        return;
    m_lastValue = current;
    Q_EMIT valueChanged(current);
}

void NumberEdit::focusInEvent(QFocusEvent* event)
{
    // Before the base class selects the text, so the selection covers the plain digits.
    if (event->reason() != Qt::PopupFocusReason)
        setText(format(value(), m_decimals, false));
    QLineEdit::focusInEvent(event);
}

void NumberEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A context menu takes the focus for a moment; the edit is not finished then.
    if (event->reason() != Qt::PopupFocusReason)
        showValue(value());
}

CurrencyEdit::CurrencyEdit(QWidget* parent) : NumberEdit(2, parent)
{
    // The separators show only while the edit has no focus, since the edit shows plain digits
    // while focused.
    setThousands(true);
}

void CurrencyEdit::setYuanFormat()
{
    // The decimals are set first, so the value is kept at 4 decimals before the display pattern
    // reformats it.
    setDecimals(4);
    setDisplayPattern(QStringLiteral("￥"), 2);
}

} // namespace widgets
