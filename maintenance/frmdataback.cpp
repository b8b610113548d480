/*
 * Runs the backup window. FormShow fills in the stored folder and the automatic-backup mode on the
 * first showing. The backup button checks the folder and copies the database into the day's file.
 * The save button writes the mode to the configuration file and the folder to sysInfo. The restore
 * button asks for the restore password, a file and a confirmation before restoreFrom replaces the
 * register. After a restore, the program either restarts or opens its connection afresh.
 */
#include "frmdataback.h"
#include "ui_frmdataback.h"

#include "appvalues.h"
#include "backupservice.h"
#include "corva.h"
#include "dberror.h"
#include "dblog.h"
#include "dialogframe.h"
#include "dlgselectpath.h"
#include "dmdata.h"
#include "endrequest.h"
#include "inifile.h"
#include "keyfilter.h"
#include "launcher.h"
#include "maintenancelog.h"
#include "maintenanceops.h"
#include "modalrunner.h"
#include "resources.h"
#include "sqlquote.h"

#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QScopeGuard>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace maint {

namespace {

const QString ConnectionLost = u"恢复后未能重新连接数据库，请关闭并重新启动当前程序！"_s;

} // namespace

const QString TFrmDataBack::RestorePassword = u"582604"_s;

TFrmDataBack::TFrmDataBack(QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TFrmDataBack>())
{
    m_ui->setupUi(this);
    // Enter moves to the next control, as in every window, instead of pressing a default button.
    new widgets::KeyFilter(this);
    RadioGroup1 = m_ui->RadioGroup1;
    edtBackPath = m_ui->edtBackPath;
    SpeedButton1 = m_ui->SpeedButton1;
    BackData = m_ui->BackData;
    RecoverData = m_ui->RecoverData;
    Button1 = m_ui->Button1;
    Button2 = m_ui->Button2;
    // The order of the list is the mode number: index 0 is no backup, and 1 to 3 match the modes
    // of AutoBackupDue.
    m_modes = {m_ui->RadioButton1, m_ui->RadioButton2, m_ui->RadioButton3, m_ui->RadioButton4};

    m_ui->Image1->setPixmap(resources::icon(u"backup"_s).pixmap(96, 96));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    BackData->setIcon(resources::icon(u"backup"_s));
    RecoverData->setIcon(resources::icon(u"refresh"_s));
    Button2->setIcon(resources::icon(u"close"_s));
    widgets::setFixedDialogFrame(this);

    connect(BackData, &QPushButton::clicked, this, &TFrmDataBack::BackDataClick);
    connect(RecoverData, &QPushButton::clicked, this, &TFrmDataBack::RecoverDataClick);
    connect(Button1, &QPushButton::clicked, this, &TFrmDataBack::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmDataBack::SpeedButton1Click);
}

TFrmDataBack::~TFrmDataBack() = default;

int TFrmDataBack::ItemIndex() const
{
    for (int i = 0; i < m_modes.size(); ++i) {
        if (m_modes[i]->isChecked())
            return i;
    }
    return 0; // nothing chosen reads as "不备份"
}

void TFrmDataBack::SetItemIndex(int index)
{
    // A mode read from the configuration that is outside 0 to 3 leaves the buttons as the form set
    // them.
    if (index >= 0 && index < m_modes.size())
        m_modes[index]->setChecked(true);
}

void TFrmDataBack::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent runs on every showing; the flag limits FormShow to the first, so unsaved edits
    // survive the window being shown again.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmDataBack::FormShow()
{
    edtBackPath->setText(data::dmData->LookupText(u"Select F_BakPath from SysInfo"_s));
    SetItemIndex(app::AutoBackupMode);
}

void TFrmDataBack::BackDataClick()
{
    const QString folder = edtBackPath->text().trimmed();
    if (!EnsureBackupFolder(folder, u"目录 "_s + folder + u" 创建失败,请检测路径是否合法!"_s))
        return;
    const QString file = BackupFileName(folder, QDate::currentDate());
    // When the same day's file already exists, overwriting it needs a yes; a new file is written
    // without asking.
    if (QFileInfo::exists(file)
        && corva::ShowMess(u"真的要覆盖以前备份吗？"_s, corva::Question) != corva::Yes)
        return;
    if (BackupInto(file))
        corva::ShowMess(u"数据备份成功！"_s, corva::Information);
}

void TFrmDataBack::RecoverDataClick()
{
    QInputDialog ask(this);
    ask.setWindowTitle(u"密码提示"_s);
    ask.setLabelText(u"请输入恢复密码"_s);
    ask.setTextEchoMode(QLineEdit::Normal);
    if (widgets::execModal(ask) != QDialog::Accepted)
        return;
    // The typed text must match RestorePassword exactly: it is not trimmed.
    if (ask.textValue() != RestorePassword) {
        corva::ShowMess(u"对不起,恢复密码错误，你没有恢复数据的权限！"_s, corva::Error);
        return;
    }

    RecoverData->setEnabled(false);
    setWindowTitle(u"正在恢复数据...."_s);
    // The guard re-enables the button and restores the title on every return below, including a
    // cancelled file dialog or a declined warning.
    const auto restoreWindow = qScopeGuard([this] {
        RecoverData->setEnabled(true);
        setWindowTitle(u"数据备份及恢复"_s);
    });
    const QString file = chooseBackupFile();
    if (file.isEmpty())
        return;
    if (corva::ShowMess(u"此操作将使上次备份以来的所有数据丢失，是否继续？"_s, corva::Question)
        != corva::Yes)
        return;
    restoreFrom(file);
}

QString TFrmDataBack::chooseBackupFile()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({u"备份文件 (*.back)"_s, u"所有文件 (*.*)"_s});
    // The dialog opens in the path that QFileInfo takes as the parent of the typed text. A folder
    // typed without a trailing slash therefore opens one level up.
    dialog.setDirectory(QFileInfo(edtBackPath->text()).path());
    if (widgets::execModal(dialog) != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

void TFrmDataBack::restoreFrom(const QString& file)
{
    db::Connection& connection = data::dmData->ADOcnn;
    bool restored = false;
    {
        // The inner block removes the wait cursor before any message is shown.
        WaitCursor wait;
        try {
            RestoreRegister(*data::dmData, file);
            restored = true;
        } catch (const db::DbError& e) {
            // Reported to the user below, once the wait cursor is gone.
            db::logError(lcMaintenance(), e, u"restore from "_s + file);
        }
    }
    if (!restored) {
        corva::ShowMess(u"数据库正在被使用！请确定已关闭其它使用该数据库程序！"_s, corva::Warning);
        corva::ShowMess(u"恢复失败！"_s, corva::Error);
        // A failed restore may still have closed the connection, so the connection is reopened
        // only when it is found closed.
        if (!connection.isOpen())
            reconnect();
        return;
    }
    if (corva::ShowMess(u"数据恢复成功,重新启动当前程序吗？"_s, corva::Question) == corva::Yes) {
        // The restart is requested first, then the end of the program, and reject closes this
        // window.
        app::RestartApplication();
        app::RequestEnd();
        reject();
        return;
    }
    // Going on: a fresh session on the restored database.
    reconnect();
}

void TFrmDataBack::reconnect()
{
    db::Connection& connection = data::dmData->ADOcnn;
    try {
        // The connection is reopened with its own settings, so the session resumes on the same
        // database.
        connection.open(db::ConnectionSettings(connection.settings()));
    } catch (const db::DbError& e) {
        db::logError(lcMaintenance(), e, u"reconnecting after a restore");
        corva::ShowMess(ConnectionLost, corva::Error);
    }
}

void TFrmDataBack::Button1Click()
{
    const QString folder = edtBackPath->text().trimmed();
    if (!EnsureBackupFolder(folder, u"目录"_s + folder + u"创建失败,请检测路径是否合法!"_s)) {
        edtBackPath->setFocus();
        return;
    }
    // The mode is kept in memory even if the configuration write below fails, so the running
    // session still uses it.
    app::AutoBackupMode = ItemIndex();
    const bool configWritten =
        app::ConfigFile().writeInteger(u"config"_s, u"ibak"_s, app::AutoBackupMode);
    if (!configWritten) {
        qWarning("cannot write %s", qPrintable(app::ConfigFile().path()));
        corva::ShowMess(u"配置文件"_s + app::ConfigFile().path() + u"无法写入！"_s, corva::Error);
    }
    // ExecSql reports its own failure.
    const bool folderStored = data::dmData->ExecSql(u"update sysInfo set F_bakPath = '"_s
                                                    + db::sqlValue(folder) + u"' "_s);
    // Success is reported only when both the configuration file and sysInfo were written; each
    // failure has already shown its own message.
    if (configWritten && folderStored)
        corva::ShowMess(u"当前软件设置更改成功！"_s, corva::Information);
}

void TFrmDataBack::SpeedButton1Click()
{
    const QString chosen = SelectFolder(edtBackPath->text().trimmed(), this);
    // The text is replaced only when the chooser returned something different, as happens when it
    // was cancelled.
    if (chosen != edtBackPath->text())
        edtBackPath->setText(chosen);
}

void ShowDataBack(QWidget* owner)
{
    TFrmDataBack window(owner);
    corva::DispFormPos(&window, 1);
    widgets::execModal(window);
}

} // namespace maint
