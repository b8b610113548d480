/*
 * Lets the logged-in operator change their own password in a modal dialog that ChangeOwnPassword
 * creates. BitBtn1Click first asks changePassword to refuse an unreadable stored password. Only
 * when the operator is an administrator and confirms does it retry with Replace. tell then reports
 * the outcome. Database errors are logged and shown, and the dialog closes with accept in every
 * case.
 */
#include "frmmodpass.h"
#include "ui_frmmodpass.h"

#include "appvalues.h"
#include "corva.h"
#include "dberror.h"
#include "dblog.h"
#include "dialogframe.h"
#include "dmdata.h"
#include "keyfilter.h"
#include "modalrunner.h"
#include "operatorslog.h"
#include "operatorstore.h"
#include "resources.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace operators {

TfrmModPass::TfrmModPass(QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TfrmModPass>())
{
    m_ui->setupUi(this);
    Image1 = m_ui->Image1;
    Label1 = m_ui->Label1;
    lblOperator = m_ui->lblOperator;
    edtOldPass = m_ui->edtOldPass;
    edtNewPass = m_ui->edtNewPass;
    edtAdjustPass = m_ui->edtAdjustPass;
    BitBtn1 = m_ui->BitBtn1;
    BitBtn2 = m_ui->BitBtn2;

    widgets::makeFixedDialog(this, QSize(353, 249));
    Image1->setPixmap(resources::icon(u"password"_s).pixmap(48, 48));
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.25);
    Label1->setFont(heading);
    // The name is read once, when the window is built, from app::CurrentOperator.
    lblOperator->setText(u"当前操作员："_s + app::CurrentOperator + u" "_s);
    // The passwords show as asterisks, not as the style's dots.
    for (QLineEdit* box : {edtOldPass, edtNewPass, edtAdjustPass})
        box->setStyleSheet(u"lineedit-password-character: 42;"_s);
    BitBtn1->setIcon(resources::icon(u"password"_s));
    BitBtn2->setIcon(resources::icon(u"close"_s));

    auto* keys = new widgets::KeyFilter(this);
    keys->setOnEscape([this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmModPass::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmModPass::BitBtn2Click);
    edtOldPass->setFocus();
}

TfrmModPass::~TfrmModPass() = default;

void TfrmModPass::BitBtn1Click()
{
    // Without a data module nothing is tried and the window simply closes.
    if (data::dmData) {
        try {
            PasswordChange outcome = changeTo(UnreadableStored::Refuse);
            // The retry happens only for StoredUnreadable, an administrator and a Yes answer; its
            // outcome replaces the first one, so tell reports the retry.
            if (outcome == PasswordChange::StoredUnreadable && isAdministrator()
                && corva::ShowMess(u"保存的旧密码无法读取，不能核对！是否直接设置新密码？"_s,
                                   corva::Question)
                       == corva::Yes)
                outcome = changeTo(UnreadableStored::Replace);
            tell(outcome);
        } catch (const db::DbError& e) {
            db::logError(lcOperators(), e, u"changing the password");
            corva::ShowMess(u"更改口令失败，请检测数据库连接！"_s, corva::Error);
        }
    }
    // Accept follows refusals and errors alike, so correcting a wrong entry means opening the
    // window again.
    accept();
}

PasswordChange TfrmModPass::changeTo(UnreadableStored unreadable)
{
    // The texts go as typed; changePassword trims only to compare the new password with its
    // repetition.
    return changePassword(data::dmData->ADOcnn, app::CurrentOperator, edtOldPass->text(),
                          edtNewPass->text(), edtAdjustPass->text(), unreadable);
}

bool TfrmModPass::isAdministrator() const
{
    // An administrator here is the built-in name, or an operator for whom HasRight reports the
    // right code 103.
    return isBuiltInOperator(app::CurrentOperator) || data::dmData->HasRight(u"103"_s);
}

void TfrmModPass::tell(PasswordChange outcome)
{
    switch (outcome) {
    // Nothing is shown when the operator's row is missing or was deleted before the update.
    case PasswordChange::NoOperator: break;
    case PasswordChange::WrongOldPassword:
        corva::ShowMess(u"旧口令输入错误，不能更改！"_s, corva::Warning);
        break;
    case PasswordChange::StoredUnreadable:
        corva::ShowMess(u"保存的旧密码无法读取，不能更改！请由管理员重新设置密码。"_s,
                        corva::Warning);
        break;
    case PasswordChange::NewPasswordsDiffer:
        corva::ShowMess(u"新口令错误，不能更改！"_s, corva::Information);
        break;
    case PasswordChange::Changed: corva::ShowMess(u"更改口令成功！"_s, corva::Information); break;
    }
}

void TfrmModPass::BitBtn2Click()
{
    reject();
}

void ChangeOwnPassword(QWidget* owner)
{
    // The window lives on the stack and is destroyed when execModal returns.
    TfrmModPass window(owner);
    corva::DispFormPos(&window, 0);
    widgets::execModal(window);
}

} // namespace operators
