#pragma once
// The operator list: operators with their descriptions, opening the editor for new and changed
// operators and deleting them.

#include "dataset.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace grid {
class DBGridEh;
}

namespace Ui {
class TfrmOperGl;
}

namespace operators {

/// The operators of OperList, disabled ones only on request. The built-in administrator can be
/// neither changed nor deleted here. The commands are public so they run without the window
/// being shown.
class TfrmOperGl : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmOperGl(QWidget* parent = nullptr);
    ~TfrmOperGl() override;

    grid::DBGridEh* DBGridEh1;
    QGroupBox* GroupBox1;
    QPlainTextEdit* DBMemo1;
    QCheckBox* CheckBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    /// The operators the grid shows; its current row is the operator the commands act on.
    db::Dataset QryOperList;

public Q_SLOTS:
    /// Reads the list again, the disabled operators included while CheckBox1 is ticked.
    void RefreshOperatorList();
    /// Reads the list again and makes the operator of that name current (names compare
    /// without case, as in the database).
    void RefreshOperatorList(const QString& currentName);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showMemo();

    std::unique_ptr<Ui::TfrmOperGl> m_ui;
    bool m_shown = false;
};

/// Creates the operator list, centred on the owner, runs it modally and frees it.
void ManageOperators(QWidget* owner);

} // namespace operators
