#pragma once
// The operator editor: name, password, description, the disabled flag and the rights of one
// operator, new or changed.

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace widgets {
class CheckList;
}

namespace Ui {
class TFrmLimitGl;
}

namespace operators {

class TfrmOperGl;

/// Adds operators (mode 0; the window stays open for the next one) or changes the operator on
/// which the list stands (mode 1). The operator and its rights are saved in one transaction.
class TFrmLimitGl : public QDialog
{
    Q_OBJECT
public:
    /// The list supplies the operator to change and shows the saved one.
    explicit TFrmLimitGl(TfrmOperGl* list);
    ~TFrmLimitGl() override;

    QLabel* Image1;
    QComboBox* cbbName;
    QLineEdit* edtPassWord;
    QLineEdit* edtRepPass;
    QPlainTextEdit* Mem1;
    QCheckBox* CheckBox1;
    QCheckBox* cbXtFlag;
    widgets::CheckList* clbOperLimt;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    /// 0 add, 1 edit.
    int EditMode = 0;
    /// The key of the operator being changed; 0 in add mode.
    qint64 EditId = 0;
    /// The operator's stored password could not be decoded: the boxes start empty, and it is
    /// kept unless a new one is typed.
    bool StoredPasswordUnreadable = false;

    /// Offers the rights, loads the operator for the mode and runs the editor modally; the
    /// dialog's result.
    int EditOperator(int mode);
    /// The rights offered, one line each, in code order.
    void FillRights();
    /// Edit mode: the list's current operator with its password and rights; add mode: all empty.
    void LoadOperator(int mode);
    /// The names of the ticked rights, in list order.
    QStringList CheckedRights() const;

public Q_SLOTS:
    void Button1Click();
    void Button2Click();
    /// Saves the operator and its rights.
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setAllRights(bool checked);
    void showPasswordUnreadable(bool unreadable);
    /// Lays the rights out in two columns of the list's width.
    void arrangeRights();

    std::unique_ptr<Ui::TFrmLimitGl> m_ui;
    TfrmOperGl* m_list;
};

} // namespace operators
