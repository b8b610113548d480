#pragma once
// Expressions inside memo texts: "[dataset."field"]", "[Page#]", "[TotalPages#]", "[Date]",
// "[Time]", "[Line#]", "[SUM(dataset."field", Band)]", "[COUNT(Band)]", each with an optional
// display format after a bar: "[frxDM."F_price"|#,##0.00]", "[Date|yyyy年MM月dd日]".
// Whatever cannot be read or found shows as empty text.

#include <QList>
#include <QString>
#include <QVariant>

namespace report {

struct ExprNode
{
    enum Kind { Invalid, Literal, Field, Variable, Call };
    Kind kind = Invalid;
    QString dataset;      // Field
    QString name;         // Field: the field; Variable and Call: the name as written
    QVariant literal;     // Literal
    QList<ExprNode> args; // Call

    bool isCall(QStringView function) const
    {
        return kind == Call && name.compare(function, Qt::CaseInsensitive) == 0;
    }
    /// A canonical text of the expression, the same for the same meaning.
    QString key() const;
};

/// A memo text cut into literal pieces and expressions.
struct TextPart
{
    QString literal; // when expr is Invalid and not bracketed
    bool bracketed = false;
    ExprNode expr;
    QString format;
};
using ParsedText = QList<TextPart>;

ExprNode parseExpression(QStringView text);
ParsedText parseText(const QString& text);

/// What an expression can read while it is evaluated.
class EvalContext
{
public:
    virtual ~EvalContext() = default;
    virtual QVariant fieldValue(const QString& dataset, const QString& field) const = 0;
    /// "Page#", "TotalPages#", "Date", "Time", "Line#" (compared without case).
    virtual QVariant variable(const QString& name) const = 0;
    virtual QVariant aggregate(const ExprNode& call) const = 0;
};

QVariant evaluate(const ExprNode& node, const EvalContext& context);
/// The value as text, in the display format when one is given.
QString formatted(const QVariant& value, const QString& format);
QString expandText(const ParsedText& text, const EvalContext& context);

/// True when the text shows that variable somewhere.
bool usesVariable(const ParsedText& text, QStringView name);
/// The SUM and COUNT calls in the text.
void collectAggregates(const ParsedText& text, QList<ExprNode>& calls);

} // namespace report
