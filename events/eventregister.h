#pragma once
// What the maintenance, transfer and acceptance registers share: the list over a date range with
// a text search and a list page, the record commands, the navigation, the grid's layout and sort.

#include "dataset.h"
#include "eventkinds.h"
#include "eventsql.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;

namespace Ui {
class EventRegister;
}
namespace grid {
class DBGridEh;
}
namespace reg {
class EquipmentHost;
}
namespace widgets {
class DateTickEdit;
class KeyFilter;
class ValueListEditor;
} // namespace widgets

namespace events {

class EventEditor;

/// Sets an event list's grid over `rows`: the designed columns of the grid name `columnsOf`,
/// coloured centred titles, and the repair date shown empty when none was given.
void setUpEventGrid(grid::DBGridEh* grid, db::Dataset* rows, const QString& columnsOf);

/// A register of one kind of event record. Opened modally by the main window; `host` is handed
/// on to the editors. The handlers work without the window being shown.
class EventRegister : public QDialog
{
    Q_OBJECT
public:
    EventRegister(EventKind kind, reg::EquipmentHost* host, QWidget* parent);
    ~EventRegister() override;

    /// The listed records; its current row is the one "修改" and "删除" work on.
    db::Dataset QryTable;

    QFrame* CoolBar1;
    QToolButton* tbNew;
    QToolButton* tbEdit;
    QToolButton* tbDel;
    QToolButton* tbFirst;
    QToolButton* tbPrior;
    QToolButton* tbNext;
    QToolButton* tbLast;
    QToolButton* tbPrint;
    QToolButton* tbset;
    QToolButton* ToolButton1;
    QToolButton* tbExit;
    QToolButton* tbQuery;
    QToolButton* SpeedButton2;
    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    widgets::DateTickEdit* dtpFromDate;
    widgets::DateTickEdit* dtpToDate;
    QPushButton* SpeedButton1;
    QWidget* pList;
    widgets::ValueListEditor* vleList;
    QComboBox* cbbListType;
    QPushButton* Button1;
    grid::DBGridEh* DBGridEh1;
    QMenu* PopupMenu1; // grid: N1 "显示字段列表", N2 "保存当前设置"
    QMenu* PopupMenu2; // print: N3 list, N4 work order
    QMenu* PopupMenu3; // design: MenuItem1 list, MenuItem2 work order

    EventKind kind() const { return m_kind; }
    /// The status bar's panels 0 to 3; the third shows the count.
    QLabel* StatusPanel(int index) const;

    /// The filter the search bar and the list page stand for now.
    RegisterFilter currentFilter() const;

public Q_SLOTS:
    /// The date range from the first of the month to today, the layout, the list page, the list.
    void FormShow();
    /// Builds the statement from the search bar and the list page, opens the list, counts it.
    void RefreshRecordList();
    /// Refills the list page from the statement, back on "全部", without refreshing the list.
    void FillListPage(const QString& Sql, int kind);
    /// The list page for the chosen list type ("刷新列表" too).
    void cbbListTypeChange();
    void tbNewClick();
    void tbEditClick();
    void tbDelClick();
    void tbFirstClick();
    void tbPriorClick();
    void tbNextClick();
    void tbLastClick();
    void N1Click();
    void N2Click();
    void DBGridEh1TitleClick(int index);
    void SpeedButton2Click();

    // The report and spreadsheet commands.
    /// "打印" and the list item: the preview of the list template with the period in "MemoDate".
    void PrintRecordList();
    /// The work-order item of "打印": the preview of the work-order template.
    void PrintWorkOrder();
    /// "设置" and the list item: the list template in the designer.
    void DesignRecordList();
    /// The work-order item of "设置": the work-order template in the designer.
    void DesignWorkOrder();
    /// "导出": the grid as a spreadsheet under the register's export title.
    void ExportGridToSheet();

protected:
    /// The kind's editor over QryTable.
    virtual std::unique_ptr<EventEditor> createEditor() = 0;
    reg::EquipmentHost* equipmentHost() const { return m_host; }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpGrid();
    void setUpCommands();
    void showCount();
    bool hasRows() const;
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

    std::unique_ptr<Ui::EventRegister> m_ui;
    EventKind m_kind;
    reg::EquipmentHost* m_host;
    widgets::KeyFilter* m_keys = nullptr;
    bool m_listPageClicks = true;
    bool m_shown = false;
};

} // namespace events
