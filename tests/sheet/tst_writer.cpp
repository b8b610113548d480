/*
 * Pins down XlsxWriter's sheet-name rules and checks that a workbook it writes reads back through
 * WorkbookReader with the same sheets, headings, cell kinds, number formats and texts. The writer
 * is closed inside its own scope before the reader opens the file. The unwritable-path rows show
 * that a bad path is reported only by close().
 */
#include "tst_writer.h"

#include "workbookreader.h"
#include "xlsxwriter.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using sheet::CellKind;
using sheet::WorkbookReader;
using sheet::Worksheet;
using sheet::XlsxWriter;

void TstWriter::sheetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"设备管理资料"_s << QStringList() << u"设备管理资料"_s;
    QTest::newRow("refused characters")
        << u"a[b]c:d*e?f/g\\h"_s << QStringList() << u"a_b_c_d_e_f_g_h"_s;
    QTest::newRow("too long") << u"设备"_s.repeated(20) << QStringList()
                              << u"设备"_s.repeated(15) + u"设"_s;
    QTest::newRow("apostrophes") << u"'报表'"_s << QStringList() << u"报表"_s;
    QTest::newRow("empty") << QString() << QStringList() << u"Sheet1"_s;
    // A taken name is matched regardless of case, so List clashes with list and gets the suffix
    // (2).
    QTest::newRow("taken without case") << u"List"_s << QStringList{u"list"_s} << u"List (2)"_s;
    // With both the cut name and its (2) form taken, the suffix (3) takes four characters, so the
    // base is cut to 27 (13 repeats plus one) to keep 31 in all.
    QTest::newRow("taken twice, long")
        << u"设备"_s.repeated(20)
        << QStringList{u"设备"_s.repeated(15) + u"设"_s, u"设备"_s.repeated(13) + u"设 (2)"_s}
        << u"设备"_s.repeated(13) + u"设 (3)"_s;
}

void TstWriter::sheetNames()
{
    QFETCH(QString, name);
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);
    QCOMPARE(XlsxWriter::sheetName(name, taken), expected);
    // Guards the table itself: no expected name may exceed the 31-character limit.
    QVERIFY(expected.size() <= 31);
}

void TstWriter::roundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"导出.xlsx"_s);
    const QString longText = u"长"_s.repeated(40000);
    {
        XlsxWriter writer(path);
        QCOMPARE(writer.addWorksheet(u"设备/清单"_s), u"设备_清单"_s);
        writer.writeText(0, 0, u"编号"_s);
        writer.writeText(0, 1, u"价值"_s);
        writer.writeText(0, 2, u"日期"_s);
        writer.writeText(0, 3, u"备注"_s);
        // The text format @ keeps 007 a text cell, so its leading zeros survive and it reads back
        // with kind Text.
        const XlsxWriter::Format text = writer.numberFormat(u"@"_s);
        writer.writeText(1, 0, u"007"_s, text);
        writer.writeNumber(1, 1, 1234.5, writer.numberFormat(u"#,##0.00"_s));
        writer.writeDateTime(1, 2, QDateTime(QDate(2024, 2, 29), QTime(0, 0)),
                             writer.numberFormat(u"yyyy-mm-dd"_s));
        writer.writeText(1, 3, longText, text);
        // A blank cell that has only a format reads back as empty.
        writer.writeBlank(2, 0, text);
        writer.writeNumber(2, 1, 3, writer.numberFormat(u"0.00"_s));
        writer.writeDateTime(2, 2, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)),
                             writer.numberFormat(u"yyyy-mm-dd hh:mm:ss"_s));
        writer.writeNumber(2, 3, -0.0001); // never "-1e-04"
        writer.setColumnWidth(3, 40);
        // The second sheet asks for the name the first one was given, so it gets the (2) suffix.
        QCOMPARE(writer.addWorksheet(u"设备_清单"_s), u"设备_清单 (2)"_s);
        writer.writeText(0, 0, u"第二张"_s);
        QVERIFY2(writer.close(), qPrintable(writer.errorText()));
    }

    WorkbookReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorText()));
    QCOMPARE(reader.sheetNames(), (QStringList{u"设备_清单"_s, u"设备_清单 (2)"_s}));
    Worksheet sheet;
    QVERIFY(reader.readSheet(u"设备_清单"_s, sheet));
    // The first row becomes the column names, which leaves two data rows.
    QCOMPARE(sheet.columnNames, (QStringList{u"编号"_s, u"价值"_s, u"日期"_s, u"备注"_s}));
    QCOMPARE(sheet.rows.size(), 2);
    const QList<sheet::Cell>& a = sheet.rows.at(0);
    QCOMPARE(a.at(0).kind, CellKind::Text);
    QCOMPARE(a.at(0).text(), u"007"_s);
    QCOMPARE(a.at(0).numberFormat, u"@"_s);
    QCOMPARE(a.at(1).kind, CellKind::Number);
    QCOMPARE(a.at(1).value.toDouble(), 1234.5);
    QCOMPARE(a.at(1).numberFormat, u"#,##0.00"_s);
    QCOMPARE(a.at(2).kind, CellKind::Date);
    QCOMPARE(a.at(2).text(), u"2024-02-29"_s);
    QCOMPARE(a.at(2).numberFormat, u"yyyy-mm-dd"_s);
    // A text beyond what a cell holds is cut, not lost.
    QCOMPARE(a.at(3).text(), longText.left(sheet::MaxCellTextLength));
    const QList<sheet::Cell>& b = sheet.rows.at(1);
    QVERIFY(b.at(0).isEmpty());
    QCOMPARE(b.at(1).numberFormat, u"0.00"_s);
    // The cell's text is the plain value 3, not 3.00 from its format.
    QCOMPARE(b.at(1).text(), u"3"_s);
    QCOMPARE(b.at(2).text(), u"1999-12-31 23:59:58"_s);
    QCOMPARE(b.at(3).text(), u"-0.0001"_s);
    QVERIFY(reader.readSheet(u"设备_清单 (2)"_s, sheet));
    QCOMPARE(sheet.columnNames, QStringList{u"第二张"_s});
}

void TstWriter::unwritablePath_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("missing folder") << u"no/such/folder/a.xlsx"_s;
    // The temporary folder itself: a path that exists but is not a file.
    QTest::newRow("a folder") << u"."_s;
}

void TstWriter::unwritablePath()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    const QString path = dir.filePath(relative);
    XlsxWriter writer(path);
    // Adding a sheet and writing still succeed; the failure shows only at close, and its text must
    // name the path.
    QVERIFY(!writer.addWorksheet(u"表"_s).isEmpty());
    writer.writeText(0, 0, u"x"_s);
    QVERIFY(!writer.close());
    QVERIFY2(writer.errorText().contains(path), qPrintable(writer.errorText()));
}
