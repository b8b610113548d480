/*
 * Tests app::StartUp from a fresh temporary folder per test. init points the config path at
 * Config.ini in that folder, clears the end request and the global database and operator names,
 * installs a recording launcher, and hooks the splash so that each status text is appended to
 * m_splashTexts; cleanup undoes these steps. Each test writes Config.ini, leaves it out or blocks
 * it with a folder, queues answers in ScriptedMessages, and starts a Session. It then checks the
 * messages shown, the programs the launcher recorded, whether an end was requested, and what the
 * session's data module and main window hold. Login dialogs are answered by ScopedModalHandler
 * callbacks built by logInAs.
 */
#include "tst_startup.h"

#include "aboutbox.h"
#include "appvalues.h"
#include "corva.h"
#include "dberror.h"
#include "dmdata.h"
#include "endrequest.h"
#include "frmmain.h"
#include "frmsplash.h"
#include "launcher.h"
#include "logfile.h"
#include "modalrunner.h"
#include "schema.h"
#include "scriptedmessages.h"
#include "startup.h"
#include "testdb.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using corva::ScriptedMessages;
using corva::ShownMessage;

namespace {

// After a failed connection StartUp asks DbprepQuestion, and a Yes leads to "dbprep" being
// launched, as failedConnection's rows expect. An invalid or unreadable Config.ini gives
// ConfigWarning instead, and nothing is launched.
const QString DbprepQuestion = u"数据连接失败，是否要安装配置数据库？"_s;
const QString ConfigWarning = u"配置文件不存在或出错，请先配置系统！"_s;

QByteArray pgConfig(const QString& password)
{
    // The section is built from the EQ_TEST_PG* environment variables. The password goes through
    // corva::SavePass, so the file holds it in the form StartUp reads back; wrongPostgresPassword
    // passes a wrong one to get a refused login.
    return "[DBconn]\ndriver=postgres\nserver=" + qgetenv("EQ_TEST_PG_SERVER")
           + "\nDatabase=" + qgetenv("EQ_TEST_PG") + "\nuser=" + qgetenv("EQ_TEST_PG_USER")
           + "\npassword=" + corva::SavePass(password).toUtf8() + '\n';
}

} // namespace

void TstStartup::init()
{
    // A new folder for each test function, so no Config.ini, database or log file carries over
    // from an earlier test or data row.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Set before anything reads the configuration, so StartUp looks for Config.ini inside the
    // temporary folder.
    app::SetConfigPath(configPath());
    app::ClearEndRequest();
    app::DatabaseName.clear();
    app::CurrentOperator.clear();
    m_launcher = std::make_unique<app::RecordingLauncher>();
    m_splashTexts.clear();
    // The observer captures this, which is why cleanup resets it to an empty function before the
    // next test.
    app::TfrmSplash::SetTextObserver([this](const QString& text) { m_splashTexts.append(text); });
}

void TstStartup::cleanup()
{
    app::TfrmSplash::SetTextObserver({});
    m_launcher.reset();
    // Closes a splash left open by a test that stopped early, so frmSplash starts out empty for
    // the next test.
    app::CloseSplash();
    app::ClearEndRequest();
    app::SetConfigPath(QString());
}

QString TstStartup::configPath() const
{
    return m_dir->filePath(u"Config.ini"_s);
}

void TstStartup::writeConfig(const QByteArray& content) const
{
    QFile file(configPath());
    // On failure, QVERIFY records the failure and returns from this helper only; the calling test
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void TstStartup::splashWindow()
{
    app::TfrmSplash splash;
    QCOMPARE(splash.objectName(), u"frmSplash"_s);
    QCOMPARE(splash.windowTitle(), u"系统登录 splash 界面"_s);
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(splash.size(), QSize(470, 294));
    QCOMPARE(splash.Image1->geometry(), splash.rect());
    QVERIFY(splash.Image1->hasScaledContents());
    QCOMPARE(splash.Image1->pixmap().size(), QSize(470, 294));
    QCOMPARE(splash.Label1->pos(), QPoint(24, 264));
    QCOMPARE(splash.Label1->font().pixelSize(), 14);
    QCOMPARE(splash.Label1->text(), u"系统正在启动，请稍候 ....."_s);
    // The whole status text fits on the label, and the label inside the window.
    splash.ShowStatus(u"连接成功，正在登录 ....."_s);
    QVERIFY(splash.Label1->width() >= splash.Label1->sizeHint().width());
    QVERIFY(splash.rect().contains(splash.Label1->geometry()));
}

void TstStartup::missingConfigTriesDefaults()
{
    ScriptedMessages messages;
    messages.pushAnswer(corva::No);
    app::Session session;
    // With no Config.ini the defaults are used, the connection fails, and the queued No declines
    // dbprep, so StartUp returns false.
    QVERIFY(!app::StartUp(session));

    // No file, so the defaults: the embedded database "vaVEVezi" beside the program, which is
    // not there either.
    const db::ConnectionSettings& tried = session.dataModule->ADOcnn.settings();
    QCOMPARE(tried.backend, db::Backend::Sqlite);
    QCOMPARE(tried.server, u"(Local)"_s);
    QCOMPARE(tried.database, QDir(m_dir->path()).filePath(u"vaVEVezi.db"_s));
    QCOMPARE(tried.user, u"sa"_s);
    QCOMPARE(tried.password, QString());
    // The global name holds the bare database name, while settings.database holds the full path
    // with ".db" added.
    QCOMPARE(app::DatabaseName, u"vaVEVezi"_s);
    QCOMPARE(messages.log(), (QList<ShownMessage>{{DbprepQuestion, corva::Question}}));
    QVERIFY(!session.mainWindow);
}

void TstStartup::failedConnection_data()
{
    // config is the file content, and an empty value means no file is written. answer goes to the
    // dbprep question. attempted tells whether a connection was tried, which shows as a non-empty
    // settings.database. started lists the launched programs.
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("attempted");
    QTest::addColumn<QStringList>("started");

    const QStringList nothing;
    const QStringList dbprep{u"dbprep"_s};
    QTest::newRow("no Config.ini, no") << QByteArray() << int(corva::No) << true << nothing;
    QTest::newRow("no Config.ini, yes") << QByteArray() << int(corva::Yes) << true << dbprep;
    QTest::newRow("empty Database")
        << QByteArray("[DBconn]\nDatabase=\n") << int(corva::No) << false << nothing;
    // Expects the lower-case section name to be read and a Database of blanks to count as none, so
    // no connection is tried, yet the question is still asked.
    QTest::newRow("blank Database, yes")
        << QByteArray("[dbconn]\ndriver=postgres\nserver=127.0.0.1:1\nDatabase=   \n")
        << int(corva::Yes) << false << dbprep;
    QTest::newRow("missing SQLite file")
        << QByteArray("[DBconn]\nDatabase=nothere\n") << int(corva::Yes) << true << dbprep;
    // Port 1 on the loopback address, where the connection is expected to be refused.
    QTest::newRow("unreachable PostgreSQL server")
        << QByteArray("[DBconn]\ndriver=postgres\nserver=127.0.0.1:1\nDatabase=eq\n")
        << int(corva::No) << true << nothing;
}

void TstStartup::failedConnection()
{
    QFETCH(QByteArray, config);
    QFETCH(int, answer);
    QFETCH(bool, attempted);
    QFETCH(QStringList, started);
    if (!config.isEmpty())
        writeConfig(config);

    ScriptedMessages messages;
    messages.pushAnswer(answer);
    app::Session session;
    QVERIFY(!app::StartUp(session));

    QCOMPARE(messages.log(), (QList<ShownMessage>{{DbprepQuestion, corva::Question}}));
    QCOMPARE(m_launcher->started(), started);
    QVERIFY(app::EndRequested());
    QVERIFY(!session.dataModule->IsConnected);
    QVERIFY(!session.dataModule->ADOcnn.isOpen());
    // A connection that was tried has left its settings behind.
    QCOMPARE(!session.dataModule->ADOcnn.settings().database.isEmpty(), attempted);
    QVERIFY(!app::frmSplash);
    QVERIFY(!session.mainWindow);
    // The second status text appears only when a connection is tried; the splash is closed again
    // by the time StartUp returns.
    const QStringList shown =
        attempted ? QStringList{u"系统正在启动，请稍候 ....."_s, u"正在连接数据库 ....."_s}
                  : QStringList{u"系统正在启动，请稍候 ....."_s};
    QCOMPARE(m_splashTexts, shown);
}

void TstStartup::configurationError_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("asDirectory");

    QTest::newRow("unknown driver") << QByteArray("[DBconn]\ndriver=oracle\n") << false;
    // A folder named Config.ini cannot be opened as a file, which makes the read fail.
    QTest::newRow("Config.ini cannot be read") << QByteArray() << true;
}

void TstStartup::configurationError()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, asDirectory);
    if (asDirectory)
        QVERIFY(QDir(m_dir->path()).mkdir(u"Config.ini"_s));
    else
        writeConfig(config);

    ScriptedMessages messages;
    app::Session session;
    QVERIFY(!app::StartUp(session));
    // A configuration error gives only the warning, with no dbprep question, and ends the program
    // before any connection is tried.
    QCOMPARE(messages.log(), (QList<ShownMessage>{{ConfigWarning, corva::Warning}}));
    QVERIFY(app::EndRequested());
    QVERIFY(m_launcher->started().isEmpty());
    QVERIFY(session.dataModule->ADOcnn.settings().database.isEmpty());
    QVERIFY(!app::frmSplash);
}

void TstStartup::wrongPostgresPassword()
{
    // Needs the PostgreSQL test server; the SQLite rows of other tests run without it.
    if (!eqtest::usingPostgres())
        QSKIP("needs the PostgreSQL test server");
    writeConfig(pgConfig(u"not the password"_s));
    ScriptedMessages messages;
    messages.pushAnswer(corva::No);
    app::Session session;
    QVERIFY(!app::StartUp(session));
    QCOMPARE(messages.log(), (QList<ShownMessage>{{DbprepQuestion, corva::Question}}));
    QVERIFY(app::EndRequested());
    QVERIFY(m_launcher->started().isEmpty());
}

void TstStartup::goodDatabase_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<bool>("withExtension");

    // Both SQLite rows point at the same 设备库.db beside Config.ini. One names it "设备库.db" and the
    // other "设备库", and DatabaseName must equal the name exactly as written. The PostgreSQL row is
    // added only when the test server is configured.
    QTest::newRow("SQLite file named with extension") << "sqlite" << true;
    QTest::newRow("SQLite file named without extension") << "sqlite" << false;
    if (eqtest::usingPostgres())
        QTest::newRow("PostgreSQL") << "postgres" << false;
}

void TstStartup::goodDatabase()
{
    QFETCH(QString, backend);
    QFETCH(bool, withExtension);

    QString database;
    db::ConnectionSettings settings;
    if (backend == u"sqlite") {
        // A database file beside Config.ini, whatever backend the run uses.
        const QFileInfo file(m_dir->filePath(u"设备库.db"_s));
        settings.backend = db::Backend::Sqlite;
        settings.database = file.filePath();
        database = withExtension ? file.fileName() : file.completeBaseName();
        writeConfig("[DBconn]\ndriver=sqlite\nDatabase=" + database.toUtf8() + '\n');
    } else {
        settings = eqtest::freshDatabase(*m_dir);
        writeConfig(pgConfig(QString::fromLocal8Bit(qgetenv("EQ_TEST_PG_PASSWORD"))));
        database = QString::fromLocal8Bit(qgetenv("EQ_TEST_PG"));
    }
    // Creates the schema and seeds it, so the login dialog has an operator to accept.
    prepareDatabase(settings);

    ScriptedMessages messages;
    // Answers the login dialog as admin while StartUp runs; the handler ends at the end of this
    // test.
    widgets::ScopedModalHandler login(logInAs(u"admin"_s));
    app::Session session;
    QVERIFY(app::StartUp(session));
    QVERIFY(messages.log().isEmpty());
    QVERIFY(session.dataModule->IsConnected);
    QVERIFY(session.dataModule->ADOcnn.isOpen());
    QCOMPARE(data::dmData, session.dataModule.get());
    QCOMPARE(app::DatabaseName, database);
    QVERIFY(!app::EndRequested());
    QVERIFY(m_launcher->started().isEmpty());
    QVERIFY(!app::frmSplash);
    // The two login status texts alternate twice while the session is brought up; the splash is
    // closed before StartUp returns.
    QCOMPARE(m_splashTexts,
             (QStringList{u"系统正在启动，请稍候 ....."_s, u"正在连接数据库 ....."_s,
                          u"连接成功，正在登录 ..."_s, u"连接成功，正在登录 ....."_s,
                          u"连接成功，正在登录 ..."_s, u"连接成功，正在登录 ....."_s}));
    QCOMPARE(corva::MessageTitle(), u"澄朔设备管理软件(企业版)"_s);
    QCOMPARE(app::CurrentOperator, u"admin"_s);

    // The main window is created, not yet shown: the message loop shows it.
    reg::TFrmMain* main = session.mainWindow.get();
    QVERIFY(main);
    QCOMPARE(main->objectName(), u"FrmMain"_s);
    QVERIFY(!main->isVisible());
    main->show();
    QCOMPARE(main->windowTitle(), u"澄朔设备管理软件 v2.05(网络版) "_s);
    QCOMPARE(main->StatusPanel(1)->text(), u" admin"_s);
    QVERIFY(main->StatusPanel(4)->text().contains(database));
    QVERIFY(messages.log().isEmpty());

    // "连接网络数据库" ends the running message loop, without the exit question.
    QTimer::singleShot(0, main->action(u"Action505"_s), &QAction::trigger);
    // If the action does not end the loop within 5 seconds, the watchdog exits it with 7, so the
    // compare fails instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    watchdog.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
    // Leaving through Action505 launches dblink and asks nothing.
    QCOMPARE(m_launcher->started(), QStringList{u"dblink"_s});
    QVERIFY(messages.log().isEmpty());
}

void TstStartup::aboutBox()
{
    const QFileInfo file(m_dir->filePath(u"eq.db"_s));
    prepareDatabase({db::Backend::Sqlite, QString(), file.filePath(), QString(), QString()});
    writeConfig("[DBconn]\ndriver=sqlite\nDatabase=eq.db\n");
    // The about text shows this path. It is reset at the end, before the compares, so a failing
    // compare cannot leave it set for later tests.
    app::SetLogFilePath(m_dir->filePath(u"logs/eqreg.log"_s));
    ScriptedMessages messages;
    app::Session session;
    {
        widgets::ScopedModalHandler login(logInAs(u"admin"_s));
        QVERIFY(app::StartUp(session));
    }
    reg::TFrmMain* main = session.mainWindow.get();
    QAction* about = main->action(u"NAbout"_s);
    QVERIFY(about);
    QCOMPARE(about->text(), u"关于"_s);
    QCOMPARE(main->menu(u"mi800"_s)->actions().last(), about);

    QString title;
    QString text;
    {
        // Records the about box's title and text and closes it with Ok; a dialog that is not a
        // QMessageBox leaves both strings empty.
        widgets::ScopedModalHandler box([&](QDialog& dialog) {
            auto* shown = qobject_cast<QMessageBox*>(&dialog);
            if (shown) {
                title = shown->windowTitle();
                text = shown->text();
            }
            return int(QMessageBox::Ok);
        });
        about->trigger();
    }
    app::SetLogFilePath(QString());
    QCOMPARE(title, u"关于"_s);
    // The path is shown with the platform's native separators.
    QCOMPARE(text, u"澄朔设备管理软件(企业版)\n版本 2.05\n日志文件："_s
                       + QDir::toNativeSeparators(m_dir->filePath(u"logs/eqreg.log"_s)));
    QVERIFY(messages.log().isEmpty());
}

void TstStartup::loginCancelledEndsTheProgram()
{
    const QFileInfo file(m_dir->filePath(u"eq.db"_s));
    prepareDatabase({db::Backend::Sqlite, QString(), file.filePath(), QString(), QString()});
    writeConfig("[DBconn]\ndriver=sqlite\nDatabase=eq.db\n");
    ScriptedMessages messages;
    // Clicking btnCancel closes the login dialog, and the handler returns the result that the
    // click set.
    widgets::ScopedModalHandler cancel([](QDialog& dialog) {
        dialog.findChild<QPushButton*>(u"btnCancel"_s)->click();
        return dialog.result();
    });
    app::Session session;
    // A cancelled login ends start-up with an end request and no current operator.
    QVERIFY(!app::StartUp(session));
    QVERIFY(app::EndRequested());
    QVERIFY(app::CurrentOperator.isEmpty());
    QVERIFY(messages.log().isEmpty());
}

void TstStartup::prepareDatabase(const db::ConnectionSettings& settings)
{
    if (settings.backend == db::Backend::Sqlite) {
        // The file is created first, so the connection opens an existing file.
        QFile file(settings.database); // SQLite takes a file of no bytes as an empty database
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    try {
        db::Connection connection;
        connection.open(settings);
        data::createSchema(connection);
        data::seedSchema(connection);
    } catch (const db::DbError& e) {
        // QFAIL returns from this helper only; the test itself must not go on relying on a schema
        // that was not made.
        QFAIL(qPrintable(e.message()));
    }
}

widgets::ModalHandler TstStartup::logInAs(const QString& name)
{
    // The name is captured by value, so the handler outlives the argument. It types the name into
    // the combo's edit text, clicks OK and returns the result that the click set.
    return [name](QDialog& dialog) {
        dialog.findChild<QComboBox*>(u"cbbOperName"_s)->setEditText(name);
        dialog.findChild<QPushButton*>(u"btnOk"_s)->click();
        return dialog.result();
    };
}
