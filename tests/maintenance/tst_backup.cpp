/*
 * Tests backup, restore, compaction and the backup settings of the data backup window and the
 * maintenance functions. Each test builds its own MaintenanceDb, makes a backup folder inside the
 * temporary folder and opens a TFrmDataBack on it. Messages are scripted through ScriptedMessages,
 * which records what was shown and answers questions from a queue. Modal dialogs (password box,
 * file dialog, folder chooser) are answered by a ScopedModalHandler callback. Restores are checked
 * by comparing db.snapshot() before and after, together with the messages, the dialog counts and
 * the state of the window.
 */
#include "tst_backup.h"

#include "appvalues.h"
#include "backupservice.h"
#include "corva.h"
#include "dataset.h"
#include "dberror.h"
#include "dlgselectpath.h"
#include "dmdata.h"
#include "endrequest.h"
#include "fixture.h"
#include "frmdataback.h"
#include "frmmain.h"
#include "inifile.h"
#include "launcher.h"
#include "maintenanceops.h"
#include "modalrunner.h"
#include "scriptedmessages.h"
#include "testdb.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;
using corva::ScriptedMessages;
using eqtest::MaintenanceDb;
using eqtest::shown;
using maint::TFrmDataBack;

namespace {

// The message texts the maintenance code is expected to show, compared word for word.
const QString BackupDone = u"数据备份成功！"_s;
const QString Overwrite = u"真的要覆盖以前备份吗？"_s;
const QString ContinueRestore = u"此操作将使上次备份以来的所有数据丢失，是否继续？"_s;
const QString RestartQuestion = u"数据恢复成功,重新启动当前程序吗？"_s;
const QString InUse = u"数据库正在被使用！请确定已关闭其它使用该数据库程序！"_s;
const QString RestoreFailed = u"恢复失败！"_s;
const QString WrongPassword = u"对不起,恢复密码错误，你没有恢复数据的权限！"_s;

// "1:" is the kind prefix the questions below are expected to carry in shown().
QString question(const QString& text)
{
    return u"1:"_s + text;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file reads as empty, so tests check for non-empty bytes before
    // comparing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Today's backup file in the folder; as fileNameAndSchedule checks, 5 March 2024 in "/srv/备份"
// gives "/srv/备份/dp20240305.back".
QString todaysFile(const QString& folder)
{
    return maint::BackupFileName(folder, QDate::currentDate());
}

// Answers the restore's password box and file dialog; counts what was asked.
struct RestoreAnswers
{
    // Handed to the modal handler through std::ref, so the counts and the folder recorded during
    // the run stay in the test's own object.
    RestoreAnswers(QString password, QString file)
        : password(std::move(password)),
          file(std::move(file))
    {}

    QString password; // empty: the password box is cancelled
    QString file;     // empty: the file dialog is cancelled
    int passwordBoxes = 0;
    int fileDialogs = 0;
    // The folder the file dialog had open when it was shown.
    QString fileDialogFolder;

    // Returns the modal result for whichever dialog is up: password box, file dialog, or any other
    // dialog, which is rejected.
    int operator()(QDialog& dialog)
    {
        if (auto* ask = qobject_cast<QInputDialog*>(&dialog)) {
            ++passwordBoxes;
            // A prompt with another title, label or echo mode is treated like a cancel, so a
            // changed password box shows up as missing messages rather than passing.
            if (ask->windowTitle() != u"密码提示"_s || ask->labelText() != u"请输入恢复密码"_s
                || ask->textEchoMode() != QLineEdit::Normal || password.isEmpty())
                return QDialog::Rejected;
            // The accepted text is the password exactly as given; "trailing blank" relies on this
            // to pass a password with a space at the end.
            ask->setTextValue(password);
            return QDialog::Accepted;
        }
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            ++fileDialogs;
            // Recorded before any check, so a test can see where the dialog opened even when the
            // dialog is rejected.
            fileDialogFolder = files->directory().absolutePath();
            // The dialog must offer exactly these two filters, in this order; otherwise it is
            // rejected.
            if (files->nameFilters() != QStringList{u"备份文件 (*.back)"_s, u"所有文件 (*.*)"_s}
                || file.isEmpty())
                return QDialog::Rejected;
            files->selectFile(file);
            return QDialog::Accepted;
        }
        return QDialog::Rejected;
    }
};

// Runs "恢复" with the answers; the messages' questions are answered from `questionAnswers`.
QStringList restoreWith(TFrmDataBack& window, RestoreAnswers& answers,
                        std::initializer_list<int> questionAnswers)
{
    // The scripted messages last only for this call; the queued answers are taken in the order the
    // questions are asked.
    ScriptedMessages messages;
    messages.pushAnswers(questionAnswers);
    widgets::ScopedModalHandler modal(std::ref(answers));
    // The modal handler is in place for the whole restore and is removed when this function
    // returns.
    window.RecoverDataClick();
    return shown(messages);
}

std::unique_ptr<TFrmDataBack> openWindow(const QString& folder)
{
    auto w = std::make_unique<TFrmDataBack>();
    // FormShow runs first, so the test's folder replaces whatever FormShow puts in the path field.
    w->FormShow();
    w->edtBackPath->setText(folder);
    return w;
}

} // namespace

void TstBackup::fileNameAndSchedule_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("due");
    // 1 January 2024 is a Monday and the first of the month; 8 January is a Monday; 1 February is
    // a Thursday and a first; 10 January is a Wednesday.
    const QDate mondayFirst(2024, 1, 1);
    const QDate monday(2024, 1, 8);
    const QDate thursdayFirst(2024, 2, 1);
    const QDate wednesday(2024, 1, 10);
    // Mode 0 is never due, not even on a Monday that is also the first.
    QTest::newRow("never") << 0 << mondayFirst << false;
    QTest::newRow("every start") << 1 << wednesday << true;
    QTest::newRow("Monday, on a Monday") << 2 << monday << true;
    QTest::newRow("Monday, on the first") << 2 << thursdayFirst << false;
    QTest::newRow("Monday, midweek") << 2 << wednesday << false;
    QTest::newRow("first, on the first") << 3 << thursdayFirst << true;
    // Mode 3 is due only on the first of the month and mode 2 only on Mondays; neither extends to
    // the other's day.
    QTest::newRow("first, on a Monday") << 3 << monday << false;
    // A mode outside the known values is never due.
    QTest::newRow("unknown mode") << 7 << mondayFirst << false;
}

void TstBackup::fileNameAndSchedule()
{
    QFETCH(int, mode);
    QFETCH(QDate, day);
    QFETCH(bool, due);
    QCOMPARE(maint::AutoBackupDue(mode, day), due);
    // The file name does not depend on the mode, so it is checked once for each data row.
    QCOMPARE(maint::BackupFileName(u"/srv/备份"_s, QDate(2024, 3, 5)),
             u"/srv/备份/dp20240305.back"_s);
}

// The first backup of the day is written without a question; later ones ask before replacing the
// file.
void TstBackup::handBackupReplacesTheDaysFile()
{
    MaintenanceDb db;
    QVERIFY(db.isValid());
    const QString folder = db.path(u"bak"_s);
    QVERIFY(QDir().mkpath(folder));
    db.addEquipment(u"A1"_s, u"车床"_s, eqtest::samplePicture(1));
    auto w = openWindow(folder);
    const QString file = todaysFile(folder);
    {
        ScriptedMessages messages;
        w->BackDataClick();
        QCOMPARE(shown(messages), QStringList{u"0:"_s + BackupDone});
    }
    const QByteArray first = fileBytes(file);
    QVERIFY(!first.isEmpty());

    db.addEquipment(u"A2"_s, u"铣床"_s, eqtest::samplePicture(2));
    // Taken after A2 is added, so it matches only a backup made after this point.
    const QStringList latest = db.snapshot();
    {
        ScriptedMessages messages;
        // Answering No leaves the first file unchanged, byte for byte.
        messages.pushAnswer(corva::No);
        w->BackDataClick();
        QCOMPARE(shown(messages), QStringList{question(Overwrite)});
        QCOMPARE(fileBytes(file), first);
    }
    {
        ScriptedMessages messages;
        messages.pushAnswer(corva::Yes);
        w->BackDataClick();
        QCOMPARE(shown(messages), (QStringList{question(Overwrite), u"0:"_s + BackupDone}));
    }
    // After the overwrite, no ".part" file is left beside the backup.
    QVERIFY(!QFile::exists(file + u".part"_s));

    // The file holds the latest backup alone: restoring it brings back both machines.
    db.exec(u"delete from SETs"_s);
    RestoreAnswers answers{TFrmDataBack::RestorePassword, file};
    // Yes continues the restore; No declines the restart, so the test keeps running in this
    // process.
    QCOMPARE(restoreWith(*w, answers, {corva::Yes, corva::No}),
             (QStringList{question(ContinueRestore), question(RestartQuestion)}));
    QCOMPARE(db.snapshot(), latest);
}

void TstBackup::backupFolder_data()
{
    // Rows are resolved at run time, since the temporary folder's path is only known then.
    QTest::addColumn<QString>("folder"); // "@" stands for the temporary folder
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("backedUp");
    const QString missing = u"@/新建/备份"_s;
    // A path below a regular file, which mkpath cannot create.
    const QString underFile = u"@/plain.txt/bak"_s;
    QTest::newRow("existing") << u"@"_s << QList<int>{} << QStringList{u"0:"_s + BackupDone}
                              << true;
    // The path follows 当前目录 with no space between them.
    QTest::newRow("missing, not created")
        << missing << QList<int>{corva::No}
        << QStringList{question(u"当前目录"_s + missing + u" 不存在，是否创建！"_s)} << false;
    QTest::newRow("missing, created")
        << missing << QList<int>{corva::Yes}
        << QStringList{question(u"当前目录"_s + missing + u" 不存在，是否创建！"_s),
                       u"0:"_s + BackupDone}
        << true;
    QTest::newRow("cannot be created")
        << underFile << QList<int>{corva::Yes}
        << QStringList{question(u"当前目录"_s + underFile + u" 不存在，是否创建！"_s),
                       u"3:目录 "_s + underFile + u" 创建失败,请检测路径是否合法!"_s}
        << false;
    // A folder of blanks counts as no folder at all; no question is asked.
    QTest::newRow("empty") << u"  "_s << QList<int>{}
                           << QStringList{u"2:没有设置数据备份路径，请在“数据备份恢复”中设置！"_s}
                           << false;
}

void TstBackup::backupFolder()
{
    QFETCH(QString, folder);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, messages);
    QFETCH(bool, backedUp);
    MaintenanceDb db;
    QVERIFY(db.isValid());
    // The file is made in every row, so the "cannot be created" row finds it in place.
    QVERIFY(db.makeFile(u"plain.txt"_s));
    folder = db.resolve(folder);
    for (QString& text : messages)
        text = db.resolve(text);

    auto w = openWindow(folder);
    ScriptedMessages shownMessages;
    for (int answer : answers)
        shownMessages.pushAnswer(answer);
    w->BackDataClick();
    QCOMPARE(shown(shownMessages), messages);
    // Trimmed, since the "empty" row's blanks would otherwise form part of the file name.
    QCOMPARE(QFile::exists(todaysFile(folder.trimmed())), backedUp);
}

void TstBackup::autoBackupOncePerDay()
{
    MaintenanceDb db;
    QVERIFY(db.isValid());
    const QString folder = db.path(u"auto"_s);
    QVERIFY(QDir().mkpath(folder));
    // Automatic backups take their folder from SysInfo, not from a window field.
    db.exec(u"update SysInfo set F_BakPath = '"_s + folder + u"'"_s);
    // Mode 1 makes AutoBackup due on every start.
    app::ConfigFile().writeInteger(u"config"_s, u"ibak"_s, 1);
    const QString file = todaysFile(folder);

    ScriptedMessages messages;
    maint::AutoBackup();
    QVERIFY(QFile::exists(file));
    const QByteArray first = fileBytes(file);
    // Changes the data, so a second backup would have written different bytes.
    db.addEquipment(u"B1"_s, u"钻床"_s, eqtest::samplePicture(3));
    // A second start on the same day: nothing is done and nothing said.
    maint::AutoBackup();
    QCOMPARE(fileBytes(file), first);
    QCOMPARE(shown(messages), QStringList{});
}

void TstBackup::mainWindowRunsTheBackupWhenDue_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("backedUp");
    QTest::newRow("never") << 0 << false;
    QTest::newRow("every start") << 1 << true;
}

void TstBackup::mainWindowRunsTheBackupWhenDue()
{
    QFETCH(int, mode);
    QFETCH(bool, backedUp);
    MaintenanceDb db;
    QVERIFY(db.isValid());
    // The path is quoted directly into the SQL; the temporary folder's path contains no quote.
    db.exec(u"update SysInfo set F_BakPath = '"_s + db.root() + u"'"_s);
    app::ConfigFile().writeInteger(u"config"_s, u"ibak"_s, mode);
    ScriptedMessages messages;
    reg::TFrmMain window;
    // Showing the main window reads ibak into AutoBackupMode and runs the backup when the mode
    // makes it due.
    window.show();
    QCOMPARE(app::AutoBackupMode, mode);
    QCOMPARE(QFile::exists(todaysFile(db.root())), backedUp);
    QCOMPARE(shown(messages), QStringList{});
    // The data menu's maintenance commands are there to run.
    for (const QString& name : {u"Action502"_s, u"Action503"_s, u"Action504"_s})
        QVERIFY(window.action(name)->isEnabled());
    // Action504 runs compaction and reports success.
    window.action(u"Action504"_s)->trigger();
    QCOMPARE(shown(messages), QStringList{u"0:数据压缩成功！"_s});
    window.hide();
}

void TstBackup::autoBackupWithUnusableFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("empty") << QString()
                           << QStringList{u"2:没有设置数据备份路径，请在“数据备份恢复”中设置！"_s};
    // Here the path starts right after 当前目录, with no space in the failure text either.
    QTest::newRow("under a file") << u"@/plain.txt/bak"_s
                                  << QStringList{
                                         question(u"当前目录@/plain.txt/bak 不存在，是否创建！"_s),
                                         u"3:目录@/plain.txt/bak 创建失败,请检测路径是否合法!"_s};
}

void TstBackup::autoBackupWithUnusableFolder()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, messages);
    MaintenanceDb db;
    QVERIFY(db.isValid());
    QVERIFY(db.makeFile(u"plain.txt"_s));
    folder = db.resolve(folder);
    for (QString& text : messages)
        text = db.resolve(text);
    db.exec(u"update SysInfo set F_BakPath = '"_s + folder + u"'"_s);

    ScriptedMessages shownMessages;
    shownMessages.pushAnswer(corva::Yes);
    maint::AutoBackup();
    QCOMPARE(shown(shownMessages), messages);
    // The program goes on with its connection.
    QCOMPARE(db.count(u"SysInfo"_s), 1);
}

void TstBackup::restoreCancelPaths_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("chooseFile");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("fileDialogs");
    // The password the window accepts; any other text is refused.
    const QString right = TFrmDataBack::RestorePassword;
    // The checks run in order: password, then file, then confirmation. A cancelled password box
    // stops the restore before the file dialog opens.
    QTest::newRow("password box cancelled")
        << QString() << true << QList<int>{} << QStringList{} << 0;
    QTest::newRow("wrong password")
        << u"123456"_s << true << QList<int>{} << QStringList{u"3:"_s + WrongPassword} << 0;
    // The password is compared exactly; a trailing space makes it wrong.
    QTest::newRow("trailing blank")
        << right + u' ' << true << QList<int>{} << QStringList{u"3:"_s + WrongPassword} << 0;
    // Cancelling the file dialog ends the restore with no message.
    QTest::newRow("file dialog cancelled") << right << false << QList<int>{} << QStringList{} << 1;
    QTest::newRow("not confirmed")
        << right << true << QList<int>{corva::No} << QStringList{question(ContinueRestore)} << 1;
}

void TstBackup::restoreCancelPaths()
{
    QFETCH(QString, password);
    QFETCH(bool, chooseFile);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, messages);
    QFETCH(int, fileDialogs);
    MaintenanceDb db;
    QVERIFY(db.isValid());
    const QString folder = db.path(u"bak"_s);
    QVERIFY(QDir().mkpath(folder));
    auto w = openWindow(folder);
    // The backup is made before C1 is added, so a restore that went ahead would remove C1 and
    // change the snapshot.
    QVERIFY(maint::BackupInto(todaysFile(folder)));
    db.addEquipment(u"C1"_s, u"刨床"_s, eqtest::samplePicture(4));
    const QStringList before = db.snapshot();
    const QString caption = w->windowTitle();

    RestoreAnswers dialogs{password, chooseFile ? todaysFile(folder) : QString()};
    ScriptedMessages shownMessages;
    for (int answer : answers)
        shownMessages.pushAnswer(answer);
    {
        widgets::ScopedModalHandler modal(std::ref(dialogs));
        w->RecoverDataClick();
    }
    QCOMPARE(shown(shownMessages), messages);
    // The password box opens exactly once in every row.
    QCOMPARE(dialogs.passwordBoxes, 1);
    QCOMPARE(dialogs.fileDialogs, fileDialogs);
    // An unchanged snapshot shows nothing was restored.
    QCOMPARE(db.snapshot(), before);
    // The restore button is usable again after every way of leaving the restore.
    QVERIFY(w->RecoverData->isEnabled());
    if (fileDialogs > 0) {
        // Once the file dialog has opened, the window title is set to this text; otherwise the
        // title stays what it was.
        QCOMPARE(w->windowTitle(), u"数据备份及恢复"_s);
        // The dialog opens in the folder part of the path: the parent of "bak".
        QCOMPARE(dialogs.fileDialogFolder, db.root());
    } else {
        QCOMPARE(w->windowTitle(), caption);
    }
}

void TstBackup::restoreRoundTrip()
{
    MaintenanceDb db;
    QVERIFY(db.isValid());
    const QString folder = db.path(u"bak"_s);
    QVERIFY(QDir().mkpath(folder));
    const qint64 kept = db.addEquipment(u"D1"_s, u"磨床"_s, eqtest::samplePicture(5));
    // A name with quotes checks that the backup and the restore keep quoted text intact.
    db.addEquipment(u"D2"_s, u"镗床 'O''Neil'"_s, eqtest::samplePicture(6));
    db.exec(u"update SysInfo set F_BakPath = '"_s + folder + u"'"_s);
    auto w = openWindow(folder);
    QVERIFY(maint::BackupInto(todaysFile(folder)));
    const QStringList saved = db.snapshot();

    // Everything the user does after the backup is undone by the restore.
    db.exec(u"delete from SETs where F_ID = "_s + QString::number(kept));
    // The pictures are deleted outright, so the blob digests must come back from the backup.
    db.exec(u"delete from t_imageREC"_s);
    db.addEquipment(u"D3"_s, u"新设备"_s, eqtest::samplePicture(7));
    QVERIFY(db.snapshot() != saved);

    RestoreAnswers answers{TFrmDataBack::RestorePassword, todaysFile(folder)};
    QCOMPARE(restoreWith(*w, answers, {corva::Yes, corva::No}),
             (QStringList{question(ContinueRestore), question(RestartQuestion)}));
    // The program's own connection is open again after the restore.
    QVERIFY(db.dm().ADOcnn.isOpen());
    QCOMPARE(db.snapshot(), saved);
    QVERIFY(w->RecoverData->isEnabled());
    // After a full restore, the title and the button return to their normal state.
    QCOMPARE(w->windowTitle(), u"数据备份及恢复"_s);
    // New keys follow the restored ones, as before the backup.
    const qint64 next = db.addEquipment(u"D4"_s, u"再添"_s, eqtest::samplePicture(8));
    QVERIFY(next > kept + 1);
}

void TstBackup::restoreAndRestart()
{
    MaintenanceDb db;
    QVERIFY(db.isValid());
    const QString folder = db.path(u"bak"_s);
    QVERIFY(QDir().mkpath(folder));
    auto w = openWindow(folder);
    QVERIFY(maint::BackupInto(todaysFile(folder)));
    // Clears any earlier end request, so EndRequested reflects this restore alone.
    app::ClearEndRequest();
    // Records restart requests rather than starting a process, so the test can inspect them.
    app::RecordingLauncher launcher;
    RestoreAnswers answers{TFrmDataBack::RestorePassword, todaysFile(folder)};
    QCOMPARE(restoreWith(*w, answers, {corva::Yes, corva::Yes}),
             (QStringList{question(ContinueRestore), question(RestartQuestion)}));
    // The same program starts again, with the arguments it was given, and this one ends.
    QCOMPARE(launcher.restarts(),
             QList<QStringList>{QStringList{QCoreApplication::applicationFilePath()}
                                + QCoreApplication::arguments().mid(1)});
    QVERIFY(app::EndRequested());
    // Cleared again so the request does not carry over into later tests.
    app::ClearEndRequest();
}

void TstBackup::restoreRefusesAWrongFile_data()
{
    // The contents column also selects a case: "-" writes no file, "@" makes a backup of another
    // database, "½" and "%" damage a real backup, and anything else is written to the file as it
    // stands.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("text") << u"notes.back"_s << QByteArray("这不是备份\n");
    QTest::newRow("empty") << u"empty.back"_s << QByteArray();
    QTest::newRow("missing") << u"gone.back"_s << QByteArray("-");
    QTest::newRow("other database") << u"other.back"_s << QByteArray("@");
    QTest::newRow("cut off") << u"half.back"_s << QByteArray("½");
    QTest::newRow("damaged in the middle") << u"damaged.back"_s << QByteArray("%");
}

void TstBackup::restoreRefusesAWrongFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    MaintenanceDb db;
    QVERIFY(db.isValid());
    db.addEquipment(u"E1"_s, u"冲床"_s, eqtest::samplePicture(9));
    const QString file = db.path(name);
    if (contents == "@") {
        // A real backup of another database, which lacks the register's tables.
        // On PostgreSQL the server's maintenance database is one; on SQLite a new file.
        QTemporaryDir dir;
        db::ConnectionSettings elsewhere = db.dm().ADOcnn.settings();
        if (eqtest::usingPostgres())
            elsewhere.database = u"postgres"_s;
        else
            elsewhere = eqtest::freshDatabase(dir);
        db::Connection other;
        other.open(elsewhere);
        if (!eqtest::usingPostgres())
            other.exec(u"create table unrelated (F_ID int)"_s);
        db::backupDatabase(other, file);
    } else if (contents == "½" || contents == "%") {
        // A real backup of this register whose second half is lost, or whose middle is
        // overwritten while its beginning, with the list of tables, is intact.
        for (int i = 0; i < 30; ++i)
            db.addEquipment(u"H%1"_s.arg(i), u"填充"_s, eqtest::samplePicture(i));
        db::backupDatabase(db.dm().ADOcnn, file);
        // The padding rows are deleted after the backup, so the live data differs from what a
        // successful restore would bring back.
        db.exec(u"delete from SETs where F_code like 'H%'"_s);
        QFile damaged(file);
        if (contents == "½") {
            QVERIFY(damaged.resize(damaged.size() / 2));
        } else {
            QVERIFY(damaged.open(QIODevice::ReadWrite));
            // The midpoint rounded down to a 4096-byte boundary. For a 1,000,000-byte file,
            // 500,000 / 4096 = 122, giving 499,712; the seek goes to 483,328, and 32,768 bytes of
            // 0xA5 are written over eight blocks around the middle.
            const qint64 middle = damaged.size() / 2 / 4096 * 4096;
            QVERIFY(damaged.seek(middle - 4 * 4096));
            damaged.write(QByteArray(8 * 4096, '\xA5'));
        }
    } else if (contents != "-") {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }
    const QStringList before = db.snapshot();
    auto w = openWindow(db.root());
    RestoreAnswers answers{TFrmDataBack::RestorePassword, file};
    if (contents == "-")
        answers.file = file; // the dialog hands back a name that does not exist (typed in)
    // Every bad file ends the same way: the confirmation, then the in-use warning, then the
    // failure message.
    QCOMPARE(restoreWith(*w, answers, {corva::Yes}),
             (QStringList{question(ContinueRestore), u"2:"_s + InUse, u"3:"_s + RestoreFailed}));
    QVERIFY(db.dm().ADOcnn.isOpen());
    // A refused restore leaves the data exactly as it was and the connection open.
    QCOMPARE(db.snapshot(), before);
    QVERIFY(w->RecoverData->isEnabled());
}

void TstBackup::restoreWhileAnotherClientWorks()
{
    MaintenanceDb db;
    QVERIFY(db.isValid());
    const QString folder = db.path(u"bak"_s);
    QVERIFY(QDir().mkpath(folder));
    db.addEquipment(u"F1"_s, u"起重机"_s, eqtest::samplePicture(10));
    QVERIFY(maint::BackupInto(todaysFile(folder)));
    db.addEquipment(u"F2"_s, u"叉车"_s, eqtest::samplePicture(11));

    db::Connection other;
    // A second client on the same database, separate from the program's connection.
    other.open(db.dm().ADOcnn.settings());
    auto countOnOther = [&other] {
        db::RowStore rows;
        other.fetch(u"select count(*) from SETs"_s, {}, rows);
        return rows.integer(0, 0);
    };
    // Both F1 and F2 are visible to the other client before the restore.
    QCOMPARE(countOnOther(), 2);

    auto w = openWindow(folder);
    RestoreAnswers answers{TFrmDataBack::RestorePassword, todaysFile(folder)};
    QCOMPARE(restoreWith(*w, answers, {corva::Yes, corva::No}),
             (QStringList{question(ContinueRestore), question(RestartQuestion)}));
    // The backup held F1 alone.
    QCOMPARE(db.count(u"SETs"_s), 1);

    if (eqtest::usingPostgres()) {
        // The other client was cut off: its next statement fails, the one after reconnects.
        QVERIFY_THROWS_EXCEPTION(db::DbError, countOnOther());
    }
    // The other client ends up seeing the restored data.
    QCOMPARE(countOnOther(), 1);
}

void TstBackup::compaction()
{
    MaintenanceDb db;
    QVERIFY(db.isValid());
    for (int i = 0; i < 20; ++i)
        db.addEquipment(u"G%1"_s.arg(i), u"设备"_s, eqtest::samplePicture(i));
    // Deletes 17 of the 20 pictures, leaving free space for compaction to reclaim.
    db.exec(u"delete from t_imageREC where F_mainID > 3"_s);
    const QStringList before = db.snapshot();
    {
        ScriptedMessages messages;
        maint::CompactDatabase();
        QCOMPARE(shown(messages), QStringList{u"0:数据压缩成功！"_s});
        // Compaction must not change any row or picture.
        QCOMPARE(db.snapshot(), before);
    }
    {
        // Inside a transaction neither backend compacts.
        ScriptedMessages messages;
        db.dm().ADOcnn.begin();
        maint::CompactDatabase();
        // Rolled back so the fixture's later statements run outside the transaction.
        db.dm().ADOcnn.rollback();
        QCOMPARE(shown(messages), QStringList{u"3:数据压缩失败！"_s});
    }
}

void TstBackup::saveOptions_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("saved");
    const QString missing = u"@/新/目录"_s;
    // The quote in the folder name checks that saving the path into SysInfo handles quoted text.
    QTest::newRow("existing, with a quote")
        << u"@/o'neil"_s << QList<int>{} << QStringList{u"0:当前软件设置更改成功！"_s} << true;
    QTest::newRow("missing, not created")
        << missing << QList<int>{corva::No}
        << QStringList{question(u"当前目录"_s + missing + u" 不存在，是否创建！"_s)} << false;
    QTest::newRow("missing, created")
        << missing << QList<int>{corva::Yes}
        << QStringList{question(u"当前目录"_s + missing + u" 不存在，是否创建！"_s),
                       u"0:当前软件设置更改成功！"_s}
        << true;
    // Unlike the hand backup's text, this failure message has no space before "创建失败".
    QTest::newRow("cannot be created")
        << u"@/plain.txt/x"_s << QList<int>{corva::Yes}
        << QStringList{question(u"当前目录@/plain.txt/x 不存在，是否创建！"_s),
                       u"3:目录@/plain.txt/x创建失败,请检测路径是否合法!"_s}
        << false;
}

void TstBackup::saveOptions()
{
    QFETCH(QString, folder);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, messages);
    QFETCH(bool, saved);
    MaintenanceDb db;
    QVERIFY(db.isValid());
    QVERIFY(db.makeFile(u"plain.txt"_s));
    folder = db.resolve(folder);
    for (QString& text : messages)
        text = db.resolve(text);
    if (folder.endsWith(u"o'neil"_s))
        QVERIFY(QDir().mkpath(folder));
    const QString storedBefore = db.dm().LookupText(u"select F_BakPath from SysInfo"_s);

    auto w = openWindow(folder);
    // Selects schedule option 2, which should be saved as mode 2.
    w->SetItemIndex(2);
    ScriptedMessages shownMessages;
    for (int answer : answers)
        shownMessages.pushAnswer(answer);
    // Button1 saves the options: the folder into SysInfo, the mode into Config.ini and into
    // AutoBackupMode.
    w->Button1Click();
    QCOMPARE(shown(shownMessages), messages);
    // When the save is declined or fails, the database keeps its earlier folder and the mode stays
    // 0.
    QCOMPARE(db.dm().LookupText(u"select F_BakPath from SysInfo"_s), saved ? folder : storedBefore);
    QCOMPARE(app::ConfigFile().readInteger(u"config"_s, u"ibak"_s, 0), saved ? 2 : 0);
    QCOMPARE(app::AutoBackupMode, saved ? 2 : 0);

    // The window shows what was saved.
    TFrmDataBack again;
    again.FormShow();
    // A new window reads the saved mode back into its option.
    QCOMPARE(again.ItemIndex(), saved ? 2 : 0);
}

void TstBackup::saveOptionsThatCannotBeWritten_data()
{
    QTest::addColumn<bool>("configWritable");
    QTest::addColumn<bool>("updateAllowed");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("Config.ini cannot be written")
        << false << true << QStringList{u"3:配置文件@/plain.txt/Config.ini无法写入！"_s};
    QTest::newRow("the update fails")
        << true << false << QStringList{u"3:操作失败，请检查数据连接... "_s};
}

// "当前软件设置更改成功！" only when both the file and the database took the new settings.
void TstBackup::saveOptionsThatCannotBeWritten()
{
    QFETCH(bool, configWritable);
    QFETCH(bool, updateAllowed);
    QFETCH(QStringList, messages);
    MaintenanceDb db;
    QVERIFY(db.isValid());
    QVERIFY(db.makeFile(u"plain.txt"_s));
    for (QString& text : messages)
        text = db.resolve(text);
    // Placing Config.ini under a regular file makes it impossible to write.
    if (!configWritable)
        app::SetConfigPath(db.path(u"plain.txt/Config.ini"_s));
    // Each backend gets a trigger that aborts any update of SysInfo, so the database half of the
    // save fails.
    if (!updateAllowed) {
        if (eqtest::usingPostgres()) {
            db.exec(u"create function refuse() returns trigger language plpgsql as "
                    "'begin raise exception ''refused''; end'"_s);
            db.exec(u"create trigger refuse before update on SysInfo for each row "
                    "execute function refuse()"_s);
        } else {
            db.exec(u"create trigger refuse before update on SysInfo "
                    "begin select raise(abort, 'refused'); end"_s);
        }
    }

    auto w = openWindow(db.root());
    // Option 1 is selected so there is a change to write.
    w->SetItemIndex(1);
    ScriptedMessages shownMessages;
    w->Button1Click();
    QCOMPARE(shown(shownMessages), messages);
}

void TstBackup::selectFolder()
{
    QTemporaryDir dir;
    const QString start = dir.filePath(u"a"_s);
    const QString inner = dir.filePath(u"a/b"_s);
    QVERIFY(QDir().mkpath(inner));
    int runs = 0;
    QString shownAtStart;
    // The first run selects the inner folder and accepts; later runs select it too but reject, so
    // the chooser's choice is dropped.
    widgets::ScopedModalHandler modal([&](QDialog& dialog) {
        auto* chooser = qobject_cast<maint::TDlgSelectPath*>(&dialog);
        if (!chooser)
            return int(QDialog::Rejected);
        ++runs;
        // The folder the chooser shows when it opens, checked against the start folder passed in.
        shownAtStart = chooser->CurrentFolder();
        chooser->SelectFolderInList(inner);
        return runs == 1 ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    // The accepted run returns the selected folder.
    QCOMPARE(maint::SelectFolder(start, nullptr), inner);
    QCOMPARE(shownAtStart, start);
    // The rejected run returns the start folder unchanged.
    QCOMPARE(maint::SelectFolder(start, nullptr), start);

    // The window's folder button puts a chosen folder into the field.
    MaintenanceDb db;
    QVERIFY(db.isValid());
    // Reset so the window's chooser run counts as the first and is accepted.
    runs = 0;
    auto w = openWindow(start);
    w->SpeedButton1Click();
    // The button opens the chooser at the field's folder and puts the accepted choice into the
    // field.
    QCOMPARE(w->edtBackPath->text(), inner);
}
