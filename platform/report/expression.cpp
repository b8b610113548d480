/*
 * Parses and evaluates the bracketed expressions inside template texts. parseText splits a text
 * into literal runs and [expression|format] parts, Parser turns each expression into an ExprNode
 * tree of literals, dataset fields, variables and calls, and evaluate resolves that tree through
 * an EvalContext. expandText joins the literals with the formatted results. usesVariable and
 * collectAggregates walk the trees, so callers learn which variables a text reads and which SUM
 * and COUNT calls need totals.
 */
#include "expression.h"

#include "displayformat.h"

#include <QDate>
#include <QTime>

namespace report {

using namespace Qt::StringLiterals;

namespace {

bool isNameChar(QChar c)
{
    // '#' and '_' count as name characters alongside letters and digits.
    return c.isLetterOrNumber() || c == u'_' || c == u'#';
}

// A small recursive-descent reader over one bracket's text.
class Parser
{
public:
    explicit Parser(QStringView text) : m_text(text) {}

    ExprNode parseAll()
    {
        ExprNode node = parse();
        skipBlanks();
        // Any text left after one expression makes the whole expression invalid, e.g. "a b".
        if (m_pos != m_text.size())
            return {};
        return node;
    }

private:
    // Each level of nesting is a call on the stack: a damaged or hostile template could nest
    // deep enough to overflow it. No template needs more than a few levels.
    static constexpr int MaxDepth = 32;

    QChar peek() const { return m_pos < m_text.size() ? m_text.at(m_pos) : QChar(); }
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // Reads a string in double or single quotes, with no escapes; the other kind of quote may
    // appear inside. When the closing quote is missing it leaves the position unchanged and
    // returns false.
    bool quoted(QString& out)
    {
        const QChar quote = peek();
        if (quote != u'"' && quote != u'\'')
            return false;
        const qsizetype end = m_text.indexOf(quote, m_pos + 1);
        if (end < 0)
            return false;
        out = m_text.mid(m_pos + 1, end - m_pos - 1).toString();
        m_pos = end + 1;
        return true;
    }

    QString name()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isNameChar(m_text.at(m_pos)))
            ++m_pos;
        return m_text.mid(start, m_pos - start).toString();
    }

    ExprNode parse()
    {
        // Past 32 nested levels parse returns an invalid node, and the enclosing expression ends
        // up invalid.
        if (m_depth >= MaxDepth)
            return {};
        ++m_depth;
        ExprNode node = parseOne();
        --m_depth;
        return node;
    }

    ExprNode parseOne()
    {
        skipBlanks();
        ExprNode node;
        QString text;
        if (quoted(text)) {
            node.kind = ExprNode::Literal;
            node.literal = text;
            return node;
        }
        // The angle brackets only wrap another expression and add nothing to the node; an
        // unmatched < gives an invalid node.
        if (peek() == u'<') { // <dataset."field">, as many templates write a field
            ++m_pos;
            node = parse();
            skipBlanks();
            if (peek() != u'>')
                return {};
            ++m_pos;
            return node;
        }
        if (peek().isDigit() || peek() == u'-' || peek() == u'.') {
            const qsizetype start = m_pos++;
            while (m_pos < m_text.size()
                   && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == u'.'))
                ++m_pos;
            bool ok = false;
            const double value = m_text.mid(start, m_pos - start).toDouble(&ok);
            if (!ok)
                return {};
            node.kind = ExprNode::Literal;
            node.literal = value;
            return node;
        }
        const QString word = name();
        if (word.isEmpty())
            return {};
        skipBlanks();
        // A name followed by a dot is a dataset field. The field name may be quoted to hold
        // spaces, as in Orders."Due date", and blanks are allowed around the dot.
        if (peek() == u'.') {
            ++m_pos;
            skipBlanks();
            QString field;
            if (!quoted(field))
                field = name();
            if (field.isEmpty())
                return {};
            node.kind = ExprNode::Field;
            node.dataset = word;
            node.name = field;
            return node;
        }
        // Arguments are full expressions separated by commas. An empty list is allowed; a trailing
        // comma or a missing ) makes the call invalid.
        if (peek() == u'(') {
            ++m_pos;
            node.kind = ExprNode::Call;
            node.name = word;
            skipBlanks();
            if (peek() == u')') {
                ++m_pos;
                return node;
            }
            for (;;) {
                ExprNode arg = parse();
                if (arg.kind == ExprNode::Invalid)
                    return {};
                node.args.append(arg);
                skipBlanks();
                if (peek() == u',') {
                    ++m_pos;
                    continue;
                }
                if (peek() == u')') {
                    ++m_pos;
                    return node;
                }
                return {};
            }
        }
        // A bare name with no dot or parenthesis after it is a variable.
        node.kind = ExprNode::Variable;
        node.name = word;
        return node;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
};

// The first `target` at or after `from` that is not inside quotes; -1 when there is none.
qsizetype findOutsideQuotes(QStringView text, qsizetype from, QChar target)
{
    // quote holds the opening quote character while inside a string; only the same character
    // closes it.
    QChar quote;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == target) {
            return i;
        }
    }
    return -1;
}

void collectCalls(const ExprNode& node, QList<ExprNode>& calls)
{
    // SUM and COUNT are collected whole, and their arguments are not searched. A call whose key is
    // already listed is skipped, so sum(o.x) and SUM(O.X) count once.
    if (node.isCall(u"SUM") || node.isCall(u"COUNT")) {
        for (const ExprNode& known : calls) {
            if (known.key() == node.key())
                return;
        }
        calls.append(node);
        return;
    }
    for (const ExprNode& arg : node.args)
        collectCalls(arg, calls);
}

bool mentions(const ExprNode& node, QStringView name)
{
    // Only variables count; a field or a call with that name does not.
    if (node.kind == ExprNode::Variable && node.name.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    for (const ExprNode& arg : node.args) {
        if (mentions(arg, name))
            return true;
    }
    return false;
}

} // namespace

QString ExprNode::key() const
{
    switch (kind) {
    case Literal:
        // String literals are quoted so that "5" and 5 get different keys; a number keeps
        // toString's form.
        return literal.typeId() == QMetaType::QString ? u'"' + literal.toString() + u'"'
                                                      : literal.toString();
    // Dataset and field are lower-cased and the field is always quoted, so Orders.Total and
    // orders."total" both give orders."total".
    case Field: return dataset.toLower() + u".\""_s + name.toLower() + u'"';
    case Variable: return name.toUpper();
    case Call: {
        QStringList parts;
        for (const ExprNode& arg : args)
            parts.append(arg.key());
        // A call upper-cases its name and joins its argument keys: sum(orders.total) gives
        // SUM(orders."total").
        return name.toUpper() + u'(' + parts.join(u',') + u')';
    }
    case Invalid: break;
    }
    return {};
}

ExprNode parseExpression(QStringView text)
{
    return Parser(text).parseAll();
}

ParsedText parseText(const QString& text)
{
    ParsedText parts;
    QString literal;
    qsizetype pos = 0;
    while (pos < text.size()) {
        // A [ with no ] after it outside quotes leaves the rest of the text, bracket included, as
        // literal.
        const qsizetype open = text.indexOf(u'[', pos);
        const qsizetype close = open < 0 ? -1 : findOutsideQuotes(text, open + 1, u']');
        if (close < 0) {
            literal += QStringView(text).mid(pos);
            break;
        }
        literal += QStringView(text).mid(pos, open - pos);
        // Literal text before a bracket is flushed first so that parts keep their order, and
        // literal pieces next to each other stay in one part.
        if (!literal.isEmpty()) {
            parts.append(TextPart{literal, false, {}, {}});
            literal.clear();
        }
        const QStringView body = QStringView(text).mid(open + 1, close - open - 1);
        TextPart part;
        part.bracketed = true;
        // The first | outside quotes splits the expression from the format: in [o.d|dd.MM.yy] the
        // format is dd.MM.yy. A body that does not parse is still kept as a bracketed part, with
        // an invalid expression.
        const qsizetype bar = findOutsideQuotes(body, 0, u'|');
        part.expr = parseExpression(bar < 0 ? body : body.left(bar));
        if (bar >= 0)
            part.format = body.mid(bar + 1).toString();
        parts.append(part);
        pos = close + 1;
    }
    if (!literal.isEmpty())
        parts.append(TextPart{literal, false, {}, {}});
    return parts;
}

QVariant evaluate(const ExprNode& node, const EvalContext& context)
{
    switch (node.kind) {
    case ExprNode::Literal: return node.literal;
    case ExprNode::Field: return context.fieldValue(node.dataset, node.name);
    case ExprNode::Variable: return context.variable(node.name);
    case ExprNode::Call:
        // Only SUM and COUNT calls have values, which come from the context; any other call yields
        // a null QVariant.
        if (node.isCall(u"SUM") || node.isCall(u"COUNT"))
            return context.aggregate(node);
        return {};
    case ExprNode::Invalid: break;
    }
    return {};
}

QString formatted(const QVariant& value, const QString& format)
{
    // Times are formatted here, with hh:mm:ss as the default; every other type goes to
    // db::formatValue.
    if (value.typeId() == QMetaType::QTime)
        return value.toTime().toString(format.isEmpty() ? u"hh:mm:ss"_s : format);
    return db::formatValue(value, format);
}

QString expandText(const ParsedText& text, const EvalContext& context)
{
    QString out;
    for (const TextPart& part : text) {
        // Each bracketed part is evaluated on every call, so the result follows what the context
        // returns at that moment.
        if (part.bracketed)
            out += formatted(evaluate(part.expr, context), part.format);
        else
            out += part.literal;
    }
    return out;
}

bool usesVariable(const ParsedText& text, QStringView name)
{
    for (const TextPart& part : text) {
        if (part.bracketed && mentions(part.expr, name))
            return true;
    }
    return false;
}

void collectAggregates(const ParsedText& text, QList<ExprNode>& calls)
{
    for (const TextPart& part : text) {
        if (part.bracketed)
            collectCalls(part.expr, calls);
    }
}

} // namespace report
