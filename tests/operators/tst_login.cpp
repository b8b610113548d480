/*
 * Tests the operator login window and its lookup. Each test gets a fresh database in which init
 * adds three operators and grants rights to two of them. Tests either call TfrmOperLogin's
 * btnOkClick directly, or call ShowLogin with a modal handler that types scripted name|password
 * attempts into the window. Each outcome is checked against the scripted message log, the current
 * operator, the LogRec rows, the end request flag, CurOperName in Config.ini, the host status and
 * which host actions ended up visible. The row names treat mode 0 as the first login and mode 1 as
 * a change of operator.
 */
#include "tst_login.h"

#include "appvalues.h"
#include "corva.h"
#include "dmdata.h"
#include "endrequest.h"
#include "fixture.h"
#include "frmoperlogin.h"
#include "inifile.h"
#include "modalrunner.h"
#include "operatorstore.h"
#include "scriptedmessages.h"
#include "shownmessages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using eqtest::FakeHost;

using eqtest::shown;

namespace {

// Cancel is a marker in an attempt list meaning "press 取消" rather than typing a name and password.
// The other constants are expected messages, with the number before the colon being the kind that
// shown() reports.
const QString Cancel = u"<取消>"_s;
const QString Wrong = u"0:用户名或密码不正确，请重新输入！"_s;
const QString NoName = u"0:请选择用户！"_s;
const QString Unknown = u"0:此操作员并不存在，请重新选择操作员！"_s;

// "kind:text" of every message shown, in order.
QStringList repeated(const QString& text, int times)
{
    // Returns times copies of text; zero or a negative count gives an empty list.
    QStringList list;
    for (int i = 0; i < times; ++i)
        list.append(text);
    return list;
}

QString configName()
{
    // Reads the operator name that Config.ini holds as the last one to log in.
    return app::ConfigFile().readString(u"Config"_s, u"CurOperName"_s);
}

} // namespace

TstLogin::TstLogin() = default;
TstLogin::~TstLogin() = default;

void TstLogin::init()
{
    // Qt Test calls init before every test function, so each one starts from its own seeded
    // database.
    m_db = std::make_unique<eqtest::OperatorsDb>();
    QVERIFY(m_db->isValid());
    m_db->addOperator(u"zhang"_s, u"Secret1"_s);
    m_db->addOperator(u"li"_s, u"li pw"_s);
    // A quote in both the name and the password checks that both reach the database and the
    // comparison unchanged.
    m_db->addOperator(u"O'Neil"_s, u"x'y"_s);
    // These grants decide what becomes visible: zhang's two rights lead to zhangRights below, and
    // li's single right leads to liRights.
    m_db->grant(u"zhang"_s, u"更改密码"_s);
    m_db->grant(u"zhang"_s, u"新增"_s);
    m_db->grant(u"li"_s, u"统计"_s);
}

void TstLogin::cleanup()
{
    m_db.reset();
}

void TstLogin::logins_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("previous");     // the operator logged in before
    QTest::addColumn<QStringList>("attempts"); // "name|password" pressed with 确定, or Cancel
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("operatorAfter");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("endRequested");
    QTest::addColumn<QString>("configAfter"); // Config.ini holds "li" before every case
    QTest::addColumn<QString>("statusAfter");
    QTest::addColumn<QStringList>("visibleAfter"); // the host starts with everything hidden

    // Expected visible names after zhang logs in: the actions for its two grants, mirrored
    // Action901, and two menus.
    const QStringList zhangRights{u"Action102"_s, u"Action201"_s, u"Action901"_s, u"mi100"_s,
                                  u"mi200"_s};
    const QStringList liRights{u"Action401"_s, u"mi400"_s};
    // The administrator sees every governed action, mirrored action and menu; Action31 is left out
    // of this list, so it stays hidden.
    const QStringList everything =
        eqtest::governedActions() + eqtest::mirroredActions() + eqtest::menuNames();

    // A name of blanks only counts as empty. Rows where the login fails expect "(before)" as the
    // host status and an unchanged Config.ini.
    QTest::newRow("empty name, then cancel")
        << 1 << u"li"_s << QStringList{u"   |x"_s, Cancel} << false << u"li"_s
        << QStringList{NoName} << QStringList{} << false << u"li"_s << u"(before)"_s
        << QStringList{};
    QTest::newRow("unknown name, then cancel")
        << 1 << u"li"_s << QStringList{u"nobody|"_s, Cancel} << false << u"li"_s
        << QStringList{Unknown} << QStringList{} << false << u"li"_s << u"(before)"_s
        << QStringList{};
    // Trace: "|" gives NoName and "nobody" gives Unknown; neither counts. Then "a", "b" and
    // "Secret1 " (with a trailing blank) are three wrong passwords, and the sixth attempt still
    // logs in, because the limit is only passed on a fourth wrong password.
    QTest::newRow("name errors do not count, three wrong then right")
        << 0 << u""_s << QStringList{u"|"_s,       u"nobody|Secret1"_s, u"zhang|a"_s,
                                     u"zhang|b"_s, u"zhang|Secret1 "_s, u"zhang|Secret1"_s}
        << true << u"zhang"_s << (QStringList{NoName, Unknown} + repeated(Wrong, 3))
        << QStringList{} << false << u"zhang"_s << u"zhang"_s << zhangRights;
    // The fourth wrong password ends the dialog with a kind-3 message and requests the end of the
    // program. The log row has an empty name because no operator was logged in before.
    QTest::newRow("fourth wrong password at the first login")
        << 0 << u""_s << repeated(u"zhang|secret"_s, 4) << false << u""_s
        << (repeated(Wrong, 3) << u"3:非法操作员!"_s) << QStringList{u"|登录失败！"_s} << true
        << u"li"_s << u"(before)"_s << QStringList{};
    // The same four failures at a change of operator log the failure under the previous operator,
    // li, and do not request the end.
    QTest::newRow("fourth wrong password at a change of operator")
        << 1 << u"li"_s << repeated(u"zhang|secret"_s, 4) << false << u"li"_s
        << (repeated(Wrong, 3) << u"3:更换操作员失败!"_s) << QStringList{u"li|更换操作员失败！"_s}
        << false << u"li"_s << u"(before)"_s << QStringList{};
    // The administrator's name is matched without regard to case, yet the typed capitals become
    // the current operator and are written to Config.ini.
    QTest::newRow("administrator in capitals")
        << 1 << u"li"_s << QStringList{u"ADMIN|"_s} << true << u"ADMIN"_s << QStringList{}
        << QStringList{} << false << u"ADMIN"_s << u"ADMIN"_s << everything;
    // A single blank is not the administrator's empty password: passwords are compared without
    // trimming.
    QTest::newRow("administrator's password must match exactly")
        << 1 << u"li"_s << QStringList{u"Admin| "_s, Cancel} << false << u"li"_s
        << QStringList{Wrong} << QStringList{} << false << u"li"_s << u"(before)"_s
        << QStringList{};
    // The name is trimmed for lookup and for CurrentOperator, but the host status shows the text
    // exactly as typed, blanks and tab included.
    QTest::newRow("blanks around the name")
        << 0 << u""_s << QStringList{u"  zhang \t|Secret1"_s} << true << u"zhang"_s << QStringList{}
        << QStringList{} << false << u"zhang"_s << u"  zhang \t"_s << zhangRights;
    QTest::newRow("password differing in case")
        << 1 << u"li"_s << QStringList{u"zhang|secret1"_s, u"zhang|SECRET1"_s, Cancel} << false
        << u"li"_s << repeated(Wrong, 2) << QStringList{} << false << u"li"_s << u"(before)"_s
        << QStringList{};
    QTest::newRow("password with a blank inside")
        << 1 << u"zhang"_s << QStringList{u"li|li pw"_s} << true << u"li"_s << QStringList{}
        << QStringList{} << false << u"li"_s << u"li"_s << liRights;
    // O'Neil has no grants, so the login succeeds but nothing becomes visible.
    QTest::newRow("quotes in name and password")
        << 1 << u"li"_s << QStringList{u"O'Neil|x'y"_s} << true << u"O'Neil"_s << QStringList{}
        << QStringList{} << false << u"O'Neil"_s << u"O'Neil"_s << QStringList{};
    // Cancelling the first login requests the end of the program, while cancelling a change of
    // operator does not.
    QTest::newRow("cancel at the first login")
        << 0 << u""_s << QStringList{Cancel} << false << u""_s << QStringList{} << QStringList{}
        << true << u"li"_s << u"(before)"_s << QStringList{};
    QTest::newRow("cancel at a change of operator")
        << 1 << u"li"_s << QStringList{u"zhang|wrong"_s, Cancel} << false << u"li"_s
        << QStringList{Wrong} << QStringList{} << false << u"li"_s << u"(before)"_s
        << QStringList{};
}

void TstLogin::logins()
{
    QFETCH(int, mode);
    QFETCH(QString, previous);
    QFETCH(QStringList, attempts);
    QFETCH(bool, loggedIn);
    QFETCH(QString, operatorAfter);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, log);
    QFETCH(bool, endRequested);
    QFETCH(QString, configAfter);
    QFETCH(QString, statusAfter);
    QFETCH(QStringList, visibleAfter);

    app::CurrentOperator = previous;
    // Every row starts with "li" in Config.ini, so configAfter shows whether the login wrote to
    // it.
    QVERIFY(app::ConfigFile().writeString(u"Config"_s, u"CurOperName"_s, u"li"_s));
    FakeHost host(false);
    corva::ScriptedMessages scripted;

    int attemptsMade = 0;
    int seenMode = -1;
    bool closed = false;
    // The handler is given each modal dialog and returns its result code; any dialog other than
    // the login window is rejected. The finished connection sets closed, which stops typing any
    // remaining attempts, so a window that closes early leaves attemptsMade short and fails the
    // count check.
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        auto* form = qobject_cast<operators::TfrmOperLogin*>(&dialog);
        if (!form)
            return int(QDialog::Rejected);
        seenMode = form->mode();
        QObject::connect(form, &QDialog::finished, form, [&] { closed = true; });
        for (const QString& attempt : attempts) {
            if (closed)
                break;
            ++attemptsMade;
            if (attempt == Cancel) {
                form->btnCancel->click();
                continue;
            }
            // The text before the first "|" is typed as the name and everything after it as the
            // password, so "zhang|" types an empty password.
            form->cbbOperName->setEditText(attempt.section(u'|', 0, 0));
            form->edtPassWord->setText(attempt.section(u'|', 1));
            form->btnOk->click();
        }
        return form->result();
    });

    QCOMPARE(operators::ShowLogin(mode, &host), loggedIn);
    QCOMPARE(seenMode, mode);
    QCOMPARE(attemptsMade, attempts.size());
    // Makes sure the last scripted attempt is the one that closed the window.
    QVERIFY2(closed, "the window is still open after the last attempt");
    QCOMPARE(shown(scripted), messages);
    QCOMPARE(app::CurrentOperator, operatorAfter);
    QCOMPARE(m_db->logRows(), log);
    QCOMPARE(app::EndRequested(), endRequested);
    QCOMPARE(configName(), configAfter);
    QCOMPARE(host.status, statusAfter);
    // visibleNames returns a sorted list, so the expected list is sorted before comparing.
    std::sort(visibleAfter.begin(), visibleAfter.end());
    QCOMPARE(host.visibleNames(), visibleAfter);
}

void TstLogin::nameErrorsRefocusName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << u""_s << NoName;
    QTest::newRow("blanks only") << u"  "_s << NoName;
    QTest::newRow("unknown") << u"zhan"_s << Unknown;
    // A name shaped like an SQL condition must still be reported as an unknown operator.
    QTest::newRow("quote in an unknown name") << u"a' or '1'='1"_s << Unknown;
}

void TstLogin::nameErrorsRefocusName()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    FakeHost host(false);
    operators::TfrmOperLogin form(&host);
    form.setMode(1);
    form.cbbOperName->setEditText(name);
    form.btnOk->setFocus();

    corva::ScriptedMessages scripted;
    // Five presses give five identical messages. Focus returns to the name box each time, and the
    // wrong-password count stays at zero, because name errors never count.
    for (int i = 0; i < 5; ++i)
        form.btnOkClick();
    QCOMPARE(shown(scripted), repeated(message, 5));
    QCOMPARE(form.focusWidget(), form.cbbOperName);
    QCOMPARE(form.wrongPasswords(), 0);
    QVERIFY(!form.loginApplied());
}

void TstLogin::unreadablePassword()
{
    // The name is found, but its password cannot be read: no login with the empty password.
    QVERIFY(
        m_db->dm().ExecSql(u"alter table OperList rename column F_PassWord to F_OldPassWord "_s));
    FakeHost host(false);
    corva::ScriptedMessages scripted;
    operators::TfrmOperLogin form(&host);
    form.setMode(1);
    form.cbbOperName->setEditText(u"admin"_s);
    form.edtPassWord->clear();
    form.btnOkClick();

    QCOMPARE(shown(scripted), QStringList{u"3:操作失败，请检查数据连接... "_s});
    QVERIFY(!form.loginApplied());
    QCOMPARE(form.wrongPasswords(), 0);
    QCOMPARE(app::CurrentOperator, QString());
    QCOMPARE(host.visibleNames(), QStringList{});
}

void TstLogin::undecodablePasswordNeverMatches_data()
{
    // Pasted into the update as an SQL literal. Each row stores a value that SavePass did not
    // produce, and each must count as one wrong password, even plain text typed exactly as stored.
    QTest::addColumn<QString>("stored"); // SQL value of F_PassWord, written by another program
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty text, nothing typed") << u"''"_s << QString();
    QTest::newRow("null, nothing typed") << u"null"_s << QString();
    QTest::newRow("clear text, nothing typed") << u"'Secret1'"_s << QString();
    QTest::newRow("clear text typed as stored") << u"'Secret1'"_s << u"Secret1"_s;
    QTest::newRow("garbage, nothing typed") << u"'%%%***'"_s << QString();
}

void TstLogin::undecodablePasswordNeverMatches()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QVERIFY(m_db->dm().ExecSql(u"update OperList set F_PassWord = "_s + stored
                               + u" where F_Name = 'zhang' "_s));
    FakeHost host(false);
    corva::ScriptedMessages scripted;
    operators::TfrmOperLogin form(&host);
    form.setMode(1);
    form.cbbOperName->setEditText(u"zhang"_s);
    form.edtPassWord->setText(typed);
    form.btnOkClick();

    QCOMPARE(shown(scripted), QStringList{Wrong});
    QCOMPARE(form.wrongPasswords(), 1);
    QVERIFY(!form.loginApplied());
    QCOMPARE(app::CurrentOperator, QString());
}

void TstLogin::lookUpLogin_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("change"); // a statement run first; empty for none
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("password");
    using Outcome = operators::LoginLookup::Outcome;
    QTest::newRow("known") << u"zhang"_s << QString() << int(Outcome::Found) << true
                           << u"Secret1"_s;
    QTest::newRow("quote in name and password")
        << u"O'Neil"_s << QString() << int(Outcome::Found) << true << u"x'y"_s;
    QTest::newRow("unknown") << u"wang"_s << QString() << int(Outcome::NoOperator) << false
                             << QString();
    QTest::newRow("undecodable password")
        << u"zhang"_s << u"update OperList set F_PassWord = '%%%' where F_Name = 'zhang' "_s
        << int(Outcome::Found) << false << QString();
    // Renaming the password column makes the lookup fail, rather than find nothing.
    QTest::newRow("password lookup fails")
        << u"zhang"_s << u"alter table OperList rename column F_PassWord to F_Old "_s
        << int(Outcome::Failed) << false << QString();
}

// The login's lookup without its window.
void TstLogin::lookUpLogin()
{
    QFETCH(QString, name);
    QFETCH(QString, change);
    QFETCH(int, outcome);
    QFETCH(bool, readable);
    QFETCH(QString, password);
    if (!change.isEmpty())
        QVERIFY(m_db->dm().ExecSql(change));
    corva::ScriptedMessages scripted;
    // Runs the same lookup the login window uses, without building the window.
    const operators::LoginLookup found = operators::lookUpLogin(m_db->dm(), name);
    QCOMPARE(int(found.outcome), outcome);
    QCOMPARE(found.password.has_value(), readable);
    if (readable)
        QCOMPARE(*found.password, password);
}

void TstLogin::formCreate()
{
    // wang has F_Flag set to 1 and still appears in the list below; the operator with an empty
    // name does not.
    m_db->addOperator(u"wang"_s, QString());
    QVERIFY(m_db->dm().ExecSql(u"update OperList set F_Flag = 1 where F_Name = 'wang' "_s));
    m_db->addOperator(QString(), QString());
    // The saved name need not be in the list: "nobody" is still shown as the box's edit text.
    QVERIFY(app::ConfigFile().writeString(u"Config"_s, u"CurOperName"_s, u"nobody"_s));

    FakeHost host(false);
    corva::ScriptedMessages scripted;
    operators::TfrmOperLogin form(&host);
    QStringList names;
    for (int i = 0; i < form.cbbOperName->count(); ++i)
        names.append(form.cbbOperName->itemText(i));
    std::sort(names.begin(), names.end());
    QCOMPARE(names, (QStringList{u"O'Neil"_s, u"admin"_s, u"li"_s, u"wang"_s, u"zhang"_s}));
    QCOMPARE(form.cbbOperName->currentText(), u"nobody"_s);
    // Building the window shows no message.
    QVERIFY(scripted.log().isEmpty());

    // No Config.ini yet: the name box starts empty.
    QFile::remove(m_db->configPath());
    operators::TfrmOperLogin fresh(&host);
    QCOMPARE(fresh.cbbOperName->currentText(), QString());
}

void TstLogin::window()
{
    FakeHost host(false);
    operators::TfrmOperLogin form(&host);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.windowTitle(), u"登录窗口"_s);
    // The window has a fixed expected size of 338 by 223.
    QCOMPARE(form.size(), QSize(338, 223));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    // Without close buttons or a system menu, the window can only be left through its buttons, as
    // closingOnlyThroughButtons checks.
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinMaxButtonsHint));

    QCOMPARE(form.Label1->text(),
             u"请输入正确的操作员编号及密码，系统管理员“admin”，系统初始密码为空："_s);
    QVERIFY(form.Label1->wordWrap());
    QCOMPARE(form.btnOk->text(), u"确定"_s);
    QCOMPARE(form.btnCancel->text(), u"取消"_s);
    QCOMPARE(form.findChild<QLabel*>(u"Label2"_s)->text(), u"姓  名："_s);
    QCOMPARE(form.findChild<QLabel*>(u"Label3"_s)->text(), u"密  码："_s);
    QVERIFY(form.cbbOperName->isEditable());
    QCOMPARE(form.edtPassWord->echoMode(), QLineEdit::Password);
    for (QWidget* control :
         {static_cast<QWidget*>(form.cbbOperName), static_cast<QWidget*>(form.edtPassWord)})
        QVERIFY(form.GroupBox1->isAncestorOf(control));
    QCOMPARE(form.Image1->geometry().top(), 0);
    // Skipped last, so every check above has already run even when the picture is missing from the
    // build.
    if (form.Image1->pixmap().isNull())
        QSKIP("the login picture is not in this build's resources");
}

void TstLogin::keys()
{
    FakeHost host(false);
    operators::TfrmOperLogin form(&host);
    form.setMode(1);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    corva::ScriptedMessages scripted;

    // Tab order: 确定, 取消, password, name, and round again.
    form.btnOk->setFocus();
    // Starting from 确定, four Tabs must pass through 取消, the password, the name and back to 确定.
    const QList<QWidget*> order{form.btnCancel, form.edtPassWord, form.cbbOperName, form.btnOk};
    for (QWidget* expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }

    // Enter in the boxes moves on and presses nothing.
    form.cbbOperName->setEditText(u"zhang"_s);
    form.edtPassWord->setFocus();
    form.edtPassWord->setText(u"Secret1"_s);
    // Return in the password box moves focus on to the name box, as Tab does, and presses no
    // button.
    QTest::keyClick(form.edtPassWord, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form.cbbOperName);
    QTest::keyClick(form.cbbOperName, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(QApplication::focusWidget(), form.btnOk);
    // Four names: the three added in init plus admin. An editable QComboBox would normally insert
    // the typed text as a new item on Enter.
    QCOMPARE(form.cbbOperName->count(), 4); // Enter added no item
    QVERIFY(scripted.log().isEmpty());
    QVERIFY(form.isVisible());

    // Enter on a focused button presses it.
    form.edtPassWord->setText(u"wrong"_s);
    // Return on a focused button clicks it: the wrong password gives one message and the window
    // stays open.
    QTest::keyClick(form.btnOk, Qt::Key_Return);
    QCOMPARE(shown(scripted), QStringList{Wrong});
    QVERIFY(form.isVisible());
    form.edtPassWord->setText(u"Secret1"_s);
    form.btnCancel->setFocus();
    // 取消 rejects the window even though the password is now correct, so no login is applied.
    QTest::keyClick(form.btnCancel, Qt::Key_Return);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QVERIFY(!form.loginApplied());
}

void TstLogin::closingOnlyThroughButtons()
{
    FakeHost host(false);
    {
        operators::TfrmOperLogin form(&host);
        form.setMode(1);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        // Alt+F4 and close() are both refused while the window is open.
        QTest::keyClick(&form, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(form.isVisible());
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());

        // Escape goes the way of 取消: at a change of operator it only closes the window.
        QTest::keyClick(form.edtPassWord, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QVERIFY(!app::EndRequested());
    }
    {
        operators::TfrmOperLogin form(&host);
        form.setMode(0);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(form.cbbOperName, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QVERIFY(app::EndRequested());
    }
    // Neither window logged anyone in or showed any host action.
    QCOMPARE(app::CurrentOperator, QString());
    QCOMPARE(host.visibleNames(), QStringList{});
}
