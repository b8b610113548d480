/*
 * Drives the report engine from template to prepared pages and checks the result. Each test builds
 * a template from fixture bands and memos, registers table or query datasets by name, and calls
 * prepare(). It then compares the text items of the pages, their counts and rectangles, or the
 * export of the prepared report against expected values. Several tests record a dataset's current
 * row before prepare() and check it afterwards. The expectations are the engine's rules: how
 * groups, sums and page numbers behave, how detail rows bind to their master, and how names that
 * are missing or closed are handled.
 */
#include "tst_reportlayout.h"

#include "connection.h"
#include "dataset.h"
#include "fixtures.h"
#include "render.h"
#include "report.h"
#include "testdb.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace report;
using fixture::band;
using fixture::memo;

namespace {

// Keeps only Text items, in page order, so bars, frames, lines and images do not shift the
// expected lists. A memo that renders empty still adds an empty string, which is why some expected
// lists hold QString().
QStringList texts(const PreparedPage& page)
{
    QStringList list;
    for (const DisplayItem& item : page.items) {
        if (item.kind == DisplayItem::Text)
            list.append(item.text);
    }
    return list;
}

// Counts the page's display items of one kind; used where the output is geometry rather than text.
int countKind(const PreparedPage& page, DisplayItem::Kind kind)
{
    int n = 0;
    for (const DisplayItem& item : page.items)
        n += item.kind == kind ? 1 : 0;
    return n;
}

// Reads the stored description under EQ_REPORT_GOLDEN_DIR and trims it, so the newline written
// with it does not matter. An unreadable or missing file gives an empty string, and the comparison
// then fails instead of the read.
QString golden(const QString& name)
{
    QFile file(QStringLiteral(EQ_REPORT_GOLDEN_DIR) + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// The department list: a group per department with its sum and count, and a grand total.
Template departmentList()
{
    // The group header band gets this condition. The expected output in groupsWithSums shows a new
    // header, with a footer before it, each time the department value changes from one row to the
    // next.
    const QVariantMap byDept{{u"condition"_s, u"equipment.\"F_dept\""_s}};
    const QVariantMap rows{{u"dataset"_s, u"equipment"_s}};
    // Line# keeps counting across groups (the first row of the second group prints "3."). The
    // group footer's COUNT and SUM start again for each group, while the summary's totals cover
    // every row. "|" separates a value from its display format.
    return fixture::withBands({
        band(BandKind::ReportTitle, u"ReportTitle1"_s, 12,
             {memo(u"Title"_s, u"设备部门统计表"_s, QRectF(0, 0, 190, 10))}),
        band(BandKind::GroupHeader, u"GroupHeader1"_s, 7,
             {memo(u"Dept"_s, u"部门：[equipment.\"F_dept\"]"_s, QRectF(0, 0, 100, 6))}, byDept),
        band(BandKind::MasterData, u"MasterData1"_s, 6,
             {memo(u"Code"_s, u"[Line#]. [equipment.\"F_code\"]"_s, QRectF(0, 0, 40, 6)),
              memo(u"Price"_s, u"[equipment.\"F_price\"|#,##0.00]"_s, QRectF(40, 0, 30, 6))},
             rows),
        band(BandKind::GroupFooter, u"GroupFooter1"_s, 7,
             {memo(u"Sum"_s, u"小计 [COUNT(MasterData1)] 台 [SUM(<equipment.\"F_price\">)|0.00]"_s,
                   QRectF(0, 0, 100, 6))}),
        band(
            BandKind::ReportSummary, u"ReportSummary1"_s, 7,
            {memo(u"Total"_s, u"合计 [COUNT()] 台 [SUM(equipment.\"F_price\", MasterData1)|0.00]"_s,
                  QRectF(0, 0, 100, 6))}),
    });
}

} // namespace

// The dataset is registered as "EQUIPMENT" while the template names "equipment". An empty problem
// list shows that the name is matched without regard to case.
void TstReportLayout::groupsWithSums()
{
    Report report;
    report.setTemplate(departmentList());
    auto data = fixture::equipment();
    // Set to a row other than the first, so the final check can tell that prepare() walked the
    // rows and then put the current row back.
    data->setCurrentRow(3);
    report.registerDataset(u"EQUIPMENT"_s, data);
    const PreparedReport& pages = report.prepare();
    QVERIFY2(pages.problems.isEmpty(), qPrintable(pages.problems.join(u'\n')));
    QCOMPARE(pages.pageCount(), 1);
    // Worked sums: 1,234.50 + 100.00 = 1334.50 for the first group, 10.25 + 5.00 + an empty price
    // = 15.25 for the second, and 1349.75 overall with 5 rows.
    QCOMPARE(texts(pages.pages.first()),
             (QStringList{u"设备部门统计表"_s, u"部门：办公室"_s, u"1. A1"_s, u"1,234.50"_s,
                          u"2. A2"_s, u"100.00"_s, u"小计 2 台 1334.50"_s, u"部门：财务部"_s,
                          u"3. B1"_s, u"10.25"_s, u"4. B2"_s, u"5.00"_s, u"5. B3"_s, QString(),
                          u"小计 3 台 15.25"_s, u"合计 5 台 1349.75"_s}));
    // Setting EQ_REPORT_WRITE_GOLDEN rewrites the stored description from the current output. The
    // comparison below then passes by construction, so this is for refreshing the file on purpose.
    if (qEnvironmentVariableIsSet("EQ_REPORT_WRITE_GOLDEN")) {
        QFile out(QStringLiteral(EQ_REPORT_GOLDEN_DIR) + u"/departmentlist.txt"_s);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(describePage(pages.pages.first()).toUtf8() + '\n');
    }
    QCOMPARE(describePage(pages.pages.first()), golden(u"departmentlist.txt"_s));
    QCOMPARE(data->currentRow(), 3); // the dataset's current row is put back
}

// Sixty rows of 10 mm with a 10 mm header and footer on each page. The title (17 mm) takes room
// only on the first page, so the rows split as 24 + 25 + 11 = 60.
void TstReportLayout::pageBreaksAndNumbers()
{
    QList<QVariantList> rows;
    for (int i = 1; i <= 60; ++i)
        rows.append(QVariantList{i, 1});
    Report report;
    report.registerDataset(u"numbers"_s,
                           std::make_shared<TableSource>(QStringList{u"n"_s, u"one"_s}, rows));
    report.setTemplate(fixture::withBands({
        band(BandKind::ReportTitle, u"ReportTitle1"_s, 17,
             {memo(u"Title"_s, u"共 [TotalPages#] 页"_s, QRectF(0, 0, 100, 10))}),
        band(BandKind::PageHeader, u"PageHeader1"_s, 10,
             {memo(u"Head"_s, u"页眉 [Page#]"_s, QRectF(0, 0, 100, 10))}),
        band(BandKind::MasterData, u"MasterData1"_s, 10,
             {memo(u"N"_s, u"[numbers.\"n\"]"_s, QRectF(0, 0, 20, 10))},
             {{u"dataset"_s, u"numbers"_s}}),
        band(BandKind::PageFooter, u"PageFooter1"_s, 10,
             {memo(u"Foot"_s, u"[Page#]/[TotalPages#] 本页 [SUM(numbers.\"one\")]"_s,
                   QRectF(0, 0, 100, 10))}),
    }));
    // 277 mm inside the margins, less header and footer: 25 rows a page, 24 under the title.
    const PreparedReport& pages = report.prepare();
    QCOMPARE(pages.pageCount(), 3);
    // The number of rows expected on each page; the loop below also uses it to find the first
    // number of the next page.
    const QList<int> perPage{24, 25, 11};
    int next = 1;
    for (int p = 0; p < 3; ++p) {
        const QStringList t = texts(pages.pages.at(p));
        // On the first page the title text comes before the header, so the header is at index 1
        // there and at index 0 on later pages.
        const int offset = p == 0 ? 2 : 1; // title, header
        // Title and/or header, then the rows, then exactly one footer text.
        QCOMPARE(t.size(), offset + perPage.at(p) + 1);
        QCOMPARE(t.at(offset - 1), u"页眉 "_s + QString::number(p + 1));
        QCOMPARE(t.at(offset), QString::number(next));
        // Every row has 1 in column "one", so SUM in the footer equals the rows on that page: the
        // sum is per page, not a running total. TotalPages# is already 3 on page one.
        QCOMPARE(t.last(), u"%1/3 本页 %2"_s.arg(p + 1).arg(perPage.at(p)));
        next += perPage.at(p);
        // The footer sits on the bottom margin; no row reaches into it.
        const DisplayItem& footer = pages.pages.at(p).items.last();
        QCOMPARE(footer.rect.top(), 277.0);
        QVERIFY(pages.pages.at(p).items.at(t.size() - 2).rect.bottom() <= 277.0 + 1e-9);
    }
    // The title on the first page already shows the final page count, so the total is known before
    // that page is finished.
    QCOMPARE(texts(pages.pages.first()).first(), u"共 3 页"_s);
}

// Three layouts of the same five rows. In each, the page header should show the first row of its
// page and the page footer the last row, its Line# and the page's row count.
void TstReportLayout::pageBandsSeeTheRowsOfTheirPage_data()
{
    QTest::addColumn<QList<Band>>("body");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("footers");

    // At 100 mm a row leaves room for two per page between the 10 mm header and footer, so five
    // rows give pages starting at rows 1, 3 and 5.
    const auto row = band(BandKind::MasterData, u"MasterData1"_s, 100,
                          {memo(u"N"_s, u"行 [numbers.\"n\"]"_s, QRectF(0, 0, 40, 6))},
                          {{u"dataset"_s, u"numbers"_s}});
    const QStringList headers{u"首 1"_s, u"首 3"_s, u"首 5"_s};
    const QStringList footers{u"末 2 第 2 行 本页 2"_s, u"末 4 第 4 行 本页 2"_s,
                              u"末 5 第 5 行 本页 1"_s};
    // Two 100 mm rows fit on a page: the third row starts the next one.
    QTest::newRow("rows") << QList<Band>{row} << headers << footers;
    // The group header of B no longer fits after the first group's footer.
    QTest::newRow("group header starts a page")
        << QList<Band>{band(BandKind::GroupHeader, u"GroupHeader1"_s, 30,
                            {memo(u"G"_s, u"组 [numbers.\"g\"]"_s, QRectF(0, 0, 40, 6))},
                            {{u"condition"_s, u"numbers.\"g\""_s}}),
                       row,
                       band(BandKind::GroupFooter, u"GroupFooter1"_s, 10,
                            {memo(u"S"_s, u"小计"_s, QRectF(0, 0, 40, 6))})}
        << headers << footers;
    // The summary has a page of its own once the rows ran out.
    QTest::newRow("summary after the last row")
        << QList<Band>{row, band(BandKind::ReportSummary, u"ReportSummary1"_s, 200,
                                 {memo(u"T"_s, u"合计"_s, QRectF(0, 0, 40, 6))})}
        << headers + QStringList{u"首 5"_s} << footers + QStringList{u"末 5 第 5 行 本页 0"_s};
}

void TstReportLayout::pageBandsSeeTheRowsOfTheirPage()
{
    QFETCH(QList<Band>, body);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, footers);

    auto numbers = std::make_shared<TableSource>(
        QStringList{u"n"_s, u"g"_s},
        QList<QVariantList>{{1, u"A"_s}, {2, u"A"_s}, {3, u"B"_s}, {4, u"B"_s}, {5, u"B"_s}});
    // A row other than the first, checked again at the end to show that the page bands' reading of
    // rows leaves it unchanged.
    numbers->setCurrentRow(1); // the row the window that prints stands on
    QList<Band> bands{band(BandKind::PageHeader, u"PageHeader1"_s, 10,
                           {memo(u"Head"_s, u"首 [numbers.\"n\"]"_s, QRectF(0, 0, 100, 6))})};
    bands += body;
    bands.append(band(BandKind::PageFooter, u"PageFooter1"_s, 10,
                      {memo(u"Foot"_s, u"末 [numbers.\"n\"] 第 [Line#] 行 本页 [COUNT()]"_s,
                            QRectF(0, 0, 100, 6))}));
    Report report;
    report.registerDataset(u"numbers"_s, numbers);
    report.setTemplate(fixture::withBands(bands));

    const PreparedReport& pages = report.prepare();
    QCOMPARE(pages.pageCount(), headers.size());
    for (int p = 0; p < pages.pageCount(); ++p) {
        const QStringList t = texts(pages.pages.at(p));
        QCOMPARE(t.first(), headers.at(p));
        QCOMPARE(t.last(), footers.at(p));
    }
    QCOMPARE(numbers->currentRow(), 1);
}

// Detail rows are those repairs whose F_SETcode matches the master's F_code. The expected list
// shows that "A1 " with a trailing space still joins A1, that Line# starts again at 1 under each
// master (B1 gets 1 and 2), and that masters without repairs print no detail.
void TstReportLayout::detailRowsFollowTheirMaster()
{
    Report report;
    report.registerDataset(u"equipment"_s, fixture::equipment());
    report.registerDataset(
        u"repairs"_s, std::make_shared<TableSource>(QStringList{u"F_SETcode"_s, u"F_memo1"_s},
                                                    QList<QVariantList>{{u"B1"_s, u"换电源"_s},
                                                                        {u"A1 "_s, u"清洁"_s},
                                                                        {u"B1"_s, u"换屏幕"_s}}));
    report.setTemplate(fixture::withBands({
        band(BandKind::MasterData, u"MasterData1"_s, 6,
             {memo(u"Code"_s, u"[equipment.\"F_code\"]"_s, QRectF(0, 0, 40, 6))},
             {{u"dataset"_s, u"equipment"_s}}),
        band(BandKind::DetailData, u"DetailData1"_s, 6,
             {memo(u"Repair"_s, u"  [Line#] [repairs.\"F_memo1\"]"_s, QRectF(10, 0, 40, 6))},
             {{u"dataset"_s, u"repairs"_s},
              {u"linkField"_s, u"F_SETcode"_s},
              {u"masterField"_s, u"F_code"_s}}),
    }));
    QCOMPARE(texts(report.prepare().pages.first()),
             (QStringList{u"A1"_s, u"  1 清洁"_s, u"A2"_s, u"B1"_s, u"  1 换电源"_s,
                          u"  2 换屏幕"_s, u"B2"_s, u"B3"_s}));
}

// With "rows" set to "current" only the current row (index 3, code B2) prints. COUNT(DetailData1)
// in the summary counts just that row's one repair.
void TstReportLayout::masterBandOfTheCurrentRow()
{
    // A form of the record in hand: only the current row, with its own detail rows.
    Report report;
    auto equipment = fixture::equipment();
    equipment->setCurrentRow(3);
    report.registerDataset(u"equipment"_s, equipment);
    report.registerDataset(
        u"repairs"_s, std::make_shared<TableSource>(QStringList{u"F_SETcode"_s, u"F_memo1"_s},
                                                    QList<QVariantList>{{u"B1"_s, u"换电源"_s},
                                                                        {u"B2"_s, u"清洁"_s},
                                                                        {u"B1"_s, u"换屏幕"_s}}));
    report.setTemplate(fixture::withBands({
        band(BandKind::MasterData, u"MasterData1"_s, 6,
             {memo(u"Code"_s, u"[equipment.\"F_code\"]"_s, QRectF(0, 0, 40, 6))},
             {{u"dataset"_s, u"equipment"_s}, {u"rows"_s, u"current"_s}}),
        band(BandKind::DetailData, u"DetailData1"_s, 6,
             {memo(u"Repair"_s, u"[repairs.\"F_memo1\"]"_s, QRectF(10, 0, 40, 6))},
             {{u"dataset"_s, u"repairs"_s},
              {u"linkField"_s, u"F_SETcode"_s},
              {u"masterField"_s, u"F_code"_s}}),
        band(BandKind::ReportSummary, u"Summary"_s, 6,
             {memo(u"Count"_s, u"[COUNT(DetailData1)] 次"_s, QRectF(0, 0, 40, 6))}),
    }));
    QCOMPARE(texts(report.prepare().pages.first()), (QStringList{u"B2"_s, u"清洁"_s, u"1 次"_s}));
    QCOMPARE(equipment->currentRow(), 3);
}

// The template reads "equipment" but only "other" is registered. The data and group bands print
// nothing, the summary counts 0, and a single problem names the missing dataset.
void TstReportLayout::unknownDatasetGivesNoRows()
{
    Report report;
    report.setTemplate(departmentList());
    report.registerDataset(u"other"_s, fixture::equipment());
    const PreparedReport& pages = report.prepare();
    QCOMPARE(texts(pages.pages.first()), (QStringList{u"设备部门统计表"_s, u"合计 0 台 0.00"_s}));
    QCOMPARE(pages.problems, QStringList{u"未找到数据集: equipment"_s});
}

// Both queries are registered closed. The title memo reads frxLast, which is ordered descending,
// so it shows Q3. The data band lists Q1 to Q3, and the summary then shows Q1 because the query is
// back on the row it started at.
void TstReportLayout::queryBindingEndsWithItsQuery()
{
    QTemporaryDir dir;
    auto connection = eqtest::openFreshDatabase(dir);
    connection->exec(u"create table t (F_ID integer primary key, F_code varchar(10))"_s);
    connection->exec(u"insert into t (F_code) values ('Q1'), ('Q2'), ('Q3')"_s);

    Report report;
    report.setTemplate(fixture::withBands(
        {band(BandKind::ReportTitle, u"ReportTitle1"_s, 6,
              {memo(u"Last"_s, u"[frxLast.\"F_code\"]"_s, QRectF(0, 0, 40, 6))}),
         band(BandKind::MasterData, u"MasterData1"_s, 6,
              {memo(u"Code"_s, u"[frxDM.\"F_code\"]"_s, QRectF(0, 0, 40, 6))},
              {{u"dataset"_s, u"frxDM"_s}}),
         band(BandKind::ReportSummary, u"ReportSummary1"_s, 6,
              {memo(u"Current"_s, u"[frxDM.\"F_code\"]"_s, QRectF(0, 0, 40, 6))})}));

    // Registered by raw pointer while this test still owns the object; it is destroyed below while
    // the report still holds the name.
    auto query = std::make_unique<db::Dataset>(connection.get());
    query->setSql(u"select F_code from t order by F_code"_s);
    report.registerDataset(u"frxDM"_s, query.get());
    db::Dataset last(connection.get());
    last.setSql(u"select F_code from t order by F_code desc"_s);
    report.registerDataset(u"frxLast"_s, &last);
    // Closed queries are opened when the template uses them, in a data band or a memo.
    QCOMPARE(texts(report.prepare().pages.first()),
             (QStringList{u"Q3"_s, u"Q1"_s, u"Q2"_s, u"Q3"_s, u"Q1"_s}));
    QVERIFY(last.isOpen());
    // The rows as they stand; the current row is kept.
    query->moveTo(1);
    QCOMPARE(texts(report.prepare().pages.first()).last(), u"Q2"_s);
    QCOMPARE(query->recNo(), 1);

    // The window that owned the query closes: the name is left without rows, nothing breaks.
    query.reset();
    QVERIFY(report.dataset(u"frxDM"_s));
    QCOMPARE(report.dataset(u"frxDM"_s)->rowCount(), 0);
    QCOMPARE(texts(report.prepare().pages.first()), (QStringList{u"Q3"_s, QString()}));
}

// A 4 × 2 red PNG is encoded in memory and stored in the row's "pic" field, with "ABC" as the
// barcode text and 1 as the check box value.
void TstReportLayout::barcodeCheckBoxAndPicture()
{
    QImage red(4, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");

    Report report;
    report.registerDataset(u"label"_s,
                           std::make_shared<TableSource>(QStringList{u"code"_s, u"on"_s, u"pic"_s},
                                                         QList<QVariantList>{{u"ABC"_s, 1, png}}));
    ReportObject barcode{u"barcode"_s, u"Barcode1"_s, QRectF(0, 0, 57, 15), {}};
    barcode.properties.insert(u"expression"_s, u"[label.\"code\"]"_s);
    ReportObject box{u"checkBox"_s, u"CheckBox1"_s, QRectF(60, 0, 5, 5), {}};
    box.properties.insert(u"dataset"_s, u"label"_s);
    box.properties.insert(u"field"_s, u"on"_s);
    ReportObject picture{u"picture"_s, u"Picture1"_s, QRectF(70, 0, 40, 40), {}};
    picture.properties.insert(u"dataset"_s, u"label"_s);
    picture.properties.insert(u"field"_s, u"pic"_s);
    report.setTemplate(
        fixture::withBands({band(BandKind::ReportTitle, u"T"_s, 40, {barcode, box, picture})}));
    const PreparedPage page = report.prepare().pages.first();
    // Start, three letters and the check value carry three bars each, the stop four.
    QCOMPARE(countKind(page, DisplayItem::Bar), 5 * 3 + 4);
    double width = 0;
    for (const DisplayItem& item : page.items)
        width = std::max(width, item.kind == DisplayItem::Bar ? item.rect.right() : 0.0);
    // The object spans x 0 to 57 in its band, and the expected right edge of 67 shows a 10 mm left
    // page offset on top of that.
    QCOMPARE(width, 10.0 + 57.0); // the stop symbol ends with a bar at the object's right edge
    QCOMPARE(texts(page), QStringList{u"ABC"_s});
    // The check box draws one frame and, since its field holds 1, a tick made of two lines.
    QCOMPARE(countKind(page, DisplayItem::Rect), 1);
    QCOMPARE(countKind(page, DisplayItem::Line), 2); // the tick
    QCOMPARE(countKind(page, DisplayItem::Image), 1);
    for (const DisplayItem& item : page.items) {
        if (item.kind == DisplayItem::Image)
            QCOMPARE(item.rect, QRectF(80, 20, 40, 20)); // kept its proportions, centred
    }
}

// One row whose texts contain a CSV separator, quotes and HTML markup characters.
void TstReportLayout::textExports()
{
    Report report;
    report.setTemplate(departmentList());
    auto data =
        std::make_shared<TableSource>(QStringList{u"F_code"_s, u"F_dept"_s, u"F_price"_s},
                                      QList<QVariantList>{{u"a;\"b\""_s, u"<部门>&"_s, 1.5}});
    report.registerDataset(u"equipment"_s, data);
    const PreparedReport& pages = report.prepare();
    // CSV puts one line per band and ends each with CRLF. Items of a band are joined by ';', and a
    // field holding ';' or '"' is quoted with its quotes doubled. The price 1.5 prints as 1.50
    // through the memo's format.
    QCOMPARE(exportCsv(pages),
             u"设备部门统计表\r\n部门：<部门>&\r\n\"1. a;\"\"b\"\"\";1.50\r\n小计 1 台 1.50\r\n"
             "合计 1 台 1.50\r\n"_s);
    // Plain text joins a band's items with a space and quotes nothing.
    QCOMPARE(exportText(pages),
             u"设备部门统计表\n部门：<部门>&\n1. a;\"b\" 1.50\n小计 1 台 1.50\n合计 1 台 1.50\n"_s);
    const QString html = exportHtml(pages);
    // HTML escapes <, > and &; the raw markup must not appear anywhere.
    QVERIFY(html.contains(u">部门：&lt;部门&gt;&amp;</div>"_s));
    QVERIFY(!html.contains(u"<部门>"_s));
}

// Forty 10 mm rows with no header or footer make two pages.
void TstReportLayout::pictureAndPdfExports()
{
    QList<QVariantList> rows;
    for (int i = 0; i < 40; ++i)
        rows.append(QVariantList{i});
    Report report;
    report.registerDataset(u"n"_s, std::make_shared<TableSource>(QStringList{u"n"_s}, rows));
    report.setTemplate(fixture::withBands(
        {band(BandKind::MasterData, u"M"_s, 10, {memo(u"N"_s, u"[n.n]"_s, QRectF(0, 0, 20, 8))},
              {{u"dataset"_s, u"n"_s}})}));
    const PreparedReport& pages = report.prepare();
    QCOMPARE(pages.pageCount(), 2);

    QTemporaryDir dir;
    QStringList written;
    QString error;
    // The file name gets _1, _2 … before its suffix, one image per page. The list of files written
    // comes back through the out-parameter.
    QVERIFY2(exportImages(pages, dir.filePath(u"list.png"_s), 50, "PNG", &written, &error),
             qPrintable(error));
    QCOMPARE(written, (QStringList{dir.filePath(u"list_1.png"_s), dir.filePath(u"list_2.png"_s)}));
    const QImage first(written.first());
    // At 50 dpi an A4 page is 210 × 50 / 25.4 ≈ 413 by 297 × 50 / 25.4 ≈ 585 pixels.
    QCOMPARE(first.size(), QSize(qRound(210 * 50 / 25.4), qRound(297 * 50 / 25.4)));
    // Some ink in the top left corner, where the first number stands; the rest of the margin is
    // white.
    bool ink = false;
    // 10 mm is about 20 pixels at 50 dpi, so this square lies where the first number prints, while
    // pixel (5, 5) lies inside the blank margin.
    for (int x = 20; x < 60; ++x) {
        for (int y = 20; y < 40; ++y)
            ink = ink || first.pixelColor(x, y) != Qt::white;
    }
    QVERIFY(ink);
    QCOMPARE(first.pixelColor(5, 5), QColor(Qt::white));
    // The other picture formats take the same path, one file a page with the file's suffix.
    QStringList jpegs;
    QVERIFY2(exportImages(pages, dir.filePath(u"list.jpg"_s), 50, "JPG", &jpegs, &error),
             qPrintable(error));
    QCOMPARE(jpegs, (QStringList{dir.filePath(u"list_1.jpg"_s), dir.filePath(u"list_2.jpg"_s)}));
    // The format is read from the file's contents, not its name.
    QCOMPARE(QImageReader(jpegs.last()).format(), QByteArray("jpeg"));

    const QString pdf = dir.filePath(u"list.pdf"_s);
    QVERIFY2(exportPdf(pages, pdf, &error), qPrintable(error));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // Page objects are counted by "/Type /Page" followed by a newline, CR or space, so "/Type
    // /Pages" is not counted.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r")
                 + bytes.count("/Type /Page "),
             2);
    // A path in a folder that does not exist makes the PDF painter fail to start. The export must
    // then return false, and Qt's warning is expected rather than reported.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QVERIFY(!exportPdf(pages, dir.filePath(u"none/x.pdf"_s), &error));
}
