#pragma once
// What the maintenance, transfer and acceptance statistics lists share: criteria read by their
// control names, the query on request, the count, navigation, the grid's layout and sort.

#include "dataset.h"
#include "eventkinds.h"

#include <QDialog>
#include <QMap>

#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QToolButton;

namespace Ui {
class EventStatistics;
}
namespace grid {
class DBGridEh;
}
namespace widgets {
class KeyFilter;
}

namespace events {

/// A read-only list of one kind of event record by several criteria at once. Starts empty and
/// lists on "查询". The kind's criteria form goes into GroupBox1; its controls carry the names
/// of the criteria. The handlers work without the window being shown.
class EventStatistics : public QDialog
{
    Q_OBJECT
public:
    EventStatistics(EventKind kind, QWidget* parent);
    ~EventStatistics() override;

    db::Dataset QryTable;

    QFrame* CoolBar1;
    QToolButton* tbQuery;
    QToolButton* tbFirst;
    QToolButton* tbPrior;
    QToolButton* tbNext;
    QToolButton* tbLast;
    QToolButton* tbPrint;
    QToolButton* tbSet;
    QToolButton* tbExpert;
    QToolButton* tbExit;
    QGroupBox* GroupBox1;
    grid::DBGridEh* DBGridEh1;
    QMenu* PopupMenu1; // N1 "显示字段列表", N2 "保存当前设置"

    EventKind kind() const { return m_kind; }
    QLabel* StatusPanel(int index) const;
    /// The texts of the active criteria by control name, as the statement takes them.
    QMap<QString, QString> criteriaValues() const;

public Q_SLOTS:
    /// Dates to this month with their boxes cleared, the commands disabled, the layout.
    void FormShow();
    /// Lists the records the criteria select and counts them.
    void tbQueryClick();
    void tbFirstClick();
    void tbPriorClick();
    void tbNextClick();
    void tbLastClick();
    void N1Click();
    void N2Click();
    void DBGridEh1TitleClick(int index);

    // The report and spreadsheet commands.
    /// "打印": the preview of the statistics template with the first date pair in "MemoDate".
    void tbPrintClick();
    /// "设置": the statistics template in the designer.
    void tbSetClick();
    /// "导出": the grid as a spreadsheet under the list's caption.
    void tbExpertClick();

protected:
    /// Called by the kind's constructor once its criteria form is in GroupBox1.
    void setUpCriteria();

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCommandsEnabled(bool enabled);
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

    std::unique_ptr<Ui::EventStatistics> m_ui;
    EventKind m_kind;
    widgets::KeyFilter* m_keys = nullptr;
    bool m_shown = false;
};

} // namespace events
