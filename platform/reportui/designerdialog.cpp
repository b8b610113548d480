/*
 * Hosts the design document in a dialog with a structure tree, the canvas and a property table,
 * all bound to one DesignDocument built from the report's template. The tree is rebuilt from the
 * document on each change and follows its selection. The tree's own current item feeds back into
 * the document's selection, guarded by m_syncingTree. Saving writes the template file, then gives
 * the template to the report and marks the undo stack clean. Closing through reject goes through
 * done, which offers to save unsaved changes.
 */
#include "designerdialog.h"

#include "corva.h"
#include "designercanvas.h"
#include "kinds.h"
#include "propertytable.h"
#include "report.h"
#include "templatexml.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace reportui {

using namespace Qt::StringLiterals;

namespace {

// Each tree item stores its Selection in this role as a QPoint of band and object indexes.
constexpr int selectionRole = Qt::UserRole;

QVariant selectionData(const Selection& at)
{
    return QPoint(at.band, at.object);
}

Selection selectionOf(const QTreeWidgetItem* item)
{
    // A null item maps to (-1, -1), which is the page.
    const QPoint p = item ? item->data(0, selectionRole).toPoint() : QPoint(-1, -1);
    return {p.x(), p.y()};
}

} // namespace

DesignerDialog::DesignerDialog(report::Report& report, const QString& path, QWidget* parent)
    : QDialog(parent),
      m_report(report),
      m_path(path),
      m_doc(report.tmpl())
{
    setObjectName(u"DesignerDialog"_s);
    setWindowTitle(u"报表设计 - "_s + path);
    resize(1100, 720);

    tbSave = addButton(u"tbSave"_s, u"保存"_s, QStyle::SP_DialogSaveButton);
    tbUndo = addButton(u"tbUndo"_s, u"撤销"_s, QStyle::SP_ArrowBack);
    tbDelete = addButton(u"tbDelete"_s, u"删除"_s, QStyle::SP_TrashIcon);
    tbAddBand = addButton(u"tbAddBand"_s, u"新增带区"_s, QStyle::SP_FileDialogNewFolder);
    tbAddObject = addButton(u"tbAddObject"_s, u"新增对象"_s, QStyle::SP_FileIcon);
    tbClose = addButton(u"tbClose"_s, u"关闭"_s, QStyle::SP_DialogCloseButton);

    const report::KindRegistry& kinds = report::KindRegistry::standard();
    auto* bandMenu = new QMenu(tbAddBand);
    for (const report::BandKindInfo& kind : kinds.bandKinds()) {
        const QString tag = kind.tag;
        // tag is copied into the lambda so each action keeps its own kind.
        bandMenu->addAction(kind.label, this, [this, tag] { addBandClick(tag); });
    }
    tbAddBand->setMenu(bandMenu);
    tbAddBand->setPopupMode(QToolButton::InstantPopup);
    auto* objectMenu = new QMenu(tbAddObject);
    for (const report::ObjectKind& kind : kinds.objectKinds()) {
        const QString tag = kind.tag;
        objectMenu->addAction(kind.label, this, [this, tag] { addObjectClick(tag); });
    }
    tbAddObject->setMenu(objectMenu);
    tbAddObject->setPopupMode(QToolButton::InstantPopup);

    connect(tbSave, &QToolButton::clicked, this, &DesignerDialog::tbSaveClick);
    connect(tbUndo, &QToolButton::clicked, this, &DesignerDialog::tbUndoClick);
    connect(tbDelete, &QToolButton::clicked, this, &DesignerDialog::tbDeleteClick);
    // reject leads to done, which asks about unsaved changes before closing.
    connect(tbClose, &QToolButton::clicked, this, &QDialog::reject);

    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {tbSave, tbUndo, tbDelete, tbAddBand, tbAddObject})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(tbClose);

    tvStructure = new QTreeWidget;
    tvStructure->setObjectName(u"tvStructure"_s);
    tvStructure->setHeaderLabel(u"带区与对象"_s);
    m_canvas = new DesignerCanvas(m_doc);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"scrollCanvas"_s);
    scroll->setBackgroundRole(QPalette::Dark);
    scroll->setWidget(m_canvas);
    m_properties = new PropertyTable(m_doc);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(tvStructure);
    splitter->addWidget(scroll);
    splitter->addWidget(m_properties);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 640, 260});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);

    connect(&m_doc, &DesignDocument::changed, this, &DesignerDialog::fillTree);
    connect(&m_doc, &DesignDocument::selectionChanged, this, &DesignerDialog::showSelectionInTree);
    connect(&m_doc, &DesignDocument::selectionChanged, this, &DesignerDialog::updateButtons);
    connect(&m_doc.undoStack(), &QUndoStack::indexChanged, this, &DesignerDialog::updateButtons);
    // Current-item changes made while the tree is refilled or synced are ignored. Otherwise
    // clear() would reset the current item and push a page selection into the document.
    connect(tvStructure, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_syncingTree)
            m_doc.select(selectionOf(item));
    });
    fillTree();
    updateButtons();
}

QToolButton* DesignerDialog::addButton(const QString& name, const QString& text, int standardIcon)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(standardIcon)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

bool DesignerDialog::isModified() const
{
    // undoStack() is non-const on DesignDocument, hence the cast; the stack is only read here.
    return !const_cast<DesignDocument&>(m_doc).undoStack().isClean();
}

// Rebuilt from scratch on each change, since indexes shift whenever a band or object is added or
// removed.
void DesignerDialog::fillTree()
{
    m_syncingTree = true;
    tvStructure->clear();
    auto* page = new QTreeWidgetItem(tvStructure, {u"页面"_s});
    page->setData(0, selectionRole, selectionData({}));
    const report::KindRegistry& kinds = report::KindRegistry::standard();
    const report::Template& t = m_doc.tmpl();
    for (int b = 0; b < t.bands.size(); ++b) {
        const report::Band& band = t.bands.at(b);
        auto* bandItem = new QTreeWidgetItem(
            page, {band.name + u" ("_s + kinds.bandKind(band.kind).label + u')'});
        bandItem->setData(0, selectionRole, selectionData({b, -1}));
        for (int o = 0; o < band.objects.size(); ++o) {
            const report::ReportObject& object = band.objects.at(o);
            const report::ObjectKind* kind = kinds.objectKind(object.kind);
            auto* item = new QTreeWidgetItem(
                bandItem, {object.name + u" ("_s + (kind ? kind->label : object.kind) + u')'});
            item->setData(0, selectionRole, selectionData({b, o}));
        }
    }
    tvStructure->expandAll();
    m_syncingTree = false;
    // Called after the guard is lowered; it sets its own guard while restoring the current item.
    showSelectionInTree();
}

void DesignerDialog::showSelectionInTree()
{
    m_syncingTree = true;
    const QVariant wanted = selectionData(m_doc.selection());
    // Linear search for the item whose stored QPoint equals the selection; if none matches, the
    // current item is left as it is.
    for (QTreeWidgetItemIterator it(tvStructure); *it; ++it) {
        if ((*it)->data(0, selectionRole) == wanted) {
            tvStructure->setCurrentItem(*it);
            break;
        }
    }
    m_syncingTree = false;
}

void DesignerDialog::updateButtons()
{
    tbUndo->setEnabled(m_doc.undoStack().canUndo());
    // These match deleteSelection and addObject, which do nothing while the page is selected.
    tbDelete->setEnabled(!m_doc.selection().isPage());
    tbAddObject->setEnabled(!m_doc.selection().isPage());
}

bool DesignerDialog::tbSaveClick()
{
    QString error;
    // The report and the clean state are updated only after the file is written, so a failed save
    // leaves the dialog counting as modified.
    if (!report::writeTemplate(m_doc.tmpl(), m_path, &error)) {
        corva::ShowMess(error, corva::Error);
        return false;
    }
    m_report.setTemplate(m_doc.tmpl());
    // Marks this state clean, so isModified stays false until the next edit or undo.
    m_doc.undoStack().setClean();
    Q_EMIT saved();
    return true;
}

void DesignerDialog::tbUndoClick()
{
    m_doc.undoStack().undo();
}

void DesignerDialog::tbDeleteClick()
{
    m_doc.deleteSelection();
}

void DesignerDialog::addBandClick(const QString& kindTag)
{
    m_doc.addBand(kindTag);
}

void DesignerDialog::addObjectClick(const QString& kindTag)
{
    m_doc.addObject(kindTag);
}

void DesignerDialog::done(int result)
{
    // Answering anything but yes closes without saving.
    if (isModified()) {
        if (corva::ShowMess(u"报表模板已修改，是否保存？"_s, corva::Question) == corva::Yes
            && !tbSaveClick())
            return; // the save failed: stay open so the work is not lost
    }
    QDialog::done(result);
}

} // namespace reportui
