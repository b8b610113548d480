#pragma once
// The modal report designer: band and object tree, the page to scale, the property editor,
// adding and deleting bands and objects, undo, and saving back to the template file.

#include "designdocument.h"

#include <QDialog>

class QToolButton;
class QTreeWidget;

namespace report {
class Report;
}

namespace reportui {

class DesignerCanvas;
class PropertyTable;

class DesignerDialog : public QDialog
{
    Q_OBJECT
public:
    DesignerDialog(report::Report& report, const QString& path, QWidget* parent = nullptr);

    DesignDocument& document() { return m_doc; }
    DesignerCanvas* canvas() const { return m_canvas; }
    PropertyTable* properties() const { return m_properties; }
    QTreeWidget* tree() const { return tvStructure; }
    bool isModified() const;

public Q_SLOTS:
    /// Writes the template file; a failure is shown and the old file stays as it was.
    bool tbSaveClick();
    void tbUndoClick();
    void tbDeleteClick();
    void addBandClick(const QString& kindTag);
    void addObjectClick(const QString& kindTag);

    /// Closing with unsaved changes asks whether to save them first.
    void done(int result) override;

Q_SIGNALS:
    void saved();

private:
    QToolButton* addButton(const QString& name, const QString& text, int standardIcon);
    void fillTree();
    void showSelectionInTree();
    void updateButtons();

    report::Report& m_report;
    QString m_path;
    DesignDocument m_doc;
    DesignerCanvas* m_canvas = nullptr;
    PropertyTable* m_properties = nullptr;
    QTreeWidget* tvStructure = nullptr;
    QToolButton* tbSave = nullptr;
    QToolButton* tbUndo = nullptr;
    QToolButton* tbDelete = nullptr;
    QToolButton* tbAddBand = nullptr;
    QToolButton* tbAddObject = nullptr;
    QToolButton* tbClose = nullptr;
    bool m_syncingTree = false;
};

} // namespace reportui
