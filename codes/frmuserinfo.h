#pragma once
// The organisation window: name, address, contacts and profile of the organisation using the
// register, kept in the one SysInfo row together with the backup folder.

#include "orginfo.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace db {
class Dataset;
}

namespace Ui {
class TFrmUserInfo;
}

namespace codes {

/// Shows and saves the organisation row. The backup folder is carried along unseen: read with
/// the row and written back with it. The commands are public so they run without the window
/// being shown.
class TFrmUserInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmUserInfo(QWidget* parent = nullptr);
    ~TFrmUserInfo() override;

    QTabWidget* PageControl1;
    QLineEdit* edtCode;
    QLineEdit* edtName;
    QLineEdit* edtManager;
    QLineEdit* edtPhone;
    QLineEdit* edtMovePhone;
    QLineEdit* edtHomepage;
    QLineEdit* edtEmail;
    QLabel* lblBakPath;
    QLineEdit* edtBakPath;
    QToolButton* btnBakPath;
    QLineEdit* edtEnroler;
    QPlainTextEdit* Mem;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;

    std::unique_ptr<db::Dataset> QryTable;

    /// True: the row as stored; false: every field empty, the backup folder included.
    void ShowOrgInfo(bool load);
    /// The values as they would be saved: each field's text trimmed.
    OrgInfo TypedInfo() const;

public Q_SLOTS:
    /// 重填: empties the fields; nothing is written.
    void BitBtn1Click();
    /// 保存: stores the fields in the organisation row, after making sure of the backup folder.
    void BitBtn2Click();
    /// 修改: the row as stored again, unsaved changes dropped.
    void BitBtn3Click();
    void BitBtn4Click();
    /// Opens the home page in the web browser.
    void edtHomepageDblClick();
    /// Opens the mail program for the e-mail address, when it is a valid one.
    void edtEmailDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    /// The field of a SysInfo column.
    QWidget* fieldOf(const QString& column) const;
    void setField(const QString& column, const QString& text);
    /// False when the user does not want the missing backup folder or it cannot be created.
    bool backupFolderReady(const QString& folder);

    std::unique_ptr<Ui::TFrmUserInfo> m_ui;
    bool m_shown = false;
};

/// Creates the organisation window, runs it modally and frees it.
void EditOrgInfo(QWidget* owner);

} // namespace codes
