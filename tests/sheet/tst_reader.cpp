/*
 * Tests WorkbookReader against workbooks stored in the EQ_SHEET_WORKBOOKS folder. Each test opens
 * a file, checks sheetNames, then reads one sheet into a Worksheet and compares its headings and
 * its cells, the cells as the kind-prefixed strings made by eqtest::describeCells. The same
 * expectations run on an .xlsx and an .xls copy of one workbook. Failures are checked through
 * error() and errorText(), including that a failed sheet or file leaves the reader in a defined
 * state.
 */
#include "tst_reader.h"

#include "sheetcells.h"
#include "workbookreader.h"

#include <QDateTime>
#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;
using sheet::CellKind;
using sheet::ReadError;
using sheet::WorkbookReader;
using sheet::Worksheet;

// Registering ReadError lets it be a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(sheet::ReadError)

namespace {

QString workbook(const QString& name)
{
    // Files are resolved against the folder the build passes in, not the working directory.
    return QDir(QStringLiteral(EQ_SHEET_WORKBOOKS)).filePath(name);
}

// 1000 repeats of a four-character phrase plus one more character make 4001 characters, compared
// whole so that any cut of a long cell fails.
const QString LongText = u"设备说明"_s.repeated(1000) + u"完"_s;

} // namespace

void TstReader::readsBothFormats_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xlsx") << u"mixed.xlsx"_s;
    QTest::newRow("xls") << u"mixed.xls"_s;
}

void TstReader::readsBothFormats()
{
    QFETCH(QString, file);
    WorkbookReader reader;
    QVERIFY2(reader.open(workbook(file)), qPrintable(reader.errorText()));
    // The list is in workbook order and includes the sheet with nothing in it.
    QCOMPARE(reader.sheetNames(), (QStringList{u"设备清单"_s, u"第二页"_s, u"空表"_s}));

    Worksheet sheet;
    QVERIFY2(reader.readSheet(u"设备清单"_s, sheet), qPrintable(reader.errorText()));
    QCOMPARE(sheet.name, u"设备清单"_s);
    // Empty and repeated headings come back as they are.
    QCOMPARE(sheet.columnNames, (QStringList{u"编号"_s, u"名称"_s, u"价值"_s, u"购置日期"_s,
                                             u"备注"_s, QString(), u"名称"_s}));
    QCOMPARE(sheet.rows.size(), 3);
    const QList<sheet::Cell>& first = sheet.rows.at(0);
    QCOMPARE(eqtest::describeCells(first).mid(0, 4),
             (QStringList{u"T:001"_s, u"T:数控车床"_s, u"N:12500.5"_s, u"D:2023-05-17"_s}));
    QCOMPARE(first.at(4).kind, CellKind::Text);
    QCOMPARE(first.at(4).text(), LongText);
    // An empty cell is described as ":" with no kind letter.
    QCOMPARE(eqtest::describeCells(first).mid(5), (QStringList{u":"_s, u"T:甲"_s}));
    // A blank row stays a row.
    QCOMPARE(eqtest::describeCells(sheet.rows.at(1)), QStringList(7, u":"_s));
    QCOMPARE(eqtest::describeCells(sheet.rows.at(2)),
             (QStringList{u"T:002"_s, u"T:钻床"_s, u"N:3"_s, u"D:2021-01-02 13:45:00"_s, u":"_s,
                          u":"_s, u":"_s}));
    // Beyond its description, the date cell keeps its time of day in the QDateTime value.
    QCOMPARE(sheet.rows.at(2).at(3).value.toDateTime(),
             QDateTime(QDate(2021, 1, 2), QTime(13, 45)));
    // Number formats are checked only for the .xlsx copy.
    if (file.endsWith(u".xlsx"_s)) {
        // .xlsx keeps the number formats of the cells.
        QCOMPARE(first.at(0).numberFormat, u"@"_s);
        QCOMPARE(first.at(2).numberFormat, u"#,##0.00"_s);
        QCOMPARE(first.at(3).numberFormat, u"yyyy-mm-dd"_s);
        // A cell with no number format gives an empty string.
        QCOMPARE(first.at(1).numberFormat, QString());
    }
}

void TstReader::headingOnlyAndEmptySheets_data()
{
    // Reuses the same two rows, so both formats are checked.
    readsBothFormats_data();
}

void TstReader::headingOnlyAndEmptySheets()
{
    QFETCH(QString, file);
    WorkbookReader reader;
    QVERIFY(reader.open(workbook(file)));
    Worksheet sheet;
    // A sheet holding only a heading row gives its columns and no rows.
    QVERIFY(reader.readSheet(u"第二页"_s, sheet));
    QCOMPARE(sheet.columnNames, QStringList{u"只有标题"_s});
    QVERIFY(sheet.rows.isEmpty());

    // The same Worksheet still holds the previous sheet's headings; the failed read must clear
    // them.
    QVERIFY(!reader.readSheet(u"空表"_s, sheet));
    QCOMPARE(reader.error(), ReadError::EmptySheet);
    QVERIFY(!reader.errorText().isEmpty());
    QVERIFY(sheet.columnNames.isEmpty());

    // An unknown sheet name is a separate error from an empty sheet.
    QVERIFY(!reader.readSheet(u"没有的表"_s, sheet));
    QCOMPARE(reader.error(), ReadError::NoSuchSheet);
    // A failed sheet leaves the workbook usable.
    QVERIFY(reader.readSheet(u"设备清单"_s, sheet));
}

void TstReader::handWrittenParts()
{
    WorkbookReader reader;
    QVERIFY2(reader.open(workbook(u"handmade.xlsx"_s)), qPrintable(reader.errorText()));
    QCOMPARE(reader.sheetNames(), QStringList{u"手写"_s});
    Worksheet sheet;
    QVERIFY2(reader.readSheet(u"手写"_s, sheet), qPrintable(reader.errorText()));
    // The first row that holds anything names the columns; inline and rich-text strings are
    // joined without their phonetic hints.
    QCOMPARE(sheet.columnNames, (QStringList{u"编号"_s, u"名称 "_s, QString(), u"日期"_s}));
    QCOMPARE(sheet.rows.size(), 4);
    QCOMPARE(eqtest::describeCells(sheet.rows.at(0)),
             (QStringList{u"B:TRUE"_s, u"E:#N/A"_s, u"t:12:00:00"_s, u"D:1904-01-01"_s}));
    QCOMPARE(sheet.rows.at(0).at(3).numberFormat, u"[$-804]yyyy\"年\"m\"月\"d\"日\""_s);
    QCOMPARE(eqtest::describeCells(sheet.rows.at(1)), QStringList(4, u":"_s));
    // Formulas give their last result.
    QCOMPARE(eqtest::describeCells(sheet.rows.at(2)),
             (QStringList{u"N:2"_s, u"T:公式"_s, u":"_s, u":"_s}));
    // A trailing blank row is kept as well.
    QCOMPARE(eqtest::describeCells(sheet.rows.at(3)), QStringList(4, u":"_s));
}

void TstReader::refusedFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<ReadError>("error");
    // Each row pairs a file that must fail to open with the error open must report.
    QTest::newRow("missing") << u"missing.xls"_s << ReadError::FileNotFound;
    QTest::newRow("text file") << u"notes.xlsx"_s << ReadError::NotAWorkbook;
    QTest::newRow("zip of something else") << u"archive.xlsx"_s << ReadError::NotAWorkbook;
    QTest::newRow("password") << u"encrypted.xlsx"_s << ReadError::Encrypted;
    QTest::newRow("truncated xlsx") << u"truncated.xlsx"_s << ReadError::Damaged;
    QTest::newRow("truncated xls") << u"truncated.xls"_s << ReadError::Damaged;
    QTest::newRow("directory name longer than its entry")
        << u"longname.xls"_s << ReadError::Damaged;
    QTest::newRow("record swallowing the next ones") << u"swallowing.xls"_s << ReadError::Damaged;
    QTest::newRow("text beyond FreeXL") << u"toolong.xls"_s << ReadError::Unsupported;
}

// Small files that claim billions of cells are refused before the memory runs out.
void TstReader::sheetsTooLargeToHold_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("one cell in the last row and column") << u"farcell.xlsx"_s;
    QTest::newRow("many rows of one far cell") << u"manyfarcells.xlsx"_s;
}

void TstReader::sheetsTooLargeToHold()
{
    QFETCH(QString, file);
    WorkbookReader reader;
    // Opening succeeds; the refusal must come from readSheet.
    QVERIFY2(reader.open(workbook(file)), qPrintable(reader.errorText()));
    Worksheet sheet;
    QVERIFY(!reader.readSheet(u"手写"_s, sheet));
    QCOMPARE(reader.error(), ReadError::TooLarge);
    // The message must state the limit text as written.
    QVERIFY(reader.errorText().contains(u"1000 万个单元格"_s));
    // No rows are kept from the refused sheet.
    QVERIFY(sheet.rows.isEmpty());
}

void TstReader::refusedFiles()
{
    QFETCH(QString, file);
    QFETCH(ReadError, error);
    WorkbookReader reader;
    QVERIFY(!reader.open(workbook(file)));
    QCOMPARE(reader.error(), error);
    // The error text must name the full path that was tried.
    QVERIFY(reader.errorText().contains(workbook(file)));
    // After a failed open the reader lists no sheets and cannot read one.
    QVERIFY(reader.sheetNames().isEmpty());
    Worksheet sheet;
    QVERIFY(!reader.readSheet(u"Sheet1"_s, sheet));
}
