#pragma once
// The small dialog that asks for one value: a picture's name, or a value for a
// whole column.

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TDLGeditCurList;
}

namespace reg {

/// One prompt, one edit, "确定" and "取消". "确定" refuses an empty value and a
/// name that is already taken by a file in the program's "images" folder.
class TDLGeditCurList : public QDialog
{
    Q_OBJECT
public:
    explicit TDLGeditCurList(QWidget* parent = nullptr);
    ~TDLGeditCurList() override;

    QLabel* Label1;
    QLineEdit* edtCurValue;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    void SetPrompt(const QString& prompt);
    /// Asks with the caption "提示 " and the initial text; the text typed after
    /// "确定", empty text otherwise.
    QString AskName(const QString& initial);
    /// The same, keeping the caption.
    QString AskValue(const QString& initial);

public Q_SLOTS:
    void btnOkClick();

private:
    std::unique_ptr<Ui::TDLGeditCurList> m_ui;
};

} // namespace reg
