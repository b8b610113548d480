/*
 * Tests the Excel import wizard of TfrmExcelImport and the cell conversion behind it, against a
 * scratch maintenance database. Button4Click moves the wizard on (open the workbook, choose the
 * worksheet, map columns, preview, then import on "完成"), and Button3Click steps back; the window's
 * Step, Mapping and Preview are read directly. ScriptedMessages records each message box and
 * supplies queued answers, so tests compare shown() lists and confirm or refuse without a user.
 * Rows written to SETs are read back through rows() and checked column by column.
 */
#include "tst_import.h"

#include "corva.h"
#include "dataset.h"
#include "dlgeditcurlist.h"
#include "dmdata.h"
#include "fixture.h"
#include "frmexcelimport.h"
#include "importcodecheck.h"
#include "importconvert.h"
#include "launcher.h"
#include "modalrunner.h"
#include "scriptedmessages.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using corva::ScriptedMessages;
using maint::TfrmExcelImport;

namespace {

// Success and Failure carry the prefix that shown() adds; NoSource is bare because it is matched
// against the end of a logged text.
const QString Success = u"0:导入非常成功，请检查资料表核对！"_s;
const QString Failure = u"3:导入失败，请联系管理人员....."_s;
const QString NoSource = u"请选择要导入的excel源文件！"_s;

// Each of these helpers only joins a file name onto a directory given by a build-time macro.
QString importBook(const QString& name)
{
    return QDir(QStringLiteral(EQ_IMPORT_WORKBOOKS)).filePath(name);
}

QString sheetBook(const QString& name)
{
    return QDir(QStringLiteral(EQ_SHEET_WORKBOOKS)).filePath(name);
}

QString sample(const QString& name)
{
    return QDir(QStringLiteral(EQ_SAMPLE_DIR)).filePath(name);
}

QString badColumnMessage(const QString& heading)
{
    return u"3:字段“"_s + heading + u"”出错，导入失败！"_s;
}

// Opens the workbook, chooses the worksheet (the first when empty) and steps on to `step`.
void advance(TfrmExcelImport& w, const QString& file, const QString& sheet, int step)
{
    // The wizard is pointed at the equipment table before the first step.
    w.FTargetTable = u"sets"_s;
    w.edtXlsFileName->setText(file);
    // The first click opens the workbook: Step becomes 1 on success and stays 0 when the file
    // cannot be read, which ends the loop below at once.
    w.Button4Click();
    if (!sheet.isEmpty())
        w.ComboBox1->setCurrentText(sheet);
    // For step 3, two more clicks follow: 1 to 2 (mapping), then 2 to 3 (preview).
    while (w.Step > 0 && w.Step < step)
        w.Button4Click();
}

int previewColumn(const TfrmExcelImport& w, const QString& displayName)
{
    // Returns -1 when no preview column has that display name.
    for (int c = 0; c < w.Preview.columnCount(); ++c) {
        if (w.Preview.displayName(c) == displayName)
            return c;
    }
    return -1;
}

QString previewText(const TfrmExcelImport& w, int row, const QString& displayName)
{
    return w.Preview.data(w.Preview.index(row, previewColumn(w, displayName)), Qt::DisplayRole)
        .toString();
}

// Every row of the statement, its columns joined by "|".
QStringList rows(eqtest::MaintenanceDb& db, const QString& sql)
{
    db::Dataset q(&db.dm().ADOcnn);
    q.setSql(sql);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c)
            cells.append(q.field(c).asString());
        // A row of n columns gets n-1 separators, so rows with empty fields still show their
        // column count.
        out.append(cells.join(u'|'));
    }
    return out;
}

qint64 misfiled(eqtest::MaintenanceDb& db)
{
    // Counts rows whose F_cltID differs from their own F_ID; every import test expects none.
    return db.count(u"SETs where F_cltID <> F_ID"_s);
}

void selectPreviewRows(TfrmExcelImport& w, const QList<int>& rowList, int column)
{
    QItemSelectionModel* selection = w.DBGridEh3->selectionModel();
    // setCurrentIndex puts the current cell in the given column, which the bulk edit acts on. The
    // selection is cleared before and after it, so that only the whole rows selected next count.
    // An empty list uses row 0.
    selection->clearSelection();
    w.DBGridEh3->setCurrentIndex(w.Preview.index(rowList.value(0), column));
    selection->clearSelection();
    for (int row : rowList)
        selection->select(w.Preview.index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

void TstImport::convertCell_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected"); // "!" = refused, "-" = NULL

    const auto add = [](const char* name, sheet::CellKind kind, const QVariant& value,
                        const QString& field, const QString& expected) {
        QTest::newRow(name) << int(kind) << value << field << expected;
    };
    using K = sheet::CellKind;
    add("text", K::Text, u"车床"_s, u"F_name"_s, u"车床"_s);
    // F_code takes 50 characters and refuses 51, while the memo column below takes 5000.
    add("text at the width", K::Text, QString(50, u'x'), u"F_code"_s, QString(50, u'x'));
    add("text over the width", K::Text, QString(51, u'x'), u"F_code"_s, u"!"_s);
    add("long text in a memo", K::Text, QString(5000, u'x'), u"F_memo1"_s, QString(5000, u'x'));
    // An empty cell becomes an empty string in a text column but NULL ("-") in number and date
    // columns.
    add("empty cell in text", K::Empty, QVariant(), u"F_code"_s, QString());
    // A whole number written into text loses its fraction: 1001.0 gives "1001".
    add("number in text", K::Number, 1001.0, u"F_code"_s, u"1001"_s);
    add("fraction in text", K::Number, 12.5, u"F_spec"_s, u"12.5"_s);
    add("date in text", K::Date, QDateTime(QDate(2020, 1, 2), QTime()), u"F_buildCode"_s,
        u"2020-01-02"_s);
    add("number", K::Number, 12500.5, u"F_OriginValue"_s, u"12500.5"_s);
    // Spaces and the thousands comma are dropped, so " 1,250.5 " becomes 1250.5.
    add("number as text", K::Text, u" 1,250.5 "_s, u"F_OriginValue"_s, u"1250.5"_s);
    add("word in a number", K::Text, u"十万"_s, u"F_OriginValue"_s, u"!"_s);
    add("empty number", K::Empty, QVariant(), u"F_OriginValue"_s, u"-"_s);
    // Dates and numbers do not cross over: a date in F_amount and a number in F_buyDate are both
    // refused.
    add("date in a number", K::Date, QDateTime(QDate(2020, 1, 2), QTime()), u"F_amount"_s, u"!"_s);
    add("error value", K::Error, u"#N/A"_s, u"F_name"_s, u"!"_s);
    add("date", K::Date, QDateTime(QDate(2023, 5, 17), QTime(8, 30)), u"F_buyDate"_s,
        u"2023-05-17 08:30:00"_s);
    // Text dates in slash or 年月日 form are read, and a date without a time prints without one;
    // 2023-02-30 is refused as no real day.
    add("date as text", K::Text, u"2023/5/9"_s, u"F_buyDate"_s, u"2023-05-09"_s);
    add("chinese date", K::Text, u"2023年6月1日"_s, u"F_buyDate"_s, u"2023-06-01"_s);
    add("no such day", K::Text, u"2023-02-30"_s, u"F_buyDate"_s, u"!"_s);
    add("word in a date", K::Text, u"去年"_s, u"F_buyDate"_s, u"!"_s);
    add("number in a date", K::Number, 45000.0, u"F_buyDate"_s, u"!"_s);
    add("empty date", K::Empty, QVariant(), u"F_buyDate"_s, u"-"_s);
    // An unknown column and the key F_ID are both refused outright.
    add("no such column", K::Text, u"x"_s, u"F_nothing"_s, u"!"_s);
    add("the key", K::Number, 7.0, u"F_ID"_s, u"!"_s);
}

void TstImport::convertCell()
{
    QFETCH(int, kind);
    QFETCH(QVariant, value);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    // The third member of Cell is left empty in every case.
    const sheet::Cell cell{sheet::CellKind(kind), value, QString()};
    const std::optional<QVariant> converted =
        maint::convertCell(cell, maint::targetColumn(u"sets"_s, field));
    // "!" expects convertCell to return no value at all, while "-" expects an invalid (NULL)
    // QVariant.
    if (expected == u"!"_s) {
        QVERIFY(!converted);
        return;
    }
    QVERIFY(converted);
    if (expected == u"-"_s)
        QVERIFY(!converted->isValid());
    else
        QCOMPARE(maint::valueText(*converted), expected);
}

void TstImport::sampleImportsWithDefaultMapping_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xls") << sample(u"sample.xls"_s);
    QTest::newRow("xlsx") << sample(u"sample.xlsx"_s);
}

void TstImport::sampleImportsWithDefaultMapping()
{
    QFETCH(QString, file);
    eqtest::MaintenanceDb db;
    QVERIFY(db.isValid());
    // The existing record checks that the import appends after it and leaves it untouched; it
    // stays first in F_ID order, with its other eight columns empty.
    db.addEquipment(u"OLD-1"_s, u"已有设备"_s, eqtest::samplePicture(1));
    TfrmExcelImport w;
    ScriptedMessages messages;
    advance(w, file, QString(), 1);
    QCOMPARE(w.Step, 1);
    // Opening the workbook moves to the worksheet page, with the default worksheet already chosen.
    QCOMPARE(w.PageControl1->currentWidget()->objectName(), u"TabSheet2"_s);
    QCOMPARE(w.ComboBox1->currentText(), u"设备资料"_s);
    w.Button4Click();
    // Every offered column finds its heading in the sample.
    QCOMPARE(w.Mapping.fields().size(), 23);
    // The third click builds the preview, after which Button4 reads "完成".
    w.Button4Click();
    QCOMPARE(w.Button4->text(), u"完成"_s);
    QVERIFY(w.Button4->isEnabled());
    QCOMPARE(w.Preview.rowCount(), 5);
    // The last click imports and accepts the dialog.
    w.Button4Click();
    QCOMPARE(eqtest::shown(messages), QStringList{Success});
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // In each row F_totalprice equals F_amount times F_OriginValue, e.g. 4 × 5200 = 20800 for
    // SB-0005, whose empty build date stays empty.
    QCOMPARE(
        rows(db, u"select F_code, F_name, F_type, F_buildDate, F_OriginValue, F_useDept, "
                 "F_amount, F_totalprice, F_memo2, F_SZ1 from SETs order by F_ID"_s),
        (QStringList{
            u"OLD-1|已有设备|||||||"_s + u'|',
            u"SB-0001|数控车床|\\生产设备\\金属切削机床|2022-11-03|186000|\\生产部\\机加工车间|1|186000||3500"_s,
            u"SB-0002|立式加工中心|\\生产设备\\金属切削机床|2022-09-20|420000|\\生产部\\机加工车间|1|420000|含刀库一套|12000"_s,
            u"SB-0003|螺杆式空压机|\\动力设备\\空压机|2021-06-12|98000|\\设备动力部|1|98000||0"_s,
            u"SB-0004|直读光谱仪|\\检测仪器\\光谱仪|2020-04-08|760000|\\质量部|1|760000|送修中|5800"_s,
            u"SB-0005|台式电脑|\\办公设备\\台式电脑||5200|\\综合管理部|4|20800||0"_s}));
    QCOMPARE(misfiled(db), 0);
}

void TstImport::unreadableSource_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason"); // part of the message before the request to choose
    // An empty reason means only the NoSource ending is checked, since contains() with an empty
    // string is always true.
    QTest::newRow("no name") << QString() << QString();
    QTest::newRow("missing") << importBook(u"nothing.xlsx"_s) << QString();
    QTest::newRow("not a workbook") << sheetBook(u"notes.xlsx"_s) << u"不是 Excel 工作簿"_s;
    QTest::newRow("a zip without workbook")
        << sheetBook(u"archive.xlsx"_s) << u"不是 Excel 工作簿"_s;
    QTest::newRow("password") << sheetBook(u"encrypted.xlsx"_s) << u"设有密码保护"_s;
    QTest::newRow("cut short") << sheetBook(u"truncated.xls"_s) << u"已损坏"_s;
}

void TstImport::unreadableSource()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    eqtest::MaintenanceDb db;
    QVERIFY(db.isValid());
    TfrmExcelImport w;
    ScriptedMessages messages;
    advance(w, file, QString(), 1);
    // A failed open keeps the wizard at Step 0 on the first page, with a single message ending in
    // NoSource.
    QCOMPARE(w.Step, 0);
    QCOMPARE(w.PageControl1->currentWidget()->objectName(), u"TabSheet1"_s);
    QCOMPARE(messages.log().size(), 1);
    const QString text = messages.log().constFirst().text;
    QVERIFY2(text.endsWith(NoSource) && text.contains(reason), qPrintable(text));
    // The wizard goes on with a readable file.
    messages.clear();
    // The same window then opens a readable file and reaches the preview with no further message.
    advance(w, sample(u"sample.xlsx"_s), QString(), 3);
    QCOMPARE(w.Preview.rowCount(), 5);
    QVERIFY(messages.log().isEmpty());
}

void TstImport::badColumn_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("filled");           // rows in the preview when the fill stopped
    QTest::addColumn<QStringList>("leaveOut"); // headings left out of the mapping afterwards
    const auto add = [](const char* name, const QString& sheet, const QString& heading, int filled,
                        const QStringList& also = {}) {
        // leaveOut always holds the failing heading, plus any extra headings given.
        QTest::newRow(name) << sheet << heading << filled << (QStringList{heading} + also);
    };
    add("code too long", u"超长编号"_s, u"设备编号"_s, 2);
    add("text in a number", u"文字原值"_s, u"设备原值"_s, 2);
    add("text in a date", u"文字日期"_s, u"购置日期"_s, 2);
    add("number in a date", u"数字日期"_s, u"出厂日期"_s, 2);
    // The second "设备名称" stands where "规格" belongs.
    add("heading twice", u"重复标题"_s, u"设备名称"_s, 0, {u"规格"_s});
    // A missing heading fails before any row is filled.
    add("heading missing", u"缺少标题"_s, u"出厂编号"_s, 0);
}

void TstImport::badColumn()
{
    QFETCH(QString, sheet);
    QFETCH(QString, heading);
    QFETCH(int, filled);
    QFETCH(QStringList, leaveOut);
    eqtest::MaintenanceDb db;
    QVERIFY(db.isValid());
    TfrmExcelImport w;
    ScriptedMessages messages;
    // advance still reaches Step 3, although the fill stopped at the bad column.
    advance(w, importBook(u"bad.xlsx"_s), sheet, 3);
    QCOMPARE(w.Step, 3);
    QCOMPARE(eqtest::shown(messages), QStringList{badColumnMessage(heading)});
    QCOMPARE(w.Preview.rowCount(), filled);
    QVERIFY(!w.Preview.isComplete());
    // Half a worksheet is never imported.
    QVERIFY(!w.Button4->isEnabled());
    // Calling the slot directly gets past the disabled button, so this checks that the handler
    // itself refuses an incomplete preview.
    w.Button4Click();
    QCOMPARE(w.Step, 3);
    QCOMPARE(db.count(u"SETs"_s), 0);

    // Back on the mapping page, leaving the columns out lets the rest through.
    messages.clear();
    w.Button3Click();
    QCOMPARE(w.Step, 2);
    // Empties the worksheet-column entry of each mapping row whose heading is in leaveOut, so
    // those target fields are no longer filled.
    for (int r = 0; r < w.Mapping.rowCount(); ++r) {
        const QModelIndex at = w.Mapping.index(r, maint::ImportMappingModel::SheetColumnColumn);
        if (leaveOut.contains(w.Mapping.data(at, Qt::EditRole).toString()))
            w.Mapping.setData(at, QString(), Qt::EditRole);
    }
    // Rebuilds the preview from the reduced mapping; it is now complete, so Button4 is enabled and
    // imports the four rows.
    w.Button4Click();
    QVERIFY(w.Button4->isEnabled());
    w.Button4Click();
    QCOMPARE(eqtest::shown(messages), QStringList{Success});
    QCOMPARE(db.count(u"SETs"_s), 4);
}

void TstImport::numbersAndDatesAsText()
{
    eqtest::MaintenanceDb db;
    QVERIFY(db.isValid());
    TfrmExcelImport w;
    ScriptedMessages messages;
    // No message is expected while the preview is built, because numbers and dates in text columns
    // are converted rather than refused.
    advance(w, importBook(u"bad.xlsx"_s), u"数字编号"_s, 3);
    QVERIFY(messages.log().isEmpty());
    w.Button4Click();
    QCOMPARE(eqtest::shown(messages), QStringList{Success});
    // The first imported row holds 1001 and 12.5 as text, the three dates as yyyy-MM-dd, and 2500
    // as the original value.
    QCOMPARE(rows(db, u"select F_code, F_spec, F_buildCode, F_buyDate, F_beginDate, "
                      "F_OriginValue from SETs order by F_ID"_s)
                 .constFirst(),
             u"1001|12.5|2020-01-02|2023-05-09|2023-06-01|2500"_s);

    // A column without a heading gets Jet's name, so it can be mapped.
    TfrmExcelImport other;
    advance(other, importBook(u"bad.xlsx"_s), u"缺少标题"_s, 1);
    // Index 7 is the eighth column, hence "F8".
    QCOMPARE(other.DBGridEh1->model()->headerData(7, Qt::Horizontal).toString(), u"F8"_s);
}

void TstImport::emptyPreview_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("clearMapping");
    // The preview comes out empty either because the worksheet holds only headings or because
    // every mapping entry is cleared.
    QTest::newRow("headings only") << importBook(u"bad.xlsx"_s) << u"仅标题"_s << false;
    QTest::newRow("nothing mapped") << sample(u"sample.xls"_s) << QString() << true;
}

void TstImport::emptyPreview()
{
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(bool, clearMapping);
    eqtest::MaintenanceDb db;
    QVERIFY(db.isValid());
    TfrmExcelImport w;
    ScriptedMessages messages;
    advance(w, file, sheet, 2);
    // Column 1 of each mapping row is emptied, leaving no worksheet column mapped.
    if (clearMapping) {
        for (int r = 0; r < w.Mapping.rowCount(); ++r)
            w.Mapping.setData(w.Mapping.index(r, 1), QString(), Qt::EditRole);
    }
    w.Button4Click();
    QCOMPARE(w.Preview.rowCount(), 0);
    // Finishing with an empty preview still reports success and writes no rows.
    w.Button4Click();
    QCOMPARE(eqtest::shown(messages), QStringList{Success});
    QCOMPARE(db.count(u"SETs"_s), 0);
}

void TstImport::trailingBlankRowsDeleted()
{
    eqtest::MaintenanceDb db;
    QVERIFY(db.isValid());
    TfrmExcelImport w;
    ScriptedMessages messages;
    advance(w, importBook(u"bad.xlsx"_s), u"尾部空行"_s, 3);
    // The trailing blank rows reach the preview as rows with empty codes, and row 3 is one of
    // them.
    QCOMPARE(w.Preview.rowCount(), 4);
    QCOMPARE(previewText(w, 3, u"设备编号"_s), QString());
    // Rows 2 and 3 go in one step after a yes to the multi-row question, leaving only T-1 and T-2
    // to import.
    selectPreviewRows(w, {2, 3}, 0);
    messages.pushAnswer(corva::Yes);
    w.N2Click();
    QCOMPARE(w.Preview.rowCount(), 2);
    w.Button4Click();
    QCOMPARE(rows(db, u"select F_code from SETs order by F_ID"_s),
             (QStringList{u"T-1"_s, u"T-2"_s}));
    QCOMPARE(eqtest::shown(messages),
             (QStringList{u"1:真的要删除当前选中的多行数据吗？"_s, Success}));
}

void TstImport::bulkEditAndDelete()
{
    eqtest::MaintenanceDb db;
    QVERIFY(db.isValid());
    TfrmExcelImport w;
    ScriptedMessages messages;
    advance(w, sample(u"sample.xlsx"_s), QString(), 3);
    const int status = previewColumn(w, u"设备状态"_s);
    const int value = previewColumn(w, u"设备原值"_s);

    // No row selected: the bulk edit says how to select.
    w.DBGridEh3->selectionModel()->clearSelection();
    w.N1Click();
    QCOMPARE(eqtest::shown(messages),
             QStringList{u"0:请选中要更新的行，前面的固定行显示为箭头，\r表示选中行！"_s});

    QString typed;
    QString caption;
    // Answers each modal dialog. Any dialog other than the value prompt is rejected. The prompt
    // records its caption, receives the text in typed, and is accepted only when typed is not
    // empty.
    widgets::ScopedModalHandler modal([&](QDialog& dialog) {
        auto* ask = qobject_cast<reg::TDLGeditCurList*>(&dialog);
        if (!ask)
            return int(QDialog::Rejected);
        caption = ask->windowTitle() + u'/' + ask->Label1->text();
        ask->edtCurValue->setText(typed);
        return typed.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    messages.clear();
    // Rows 0 and 2 are selected with the current cell in the status column, so only their status
    // changes and row 1 keeps "在用".
    selectPreviewRows(w, {0, 2}, status);
    typed = u"报废"_s;
    w.N1Click();
    QCOMPARE(caption, u"批量修改当前列/请输入要填写的字段值："_s);
    QCOMPARE(previewText(w, 0, u"设备状态"_s), u"报废"_s);
    QCOMPARE(previewText(w, 1, u"设备状态"_s), u"在用"_s);
    QCOMPARE(previewText(w, 2, u"设备状态"_s), u"报废"_s);
    // A value the column cannot hold changes nothing.
    selectPreviewRows(w, {0, 1}, value);
    typed = u"很贵"_s;
    w.N1Click();
    // The refused value is reported with the column's display name, and row 0 keeps 186000.
    QCOMPARE(eqtest::shown(messages), QStringList{u"2:“很贵”不能填入字段“设备原值”！"_s});
    QCOMPARE(previewText(w, 0, u"设备原值"_s), u"186000"_s);
    // A cell typed into the grid is converted like a worksheet cell.
    QVERIFY(w.Preview.setData(w.Preview.index(1, value), u"1,500"_s, Qt::EditRole));
    QVERIFY(!w.Preview.setData(w.Preview.index(1, value), u"x"_s, Qt::EditRole));

    // Deleting: the current row alone, or the selected rows; "no" keeps them.
    messages.clear();
    w.DBGridEh3->selectionModel()->clearSelection();
    // With no selection, N2 works on the current row alone.
    w.DBGridEh3->setCurrentIndex(w.Preview.index(4, 0));
    w.DBGridEh3->selectionModel()->clearSelection();
    // Yes goes to the first delete, removing current row 4 and leaving 4 rows; No goes to the
    // second, which keeps the selected rows.
    messages.pushAnswers({corva::Yes, corva::No});
    w.N2Click();
    QCOMPARE(w.Preview.rowCount(), 4);
    selectPreviewRows(w, {2, 3}, 0);
    w.N2Click();
    QCOMPARE(w.Preview.rowCount(), 4);
    messages.pushAnswer(corva::Yes);
    // The second try, answered Yes, removes rows 2 and 3, so only SB-0001 and SB-0002 remain.
    w.N2Click();
    QCOMPARE(w.Preview.rowCount(), 2);
    QCOMPARE(eqtest::shown(messages),
             (QStringList{u"1:真的要删除当前行吗？"_s, u"1:真的要删除当前选中的多行数据吗？"_s,
                          u"1:真的要删除当前选中的多行数据吗？"_s}));

    w.Button4Click();
    QCOMPARE(rows(db, u"select F_code, F_useStatus, F_OriginValue from SETs order by F_ID"_s),
             (QStringList{u"SB-0001|报废|186000"_s, u"SB-0002|在用|1500"_s}));
    QCOMPARE(misfiled(db), 0);
}

void TstImport::goingBackRebuildsPreview()
{
    eqtest::MaintenanceDb db;
    QVERIFY(db.isValid());
    TfrmExcelImport w;
    ScriptedMessages messages;
    advance(w, sample(u"sample.xls"_s), QString(), 3);
    const int name = previewColumn(w, u"设备名称"_s);
    // Both the edited name and the cleared mapping entry are discarded by going back and forth.
    QVERIFY(w.Preview.setData(w.Preview.index(0, name), u"改过的名称"_s, Qt::EditRole));
    w.Mapping.setData(w.Mapping.index(0, 1), QString(), Qt::EditRole);
    // Back on the mapping page, Button4 is again the next-step button.
    w.Button3Click();
    QCOMPARE(w.Step, 2);
    QCOMPARE(w.Button4->text(), u"下一步"_s);
    // The mapping is read again, so the cleared entry is back.
    QCOMPARE(w.Mapping.data(w.Mapping.index(0, 1), Qt::DisplayRole).toString(), u"设备编号"_s);
    w.Button4Click();
    // The rebuilt preview shows the worksheet value again, not the edit.
    QCOMPARE(previewText(w, 0, u"设备名称"_s), u"数控车床"_s);
    QCOMPARE(db.count(u"cfg_import where F_Field = F_FieldName"_s), 23);
}

void TstImport::failedImportKeepsNothingAndRetries()
{
    eqtest::MaintenanceDb db;
    QVERIFY(db.isValid());
    // The 150th worksheet row collides with a record already there, well after the first
    // statement of the import went through.
    db.addEquipment(u"X-1"_s, u"设备150"_s, eqtest::samplePicture(1));
    // The unique index turns the repeated name into a failing insert partway through the import.
    db.exec(u"create unique index ux_import_name on SETs(F_name)"_s);
    TfrmExcelImport w;
    ScriptedMessages messages;
    advance(w, importBook(u"big.xlsx"_s), QString(), 3);
    QCOMPARE(w.Preview.rowCount(), 200);
    w.Button4Click();
    QCOMPARE(eqtest::shown(messages), QStringList{Failure});
    QCOMPARE(w.Step, 3);
    QCOMPARE(w.Button4->text(), u"完成"_s);
    // Only the record from before remains and no transaction is left open, so the rows inserted
    // ahead of row 150 were rolled back.
    QCOMPARE(db.count(u"SETs"_s), 1);
    QVERIFY(!db.dm().ADOcnn.inTransaction());

    // Once the obstacle is gone, "完成" imports every row exactly once.
    messages.clear();
    // Deleting every row also removes X-1, so exactly the 200 worksheet rows remain after the
    // retry.
    db.exec(u"delete from SETs"_s);
    // After a failure the window stays on the preview, so the same button retries with the same
    // rows.
    w.Button4Click();
    QCOMPARE(eqtest::shown(messages), QStringList{Success});
    QCOMPARE(db.count(u"SETs"_s), 200);
    QCOMPARE(db.count(u"SETs where F_name = '设备150'"_s), 1);
    QCOMPARE(misfiled(db), 0);
}

// Codes already registered or repeated in the worksheet are listed by worksheet row before
// anything is sent; "否" keeps the preview, where those rows can be dropped.
void TstImport::takenOrRepeatedCodesAsked()
{
    eqtest::MaintenanceDb db;
    QVERIFY(db.isValid());
    db.addEquipment(u"t-9"_s, u"已有设备"_s, eqtest::samplePicture(1));
    TfrmExcelImport w;
    ScriptedMessages messages;
    advance(w, importBook(u"bad.xlsx"_s), u"重复编号"_s, 3);
    QCOMPARE(w.Preview.rowCount(), 7);

    // Codes are compared without regard to case: the registered t-9 catches T-9, and T-1 with t-1
    // counts as a repeat. Worksheet rows are preview rows plus 2, so preview row 0 is row 2.
    messages.pushAnswer(corva::No);
    w.Button4Click();
    QCOMPARE(eqtest::shown(messages),
             QStringList{u"1:以下设备编号已存在于设备资料中，或在导入的表中重复：\n"
                         "第2行  T-1（表中重复）\n第4行  t-1（表中重复）\n第7行  T-9（已存在）\n"
                         "是否仍然导入这些行？\n选“否”返回预览，可在预览中删除或修改这些行。"_s});
    // Answering No leaves the wizard on the preview, the dialog unaccepted and nothing imported.
    QCOMPARE(w.Step, 3);
    QCOMPARE(w.Button4->text(), u"完成"_s);
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(db.count(u"SETs"_s), 1);

    // Without the repeat and the registered code, the rest (empty codes included) goes in.
    messages.clear();
    // Preview rows 2 and 5 are worksheet rows 4 and 7, the t-1 repeat and the registered T-9; with
    // t-1 gone, the first T-1 is no longer a repeat.
    w.Preview.removeRowList({2, 5});
    w.Button4Click();
    QCOMPARE(eqtest::shown(messages), QStringList{Success});
    // Rows with empty codes are not listed as repeats of each other, and they go in as they are.
    QCOMPARE(rows(db, u"select F_code, F_name from SETs order by F_ID"_s),
             (QStringList{u"t-9|已有设备"_s, u"T-1|车床"_s, u"T-2|铣床"_s, u"|钻床"_s, u"|刨床"_s,
                          u"T-3|锯床"_s}));
}

// Imported a second time, every row of a workbook is asked about, in a list cut short; "是"
// imports them anyway.
void TstImport::sameWorkbookTwice()
{
    eqtest::MaintenanceDb db;
    QVERIFY(db.isValid());
    // The first round meets an empty table and shows only Success. The second finds all 200 codes
    // registered and first asks, which is answered Yes.
    for (int round = 0; round < 2; ++round) {
        TfrmExcelImport w;
        ScriptedMessages messages;
        advance(w, importBook(u"big.xlsx"_s), QString(), 3);
        if (round == 1)
            messages.pushAnswer(corva::Yes);
        w.Button4Click();
        const QStringList shown = eqtest::shown(messages);
        QCOMPARE(shown.size(), round + 1);
        QCOMPARE(shown.constLast(), Success);
        if (round == 1) {
            const QStringList lines = shown.constFirst().split(u'\n');
            // One heading line, MaxListedClashes listed rows, the "……等" line and the two closing
            // lines of the question.
            QCOMPARE(lines.size(), 1 + maint::MaxListedClashes + 3);
            // Line k names worksheet row k+1, so line MaxListedClashes naming row 21 puts the
            // limit at 20.
            QCOMPARE(lines.at(1), u"第2行  B0001（已存在）"_s);
            QCOMPARE(lines.at(maint::MaxListedClashes), u"第21行  B0020（已存在）"_s);
            QCOMPARE(lines.at(maint::MaxListedClashes + 1), u"……等，共 200 行"_s);
        }
    }
    // Both rounds import every row, the second after its Yes, so 2 × 200 = 400.
    QCOMPARE(db.count(u"SETs"_s), 400);
}

void TstImport::sampleButton()
{
    eqtest::MaintenanceDb db;
    QVERIFY(db.isValid());
    TfrmExcelImport w;
    ScriptedMessages messages;
    // Records the files the window asks to open.
    app::RecordingLauncher launcher;
    w.edtSamplePath->setText(sample(u"sample.xls"_s));
    w.Button1Click();
    // A missing sample file opens nothing and shows a message instead.
    w.edtSamplePath->setText(importBook(u"nothing.xls"_s));
    w.Button1Click();
    QCOMPARE(launcher.opened(), QStringList{sample(u"sample.xls"_s)});
    QCOMPARE(eqtest::shown(messages), QStringList{u"0:例子Excel文件不存在，请检查！"_s});
}
