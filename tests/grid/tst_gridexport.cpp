/*
 * Tests the grid's Excel export end to end. Each test gets a fresh database with three SETs rows
 * and a DBGridEh bound to a dataset over them, then calls ExportGridToExcel with a scripted answer
 * to the save dialog. The workbook is read back with WorkbookReader and compared cell by cell.
 * RecordingLauncher and ScriptedMessages record which paths were handed on for opening and which
 * messages were shown. init publishes the data module through data::dmData and cleanup clears it
 * again; offeredFileName checks the suggested file name without any dialog.
 */
#include "tst_gridexport.h"

#include "corva.h"
#include "dataset.h"
#include "dberror.h"
#include "dbgrideh.h"
#include "dmdata.h"
#include "gridexport.h"
#include "launcher.h"
#include "modalrunner.h"
#include "schema.h"
#include "scriptedmessages.h"
#include "sheetcells.h"
#include "testdb.h"
#include "workbookreader.h"

#include <QFileDialog>
#include <QTest>

using namespace Qt::StringLiterals;
using corva::ScriptedMessages;
using grid::GridColumn;

namespace {

// The expected sheet name in the workbook and the base of the offered file name.
const QString Title = u"设备管理资料"_s;

// Only field, caption, display format and visibility are set; every other GridColumn member keeps
// its default.
GridColumn col(const QString& field, const QString& caption, const QString& format = {},
               bool visible = true)
{
    GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.displayFormat = format;
    c.visible = visible;
    return c;
}

// Answers the save question with `path`, remembering the file name it offered and the file
// the dialog then gives back.
widgets::ModalHandler saveAs(const QString& path, QString* offered = nullptr,
                             QString* chosen = nullptr)
{
    // The handler receives whatever modal dialog opens; anything other than a QFileDialog is
    // rejected.
    return [path, offered, chosen](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files)
            return int(QDialog::Rejected);
        // Read before selectFile, so this is the name the export proposed, not `path`.
        if (offered)
            *offered = QFileInfo(files->selectedFiles().value(0)).fileName();
        files->selectFile(path);
        // Read after selectFile, so it is the dialog's own form of `path`, which unwritableFile
        // needs to build the expected error text.
        if (chosen)
            *chosen = files->selectedFiles().value(0);
        return int(QDialog::Accepted);
    };
}

} // namespace

TstGridExport::TstGridExport() = default;
TstGridExport::~TstGridExport() = default;

void TstGridExport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_dm = std::make_unique<data::TdmData>();
    try {
        m_dm->ADOcnn.open(eqtest::freshDatabase(*m_dir));
        data::createSchema(m_dm->ADOcnn);
        // The three rows are a normal record, one with a NULL price and the date 1900-08-14, and
        // one with a quote in its name (doubled in SQL), a zero price and a NULL date; the
        // expected cells in writesEveryRowAndColumn rest on exactly these values.
        m_dm->ADOcnn.exec(u"insert into SETs(F_code,F_name,F_price,F_buyDate) "
                          "values('007','车床',1234.5,'2023-05-17')"_s);
        m_dm->ADOcnn.exec(u"insert into SETs(F_code,F_name,F_price,F_buyDate) "
                          "values('010','钻床',null,'1900-08-14')"_s);
        m_dm->ADOcnn.exec(u"insert into SETs(F_code,F_name,F_price,F_buyDate) "
                          "values('003','A''s',0,null)"_s);
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    m_dm->IsConnected = true;
    // The module is reachable through the global only between init and cleanup.
    data::dmData = m_dm.get();
    m_rows = std::make_unique<db::Dataset>(&m_dm->ADOcnn);
    m_rows->setSql(u"select F_ID, F_code, F_name, F_price, F_buyDate from SETs order by F_ID"_s);
    m_rows->open();
    m_grid = std::make_unique<grid::DBGridEh>();
    m_grid->setDataset(m_rows.get());
    // F_name is hidden, F_buyDate appears twice (unformatted and as yyyy-MM-dd), and F_nothing is
    // not in the query; each of these shapes has its own expected column of cells.
    m_grid->setColumns({col(u"F_code"_s, u"设备编号"_s), col(u"F_name"_s, u"设备名称"_s, {}, false),
                        col(u"F_price"_s, u"单价"_s, u"0.00"_s), col(u"F_buyDate"_s, u"购置日期"_s),
                        col(u"F_buyDate"_s, u"日期"_s, u"yyyy-MM-dd"_s),
                        col(u"F_nothing"_s, u"没有的字段"_s)});
}

void TstGridExport::cleanup()
{
    // Released in reverse order of dependency: the grid holds a raw pointer to the dataset, and
    // the dataset holds a raw pointer to the module's connection.
    m_grid.reset();
    m_rows.reset();
    m_dm.reset();
    data::dmData = nullptr;
}

void TstGridExport::writesEveryRowAndColumn()
{
    // The rows go out in the order the list shows them, whatever the statement's order.
    m_rows->setSort(u"F_code DESC"_s);
    // The export moves the current row: starting from 2, the test expects record 0 afterwards,
    // whereas cancelledQuestion expects a cancelled export to leave the row where it was.
    m_rows->moveTo(2);
    const QString path = m_dir->filePath(u"list.xlsx"_s);
    QString offered;
    app::RecordingLauncher launcher;
    ScriptedMessages messages;
    {
        // The block removes the handler before the workbook is read back.
        widgets::ScopedModalHandler answer(saveAs(path, &offered));
        data::ExportGridToExcel(m_grid.get(), Title);
    }
    QCOMPARE(offered, u"设备管理资料.xlsx"_s);
    QVERIFY(messages.log().isEmpty());
    // A successful export hands exactly the chosen path to the launcher and shows no message.
    QCOMPARE(launcher.opened(), QStringList{path});
    QCOMPARE(m_rows->recNo(), 0);

    sheet::WorkbookReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorText()));
    QCOMPARE(reader.sheetNames(), QStringList{Title});
    sheet::Worksheet sheet;
    QVERIFY(reader.readSheet(Title, sheet));
    // Hidden columns are written like the others.
    QCOMPARE(sheet.columnNames, (QStringList{u"设备编号"_s, u"设备名称"_s, u"单价"_s, u"购置日期"_s,
                                             u"日期"_s, u"没有的字段"_s}));
    QCOMPARE(sheet.rows.size(), 3);
    // Text columns keep codes as typed; formatted columns hold numbers and dates; the empty
    // date and NULL give empty cells.
    QCOMPARE(eqtest::describeCells(sheet.rows.at(0), true),
             (QStringList{u"T:010@@"_s, u"T:钻床@@"_s, u":"_s, u":"_s, u":"_s, u":"_s}));
    QCOMPARE(eqtest::describeCells(sheet.rows.at(1), true),
             (QStringList{u"T:007@@"_s, u"T:车床@@"_s, u"N:1234.5@0.00"_s, u"T:2023-05-17@@"_s,
                          u"D:2023-05-17@yyyy-MM-dd"_s, u":"_s}));
    QCOMPARE(eqtest::describeCells(sheet.rows.at(2), true),
             (QStringList{u"T:003@@"_s, u"T:A's@@"_s, u"N:0@0.00"_s, u":"_s, u":"_s, u":"_s}));
}

void TstGridExport::emptyList()
{
    // The condition is never true, so the query returns no rows but keeps its fields, and all six
    // headings are still written.
    m_rows->setSql(u"select F_ID, F_code, F_name, F_price, F_buyDate from SETs where (1<>1)"_s);
    m_rows->open();
    const QString path = m_dir->filePath(u"empty.xlsx"_s);
    app::RecordingLauncher launcher;
    widgets::ScopedModalHandler answer(saveAs(path));
    data::ExportGridToExcel(m_grid.get(), u"设备调拨记录资料"_s);

    sheet::WorkbookReader reader;
    QVERIFY(reader.open(path));
    sheet::Worksheet sheet;
    // The sheet is named after the title passed in, not after the default Title.
    QVERIFY(reader.readSheet(u"设备调拨记录资料"_s, sheet));
    QCOMPARE(sheet.columnNames.size(), 6);
    QVERIFY(sheet.rows.isEmpty());
    QCOMPARE(launcher.opened(), QStringList{path});
}

void TstGridExport::cancelledQuestion()
{
    m_rows->moveTo(1);
    app::RecordingLauncher launcher;
    ScriptedMessages messages;
    // Rejecting the save question must leave no file, no launch, no message and the current row
    // unchanged.
    widgets::ScopedModalHandler answer([](QDialog&) { return int(QDialog::Rejected); });
    data::ExportGridToExcel(m_grid.get(), Title);
    QVERIFY(launcher.opened().isEmpty());
    QVERIFY(messages.log().isEmpty());
    QCOMPARE(m_rows->recNo(), 1);
    QVERIFY(QDir(m_dir->path()).entryList({u"*.xlsx"_s}).isEmpty());
}

void TstGridExport::unwritableFile()
{
    QString path;
    app::RecordingLauncher launcher;
    ScriptedMessages messages;
    // The folders do not exist, so writing fails after the dialog has been accepted.
    widgets::ScopedModalHandler answer(
        saveAs(m_dir->filePath(u"no/such/folder/list.xlsx"_s), nullptr, &path));
    data::ExportGridToExcel(m_grid.get(), Title);
    QVERIFY(path.endsWith(u"/no/such/folder/list.xlsx"_s));
    QCOMPARE(messages.log().size(), 1);
    // Exactly one error is shown, and its text embeds the path the dialog returned.
    QCOMPARE(messages.log().constFirst().kind, int(corva::Error));
    QCOMPARE(
        messages.log().constFirst().text,
        u"无法写入文件“%1”，请检查文件夹是否存在并可写入，以及该文件是否正被其他程序打开。"_s.arg(
            path));
    QVERIFY(launcher.opened().isEmpty());
}

void TstGridExport::offeredFileName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << u"设备维修记录统计列表"_s << u"设备维修记录统计列表.xlsx"_s;
    QTest::newRow("refused characters") << u"a/b\\c:d*e?\"f<g>|"_s << u"a_b_c_d_e__f_g__.xlsx"_s;
    // A title that is blank after trimming gives the fixed default name.
    QTest::newRow("empty") << u"  "_s << u"导出.xlsx"_s;
}

void TstGridExport::offeredFileName()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(data::ExportFileName(title), name);
}
