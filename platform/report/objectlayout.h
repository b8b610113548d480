#pragma once
// Turns one object of a band into display items. Used by the layout engine.

#include "displaylist.h"
#include "expression.h"
#include "reportmodel.h"

namespace report {

/// What an object needs from the running layout.
class ObjectContext
{
public:
    virtual ~ObjectContext() = default;
    virtual const ParsedText& parsed(const QString& text) = 0;
    virtual const EvalContext& evaluator() const = 0;
};

/// The text style a memo declares.
TextStyle memoStyle(const ReportObject& memo);

/// Height in millimetres that the text needs in a memo of that width.
double textHeight(const QString& text, const TextStyle& style, double width);

/// The expanded text of a memo (or a barcode's content).
QString objectText(const ReportObject& object, ObjectContext& context);

/// The height the object takes when its band is printed: more than its own for a memo with
/// automatic height whose text needs it.
double objectBottom(const ReportObject& object, const QString& expandedText);

/// Appends the items of the object, placed at `origin` (the band's top left on the page).
/// `expandedText` is objectText's result for memos and barcodes.
void emitObject(const ReportObject& object, const QString& expandedText, QPointF origin,
                ObjectContext& context, QList<DisplayItem>& out);

} // namespace report
