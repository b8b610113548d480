/*
 * Tests TFrmCodeMan, the window that edits the named lists of t_code, one list type per page. init
 * opens a fresh database through m_db, and cleanup closes it. Each test stores rows with
 * insertCode, opens the window on a page with openWindow, and drives it with run steps, toolbar
 * clicks or keys. It compares the grid's names, the rows read back by stored() in insertion order,
 * and the messages that ScriptedMessages captured, as "kind:text" through shown(). The page
 * indexes used here are 0 usedept, 1 usestatus, 2 useemp, 3 operemp, 4 unit, 5 filetype, 6 wxtype
 * and 9 pzemp.
 */
#include "tst_codeman.h"

#include "codelisttable.h"
#include "corva.h"
#include "dataset.h"
#include "dmdata.h"
#include "frmcodeman.h"
#include "gridprint.h"
#include "gridprinter.h"
#include "modalrunner.h"
#include "scriptedmessages.h"
#include "shownmessages.h"
#include "templog.h"

#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using codes::TFrmCodeMan;
using corva::ScriptedMessages;

using eqtest::shown;

namespace {

// The two refusals for an empty list; emptyList expects them with different kinds.
const QString NothingToEdit = u"此表为空，没有记录需要修改！"_s;
const QString NothingToDelete = u"此表是空表，不需要删除！"_s;

void insertCode(const QString& type, const QString& name)
{
    db::Params p;
    p.set(u"type"_s, type);
    p.set(u"name"_s, name);
    // The parameters go in bound, so names with quotes are stored exactly as given. The row goes
    // straight in, bypassing the window, which must be opened or refreshed to show it.
    data::dmData->ADOcnn.exec(u"insert into t_code(F_type, F_name) values(:type, :name)"_s, p);
}

// Names of the list type as stored, in key order; "type|name" each when withType.
QStringList stored(const QString& type, bool withType = false)
{
    db::Dataset q(&data::dmData->ADOcnn);
    // F_ID follows insertion order, so rows added by a save come after the rows that were inserted
    // before.
    q.setSql(u"select F_type, F_name from t_code where F_type = :type order by F_ID"_s);
    q.setParam(u"type"_s, type);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out.append(withType ? q.field(0).asString() + u'|' + q.field(1).asString()
                            : q.field(1).asString());
    return out;
}

std::unique_ptr<TFrmCodeMan> openWindow(int page = 0)
{
    auto w = std::make_unique<TFrmCodeMan>();
    // FormShow loads the first page; switching the page afterwards loads that page's list type and
    // rows.
    w->FormShow();
    if (page != 0)
        w->PageControl1->setCurrentIndex(page);
    return w;
}

// Types a name into a row of the grid, as its cell editor does.
void typeIn(TFrmCodeMan& w, int position, const QString& name)
{
    codes::CodeListTable* rows = w.QryTableRows();
    // Goes through the model's setData as the cell editor does. It is refused while browsing, so
    // run enters the edit state first.
    QVERIFY(rows->setData(rows->index(position, 0), name, Qt::EditRole));
}

void select(TFrmCodeMan& w, int position)
{
    w.DBGridEh1->setCurrentIndex(w.QryTableRows()->index(position, 0));
}

// Runs "new:NAME" (add a row and type the name), "rename:POS:NAME" (edit mode, type the name)
// and "save"; the edit state is entered as the first step needs it.
void run(TFrmCodeMan& w, const QStringList& steps)
{
    for (const QString& step : steps) {
        if (step.startsWith(u"new:"_s)) {
            // From browse state, tbNewClick both enters the edit state and adds a row; once
            // editing, rows are appended directly. Either way the name goes into the last row.
            if (w.IsBrowseState())
                w.tbNewClick();
            else
                w.QryTableRows()->appendRow();
            typeIn(w, w.QryTableRows()->count() - 1, step.mid(4));
        } else if (step.startsWith(u"rename:"_s)) {
            if (w.IsBrowseState())
                w.tbEditClick();
            // The name is everything after the second colon, so a name may itself contain colons;
            // for example "rename:0:a:b" gives "a:b". Steps that match none of the forms are
            // skipped.
            typeIn(w, step.section(u':', 1, 1).toInt(), step.section(u':', 2));
        } else if (step == u"save"_s) {
            w.tbSaveClick();
        }
    }
}

} // namespace

void TstCodeMan::init()
{
    // A failed open fails this test before it runs; cleanup still closes the database and clears
    // data::dmData.
    QVERIFY(m_db.open());
}

void TstCodeMan::cleanup()
{
    m_db.close();
}

void TstCodeMan::form()
{
    insertCode(u"usedept"_s, u"财务部"_s);
    auto w = openWindow();
    QCOMPARE(w->windowTitle(), u"选项设置..."_s);
    const QList<codes::CodeListType>& types = codes::CodeListTypes();
    QCOMPARE(w->PageControl1->count(), types.size());
    // Each page is named "t" plus its list type and captioned as in CodeListTypes, in the same
    // order.
    for (int i = 0; i < types.size(); ++i) {
        QCOMPARE(w->PageControl1->widget(i)->objectName(), types.at(i).page);
        QCOMPARE(types.at(i).page, u't' + types.at(i).type);
        QCOMPARE(w->PageControl1->tabText(i), types.at(i).caption);
    }
    QCOMPARE(w->PageControl1->currentIndex(), 0);
    QCOMPARE(w->FListType, u"usedept"_s);
    QCOMPARE(w->QryTable->sql(), u"Select * From t_code where F_type = 'usedept' "_s);
    QCOMPARE(w->QryTableRows()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             u"使用部门"_s);
    QCOMPARE(w->QryTableRows()->names(), QStringList{u"财务部"_s});
    QCOMPARE(w->DBGridEh1->columnWidth(0), 208);
    for (QToolButton* b : {w->tbNew, w->tbEdit, w->tbDel, w->tbPrint, w->tbRefresh, w->tbExit})
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(!w->tbSave->isEnabled());
    QVERIFY(!w->tbCancel->isEnabled());
    QVERIFY(w->PageControl1->tabBar()->isEnabled());
    // Read-only while browsing.
    QVERIFY(!(w->QryTableRows()->flags(w->QryTableRows()->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!w->QryTableRows()->setData(w->QryTableRows()->index(0, 0), u"x"_s, Qt::EditRole));

    // "打印" previews the list with the page's title and the print date.
    int previews = 0;
    {
        // Counts print preview dialogs and rejects each one, so nothing is printed.
        widgets::ScopedModalHandler answer([&](QDialog& dialog) {
            previews += qobject_cast<QPrintPreviewDialog*>(&dialog) != nullptr;
            return int(QDialog::Rejected);
        });
        w->tbPrintClick();
    }
    QCOMPARE(previews, 1);
    const grid::GridPrinter& printer = data::pDBGgrid();
    QCOMPARE(printer.titleLines, (QStringList{QString(), u"使用部门设置"_s, QString()}));
    QCOMPARE(printer.pageFooterRight,
             u"打印日期："_s + QDate::currentDate().toString(u"yyyy年MM月dd日"_s));
    const QList<grid::PrintedPage> pages =
        printer.layout(grid::PrintTable::fromView(*w->DBGridEh1), QRectF(10, 10, 190, 277));
    QCOMPARE(pages.size(), 1);
    QStringList printed;
    for (const grid::PrintedText& text : pages.first().texts)
        if (text.role == grid::PrintedText::ColumnTitle || text.role == grid::PrintedText::Cell)
            printed.append(text.text);
    QCOMPARE(printed, (QStringList{u"使用部门"_s, u"财务部"_s}));

    w->tbNewClick();
    QVERIFY(!w->IsBrowseState());
    // In the edit state only Save and Cancel stay enabled, and the tab bar is locked so the page
    // cannot change.
    for (QToolButton* b : {w->tbNew, w->tbEdit, w->tbDel, w->tbRefresh, w->tbExit, w->tbPrint})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(w->tbSave->isEnabled());
    QVERIFY(w->tbCancel->isEnabled());
    QVERIFY(!w->PageControl1->tabBar()->isEnabled());
    QCOMPARE(w->QryTableRows()->count(), 2);
    // The new row is appended after the stored one and becomes the current row.
    QCOMPARE(w->CurrentRow(), 1);
}

void TstCodeMan::perListType_data()
{
    QTest::addColumn<int>("page");
    // One data row per list type, named after the type, so every page gets the same run.
    for (int i = 0; i < codes::CodeListTypes().size(); ++i)
        QTest::newRow(qPrintable(codes::CodeListTypes().at(i).type)) << i;
}

void TstCodeMan::perListType()
{
    QFETCH(int, page);
    const codes::CodeListType& t = codes::CodeListTypes().at(page);
    // A row of another type must stay hidden on this page and survive the delete.
    const QString other = page == 0 ? u"unit"_s : u"usedept"_s;
    insertCode(other, u"别的"_s);
    ScriptedMessages messages;
    auto w = openWindow(page);
    QCOMPARE(w->FListType, t.type);
    QCOMPARE(w->QryTable->sql(), u"Select * From t_code where F_type = '"_s + t.type + u"' "_s);
    QCOMPARE(w->QryTableRows()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             t.caption);
    QVERIFY(w->QryTableRows()->isEmpty());

    run(*w, {u"new:甲"_s, u"new:乙"_s, u"save"_s});
    QCOMPARE(stored(t.type, true), (QStringList{t.type + u"|甲"_s, t.type + u"|乙"_s}));
    QVERIFY(w->IsBrowseState());
    QCOMPARE(w->QryTableRows()->names(), (QStringList{u"甲"_s, u"乙"_s}));

    run(*w, {u"rename:0:丙"_s, u"save"_s});
    QCOMPARE(stored(t.type), (QStringList{u"丙"_s, u"乙"_s}));

    messages.pushAnswer(corva::Yes);
    select(*w, 1);
    w->tbDelClick();
    // The delete question quotes the page caption and the name of the current row; the queued Yes
    // confirms it.
    QCOMPARE(shown(messages), QStringList{u"1:真的要删除 \""_s + t.caption + u"\"乙吗？"_s});
    QCOMPARE(stored(t.type), QStringList{u"丙"_s});
    QCOMPARE(w->QryTableRows()->names(), QStringList{u"丙"_s});
    QCOMPARE(stored(other), QStringList{u"别的"_s});
}

void TstCodeMan::storedExactly_data()
{
    QTest::addColumn<QString>("name");
    // Quotes, SQL text, backslashes, pattern characters and surrounding blanks must all come back
    // unchanged through a new row, a rename, a save and a refresh.
    QTest::newRow("quote") << u"O'Brien"_s;
    QTest::newRow("doubled quotes") << u"it''s"_s;
    QTest::newRow("ends the literal") << u"x'); delete from t_code; --"_s;
    QTest::newRow("backslashes") << u"\\\\srv\\a\\"_s;
    QTest::newRow("double quotes") << u"\"引号\""_s;
    QTest::newRow("chinese") << u"设备管理科（二）"_s;
    QTest::newRow("pattern characters") << u"50%_off"_s;
    QTest::newRow("blanks kept") << u"  前后空格 "_s;
}

void TstCodeMan::storedExactly()
{
    QFETCH(QString, name);
    insertCode(u"useemp"_s, u"旧"_s);
    ScriptedMessages messages;
    auto w = openWindow(2);
    run(*w, {u"new:"_s + name, u"save"_s});
    run(*w, {u"rename:0:"_s + name + u"2"_s, u"save"_s});
    QCOMPARE(shown(messages), QStringList{});
    // The stored row "旧" is row 0, so the rename hits it, and in F_ID order it still comes before
    // the new row holding name.
    QCOMPARE(stored(u"useemp"_s), (QStringList{name + u"2"_s, name}));
    w->tbRefreshClick();
    QCOMPARE(w->QryTableRows()->names(), (QStringList{name + u"2"_s, name}));
}

void TstCodeMan::emptyList_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("message");
    QTest::newRow("修改") << true << u"3:"_s + NothingToEdit;
    QTest::newRow("删除") << false << u"0:"_s + NothingToDelete;
}

void TstCodeMan::emptyList()
{
    QFETCH(bool, edit);
    QFETCH(QString, message);
    ScriptedMessages messages;
    auto w = openWindow();
    // Edit and Delete on an empty list each show a refusal of a different kind and leave the
    // window browsing and read-only.
    edit ? w->tbEditClick() : w->tbDelClick();
    QCOMPARE(shown(messages), QStringList{message});
    QVERIFY(w->IsBrowseState());
    QVERIFY(!w->QryTableRows()->isEditable());
}

void TstCodeMan::deleteAnsweredNo()
{
    insertCode(u"unit"_s, u"台"_s);
    insertCode(u"unit"_s, u"套"_s);
    ScriptedMessages messages;
    messages.pushAnswer(corva::No);
    auto w = openWindow(4);
    select(*w, 1);
    w->tbDelClick();
    // Answering No keeps both rows, in the database and in the grid.
    QCOMPARE(shown(messages), QStringList{u"1:真的要删除 \"单    位\"套吗？"_s});
    QCOMPARE(stored(u"unit"_s), (QStringList{u"台"_s, u"套"_s}));
    QCOMPARE(w->QryTableRows()->names(), (QStringList{u"台"_s, u"套"_s}));
}

void TstCodeMan::cancelRestores()
{
    insertCode(u"usestatus"_s, u"在用"_s);
    insertCode(u"usestatus"_s, u"闲置"_s);
    ScriptedMessages messages;
    auto w = openWindow(1);
    // Two new rows and a rename are pending when Cancel is pressed.
    run(*w, {u"new:报废"_s, u"new:维修中"_s, u"rename:0:停用"_s});
    QCOMPARE(w->QryTableRows()->count(), 4);
    w->tbCancelClick();
    QVERIFY(w->IsBrowseState());
    QVERIFY(!w->QryTableRows()->isEditable());
    QCOMPARE(w->QryTableRows()->names(), (QStringList{u"在用"_s, u"闲置"_s}));
    QVERIFY(!w->QryTableRows()->hasPendingChanges());
    // Nothing of the dropped changes reaches the database later.
    run(*w, {u"rename:1:封存"_s, u"save"_s});
    QCOMPARE(stored(u"usestatus"_s), (QStringList{u"在用"_s, u"封存"_s}));
    QCOMPARE(shown(messages), QStringList{});
}

void TstCodeMan::saveStampsType()
{
    // Types compare without case, so the page also shows rows stored with another spelling.
    insertCode(u"UNIT"_s, u"台"_s);
    insertCode(u"Unit"_s, u"只"_s);
    auto w = openWindow(4);
    QCOMPARE(w->QryTableRows()->names(), (QStringList{u"台"_s, u"只"_s}));
    run(*w, {u"new:套"_s, u"save"_s});
    // After the save, every row of the page is stored with the type "unit", including the two
    // inserted as "UNIT" and "Unit".
    QCOMPARE(stored(u"unit"_s, true), (QStringList{u"unit|台"_s, u"unit|只"_s, u"unit|套"_s}));
}

void TstCodeMan::refusals_data()
{
    QTest::addColumn<QStringList>("seed");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("message");
    // 51 characters, one more than the 50 that accepted_data shows being stored.
    const QString tooLong = QString(51, u'长');
    QTest::newRow("new too long") << QStringList{} << QStringList{u"new:"_s + tooLong}
                                  << u"2:名称“"_s + tooLong + u"”太长，最多只能有50个字符！"_s;
    QTest::newRow("rename too long") << QStringList{u"A"_s} << QStringList{u"rename:0:"_s + tooLong}
                                     << u"2:名称“"_s + tooLong + u"”太长，最多只能有50个字符！"_s;
}

void TstCodeMan::refusals()
{
    QFETCH(QStringList, seed);
    QFETCH(QStringList, steps);
    QFETCH(QString, message);
    for (const QString& name : seed)
        insertCode(u"usedept"_s, name);
    ScriptedMessages messages;
    auto w = openWindow();
    // A valid new row and a save follow the refused step. The single expected message and the
    // unchanged stored rows show that the save stores none of the batch, and the window stays in
    // the edit state for the user to correct.
    run(*w, steps + QStringList{u"new:无关"_s, u"save"_s});
    QCOMPARE(shown(messages), QStringList{message});
    QCOMPARE(stored(u"usedept"_s), seed);
    QVERIFY2(!w->IsBrowseState(), "the user corrects the row or cancels");
    QVERIFY(w->tbSave->isEnabled());
}

void TstCodeMan::accepted_data()
{
    QTest::addColumn<QStringList>("seed");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("result");
    // Each row stores seed names, runs the steps, saves, and expects no message and the result in
    // the database and the grid. Names are neither trimmed nor checked for uniqueness or letter
    // case, and two rows may swap names in one save.
    QTest::newRow("50 characters") << QStringList{} << QStringList{u"new:"_s + QString(50, u'长')}
                                   << QStringList{QString(50, u'长')};
    // Blank and repeated names are stored; the drop-downs hide blanks and show a name once.
    QTest::newRow("blank new rows are stored")
        << QStringList{u"A"_s} << QStringList{u"new:"_s, u"new:B"_s, u"new:  "_s}
        << QStringList{u"A"_s, QString(), u"B"_s, u"  "_s};
    QTest::newRow("rename to blank") << QStringList{u"A"_s, u"B"_s} << QStringList{u"rename:0:  "_s}
                                     << QStringList{u"  "_s, u"B"_s};
    QTest::newRow("new, other case") << QStringList{u"Alpha"_s} << QStringList{u"new:ALPHA"_s}
                                     << QStringList{u"Alpha"_s, u"ALPHA"_s};
    QTest::newRow("new, blanks around") << QStringList{u"Alpha"_s} << QStringList{u"new: Alpha "_s}
                                        << QStringList{u"Alpha"_s, u" Alpha "_s};
    QTest::newRow("two new alike")
        << QStringList{} << QStringList{u"new:x"_s, u"new:x"_s} << QStringList{u"x"_s, u"x"_s};
    QTest::newRow("rename onto another")
        << QStringList{u"A"_s, u"B"_s} << QStringList{u"rename:1:a"_s}
        << QStringList{u"A"_s, u"a"_s};
    QTest::newRow("stored duplicates do not block")
        << QStringList{u"A"_s, u"a"_s, u"C"_s} << QStringList{u"rename:2:D"_s}
        << QStringList{u"A"_s, u"a"_s, u"D"_s};
    QTest::newRow("letter case of one name")
        << QStringList{u"abc"_s} << QStringList{u"rename:0:ABC"_s} << QStringList{u"ABC"_s};
    QTest::newRow("names swapped")
        << QStringList{u"A"_s, u"B"_s} << QStringList{u"rename:0:B"_s, u"rename:1:A"_s}
        << QStringList{u"B"_s, u"A"_s};
}

void TstCodeMan::accepted()
{
    QFETCH(QStringList, seed);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, result);
    for (const QString& name : seed)
        insertCode(u"usedept"_s, name);
    ScriptedMessages messages;
    auto w = openWindow();
    run(*w, steps + QStringList{u"save"_s});
    QCOMPARE(shown(messages), QStringList{});
    QVERIFY(w->IsBrowseState());
    QCOMPARE(stored(u"usedept"_s), result);
    QCOMPARE(w->QryTableRows()->names(), result);
}

void TstCodeMan::conflicts_data()
{
    QTest::addColumn<QString>("otherClient");
    QTest::newRow("deleted") << u"delete from t_code where F_name = 'A'"_s;
    QTest::newRow("renamed") << u"update t_code set F_name = 'X' where F_name = 'A'"_s;
}

void TstCodeMan::conflicts()
{
    QFETCH(QString, otherClient);
    insertCode(u"wxtype"_s, u"A"_s);
    insertCode(u"wxtype"_s, u"B"_s);
    ScriptedMessages messages;
    auto w = openWindow(6);
    // Both changes are pending when the other client's statement changes or deletes row A
    // underneath them.
    run(*w, {u"new:C"_s, u"rename:0:A2"_s});
    data::dmData->ADOcnn.exec(otherClient);
    // Read after the other client's change, so it is what the database holds when the save is
    // refused: ["B"] for the delete, ["X","B"] for the rename.
    const QStringList before = stored(u"wxtype"_s);
    w->tbSaveClick();
    // The refused save names the row that was changed elsewhere, stores nothing, and returns to
    // browse state with the edits still in the grid.
    QCOMPARE(shown(messages), QStringList{u"3:“A”已被其他用户修改或删除，请刷新后重试！"_s});
    QCOMPARE(stored(u"wxtype"_s), before);
    // Browse state with the changes still pending; refresh drops them.
    QVERIFY(w->IsBrowseState());
    QCOMPARE(w->QryTableRows()->names(), (QStringList{u"A2"_s, u"B"_s, u"C"_s}));
    w->tbRefreshClick();
    QCOMPARE(w->QryTableRows()->names(), before);
}

void TstCodeMan::failedDeleteStaysPending()
{
    insertCode(u"filetype"_s, u"图纸"_s);
    insertCode(u"filetype"_s, u"说明书"_s);
    ScriptedMessages messages;
    messages.pushAnswer(corva::Yes);
    auto w = openWindow(5);
    db::Connection& cnn = data::dmData->ADOcnn;
    // The table is renamed away, so the confirmed delete fails at the database; it is renamed back
    // before anything is checked.
    cnn.exec(u"alter table t_code rename to t_code_away"_s);
    w->tbDelClick();
    cnn.exec(u"alter table t_code_away rename to t_code"_s);
    // Two messages: the delete question, then the database error.
    QCOMPARE(messages.log().size(), 2);
    QCOMPARE(messages.log().at(1).kind, int(corva::Error));
    QVERIFY(!messages.log().at(1).text.isEmpty());
    QVERIFY(w->IsBrowseState());
    // The grid already drops the row while the database keeps it, because the delete is still
    // pending.
    QCOMPARE(w->QryTableRows()->names(), QStringList{u"说明书"_s});
    QCOMPARE(stored(u"filetype"_s), (QStringList{u"图纸"_s, u"说明书"_s}));
    // The next save sends it.
    run(*w, {u"rename:0:说明"_s, u"save"_s});
    QCOMPARE(stored(u"filetype"_s), QStringList{u"说明"_s});
}

void TstCodeMan::failedSaveIsLogged()
{
    insertCode(u"filetype"_s, u"图纸"_s);
    // Captures the application log for the duration of this test.
    eqtest::TemporaryLog log;
    ScriptedMessages messages;
    auto w = openWindow(5);
    run(*w, {u"new:说明书"_s});
    db::Connection& cnn = data::dmData->ADOcnn;
    cnn.exec(u"alter table t_code rename to t_code_away"_s);
    w->tbSaveClick();
    cnn.exec(u"alter table t_code_away rename to t_code"_s);
    // The changes stay pending; the first statement of their batch is the one that failed.
    const QStringList statements = w->QryTableRows()->batchStatements();
    QVERIFY(!statements.isEmpty());

    // The user sees the database's message; the log has it too, with the statement.
    QCOMPARE(messages.log().size(), 1);
    const QString shownText = messages.log().first().text;
    // Only the first line of the shown text is searched for, since the log line holds the
    // database's message on a single line.
    const QString backendFirstLine = shownText.section(u'\n', 0, 0).trimmed();
    QVERIFY(!backendFirstLine.isEmpty());
    const QStringList lines = log.text().split(u'\n');
    // The logged line must carry the eq.codes category, the database's message and the first
    // pending statement, at warning level.
    const auto logged = std::find_if(lines.cbegin(), lines.cend(), [&](const QString& line) {
        return line.contains(u" eq.codes: "_s) && line.contains(backendFirstLine)
               && line.contains(statements.first().trimmed());
    });
    QVERIFY2(logged != lines.cend(), qPrintable(log.text()));
    QVERIFY(logged->contains(u" warning "_s));
}

void TstCodeMan::keys_data()
{
    // editing starts with a new row "B" pending. used is what FormKeyDown returns. The last three
    // columns give the state, the grid's names and the stored names afterwards.
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("used");
    QTest::addColumn<bool>("browseAfter");
    QTest::addColumn<QStringList>("namesAfter");
    QTest::addColumn<QStringList>("storedAfter");
    const int ctrl = Qt::ControlModifier;
    const QStringList one{u"A"_s};
    const QStringList typed{u"A"_s, u"B"_s};
    // Ctrl+A in browse state adds an empty row and enters editing. While editing it is not used
    // and changes nothing.
    QTest::newRow("Ctrl+A adds") << false << int(Qt::Key_A) << ctrl << true << false
                                 << QStringList{u"A"_s, u""_s} << one;
    QTest::newRow("Ctrl+E edits") << false << int(Qt::Key_E) << ctrl << true << false << one << one;
    QTest::newRow("Ctrl+A while editing")
        << true << int(Qt::Key_A) << ctrl << false << false << typed << one;
    QTest::newRow("Ctrl+S saves") << true << int(Qt::Key_S) << ctrl << true << true << typed
                                  << typed;
    QTest::newRow("Ctrl+S while browsing")
        << false << int(Qt::Key_S) << ctrl << false << true << one << one;
    QTest::newRow("Escape cancels")
        << true << int(Qt::Key_Escape) << 0 << true << true << one << one;
    // Delete while editing is not used; it asks nothing and removes nothing.
    QTest::newRow("Delete while editing")
        << true << int(Qt::Key_Delete) << 0 << false << false << typed << one;
}

void TstCodeMan::keys()
{
    QFETCH(bool, editing);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, used);
    QFETCH(bool, browseAfter);
    QFETCH(QStringList, namesAfter);
    QFETCH(QStringList, storedAfter);
    insertCode(u"usedept"_s, u"A"_s);
    ScriptedMessages messages;
    auto w = openWindow();
    if (editing)
        run(*w, {u"new:B"_s});
    // Calls the window's key handler directly, without a shown window, so only its own handling is
    // tested.
    QCOMPARE(w->FormKeyDown(key, Qt::KeyboardModifiers(modifiers)), used);
    QCOMPARE(w->IsBrowseState(), browseAfter);
    QCOMPARE(w->QryTableRows()->names(), namesAfter);
    QCOMPARE(stored(u"usedept"_s), storedAfter);
    QCOMPARE(shown(messages), QStringList{});
}

void TstCodeMan::typingInTheGrid()
{
    insertCode(u"usedept"_s, u"A"_s);
    ScriptedMessages messages;
    TFrmCodeMan w;
    w.show();
    // The window must be exposed and active, so that the key clicks reach the cell editor and the
    // grid.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QCOMPARE(w.QryTableRows()->names(), QStringList{u"A"_s});

    // Ctrl+S in the open cell editor saves what was typed.
    w.tbNewClick();
    // tbNewClick opens an editor on the new row's cell; Ctrl+S pressed in that editor saves the
    // typed text.
    QWidget* editor = w.DBGridEh1->indexWidget(w.DBGridEh1->currentIndex());
    QVERIFY(editor);
    QTest::keyClicks(editor, u"B'c"_s);
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(w.IsBrowseState());
    QCOMPARE(stored(u"usedept"_s), (QStringList{u"A"_s, u"B'c"_s}));

    // While editing, moving down from the last row appends one; Escape on the grid cancels.
    w.tbEditClick();
    w.DBGridEh1->setFocus();
    select(w, 1);
    // Moving down from the last row while editing appends a third row and moves to it; Escape then
    // cancels it.
    QTest::keyClick(w.DBGridEh1, Qt::Key_Down);
    QCOMPARE(w.QryTableRows()->count(), 3);
    QCOMPARE(w.CurrentRow(), 2);
    QTest::keyClick(w.DBGridEh1, Qt::Key_Escape);
    QVERIFY(w.IsBrowseState());
    QCOMPARE(w.QryTableRows()->count(), 2);

    // Enter moves on instead of acting on the grid; Delete asks about the current row.
    QVERIFY(w.DBGridEh1->hasFocus());
    // Return moves the focus off the grid, so the grid's own key handling does not get it.
    QTest::keyClick(w.DBGridEh1, Qt::Key_Return);
    QVERIFY(!w.DBGridEh1->hasFocus());
    messages.pushAnswer(corva::No);
    select(w, 0);
    // Delete on the grid asks about the current row; the queued No keeps it.
    QTest::keyClick(w.DBGridEh1, Qt::Key_Delete);
    QCOMPARE(shown(messages), QStringList{u"1:真的要删除 \"使用部门\"A吗？"_s});
}

void TstCodeMan::pageLockedWhileEditing()
{
    insertCode(u"usedept"_s, u"A"_s);
    insertCode(u"operemp"_s, u"张三"_s);
    auto w = openWindow();
    run(*w, {u"new:B"_s});
    // Switching pages while editing is undone: the page, list type and pending rows stay.
    w->PageControl1->setCurrentIndex(3);
    QCOMPARE(w->PageControl1->currentIndex(), 0);
    QCOMPARE(w->FListType, u"usedept"_s);
    QCOMPARE(w->QryTableRows()->names(), (QStringList{u"A"_s, u"B"_s}));
    w->tbCancelClick();
    // After Cancel the switch takes effect and loads the other type's rows.
    w->PageControl1->setCurrentIndex(3);
    QCOMPARE(w->FListType, u"operemp"_s);
    QCOMPARE(w->QryTableRows()->names(), QStringList{u"张三"_s});
}

void TstCodeMan::refreshShowsOtherClients()
{
    insertCode(u"pzemp"_s, u"李四"_s);
    auto w = openWindow(9);
    insertCode(u"pzemp"_s, u"王五"_s);
    // The grid keeps the rows it loaded until Refresh reads the table again.
    QCOMPARE(w->QryTableRows()->names(), QStringList{u"李四"_s});
    w->tbRefreshClick();
    QCOMPARE(w->QryTableRows()->names(), (QStringList{u"李四"_s, u"王五"_s}));
}

void TstCodeMan::manageCodeLists()
{
    insertCode(u"usedept"_s, u"财务部"_s);
    QWidget owner;
    QStringList seen;
    // ManageCodeLists runs the window as a modal dialog owned by owner. The handler records its
    // title, its names and its parent, then checks that Escape rejects it exactly once.
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        auto* w = qobject_cast<TFrmCodeMan*>(&dialog);
        if (!w)
            return int(QDialog::Rejected);
        w->show(); // as exec() would
        seen << w->windowTitle() << w->QryTableRows()->names();
        seen << QString::number(w->parentWidget() == &owner);
        QSignalSpy rejected(w, &QDialog::rejected);
        w->FormKeyDown(Qt::Key_Escape, Qt::NoModifier);
        seen << QString::number(rejected.count());
        return w->result();
    });
    codes::ManageCodeLists(&owner);
    QCOMPARE(seen, (QStringList{u"选项设置..."_s, u"财务部"_s, u"1"_s, u"1"_s}));
    // No TFrmCodeMan is left under owner once ManageCodeLists returns.
    QVERIFY(owner.findChildren<TFrmCodeMan*>().isEmpty());
}
