#pragma once
// The data-clearing window: empties the chosen tables of the register in one transaction.

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>

class QCheckBox;
class QPushButton;

namespace Ui {
class TFrmDataClear;
}

namespace maint {

/// The kinds of data the window clears, in the order their statements run.
struct ClearKind
{
    QString box; // the check box's name
    QString caption;
    QString statement; // run when the box is ticked
};
const QList<ClearKind>& ClearKinds();

/// The statements for the ticked kinds (one flag per ClearKinds() entry), in running order.
QStringList ClearStatements(const QList<bool>& ticked);

/// "数据清理". Ticking the equipment box ticks its three detail boxes too.
class TFrmDataClear : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDataClear(QWidget* parent = nullptr);
    ~TFrmDataClear() override;

    /// CheckBox1 ... CheckBox10 in the order of ClearKinds().
    QList<QCheckBox*> CheckBoxes;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

public Q_SLOTS:
    void Button1Click();
    void Button3Click();
    void Button4Click();

private:
    void tickAll(bool on);

    std::unique_ptr<Ui::TFrmDataClear> m_ui;
};

/// "系统数据清理": creates the window, runs it modally and frees it.
void ShowDataClear(QWidget* owner);

} // namespace maint
