/*
 * Drives the operator list window (TfrmOperGl), the operator editor (TFrmLimitGl) and the password
 * window (TfrmModPass) through their slots and widgets. It then checks two things: the messages
 * caught by ScriptedMessages, and the rows left in OperList and OperLimit. Each test's init builds
 * a fresh OperatorsDb fixture that already holds admin; init adds zhang and li with a few rights,
 * and cleanup drops the fixture, so no test sees another's writes. Modal runs are answered by a
 * ScopedModalHandler lambda, which inspects the open editor, changes it and saves from inside the
 * modal call. The helpers read through data::dmData's connection, so they see what the windows
 * committed.
 */
#include "tst_operatoradmin.h"

#include "appvalues.h"
#include "checklist.h"
#include "corva.h"
#include "dataset.h"
#include "dbgrideh.h"
#include "dmdata.h"
#include "fixture.h"
#include "frmlimitgl.h"
#include "frmmodpass.h"
#include "frmopergl.h"
#include "modalrunner.h"
#include "operatorstore.h"
#include "rights.h"
#include "scriptedmessages.h"
#include "shownmessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using corva::ScriptedMessages;
using operators::TFrmLimitGl;
using operators::TfrmOperGl;

using eqtest::shown;

namespace {

// A right name containing a single quote, so every statement that embeds a right name meets a
// quote. init adds it to Limits with the quote doubled.
const QString QuotedRight = u"特殊'权限"_s;

// Runs the query on the application's connection and returns the first column of every row as
// text, in the order the query yields. A query with no rows gives an empty list.
QStringList column(const QString& sql)
{
    db::Dataset q(&data::dmData->ADOcnn);
    q.setSql(sql);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out.append(q.field(0).asString());
    return out;
}

QStringList sorted(QStringList rows)
{
    // Sorting lets two row lists be compared whatever order the database returned them in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The stored operators in key order.
QStringList operatorNames()
{
    return column(u"select F_Name from OperList order by F_ID"_s);
}

// Every OperLimit row as "operator|right", sorted.
QStringList rightRows()
{
    // Each row becomes one string, e.g. zhang holding 修改 gives "zhang|修改".
    return sorted(column(u"select F_OperName || '|' || F_lmtName from OperLimit"_s));
}

// Builds the strings rightRows would return for one operator holding exactly these rights, e.g.
// ("li", {新增}) gives {"li|新增"}. An empty rights list gives no rows.
QStringList rightsOf(const QString& name, const QStringList& rights)
{
    QStringList rows;
    for (const QString& right : rights)
        rows.append(name + u'|' + right);
    return sorted(rows);
}

QString storedPassword(const QString& name)
{
    // Decodes the stored column with corva::GetPass, so tests compare against the plain text that
    // was typed; rawPassword below returns the column as stored.
    return corva::GetPass(data::dmData->LookupText(
        u"select F_PassWord from OperList where F_Name = '"_s + name + u"'"_s));
}

QString rawPassword(const QString& name)
{
    // Used where the column holds text the windows cannot read, to check it was left exactly as
    // written.
    return data::dmData->LookupText(u"select F_PassWord from OperList where F_Name = '"_s + name
                                    + u"'"_s);
}

// Another program's text in the password column: nothing SavePass wrote.
const QString ForeignPassword = u"plain-old"_s;

void storeForeignPassword(const QString& name)
{
    // Writes the column directly, bypassing the windows, so the editor and the password window
    // then meet a stored password that the tests expect them to treat as unreadable.
    data::dmData->ADOcnn.exec(u"update OperList set F_PassWord = '"_s + ForeignPassword
                              + u"' where F_Name = '"_s + name + u"'"_s);
}

void tick(TFrmLimitGl& editor, const QStringList& rights)
{
    // Every checklist row is set, unchecked when its text is not in rights, so earlier ticks are
    // cleared. Names in rights that the checklist lacks are ignored.
    for (int i = 0; i < editor.clbOperLimt->count(); ++i)
        editor.clbOperLimt->setChecked(i, rights.contains(editor.clbOperLimt->item(i)->text()));
}

// The list open on every operator, standing on the one of that name.
void standOn(TfrmOperGl& list, const QString& name)
{
    // Ticking CheckBox1 first makes the list include disabled operators, so any operator can be
    // stood on.
    list.CheckBox1->setChecked(true);
    list.RefreshOperatorList(name);
    // On failure QCOMPARE returns from this helper only, but the failure is already recorded for
    // the calling test.
    QCOMPARE(list.QryOperList.field(u"F_Name"_s).asString(), name);
}

// Fails the test when a window would open.
int noWindow(QDialog& dialog)
{
    qWarning("unexpected window %s", dialog.metaObject()->className());
    // QFAIL expands to a return from the enclosing function, which must return void. Wrapping it
    // in a lambda records the failure while this function still returns a dialog result.
    [] { QFAIL("a window opened"); }();
    return QDialog::Rejected;
}

} // namespace

// Defined out of line because the header only forward-declares eqtest::OperatorsDb, and destroying
// the unique_ptr needs the complete type.
TstOperatorAdmin::TstOperatorAdmin() = default;
TstOperatorAdmin::~TstOperatorAdmin() = default;

void TstOperatorAdmin::init()
{
    // Every test starts on a new database. In it zhang has password z and li has none; zhang holds
    // two rights and li holds one.
    m_db = std::make_unique<eqtest::OperatorsDb>();
    // A fixture that failed to open stops the test here, before any operator is added.
    QVERIFY(m_db->isValid());
    m_db->addOperator(u"zhang"_s, u"z"_s);
    m_db->addOperator(u"li"_s, QString());
    m_db->grant(u"zhang"_s, u"用户权限"_s);
    m_db->grant(u"zhang"_s, u"修改"_s);
    m_db->grant(u"li"_s, u"新增"_s);
    // Doubling the quote is the SQL escape for a literal quote. The row puts QuotedRight among the
    // rights the editor's checklist offers.
    m_db->dm().ADOcnn.exec(u"insert into Limits(F_code,F_name,F_flag) values('999','"_s
                           + QString(QuotedRight).replace(u"'"_s, u"''"_s) + u"',1)"_s);
}

void TstOperatorAdmin::cleanup()
{
    // Releasing the fixture between tests discards everything the test wrote.
    m_db.reset();
}

void TstOperatorAdmin::addOperators_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<QString>("stored");

    // The name typed with blanks is stored as wang, so the editor trims names.
    QTest::newRow("name trimmed") << u"  wang  "_s << u"w"_s
                                  << QStringList{u"用户权限"_s, u"设备入库单"_s} << u"wang"_s;
    // Quotes in both the name and a right reach the insert of the operator and the inserts of its
    // rights.
    QTest::newRow("quotes in the name and a right")
        << u"O'Brien"_s << QString() << QStringList{QuotedRight, u"修改"_s} << u"O'Brien"_s;
    // The password keeps its blanks: the decoded column must equal " p w " exactly, unlike the
    // trimmed name.
    QTest::newRow("password blanks kept") << u"zhao"_s << u" p w "_s << QStringList{} << u"zhao"_s;
}

void TstOperatorAdmin::addOperators()
{
    QFETCH(QString, typed);
    QFETCH(QString, password);
    QFETCH(QStringList, rights);
    QFETCH(QString, stored);

    // Catches every message box instead of showing it; shown() returns what was caught.
    ScriptedMessages messages;
    TfrmOperGl list;
    list.RefreshOperatorList();
    TFrmLimitGl editor(&list);
    editor.FillRights();
    // Mode 0 is the add mode; mode 1, used elsewhere, edits the operator the list stands on.
    editor.LoadOperator(0);
    editor.cbbName->setEditText(typed);
    editor.edtPassWord->setText(password);
    editor.edtRepPass->setText(password);
    editor.Mem1->setPlainText(u"说明"_s);
    tick(editor, rights);
    // Saves the editor's contents as a new operator together with the ticked rights.
    editor.BitBtn1Click();

    QCOMPARE(shown(messages), QStringList{});
    // The new operator comes last because the list query orders by F_ID.
    QCOMPARE(operatorNames(), (QStringList{u"admin"_s, u"zhang"_s, u"li"_s, stored}));
    QCOMPARE(storedPassword(stored), password);
    QCOMPARE(rightRows(), sorted(rightsOf(u"zhang"_s, {u"用户权限"_s, u"修改"_s})
                                 + rightsOf(u"li"_s, {u"新增"_s}) + rightsOf(stored, rights)));
    // The editor stays open for the next operator, emptied; the list stands on the new one.
    QCOMPARE(editor.result(), int(QDialog::Rejected));
    QCOMPARE(editor.cbbName->currentText(), QString());
    QCOMPARE(editor.edtPassWord->text(), QString());
    QCOMPARE(editor.CheckedRights(), QStringList{});
    // The list reloads after the save and moves onto the new operator's row.
    QCOMPARE(list.QryOperList.field(u"F_Name"_s).asString(), stored);
}

void TstOperatorAdmin::editorRefusals_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");

    const QString duplicate = u"0:操作员名称重复，请重新输入！"_s;
    QTest::newRow("blank name") << 0 << u"   "_s << QString() << QString()
                                << u"0:操作员名称不能为空！"_s;
    // The confirmation is compared untrimmed, so "abc" and "abc " differ.
    QTest::newRow("confirmation with a trailing blank")
        << 0 << u"wang"_s << u"abc"_s << u"abc "_s << u"0:验正码不正确，请重新确认输入！"_s;
    // The duplicate check trims and ignores case: " ZHANG " collides with zhang.
    QTest::newRow("name differing only in case")
        << 0 << u" ZHANG "_s << QString() << QString() << duplicate;
    // In edit mode on zhang, renaming to Li collides with li; the passwords match, so only the
    // name is refused.
    QTest::newRow("rename onto another operator") << 1 << u"Li"_s << u"z"_s << u"z"_s << duplicate;
}

void TstOperatorAdmin::editorRefusals()
{
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);

    ScriptedMessages messages;
    TfrmOperGl list;
    standOn(list, u"zhang"_s);
    TFrmLimitGl editor(&list);
    editor.FillRights();
    editor.LoadOperator(mode);
    editor.cbbName->setEditText(typed);
    editor.edtPassWord->setText(password);
    editor.edtRepPass->setText(confirmation);
    // Each row must be refused before anything is written.
    editor.BitBtn1Click();

    QCOMPARE(shown(messages), QStringList{message});
    // The three checks below show the database is exactly as init left it.
    QCOMPARE(operatorNames(), (QStringList{u"admin"_s, u"zhang"_s, u"li"_s}));
    QCOMPARE(storedPassword(u"zhang"_s), u"z"_s);
    QCOMPARE(rightRows(), sorted(rightsOf(u"zhang"_s, {u"用户权限"_s, u"修改"_s})
                                 + rightsOf(u"li"_s, {u"新增"_s})));
    // The typed name stays in the box, so the user can correct it.
    QCOMPARE(editor.cbbName->currentText(), typed);
}

void TstOperatorAdmin::editLoadsAndReplacesRights()
{
    // F_Mem and F_xtFlag are set outside the windows, so the editor must load them from the row
    // itself.
    m_db->dm().ADOcnn.exec(
        u"update OperList set F_Mem = '老员工', F_xtFlag = 1 where F_Name = 'zhang'"_s);
    ScriptedMessages messages;
    TfrmOperGl list;
    standOn(list, u"zhang"_s);
    QCOMPARE(list.DBMemo1->toPlainText(), u"老员工"_s);

    TFrmLimitGl editor(&list);
    // EditOperator runs the editor modally. The handler acts as the user while the editor is open,
    // and its return value becomes EditOperator's result.
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        // The checks sit in their own lambda because a failing QCOMPARE returns from it. The
        // handler then goes on to save and return a result, so the modal run still ends.
        [&] {
            QCOMPARE(&dialog, static_cast<QDialog*>(&editor));
            QCOMPARE(editor.cbbName->currentText(), u"zhang"_s);
            QCOMPARE(editor.edtPassWord->text(), u"z"_s);
            QCOMPARE(editor.edtRepPass->text(), u"z"_s);
            QCOMPARE(editor.Mem1->toPlainText(), u"老员工"_s);
            QVERIFY(editor.cbXtFlag->isChecked());
            QVERIFY(!editor.CheckBox1->isChecked());
            QCOMPARE(editor.CheckedRights(), (QStringList{u"用户权限"_s, u"修改"_s}));
        }();
        // Ticking replaces the whole set: 修改 is dropped and two rights are added, one of them with
        // a quote.
        tick(editor, {u"用户权限"_s, u"设备入库单"_s, QuotedRight});
        editor.Mem1->setPlainText(u"调岗"_s);
        editor.BitBtn1Click();
        // A successful edit-mode save accepts the dialog, so Accepted passes out through
        // EditOperator.
        return dialog.result();
    });
    QCOMPARE(editor.EditOperator(1), int(QDialog::Accepted));

    QCOMPARE(shown(messages), QStringList{});
    QCOMPARE(rightRows(), sorted(rightsOf(u"zhang"_s, {u"用户权限"_s, u"设备入库单"_s, QuotedRight})
                                 + rightsOf(u"li"_s, {u"新增"_s})));
    QCOMPARE(column(u"select F_Mem from OperList where F_Name = 'zhang'"_s),
             QStringList{u"调岗"_s});
    // The hidden flag travels unchanged through the save.
    QCOMPARE(column(u"select F_xtFlag from OperList where F_Name = 'zhang'"_s),
             QStringList{u"1"_s});
    // The list reloads after the save and shows the new memo.
    QCOMPARE(list.DBMemo1->toPlainText(), u"调岗"_s);
}

void TstOperatorAdmin::unreadablePasswordKeptOrReplaced_data()
{
    QTest::addColumn<QString>("typed"); // into both password boxes
    QTest::addColumn<QString>("raw");   // F_PassWord after the save; empty: SavePass(typed)
    // With empty boxes the foreign text must stay in the column byte for byte. A typed password is
    // stored encoded and is checked by decoding.
    QTest::newRow("nothing typed keeps it") << QString() << ForeignPassword;
    QTest::newRow("a new password replaces it") << u"neu"_s << QString();
}

void TstOperatorAdmin::unreadablePasswordKeptOrReplaced()
{
    QFETCH(QString, typed);
    QFETCH(QString, raw);
    // zhang's password is made unreadable before the list and editor load it.
    storeForeignPassword(u"zhang"_s);
    ScriptedMessages messages;
    TfrmOperGl list;
    standOn(list, u"zhang"_s);

    TFrmLimitGl editor(&list);
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        [&] {
            // The boxes say the password could not be read instead of showing an empty one.
            QCOMPARE(editor.edtPassWord->text(), QString());
            QVERIFY(!editor.edtPassWord->placeholderText().isEmpty());
            QVERIFY(!editor.edtRepPass->placeholderText().isEmpty());
        }();
        // The same text goes into both boxes; an empty text means no new password.
        editor.edtPassWord->setText(typed);
        editor.edtRepPass->setText(typed);
        editor.Mem1->setPlainText(u"密码重设"_s);
        editor.BitBtn1Click();
        return dialog.result();
    });
    QCOMPARE(editor.EditOperator(1), int(QDialog::Accepted));

    // The unreadable password is the only thing reported; the save itself shows no message.
    QCOMPARE(
        shown(messages),
        QStringList{u"0:该操作员保存的密码无法读取，请在“初始密码”和“密码确认”中重新设置密码！"_s});
    QCOMPARE(column(u"select F_Mem from OperList where F_Name = 'zhang'"_s),
             QStringList{u"密码重设"_s});
    // An empty raw selects the decoding check. Otherwise the raw column must still hold the
    // foreign text.
    if (raw.isEmpty())
        QCOMPARE(storedPassword(u"zhang"_s), typed);
    else
        QCOMPARE(rawPassword(u"zhang"_s), raw);

    // A readable operator loaded next shows its password and no hint.
    standOn(list, u"li"_s);
    editor.LoadOperator(1);
    QCOMPARE(editor.edtPassWord->placeholderText(), QString());
}

void TstOperatorAdmin::renameMovesRights()
{
    ScriptedMessages messages;
    TfrmOperGl list;
    standOn(list, u"zhang"_s);
    TFrmLimitGl editor(&list);
    editor.FillRights();
    editor.LoadOperator(1);
    // Renaming in edit mode trims the name. The OperLimit rows, which are keyed by operator name,
    // move to zhao.
    editor.cbbName->setEditText(u" zhao "_s);
    editor.BitBtn1Click();

    QCOMPARE(shown(messages), QStringList{});
    // In edit mode a successful save accepts the editor, whereas in add mode the editor stays
    // open.
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(operatorNames(), (QStringList{u"admin"_s, u"zhao"_s, u"li"_s}));
    QCOMPARE(rightRows(), sorted(rightsOf(u"zhao"_s, {u"用户权限"_s, u"修改"_s})
                                 + rightsOf(u"li"_s, {u"新增"_s})));
    QCOMPARE(list.QryOperList.field(u"F_Name"_s).asString(), u"zhao"_s);
}

void TstOperatorAdmin::failedSaveWritesNothing()
{
    ScriptedMessages messages;
    TfrmOperGl list;
    standOn(list, u"zhang"_s);
    TFrmLimitGl editor(&list);
    editor.FillRights();
    editor.LoadOperator(1);
    // The operator's row is written before the rights; losing the rights table fails the save
    // after that write.
    m_db->dm().ADOcnn.exec(u"drop table OperLimit"_s);
    // The rename and the new password would both reach OperList before the rights write fails.
    editor.cbbName->setEditText(u"zhao"_s);
    editor.edtPassWord->setText(u"neu"_s);
    editor.edtRepPass->setText(u"neu"_s);
    editor.BitBtn1Click();

    // One failure message, and the OperList write is undone: zhang keeps its name and password.
    QCOMPARE(shown(messages), QStringList{u"3:保存失败，请检测数据库连接！"_s});
    QCOMPARE(operatorNames(), (QStringList{u"admin"_s, u"zhang"_s, u"li"_s}));
    QCOMPARE(storedPassword(u"zhang"_s), u"z"_s);
    // The editor stays open with the user's input, so nothing typed is lost.
    QCOMPARE(editor.result(), int(QDialog::Rejected));
    QCOMPARE(editor.cbbName->currentText(), u"zhao"_s);
    QCOMPARE(editor.edtPassWord->text(), u"neu"_s);
    // The failed save leaves no transaction open on the shared connection.
    QVERIFY(!m_db->dm().ADOcnn.inTransaction());
}

void TstOperatorAdmin::lastSaveWinsWithItsRights()
{
    ScriptedMessages messages;
    TfrmOperGl list;
    standOn(list, u"zhang"_s);
    TFrmLimitGl editor(&list);
    editor.FillRights();
    editor.LoadOperator(1);

    // Meanwhile another client renames the operator and gives it other rights.
    db::Connection other;
    // A second connection with the same settings plays the other client.
    other.open(m_db->dm().ADOcnn.settings());
    db::Dataset otherQuery(&other);
    operators::OperatorRecord theirs;
    theirs.name = u"zhao"_s;
    theirs.password = u"z"_s;
    theirs.rights = {u"新增"_s, u"删除"_s};
    // Saves by the editor's EditId, so zhang's row becomes zhao with two different rights while
    // the editor is still open.
    operators::saveOperator(otherQuery, editor.EditId, theirs);
    QCOMPARE(rightRows(),
             sorted(rightsOf(u"zhao"_s, theirs.rights) + rightsOf(u"li"_s, {u"新增"_s})));

    // The editor still holds the fields it loaded for zhang; saving writes them to the same row by
    // id.
    tick(editor, {u"设备入库单"_s});
    editor.BitBtn1Click();

    QCOMPARE(shown(messages), QStringList{});
    // The name returns to zhang and only the editor's rights remain. zhao's rights are not merged
    // in.
    QCOMPARE(operatorNames(), (QStringList{u"admin"_s, u"zhang"_s, u"li"_s}));
    QCOMPARE(rightRows(),
             sorted(rightsOf(u"zhang"_s, {u"设备入库单"_s}) + rightsOf(u"li"_s, {u"新增"_s})));

    // A save of an operator another client deleted stores nothing.
    operators::deleteOperator(otherQuery, editor.EditId);
    editor.BitBtn1Click();
    QCOMPARE(shown(messages), QStringList{u"3:保存失败，请检测数据库连接！"_s});
    // Neither the row nor any right of the deleted operator comes back.
    QCOMPARE(operatorNames(), (QStringList{u"admin"_s, u"li"_s}));
    QCOMPARE(rightRows(), rightsOf(u"li"_s, {u"新增"_s}));
}

void TstOperatorAdmin::builtInOperatorRefused_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<QString>("message");

    const QString noEdit = u"3:此用户为系统默认用户，不能修改和编辑！"_s;
    const QString noDelete = u"3:此用户为系统默认用户，不能删除！"_s;
    QTest::newRow("edit admin") << u"admin"_s << false << noEdit;
    // Both the edit refusal and the delete refusal match the built-in name in any case.
    QTest::newRow("edit ADMIN") << u"ADMIN"_s << false << noEdit;
    QTest::newRow("delete admin") << u"admin"_s << true << noDelete;
    QTest::newRow("delete Admin") << u"Admin"_s << true << noDelete;
}

void TstOperatorAdmin::builtInOperatorRefused()
{
    QFETCH(QString, stored);
    QFETCH(bool, deleting);
    QFETCH(QString, message);

    // Respells admin's own row, so the row matched is the built-in one in each spelling.
    m_db->dm().ADOcnn.exec(u"update OperList set F_Name = '"_s + stored
                           + u"' where F_Name = 'admin'"_s);
    ScriptedMessages messages;
    // Any window opening, whether the editor or a question, fails the test through noWindow.
    widgets::ScopedModalHandler handler(noWindow);
    TfrmOperGl list;
    standOn(list, stored);
    // Button3Click deletes and Button2Click edits the operator the list stands on.
    if (deleting)
        list.Button3Click();
    else
        list.Button2Click();

    QCOMPARE(shown(messages), QStringList{message});
    // The row survives with its stored spelling.
    QCOMPARE(operatorNames(), (QStringList{stored, u"zhang"_s, u"li"_s}));
}

void TstOperatorAdmin::deleteTakesRights()
{
    ScriptedMessages messages;
    TfrmOperGl list;
    standOn(list, u"zhang"_s);
    // The first question is answered No and the second Yes; each Button3Click asks once.
    messages.pushAnswers({corva::No, corva::Yes});
    list.Button3Click();
    // Answering No leaves every operator in place.
    QCOMPARE(operatorNames(), (QStringList{u"admin"_s, u"zhang"_s, u"li"_s}));
    list.Button3Click();

    const QString question = u"1:真的要删除当前操作员 \"zhang\" 吗？"_s;
    QCOMPARE(shown(messages), (QStringList{question, question}));
    QCOMPARE(operatorNames(), (QStringList{u"admin"_s, u"li"_s}));
    // The deleted operator's OperLimit rows go with it; li's stay.
    QCOMPARE(rightRows(), rightsOf(u"li"_s, {u"新增"_s}));
    // The list stands on the operator that took the deleted one's place.
    QCOMPARE(list.QryOperList.field(u"F_Name"_s).asString(), u"li"_s);
}

void TstOperatorAdmin::deleteOnEmptyListDoesNothing()
{
    // Flagging every operator hides all three, so the default list, without disabled operators, is
    // empty.
    m_db->dm().ADOcnn.exec(u"update OperList set F_Flag = 1"_s);
    ScriptedMessages messages;
    widgets::ScopedModalHandler handler(noWindow);
    TfrmOperGl list;
    list.RefreshOperatorList();
    QVERIFY(list.QryOperList.isEmpty());
    // Deleting on an empty list returns without asking, while editing reports there is nothing to
    // edit.
    list.Button3Click();
    QCOMPARE(shown(messages), QStringList{});
    list.Button2Click();
    QCOMPARE(shown(messages), QStringList{u"3:此表为空，没有记录需要修改！"_s});
    // All three rows are still in the table; they were only hidden.
    QCOMPARE(operatorNames().size(), 3);
}

void TstOperatorAdmin::disabledOperatorsHidden()
{
    ScriptedMessages messages;
    TfrmOperGl list;
    list.RefreshOperatorList();
    TFrmLimitGl editor(&list);
    editor.FillRights();
    editor.LoadOperator(0);
    editor.cbbName->setEditText(u"wu"_s);
    // The editor's CheckBox1 saves the new operator as disabled, which hides it from the default
    // list.
    editor.CheckBox1->setChecked(true);
    editor.BitBtn1Click();
    QCOMPARE(shown(messages), QStringList{});

    // Reads the names from the grid's first column, so the check covers what is displayed and not
    // only the query.
    auto listed = [&] {
        QStringList names;
        for (int row = 0; row < list.QryOperList.recordCount(); ++row)
            names.append(list.DBGridEh1->cellText(row, 0));
        return names;
    };
    QCOMPARE(listed(), (QStringList{u"admin"_s, u"zhang"_s, u"li"_s}));
    // A user-style click alone makes the list reload with disabled operators, and a second click
    // hides them again.
    list.CheckBox1->click();
    QCOMPARE(listed(), (QStringList{u"admin"_s, u"zhang"_s, u"li"_s, u"wu"_s}));
    list.CheckBox1->click();
    QCOMPARE(listed(), (QStringList{u"admin"_s, u"zhang"_s, u"li"_s}));
}

void TstOperatorAdmin::operatorWithoutRights()
{
    ScriptedMessages messages;
    TfrmOperGl list;
    standOn(list, u"zhang"_s);
    TFrmLimitGl editor(&list);
    editor.FillRights();
    editor.LoadOperator(1);
    // Button1Click ticks every right and Button2Click clears them all, so the save stores zhang
    // with no rights.
    editor.Button1Click();
    QCOMPARE(editor.CheckedRights().size(), editor.clbOperLimt->count());
    editor.Button2Click();
    editor.BitBtn1Click();
    QCOMPARE(shown(messages), QStringList{});
    // Only li's row remains; saving no rights deletes zhang's rows and writes none.
    QCOMPARE(rightRows(), rightsOf(u"li"_s, {u"新增"_s}));

    // zhang now holds no right. On a host that starts fully visible, only Action31 stays shown,
    // because no right governs it.
    app::CurrentOperator = u"zhang"_s;
    eqtest::FakeHost host(true);
    operators::SetLimits(host, u"zhang"_s);
    QCOMPARE(host.visibleNames(), QStringList{u"Action31"_s});
}

void TstOperatorAdmin::statements()
{
    // Without disabled operators the query filters on isNull(F_flag,0) = 0; with them the filter
    // is dropped.
    QCOMPARE(operators::operatorListSql(false),
             u"select * from OperList where (1=1) and isNull(F_flag,0) = 0 order by F_ID"_s);
    QCOMPARE(operators::operatorListSql(true),
             u"select * from OperList where (1=1) order by F_ID"_s);
    // Names are embedded with their quotes doubled, followed by a trailing blank.
    QCOMPARE(operators::operatorRightsSql(u"O'Brien"_s),
             u"select * from OperLimit where F_OperName = 'O''Brien' "_s);
    QCOMPARE(operators::operatorIdSql(u"O'Brien"_s),
             u"Select F_ID from OperList Where F_Name = 'O''Brien' "_s);
}

// Out of line for the same reason as TstOperatorAdmin's: the header only forward-declares
// OperatorsDb.
TstPasswordChange::TstPasswordChange() = default;
TstPasswordChange::~TstPasswordChange() = default;

void TstPasswordChange::init()
{
    m_db = std::make_unique<eqtest::OperatorsDb>();
    QVERIFY(m_db->isValid());
    // zhang's password is old; these tests need no rights except where a row grants one.
    m_db->addOperator(u"zhang"_s, u"old"_s);
}

void TstPasswordChange::cleanup()
{
    m_db.reset();
}

void TstPasswordChange::change_data()
{
    QTest::addColumn<QString>("current"); // CurrentOperator
    QTest::addColumn<QString>("oldTyped");
    QTest::addColumn<QString>("newTyped");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("stored");

    const QStringList done{u"0:更改口令成功！"_s};
    const QStringList wrongOld{u"2:旧口令输入错误，不能更改！"_s};
    QTest::newRow("changed") << u"zhang"_s << u"old"_s << u"new"_s << u"new"_s << done << u"new"_s;
    // The current operator's name is matched ignoring case.
    QTest::newRow("name in other case")
        << u"ZHANG"_s << u"old"_s << u"new"_s << u"new"_s << done << u"new"_s;
    // The repetition is compared trimmed, so "new " matches "new", but the password is stored with
    // its blank.
    QTest::newRow("trailing blank kept, compared trimmed")
        << u"zhang"_s << u"old"_s << u"new "_s << u"new"_s << done << u"new "_s;
    // The old password is compared exactly: case and blanks both count.
    QTest::newRow("old password in capitals")
        << u"zhang"_s << u"OLD"_s << u"new"_s << u"new"_s << wrongOld << u"old"_s;
    QTest::newRow("old password with a blank")
        << u"zhang"_s << u"old "_s << u"new"_s << u"new"_s << wrongOld << u"old"_s;
    QTest::newRow("repetition differs") << u"zhang"_s << u"old"_s << u"new"_s << u"neu"_s
                                        << QStringList{u"0:新口令错误，不能更改！"_s} << u"old"_s;
    // An unknown current operator gets no message and changes nothing, yet the window still
    // closes.
    QTest::newRow("operator gone")
        << u"wang"_s << u"old"_s << u"new"_s << u"new"_s << QStringList{} << u"old"_s;
}

void TstPasswordChange::change()
{
    QFETCH(QString, current);
    QFETCH(QString, oldTyped);
    QFETCH(QString, newTyped);
    QFETCH(QString, again);
    QFETCH(QStringList, messages);
    QFETCH(QString, stored);

    // The window reads this global operator name; it is set before the window is built, as the
    // label check in window() relies on.
    app::CurrentOperator = current;
    ScriptedMessages shownMessages;
    operators::TfrmModPass window;
    window.edtOldPass->setText(oldTyped);
    window.edtNewPass->setText(newTyped);
    window.edtAdjustPass->setText(again);
    window.BitBtn1Click();

    QCOMPARE(shown(shownMessages), messages);
    // A refused change must leave the old password decodable as before.
    QCOMPARE(storedPassword(u"zhang"_s), stored);
    // The window closes whatever the outcome.
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void TstPasswordChange::failureKeepsPassword()
{
    app::CurrentOperator = u"zhang"_s;
    ScriptedMessages messages;
    operators::TfrmModPass window;
    window.edtOldPass->setText(u"old"_s);
    // Too long for the password column once encoded: the database refuses the update.
    const QString tooLong(300, u'x');
    window.edtNewPass->setText(tooLong);
    window.edtAdjustPass->setText(tooLong);
    window.BitBtn1Click();

    // The failure is reported, and the stored password still decodes to the old one.
    QCOMPARE(shown(messages), QStringList{u"3:更改口令失败，请检测数据库连接！"_s});
    QCOMPARE(storedPassword(u"zhang"_s), u"old"_s);
}

void TstPasswordChange::unreadableStoredPassword_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("mayAdminister"); // holds the right 用户权限
    // Zero means no question is expected, so no answer is queued.
    QTest::addColumn<int>("answer");         // to the question, 0 for none asked
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("replaced");

    const QString refused = u"2:保存的旧密码无法读取，不能更改！请由管理员重新设置密码。"_s;
    const QString question = u"1:保存的旧密码无法读取，不能核对！是否直接设置新密码？"_s;
    // Without 用户权限 the operator gets the refusal and no question.
    QTest::newRow("operator refused") << u"zhang"_s << false << 0 << QStringList{refused} << false;
    // With the right, answering Yes replaces the password without checking the old one.
    QTest::newRow("administrator replaces") << u"zhang"_s << true << int(corva::Yes)
                                            << QStringList{question, u"0:更改口令成功！"_s} << true;
    // Answering No gives the refusal after the question.
    QTest::newRow("administrator declines")
        << u"zhang"_s << true << int(corva::No) << QStringList{question, refused} << false;
    // Admin is asked even without the right, and answering Yes replaces the password.
    QTest::newRow("built-in administrator") << u"Admin"_s << false << int(corva::Yes)
                                            << QStringList{question, u"0:更改口令成功！"_s} << true;
}

void TstPasswordChange::unreadableStoredPassword()
{
    QFETCH(QString, current);
    QFETCH(bool, mayAdminister);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(bool, replaced);
    // Rows are stored as zhang and admin, so lowering the current name finds the right row in
    // every data row.
    const QString operatorName = current.toLower();
    storeForeignPassword(operatorName);
    if (mayAdminister)
        m_db->grant(operatorName, u"用户权限"_s);

    app::CurrentOperator = current;
    ScriptedMessages shownMessages;
    // An answer is queued only when a question is expected.
    if (answer)
        shownMessages.pushAnswer(answer);
    operators::TfrmModPass window;
    // Nothing typed as the old password: it must not pass for the unreadable one.
    window.edtNewPass->setText(u"new"_s);
    window.edtAdjustPass->setText(u"new"_s);
    window.BitBtn1Click();

    QCOMPARE(shown(shownMessages), messages);
    if (replaced)
        QCOMPARE(storedPassword(operatorName), u"new"_s);
    else
        QCOMPARE(rawPassword(operatorName), ForeignPassword);
    // The window accepts whatever the outcome.
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void TstPasswordChange::window()
{
    app::CurrentOperator = u"zhang"_s;
    operators::TfrmModPass window;
    QCOMPARE(window.windowTitle(), u"更改密码"_s);
    QCOMPARE(window.lblOperator->text(), u"当前操作员：zhang "_s);
    // The window's size is checked exactly.
    QCOMPARE(window.size(), QSize(353, 249));
    QCOMPARE(window.edtNewPass->echoMode(), QLineEdit::Password);
    // Escape rejects the window without writing anything.
    QTest::keyClick(window.edtOldPass, Qt::Key_Escape);
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QCOMPARE(storedPassword(u"zhang"_s), u"old"_s);
}
