/*
 * Tests the data-clearing window against a scratch maintenance database. Each case fills one row
 * into each clearable table, ticks boxes, answers the confirmation through scripted messages and
 * then compares row counts per table. counts() and expected() turn the row counts and a digit
 * string into lists of equal length, so a row such as "00001111111" reads as one digit per table,
 * in counts() order. The tests also cover how ticking the equipment box ticks its three detail
 * boxes, and that a failing clear rolls every delete back.
 */
#include "tst_dataclear.h"

#include "corva.h"
#include "dmdata.h"
#include "fixture.h"
#include "frmdataclear.h"
#include "scriptedmessages.h"

#include <QCheckBox>
#include <QTest>

using namespace Qt::StringLiterals;
using corva::ScriptedMessages;
using maint::TFrmDataClear;

namespace {

// The confirmation asked before clearing, in the prefixed form that eqtest::shown() gives; where
// only the bare text is compared, the "1:" prefix is cut off with mid(2).
const QString Question = u"1:数据清理，将删除所有列表框所选中的所有数据表的数据，\r"
                         "建议您在清理之前，备份当前数据，真的要清除当前数据吗？"_s;

// One row in every table the window can clear (two tree rows), beside the seeded operators.
void fillEveryKind(eqtest::MaintenanceDb& db)
{
    // addEquipment must give one row each in SETs, t_setREC and t_imageREC, since clear() expects
    // every count to start at 1 and no other line here touches those tables.
    db.addEquipment(u"Q1"_s, u"压力机"_s, eqtest::samplePicture(1));
    db.exec(u"insert into t_fileREC(F_mainID, F_FileName) values(1, '说明书')"_s);
    db.exec(u"insert into t_wxREC(F_SETcode, F_WXtype) values('Q1', '大修')"_s);
    db.exec(u"insert into t_dbREC(F_SETcode, F_NewDept) values('Q1', '\\车间')"_s);
    db.exec(u"insert into t_ysREC(F_SETcode, F_NewStatus) values('Q1', '合格')"_s);
    // Both tree rows share code '001' but differ in flag, so counts() can show that clearing the
    // category tree (box 7) leaves the 'depttype' row in place.
    db.exec(u"insert into t_treecode(F_code, F_name, F_likecode, F_flag) "
            "values('001', '机床', '\\机床', 'type')"_s);
    db.exec(u"insert into t_treecode(F_code, F_name, F_likecode, F_flag) "
            "values('001', '车间', '\\车间', 'depttype')"_s);
    db.exec(u"insert into t_code(F_type, F_name) values('unit', '台')"_s);
}

// "table:rows" for the tables of the window and the operators, which are never cleared.
QStringList counts(eqtest::MaintenanceDb& db)
{
    QStringList out;
    // Each entry is a table name, or a table with a where clause, handed whole to db.count().
    for (const QString& table :
         {u"SETs"_s, u"t_setREC"_s, u"t_imageREC"_s, u"t_fileREC"_s, u"t_wxREC"_s, u"t_dbREC"_s,
          u"t_ysREC"_s, u"t_treecode where F_flag = 'type'"_s,
          u"t_treecode where F_flag = 'depttype'"_s, u"t_code"_s, u"OperList"_s})
        out.append(QString::number(db.count(table)));
    return out;
}

// Splits "0111" into {"0","1","1","1"}; this matches counts() only while every count stays below
// 10.
QStringList expected(const QString& digits)
{
    QStringList out;
    for (QChar digit : digits)
        out.append(QString(digit));
    return out;
}

} // namespace

void TstDataClear::equipmentBoxTicksItsDetails()
{
    TFrmDataClear w;
    QCOMPARE(w.CheckBoxes.size(), 10);
    for (QCheckBox* box : std::as_const(w.CheckBoxes))
        QVERIFY(!box->isChecked());
    // Box 0 ticks boxes 1 to 3 along with itself, while boxes 4 to 9 stay clear.
    w.CheckBoxes[0]->click();
    for (int i = 0; i < 10; ++i)
        QCOMPARE(w.CheckBoxes[i]->isChecked(), i <= 3);
    // Unticking the equipment leaves its details as they are.
    w.CheckBoxes[2]->click();
    w.CheckBoxes[0]->click();
    QVERIFY(w.CheckBoxes[1]->isChecked());
    QVERIFY(!w.CheckBoxes[2]->isChecked());
    QVERIFY(w.CheckBoxes[3]->isChecked());
    // Button3 ticks every box and Button4 clears every box, whatever was ticked before.
    w.Button3->click();
    for (QCheckBox* box : std::as_const(w.CheckBoxes))
        QVERIFY(box->isChecked());
    w.Button4->click();
    for (QCheckBox* box : std::as_const(w.CheckBoxes))
        QVERIFY(!box->isChecked());
}

void TstDataClear::clear_data()
{
    QTest::addColumn<QList<int>>("boxes"); // clicked in this order
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("left"); // rows left per table, see counts()
    // Clicking 0 also ticks 1 to 3, and clicking 1 to 3 again unticks them, so only SETs is
    // emptied and the detail tables keep their row.
    QTest::newRow("equipment alone, details unticked again")
        << QList<int>{0, 1, 2, 3} << int(corva::Yes) << u"01111111111"_s;
    QTest::newRow("equipment with its details")
        << QList<int>{0} << int(corva::Yes) << u"00001111111"_s;
    QTest::newRow("events only") << QList<int>{4, 5, 6} << int(corva::Yes) << u"11110001111"_s;
    QTest::newRow("category tree only") << QList<int>{7} << int(corva::Yes) << u"11111110111"_s;
    QTest::newRow("all") << QList<int>{-1} << int(corva::Yes) << u"00000000001"_s;
    // With nothing ticked, the window still asks and reports success, yet no table changes.
    QTest::newRow("none ticked") << QList<int>{} << int(corva::Yes) << u"11111111111"_s;
    // Answering No brings no success message and leaves every table as it was filled.
    QTest::newRow("all, not confirmed") << QList<int>{-1} << int(corva::No) << u"11111111111"_s;
}

void TstDataClear::clear()
{
    QFETCH(QList<int>, boxes);
    QFETCH(int, answer);
    QFETCH(QString, left);
    eqtest::MaintenanceDb db;
    QVERIFY(db.isValid());
    fillEveryKind(db);
    QCOMPARE(counts(db), expected(u"11111111111"_s));

    TFrmDataClear w;
    for (int box : boxes) {
        // A box number of -1 stands for Button3, which ticks every box.
        if (box < 0)
            w.Button3->click();
        else
            w.CheckBoxes[box]->click();
    }
    ScriptedMessages messages;
    messages.pushAnswer(answer);
    // The slot is called directly, and the confirmation it shows takes the one scripted answer.
    w.Button1Click();
    QStringList wanted{Question};
    if (answer == corva::Yes)
        wanted.append(u"0:数据清理成功！"_s);
    QCOMPARE(eqtest::shown(messages), wanted);
    QCOMPARE(counts(db), expected(left));
}

void TstDataClear::failureChangesNothing()
{
    eqtest::MaintenanceDb db;
    QVERIFY(db.isValid());
    fillEveryKind(db);
    // A table that cannot be cleared, after the equipment was deleted in the same transaction.
    db.exec(u"drop table t_wxREC"_s);
    TFrmDataClear w;
    w.CheckBoxes[0]->click();
    // Box 0 with its details plus box 4 makes the clear reach the dropped table.
    w.CheckBoxes[4]->click();
    ScriptedMessages messages;
    messages.pushAnswer(corva::Yes);
    w.Button1Click();
    // messages.texts() holds the bare texts, so Question loses its two-character prefix, and the
    // failure notice follows it.
    QCOMPARE(messages.texts(), (QStringList{Question.mid(2), u"操作失败，请检查连接..."_s}));
    // The equipment and picture rows survive and no transaction stays open, so the deletes made
    // before the failure were rolled back.
    QCOMPARE(db.count(u"SETs"_s), 1);
    QCOMPARE(db.count(u"t_imageREC"_s), 1);
    QVERIFY(!db.dm().ADOcnn.inTransaction());
}
