#pragma once
// The statistics analysis: the equipment register counted and summed in groups (category,
// department, status or user), as a list with totals and as a pie chart, both printable.

#include "dataset.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QChart;
class QChartView;
class QCheckBox;
class QLabel;
class QListWidget;
class QPieSeries;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace grid {
class DBGridEh;
}

namespace widgets {
class DateTickEdit;
}

namespace Ui {
class TfrmCltStatCx;
}

namespace reports {

class ChartLegend;

/// One way of grouping the register: the list box's caption and the SETs column grouped by.
struct StatGrouping
{
    QString caption;
    QString column;
};

/// The groupings in the order of the list box.
const QList<StatGrouping>& StatGroupings();

/// The criteria of one statistics run. A date not given leaves that end of the start-of-use
/// range open.
struct StatCriteria
{
    int grouping = 0;
    std::optional<QDate> from;
    std::optional<QDate> to;
    bool includeDisabled = false;
};

/// The grouping statement: one row per distinct value of the grouping's column with the number
/// of pieces and the sums of initial value, other costs and total amount. No ordering clause.
QString statisticsSql(const StatCriteria& criteria);

/// The chart's title for a grouping that found rows, and for a run that found none.
QString chartTitle(int grouping);
QString emptyChartTitle(int grouping);

/// The legend's text for a group: its name and its share in percent.
QString legendLabel(const QString& groupName, double share);
/// The text beside a slice: the last part of a category or department path (the legend holds
/// the whole path) and the share in percent.
QString sliceLabel(const QString& groupName, double share);

class TfrmCltStatCx : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCltStatCx(QWidget* parent = nullptr);
    ~TfrmCltStatCx() override;

    QListWidget* ListBox1;
    widgets::DateTickEdit* dtpfromDate;
    widgets::DateTickEdit* dtptoDate;
    QCheckBox* CheckBox1;
    QPushButton* btnCX;
    QPushButton* btnDY;
    QPushButton* Button1;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QChartView* DBChart1;
    grid::DBGridEh* DBGridEh1;
    QStatusBar* StatusBar1;

    /// The grouped result the grid, the chart and the template print show.
    std::unique_ptr<db::Dataset> QryTable;

    QChart* chart() const;
    /// Every slice's colour and text, beside the chart.
    ChartLegend* legend() const { return m_legend; }
    QPieSeries* Series1() const { return m_series; }

    /// The criteria as the controls hold them now.
    StatCriteria Criteria() const;

    /// Dates of the current month up to today, both ticked; runs no statement.
    void FormShow();
    /// Builds and runs the grouping statement and refreshes the grid and the chart.
    void RefreshStatistics();

public Q_SLOTS:
    /// Prints the page shown: the chart's print preview or the grid's.
    void btnDYClick();
    /// Previews the statistics template over the result; does nothing on an empty result.
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setUpGrid();
    void setUpChart();
    void fillChart(int grouping);
    void printChart();

    std::unique_ptr<Ui::TfrmCltStatCx> m_ui;
    QPieSeries* m_series = nullptr;
    ChartLegend* m_legend = nullptr;
    int m_grouping = 0; // of the result on view
    bool m_shown = false;
};

/// Creates the statistics window over the owner, runs it modally and frees it.
void ShowStatistics(QWidget* owner);

} // namespace reports
