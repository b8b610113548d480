/*
 * Checks the repair and transfer statistics lists against a fixture reseeded by init with three
 * repairs, only one of which has a repair date and a fault memo. A list stays closed, with its
 * commands disabled, until a query. After that it lists every matching record in date order and
 * shows "记录数/" with the count in status panel 2. Tests set one criterion control and then call
 * tbQueryClick or press Ctrl+Q. They compare the names and button states, and most require
 * ScriptedMessages' log to stay empty.
 */
#include "tst_statistics.h"

#include "datetickedit.h"
#include "dbgrideh.h"
#include "dmdata.h"
#include "frmdbdetailtj.h"
#include "frmwxdetailtj.h"
#include "modalrunner.h"
#include "previewdialog.h"
#include "scriptedmessages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Reads F_SETname row by row in the dataset's order, and gives an empty list for a closed dataset.
QStringList listed(db::Dataset& rows)
{
    QStringList names;
    if (!rows.isOpen())
        return names;
    for (int i = 0; i < rows.recordCount(); ++i)
        names.append(rows.cell(i, rows.fieldIndex(u"F_SETname"_s)).asString());
    return names;
}

// Returns the buttons' enabled states in the order given, so one comparison checks a whole button
// group.
QList<bool> enabled(const QList<QToolButton*>& buttons)
{
    QList<bool> states;
    for (QToolButton* b : buttons)
        states.append(b->isEnabled());
    return states;
}

} // namespace

void TstStatistics::init()
{
    QVERIFY(m_fx.setUp());
    m_fx.addRepair(u"P-1"_s, u"泵B"_s, u"2024-05-20"_s, u"大修"_s);
    m_fx.addRepair(u"V-2"_s, u"阀"_s, u"2024-05-02"_s, u"小修"_s);
    // addRepair returns the new record's F_ID, which the update uses to give 泵A alone a repair
    // date and the memo 漏油. Its type 大修理 also begins with 大修.
    const qint64 fixed = m_fx.addRepair(u"P-1"_s, u"泵A"_s, u"2024-04-10"_s, u"大修理"_s);
    m_fx.dm().ADOcnn.exec(u"update t_wxREC set F_XFdate = '2024-04-15', F_memo1 = '漏油' "
                          "where F_ID = "_s
                          + QString::number(fixed));
}

void TstStatistics::cleanup()
{
    m_fx.tearDown();
}

// Before the first query the dataset is closed and all seven commands are disabled. The from-date
// is unticked but still set to day 1 of the month. Ctrl+Q in the name box runs the query. Because
// the from-date is unticked, the printed period starts at "启用系统". End then moves to record 2, the
// last of three, which disables next and last.
void TstStatistics::emptyUntilQuery()
{
    corva::ScriptedMessages messages;
    events::TFrmWXdetailTJ list;
    list.FormShow();
    const QList<QToolButton*> nav{list.tbFirst, list.tbPrior, list.tbNext, list.tbLast};
    const QList<QToolButton*> later{list.tbPrint, list.tbSet, list.tbExpert};
    QVERIFY(!list.QryTable.isOpen());
    QCOMPARE(enabled(nav), (QList<bool>{false, false, false, false}));
    QCOMPARE(enabled(later), (QList<bool>{false, false, false}));
    QTest::keyClick(list.edtSETname, Qt::Key_PageDown); // does nothing before the first query
    QVERIFY(!list.dtpFromDate->isTicked());
    QCOMPARE(list.dtpFromDate->date().day(), 1);
    QCOMPARE(list.StatusPanel(2)->text(), QString());

    QTest::keyClick(list.edtSETname, Qt::Key_Q, Qt::ControlModifier);
    // No criterion: every record, in date order.
    QCOMPARE(listed(list.QryTable), (QStringList{u"泵A"_s, u"阀"_s, u"泵B"_s}));
    QCOMPARE(list.StatusPanel(2)->text(), u"记录数/3"_s);
    QCOMPARE(enabled(nav), (QList<bool>{true, true, true, true}));
    QCOMPARE(enabled(later), (QList<bool>{true, true, true}));

    // "打印" previews the list with the period of the first date pair.
    QStringList ran;
    {
        widgets::ScopedModalHandler answer([&ran](QDialog& dialog) {
            if (auto* preview = qobject_cast<reportui::PreviewDialog*>(&dialog))
                ran.append(report::describePage(preview->preparedReport().pages.value(0)));
            else
                ran.append(QString::fromLatin1(dialog.metaObject()->className()));
            return int(QDialog::Rejected);
        });
        list.tbPrintClick();
        list.tbSetClick();
        list.tbExpertClick();
    }
    QCOMPARE(ran.size(), 3);
    QVERIFY2(ran[0].contains(u"统计日期：自 启用系统 至 记帐最后一天"_s), qPrintable(ran[0]));
    QVERIFY(ran[0].contains(u"泵B"_s));
    QVERIFY2(ran[1].contains(u"Designer"_s), qPrintable(ran[1]));
    QVERIFY2(ran[2].contains(u"FileDialog"_s), qPrintable(ran[2]));
    QTest::keyClick(list.edtSETname, Qt::Key_End);
    QCOMPARE(list.QryTable.recNo(), 2);
    QCOMPARE(enabled(nav), (QList<bool>{true, true, false, false}));
    QVERIFY(messages.log().isEmpty());
}

// The type matches only as a prefix: 大修 finds 大修 and 大修理, while 修 finds nothing. A from-date on
// the repair date drops records without one, but a to-date alone keeps them. The request from-date
// drops 泵A, the oldest record.
void TstStatistics::criteria_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("type begins with the text")
        << u"cbbWXtype"_s << u"大修"_s << QStringList{u"泵A"_s, u"泵B"_s};
    QTest::newRow("type does not match inside") << u"cbbWXtype"_s << u"修"_s << QStringList{};
    QTest::newRow("name contains the text") << u"edtSETname"_s << u"B"_s << QStringList{u"泵B"_s};
    QTest::newRow("fault with a quote finds nothing, and fails nothing")
        << u"edtMemo1"_s << u"漏'油"_s << QStringList{};
    QTest::newRow("repair from-date leaves out records without one")
        << u"dtpFromDate1"_s << u"2024-01-01"_s << QStringList{u"泵A"_s};
    QTest::newRow("repair to-date alone keeps them")
        << u"dtpToDate1"_s << u"2024-04-20"_s << QStringList{u"泵A"_s, u"阀"_s, u"泵B"_s};
    QTest::newRow("request from-date")
        << u"dtpFromDate"_s << u"2024-05-01"_s << QStringList{u"阀"_s, u"泵B"_s};
}

// Finds the control by its object name, then sets it by kind: a date is set and ticked, a combo
// box gets edit text, and anything else is taken to be a line edit.
void TstStatistics::criteria()
{
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QStringList, names);
    corva::ScriptedMessages messages;
    events::TFrmWXdetailTJ list;
    list.FormShow();
    QWidget* widget = list.findChild<QWidget*>(control);
    QVERIFY(widget);
    if (auto* date = qobject_cast<widgets::DateTickEdit*>(widget)) {
        date->setDate(QDate::fromString(value, u"yyyy-MM-dd"_s));
        date->setTicked(true);
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        box->setEditText(value);
    } else {
        static_cast<QLineEdit*>(widget)->setText(value);
    }
    list.tbQueryClick();
    QCOMPARE(listed(list.QryTable), names);
    QCOMPARE(list.StatusPanel(2)->text(), u"记录数/"_s + QString::number(names.size()));
    QVERIFY(messages.log().isEmpty());
}

// Each "\\\\" in the literals is two backslashes in the stored text. Filtering the old department
// on "\\一车间" keeps that department and its sub-group but not "\\二车间".
void TstStatistics::departmentPrefix()
{
    for (const QString& dept : {u"\\\\一车间\\\\甲组"_s, u"\\\\二车间"_s, u"\\\\一车间"_s}) {
        m_fx.dm().ADOcnn.exec(u"insert into t_dbREC(F_SETname,F_DBdate,F_OldDept) values('"_s + dept
                              + u"','2024-05-01','"_s + dept + u"')"_s);
    }
    events::TFrmDBdetailTJ list;
    list.FormShow();
    list.edtOLDdept->setText(u"\\\\一车间"_s);
    list.tbQueryClick();
    QCOMPARE(listed(list.QryTable), (QStringList{u"\\\\一车间\\\\甲组"_s, u"\\\\一车间"_s}));
}

// A click on the memo column sets no marker and no sort. Two clicks on the name column give a
// descending sort, which lists 阀, 泵B and 泵A in that order.
void TstStatistics::titleSort()
{
    events::TFrmWXdetailTJ list;
    list.FormShow();
    list.tbQueryClick();
    int name = -1;
    int memo = -1;
    for (int i = 0; i < list.DBGridEh1->columnCount(); ++i) {
        if (list.DBGridEh1->column(i).fieldName == u"F_SETname"_s)
            name = i;
        if (list.DBGridEh1->column(i).fieldName == u"F_memo1"_s)
            memo = i;
    }
    list.DBGridEh1TitleClick(memo);
    QCOMPARE(list.DBGridEh1->sortMarker(memo), grid::SortMarker::None);
    QCOMPARE(list.QryTable.sort(), QString());
    list.DBGridEh1TitleClick(name);
    list.DBGridEh1TitleClick(name);
    QCOMPARE(list.QryTable.sort(), u"F_SETname DESC"_s);
    QCOMPARE(listed(list.QryTable), (QStringList{u"阀"_s, u"泵B"_s, u"泵A"_s}));
}
