/*
 * Edits one operator in a modal dialog opened by the operator list. EditOperator fills the offered
 * rights from the database, and LoadOperator fills the boxes from the list's current row, or
 * clears them in add mode. BitBtn1Click checks the entries, builds an OperatorRecord and hands it
 * to saveOperator, then re-reads the list positioned on the saved name. Add mode then clears the
 * form for the next operator, and edit mode closes with accept. StoredPasswordUnreadable, set
 * while loading, decides whether an empty password box keeps the stored password.
 */
#include "frmlimitgl.h"
#include "ui_frmlimitgl.h"

#include "checklist.h"
#include "corva.h"
#include "dberror.h"
#include "dblog.h"
#include "dialogframe.h"
#include "dmdata.h"
#include "frmopergl.h"
#include "keyfilter.h"
#include "modalrunner.h"
#include "operatorslog.h"
#include "operatorstore.h"
#include "resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace operators {

namespace {

// Shown by EditOperator when the operator just loaded has a stored password that DecodePass could
// not read.
const QString UnreadableNotice =
    u"该操作员保存的密码无法读取，请在“初始密码”和“密码确认”中重新设置密码！"_s;

} // namespace

// The list becomes the Qt parent of the editor, and m_list is kept to read its QryOperList and to
// refresh it after a save.
TFrmLimitGl::TFrmLimitGl(TfrmOperGl* list)
    : QDialog(list),
      m_ui(std::make_unique<Ui::TFrmLimitGl>()),
      m_list(list)
{
    m_ui->setupUi(this);
    // The public pointers alias widgets that setupUi created as children of the dialog, so they
    // live exactly as long as the dialog.
    Image1 = m_ui->Image1;
    cbbName = m_ui->cbbName;
    edtPassWord = m_ui->edtPassWord;
    edtRepPass = m_ui->edtRepPass;
    Mem1 = m_ui->Mem1;
    CheckBox1 = m_ui->CheckBox1;
    cbXtFlag = m_ui->cbXtFlag;
    clbOperLimt = m_ui->clbOperLimt;
    Button1 = m_ui->Button1;
    Button2 = m_ui->Button2;
    BitBtn1 = m_ui->BitBtn1;
    BitBtn2 = m_ui->BitBtn2;

    widgets::makeFixedDialog(this, QSize(629, 413));
    // Although hidden, the box is still loaded and saved, so the stored F_xtFlag of an edited
    // operator goes back unchanged.
    cbXtFlag->setVisible(false);
    Image1->setPixmap(resources::icon(u"users"_s).pixmap(48, 48));
    BitBtn1->setIcon(resources::icon(u"save-grid"_s));
    BitBtn2->setIcon(resources::icon(u"close"_s));
    // The passwords show as asterisks, not as the style's dots.
    for (QLineEdit* box : {edtPassWord, edtRepPass})
        box->setStyleSheet(u"lineedit-password-character: 42;"_s);
    // Left-to-right flow with wrapping turns the grid size that arrangeRights sets into two
    // columns.
    clbOperLimt->setFlow(QListView::LeftToRight);
    clbOperLimt->setWrapping(true);
    clbOperLimt->setResizeMode(QListView::Adjust);
    // With the scroll bar always there the two columns keep their width as the list fills.
    clbOperLimt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Resize events come from the viewport, not from the list itself, so the filter goes there for
    // arrangeRights.
    clbOperLimt->viewport()->installEventFilter(this);

    // Key preview: Enter moves on (a new line in the description), Ctrl+S saves, Escape closes.
    auto* keys = new widgets::KeyFilter(this);
    keys->setOnSave([this] { BitBtn1Click(); });
    keys->setOnEscape([this] { BitBtn2Click(); });
    // A focus-in on the name box makes eventFilter refill its choices.
    cbbName->installEventFilter(this);

    connect(Button1, &QPushButton::clicked, this, &TFrmLimitGl::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmLimitGl::Button2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmLimitGl::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmLimitGl::BitBtn2Click);
}

TFrmLimitGl::~TFrmLimitGl() = default;

// FillRights must come first: LoadOperator ticks rights by matching the text of lines already in
// the list, and the notice reads the flag that LoadOperator has just set.
int TFrmLimitGl::EditOperator(int mode)
{
    FillRights();
    LoadOperator(mode);
    if (StoredPasswordUnreadable)
        corva::ShowMess(UnreadableNotice, corva::Information);
    corva::DispFormPos(this, 1);
    // The dialog's result is returned; callers in this document ignore it.
    return widgets::execModal(*this);
}

void TFrmLimitGl::FillRights()
{
    // Clearing first keeps repeated calls from duplicating lines; with no data module or a failed
    // query the list stays empty, so no right can be ticked or saved.
    clbOperLimt->clear();
    data::TdmData* dm = data::dmData;
    if (!dm || !dm->OpenQuery(offeredRightsSql(), dm->QryPub))
        return;
    for (dm->QryPub.first(); !dm->QryPub.eof(); dm->QryPub.next())
        clbOperLimt->addItem(dm->QryPub.field(u"F_name"_s).asString(), false);
    dm->QryPub.close();
}

void TFrmLimitGl::LoadOperator(int mode)
{
    // EditId goes back to 0 on every load, so an add after an edit does not carry the old key into
    // the save.
    EditMode = mode;
    EditId = 0;
    showPasswordUnreadable(false);
    // Ticks left by the previous operator are removed before the new ones are set.
    setAllRights(false);
    const db::Dataset& list = m_list->QryOperList;
    // A closed or empty list gives the same empty form as add mode.
    if (mode == 0 || !list.isOpen() || list.isEmpty()) {
        cbbName->setEditText(QString());
        edtPassWord->clear();
        edtRepPass->clear();
        Mem1->clear();
        CheckBox1->setChecked(false);
        cbXtFlag->setChecked(false);
        return;
    }

    EditId = list.field(u"F_ID"_s).asInteger();
    const QString name = list.field(u"F_name"_s).asString();
    cbbName->setEditText(name);
    // An unreadable password gives no value: both boxes start empty and showPasswordUnreadable
    // adds the hint.
    const std::optional<QString> password =
        corva::DecodePass(list.field(u"F_Password"_s).asString());
    edtPassWord->setText(password.value_or(QString()));
    edtRepPass->setText(password.value_or(QString()));
    showPasswordUnreadable(!password);
    cbXtFlag->setChecked(list.field(u"F_xtFlag"_s).asBool());
    CheckBox1->setChecked(list.field(u"F_Flag"_s).asBool());
    Mem1->setPlainText(list.field(u"F_mem"_s).asString());

    data::TdmData* dm = data::dmData;
    // Rights are stored by operator name, not by key, so they are looked up by the trimmed name.
    if (!dm || !dm->OpenQuery(operatorRightsSql(name.trimmed()), dm->QryPub))
        return;
    QStringList granted;
    for (dm->QryPub.first(); !dm->QryPub.eof(); dm->QryPub.next())
        granted.append(dm->QryPub.field(u"F_lmtName"_s).asString());
    dm->QryPub.close();
    // Only offered rights have a line; a granted right that FillRights did not offer cannot be
    // ticked here.
    for (int i = 0; i < clbOperLimt->count(); ++i)
        clbOperLimt->setChecked(i, granted.contains(clbOperLimt->item(i)->text()));
}

// Walking the lines in order keeps the result in the F_code order that offeredRightsSql gives.
QStringList TFrmLimitGl::CheckedRights() const
{
    QStringList rights;
    for (int i = 0; i < clbOperLimt->count(); ++i) {
        if (clbOperLimt->isChecked(i))
            rights.append(clbOperLimt->item(i)->text());
    }
    return rights;
}

void TFrmLimitGl::setAllRights(bool checked)
{
    for (int i = 0; i < clbOperLimt->count(); ++i)
        clbOperLimt->setChecked(i, checked);
}

void TFrmLimitGl::showPasswordUnreadable(bool unreadable)
{
    StoredPasswordUnreadable = unreadable;
    const QString hint = unreadable ? u"无法读取，请重新设置"_s : QString();
    for (QLineEdit* box : {edtPassWord, edtRepPass})
        box->setPlaceholderText(hint);
}

void TFrmLimitGl::Button1Click()
{
    setAllRights(true);
}

void TFrmLimitGl::Button2Click()
{
    setAllRights(false);
}

void TFrmLimitGl::BitBtn1Click()
{
    // The trimmed name is checked and saved, so " zhang " is stored as "zhang".
    const QString name = cbbName->currentText().trimmed();
    if (name.isEmpty()) {
        corva::ShowMess(u"操作员名称不能为空！"_s, corva::Information);
        cbbName->setFocus();
        return;
    }
    // The two boxes are compared exactly as typed, spaces included.
    if (edtRepPass->text() != edtPassWord->text()) {
        corva::ShowMess(u"验正码不正确，请重新确认输入！"_s, corva::Information);
        edtRepPass->setFocus();
        return;
    }
    data::TdmData* dm = data::dmData;
    if (!dm)
        return;
    // The database compares names without case, so "Zhang" is the operator "zhang".
    const qint64 existing = dm->LookupInt(operatorIdSql(name));
    // A result above 0 is an existing operator. In add mode any match clashes; in edit mode only
    // another key does. Editing key 7 with a name held by key 9 gives 9 ≠ 7 and is refused, while
    // keeping its own name gives 7 and passes.
    if (existing > 0 && (EditMode == 0 || existing != EditId)) {
        corva::ShowMess(u"操作员名称重复，请重新输入！"_s, corva::Information);
        cbbName->setFocus();
        return;
    }

    OperatorRecord record;
    record.name = name;
    // An unreadable password the administrator did not replace stays as it is stored, instead
    // of turning into the empty password the boxes show.
    if (!StoredPasswordUnreadable || !edtPassWord->text().isEmpty())
        record.password = edtPassWord->text();
    record.memo = Mem1->toPlainText();
    record.disabled = CheckBox1->isChecked();
    record.xtFlag = cbXtFlag->isChecked();
    record.rights = CheckedRights();
    try {
        // Key 0 makes saveOperator insert; an edit passes EditId for the update.
        saveOperator(dm->QryPub, EditMode == 0 ? 0 : EditId, record);
    } catch (const db::DbError& e) {
        // The form stays open with its entries, so the user can try again.
        db::logError(lcOperators(), e, u"saving an operator");
        corva::ShowMess(u"保存失败，请检测数据库连接！"_s, corva::Error);
        return;
    }

    // The list is re-read before the form is reset or closed, so it stands on the row just saved.
    m_list->RefreshOperatorList(name);
    if (EditMode == 0) {
        // The boxes and ticks are cleared, while the offered rights stay in the list.
        LoadOperator(0);
        cbbName->setFocus();
    } else {
        accept();
    }
}

void TFrmLimitGl::BitBtn2Click()
{
    reject();
}

bool TFrmLimitGl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == clbOperLimt->viewport() && event->type() == QEvent::Resize)
        arrangeRights();
    // The names offered are the operators' names of the code lists, as they are now.
    if (watched == cbbName && event->type() == QEvent::FocusIn && data::dmData)
        data::dmData->FillCodeList(u"empname"_s, cbbName);
    // Every event is passed on to the base class, so this filter never swallows one.
    return QDialog::eventFilter(watched, event);
}

void TFrmLimitGl::arrangeRights()
{
    // A few pixels to spare: two items of exactly half the width would wrap.
    const int column = (clbOperLimt->viewport()->width() - 4) / 2;
    const int line = clbOperLimt->fontMetrics().height() + 2;
    clbOperLimt->setGridSize(QSize(qMax(column, 60), line));
}

} // namespace operators
