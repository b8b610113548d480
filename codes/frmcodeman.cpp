/*
 * Window that edits the code lists, one tab per entry of CodeListTypes above a single grid whose
 * model is a CodeListTable of the current tab's type. SetBrowseState switches between browsing and
 * editing: add and edit enter the edit state, save and cancel leave it. Deletions are sent at once
 * and other changes on save, and each successful send reloads the list from t_code. Key presses on
 * the window and its children go through an event filter that maps shortcuts to the buttons.
 */
#include "frmcodeman.h"
#include "ui_frmcodeman.h"

#include "codelisttable.h"
#include "codeslog.h"
#include "corva.h"
#include "dataset.h"
#include "dberror.h"
#include "dblog.h"
#include "dmdata.h"
#include "gridprint.h"
#include "modalrunner.h"
#include "resources.h"
#include "sqlquote.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace codes {

using namespace Qt::StringLiterals;

namespace {

const QString NothingToEdit = u"此表为空，没有记录需要修改！"_s;
const QString NothingToDelete = u"此表是空表，不需要删除！"_s;
constexpr int NameColumnWidth = 208;

} // namespace

// The position of each entry is the tab index OpenCodeList looks it up by; its first field is the
// F_type value the rows are read and stamped with.
const QList<CodeListType>& CodeListTypes()
{
    static const QList<CodeListType> types{
        {u"tusedept"_s, u"使用部门"_s, u"usedept"_s},
        {u"tusestatus"_s, u"设备状态"_s, u"usestatus"_s},
        {u"tuseemp"_s, u"使用人员"_s, u"useemp"_s},
        {u"toperemp"_s, u"制单人员"_s, u"operemp"_s},
        {u"tunit"_s, u"单    位"_s, u"unit"_s},
        {u"tfiletype"_s, u"文档类型"_s, u"filetype"_s},
        {u"twxtype"_s, u"维修类型"_s, u"wxtype"_s},
        {u"twxfactory"_s, u"维修厂商"_s, u"wxfactory"_s},
        {u"tstemp"_s, u"申请人员"_s, u"stemp"_s},
        {u"tpzemp"_s, u"批准人员"_s, u"pzemp"_s},
        {u"tysstatus"_s, u"验收状态"_s, u"ysstatus"_s},
        {u"tempname"_s, u"操作人员"_s, u"empname"_s},
    };
    return types;
}

TFrmCodeMan::TFrmCodeMan(QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TFrmCodeMan>())
{
    m_ui->setupUi(this);
    tbNew = m_ui->tbNew;
    tbEdit = m_ui->tbEdit;
    tbDel = m_ui->tbDel;
    tbSave = m_ui->tbSave;
    tbCancel = m_ui->tbCancel;
    tbPrint = m_ui->tbPrint;
    tbRefresh = m_ui->tbRefresh;
    tbExit = m_ui->tbExit;
    PageControl1 = m_ui->PageControl1;
    DBGridEh1 = m_ui->DBGridEh1;
    StatusBar1 = m_ui->StatusBar1;

    tbNew->setIcon(resources::icon(u"add"_s));
    tbEdit->setIcon(resources::icon(u"edit"_s));
    tbDel->setIcon(resources::icon(u"delete"_s));
    tbSave->setIcon(resources::icon(u"save-grid"_s));
    tbPrint->setIcon(resources::icon(u"print"_s));
    tbRefresh->setIcon(resources::icon(u"refresh"_s));
    tbExit->setIcon(resources::icon(u"close"_s));

    // The pages carry no controls: only their tabs show, above the one grid.
    PageControl1->setMaximumHeight(PageControl1->tabBar()->sizeHint().height());

    // Without dmData no query exists, and OpenCodeList falls back to revert().
    if (data::dmData)
        QryTable = std::make_unique<db::Dataset>(&data::dmData->ADOcnn);
    m_rows = new CodeListTable(this);
    DBGridEh1->setModel(m_rows);
    DBGridEh1->horizontalHeader()->setStretchLastSection(false);
    DBGridEh1->setColumnWidth(0, NameColumnWidth);
    setGridEditable(false);

    connect(tbNew, &QToolButton::clicked, this, &TFrmCodeMan::tbNewClick);
    connect(tbEdit, &QToolButton::clicked, this, &TFrmCodeMan::tbEditClick);
    connect(tbDel, &QToolButton::clicked, this, &TFrmCodeMan::tbDelClick);
    connect(tbSave, &QToolButton::clicked, this, &TFrmCodeMan::tbSaveClick);
    connect(tbCancel, &QToolButton::clicked, this, &TFrmCodeMan::tbCancelClick);
    connect(tbPrint, &QToolButton::clicked, this, &TFrmCodeMan::tbPrintClick);
    connect(tbRefresh, &QToolButton::clicked, this, &TFrmCodeMan::tbRefreshClick);
    connect(tbExit, &QToolButton::clicked, this, &TFrmCodeMan::tbExitClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFrmCodeMan::PageControl1Change);

    SetBrowseState(true);
    watchKeys();
}

TFrmCodeMan::~TFrmCodeMan() = default;

void TFrmCodeMan::watchKeys()
{
    // Key preview: the window's keys come before the controls' own handling. The grid's cell
    // editor is not watched, so Enter and Escape finish or drop the cell edit there.
    installEventFilter(this);
    // Only children that exist now are watched; a widget created later, such as the cell editor,
    // is not.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void TFrmCodeMan::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show loads a list; later shows keep the rows as they are.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmCodeMan::FormShow()
{
    m_shown = true;
    SetBrowseState(true);
    {
        // The blocker keeps PageControl1Change from loading the list a second time before the call
        // below.
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentIndex(0);
    }
    m_page = 0;
    OpenCodeList();
}

QString TFrmCodeMan::PageCaption() const
{
    return PageControl1->tabText(PageControl1->currentIndex());
}

void TFrmCodeMan::OpenCodeList()
{
    const int page = PageControl1->currentIndex();
    // An index past CodeListTypes(), or -1 with no tabs, leaves the rows as they are.
    if (page < 0 || page >= CodeListTypes().size())
        return;
    FListType = CodeListTypes().at(page).type;
    m_rows->setTitle(PageCaption());
    if (QryTable && data::dmData) {
        data::dmData->OpenQuery(u"Select * From t_code where F_type = '"_s + db::sqlValue(FListType)
                                    + u"' "_s,
                                *QryTable);
        m_rows->load(*QryTable);
    } else {
        m_rows->revert();
    }
    DBGridEh1->setColumnWidth(0, NameColumnWidth);
    // -1 leaves the current row unset for an empty list.
    setCurrentRow(m_rows->isEmpty() ? -1 : 0);
}

void TFrmCodeMan::SetBrowseState(bool on)
{
    m_browse = on;
    for (QToolButton* b : {tbNew, tbEdit, tbDel, tbPrint, tbRefresh, tbExit})
        b->setEnabled(on);
    tbSave->setEnabled(!on);
    tbCancel->setEnabled(!on);
    // The tab bar is disabled while editing; PageControl1Change also turns the page back if it
    // changes then.
    PageControl1->tabBar()->setEnabled(on);
}

void TFrmCodeMan::StampListType()
{
    DBGridEh1->setUpdatesEnabled(false);
    // Every row takes the page's type, so a stored row whose type differs is updated as well.
    m_rows->stamp(FListType);
    DBGridEh1->setUpdatesEnabled(true);
}

int TFrmCodeMan::CurrentRow() const
{
    if (m_rows->isEmpty())
        return -1;
    const int row = DBGridEh1->currentIndex().row();
    // An invalid current index gives row 0, so the delete handler always has a row while the list
    // is not empty.
    return row >= 0 && row < m_rows->count() ? row : 0;
}

void TFrmCodeMan::setCurrentRow(int position)
{
    if (position < 0 || position >= m_rows->count())
        return;
    const QModelIndex index = m_rows->index(position, 0);
    DBGridEh1->setCurrentIndex(index);
    DBGridEh1->scrollTo(index);
}

void TFrmCodeMan::setGridEditable(bool on)
{
    m_rows->setEditable(on);
    // AnyKeyPressed starts an edit on typing, besides double-click and the edit key.
    DBGridEh1->setEditTriggers(on ? QAbstractItemView::DoubleClicked
                                        | QAbstractItemView::EditKeyPressed
                                        | QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
}

void TFrmCodeMan::closeGridEditor(bool keepValue)
{
    QWidget* editor = DBGridEh1->indexWidget(DBGridEh1->currentIndex());
    if (!editor)
        return;
    QAbstractItemDelegate* delegate = DBGridEh1->itemDelegate();
    // commitData first passes the typed text to setData before the editor closes; cancel closes it
    // without that.
    if (keepValue)
        Q_EMIT delegate->commitData(editor);
    Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TFrmCodeMan::tbNewClick()
{
    // Each handler checks its own button because it can also be reached from code, not only
    // through a click.
    if (!tbNew->isEnabled())
        return;
    SetBrowseState(false);
    setGridEditable(true);
    const int pos = m_rows->appendRow();
    setCurrentRow(pos);
    // edit() is called only while the grid is shown.
    if (DBGridEh1->isVisible())
        DBGridEh1->edit(m_rows->index(pos, 0));
}

void TFrmCodeMan::tbEditClick()
{
    if (!tbEdit->isEnabled())
        return;
    if (m_rows->isEmpty()) {
        corva::ShowMess(NothingToEdit, corva::Error);
        return;
    }
    SetBrowseState(false);
    setGridEditable(true);
}

void TFrmCodeMan::tbDelClick()
{
    if (!tbDel->isEnabled())
        return;
    if (m_rows->isEmpty()) {
        corva::ShowMess(NothingToDelete, corva::Information);
        return;
    }
    const int pos = CurrentRow();
    const QString question =
        u"真的要删除 \""_s + PageCaption() + u"\""_s + m_rows->row(pos).name + u"吗？"_s;
    if (corva::ShowMess(question, corva::Question) == corva::No)
        return;
    // sendBatch sends every pending change, so changes left by a failed save go out with this
    // deletion.
    m_rows->deleteRow(pos);
    sendBatch();
    // After removing the last row count() - 1 is -1, which setCurrentRow ignores.
    setCurrentRow(qMin(pos, m_rows->count() - 1));
}

void TFrmCodeMan::tbSaveClick()
{
    if (!tbSave->isEnabled())
        return;
    // The open cell editor is committed first so the typed text is checked and sent.
    closeGridEditor(true);
    int bad = -1;
    const QString problem = m_rows->problem(&bad);
    if (!problem.isEmpty()) {
        // Nothing is written; the user corrects the row or cancels.
        corva::ShowMess(problem, corva::Warning);
        // bad is the row of the overlong name; the edit state stays on.
        setCurrentRow(bad);
        return;
    }
    const int pos = CurrentRow();
    // Browse state is set before sending, so a failed send leaves the window browsing with the
    // changes still pending in the model.
    SetBrowseState(true);
    StampListType();
    setGridEditable(false);
    if (sendBatch())
        setCurrentRow(qMin(pos, m_rows->count() - 1));
}

bool TFrmCodeMan::sendBatch()
{
    if (!data::dmData)
        return false;
    try {
        m_rows->send(data::dmData->ADOcnn);
    } catch (const db::DbError& e) {
        // The changes stay pending until the next save sends them or cancel or refresh drops them.
        db::logError(lcCodes(), e, u"saving the code list");
        corva::ShowMess(e.message(), corva::Error);
        return false;
    }
    // Reloading makes the sent rows the new read state, which drops the batch.
    OpenCodeList();
    return true;
}

void TFrmCodeMan::tbCancelClick()
{
    if (!tbCancel->isEnabled())
        return;
    const int pos = CurrentRow();
    SetBrowseState(true);
    setGridEditable(false);
    // The editor closes without committing, before revert() replaces the rows.
    closeGridEditor(false);
    m_rows->revert();
    DBGridEh1->setColumnWidth(0, NameColumnWidth);
    setCurrentRow(qMin(pos, m_rows->count() - 1));
}

void TFrmCodeMan::tbPrintClick()
{
    // The title is the page caption followed by a suffix.
    const QString title =
        m_rows->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString() + u"设置"_s;
    data::PrintGrid(DBGridEh1, title, 1, u"date"_s, QString());
}

void TFrmCodeMan::tbRefreshClick()
{
    if (!tbRefresh->isEnabled())
        return;
    OpenCodeList();
}

void TFrmCodeMan::tbExitClick()
{
    reject();
}

void TFrmCodeMan::PageControl1Change(int index)
{
    // The blocker keeps turning the tab back from calling this handler again.
    if (!m_browse) {
        // Pending changes belong to the page shown, so the page stays while editing.
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentIndex(m_page);
        return;
    }
    m_page = index;
    OpenCodeList();
}

bool TFrmCodeMan::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Only Ctrl by itself counts; Ctrl with Shift does not fire the shortcuts.
    const bool ctrl = modifiers == Qt::ControlModifier;
    // A disabled button gives false, so the key goes on to the focused control.
    const auto run = [](QToolButton* button, void (TFrmCodeMan::*command)(), TFrmCodeMan* w) {
        if (!button->isEnabled())
            return false;
        (w->*command)();
        return true;
    };
    if (ctrl && key == Qt::Key_A)
        return run(tbNew, &TFrmCodeMan::tbNewClick, this);
    if (ctrl && key == Qt::Key_E)
        return run(tbEdit, &TFrmCodeMan::tbEditClick, this);
    if (ctrl && key == Qt::Key_S)
        return run(tbSave, &TFrmCodeMan::tbSaveClick, this);
    // Escape is always taken: it cancels while editing and closes the window while browsing.
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        if (tbCancel->isEnabled())
            tbCancelClick();
        else
            tbExitClick();
        return true;
    }
    if (key == Qt::Key_Delete && modifiers == Qt::NoModifier)
        return run(tbDel, &TFrmCodeMan::tbDelClick, this);
    // Enter moves focus as Tab does, except in multi-line text editors where it must start a new
    // line.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter)
        && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier) {
        QWidget* focus = focusWidget();
        if (qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus))
            return false;
        focusNextChild();
        return true;
    }
    return false;
}

bool TFrmCodeMan::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (FormKeyDown(key->key(), key->modifiers()))
        return true;
    // Moving down from the last row appends one while editing, as in the add command.
    if (watched == DBGridEh1 && !m_browse && key->key() == Qt::Key_Down
        && key->modifiers() == Qt::NoModifier && CurrentRow() == m_rows->count() - 1) {
        setCurrentRow(m_rows->appendRow());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ManageCodeLists(QWidget* owner)
{
    auto* window = new TFrmCodeMan(owner);
    widgets::execModal(*window);
    // The window has an owner but is deleted right after the modal run returns.
    delete window;
}

} // namespace codes
