/*
 * Tests the report engine without a window: field and variable expressions in memo text, Code 128
 * encoding, and how the template XML writer and reader, load and save cope with missing, damaged,
 * unfamiliar or unwritable files. Most tests build a one-band template from the shared fixtures,
 * register the equipment dataset where they need it, and then inspect the prepared pages or the
 * skipped-notes list that load and prepare fill. Saved XML is compared byte for byte with what was
 * read, so the writer must produce the same bytes for the same template.
 */
#include "tst_reportengine.h"

#include "barcode.h"
#include "fixtures.h"
#include "report.h"
#include "templatexml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

// A missing or unreadable file gives an empty array, so comparisons still work after a failed
// save.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TstReportEngine::expressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The dataset stands on its second row ("A2").
    QTest::newRow("field") << u"[equipment.\"F_code\"]"_s << u"A2"_s;
    // Quoted and unquoted field names, angle brackets and surrounding text all resolve to the
    // current row's code; a format after the bar applies to numbers and dates, turning 100.0 into
    // 100.00.
    QTest::newRow("field without quotes, any case") << u"[EQUIPMENT.f_code]"_s << u"A2"_s;
    QTest::newRow("angle brackets") << u"[<equipment.\"F_code\">]"_s << u"A2"_s;
    QTest::newRow("text around") << u"编号：[equipment.\"F_code\"]。"_s << u"编号：A2。"_s;
    QTest::newRow("number format") << u"[equipment.\"F_price\"|#,##0.00]"_s << u"100.00"_s;
    QTest::newRow("date field format")
        << u"[equipment.\"F_date\"|yyyy年MM月dd日]"_s << u"2024年05月02日"_s;
    QTest::newRow("date field own text") << u"[equipment.\"F_date\"]"_s << u"2024-05-02"_s;
    QTest::newRow("date") << u"[Date]"_s << u"2024-05-31"_s;
    QTest::newRow("date format") << u"[Date|yyyy年M月d日]"_s << u"2024年5月31日"_s;
    QTest::newRow("time") << u"[Time]"_s << u"14:05:09"_s;
    QTest::newRow("time format") << u"[Time|hh:mm]"_s << u"14:05"_s;
    QTest::newRow("page of pages") << u"第[Page#]页/共[TotalPages#]页"_s << u"第1页/共1页"_s;
    QTest::newRow("literal") << u"[\"a|b\"]"_s << u"a|b"_s;
    // Anything that cannot be resolved (an unknown dataset, field or variable, or malformed
    // syntax) becomes an empty piece while the text around it stays; an unclosed bracket is kept
    // literally.
    QTest::newRow("unknown dataset") << u"x[nosuch.\"F_code\"]y"_s << u"xy"_s;
    QTest::newRow("unknown field") << u"x[equipment.\"F_none\"]y"_s << u"xy"_s;
    QTest::newRow("bracket in field name") << u"x[equipment.\"a]b\"]y"_s << u"xy"_s;
    QTest::newRow("unknown variable") << u"[Nothing]"_s << QString();
    QTest::newRow("garbage") << u"a[(,]b"_s << u"ab"_s;
    QTest::newRow("unclosed bracket") << u"a[equipment."_s << u"a[equipment."_s;
    // A null value with a format still gives an empty string.
    QTest::newRow("null with format") << u"[nosuch.\"F_price\"|0.00]"_s << QString();
    QTest::newRow("nested brackets") << u"[<<<equipment.\"F_code\">>>]"_s << u"A2"_s;
    // Nesting deep enough to overflow the stack reads as nothing.
    QTest::newRow("brackets nested too deep")
        << u"x["_s + u"<"_s.repeated(20000) + u"equipment.\"F_code\""_s + u">"_s.repeated(20000)
               + u"]y"_s
        << u"xy"_s;
    // Twenty thousand nested calls must also read as nothing.
    QTest::newRow("calls nested too deep")
        << u"x["_s + u"SUM("_s.repeated(20000) + u"1"_s + u")"_s.repeated(20000) + u"]y"_s
        << u"xy"_s;
}

void TstReportEngine::expressions()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    Report report;
    report.setTemplate(fixture::withBands(
        {fixture::band(BandKind::ReportTitle, u"ReportTitle1"_s, 10,
                       {fixture::memo(u"Memo1"_s, text, QRectF(0, 0, 100, 8))})}));
    auto data = fixture::equipment();
    data->setCurrentRow(1);
    report.registerDataset(u"equipment"_s, data);
    LayoutOptions options;
    // A fixed time makes the Date and Time rows repeatable, and the page variables read 1 of 1
    // because the template fits on one page.
    options.now = QDateTime(QDate(2024, 5, 31), QTime(14, 5, 9));
    const PreparedReport& pages = report.prepare(options);
    QCOMPARE(pages.pageCount(), 1);
    // One memo in one title band gives exactly one item on the single page.
    QCOMPARE(pages.pages.first().items.size(), 1);
    QCOMPARE(pages.pages.first().items.first().text, expected);
}

void TstReportEngine::code128_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("values");

    // Start B = 104, start C = 105, switch to C = 99, stop = 106; the value before the stop is
    // the check value: (start + Σ position × value) mod 103.
    QTest::newRow("set B") << u"ABC"_s << QList<int>{104, 33, 34, 35, 1, 106};
    // Worked check values: ABC gives (104 + 33 + 2×34 + 3×35) mod 103 = 310 mod 103 = 1, and
    // 123456 gives (105 + 12 + 2×34 + 3×56) mod 103 = 353 mod 103 = 44.
    QTest::newRow("digits in set C") << u"123456"_s << QList<int>{105, 12, 34, 56, 44, 106};
    // With five digits the first, 1, stays in set B as 17, so the other four pair up in set C as
    // 23 and 45; the check is 1037 mod 103 = 7.
    QTest::newRow("letters then digits")
        << u"AB12345"_s << QList<int>{104, 33, 34, 17, 99, 23, 45, 7, 106};
    // Two trailing digits are encoded in set B: (104 + 33 + 2×17 + 3×18) mod 103 = 225 mod 103 =
    // 19.
    QTest::newRow("short digits stay in B") << u"A12"_s << QList<int>{104, 33, 17, 18, 19, 106};
    // Characters outside Code 128, or no text at all, give no values, and the module checks below
    // are skipped.
    QTest::newRow("Chinese cannot be encoded") << u"设备01"_s << QList<int>{};
    QTest::newRow("empty") << QString() << QList<int>{};
}

void TstReportEngine::code128()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, values);
    const Code128 symbol = encodeCode128(text);
    QCOMPARE(symbol.values, values);
    if (values.isEmpty())
        return;
    // Every symbol is eleven modules wide, the stop thirteen.
    int width = 0;
    for (int w : symbol.modules)
        width += w;
    // For ABC, six values give 11 × 5 + 13 = 68 modules.
    QCOMPARE(width, 11 * (int(values.size()) - 1) + 13);
    // Start B is bar 2, space 1, bar 1, space 2, bar 1, space 4; the stop ends 2 3 3 1 1 1 2.
    const QList<int> start =
        values.first() == 104 ? QList<int>{2, 1, 1, 2, 1, 4} : QList<int>{2, 1, 1, 2, 3, 2};
    QCOMPARE(symbol.modules.mid(0, 6), start);
    QCOMPARE(symbol.modules.mid(symbol.modules.size() - 7), (QList<int>{2, 3, 3, 1, 1, 1, 2}));
}

void TstReportEngine::roundTripKeepsHostileTexts()
{
    // Quotes, ampersands, a CDATA terminator, an existing entity, CR LF, tabs and trailing spaces
    // must all come back unchanged after writing and reading.
    const QString hostile = u"a\"b'c & d <e> f ]]> &amp; 设备“名称”\n第二行\t制表\r\n末行  "_s;
    Template tmpl;
    tmpl.page.landscape = true;
    tmpl.page.leftMargin = 15.5;
    Band title = fixture::band(BandKind::ReportTitle, u"标题<&>"_s, 20.25,
                               {fixture::memo(u"Memo\"1"_s, hostile, QRectF(1.5, 2, 80, 7.75))});
    title.objects.first().properties.insert(u"bold"_s, true);
    title.objects.first().properties.insert(u"hAlign"_s, u"center"_s);
    tmpl.bands.append(title);
    tmpl.bands.append(fixture::band(BandKind::GroupHeader, u"GroupHeader1"_s, 8, {},
                                    {{u"condition"_s, u"frxDM.\"F_useDept\""_s}}));
    tmpl.bands.append(
        fixture::band(BandKind::MasterData, u"MasterData1"_s, 6, {}, {{u"dataset"_s, u"frxDM"_s}}));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"frTest.fr3"_s);
    QString error;
    QVERIFY2(writeTemplate(tmpl, path, &error), qPrintable(error));
    const LoadResult loaded = readTemplate(path);
    QVERIFY2(loaded.skipped.isEmpty(), qPrintable(loaded.skipped.join(u'\n')));
    // The object name itself holds a quote, so lookup by name also checks attribute escaping.
    const ReportObject* memo = loaded.tmpl.findObject(u"Memo\"1"_s);
    QVERIFY(memo);
    QCOMPARE(memo->text(u"text"_s), hostile);
    QCOMPARE(memo->rect, QRectF(1.5, 2, 80, 7.75));
    QVERIFY(memo->flag(u"bold"_s));
    QCOMPARE(loaded.tmpl.bands.first().name, u"标题<&>"_s);
    QCOMPARE(loaded.tmpl.bands.first().height, 20.25);
    QCOMPARE(loaded.tmpl.bands.at(1).text(u"condition"_s), u"frxDM.\"F_useDept\""_s);
    QVERIFY(loaded.tmpl.page.landscape);
    QCOMPARE(loaded.tmpl.page.leftMargin, 15.5);
    // Writing what was read gives the same file again.
    QCOMPARE(templateXml(loaded.tmpl), readAll(path));
}

void TstReportEngine::missingTemplateIsSilent()
{
    QTemporaryDir dir;
    Report report;
    // A missing file, even in a missing folder, loads as success with an empty template and no
    // notes.
    QVERIFY(report.load(dir.filePath(u"Qr/frNone.fr3"_s)));
    QVERIFY(report.tmpl().isEmpty());
    QVERIFY(report.skipped().isEmpty());
    // Defaults of a new template: A4 upright, 10 mm margins.
    QCOMPARE(report.tmpl().page.pageSize(), QSizeF(210, 297));
    // The content rectangle is the 210 by 297 page less 10 mm on each side: 190 by 277 from (10,
    // 10).
    QCOMPARE(report.tmpl().page.contentRect(), QRectF(10, 10, 190, 277));
    // An empty template still prepares one page with no items.
    QCOMPARE(report.prepare().pageCount(), 1);
    QVERIFY(report.prepared().pages.first().items.isEmpty());
}

void TstReportEngine::damagedTemplateLoadsWhatItCan()
{
    // The file stops inside the footer memo's start tag, so the reader has to keep what it parsed
    // before the cut.
    const QByteArray xml = R"(<?xml version="1.0"?>
<report version="1">
  <page paperWidth="210" paperHeight="297" orientation="portrait"/>
  <reportTitle name="ReportTitle1" height="20">
    <memo name="Title" x="0" y="0" width="100" height="8" text="设备清单" glow="3"/>
    <chart name="Chart1" x="0" y="0" width="10" height="10"/>
  </reportTitle>
  <crossTab name="Cross1" height="5"/>
  <masterData name="MasterData1" height="6" dataset="nosuch">
    <memo name="Code" x="0" y="0" width="30" height="6" text="[nosuch.&quot;F_code&quot;]"/>
  </masterData>
  <pageFooter name="PageFooter1" height="8">
    <memo name="Page" x="0" y="0" width="30" height="6" text="[Page#]"
)";
    QTemporaryDir dir;
    const QString path = dir.filePath(u"frBroken.fr3"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml);
    file.close();

    Report report;
    // load returns false for damage but still fills the template with the parts it understood.
    QVERIFY(!report.load(path));
    QCOMPARE(report.tmpl().bands.size(), 3); // title, master data, the cut-off page footer
    QVERIFY(report.findObject(u"Title"_s));
    QCOMPARE(report.findObject(u"Title"_s)->text(u"text"_s), u"设备清单"_s);
    // An object of an unknown kind cannot be found as an object.
    QVERIFY(!report.findObject(u"Chart1"_s));
    const QStringList skipped = report.skipped();
    // The notes come in document order: the unknown glow attribute, the chart, the crossTab band,
    // then a note beginning with 第.
    QCOMPARE(skipped.size(), 4);
    QVERIFY(skipped.at(0).contains(u"glow"_s));
    QVERIFY(skipped.at(1).contains(u"chart"_s));
    QVERIFY(skipped.at(2).contains(u"crossTab"_s));
    QVERIFY(skipped.at(3).startsWith(u"第 "_s));

    // What was read still prepares, and the missing dataset is listed, not fatal.
    const PreparedReport& pages = report.prepare();
    QCOMPARE(pages.pageCount(), 1);
    // prepare adds to the same notes, because the master band names a dataset that was never
    // registered.
    QVERIFY(report.skipped().contains(u"未找到数据集: nosuch"_s));

    // Not XML at all: an empty template and one line saying why.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("PK\x03\x04 binary");
    file.close();
    // A new load replaces the earlier notes: the non-XML file leaves an empty template and exactly
    // one note.
    QVERIFY(!report.load(path));
    QVERIFY(report.tmpl().isEmpty());
    QCOMPARE(report.skipped().size(), 1);
}

void TstReportEngine::unknownPartsAreKeptOnSave()
{
    // A template from a newer program: unknown attributes, elements and kinds in every place.
    const QByteArray xml = R"(<?xml version="1.0"?>
<report version="1" author="张三">
  <page paperWidth="210" paperHeight="297" orientation="portrait" gutter="5">
    <watermark text="样张"/>
  </page>
  <reportTitle name="ReportTitle1" height="20" stretch="true">
    <memo name="Title" x="0" y="0" width="100" height="8" text="设备清单" glow="3">
      <highlight color="red">[Page#] &amp; 1</highlight>
    </memo>
    <chart name="Chart1" x="0" y="0" width="10" height="10"><series kind="pie"/></chart>
  </reportTitle>
  <crossTab name="Cross1" height="5"><cell text="a &lt; b"/></crossTab>
</report>
)";
    // readTemplate also accepts the XML bytes directly; each unknown part yields one note naming
    // where it stood, in document order.
    const LoadResult first = readTemplate(xml);
    QCOMPARE(first.skipped,
             (QStringList{
                 u"模板的未知属性: author"_s, u"页面的未知属性: gutter"_s,
                 u"页面中未知的内容: watermark"_s, u"带区 ReportTitle1 的未知属性: stretch"_s,
                 u"对象 Title 的未知属性: glow"_s, u"对象 Title 中未知的内容: highlight"_s,
                 u"带区 ReportTitle1 中未知的对象类型: chart"_s, u"未知的带区类型: crossTab"_s}));
    QCOMPARE(first.tmpl.findObject(u"Title"_s)->text(u"text"_s), u"设备清单"_s);

    // Saved and read again, each part stands where it stood, as it was.
    const QByteArray saved = templateXml(first.tmpl);
    for (const char* part :
         {"author=\"张三\"", "gutter=\"5\"", "<watermark text=\"样张\"/>", "stretch=\"true\"",
          "glow=\"3\"", "<highlight color=\"red\">[Page#] &amp; 1</highlight>",
          "<series kind=\"pie\"/>", "<cell text=\"a &lt; b\"/>"})
        QVERIFY2(saved.contains(part), part);
    const LoadResult again = readTemplate(saved);
    QCOMPARE(again.skipped, first.skipped);
    // Reading the saved bytes gives the same notes, and writing again gives identical bytes, so
    // unknown parts stay put across repeated saves.
    QCOMPARE(templateXml(again.tmpl), saved);
}

void TstReportEngine::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"frSetList.fr3"_s);
    Report report;
    report.setTemplate(fixture::withBands({fixture::band(BandKind::ReportTitle, u"T"_s, 10)}));
    QString error;
    // A first successful save gives the content that must survive the failing one.
    QVERIFY(report.save(path, &error));
    const QByteArray before = readAll(path);

    // A file-size limit makes the write fail whoever runs the test (root ignores modes).
    report.tmpl().bands.first().objects.append(
        fixture::memo(u"Big"_s, QString(20000, u'x'), QRectF(0, 0, 10, 10)));
    // Ignoring SIGXFSZ turns going over the file-size limit into a failed write instead of the
    // process being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = report.save(path, &error);
    // The old limit is restored straight after the save, so the checks below and later tests run
    // without it.
    setrlimit(RLIMIT_FSIZE, &old);

    QVERIFY(!saved);
    QVERIFY(error.startsWith(u"无法保存报表模板 "_s + path));
    // The old file keeps its bytes and no other file is left beside it in the folder.
    QCOMPARE(readAll(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"frSetList.fr3"_s});
}

void TstReportEngine::setMemoText()
{
    Report report;
    report.setTemplate(fixture::withBands(
        {fixture::band(BandKind::ReportTitle, u"ReportTitle1"_s, 10,
                       {fixture::memo(u"MemoDate"_s, u"old"_s, QRectF(0, 0, 100, 8))})}));
    // Memo names match without regard to case, so memodate finds MemoDate; a name with no memo
    // returns false.
    QVERIFY(report.setMemoText(u"memodate"_s, u"统计日期：自 启用系统 至 记帐最后一天"_s));
    QVERIFY(!report.setMemoText(u"Memo1"_s, u"x"_s));
    QCOMPARE(report.prepare().pages.first().items.first().text,
             u"统计日期：自 启用系统 至 记帐最后一天"_s);
}
