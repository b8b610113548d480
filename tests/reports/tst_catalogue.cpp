/*
 * Checks the report catalogue against a demo register that initTestCase prepares once, in a fresh
 * database inside a temporary folder. Each test drives a main window, the report manager or
 * reports::runTemplate directly. A ReportWindows object answers the modal preview and designer
 * dialogs these open: it exports each preview as text split into pages, and records each
 * designer's caption. The tests then look for titles, codes and totals in that text, and compare
 * reports::boundDM() with the dataset they expect the templates' "frxDM" to read. The database
 * module, the global data::dmData pointer and the template folder are shared by every test, and
 * cleanupTestCase clears them in reverse order.
 */
#include "tst_catalogue.h"

#include "appvalues.h"
#include "catalogue.h"
#include "dataset.h"
#include "designerdialog.h"
#include "dmdata.h"
#include "frmmain.h"
#include "frmreportgl.h"
#include "gridprint.h"
#include "modalrunner.h"
#include "previewdialog.h"
#include "render.h"
#include "report.h"
#include "reportdatasets.h"
#include "reportrun.h"
#include "scriptedmessages.h"
#include "setup.h"
#include "sqlquote.h"
#include "testdb.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using reports::CatalogueEntry;

namespace {

// Answers the report windows: a preview is exported as text, page by page; a designer is noted.
class ReportWindows
{
public:
    // The handler's lambda captures this and calls take for every modal dialog opened while the
    // object lives. m_handler is declared after every field that take touches, so those fields are
    // constructed before it and destroyed after it.
    explicit ReportWindows(const QString& folder)
        : m_folder(folder),
          m_handler([this](QDialog& dialog) { return take(dialog); })
    {}

    // Replaced only by a preview whose export succeeds, so after a failed export it still holds
    // the pages of an earlier preview.
    QStringList pages; // the text of each page of the last preview
    // Counts every preview dialog, including one whose text export failed.
    int previews = 0;
    QStringList designed; // the captions of the designers opened

    // Joins the pages with newlines for tests that only search the whole output and do not care
    // which page holds a text.
    QString allText() const { return pages.join(u'\n'); }

private:
    // Every dialog is rejected, so the modal call that opened it returns at once and the test runs
    // on without a user.
    int take(QDialog& dialog)
    {
        // Only the preview and designer dialogs are recorded; any other dialog is just rejected.
        if (auto* preview = qobject_cast<reportui::PreviewDialog*>(&dialog)) {
            ++previews;
            // Every preview writes to the same file, so each export overwrites the last one.
            const QString file = m_folder + u"/preview.txt"_s;
            if (preview->exportTo(reportui::ExportFormat::Text, file)) {
                QFile text(file);
                text.open(QIODevice::ReadOnly);
                // The exported text is split at form-feed characters, so an export of "A\fB" gives
                // the pages {"A", "B"}.
                pages = QString::fromUtf8(text.readAll()).split(u'\f');
            }
        } else if (auto* designer = qobject_cast<reportui::DesignerDialog*>(&dialog)) {
            designed.append(designer->windowTitle());
        }
        return QDialog::Rejected;
    }

    QString m_folder;
    widgets::ScopedModalHandler m_handler;
};

// A template that is not in the catalogue aborts the whole run through qFatal, so a dereference of
// a null entry can never happen further down.
const CatalogueEntry& entry(const QString& fileName)
{
    const CatalogueEntry* found = reports::findEntry(fileName);
    if (!found)
        qFatal("no catalogue entry %s", qPrintable(fileName));
    return *found;
}

// Trimmed so that the value compares with the exported page text, which is searched with
// contains().
QString text(const db::Dataset& query, int row, const QString& field)
{
    return query.cell(row, query.fieldIndex(field)).asString().trimmed();
}

// The window is destroyed when the returned pointer goes out of scope at the end of the test, so
// every test gets a window of its own.
std::unique_ptr<reg::TFrmMain> showMain()
{
    auto window = std::make_unique<reg::TFrmMain>();
    window->show();
    return window;
}

} // namespace

// Defined out of line here, where dmdata.h is included, because the header only forward-declares
// data::TdmData and the unique_ptr needs the complete type to delete it.
TstCatalogue::TstCatalogue() = default;
TstCatalogue::~TstCatalogue() = default;

// Runs once before all tests. It points the configuration at the temporary folder, builds a fresh
// database, and prepares it with the demo option, force and a count of 60. It then opens the data
// module on the same settings and sets the operator.
void TstCatalogue::initTestCase()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    app::SetConfigPath(m_dir->filePath(u"Config.ini"_s));
    const db::ConnectionSettings settings = eqtest::freshDatabase(*m_dir);
    dbprep::SetupOptions options;
    options.force = true;
    options.demo = true;
    options.count = 60;
    const dbprep::SetupOutcome outcome = dbprep::prepareDatabase(settings, options);
    // On failure the outcome's message becomes the test failure text.
    QVERIFY2(outcome.code == dbprep::Done, qPrintable(outcome.message));
    m_dm = std::make_unique<data::TdmData>();
    // The global pointer is set to this module here, and cleanupTestCase clears it before the
    // module is destroyed.
    data::dmData = m_dm.get();
    m_dm->ADOcnn.open(settings);
    m_dm->IsConnected = true;
    app::CurrentOperator = u"admin"_s;
    // The templates of the source tree, as the build copies them beside the program.
    reports::setTemplateFolder(QStringLiteral(EQ_TEMPLATE_DIR));
}

// Undoes initTestCase in reverse order. The global pointer is cleared before the module it points
// to is destroyed.
void TstCatalogue::cleanupTestCase()
{
    reports::setTemplateFolder({});
    data::dmData = nullptr;
    m_dm.reset();
}

// The count pins the catalogue at 19 entries, so adding or removing one fails here first. Each
// template must load with a non-empty body, contain every memo its entry names, and prepare
// without skipping anything once the shared datasets are registered.
void TstCatalogue::everyTemplateLoadsWhole()
{
    QCOMPARE(reports::catalogue().size(), 19);
    auto main = showMain();
    for (const CatalogueEntry& e : reports::catalogue()) {
        report::Report report;
        QVERIFY2(report.load(reports::templatePath(e)), qPrintable(e.fileName));
        QVERIFY2(!report.tmpl().isEmpty(), qPrintable(e.fileName));
        for (const QString& memo : e.memos)
            QVERIFY2(report.findObject(memo), qPrintable(e.fileName + u' ' + memo));
        reports::registerSharedDatasets(report);
        report.prepare();
        // The failure message names the template and joins everything prepare skipped with "; ".
        QVERIFY2(report.skipped().isEmpty(),
                 qPrintable(e.fileName + u": "_s + report.skipped().join(u"; "_s)));
    }
}

// groupField is empty for the reports that print the main window's own list. It names the sort
// field for the statistics that print a regrouped copy of that list.
void TstCatalogue::mainWindowPrints_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("groupField"); // the list's first group heads the first page

    QTest::newRow("list") << u"Action303"_s
                          << QStringList{u"设备档案列表"_s, u"设备编号"_s, u"第 1 页"_s}
                          << QString();
    QTest::newRow("labels") << u"Action304"_s << QStringList{u"设 备 标 签"_s, u"设备名称："_s}
                            << QString();
    QTest::newRow("by department")
        << u"Action305"_s << QStringList{u"设备部门统计表"_s, u"小计："_s} << u"F_useDept"_s;
    QTest::newRow("by category") << u"Action306"_s << QStringList{u"设备分类统计表"_s, u"小计："_s}
                                 << u"F_type"_s;
    QTest::newRow("card") << u"Action307"_s
                          << QStringList{u"资产设备档案卡"_s, u"附件清单"_s, u"附件名称"_s}
                          << QString();
    QTest::newRow("warehouse entry")
        << u"Action311"_s << QStringList{u"设备入库单"_s, u"随机附件"_s, u"仓库保管员"_s}
        << QString();
}

// Triggers one main-window print command and expects exactly one preview. The first page must hold
// the expected texts and the first record's code.
void TstCatalogue::mainWindowPrints()
{
    QFETCH(QString, command);
    QFETCH(QStringList, texts);
    QFETCH(QString, groupField);
    auto main = showMain();
    // At least three rows, so the card case has a second record to find on page two.
    QVERIFY(main->QryMain.recordCount() > 2);
    ReportWindows windows(m_dir->path());
    main->action(command)->trigger();
    QCOMPARE(windows.previews, 1);
    // value(0) gives an empty string when nothing was exported, so the checks below fail with a
    // message instead of indexing out of range.
    const QString first = windows.pages.value(0);
    for (const QString& expected : texts)
        QVERIFY2(first.contains(expected), qPrintable(expected + u" not in\n"_s + first));

    const db::Dataset* rows = &main->QryMain;
    // A grouped report reads the data module's QryMain, not the window's list. Its SQL is the list
    // SQL with an "order by" appended, for example ListSql + "order by F_useDept". It must hold as
    // many rows as the list, and its first row's group must head the first page.
    if (!groupField.isEmpty()) {
        rows = &m_dm->QryMain;
        QCOMPARE(reports::boundDM(), &m_dm->QryMain);
        QCOMPARE(m_dm->QryMain.sql(), main->ListSql + u"order by "_s + groupField);
        const QString group = text(*rows, 0, groupField);
        QVERIFY2(first.contains(group), qPrintable(group));
        QCOMPARE(m_dm->QryMain.recordCount(), main->QryMain.recordCount());
        // The total on the last page counts every piece of equipment of the list.
        QVERIFY(
            windows.pages.last().contains(u"合计：共 %1 台"_s.arg(m_dm->QryMain.recordCount())));
    }
    // rows points at whichever dataset the report actually read, so row 0 is the first record
    // printed.
    QVERIFY2(first.contains(text(*rows, 0, u"F_code"_s)), qPrintable(first));
    // The card prints one record a page, so the second record's code must be on page two.
    if (command == u"Action307"_s) // one card a page
        QVERIFY(windows.pages.value(1).contains(text(*rows, 1, u"F_code"_s)));
}

// count holds a %1 that the test fills with the number of records the chosen equipment has in the
// table.
void TstCatalogue::formsShowTheCurrentEquipmentsRecords_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("count");

    QTest::newRow("maintenance") << u"Action308"_s << u"t_wxREC"_s << u"设备维修单"_s
                                 << u"维修次数：%1 次"_s;
    QTest::newRow("transfer") << u"Action309"_s << u"t_dbREC"_s << u"设备调拨单"_s
                              << u"调拨次数：%1 次"_s;
    QTest::newRow("acceptance") << u"Action310"_s << u"t_ysREC"_s << u"设备验收单"_s
                                << u"验收次数：%1 次"_s;
}

// Picks an equipment that has records in the event table, moves the main list onto it, and prints
// its form. The form must show that equipment's code and its own record count, on a single page.
void TstCatalogue::formsShowTheCurrentEquipmentsRecords()
{
    QFETCH(QString, command);
    QFETCH(QString, table);
    QFETCH(QString, title);
    QFETCH(QString, count);
    auto main = showMain();
    // An equipment with records; the event tables hold records of many others as well.
    const QString code = m_dm->LookupText(u"select max(F_SETcode) from "_s + table);
    // The code goes through db::sqlValue before it is placed between the quotes of the literal.
    const qint64 own = m_dm->LookupInt(u"select count(*) from "_s + table
                                       + u" where F_SETcode = '"_s + db::sqlValue(code) + u"'"_s);
    const qint64 all = m_dm->LookupInt(u"select count(*) from "_s + table);
    // own < all proves that the form filters to the current equipment instead of counting the
    // whole table.
    QVERIFY(own > 0 && own < all);
    QVERIFY(main->QryMain.locate(u"F_code"_s, code));

    ReportWindows windows(m_dir->path());
    main->action(command)->trigger();
    const QString printed = windows.allText();
    QVERIFY2(printed.contains(title), qPrintable(printed));
    QVERIFY2(printed.contains(u"设备编号："_s + code), qPrintable(printed));
    // For example, with own = 3 the maintenance row looks for the count text with 3 in place of
    // %1.
    QVERIFY2(printed.contains(count.arg(own)), qPrintable(printed));
    QCOMPARE(windows.pages.size(), 1);
    // recNo() is the list's current row after printing; it must still be the equipment located
    // above.
    QCOMPARE(text(main->QryMain, main->QryMain.recNo(), u"F_code"_s), code); // still there
}

// A row of -1 marks a register or statistics list printed from the first record. A row of 2 marks
// a work order that prints the current record only.
void TstCatalogue::windowTemplates_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("row");           // the current row; -1 for a list of every row
    QTest::addColumn<QString>("codeField"); // the field of that row shown on the first page
    QTest::addColumn<QStringList>("texts");

    // The statements the register windows open, with (1=1) ahead of any filter that would be
    // appended.
    const QString wx = u"select * from T_wxREC where (1=1) order by F_ID"_s;
    const QString dbl = u"select * from T_dbREC where (1=1) order by F_ID"_s;
    const QString ys = u"select * from T_ysREC where (1=1) order by F_ID"_s;
    // The period expected on the first page. windowTemplates fills MemoDate with
    // data::statPeriodText given neither end, and these rows expect that text back.
    const QString period = u"统计日期：自 启用系统 至 记帐最后一天"_s;
    QTest::newRow("maintenance register") << u"frWXrecGL.fr3"_s << wx << -1 << u"F_SETcode"_s
                                          << QStringList{u"设备维修记录列表"_s, period};
    QTest::newRow("transfer register") << u"frDBrecGL.fr3"_s << dbl << -1 << u"F_SETcode"_s
                                       << QStringList{u"设备调拨记录列表"_s, period};
    QTest::newRow("acceptance register") << u"frYSrecGL.fr3"_s << ys << -1 << u"F_SETcode"_s
                                         << QStringList{u"设备验收记录列表"_s, period};
    QTest::newRow("maintenance order") << u"frSetWXcard1.fr3"_s << wx << 2 << u"F_SETcode"_s
                                       << QStringList{u"设备维修派工单"_s, u"故障描述"_s};
    QTest::newRow("transfer order") << u"frSetDBcard1.fr3"_s << dbl << 2 << u"F_SETcode"_s
                                    << QStringList{u"设备调拨派工单"_s, u"调入部门"_s};
    QTest::newRow("acceptance order") << u"frSetYScard1.fr3"_s << ys << 2 << u"F_SETcode"_s
                                      << QStringList{u"设备验收派工单"_s, u"新验收状态"_s};
    QTest::newRow("maintenance statistics")
        << u"frWXdetailTj.fr3"_s
        << u"select * from t_WXrec Where (1=1) Order By F_WXdate,F_XFdate "_s << -1
        << u"F_SETcode"_s << QStringList{u"设备维修统计表"_s, period};
    QTest::newRow("transfer statistics")
        << u"frDBdetailTj.fr3"_s << u"select * from t_DBrec Where (1=1) Order By F_DBdate "_s << -1
        << u"F_SETcode"_s << QStringList{u"设备调拨统计表"_s, period};
    QTest::newRow("acceptance statistics")
        << u"frYSdetailTj.fr3"_s << u"select * from t_YSrec Where (1=1) Order By F_YSdate "_s << -1
        << u"F_SETcode"_s << QStringList{u"设备验收统计表"_s, period};
    // The analysis aliases the department to F_name, so its codeField is F_name rather than
    // F_SETcode.
    QTest::newRow("analysis")
        << u"frStatFx.fr3"_s
        << u"select F_useDept as F_name,count(*) as F_num,sum(F_OriginValue) as F_OriginValue, "
           "sum(F_SZ1) as F_SZ1,sum(F_totalPrice) as F_totalPrice from SETs where (1=1) "
           "and isNull(F_useFlag,0) = 0 group by F_useDept"_s
        << -1 << u"F_name"_s << QStringList{u"使用部门/设备数据分析图"_s, u"使用部门"_s};
}

// Opens the row's statement on a dataset of its own, moves to the current row when one is given,
// and runs the template with three memos. The preview's first page must hold the titles and the
// code of the printed row, and the last page the right total.
void TstCatalogue::windowTemplates()
{
    QFETCH(QString, file);
    QFETCH(QString, sql);
    QFETCH(int, row);
    QFETCH(QString, codeField);
    QFETCH(QStringList, texts);
    db::Dataset query(&m_dm->ADOcnn);
    QVERIFY(m_dm->OpenQuery(sql, query));
    // More than three rows, so the work orders' row 2 exists and the lists have several records to
    // count.
    QVERIFY(query.recordCount() > 3);
    if (row >= 0)
        query.moveTo(row);

    // The same three memos are passed to every template; a template without one of them leaves the
    // text out (see missingTemplateAndMemoAreSilent). Memo1 and Memo2 serve the analysis.
    const QList<reports::MemoText> memos{
        {u"MemoDate"_s, data::statPeriodText(std::nullopt, std::nullopt)},
        {u"Memo1"_s, u"使用部门/设备数据分析图"_s},
        {u"Memo2"_s, u"使用部门"_s}};
    ReportWindows windows(m_dir->path());
    QVERIFY(reports::runTemplate(entry(file), nullptr, &query, memos));
    // Running the template binds "frxDM" to the dataset it was given.
    QCOMPARE(reports::boundDM(), &query);
    const QString first = windows.pages.value(0);
    for (const QString& expected : texts)
        QVERIFY2(first.contains(expected), qPrintable(expected + u" not in\n"_s + first));
    // std::max(row, 0) makes a list look for its first record's code.
    const QString code = text(query, std::max(row, 0), codeField);
    QVERIFY2(first.contains(code), qPrintable(code + u" not in\n"_s + first));
    // A work order must show the current record's F_ID as its document number, and printing must
    // not move the dataset's current row.
    if (row >= 0) {
        // A work order shows the current record alone.
        QCOMPARE(windows.pages.size(), 1);
        QVERIFY(first.contains(u"单据编号："_s + text(query, row, u"F_ID"_s)));
        QCOMPARE(query.recNo(), row);
    } else if (file != u"frStatFx.fr3"_s) {
        QVERIFY(windows.pages.last().contains(u"共 %1 条记录"_s.arg(query.recordCount())));
    } else {
        QVERIFY(windows.pages.last().contains(u"合计：%1 组"_s.arg(query.recordCount())));
    }
}

// The dataset is a child of a window, so destroying the window deletes it. The binding must then
// read nullptr instead of pointing at freed memory, and a later run of the same template must
// print zero records without skipping anything.
void TstCatalogue::bindingEndsWithItsWindow()
{
    auto window = std::make_unique<QWidget>();
    auto* query = new db::Dataset(&m_dm->ADOcnn, window.get());
    QVERIFY(m_dm->OpenQuery(u"select * from t_wxREC"_s, *query));
    {
        ReportWindows windows(m_dir->path());
        QVERIFY(reports::runTemplate(entry(u"frWXrecGL.fr3"_s), window.get(), query));
        QVERIFY(windows.allText().contains(u"共 %1 条记录"_s.arg(query->recordCount())));
    }
    // The binding outlives the preview and stays on the dataset until its window goes.
    QCOMPARE(reports::boundDM(), query);
    window.reset(); // the register closes, its query goes with it
    QCOMPARE(reports::boundDM(), nullptr);

    // A later run of a template reading "frxDM" finds no rows, and says nothing.
    report::Report report;
    // Loaded with no owner window and no memos, so the template's "frxDM" reads only the binding,
    // which is now empty.
    reports::loadForRun(report, entry(u"frWXrecGL.fr3"_s), nullptr, {});
    const QString printed = report::exportText(report.prepare());
    QVERIFY2(printed.contains(u"共 0 条记录"_s), qPrintable(printed));
    QVERIFY(report.skipped().isEmpty());
}

// A memo the template lacks and a template file that is missing both pass without a message.
// ScriptedMessages collects the messages shown while it lives, and the last check expects none.
void TstCatalogue::missingTemplateAndMemoAreSilent()
{
    corva::ScriptedMessages messages;
    db::Dataset query(&m_dm->ADOcnn);
    QVERIFY(m_dm->OpenQuery(u"select * from t_ysREC"_s, query));

    // A template without the memo: the text is not put anywhere.
    CatalogueEntry withoutMemo = entry(u"frSetList.fr3"_s);
    withoutMemo.memos = QStringList{u"MemoDate"_s};
    report::Report report;
    reports::loadForRun(report, withoutMemo, nullptr, {{u"MemoDate"_s, u"统计日期：X"_s}});
    QVERIFY(!report.tmpl().isEmpty());
    QVERIFY(!report::exportText(report.prepare()).contains(u"统计日期：X"_s));

    // No template at all: the preview opens on an empty report.
    QTemporaryDir empty;
    reports::setTemplateFolder(empty.path());
    ReportWindows windows(m_dir->path());
    QVERIFY(reports::runTemplate(entry(u"frYSrecGL.fr3"_s), nullptr, &query,
                                 {{u"MemoDate"_s, u"统计日期：X"_s}}));
    // Restored before the checks, because a failing QCOMPARE returns at once and would otherwise
    // leave the later tests reading from an empty folder.
    reports::setTemplateFolder(QStringLiteral(EQ_TEMPLATE_DIR));
    QCOMPARE(windows.previews, 1);
    // The run still reports success and one preview opens, but its text is blank.
    QCOMPARE(windows.allText().trimmed(), QString());
    QVERIFY(messages.log().isEmpty());
}

// With an empty main list, no main-window print command opens a preview, and runTemplate returns
// false for an empty dataset. Designing still opens and binds "frxDM" to that empty dataset.
void TstCatalogue::emptyListPrintsNothing()
{
    auto main = showMain();
    QVERIFY(m_dm->OpenQuery(u"select * from SETs where 1=0"_s, main->QryMain));
    ReportWindows windows(m_dir->path());
    // Takes the first command of each entry the main window prints, so each of these entries must
    // have at least one command.
    for (const CatalogueEntry* e : reports::mainWindowEntries())
        main->action(e->commands.first())->trigger();
    db::Dataset empty(&m_dm->ADOcnn);
    QVERIFY(m_dm->OpenQuery(u"select * from t_wxREC where 1=0"_s, empty));
    QVERIFY(!reports::runTemplate(entry(u"frWXrecGL.fr3"_s), nullptr, &empty));
    QCOMPARE(windows.previews, 0);

    // Designing needs no rows.
    reports::designTemplate(entry(u"frWXrecGL.fr3"_s), nullptr, &empty);
    QCOMPARE(windows.designed.size(), 1);
    QCOMPARE(reports::boundDM(), &empty);
}

// The manager lists the main-window reports by title in catalogue order and starts with nothing
// selected. Button4 previews the selected report and Button3 designs it; with no selection both do
// nothing, and on an empty list only the design opens.
void TstCatalogue::reportManager()
{
    auto main = showMain();
    reports::TFrmReportGl manager({main.get(), &main->QryMain, main->ListSql}, main.get());
    QCOMPARE(manager.windowTitle(), u"报表管理器"_s);
    auto* list = manager.findChild<QListWidget*>(u"ListBox1"_s);
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    QCOMPARE(items, (QStringList{u"设备档案列表"_s, u"设备标签"_s, u"设备部门统计表"_s,
                                 u"设备分类统计表"_s, u"资产设备档案卡"_s, u"设备维修单"_s,
                                 u"设备调拨单"_s, u"设备验收单"_s, u"设备入库单"_s}));
    QCOMPARE(manager.selectedEntry(), nullptr);

    ReportWindows windows(m_dir->path());
    // With nothing selected both buttons do nothing.
    manager.Button3Click();
    manager.Button4Click();
    QCOMPARE(windows.previews, 0);
    QVERIFY(windows.designed.isEmpty());

    // Row 3 is the category statistics, the fourth title of the list above.
    list->setCurrentRow(3);
    manager.findChild<QPushButton*>(u"Button4"_s)->click();
    QCOMPARE(windows.previews, 1);
    QVERIFY(windows.pages.value(0).contains(u"设备分类统计表"_s));
    manager.findChild<QPushButton*>(u"Button3"_s)->click();
    // The designer's caption is the designer prefix followed by the template's full path.
    QCOMPARE(windows.designed,
             QStringList{u"报表设计 - "_s + reports::templatePath(entry(u"frSetTypeList.fr3"_s))});
    // Designing the category statistics binds to the data module's list, sorted by F_type, as
    // printing it from the main window does.
    QCOMPARE(reports::boundDM(), &m_dm->QryMain);
    QVERIFY(m_dm->QryMain.sql().endsWith(u"order by F_type"_s));

    // On an empty list the preview does nothing and the design still opens.
    QVERIFY(m_dm->OpenQuery(u"select * from SETs where 1=0"_s, main->QryMain));
    manager.Button4Click();
    QCOMPARE(windows.previews, 1);
    manager.Button3Click();
    QCOMPARE(windows.designed.size(), 2);
}
