#pragma once
// The password window: the logged-in operator changes their own password.

#include "operatorstore.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TfrmModPass;
}

namespace operators {

/// Old password, new password and its repetition for CurrentOperator. 确定 tries the change and
/// closes the window whatever the outcome; 取消 closes it.
class TfrmModPass : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmModPass(QWidget* parent = nullptr);
    ~TfrmModPass() override;

    QLabel* Image1;
    QLabel* Label1;
    QLabel* lblOperator;
    QLineEdit* edtOldPass;
    QLineEdit* edtNewPass;
    QLineEdit* edtAdjustPass;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

public Q_SLOTS:
    /// Changes the password when the old one matches and the new one is confirmed; closes.
    /// A stored password that cannot be read is refused, or replaced when an administrator
    /// (the built-in one, or an operator with the right "用户权限") agrees.
    void BitBtn1Click();
    void BitBtn2Click();

private:
    PasswordChange changeTo(UnreadableStored unreadable);
    bool isAdministrator() const;
    static void tell(PasswordChange outcome);

    std::unique_ptr<Ui::TfrmModPass> m_ui;
};

/// Creates the password window, runs it modally and frees it.
void ChangeOwnPassword(QWidget* owner);

} // namespace operators
