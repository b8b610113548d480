#pragma once
// The template being designed, its selection and its undo history. Every edit is an undo
// command that holds the template before and after.

#include "reportmodel.h"

#include <QObject>
#include <QUndoStack>

#include <functional>

namespace reportui {

/// A band (object < 0) or one object on it; band < 0 is the page itself.
struct Selection
{
    int band = -1;
    int object = -1;

    bool isPage() const { return band < 0; }
    bool isBand() const { return band >= 0 && object < 0; }
    bool isObject() const { return band >= 0 && object >= 0; }
    friend bool operator==(const Selection&, const Selection&) = default;
};

class DesignDocument : public QObject
{
    Q_OBJECT
public:
    explicit DesignDocument(const report::Template& tmpl, QObject* parent = nullptr);

    const report::Template& tmpl() const { return m_tmpl; }
    QUndoStack& undoStack() { return m_undo; }

    const Selection& selection() const { return m_selection; }
    void select(const Selection& selection);
    /// `at` itself when its band and object exist, else the nearest that does (its band, the page).
    Selection existing(const Selection& at) const;
    /// Selects the band or object of that name; false when there is none.
    bool selectByName(const QString& name);
    const report::Band* selectedBand() const;
    const report::ReportObject* selectedObject() const;

    /// Applies `change` to a copy of the template and records it as one undoable step.
    void edit(const QString& label, const std::function<void(report::Template&)>& change);

    void setObjectRect(const Selection& at, const QRectF& rect);
    /// A property of the selection by key: name, x, y, width, height, band height, page keys,
    /// or a key of its kind.
    QVariant value(const Selection& at, const QString& key) const;
    void setValue(const Selection& at, const QString& key, const QVariant& value);
    void addBand(const QString& kindTag);
    void addObject(const QString& kindTag);
    void deleteSelection();

    /// Used by the undo commands.
    void replace(const report::Template& tmpl);

Q_SIGNALS:
    void changed();
    void selectionChanged();

private:
    report::Template m_tmpl;
    Selection m_selection;
    QUndoStack m_undo;
};

} // namespace reportui
