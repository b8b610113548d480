/*
 * Tests grid printing. preparePrintGrid configures a GridPrinter with title, sizing mode, page
 * header and footer, and print date. GridPrinter::layout turns a PrintTable taken from the grid
 * into pages of positioned texts, each tagged with a role, which the helpers filter. Each test
 * fills a fresh items table with fill and binds a grid through setUp. previewAndPdf also runs
 * PrintGrid against a scripted preview dialog and prints through pDBGgrid to a PDF file.
 */
#include "tst_gridprint.h"

#include "connection.h"
#include "dataset.h"
#include "datetickedit.h"
#include "dbgrideh.h"
#include "gridprint.h"
#include "gridprinter.h"
#include "modalrunner.h"
#include "testdb.h"

#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTest>

using namespace Qt::StringLiterals;
using grid::GridColumn;
using grid::GridPrinter;
using grid::PrintedPage;
using grid::PrintedText;

namespace {

// Layout area with left 10, top 10, width 190 and height 277, so right is 200 and bottom is 287.
const QRectF Area(10, 10, 190, 277);

GridColumn column(const QString& field, const QString& caption, int width, bool visible = true)
{
    GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.visible = visible;
    return c;
}

void setUp(grid::DBGridEh& g, db::Dataset* rows)
{
    g.setDataset(rows);
    // The visible widths are 100 : 200 : 100 (the 80-wide memo is hidden); price is summed in the
    // footer, and code shows a fixed footer text.
    GridColumn price = column(u"F_price"_s, u"单价"_s, 100);
    price.alignment = Qt::AlignRight;
    price.displayFormat = u"#,##0.00"_s;
    price.footerKind = grid::FooterKind::Sum;
    GridColumn code = column(u"F_code"_s, u"编号"_s, 100);
    code.footerKind = grid::FooterKind::StaticText;
    code.footerValue = u"合计"_s;
    g.setColumns({code, column(u"F_name"_s, u"名称"_s, 200),
                  column(u"F_memo"_s, u"备注"_s, 80, false), price});
    // One footer row is needed for the footer texts the tests compare.
    g.setFooterRowCount(1);
}

// Texts with the given role, in page order.
QStringList textsOf(const PrintedPage& page, PrintedText::Role role)
{
    QStringList texts;
    for (const PrintedText& text : page.texts)
        if (text.role == role)
            texts.append(text.text);
    return texts;
}

QList<PrintedText> cellsOf(const PrintedPage& page)
{
    QList<PrintedText> cells;
    for (const PrintedText& text : page.texts)
        if (text.role == PrintedText::Cell)
            cells.append(text);
    return cells;
}

} // namespace

TstGridPrint::TstGridPrint() = default;
TstGridPrint::~TstGridPrint() = default;

void TstGridPrint::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_conn = eqtest::openFreshDatabase(*m_dir);
    m_conn->exec(u"create table items(F_ID integer primary key, F_code varchar(20), "
                 "F_name varchar(400), F_memo varchar(20), F_price float)"_s);
    m_rows = std::make_unique<db::Dataset>(m_conn.get());
}

void TstGridPrint::cleanup()
{
    m_rows.reset();
    m_conn.reset();
    m_dir.reset();
}

// Row i gets code C<i>, name 名称<i> (or longName for row 1) and price i + 0.5; for example, row 3
// is C3, 3.5. All inserts share one transaction, and the dataset is reopened in F_ID order
// afterwards.
void TstGridPrint::fill(int rows, const QString& longName)
{
    m_conn->begin();
    for (int i = 1; i <= rows; ++i)
        m_conn->exec(u"insert into items values(%1, 'C%1', '%2', 'memo', %1.5)"_s.arg(i).arg(
            i == 1 && !longName.isEmpty() ? longName : u"名称%1"_s.arg(i)));
    m_conn->commit();
    m_rows->setSql(u"select * from items order by F_ID"_s);
    m_rows->open();
}

void TstGridPrint::onePage()
{
    fill(3);
    grid::DBGridEh g;
    setUp(g, m_rows.get());
    GridPrinter printer;
    // The footer text "date" is replaced by the formatted print date of the given day.
    data::preparePrintGrid(printer, u"物品清单"_s, 1, u"date"_s, u"第一车间"_s, QDate(2024, 5, 1));

    const QList<PrintedPage> pages = printer.layout(grid::PrintTable::fromGrid(g), Area);
    QCOMPARE(pages.size(), 1);
    const PrintedPage& page = pages.first();
    QCOMPARE(textsOf(page, PrintedText::Title), QStringList{u"物品清单"_s});
    QCOMPARE(textsOf(page, PrintedText::PageHeader), QStringList{u"第一车间"_s});
    QCOMPARE(textsOf(page, PrintedText::PageFooter),
             (QStringList{u"第 1 页，共 1 页"_s, u"打印日期：2024年05月01日"_s}));
    // The hidden column is not printed; the others in the grid's order.
    QCOMPARE(textsOf(page, PrintedText::ColumnTitle),
             (QStringList{u"编号"_s, u"名称"_s, u"单价"_s}));
    QCOMPARE(textsOf(page, PrintedText::Cell),
             (QStringList{u"C1"_s, u"名称1"_s, u"1.50"_s, u"C2"_s, u"名称2"_s, u"2.50"_s, u"C3"_s,
                          u"名称3"_s, u"3.50"_s}));
    // The price sum is 1.5 + 2.5 + 3.5 = 7.50; the name column has no footer and gives an empty
    // text.
    QCOMPARE(textsOf(page, PrintedText::Footer), (QStringList{u"合计"_s, QString(), u"7.50"_s}));

    // The columns fill the printable width in the proportions of the grid (100 : 200 : 100).
    const QList<PrintedText> cells = cellsOf(page);
    // Cells sit 1 unit inside their column, so the first starts at left + 1 and the last ends 1
    // before the area's right edge.
    QCOMPARE(cells[0].rect.left(), Area.left() + 1.0);
    QCOMPARE(qRound(cells[2].rect.right() + 1.0), qRound(Area.right()));
    // Adding the 2 units of inset back gives full column widths, whose ratio is 200 / 100 = 2.
    QCOMPARE(qRound((cells[1].rect.width() + 2) / (cells[0].rect.width() + 2)), 2);
    QVERIFY(cells[2].alignment & Qt::AlignRight);
}

void TstGridPrint::pageBreaks()
{
    fill(200);
    grid::DBGridEh g;
    setUp(g, m_rows.get());
    GridPrinter printer;
    data::preparePrintGrid(printer, u"物品清单"_s, 1, QString(), QString(), QDate(2024, 5, 1));

    const QList<PrintedPage> pages = printer.layout(grid::PrintTable::fromGrid(g), Area);
    // 200 rows need more than two pages in this area.
    QVERIFY(pages.size() > 2);
    QStringList codes;
    for (int i = 0; i < pages.size(); ++i) {
        const PrintedPage& page = pages[i];
        // Every page repeats the column titles; only the first has the title.
        QCOMPARE(textsOf(page, PrintedText::ColumnTitle).size(), 3);
        QCOMPARE(textsOf(page, PrintedText::Title).isEmpty(), i > 0);
        QCOMPARE(textsOf(page, PrintedText::PageFooter),
                 QStringList{u"第 %1 页，共 %2 页"_s.arg(i + 1).arg(pages.size())});
        const QList<PrintedText> cells = cellsOf(page);
        // Each row gives three cells, so every third one is a code; each must end above the area's
        // bottom.
        for (int c = 0; c < cells.size(); c += 3) {
            codes.append(cells[c].text);
            QVERIFY(cells[c].rect.bottom() < Area.bottom());
        }
    }
    QCOMPARE(codes.size(), 200);
    QCOMPARE(codes.first(), u"C1"_s);
    QCOMPARE(codes.last(), u"C200"_s);
    // The sum over all 200 rows is 20100 + 200 × 0.5 = 20,200.00 and appears on the last page.
    QCOMPARE(textsOf(pages.last(), PrintedText::Footer).last(), u"20,200.00"_s);
}

void TstGridPrint::rowStretch()
{
    // The space after 20 characters lets the long name wrap.
    fill(2, QString(20, u'长') + u" "_s + QString(40, u'名'));
    grid::DBGridEh g;
    setUp(g, m_rows.get());
    GridPrinter printer;

    auto rowHeights = [&] {
        const QList<PrintedText> cells =
            cellsOf(printer.layout(grid::PrintTable::fromGrid(g), Area).first());
        // Cells 1 and 4 are the names of rows 1 and 2.
        return std::pair{cells[1].rect.height(), cells[4].rect.height()};
    };
    // Mode 0 stretches a row to fit its wrapped text; mode 1 uses grid widths and keeps row
    // heights equal.
    data::preparePrintGrid(printer, u"t"_s, 0, QString(), QString(), QDate(2024, 5, 1));
    const auto stretched = rowHeights();
    QVERIFY2(stretched.first > 2 * stretched.second, "the long name wraps onto several lines");
    data::preparePrintGrid(printer, u"t"_s, 1, QString(), QString(), QDate(2024, 5, 1));
    const auto single = rowHeights();
    QCOMPARE(single.first, single.second);
}

void TstGridPrint::settingsKeptBetweenPrints()
{
    GridPrinter printer;
    data::preparePrintGrid(printer, u"甲"_s, 0, u"页脚"_s, u"页眉"_s, QDate(2024, 5, 1));
    QCOMPARE(printer.sizing, GridPrinter::ColumnSizing::StretchRows);
    // Blank texts leave the earlier ones; another mode keeps the options.
    data::preparePrintGrid(printer, u"乙"_s, 7, u"  "_s, QString(), QDate(2024, 5, 1));
    // The title takes the middle of three title lines.
    QCOMPARE(printer.titleLines, (QStringList{QString(), u"乙"_s, QString()}));
    QCOMPARE(printer.pageHeaderLeft, u"页眉"_s);
    QCOMPARE(printer.pageFooterRight, u"页脚"_s);
    QCOMPARE(printer.sizing, GridPrinter::ColumnSizing::StretchRows);
    // "date" becomes the print label followed by the date as yyyy年MM月dd日.
    data::preparePrintGrid(printer, u"丙"_s, 1, u"date"_s, QString(), QDate(2024, 12, 3));
    QCOMPARE(printer.pageFooterRight, u"打印日期：2024年12月03日"_s);
    QCOMPARE(printer.sizing, GridPrinter::ColumnSizing::GridWidths);
}

void TstGridPrint::statPeriodText_data()
{
    QTest::addColumn<bool>("fromTicked");
    QTest::addColumn<bool>("toTicked");
    QTest::addColumn<QString>("text");

    QTest::newRow("both") << true << true << u"统计日期：自 2024年05月01日 至 2024年05月31日"_s;
    // An unticked edge is replaced by a fixed word instead of its date.
    QTest::newRow("neither") << false << false << u"统计日期：自 启用系统 至 记帐最后一天"_s;
    QTest::newRow("from only") << true << false << u"统计日期：自 2024年05月01日 至 记帐最后一天"_s;
    QTest::newRow("to only") << false << true << u"统计日期：自 启用系统 至 2024年05月31日"_s;
}

void TstGridPrint::statPeriodText()
{
    QFETCH(bool, fromTicked);
    QFETCH(bool, toTicked);
    QFETCH(QString, text);

    widgets::DateTickEdit from;
    widgets::DateTickEdit to;
    from.setDate(QDate(2024, 5, 1));
    to.setDate(QDate(2024, 5, 31));
    from.setTicked(fromTicked);
    to.setTicked(toTicked);
    QCOMPARE(data::StatPeriodText(&from, &to), text);
}

void TstGridPrint::previewAndPdf()
{
    fill(40);
    grid::DBGridEh g;
    setUp(g, m_rows.get());

    int previews = 0;
    {
        widgets::ScopedModalHandler answer([&](QDialog& dialog) {
            // Counts print preview dialogs and rejects each one.
            previews += qobject_cast<QPrintPreviewDialog*>(&dialog) != nullptr;
            return int(QDialog::Rejected);
        });
        data::PrintGrid(&g, u"物品清单"_s, 1, u"date"_s, QString());
    }
    QCOMPARE(previews, 1);

    const QString path = m_dir->filePath(u"grid.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    data::pDBGgrid().print(grid::PrintTable::fromGrid(g), printer);
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // The file must start with the PDF signature and exceed 2000 bytes.
    QVERIFY(pdf.read(4) == "%PDF");
    QVERIFY(pdf.size() > 2000);
}
