/*
 * Edits and picks nodes of a code tree stored in t_treecode, one table that holds two trees told
 * apart by F_flag. SetMode sets the flag, the caption and the loaded tree; PickNode runs the same
 * window as a picker that returns a node's LikeCode path. Every editing command goes through its
 * QAction, so a button, the context menu and a key all reach one slot. That slot checks its
 * button, writes to the database, and changes the tree view in place only when the write succeeds.
 * Keys reach FormKeyDown through an event filter on both the dialog and the tree.
 */
#include "frmtreecodeman.h"
#include "ui_frmtreecodeman.h"

#include "codeslog.h"
#include "codetree.h"
#include "codetreeview.h"
#include "corva.h"
#include "dberror.h"
#include "dblog.h"
#include "dialogframe.h"
#include "dlgentercaption.h"
#include "dmdata.h"
#include "modalrunner.h"
#include "sqlquote.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTreeWidgetItemIterator>

namespace codes {

using namespace Qt::StringLiterals;

namespace {

const QString ConnectFailed = u"数据连接失败，请与作者联系... "_s;
const QString NoRootSibling = u"不能增加根节点的同类节点，该节点只能增加子节点！"_s;
const QString NoRootDelete = u"不能删除根节点，只能删除它下面的节点！"_s;
const QString LevelFull = u"该级节点已满（999个），不能再增加！"_s;
const QString NoRootPick = u"不能选择根节点！"_s;
const QString NothingPicked = u"请先选择一个节点！"_s;
const QString RootPath = u"\\\\"_s;

// The button takes the action's text once and then follows the action's enabled state each time it
// changes. A click triggers the action, so the command's checks live only in the action's slot.
void bind(QPushButton* button, QAction* action)
{
    button->setText(action->text());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setEnabled(action->isEnabled()); });
}

} // namespace

TFrmTreeCodeMan::TFrmTreeCodeMan(QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TFrmTreeCodeMan>())
{
    m_ui->setupUi(this);
    Panel1 = m_ui->Panel1;
    Image1 = m_ui->Image1;
    Label6 = m_ui->Label6;
    tvTree = m_ui->tvTree;
    gbBianJI = m_ui->gbBianJI;
    btnAdd = m_ui->btnAdd;
    btnAddChild = m_ui->btnAddChild;
    Button1 = m_ui->Button1;
    btnDelete = m_ui->btnDelete;
    Panel4 = m_ui->Panel4;
    BitBtn1 = m_ui->BitBtn1;
    BitBtn2 = m_ui->BitBtn2;
    StatusBar1 = m_ui->StatusBar1;
    acAdd = m_ui->acAdd;
    acAddChild = m_ui->acAddChild;
    acEdit = m_ui->acEdit;
    acDelete = m_ui->acDelete;

    widgets::makeFixedDialog(this);
    // Panel4 stays hidden while the tree is being managed; PickNode shows it before the window
    // runs as a picker.
    Panel4->hide();

    // The hint is written over the picture strip.
    CodeTreeView::ImageTree(); // registers the pictures before the banner is read
    Image1->setPixmap(QIcon(u":/images/banner-tree.svg"_s).pixmap(QSize(500, 48)));
    // Label6 is taken out of Panel1's layout and placed over Image1 with small margins, so the
    // hint text sits on the banner.
    Panel1->layout()->removeWidget(Label6);
    auto* overPicture = new QHBoxLayout(Image1);
    overPicture->setContentsMargins(8, 2, 8, 2);
    overPicture->addWidget(Label6);

    // The four status panels share the bar's width equally through stretch 1 and are named
    // StatusPanel1 to StatusPanel4.
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(u"StatusPanel%1"_s.arg(i + 1));
        StatusBar1->addWidget(panel, 1);
    }

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    PopupMenu1->addAction(acAdd);
    PopupMenu1->addAction(acAddChild);
    PopupMenu1->addAction(acEdit);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(acDelete);
    connect(tvTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The menu offers the editing commands, so it goes with their group.
        if (!gbBianJI->isHidden())
            PopupMenu1->popup(tvTree->viewport()->mapToGlobal(pos));
    });

    // The buttons and the menu share the same four actions, so a click, a menu choice or a key
    // each ends in the same ...Execute slot.
    bind(btnAdd, acAdd);
    bind(btnAddChild, acAddChild);
    bind(Button1, acEdit);
    bind(btnDelete, acDelete);
    connect(acAdd, &QAction::triggered, this, &TFrmTreeCodeMan::acAddExecute);
    connect(acAddChild, &QAction::triggered, this, &TFrmTreeCodeMan::acAddChildExecute);
    connect(acEdit, &QAction::triggered, this, &TFrmTreeCodeMan::acEditExecute);
    connect(acDelete, &QAction::triggered, this, &TFrmTreeCodeMan::acDeleteExecute);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmTreeCodeMan::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmTreeCodeMan::BitBtn2Click);
    connect(tvTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { tvTreeDblClick(item); });

    // Key preview: the window's keys come before the tree's own handling.
    installEventFilter(this);
    // A key pressed in the tree is delivered to the tree, not to the dialog. Without this second
    // filter, Delete and Enter on the tree would never reach FormKeyDown.
    tvTree->installEventFilter(this);
}

TFrmTreeCodeMan::~TFrmTreeCodeMan() = default;

void TFrmTreeCodeMan::SetMode(int mode)
{
    // FMode is stored even when it is out of range, so pickMode() still reads it, but only modes 1
    // to 4 load anything. Modes 1 and 2 use TypeFlag and 3 and 4 use DeptFlag; for example
    // SetMode(4) loads the department tree and makes pickMode() true.
    FMode = mode;
    if (mode < 1 || mode > 4)
        return;
    const QString caption = mode <= 2 ? u"设备类型"_s : u"部门机构"_s;
    FFlag = mode <= 2 ? TypeFlag : DeptFlag;
    setWindowTitle(caption);
    LoadCodeTree(tvTree, caption, FFlag);
    // Only the first top-level item is expanded, so the root's children are in view.
    if (QTreeWidgetItem* root = tvTree->topLevelItem(0))
        root->setExpanded(true);
}

QString TFrmTreeCodeMan::PickNode(const QString& startPath)
{
    // The start path is kept for SelectStartPath and is also the fallback result. It comes back
    // unchanged on cancel, and also on OK when nothing or the root is selected.
    FStartPath = startPath;
    Panel4->show();
    SelectStartPath();
    if (widgets::execModal(*this) != QDialog::Accepted)
        return startPath;
    const CodeNode* node = tvTree->selectedNode();
    if (!node || isRootNode(node))
        return startPath;
    return node->Data().LikeCode;
}

void TFrmTreeCodeMan::SelectStartPath()
{
    // Outside pick mode the start path is ignored. Each node whose LikeCode equals the start path
    // becomes current in turn and is expanded together with its ancestors. When two nodes share
    // the path, the later one in tree order stays current and is scrolled into view.
    if (!pickMode())
        return;
    QTreeWidgetItem* last = nullptr;
    for (QTreeWidgetItemIterator it(tvTree); *it; ++it) {
        const tNodeData* d = nodeData(*it);
        if (!d || d->LikeCode != FStartPath)
            continue;
        tvTree->setCurrentItem(*it);
        (*it)->setExpanded(true);
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            p->setExpanded(true);
        last = *it;
    }
    if (last)
        tvTree->scrollToItem(last);
}

bool TFrmTreeCodeMan::commandAvailable(const QPushButton* button) const
{
    // A picker without the editing group must not edit the tree through keys either.
    return button->isEnabled() && button->isVisibleTo(this);
}

bool TFrmTreeCodeMan::runOnQryPub(const QString& sql)
{
    // A missing data module is thrown as a DbError, so it follows the same path as a failed
    // statement: logged, shown and returned as false.
    try {
        if (!data::dmData)
            throw db::DbError(u"no data module"_s);
        db::Dataset& q = data::dmData->QryPub;
        q.prepare(sql);
        q.execSql();
        return true;
    } catch (const db::DbError& e) {
        db::logError(lcCodes(), e, u"saving the tree");
        corva::ShowMess(ConnectFailed, corva::Error);
        return false;
    }
}

void TFrmTreeCodeMan::acAddExecute()
{
    // The command runs only when a node is selected and btnAdd is enabled and visible. The root
    // cannot have a sibling, so adding one is refused with a message.
    CodeNode* selected = tvTree->selectedNode();
    if (!selected || !commandAvailable(btnAdd))
        return;
    if (isRootNode(selected)) {
        corva::ShowMess(NoRootSibling, corva::Information);
        return;
    }
    addNode(selected, 1);
}

void TFrmTreeCodeMan::acAddChildExecute()
{
    // A child may be added under any node, the root included.
    CodeNode* selected = tvTree->selectedNode();
    if (!selected || !commandAvailable(btnAddChild))
        return;
    addNode(selected, 2);
}

void TFrmTreeCodeMan::addNode(CodeNode* selected, int kind)
{
    // For a child of the root the code passed is empty; in every other case it is the selected
    // node's code, with kind passed along to NextTreeCode.
    const bool asChild = kind == 2;
    const bool onRoot = isRootNode(selected);
    const tNodeData current = selected->Data();
    QString code;
    try {
        // The code is taken before the name is asked, so a full level is refused at once.
        code = NextTreeCode(asChild && onRoot ? QString() : current.Code, FFlag, kind);
    } catch (const db::DbError& e) {
        db::logError(lcCodes(), e, u"taking the next tree code");
        corva::ShowMess(ConnectFailed, corva::Error);
        return;
    }
    // An empty code means the level is full: the level-full message is shown and nothing is
    // written.
    if (code.isEmpty()) {
        corva::ShowMess(LevelFull, corva::Information);
        return;
    }
    TDLGenterCaption dialog(this);
    const QString name = dialog.AskNodeName(u"添加 "_s + current.Code + u' ' + current.Name
                                            + (asChild ? u" 子类"_s : u" 同类"_s));
    // A blank or whitespace-only name adds nothing.
    if (name.trimmed().isEmpty())
        return;
    QString path;
    if (asChild)
        path = onRoot ? RootPath + name : current.LikeCode + u'\\' + name;
    else
        path = nodeLevel(selected) == 1 ? RootPath + name : NodePath(selected, 2) + u'\\' + name;
    // The same collapsed path is stored in F_likecode and given to the new node, so the view and
    // the table agree without a reload.
    path = CollapsePath(path);
    // The row is inserted first. On failure runOnQryPub has already shown the message, and the
    // view is left as it was.
    if (!runOnQryPub(u"insert into t_treecode(F_code,F_name,F_likecode,F_flag)values('"_s
                     + db::sqlValue(code) + u"','"_s + db::sqlValue(name) + u"','"_s
                     + db::sqlValue(path) + u"','"_s + db::sqlValue(FFlag) + u"')"_s))
        return;
    // The new node's data mirrors the inserted row, and its code length is taken from the code; a
    // five-character code gives CodeLength 5.
    const tNodeData added{int(code.length()), code, name, path};
    // A child goes under the selected node, which is expanded to show it. A sibling goes under the
    // same parent, or at top level through the invisible root item when the selected node has no
    // parent. In both cases the parent item owns the new node.
    if (asChild) {
        new CodeNode(selected, added);
        selected->setExpanded(true);
    } else {
        QTreeWidgetItem* parent = selected->parent();
        new CodeNode(parent ? parent : tvTree->invisibleRootItem(), added);
    }
}

void TFrmTreeCodeMan::acEditExecute()
{
    CodeNode* selected = tvTree->selectedNode();
    // The root cannot be renamed. When nothing is selected or Button1 is unusable, the command is
    // skipped without a message.
    if (!selected || isRootNode(selected) || !commandAvailable(Button1))
        return;
    const tNodeData current = selected->Data();
    TDLGenterCaption dialog(this);
    // The prompt opens with the current name filled in.
    dialog.edtCurValue->setText(current.Name);
    const QString name =
        dialog.AskNodeName(u"修改类别 "_s + current.Code + u' ' + current.Name + u" 子类"_s);
    if (name.trimmed().isEmpty())
        return;
    // The new path is the parent's LikeCode followed by the new name, or RootPath followed by the
    // name when nodeData gives nothing for the parent.
    const tNodeData* parentData = nodeData(selected->parent());
    const QString path =
        CollapsePath((parentData ? parentData->LikeCode : RootPath) + u'\\' + name);
    // The row is matched on code and flag, and only its name and path change. Because F_code
    // stays, SetData keeps the node's code and CodeLength.
    if (!runOnQryPub(u"update t_treecode set F_name = '"_s + db::sqlValue(name)
                     + u"',F_likeCode = '"_s + db::sqlValue(path) + u"' where (F_code = '"_s
                     + db::sqlValue(current.Code) + u"' and F_flag = '"_s + db::sqlValue(FFlag)
                     + u"') "_s))
        return;
    selected->SetData(tNodeData{current.CodeLength, current.Code, name, path});
}

void TFrmTreeCodeMan::acDeleteExecute()
{
    CodeNode* selected = tvTree->selectedNode();
    if (!selected || !commandAvailable(btnDelete))
        return;
    if (isRootNode(selected)) {
        corva::ShowMess(NoRootDelete, corva::Information);
        return;
    }
    const tNodeData current = selected->Data();
    // For a node with children the question asks whether all of them should go too; for a leaf it
    // names the node by code and name.
    const QString question =
        selected->childCount() > 0
            ? u"此节点包含有子节点，真的要删除所有的子节点吗？"_s
            : u"真的要删除当前节点 “"_s + current.Code + current.Name + u"” 吗？"_s;
    if (corva::ShowMess(question, corva::Question) != corva::Yes)
        return;
    // When there is no data module or ExecSql reports a failure, the node stays in the view. The
    // like pattern removes every row of this flag whose F_code starts with the node's code.
    if (!data::dmData
        || !data::dmData->ExecSql(u"delete from t_treecode where F_code like '"_s
                                  + db::sqlValue(current.Code) + u"%' and F_flag = '"_s
                                  + db::sqlValue(FFlag) + u"' "_s))
        return;
    delete selected; // takes its children with it
}

void TFrmTreeCodeMan::chooseSelected()
{
    // Both OK and Enter on the tree in pick mode come here. An empty selection and the root each
    // get a message and keep the window open.
    const CodeNode* node = tvTree->selectedNode();
    if (!node) {
        corva::ShowMess(NothingPicked, corva::Information);
        return;
    }
    if (isRootNode(node)) {
        corva::ShowMess(NoRootPick, corva::Information);
        return;
    }
    accept();
}

void TFrmTreeCodeMan::BitBtn1Click()
{
    chooseSelected();
}

void TFrmTreeCodeMan::BitBtn2Click()
{
    reject();
}

// Double-clicking the root gives the message in every mode. Any other node closes the window with
// OK only in pick mode, and it is made current first so that PickNode reads it.
void TFrmTreeCodeMan::tvTreeDblClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (isRootNode(item)) {
        corva::ShowMess(NoRootPick, corva::Information);
        return;
    }
    if (pickMode()) {
        tvTree->setCurrentItem(item);
        accept();
    }
}

bool TFrmTreeCodeMan::FormKeyDown(int key, Qt::KeyboardModifiers modifiers, bool onTree)
{
    // Ctrl+S renames the selected node when Button1 is usable, and the key is consumed even when
    // it is not. Delete without modifiers is consumed only when it deletes; otherwise it goes on
    // to the focused widget. Escape always cancels. Enter counts only when pressed in the tree,
    // where it is consumed in every mode but chooses a node only in pick mode.
    if (key == Qt::Key_S && (modifiers & Qt::ControlModifier)) {
        if (commandAvailable(Button1))
            acEdit->trigger();
        return true;
    }
    if (key == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        if (!commandAvailable(btnDelete))
            return false;
        acDelete->trigger();
        return true;
    }
    if (key == Qt::Key_Escape) {
        BitBtn2Click();
        return true;
    }
    if (onTree && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (pickMode())
            chooseSelected();
        return true;
    }
    return false;
}

bool TFrmTreeCodeMan::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == this || watched == tvTree)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // KeypadModifier is masked off so keypad keys pass the same tests. A keypad Delete pressed
        // alone arrives with KeypadModifier and would otherwise fail the NoModifier comparison.
        if (FormKeyDown(key->key(), key->modifiers() & ~Qt::KeypadModifier, watched == tvTree))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmTreeCodeMan::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // DispFormPos places the window only on its first showing. The tree takes focus on every
    // showing, so keys go to it and through its filter.
    if (!m_placed) {
        m_placed = true;
        corva::DispFormPos(this, 1);
    }
    tvTree->setFocus();
}

QString PickTreePath(int mode, const QString& startPath, QWidget* owner, bool allowEditing)
{
    TFrmTreeCodeMan frm(owner);
    frm.SetMode(mode);
    // The editing group is hidden before PickNode runs, and with it hidden the context menu never
    // opens.
    if (!allowEditing)
        frm.gbBianJI->hide();
    return frm.PickNode(startPath);
}

void ManageCodeTree(int mode, QWidget* owner)
{
    TFrmTreeCodeMan frm(owner);
    frm.SetMode(mode);
    // The result is ignored, because managing writes each change as it is made.
    widgets::execModal(frm);
}

} // namespace codes
