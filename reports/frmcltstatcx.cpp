/*
 * Runs the grouped equipment statistics in a dialog and shows the result as a grid with totals and
 * as a pie chart with its own legend. The grid is bound to QryTable. RefreshStatistics reads the
 * criteria from the controls, opens the grouping statement into that dataset and then rebuilds the
 * chart from the same rows, so the grid, the chart and the template print share one result. A
 * statement runs on a list selection, the query button or a date change; FormShow sets the dates
 * with signals blocked, so the first run waits for the user. Printing goes through the chart page,
 * the grid printer or the catalogue's analysis template.
 */
#include "frmcltstatcx.h"

#include "chartlegend.h"
#include "ui_frmcltstatcx.h"

#include "corva.h"
#include "datetickedit.h"
#include "dbgrideh.h"
#include "dmdata.h"
#include "gridprint.h"
#include "keyfilter.h"
#include "modalrunner.h"
#include "reportrun.h"
#include "resources.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QListWidget>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>

namespace reports {

using namespace Qt::StringLiterals;

namespace {

const QString ChartTitleSuffix = u"/设备数据分析图"_s;
const QString DateFormat = u"yyyy-MM-dd"_s;
constexpr int ChartPage = 0;
constexpr int ListPage = 1;
// Slices smaller than this share of the whole carry no label on the pie, where their labels
// would pile onto each other; the legend names every slice with its share.
constexpr double SmallestLabelledShare = 0.03;
// Neighbouring slices get clearly different colours (the chart theme's own shades of one hue
// are hard to tell apart once there are more than a handful of groups).
const QColor SliceColours[] = {
    QColor(0x4e, 0x79, 0xa7), QColor(0xf2, 0x8e, 0x2b), QColor(0x59, 0xa1, 0x4f),
    QColor(0xe1, 0x57, 0x59), QColor(0x76, 0xb7, 0xb2), QColor(0xed, 0xc9, 0x48),
    QColor(0xb0, 0x7a, 0xa1), QColor(0xff, 0x9d, 0xa7), QColor(0x9c, 0x75, 0x5f),
    QColor(0xba, 0xb0, 0xac), QColor(0x2f, 0x5d, 0x8a), QColor(0xc4, 0x6a, 0x12),
    QColor(0x3d, 0x7a, 0x35), QColor(0xa8, 0x3b, 0x3d), QColor(0x4f, 0x8f, 0x8a),
    QColor(0xb8, 0x9a, 0x1e), QColor(0x83, 0x57, 0x7a), QColor(0x6b, 0x6b, 0x6b),
};

// Past the table, each further round of slices takes the table's colours lighter, so no two
// slices of one chart share a colour.
QColor sliceColour(int row)
{
    // With the 18 colours of the table, row 20 falls in round 1 and takes the table colour at
    // index 2 through lighter(130).
    const int round = row / int(std::size(SliceColours));
    const QColor base = SliceColours[row % std::size(SliceColours)];
    return round == 0 ? base : base.lighter(100 + 30 * round);
}

QString percentText(double share)
{
    // A share of 0.256 gives two spaces, then 25.6% with one decimal.
    return u"  "_s + QString::number(share * 100.0, 'f', 1) + u'%';
}

QString shownName(const QString& groupName)
{
    // Blank or whitespace-only names get a fixed placeholder text; other names keep their own
    // spacing.
    return groupName.trimmed().isEmpty() ? u"（未填）"_s : groupName;
}

QList<grid::GridColumn> designedColumns()
{
    // The number columns are right-aligned and total their values in the footer row, while the
    // name column's footer holds a fixed caption.
    auto number = [](const QString& field, const QString& caption, int width,
                     const QString& format) {
        grid::GridColumn c;
        c.fieldName = field;
        c.caption = caption;
        c.width = width;
        c.alignment = Qt::AlignRight;
        c.displayFormat = format;
        c.footerKind = grid::FooterKind::Sum;
        return c;
    };
    grid::GridColumn name;
    name.fieldName = u"F_name"_s;
    name.caption = u"行业类别"_s;
    name.width = 173;
    name.footerKind = grid::FooterKind::StaticText;
    name.footerValue = u"合  计"_s;
    return {name, number(u"F_num"_s, u"数量"_s, 91, u"0"_s),
            number(u"F_OriginValue"_s, u"设备原值"_s, 95, u"#,##0.00"_s),
            number(u"F_SZ1"_s, u"其他费用"_s, 87, u"#,##0.00"_s),
            number(u"F_totalPrice"_s, u"金额合计"_s, 100, u"#,##0.00"_s)};
}

} // namespace

const QList<StatGrouping>& StatGroupings()
{
    // The order here is the list box's row order, so a selected row index is also a grouping
    // index.
    static const QList<StatGrouping> groupings{
        {u"设备类型"_s, u"F_type"_s},
        {u"使用部门"_s, u"F_useDept"_s},
        {u"设备状态"_s, u"F_useStatus"_s},
        {u"使用人员"_s, u"F_useEmp"_s},
    };
    return groupings;
}

QString statisticsSql(const StatCriteria& criteria)
{
    const QString column = StatGroupings().value(criteria.grouping).column;
    // The (1=1) lets each optional condition below start with and. For grouping 1 with a start
    // date, no end date and disabled pieces left out, the text ends: where (1=1) and f_begindate
    // >= '<start>' and isNull(F_useFlag,0) = 0 group by F_useDept.
    QString sql =
        u"select "_s + column
        + u" as F_name,count(*) as F_num,sum(F_OriginValue) as F_OriginValue, "
          "sum(F_SZ1) as F_SZ1,sum(F_totalPrice) as F_totalPrice from SETs where (1=1) "_s;
    if (criteria.from)
        sql += u"and f_begindate >= '"_s + criteria.from->toString(DateFormat) + u"' "_s;
    if (criteria.to)
        sql += u"and f_begindate <= '"_s + criteria.to->toString(DateFormat) + u"' "_s;
    // Unless disabled pieces are asked for, only rows whose F_useFlag is null or 0 are counted.
    if (!criteria.includeDisabled)
        sql += u"and isNull(F_useFlag,0) = 0 "_s;
    return sql + u"group by "_s + column;
}

QString chartTitle(int grouping)
{
    return StatGroupings().value(grouping).caption + ChartTitleSuffix;
}

QString emptyChartTitle(int grouping)
{
    return chartTitle(grouping) + u"（没有符合条件的设备）"_s;
}

QString legendLabel(const QString& groupName, double share)
{
    return shownName(groupName) + percentText(share);
}

QString sliceLabel(const QString& groupName, double share)
{
    const QString lastPart = groupName.section(u'\\', -1, -1, QString::SectionSkipEmpty);
    return shownName(lastPart) + percentText(share);
}

TfrmCltStatCx::TfrmCltStatCx(QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TfrmCltStatCx>())
{
    m_ui->setupUi(this);
    // The generated widgets are copied into the public members so that callers reach them by their
    // form names.
    ListBox1 = m_ui->ListBox1;
    dtpfromDate = m_ui->dtpfromDate;
    dtptoDate = m_ui->dtptoDate;
    CheckBox1 = m_ui->CheckBox1;
    btnCX = m_ui->btnCX;
    btnDY = m_ui->btnDY;
    Button1 = m_ui->Button1;
    PageControl1 = m_ui->PageControl1;
    TabSheet1 = m_ui->TabSheet1;
    TabSheet2 = m_ui->TabSheet2;
    DBChart1 = m_ui->DBChart1;
    DBGridEh1 = m_ui->DBGridEh1;
    StatusBar1 = m_ui->StatusBar1;

    setWindowIcon(resources::icon(u"statistics"_s));
    setWindowFlag(Qt::WindowMaximizeButtonHint); // the chart and its legend grow with it
    btnCX->setIcon(resources::icon(u"find"_s));
    btnDY->setIcon(resources::icon(u"print"_s));
    Button1->setIcon(resources::icon(u"report-design"_s));
    QFont titleFont = m_ui->Label3->font();
    titleFont.setPixelSize(19);
    m_ui->Label3->setFont(titleFont);

    for (const StatGrouping& grouping : StatGroupings())
        ListBox1->addItem(grouping.caption);
    m_ui->Splitter1->setStretchFactor(1, 1);
    m_ui->Splitter1->setSizes({170, width() - 170});
    // Four status panels are added; only the narrow last one is right-aligned.
    for (int width : {150, 150, 180, 50}) {
        auto* panel = new QLabel(StatusBar1);
        panel->setFixedWidth(width);
        if (width == 50)
            panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        StatusBar1->addWidget(panel);
    }

    // Without the data module there is no dataset: the grid stays unbound, and RefreshStatistics
    // stops after renaming the grid's column.
    if (data::dmData)
        QryTable = std::make_unique<db::Dataset>(&data::dmData->ADOcnn);
    setUpGrid();
    setUpChart();
    PageControl1->setCurrentIndex(ListPage);

    // Selection, not the current row: a list box that gets the focus makes its first row current
    // without choosing it, and that must not run a statement.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!ListBox1->selectedItems().isEmpty())
            RefreshStatistics();
    });
    connect(btnCX, &QPushButton::clicked, this, &TfrmCltStatCx::RefreshStatistics);
    // Each date change reruns the statement; FormShow blocks these signals while it sets the
    // defaults.
    for (widgets::DateTickEdit* picker : {dtpfromDate, dtptoDate})
        connect(picker, &widgets::DateTickEdit::changed, this, &TfrmCltStatCx::RefreshStatistics);
    connect(btnDY, &QPushButton::clicked, this, &TfrmCltStatCx::btnDYClick);
    connect(Button1, &QPushButton::clicked, this, &TfrmCltStatCx::Button1Click);
    new widgets::KeyFilter(this); // Enter moves on; Escape closes the window
    ListBox1->setFocus();
}

TfrmCltStatCx::~TfrmCltStatCx() = default;

void TfrmCltStatCx::setUpGrid()
{
    DBGridEh1->setColumns(designedColumns());
    DBGridEh1->setFooterRowCount(1);
    DBGridEh1->setMultiSelect(true);
    QHeaderView* titles = DBGridEh1->view()->horizontalHeader();
    QPalette palette = titles->palette();
    palette.setColor(QPalette::Button, QColor(255, 205, 155));
    titles->setPalette(palette);
    if (QryTable)
        DBGridEh1->setDataset(QryTable.get());
}

void TfrmCltStatCx::setUpChart()
{
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    QFont titleFont = chart->titleFont();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setTitle(u"设备数据分析图"_s);
    // The chart's own legend leaves out whatever does not fit its height.
    chart->legend()->hide();
    // The chart is the series' parent object, and addSeries also gives it ownership of the series.
    m_series = new QPieSeries(chart);
    m_series->setObjectName(u"Series1"_s);
    m_series->setPieSize(0.58);
    chart->addSeries(m_series);
    // The view lets go of the chart it made for itself without deleting it.
    QChart* own = DBChart1->chart();
    DBChart1->setChart(chart);
    delete own;
    DBChart1->setRenderHint(QPainter::Antialiasing);
    DBChart1->setInteractive(false);
    // The legend goes into the chart page's layout after what the layout already holds, and the
    // left-to-right direction puts it to the right of those widgets.
    m_legend = new ChartLegend(TabSheet1);
    m_ui->layoutChart->setDirection(QBoxLayout::LeftToRight);
    m_ui->layoutChart->addWidget(m_legend);
}

QChart* TfrmCltStatCx::chart() const
{
    return DBChart1->chart();
}

StatCriteria TfrmCltStatCx::Criteria() const
{
    StatCriteria criteria;
    const QList<QListWidgetItem*> chosen = ListBox1->selectedItems();
    // When nothing is selected, the first grouping is used.
    criteria.grouping = chosen.isEmpty() ? 0 : ListBox1->row(chosen.first());
    if (dtpfromDate->isTicked())
        criteria.from = dtpfromDate->date();
    if (dtptoDate->isTicked())
        criteria.to = dtptoDate->date();
    criteria.includeDisabled = CheckBox1->isChecked();
    return criteria;
}

void TfrmCltStatCx::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow sets m_shown, so only the first show resets the dates; a window shown again keeps
    // the user's choice.
    if (!m_shown)
        FormShow();
}

void TfrmCltStatCx::FormShow()
{
    m_shown = true;
    const QDate today = QDate::currentDate();
    for (widgets::DateTickEdit* picker : {dtpfromDate, dtptoDate}) {
        // Blocking the picker silences its changed signal, which would otherwise run the statement
        // before the user has chosen anything.
        const QSignalBlocker quiet(picker);
        picker->setDate(picker == dtpfromDate ? QDate(today.year(), today.month(), 1) : today);
        picker->setTicked(true);
    }
    ListBox1->setFocus();
}

void TfrmCltStatCx::RefreshStatistics()
{
    // A refresh with no selection, such as one from the query button, makes row 0 current with the
    // list's signals blocked, so the selection handler does not start a second refresh.
    if (ListBox1->selectedItems().isEmpty()) {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->setCurrentRow(0);
    }
    const StatCriteria criteria = Criteria();
    // Finds the F_name column wherever the grid holds it, falling back to column 0.
    const int titleColumn = [this] {
        for (int i = 0; i < DBGridEh1->columnCount(); ++i) {
            if (DBGridEh1->column(i).fieldName == u"F_name"_s)
                return i;
        }
        return 0;
    }();
    grid::GridColumn groupColumn = DBGridEh1->column(titleColumn);
    // The name column's caption follows the grouping, even when no statement can run.
    groupColumn.caption = StatGroupings().at(criteria.grouping).caption;
    DBGridEh1->setColumn(titleColumn, groupColumn);

    if (!QryTable || !data::dmData)
        return;
    data::dmData->OpenQuery(statisticsSql(criteria), *QryTable);
    // fillChart runs after OpenQuery, so the chart reflects the rows the grid now shows.
    fillChart(criteria.grouping);
}

// The chart always shows the result the grid shows: a run without rows (or a refused statement)
// clears the slices and says so in the title, rather than leaving an earlier result on view.
void TfrmCltStatCx::fillChart(int grouping)
{
    m_series->clear();
    m_legend->setEntries({});
    // m_grouping is set before the early return, so the template print's memos name the grouping
    // of the result on view even when that result is empty.
    m_grouping = grouping;
    if (!QryTable->isOpen() || QryTable->isEmpty()) {
        chart()->setTitle(emptyChartTitle(grouping));
        return;
    }
    const int nameColumn = QryTable->fieldIndex(u"F_name"_s);
    const int numberColumn = QryTable->fieldIndex(u"F_num"_s);
    double total = 0;
    // A first pass totals the counts, so that each slice's share is known in the second pass.
    for (int row = 0; row < QryTable->recordCount(); ++row)
        total += QryTable->cell(row, numberColumn).asFloat();
    QList<ChartLegend::Entry> legendEntries;
    for (int row = 0; row < QryTable->recordCount(); ++row) {
        const double count = QryTable->cell(row, numberColumn).asFloat();
        // A zero total gives every share 0 rather than dividing by zero. Counts of 30 and 10 give
        // a total of 40 and shares of 0.75 and 0.25. A group of 1 in 50 has a share of 0.02, which
        // is below the label limit, so it shows only in the legend.
        const double share = total > 0 ? count / total : 0;
        const QString name = QryTable->cell(row, nameColumn).asString();
        QPieSlice* slice = m_series->append(sliceLabel(name, share), count);
        slice->setLabelVisible(share >= SmallestLabelledShare);
        slice->setLabelArmLengthFactor(0.12);
        slice->setColor(sliceColour(row));
        slice->setBorderColor(Qt::white);
        // The legend takes the colour back from the slice, so each box matches its slice.
        legendEntries.append({slice->color(), legendLabel(name, share)});
    }
    m_legend->setEntries(legendEntries);
    chart()->setTitle(chartTitle(grouping));
}

void TfrmCltStatCx::btnDYClick()
{
    // The page on view decides: the chart page prints the chart, and any other page prints the
    // grid.
    if (PageControl1->currentIndex() == ChartPage)
        printChart();
    else
        data::PrintGrid(DBGridEh1, u"设备查询分析图表"_s, 1, u"date"_s, QString());
}

void TfrmCltStatCx::printChart()
{
    // The chart lays out its title and legend on a posted request; a print straight after a run
    // would otherwise draw the previous title and no legend.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    QPrintPreviewDialog dialog(&printer, this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        // The chart page as shown, with the legend beside the pie, scaled to the paper.
        QPainter painter(target);
        // Worked example: a page of 4000 × 2800 device pixels and a chart page of 800 × 500 give
        // min(5, 5.6) = 5. The max with 1 keeps a zero-sized page from dividing by zero.
        const QSizeF page = target->pageRect(QPrinter::DevicePixel).size();
        const QSize shown = TabSheet1->size();
        const double scale = std::min(page.width() / std::max(shown.width(), 1),
                                      page.height() / std::max(shown.height(), 1));
        painter.scale(scale, scale);
        TabSheet1->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    });
    // The preview runs modally; update() then schedules a repaint of the chart page after it
    // closes.
    widgets::execModal(dialog);
    TabSheet1->update();
}

void TfrmCltStatCx::Button1Click()
{
    // The template sees the analysis query as "frxDM".
    const CatalogueEntry* entry = findEntry(u"frStatFx.fr3"_s);
    // Nothing runs when the catalogue has no such entry or there is no dataset.
    if (entry && QryTable)
        runTemplate(*entry, this, QryTable.get(),
                    {{u"Memo1"_s, chartTitle(m_grouping)},
                     {u"Memo2"_s, StatGroupings().at(m_grouping).caption}});
}

void ShowStatistics(QWidget* owner)
{
    TfrmCltStatCx window(owner);
    corva::DispFormPos(&window, 0);
    widgets::execModal(window);
}

} // namespace reports
