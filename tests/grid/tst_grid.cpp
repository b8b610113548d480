/*
 * Tests the data grid against a small items table that is rebuilt before each test. It covers
 * formatting by display format, cell and footer texts, columns reported in on-screen order after
 * header drags, widths kept through hiding, sort markers, and click signals given as screen
 * positions. It also covers selection, current-row syncing both ways between view and dataset,
 * display and style hooks, and model consistency under changes. Each test starts from a fresh
 * database in its own temporary folder, with an open dataset ordered by F_ID.
 */
#include "tst_grid.h"

#include "connection.h"
#include "dataset.h"
#include "dbgrideh.h"
#include "testdb.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using grid::DBGridEh;
using grid::FooterKind;
using grid::GridColumn;
using grid::SortMarker;

namespace {

// Builds a GridColumn from the parts the tests vary; omitted arguments give a 64-wide,
// left-aligned column with no format and no footer.
GridColumn col(const QString& field, const QString& caption, int width = 64,
               Qt::Alignment alignment = Qt::AlignLeft, const QString& format = QString(),
               FooterKind footer = FooterKind::None, const QString& footerValue = QString())
{
    GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.alignment = alignment;
    c.displayFormat = format;
    c.footerKind = footer;
    c.footerValue = footerValue;
    return c;
}

// Lists captions in the order given, so a whole column arrangement can be compared in one
// QCOMPARE.
QStringList captions(const QList<GridColumn>& columns)
{
    QStringList list;
    for (const GridColumn& c : columns)
        list.append(c.caption);
    return list;
}

// Three columns over items; the footer row on.
void setUp(DBGridEh& g, db::Dataset* rows)
{
    g.setDataset(rows);
    g.setColumns(
        {col(u"F_code"_s, u"编号"_s, 70, Qt::AlignLeft, {}, FooterKind::StaticText, u"合计"_s),
         col(u"F_name"_s, u"名称"_s, 90),
         col(u"F_price"_s, u"单价"_s, 80, Qt::AlignRight, u"#,##0.00"_s, FooterKind::Sum)});
    // One footer row: column 0 shows the static text 合计 and column 2 the sum of F_price in
    // #,##0.00.
    g.setFooterRowCount(1);
}

} // namespace

TstGrid::TstGrid() = default;
TstGrid::~TstGrid() = default;

void TstGrid::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Each test gets its own folder and database, so edits and re-sorts in one test never reach
    // the next.
    m_conn = eqtest::openFreshDatabase(*m_dir);
    m_conn->exec(u"create table items(F_ID integer primary key, F_code varchar(20), "
                 "F_name varchar(20), F_qty integer, F_price float, F_memo varchar(50), "
                 "F_day date)"_s);
    // The five rows hold the edge cases the tests rely on: a code with leading zeros, a null and
    // an empty memo, a null price in row 4, and null dates in rows 3 and 4.
    m_conn->exec(u"insert into items values(1,'007','乙',2,1000.5,'m1','2024-03-05')"_s);
    m_conn->exec(u"insert into items values(2,'A1','甲',3,2000.25,null,'1900-08-14')"_s);
    m_conn->exec(u"insert into items values(3,'B2','丙',5,3,'m3','2023-12-31')"_s);
    m_conn->exec(u"insert into items values(4,'C3','丁',1,0.125,'',null)"_s);
    m_conn->exec(u"insert into items values(5,'D4','戊',4,null,'m5',null)"_s);
    m_rows = std::make_unique<db::Dataset>(m_conn.get());
    m_rows->setSql(u"select * from items order by F_ID"_s);
    m_rows->open();
}

void TstGrid::cleanup()
{
    // The dataset is built on the raw connection pointer and the database lives in the folder, so
    // they are released in this order.
    m_rows.reset();
    m_conn.reset();
    m_dir.reset();
}

void TstGrid::formatValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0 rounds") << QVariant(3.14159) << u"0"_s << u"3"_s;
    QTest::newRow("0 half up") << QVariant(2.5) << u"0"_s << u"3"_s;
    // Halves round away from zero: -2.5 gives -3, not -2.
    QTest::newRow("0 negative half") << QVariant(-2.5) << u"0"_s << u"-3"_s;
    QTest::newRow("0.00 pads") << QVariant(1234.5) << u"0.00"_s << u"1234.50"_s;
    // 1.005 is held in binary just below 1.005, so expecting 1.01 means rounding follows the
    // written decimal value.
    QTest::newRow("0.00 as written") << QVariant(1.005) << u"0.00"_s << u"1.01"_s;
    // -0.001 rounds to zero and prints without a minus sign.
    QTest::newRow("0.00 small negative") << QVariant(-0.001) << u"0.00"_s << u"0.00"_s;
    QTest::newRow("#,##0.00 groups") << QVariant(1234567.891) << u"#,##0.00"_s << u"1,234,567.89"_s;
    // The carry from rounding runs through the grouping and adds a digit and a separator.
    QTest::newRow("#,##0.00 carry") << QVariant(999.995) << u"#,##0.00"_s << u"1,000.00"_s;
    QTest::newRow("#,##0.00 negative") << QVariant(-1234.5) << u"#,##0.00"_s << u"-1,234.50"_s;
    QTest::newRow("#,##0.00 zero") << QVariant(0.0) << u"#,##0.00"_s << u"0.00"_s;
    QTest::newRow("#,##0.0") << QVariant(0.55) << u"#,##0.0"_s << u"0.6"_s;
    QTest::newRow("#,##0.000 integer") << QVariant(qlonglong(12)) << u"#,##0.000"_s << u"12.000"_s;
    QTest::newRow("#,##0 integer") << QVariant(qlonglong(1234567)) << u"#,##0"_s << u"1,234,567"_s;
    QTest::newRow("0.0# optional digit") << QVariant(1.2) << u"0.0#"_s << u"1.2"_s;
    QTest::newRow("0.0# both digits") << QVariant(1.256) << u"0.0#"_s << u"1.26"_s;
    QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << u"yyyy-MM-dd"_s << u"2024-03-05"_s;
    QTest::newRow("date time pattern") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30)))
                                       << u"yyyy/MM/dd hh:mm"_s << u"2024/03/05 14:30"_s;
    // A value of the wrong kind for its format falls back to its plain text: a date ignores a
    // number format, and a number ignores a date pattern.
    QTest::newRow("date with number format")
        << QVariant(QDate(2024, 3, 5)) << u"0.00"_s << u"2024-03-05"_s;
    QTest::newRow("number with date format") << QVariant(3.5) << u"yyyy-MM-dd"_s << u"3.5"_s;
    // Strings are never read as numbers, so the leading zeros of 007 and the single decimal of
    // 12.5 stay.
    QTest::newRow("code text stays") << QVariant(u"007"_s) << u"0.00"_s << u"007"_s;
    QTest::newRow("number text stays") << QVariant(u"12.5"_s) << u"#,##0.00"_s << u"12.5"_s;
    QTest::newRow("null") << QVariant() << u"0.00"_s << QString();
    QTest::newRow("no format") << QVariant(3.5) << QString() << u"3.5"_s;
    QTest::newRow("unknown format") << QVariant(3.5) << u"abc"_s << u"3.5"_s;
}

void TstGrid::formatValue()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(grid::formatValue(value, format), expected);
}

void TstGrid::cellTexts()
{
    DBGridEh g;
    g.setDataset(m_rows.get());
    // f_PRICE differs from F_price only in case and still shows the price, so field names are
    // matched without case.
    g.setColumns({col(u"F_code"_s, u"编号"_s, 64, Qt::AlignLeft, u"0.00"_s),
                  col(u"f_PRICE"_s, u"单价"_s, 64, Qt::AlignRight, u"#,##0.00"_s),
                  col(u"F_day"_s, u"日期"_s, 64, Qt::AlignLeft, u"yyyy/MM/dd"_s),
                  col(u"F_none"_s, u"无"_s)});
    QCOMPARE(g.cellText(0, 0), u"007"_s);
    QCOMPARE(g.cellText(0, 1), u"1,000.50"_s);
    // Row 4's null price, row 3's null date and every cell of the missing field F_none all give
    // empty text.
    QCOMPARE(g.cellText(4, 1), QString());
    QCOMPARE(g.cellText(0, 2), u"2024/03/05"_s);
    QCOMPARE(g.cellText(3, 2), QString());
    QCOMPARE(g.cellText(0, 3), QString());
    const QModelIndex price = g.view()->model()->index(0, 1);
    QCOMPARE(price.data().toString(), u"1,000.50"_s);
    QCOMPARE(Qt::Alignment(price.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    // Header text is centred whatever the column's own alignment.
    QCOMPARE(g.view()->model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignCenter));
}

void TstGrid::footer()
{
    DBGridEh g;
    setUp(g, m_rows.get());
    g.appendColumn(col(u"F_qty"_s, u"数量"_s, 50, Qt::AlignRight, u"0"_s, FooterKind::Sum));
    g.appendColumn(col(u"F_none"_s, u"无"_s, 50, Qt::AlignRight, u"0"_s, FooterKind::Sum));
    // The F_price sum skips row 4's null: 1000.5 + 2000.25 + 3 + 0.125 = 3003.875, shown as
    // 3,003.88. F_qty sums 2+3+5+1+4 = 15, and a Sum over a missing field gives empty text.
    QCOMPARE(g.footerText(0), u"合计"_s);
    QCOMPARE(g.footerText(1), QString());
    QCOMPARE(g.footerText(2), u"3,003.88"_s);
    QCOMPARE(g.footerText(3), u"15"_s);
    QCOMPARE(g.footerText(4), QString());

    // A posted edit and a re-opened statement both change the sums.
    m_rows->moveTo(2);
    m_rows->edit();
    // Row 2's price 3 becomes 10003, which adds 10000 to the sum: 13003.875 shows as 13,003.88.
    m_rows->setValue(u"F_price"_s, 10003.0);
    m_rows->post();
    QCOMPARE(g.footerText(2), u"13,003.88"_s);
    m_rows->setSql(u"select * from items where F_ID <= 2 order by F_ID"_s);
    m_rows->open();
    // Only rows 1 and 2 remain: 1000.5 + 2000.25 = 3000.75, and quantities 2 + 3 = 5.
    QCOMPARE(g.footerText(2), u"3,000.75"_s);
    QCOMPARE(g.footerText(3), u"5"_s);
    m_rows->close();
    // A closed dataset empties the sums, but the static footer text stays.
    QCOMPARE(g.footerText(2), QString());
    QCOMPARE(g.footerText(0), u"合计"_s);

    auto* bar = g.findChild<QWidget*>(u"footer"_s);
    QVERIFY(bar);
    QVERIFY(!bar->isHidden());
    g.setFooterRowCount(0);
    QVERIFY(bar->isHidden());
}

void TstGrid::columnsInScreenOrder()
{
    DBGridEh g;
    setUp(g, m_rows.get());
    QHeaderView* header = g.view()->horizontalHeader();
    header->moveSection(0, 2); // 编号 dragged to the end
    // After the drag the screen order is 名称, 单价, 编号, and screen position 0 holds logical column 1,
    // which is widened here.
    header->resizeSection(header->logicalIndex(0), 150);

    // columns(), column(), columnWidth(), footerText() and cellText() all index by screen
    // position, so 编号 keeps its width 70 and its footer at position 2.
    QCOMPARE(captions(g.columns()), (QStringList{u"名称"_s, u"单价"_s, u"编号"_s}));
    QCOMPARE(g.column(0).fieldName, u"F_name"_s);
    QCOMPARE(g.columnWidth(0), 150);
    QCOMPARE(g.column(0).width, 150);
    QCOMPARE(g.columnWidth(2), 70);
    QCOMPARE(g.footerText(2), u"合计"_s);
    QCOMPARE(g.cellText(0, 0), u"乙"_s);

    // setColumn replaces the column at screen position 1 (单价) and keeps the dragged order.
    g.setColumn(1, col(u"F_qty"_s, u"数量"_s, 40));
    QCOMPARE(captions(g.columns()), (QStringList{u"名称"_s, u"数量"_s, u"编号"_s}));
    QCOMPARE(g.columnWidth(1), 40);

    // New columns replace the user's arrangement.
    g.setColumns({col(u"F_code"_s, u"编号"_s), col(u"F_name"_s, u"名称"_s)});
    QCOMPARE(captions(g.columns()), (QStringList{u"编号"_s, u"名称"_s}));
    g.clearColumns();
    QCOMPARE(g.columnCount(), 0);
    QVERIFY(g.columns().isEmpty());
}

void TstGrid::hiddenColumnKeepsWidth()
{
    DBGridEh g;
    setUp(g, m_rows.get());
    // QHeaderView reports a hidden section's size as zero, so the grid itself must keep 123 for
    // columnWidth and for showing the column again.
    g.view()->horizontalHeader()->resizeSection(1, 123);
    g.setColumnVisible(1, false);
    QVERIFY(!g.column(1).visible);
    QCOMPARE(g.columnWidth(1), 123);
    QVERIFY(g.view()->isColumnHidden(1));
    g.setColumnVisible(1, true);
    QCOMPARE(g.view()->horizontalHeader()->sectionSize(1), 123);
    QVERIFY(g.column(1).visible);
}

void TstGrid::sortMarkersIndependent()
{
    DBGridEh g;
    setUp(g, m_rows.get());
    // Setting one column's marker leaves the others alone, so columns 0 and 2 hold markers at the
    // same time.
    g.setSortMarker(0, SortMarker::Ascending);
    g.setSortMarker(2, SortMarker::Descending);
    QCOMPARE(g.sortMarker(0), SortMarker::Ascending);
    QCOMPARE(g.sortMarker(1), SortMarker::None);
    QCOMPARE(g.sortMarker(2), SortMarker::Descending);
    g.setSortMarker(0, SortMarker::Descending);
    QCOMPARE(g.sortMarker(2), SortMarker::Descending);

    // A marker belongs to its column, wherever the column is dragged.
    g.view()->horizontalHeader()->moveSection(2, 0);
    // The screen order is now 单价, 编号, 名称; the Descending markers on price and code move with their
    // columns.
    QCOMPARE(g.sortMarker(0), SortMarker::Descending);
    QCOMPARE(g.column(0).fieldName, u"F_price"_s);
    QCOMPARE(g.sortMarker(1), SortMarker::Descending);
    QCOMPARE(g.sortMarker(2), SortMarker::None);

    g.clearSortMarkers();
    for (int i = 0; i < g.columnCount(); ++i)
        QCOMPARE(g.sortMarker(i), SortMarker::None);
}

void TstGrid::titleAndDoubleClickIndexes()
{
    DBGridEh g;
    setUp(g, m_rows.get());
    QHeaderView* header = g.view()->horizontalHeader();
    header->moveSection(0, 2);
    QSignalSpy titles(&g, &DBGridEh::titleClicked);
    // sectionClicked carries the logical index, while titleClicked reports the screen position
    // instead, which is 2 here.
    Q_EMIT header->sectionClicked(0); // logical 0 (编号) is now third on the screen
    QCOMPARE(titles.size(), 1);
    QCOMPARE(titles.at(0).at(0).toInt(), 2);

    QSignalSpy doubles(&g, &DBGridEh::rowDoubleClicked);
    Q_EMIT g.view()->doubleClicked(g.view()->model()->index(3, 1));
    QCOMPARE(doubles.size(), 1);
    QCOMPARE(doubles.at(0).at(0).toInt(), 3);
}

void TstGrid::selectedPositions()
{
    DBGridEh g;
    setUp(g, m_rows.get());
    g.setMultiSelect(true);
    QCOMPARE(g.view()->selectionMode(), QAbstractItemView::ExtendedSelection);
    m_rows->moveTo(2);
    // With no selection of several rows, the current row is reported alone.
    QCOMPARE(g.selectedPositions(), QList<int>{2});

    QItemSelectionModel* selection = g.view()->selectionModel();
    QAbstractItemModel* model = g.view()->model();
    selection->select(model->index(4, 0),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection->select(model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Rows 4, 1 and 3 to 4 are selected; row 4 counts once, and positions come back in ascending
    // order.
    selection->select(QItemSelection(model->index(3, 0), model->index(4, 2)),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(g.selectedPositions(), (QList<int>{1, 3, 4}));

    // Moving the dataset keeps a selection of several rows.
    m_rows->moveTo(0);
    QCOMPARE(g.selectedPositions(), (QList<int>{1, 3, 4}));

    // Clearing the selection falls back to the current row, 0.
    selection->clearSelection();
    QCOMPARE(g.selectedPositions(), QList<int>{0});
    // An empty result and a closed dataset both give no positions, not a current row.
    m_rows->setSql(u"select * from items where 1 = 0"_s);
    m_rows->open();
    QVERIFY(g.selectedPositions().isEmpty());
    m_rows->close();
    QVERIFY(g.selectedPositions().isEmpty());

    g.setMultiSelect(false);
    QCOMPARE(g.view()->selectionMode(), QAbstractItemView::SingleSelection);
}

void TstGrid::currentRowFollowsView()
{
    DBGridEh g;
    setUp(g, m_rows.get());
    QSignalSpy scrolls(m_rows.get(), &db::Dataset::afterScroll);
    QTableView* view = g.view();
    // Making a view row current moves the dataset there, with one afterScroll for each move.
    view->setCurrentIndex(view->model()->index(3, 1));
    QCOMPARE(m_rows->recNo(), 3);
    QCOMPARE(scrolls.size(), 1);
    QCOMPARE(view->currentIndex().row(), 3);

    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(m_rows->recNo(), 2);
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(m_rows->recNo(), 4);
    // Three moves in all: to 3, to 2, and to 4.
    QCOMPARE(scrolls.size(), 3);
}

void TstGrid::viewFollowsDataset()
{
    DBGridEh g;
    setUp(g, m_rows.get());
    QTableView* view = g.view();
    QCOMPARE(view->currentIndex().row(), 0);
    QSignalSpy scrolls(m_rows.get(), &db::Dataset::afterScroll);
    m_rows->moveTo(4);
    QCOMPARE(view->currentIndex().row(), 4);
    QVERIFY(view->selectionModel()->isRowSelected(4, {}));
    // The dataset's move reaches the view without the view moving the dataset a second time.
    QCOMPARE(scrolls.size(), 1); // no move back from the view

    // After a sort the same record is current at its new position.
    m_rows->moveTo(1); // A1
    // Descending codes give D4, C3, B2, A1, 007, so A1 moves from position 1 to 3 and stays
    // current.
    m_rows->setSort(u"F_code DESC"_s);
    QCOMPARE(m_rows->recNo(), 3);
    QCOMPARE(view->currentIndex().row(), 3);
    QCOMPARE(g.cellText(view->currentIndex().row(), 0), u"A1"_s);

    // Reopening keeps the view's current row equal to the dataset's.
    m_rows->open();
    QCOMPARE(view->currentIndex().row(), m_rows->recNo());

    // A grid given an open dataset shows its current row at once.
    m_rows->moveTo(2);
    DBGridEh other;
    other.setDataset(m_rows.get());
    other.setColumns({col(u"F_code"_s, u"编号"_s)});
    // A grid attached to an already open dataset shows its current row at once.
    QCOMPARE(other.view()->currentIndex().row(), 2);
}

void TstGrid::hooks()
{
    DBGridEh g;
    setUp(g, m_rows.get());
    // The display hook receives the formatted text and the field; returning the text unchanged
    // keeps the formatted value, as column 2 shows.
    g.setDisplayTextHook(
        [](int position, const GridColumn& column, const db::Field& field, const QString& text) {
            if (column.fieldName == u"F_name"_s && position == 1)
                return field.asString() + u"!"_s;
            return text;
        });
    QCOMPARE(g.cellText(1, 1), u"甲!"_s);
    QCOMPARE(g.cellText(1, 2), u"2,000.25"_s);
    QCOMPARE(g.view()->model()->index(1, 1).data().toString(), u"甲!"_s);

    // Only the text colour of row 2 is set, so other rows and the background role stay unset.
    g.setCellStyleHook([](int position, const GridColumn&, grid::CellStyle& style) {
        if (position == 2)
            style.text = Qt::red;
    });
    QAbstractItemModel* model = g.view()->model();
    QCOMPARE(model->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!model->index(1, 0).data(Qt::ForegroundRole).isValid());
    QVERIFY(!model->index(2, 0).data(Qt::BackgroundRole).isValid());
}

void TstGrid::modelIsConsistent()
{
    DBGridEh g;
    // The tester is attached before setUp, so every later column change, sort, edit, reopen and
    // detach passes through its checks.
    QAbstractItemModelTester tester(g.view()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    setUp(g, m_rows.get());
    g.appendColumn(col(u"F_qty"_s, u"数量"_s));
    g.setColumn(0, col(u"F_memo"_s, u"备注"_s));
    g.setSortMarker(1, SortMarker::Ascending);
    m_rows->setSort(u"F_name ASC"_s);
    m_rows->moveTo(3);
    m_rows->edit();
    m_rows->setValue(u"F_name"_s, u"庚"_s);
    m_rows->post();
    m_rows->close();
    m_rows->open();
    g.clearColumns();
    g.setDataset(nullptr);
    // Detaching the dataset leaves the model with no rows.
    QCOMPARE(g.view()->model()->rowCount(), 0);
}
