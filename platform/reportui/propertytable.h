#pragma once
// The property editor of the designer: the selection's properties in two columns; an edited
// value becomes one undoable edit.

#include "designdocument.h"
#include "kinds.h"

#include <QTableWidget>

namespace reportui {

class PropertyTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit PropertyTable(DesignDocument& doc, QWidget* parent = nullptr);

    /// The row showing that key, or -1.
    int rowOf(const QString& key) const;
    /// Edits a multi-line property (a memo's text) in a dialog of its own, where Enter starts
    /// a new line; a double click on its value does the same.
    void editMultiLine(int row);

private:
    void reload();
    void addRow(const report::PropertyDef& def);
    void commit(QTableWidgetItem* item);

    DesignDocument& m_doc;
    QList<report::PropertyDef> m_rows;
    bool m_loading = false;
};

} // namespace reportui
