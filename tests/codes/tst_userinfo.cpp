/*
 * Runs the organisation window against a fresh test database for each test. init opens the tree
 * database, makes an existing backup folder and inserts a SysInfo row that points at it; cleanup
 * drops the database again. Tests type into the window's edits, press its buttons, then compare
 * the stored row with a row built from an OrgInfo, while ScriptedMessages records the messages and
 * supplies scripted answers. The e-mail check, the update statement and the addresses handed to a
 * recording launcher are also checked directly.
 */
#include "tst_userinfo.h"

#include "corva.h"
#include "dataset.h"
#include "dmdata.h"
#include "frmuserinfo.h"
#include "launcher.h"
#include "scriptedmessages.h"
#include "shownmessages.h"
#include "treefixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using codes::TFrmUserInfo;
using corva::ScriptedMessages;

using eqtest::shown;

namespace {

QTemporaryDir& scratch()
{
    // A single directory for the whole run, made on the first call and removed when the program
    // exits; the existing folder and every missing-folder case live under it.
    static QTemporaryDir dir;
    return dir;
}

// The stored row, "column=value" in screen order.
QStringList storedRow()
{
    // Reads through the data module's connection, so it sees whatever the window has just saved;
    // field reads the current row, which is the first one after open.
    db::Dataset q(&data::dmData->ADOcnn);
    q.setSql(u"select * from SysInfo"_s);
    q.open();
    QStringList out;
    // Uses the same column order as rowOf, so a failed comparison shows the first differing column
    // by name.
    for (const codes::OrgInfoColumn& c : codes::orgInfoColumns())
        out.append(c.column + u'=' + q.field(c.column).asString());
    return out;
}

QStringList rowOf(const codes::OrgInfo& info)
{
    QStringList out;
    // c.value points at an OrgInfo member, so each column takes its matching string; an OrgInfo{}
    // gives "column=" for every column.
    for (const codes::OrgInfoColumn& c : codes::orgInfoColumns())
        out.append(c.column + u'=' + info.*c.value);
    return out;
}

// The baseline values for a successful save; the two-line memo checks that line breaks survive,
// and folder becomes the backup path.
codes::OrgInfo sample(const QString& folder)
{
    codes::OrgInfo info;
    info.code = u"澄朔机械有限公司"_s;
    info.name = u"滨海路88号"_s;
    info.manager = u"李建华"_s;
    info.phone = u"0411-88886666"_s;
    info.handPhone = u"13900001111"_s;
    info.homePage = u"www.example.com"_s;
    info.email = u"info@example.com"_s;
    info.bakPath = folder;
    info.enroler = u"王志刚"_s;
    info.mem = u"第一行\n第二行"_s;
    return info;
}

// Types each field into its edit as given, with no trimming; handPhone goes to edtMovePhone and
// mem to the plain-text Mem.
void fill(TFrmUserInfo& window, const codes::OrgInfo& info)
{
    window.edtCode->setText(info.code);
    window.edtName->setText(info.name);
    window.edtManager->setText(info.manager);
    window.edtPhone->setText(info.phone);
    window.edtMovePhone->setText(info.handPhone);
    window.edtHomepage->setText(info.homePage);
    window.edtEmail->setText(info.email);
    window.edtBakPath->setText(info.bakPath);
    window.edtEnroler->setText(info.enroler);
    window.Mem->setPlainText(info.mem);
}

} // namespace

TstUserInfo::TstUserInfo() = default;
TstUserInfo::~TstUserInfo() = default;

void TstUserInfo::init()
{
    // A new database for each test, so rows written by one test never reach the next.
    m_db = std::make_unique<eqtest::TreeDatabase>();
    QVERIFY(m_db->open());
    // The same path in every test; mkpath also succeeds when the folder already exists.
    m_folder = scratch().filePath(u"backup"_s);
    QVERIFY(QDir().mkpath(m_folder));
    db::Params p;
    p.set(u"path"_s, m_folder);
    // The folder goes in as a bound parameter; the other text columns start as empty strings.
    data::dmData->ADOcnn.exec(u"insert into SysInfo(F_Code,F_Name,F_BakPath,F_Manager,F_Phone,"
                              "F_HandPhone,F_Email,F_Homepage,F_Enroler,F_Mem) values('旧公司',"
                              "'旧地址',:path,'','','','','','','')"_s,
                              p);
}

void TstUserInfo::cleanup()
{
    // Releases the database before the next init opens a new one.
    m_db.reset();
}

void TstUserInfo::loadsRow()
{
    TFrmUserInfo window;
    window.show();
    // The edits are read only after the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.edtCode->text(), u"旧公司"_s);
    QCOMPARE(window.edtName->text(), u"旧地址"_s);
    // The backup folder is read with the row but not shown, and the third page is hidden.
    QCOMPARE(window.edtBakPath->text(), m_folder);
    QVERIFY(!window.edtBakPath->isVisible());
    // Index 2 is the third page.
    QVERIFY(!window.PageControl1->isTabVisible(2));
    QCOMPARE(window.PageControl1->tabText(0), u"主要资料"_s);
    QCOMPARE(window.PageControl1->tabText(1), u"其他资料"_s);

    window.edtCode->setText(u"改了"_s);
    // Reloads the stored row and discards the typed code.
    window.BitBtn3Click(); // 修改: the stored row again
    QCOMPARE(window.edtCode->text(), u"旧公司"_s);
}

void TstUserInfo::saveStoresTrimmedValues()
{
    ScriptedMessages messages;
    TFrmUserInfo window;
    window.ShowOrgInfo(true);
    codes::OrgInfo info = sample(m_folder);
    // The single quote checks that the save escapes it; the stored code must keep it intact.
    info.code = u"O'Neil 公司"_s;
    fill(window, info);
    // info holds the trimmed forms, so equal rows prove the save trims: the memo "\n第一行\n第二行  \n"
    // trims to info.mem.
    window.edtManager->setText(u"  李建华  "_s);
    window.Mem->setPlainText(u"\n第一行\n第二行  \n"_s);
    window.BitBtn2Click();

    // The folder exists: no question, and no message after the save.
    QCOMPARE(shown(messages), QStringList{});
    QCOMPARE(storedRow(), rowOf(info));
}

void TstUserInfo::missingBackupFolder_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");

    QTest::newRow("created on yes") << int(corva::Yes) << true;
    QTest::newRow("nothing on no") << int(corva::No) << false;
}

void TstUserInfo::missingBackupFolder()
{
    QFETCH(int, answer);
    QFETCH(bool, saved);

    // Two levels below a directory that does not exist, with the answer as the last part, so the
    // folder the "yes" row creates cannot satisfy the "no" row.
    const QString folder = scratch().filePath(u"new/deeper/%1"_s.arg(answer));
    ScriptedMessages messages;
    messages.pushAnswer(answer);
    TFrmUserInfo window;
    window.ShowOrgInfo(true);
    const codes::OrgInfo info = sample(folder);
    fill(window, info);
    const QStringList before = storedRow();
    window.BitBtn2Click();

    QCOMPARE(shown(messages), QStringList{u"1:当前目录"_s + folder + u" 不存在，是否创建！"_s});
    QCOMPARE(QDir(folder).exists(), saved);
    // On no, the folder is not created and the row is left as it was.
    QCOMPARE(storedRow(), saved ? rowOf(info) : before);
}

void TstUserInfo::refillThenSaveClears()
{
    ScriptedMessages messages;
    // The refilled window has an empty folder, which also counts as missing, so the question comes
    // and is answered yes.
    messages.pushAnswer(corva::Yes);
    TFrmUserInfo window;
    window.ShowOrgInfo(true);
    window.BitBtn1Click(); // 重填
    QCOMPARE(window.edtBakPath->text(), QString());
    QCOMPARE(window.edtCode->text(), QString());
    window.BitBtn2Click();

    QCOMPARE(shown(messages), QStringList{u"1:当前目录 不存在，是否创建！"_s});
    // After the refill, every column is stored empty.
    QCOMPARE(storedRow(), rowOf(codes::OrgInfo{}));
}

void TstUserInfo::failedSaveWritesNothing_data()
{
    QTest::addColumn<bool>("tableLost");
    QTest::addColumn<QString>("message");

    QTest::newRow("address longer than its column")
        << false << u"2:“联系地址”太长，最多只能有10个字符！"_s;
    QTest::newRow("database failure") << true << u"3:保存失败，请检测数据库连接！"_s;
}

void TstUserInfo::failedSaveWritesNothing()
{
    QFETCH(bool, tableLost);
    QFETCH(QString, message);

    ScriptedMessages messages;
    TFrmUserInfo window;
    window.ShowOrgInfo(true);
    codes::OrgInfo info = sample(m_folder);
    // Eleven characters (滨海路88号东区3单元), one over the ten the column allows.
    if (!tableLost)
        info.name = u"滨海路88号东区3单元"_s;
    fill(window, info);
    const QStringList before = storedRow();
    if (tableLost)
        data::dmData->ADOcnn.exec(u"alter table SysInfo rename to SysInfoLost"_s);
    window.BitBtn2Click();

    QCOMPARE(shown(messages).size(), 1);
    // Only the start is fixed, because the text may go on beyond it.
    QVERIFY2(shown(messages).first().startsWith(message), qPrintable(shown(messages).first()));
    if (tableLost)
        data::dmData->ADOcnn.exec(u"alter table SysInfoLost rename to SysInfo"_s);
    QCOMPARE(storedRow(), before);
    // The typed values stay for the user to correct.
    QCOMPARE(window.TypedInfo().name, info.name);
    QCOMPARE(window.TypedInfo().code, info.code);
}

void TstUserInfo::validEmail_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");

    QTest::newRow("three letters after the dot") << u"info@ab.com"_s << true;
    // A two-letter ending is rejected on a one-level domain but accepted after a sub-domain in the
    // next row.
    QTest::newRow("two letters after the dot") << u"info@ab.cn"_s << false;
    QTest::newRow("sub-domain") << u"a.b_c-d@mail.ab.cn"_s << true;
    QTest::newRow("two dots in a row") << u"info@ab..com"_s << false;
    QTest::newRow("nothing before @") << u"@abc.com"_s << false;
    QTest::newRow("short domain") << u"info@a.c"_s << false;
    QTest::newRow("no @") << u"info.abc.com"_s << false;
    QTest::newRow("no dot in the domain") << u"info@abcdef"_s << false;
    QTest::newRow("blank inside") << u"in fo@abc.com"_s << false;
    QTest::newRow("Chinese letters") << u"信息@abc.com"_s << false;
    // An empty address is rejected.
    QTest::newRow("empty") << QString() << false;
}

void TstUserInfo::validEmail()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QCOMPARE(codes::IsValidEmail(address), valid);
}

void TstUserInfo::openedAddresses_data()
{
    QTest::addColumn<QString>("homePage");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QStringList>("opened");

    QTest::newRow("host name and a valid address")
        << u" www.example.com "_s << u" info@example.com "_s
        << QStringList{u"http://www.example.com"_s, u"mailto:info@example.com?subject"_s};
    QTest::newRow("scheme given") << u"https://example.com/a"_s << u"info@ab.cn"_s
                                  << QStringList{u"https://example.com/a"_s};
    // Blank or empty fields open nothing.
    QTest::newRow("nothing typed") << u"  "_s << QString() << QStringList{};
}

void TstUserInfo::openedAddresses()
{
    QFETCH(QString, homePage);
    QFETCH(QString, email);
    QFETCH(QStringList, opened);

    // Collects the addresses the double clicks hand out, in order.
    app::RecordingLauncher launcher;
    TFrmUserInfo window;
    window.edtHomepage->setText(homePage);
    window.edtEmail->setText(email);
    QTest::mouseDClick(window.edtHomepage, Qt::LeftButton);
    QTest::mouseDClick(window.edtEmail, Qt::LeftButton);
    QCOMPARE(launcher.opened(), opened);
}

void TstUserInfo::updateStatement()
{
    codes::OrgInfo info;
    info.code = u"O'Neil"_s;
    info.mem = u"a\nb"_s;
    // The quote is doubled and the line break is kept literally; the statement has no WHERE
    // clause, so it rewrites every SysInfo row.
    QCOMPARE(codes::orgInfoUpdateSql(info),
             u"Update SysInfo Set F_Code = 'O''Neil',F_Name = '',F_Manager = '',F_Phone = '',"
             "F_HandPhone = '',F_HomePage = '',F_Email = '',F_BakPath = '',F_Enroler = '',"
             "F_Mem = 'a\nb' "_s);
}
