/*
 * Tests the eqadmin command-line tool end to end by starting it as a child process against a fresh
 * demo database in a temporary folder. init builds the database and a Config.ini that points at
 * it. run launches the tool with that config, a password in EQ_PASSWORD and an optional operator.
 * dump snapshots every register table, so a test can show that a failed command changed nothing.
 * The cases cover argument errors, login and rights, backup and restore, the consistency check,
 * and workbook import and export, on SQLite or PostgreSQL as eqtest::usingPostgres chooses.
 */
#include "tst_eqadmin.h"

#include "corva.h"
#include "dataset.h"
#include "dbconnsettings.h"
#include "gridlayout.h"
#include "inifile.h"
#include "schema.h"
#include "setup.h"
#include "testdb.h"
#include "workbookreader.h"
#include "xlsxwriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Computed once when the test program loads; the tests use it to build the expected backup name
// dp<date>.back.
const QString Today = QDate::currentDate().toString(u"yyyyMMdd"_s);

// A workbook of one worksheet per entry: the headings, then rows of texts (empty = no cell).
struct SheetSpec
{
    QString name;
    QStringList headings;
    QList<QStringList> rows;
};

// Writes each spec as its own worksheet, with headings in row 0 and data from row 1. Empty texts
// leave the cell unwritten, which is how blank cells and blank rows are made. The result is
// whatever close reports.
bool writeWorkbook(const QString& path, const QList<SheetSpec>& sheets)
{
    sheet::XlsxWriter writer(path);
    for (const SheetSpec& spec : sheets) {
        writer.addWorksheet(spec.name);
        for (int c = 0; c < spec.headings.size(); ++c)
            writer.writeText(0, c, spec.headings[c]);
        for (int r = 0; r < spec.rows.size(); ++r) {
            for (int c = 0; c < spec.rows[r].size(); ++c) {
                if (!spec.rows[r][c].isEmpty())
                    writer.writeText(r + 1, c, spec.rows[r][c]);
            }
        }
    }
    return writer.close();
}

// Headings come in importColumns order, so importRow's indexes line up with the workbook columns.
QStringList importHeadings()
{
    QStringList headings;
    for (const data::ImportColumn& column : data::importColumns())
        headings.append(column.title);
    return headings;
}

// An import row with the given cells by heading, the rest empty.
QStringList importRow(const QMap<QString, QString>& cells)
{
    // The row is sized to the heading count with every cell empty; each given heading's value goes
    // at that heading's index.
    QStringList row(importHeadings().size());
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        row[importHeadings().indexOf(it.key())] = it.value();
    return row;
}

// Reads only the first worksheet. When names is given, it receives every sheet name, so the caller
// can check that the workbook holds just one.
bool readSheet(const QString& file, sheet::Worksheet& worksheet, QStringList* names = nullptr)
{
    sheet::WorkbookReader reader;
    if (!reader.open(file))
        return false;
    if (names)
        *names = reader.sheetNames();
    return reader.readSheet(reader.sheetNames().value(0), worksheet);
}

int headingIndex(const sheet::Worksheet& worksheet, const QString& heading)
{
    // Gives -1 when the heading is absent, which callers use to skip a column or fail.
    return int(worksheet.columnNames.indexOf(heading));
}

} // namespace

void TstEqadmin::init()
{
    // Each test function gets its own folder, database and config, so no state carries over
    // between tests.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    EQ_NO_DB_ERROR(m_settings = eqtest::freshDatabase(*m_dir));
    dbprep::SetupOptions options;
    options.demo = true;
    options.count = 12;
    // The demo setup fills the registers; later tests rely on rows existing, and
    // backupRestoreRoundTrip asks for more than 100 dumped lines.
    const dbprep::SetupOutcome prepared = dbprep::prepareDatabase(m_settings, options);
    QVERIFY2(prepared.code == dbprep::Done, qPrintable(prepared.message));
    m_db = std::make_unique<db::Connection>();
    EQ_NO_DB_ERROR(m_db->open(m_settings));

    // The tool reads its connection from Config.ini in the same temporary folder, written here
    // with the settings the test itself uses, so both sides see one database.
    app::DbConnSettings keys;
    keys.driver = eqtest::usingPostgres() ? u"postgres"_s : u"sqlite"_s;
    keys.server = m_settings.server;
    keys.database = m_settings.database;
    keys.user = m_settings.user;
    keys.password = m_settings.password;
    app::IniFile ini(path(u"Config.ini"_s));
    QVERIFY(keys.write(ini));
}

void TstEqadmin::cleanup()
{
    // The connection is dropped before the folder that holds the database is removed.
    m_db.reset();
    m_dir.reset();
}

QString TstEqadmin::path(const QString& name) const
{
    return m_dir->filePath(name);
}

TstEqadmin::Run TstEqadmin::run(QStringList arguments, const std::optional<QString>& password,
                                const QString& operatorName)
{
    // A test's own --config takes precedence; otherwise the init config is added. --operator is
    // handled the same way.
    if (!arguments.contains(u"--config"_s))
        arguments << u"--config"_s << path(u"Config.ini"_s);
    if (!operatorName.isEmpty() && !arguments.contains(u"--operator"_s))
        arguments << u"--operator"_s << operatorName;
    // EQ_PASSWORD is always removed from the inherited environment, so only the password given
    // here reaches the tool. nullopt leaves it unset, and an empty string sets it empty.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"EQ_PASSWORD"_s);
    if (password)
        environment.insert(u"EQ_PASSWORD"_s, *password);
    // The tool's log goes into the temporary folder rather than wherever the environment points.
    environment.insert(u"EQ_LOG_FILE"_s, path(u"eqadmin.log"_s));
    QProcess process;
    process.setProcessEnvironment(environment);
    // Standard input is the null device, so the tool finds no terminal to prompt on; the "no
    // password and no terminal" case depends on this.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QCoreApplication::applicationDirPath() + u"/eqadmin"_s, arguments);
    Run result;
    // A tool that has not finished after 300000 ms (five minutes) is killed.
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
    }
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    // Only a normal exit sets code; after a crash or a kill, code keeps Run's default value.
    if (process.exitStatus() == QProcess::NormalExit)
        result.code = process.exitCode();
    return result;
}

QStringList TstEqadmin::dump()
{
    QStringList lines;
    try {
        // Every register table is read in F_ID order, one line per row with the cells joined by
        // '|', so two dumps compare equal only if no row changed.
        for (const db::TableDef& table : data::registerTables()) {
            db::Dataset q(m_db.get());
            q.prepare(u"select * from "_s + table.name + u" order by F_ID"_s);
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                QStringList cells;
                for (int c = 0; c < q.fieldCount(); ++c) {
                    const db::Field field = q.field(c);
                    // Nulls print as <null> to tell them apart from empty texts. Blobs print as
                    // their SHA-1 in hex, so large contents stay short but still compare.
                    cells.append(
                        field.isNull()                        ? u"<null>"_s
                        : field.kind() == db::FieldKind::Blob ? QString::fromLatin1(
                              QCryptographicHash::hash(field.asBytes(), QCryptographicHash::Sha1)
                                  .toHex())
                                                              : field.asString());
                }
                lines.append(table.name + u": "_s + cells.join(u'|'));
            }
        }
    } catch (const db::DbError& e) {
        // A failure becomes a line of the dump instead of a throw, so comparisons show it.
        lines.append(u"dump failed: "_s + e.message());
    }
    return lines;
}

qint64 TstEqadmin::count(const QString& sql)
{
    try {
        db::Dataset q(m_db.get());
        q.prepare(sql);
        q.open();
        // Reads the first column of the first row; -1 signals a failing statement, a value no
        // count takes.
        return q.field(0).asInteger();
    } catch (const db::DbError& e) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(e.message()));
        return -1;
    }
}

void TstEqadmin::commandLine_data()
{
    // Each row gives the arguments, whether EQ_PASSWORD is set (to an empty string), the expected
    // exit code, and a text the output must contain.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("passwordSet");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");

    // In these rows, code 2 goes with errors in the arguments themselves, code 1 with an unknown
    // operator or a missing configuration, and 0 with --version and --help.
    QTest::newRow("no command") << QStringList{} << true << 2 << u"没有给出命令"_s;
    QTest::newRow("unknown command")
        << QStringList{u"frobnicate"_s} << true << 2 << u"未知的命令"_s;
    QTest::newRow("restore without a file")
        << QStringList{u"restore"_s} << true << 2 << u"需要一个文件名"_s;
    QTest::newRow("extra argument")
        << QStringList{u"check"_s, u"x"_s} << true << 2 << u"多余的参数“x”"_s;
    QTest::newRow("option of another command")
        << QStringList{u"backup"_s, u"--sheet"_s, u"a"_s} << true << 2 << u"不接受选项 --sheet"_s;
    QTest::newRow("export to another kind of file")
        << QStringList{u"export"_s, u"list.csv"_s} << true << 2 << u".xlsx"_s;
    QTest::newRow("unknown list") << QStringList{u"export"_s, u"a.xlsx"_s, u"--list"_s, u"stock"_s}
                                  << true << 2 << u"--list"_s;
    // February has no 30th, so this date is refused even though its form is right.
    QTest::newRow("impossible date") << QStringList{u"export"_s,      u"a.xlsx"_s, u"--list"_s,
                                                    u"maintenance"_s, u"--from"_s, u"2024-02-30"_s}
                                     << true << 2 << u"yyyy-MM-dd"_s;
    QTest::newRow("dates for the main list")
        << QStringList{u"export"_s, u"a.xlsx"_s, u"--from"_s, u"2024-01-01"_s} << true << 2
        << u"--from"_s;
    QTest::newRow("no password and no terminal")
        << QStringList{u"check"_s} << false << 2 << u"EQ_PASSWORD"_s;
    // An operator that is only a blank counts as none, and with no terminal the tool cannot ask
    // for one.
    QTest::newRow("no operator and no terminal")
        << QStringList{u"check"_s, u"--operator"_s, u" "_s} << true << 2 << u"--operator"_s;
    QTest::newRow("unknown operator")
        << QStringList{u"check"_s, u"--operator"_s, u"nobody"_s} << true << 1 << u"不存在"_s;
    QTest::newRow("missing configuration")
        << QStringList{u"check"_s, u"--config"_s, u"/nonexistent/Config.ini"_s} << true << 1
        << u"配置文件"_s;
    QTest::newRow("version") << QStringList{u"--version"_s} << true << 0 << u"eqadmin"_s;
    QTest::newRow("help") << QStringList{u"--help"_s} << true << 0 << u"restore 文件"_s;
}

void TstEqadmin::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, passwordSet);
    QFETCH(int, code);
    QFETCH(QString, says);

    const QStringList before = dump();
    // When passwordSet is true, EQ_PASSWORD is set to an empty string; otherwise it is left unset.
    const Run r = run(arguments, passwordSet ? std::optional<QString>(QString()) : std::nullopt);
    QCOMPARE(r.code, code);
    // Successful runs are checked on standard output, failures on standard error.
    if (code == 0) {
        QVERIFY2(r.out.contains(says), qPrintable(r.out));
    } else {
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        // One clear line, nothing on standard output.
        QCOMPARE(r.err.trimmed().count(u'\n'), 0);
        QVERIFY(r.out.isEmpty());
    }
    // Each case, whether it fails or not, must leave every register table as it was.
    QCOMPARE(dump(), before);
}

void TstEqadmin::wrongPasswordIsLoggedAndRefused()
{
    // Gives admin a known password, stored in the form corva::SavePass produces.
    EQ_NO_DB_ERROR(m_db->exec(u"update OperList set F_PassWord = '"_s + corva::SavePass(u"Pw 1"_s)
                              + u"' where F_Name = 'admin'"_s));
    const QString failedLogins = u"select count(*) from LogRec where F_OperType = '登录失败！' "
                                 "and isNull(F_EmpName,'') = ''"_s;
    // The measure is the count of failed-login log rows with no employee name; each refused try
    // must add exactly one.
    qint64 logged = count(failedLogins);
    // An empty password, a change of case, a trailing blank and a prefix must all fail, because
    // the password compares exactly.
    for (const QString& wrong : {u""_s, u"pw 1"_s, u"Pw 1 "_s, u"Pw"_s}) {
        const Run r = run({u"check"_s}, wrong);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"用户名或密码不正确"_s), qPrintable(r.err));
        QCOMPARE(count(failedLogins), ++logged);
    }
    // The name compares without case and blanks around it; the password exactly.
    const Run right = run({u"check"_s, u"--operator"_s, u" ADMIN "_s}, u"Pw 1"_s);
    QCOMPARE(right.code, 0);
    // The successful login adds no failure row.
    QCOMPARE(count(failedLogins), logged);
}

void TstEqadmin::operatorRunsOnlyWhatItsRightsAllow()
{
    // A clerk with both flags 0 and two rights, 导出 and 设备维修; the cases below expect that exporting
    // the main list and the maintenance list succeeds while every other command is refused.
    EQ_NO_DB_ERROR(
        m_db->exec(u"insert into OperList(F_Name,F_PassWord,F_Flag,F_xtFlag) values('clerk','"_s
                   + corva::SavePass(u"pw"_s)
                   + u"',0,0); insert into OperLimit(F_OperName,F_lmtName) values('clerk','导出'); "
                     "insert into OperLimit(F_OperName,F_lmtName) values('clerk','设备维修')"_s));
    // Each case pairs the arguments with the expected code: 0 where the rights allow the command,
    // 1 otherwise.
    const QList<std::pair<QStringList, int>> cases{
        {{u"export"_s, path(u"main.xlsx"_s)}, 0},
        {{u"export"_s, path(u"wx.xlsx"_s), u"--list"_s, u"maintenance"_s}, 0},
        {{u"export"_s, path(u"db.xlsx"_s), u"--list"_s, u"transfer"_s}, 1},
        {{u"export"_s, path(u"ys.xlsx"_s), u"--list"_s, u"acceptance"_s}, 1},
        {{u"backup"_s, u"--folder"_s, path(u"bak"_s)}, 1},
        {{u"restore"_s, path(u"Config.ini"_s)}, 1},
        {{u"compact"_s}, 1},
        {{u"check"_s}, 1},
        {{u"import"_s, path(u"none.xlsx"_s)}, 1},
    };
    const QStringList before = dump();
    for (const auto& [arguments, code] : cases) {
        const Run r = run(arguments, u"pw"_s, u"clerk"_s);
        QVERIFY2(r.code == code, qPrintable(arguments.join(u' ') + u": "_s + r.err));
        if (code == 1)
            QVERIFY2(r.err.contains(u"没有执行此命令的权限"_s), qPrintable(r.err));
    }
    // The refused backup must not even create its folder.
    QVERIFY(!QFileInfo::exists(path(u"bak"_s)));
    QCOMPARE(dump(), before);
}

void TstEqadmin::unreachableDatabase()
{
    // A config that names a database the tool cannot reach: port 1 on the local host for
    // PostgreSQL, or a file that does not exist for SQLite.
    app::DbConnSettings keys;
    if (eqtest::usingPostgres()) {
        keys.driver = u"postgres"_s;
        keys.server = u"127.0.0.1:1"_s;
        keys.database = m_settings.database;
        keys.user = m_settings.user;
        keys.password = m_settings.password;
    } else {
        keys.driver = u"sqlite"_s;
        keys.database = path(u"gone.db"_s);
    }
    app::IniFile ini(path(u"elsewhere.ini"_s));
    QVERIFY(keys.write(ini));
    for (const QStringList& arguments :
         {QStringList{u"backup"_s, u"--folder"_s, path(u"bak"_s)}, QStringList{u"check"_s}}) {
        const Run r = run(arguments + QStringList{u"--config"_s, ini.path()});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"数据库连接失败"_s), qPrintable(r.err));
        QCOMPARE(r.err.trimmed().count(u'\n'), 0);
    }
    // The failed SQLite connection must not create the missing file.
    QVERIFY(!QFileInfo::exists(path(u"gone.db"_s)));
}

void TstEqadmin::backupRestoreRoundTrip()
{
    // Points the stored backup folder into the temporary folder; a backup without --folder uses
    // it.
    EQ_NO_DB_ERROR(m_db->exec(u"update SysInfo set F_BakPath = '"_s + path(u"stored"_s) + u"'"_s));
    const QStringList before = dump();
    // More than 100 rows ensures the round trip compares real content.
    QVERIFY(before.size() > 100);

    // Into the stored folder, created when missing, and into a given one.
    Run r = run({u"backup"_s});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The expected name is dp, then today's date as yyyyMMdd, then .back.
    const QString stored = QDir(path(u"stored"_s)).filePath(u"dp"_s + Today + u".back"_s);
    QVERIFY2(QFileInfo(stored).size() > 0, qPrintable(r.out));
    r = run({u"backup"_s, u"--folder"_s, path(u"given"_s)});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QString given = QDir(path(u"given"_s)).filePath(u"dp"_s + Today + u".back"_s);
    QVERIFY(QFileInfo(given).size() > 0);
    // The day's file is replaced by the next backup of the day.
    r = run({u"backup"_s});
    QCOMPARE(r.code, 0);
    // Only one file remains: the second backup of the day overwrote the first instead of adding
    // another.
    QCOMPARE(QDir(path(u"stored"_s)).entryList(QDir::Files),
             QStringList{u"dp"_s + Today + u".back"_s});

    // Three kinds of change after the backup, a deletion, an update and an insert, so the restore
    // must undo each of them.
    EQ_NO_DB_ERROR(m_db->exec(u"delete from t_setREC"_s));
    EQ_NO_DB_ERROR(m_db->exec(u"update SETs set F_name = 'changed'"_s));
    EQ_NO_DB_ERROR(m_db->exec(u"insert into t_code(F_type,F_name) values('unit','箱')"_s));
    QVERIFY(dump() != before);

    r = run({u"restore"_s, given});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Reopened so that this connection reads the restored database rather than what it held
    // before.
    m_db->close();
    EQ_NO_DB_ERROR(m_db->open(m_settings));
    QCOMPARE(dump(), before);
}

void TstEqadmin::unsoundBackupIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    // missing leaves the file unwritten; each of the other kinds writes a file that is not a sound
    // backup.
    for (const char* kind : {"missing", "text", "truncated", "damaged", "foreign"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TstEqadmin::unsoundBackupIsRefused()
{
    QFETCH(QString, kind);
    const Run backedUp = run({u"backup"_s, u"--folder"_s, path(u"bak"_s)});
    QVERIFY2(backedUp.code == 0, qPrintable(backedUp.err));
    // A real backup of this database, read so the truncated and damaged cases can be built from
    // it.
    QFile good(QDir(path(u"bak"_s)).filePath(u"dp"_s + Today + u".back"_s));
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();

    const QString file = path(u"unsound.back"_s);
    QFile out(file);
    if (kind == u"text"_s) {
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("not a backup\n");
    } else if (kind == u"truncated"_s) {
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Keeps the first half of the bytes: a 40960-byte backup becomes 20480 bytes.
        out.write(bytes.left(bytes.size() / 2));
    } else if (kind == u"damaged"_s) {
        // The middle of the file overwritten, its length unchanged.
        QByteArray damaged = bytes;
        // XORs every seventh byte of the middle third with 0x5a. For 3000 bytes, bytes 1000, 1007
        // and so on up to 1994 change, and the length stays 3000.
        for (qsizetype i = damaged.size() / 3; i < damaged.size() * 2 / 3; i += 7)
            damaged[i] = char(damaged[i] ^ 0x5a);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(damaged);
    } else if (kind == u"foreign"_s) {
        // A sound database, but none of this register.
        sqlite3* other = nullptr;
        // A valid SQLite file whose SETs table has only an F_ID column, so it opens but is not
        // this register.
        QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "create table SETs(F_ID integer); insert into SETs values(1)",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(other);
    }
    out.close();

    // A change since the backup shows whether anything was restored.
    EQ_NO_DB_ERROR(m_db->exec(u"update SETs set F_name = 'since'"_s));
    const QStringList before = dump();
    const Run r = run({u"restore"_s, file});
    QCOMPARE(r.code, 1);
    // A missing file has its own message; every other unsound file gets the general restore
    // failure.
    QVERIFY2(r.err.contains(kind == u"missing"_s ? u"不存在"_s : u"恢复失败"_s), qPrintable(r.err));
    QCOMPARE(r.err.trimmed().count(u'\n'), 0);
    // Reopened so the comparison sees the database file as it is after the refused restore.
    m_db->close();
    EQ_NO_DB_ERROR(m_db->open(m_settings));
    QCOMPARE(dump(), before);
}

void TstEqadmin::checkFindsPlantedFaults_data()
{
    QTest::addColumn<QStringList>("plant");
    QTest::addColumn<QString>("found");

    // Narrows an update to the equipment row with the smallest F_ID.
    const QString oneEquipment = u" where F_ID = (select min(F_ID) from SETs)"_s;
    // Each row plants one fault through its statements and gives a text the check's report must
    // contain.
    QTest::newRow("accessory of no equipment")
        << QStringList{u"insert into t_setREC(F_mainID,F_name) values(987654,'x')"_s}
        << u"附件（t_setREC 表 F_ID="_s;
    QTest::newRow("document of no equipment")
        << QStringList{u"insert into t_fileREC(F_mainID,F_FileName) values(987654,'x')"_s}
        << u"文档（t_fileREC 表 F_ID="_s;
    QTest::newRow("picture of no equipment")
        << QStringList{u"insert into t_imageREC(F_mainID,F_FileName) values(987654,'x')"_s}
        << u"图片（t_imageREC 表 F_ID="_s;
    // Setting the last equipment's F_cltID to the first one's makes two rows share a link key.
    QTest::newRow("shared link key")
        << QStringList{u"update SETs set F_cltID = (select min(F_cltID) from SETs) where F_ID = "
                       "(select max(F_ID) from SETs)"_s}
        << u"2 台设备共用关联键"_s;
    QTest::newRow("category path of no node")
        << QStringList{u"update SETs set F_type = '\\\\没有的类型'"_s + oneEquipment}
        << u"的设备类型“\\\\没有的类型”没有对应的树节点"_s;
    QTest::newRow("department path of no node")
        << QStringList{u"update SETs set F_useDept = '\\\\没有的部门'"_s + oneEquipment}
        << u"的使用部门“\\\\没有的部门”没有对应的树节点"_s;
    // <no width checks> is a marker, not SQL. It first removes the database's own width checks, so
    // that the 101-character name can be stored against the limit of 100.
    QTest::newRow("text over its width")
        << QStringList{u"<no width checks>"_s, u"update SETs set F_name = '"_s + QString(101, u'长')
                                                   + u"'"_s + oneEquipment}
        << u"的 F_name 有 101 个字符，超过列宽 100"_s;
}

void TstEqadmin::checkFindsPlantedFaults()
{
    QFETCH(QStringList, plant);
    QFETCH(QString, found);

    // On PostgreSQL the server's own checks run where the amcheck extension is installed.
    if (eqtest::usingPostgres())
        EQ_NO_DB_ERROR(m_db->exec(u"create extension if not exists amcheck"_s));
    // A clean run comes first, so the later failure can only come from the planted fault.
    Run r = run({u"check"_s});
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    QVERIFY(r.out.contains(u"没有发现问题"_s));

    for (const QString& statement : plant) {
        // Ordinary statements run as given.
        if (statement != u"<no width checks>"_s) {
            EQ_NO_DB_ERROR(m_db->exec(statement));
            continue;
        }
        // A register from elsewhere: the database does not hold texts to their width.
        if (!eqtest::usingPostgres()) {
            EQ_NO_DB_ERROR(m_db->exec(u"pragma ignore_check_constraints = 1"_s));
            continue;
        }
        // On PostgreSQL the check constraints on sets are looked up by name in pg_constraint
        // (contype 'c') and then dropped one by one.
        QStringList checks;
        EQ_NO_DB_ERROR({
            db::Dataset q(m_db.get());
            q.prepare(u"select conname from pg_constraint where conrelid = 'sets'::regclass "
                      "and contype = 'c'"_s);
            q.open();
            for (q.first(); !q.eof(); q.next())
                checks.append(q.field(0).asString());
        });
        for (const QString& check : std::as_const(checks))
            EQ_NO_DB_ERROR(m_db->exec(u"alter table SETs drop constraint "_s + check));
    }
    r = run({u"check"_s});
    // The run must give code 1, with the details on standard output and a summary containing 发现 on
    // standard error.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.contains(found), qPrintable(r.out));
    QVERIFY2(r.err.contains(u"发现"_s), qPrintable(r.err));
}

void TstEqadmin::checkReportsWhatTheDatabaseFindsDamaged()
{
    if (eqtest::usingPostgres())
        QSKIP("a test cannot damage the files of the PostgreSQL server");
    // One equipment code changed inside the code index's page: the file stays readable, but
    // the index no longer matches its table.
    QString code;
    // The root page number of the index on F_code, taken from sqlite_master; pages are numbered
    // from 1.
    qint64 rootPage = 0;
    EQ_NO_DB_ERROR({
        db::Dataset q(m_db.get());
        q.prepare(u"select max(F_code) from SETs"_s);
        q.open();
        code = q.field(0).asString();
        q.prepare(u"select rootpage from sqlite_master where name = 'ix_SETs_F_code'"_s);
        q.open();
        rootPage = q.field(0).asInteger();
    });
    QVERIFY(!code.isEmpty() && rootPage > 0);
    // The file is edited only while the connection is closed.
    m_db->close();
    QFile file(m_settings.database);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The page size is in bytes 16 and 17 of the SQLite header, big-endian, where the value 1
    // means 65536; for example, bytes 0x10 0x00 give 4096.
    const int pageSize = (uchar(bytes[16]) << 8 | uchar(bytes[17])) == 1
                             ? 65536
                             : (uchar(bytes[16]) << 8 | uchar(bytes[17]));
    // Byte offset of the index root page: page 3 with 4096-byte pages starts at 8192.
    const qsizetype page = (rootPage - 1) * pageSize;
    const qsizetype at = bytes.indexOf(code.toUtf8(), page);
    // The code must be found inside that page, after its start and before its end, not in the
    // table's copy elsewhere in the file.
    QVERIFY(at > page && at < page + pageSize);
    bytes[at] = 'A'; // before every other code
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    EQ_NO_DB_ERROR(m_db->open(m_settings));

    const Run r = run({u"check"_s});
    QCOMPARE(r.code, 1);
    // The database's own integrity findings must appear under this heading in the output.
    QVERIFY2(r.out.contains(u"数据库自检："_s), qPrintable(r.out + r.err));
}

void TstEqadmin::importListsEveryBadCell()
{
    // Three sheets: one with bad cells, one without the code column, and one naming a column twice
    // (规格 renamed to 设备名称).
    const QStringList headings = importHeadings();
    QStringList missingCode = headings;
    missingCode.removeAll(u"设备编号"_s);
    QStringList twoNames = headings;
    twoNames[twoNames.indexOf(u"规格"_s)] = u"设备名称"_s;
    const QString book = path(u"bad.xlsx"_s);
    QVERIFY(writeWorkbook(
        book, {{u"资料"_s,
                headings,
                {importRow({{u"设备编号"_s, u"N-1"_s}, {u"出厂日期"_s, u"2023-05-17"_s}}),
                 importRow({{u"设备编号"_s, u"N-2"_s}, {u"出厂日期"_s, u"去年"_s}}),
                 importRow({{u"设备编号"_s, QString(51, u'X')}, {u"设备原值"_s, u"十万"_s}}),
                 importRow({{u"设备编号"_s, u"N-4"_s}, {u"数量"_s, u"1.5"_s}})}},
               {u"缺列"_s, missingCode, {QStringList(missingCode.size(), u"x"_s)}},
               {u"重复列"_s, twoNames, {QStringList(twoNames.size(), u"x"_s)}}}));
    const qint64 equipment = count(u"select count(*) from SETs"_s);

    Run r = run({u"import"_s, book});
    QCOMPARE(r.code, 1);
    // Rows count the heading as row 1, so the second data row is row 3. N-4's quantity 1.5 is not
    // in this list, so the tool accepts it, and the summary counts the three errors.
    const QStringList expected{
        u"第 3 行，“出厂日期”，值“去年”：不是日期"_s,
        u"第 4 行，“设备编号”，值“%1”：超过 50 个字符"_s.arg(QString(51, u'X')),
        u"第 4 行，“设备原值”，值“十万”：不是数字"_s,
        u"eqadmin: 导入失败：3 个单元格有误，没有写入任何数据"_s,
    };
    // Exact comparison: each bad cell on its own line, then the summary, and nothing else.
    QCOMPARE(r.err.trimmed().split(u'\n'), expected);

    r = run({u"import"_s, book, u"--sheet"_s, u"缺列"_s});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(u"第 1 行，“设备编号”，值“”：工作表中没有这一列"_s), qPrintable(r.err));
    r = run({u"import"_s, book, u"--sheet"_s, u"重复列"_s});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(u"第 1 行，“设备名称”，值“”：工作表中这一列出现多次"_s),
             qPrintable(r.err));
    r = run({u"import"_s, book, u"--sheet"_s, u"没有的表"_s});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(u"没有的表"_s), qPrintable(r.err));
    // None of these runs added equipment.
    QCOMPARE(count(u"select count(*) from SETs"_s), equipment);
}

void TstEqadmin::importIsAllOrNothing()
{
    const QString book = path(u"good.xlsx"_s);
    QList<QStringList> rows;
    for (int i = 1; i <= 3; ++i)
        rows.append(importRow({{u"设备编号"_s, u"N-%1"_s.arg(i)},
                               {u"设备名称"_s, u"车床"_s},
                               {u"设备原值"_s, u"1000.5"_s}}));
    // An all-empty row, written as no cells.
    rows.append(QStringList(importHeadings().size())); // a blank row is left out
    QVERIFY(writeWorkbook(book, {{u"资料"_s, importHeadings(), rows}}));
    const qint64 equipment = count(u"select count(*) from SETs"_s);

    Run r = run({u"import"_s, book});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(count(u"select count(*) from SETs"_s), equipment + 3);
    // Each new record files its details under a link key of its own.
    QCOMPARE(count(u"select count(*) from SETs where F_code like 'N-%' and F_cltID = F_ID and "
                   "F_OriginValue = 1000.5"_s),
             3);

    // Imported again: every code is there already, so nothing is written.
    const QStringList before = dump();
    r = run({u"import"_s, book});
    QCOMPARE(r.code, 1);
    // One duplicate message for each of the three codes.
    QCOMPARE(r.err.count(u"登记中已有此设备编号"_s), 3);
    QCOMPARE(dump(), before);
    // With this option the same three rows are written again: 3 + 3 = 6 rows over the starting
    // count.
    r = run({u"import"_s, book, u"--allow-duplicate-codes"_s});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(count(u"select count(*) from SETs"_s), equipment + 6);
}

void TstEqadmin::unreadableWorkbookIsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    // Empty content means no file is written, so the tool gets a path that does not exist.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("text") << QByteArray("设备编号,设备名称\nN-1,车床\n");
    QTest::newRow("cut short") << QByteArray("PK\x03\x04\x14\x00\x06\x00", 8);
}

void TstEqadmin::unreadableWorkbookIsRefused()
{
    QFETCH(QByteArray, content);
    const QString book = path(u"book.xlsx"_s);
    if (!content.isEmpty()) {
        QFile file(book);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QStringList before = dump();
    const Run r = run({u"import"_s, book});
    QCOMPARE(r.code, 1);
    // Each unreadable input must fail with one line that starts with the tool's name and 无法读取.
    QVERIFY2(r.err.startsWith(u"eqadmin: 无法读取"_s), qPrintable(r.err));
    QCOMPARE(r.err.trimmed().count(u'\n'), 0);
    QCOMPARE(dump(), before);
}

void TstEqadmin::exportReadsBack()
{
    // The equipment with the smallest id gets F_useFlag 1, and the export must leave it out; the
    // expected codes are those with F_useFlag null or 0.
    EQ_NO_DB_ERROR(
        m_db->exec(u"update SETs set F_useFlag = 1 where F_ID = (select min(F_ID) from SETs)"_s));
    const QString main = path(u"main.xlsx"_s);
    Run r = run({u"export"_s, main});
    QVERIFY2(r.code == 0, qPrintable(r.err));

    sheet::Worksheet worksheet;
    QStringList names;
    QVERIFY(readSheet(main, worksheet, &names));
    QCOMPARE(names, QStringList{u"设备管理资料"_s});
    QStringList captions;
    // The export's headings must be the captions of the designed setmain grid columns, in order.
    for (const grid::GridColumn& column : data::designedGridColumns(u"setmain"_s))
        captions.append(column.caption);
    QCOMPARE(worksheet.columnNames, captions);
    QStringList codes;
    EQ_NO_DB_ERROR({
        db::Dataset q(m_db.get());
        q.prepare(u"select F_code from SETs where isNull(F_useFlag,0) = 0 order by F_code"_s);
        q.open();
        for (q.first(); !q.eof(); q.next())
            codes.append(q.field(0).asString());
    });
    QVERIFY(!codes.isEmpty());
    const int codeColumn = headingIndex(worksheet, u"设备编号"_s);
    QVERIFY(codeColumn >= 0);
    QStringList exported;
    for (const QList<sheet::Cell>& row : std::as_const(worksheet.rows))
        exported.append(row.value(codeColumn).text());
    // The same codes in code order, so the exported sheet's row order must match as well.
    QCOMPARE(exported, codes);

    // A register's list within a date range.
    QList<QDate> dates;
    EQ_NO_DB_ERROR({
        db::Dataset q(m_db.get());
        q.prepare(u"select F_WXdate from t_wxREC order by F_ID"_s);
        q.open();
        for (q.first(); !q.eof(); q.next())
            dates.append(q.field(0).asDateTime().date());
    });
    QVERIFY(dates.size() > 2);
    QList<QDate> sorted = dates;
    std::sort(sorted.begin(), sorted.end());
    // from and to are the second-smallest and second-largest dates: with sorted days 2, 4, 6 and
    // 8, the range is 4 to 6, and two rows are expected.
    const QDate from = sorted.at(1);
    const QDate to = sorted.at(sorted.size() - 2);
    const QString wx = path(u"wx.xlsx"_s);
    r = run({u"export"_s, wx, u"--list"_s, u"maintenance"_s, u"--from"_s,
             from.toString(u"yyyy-MM-dd"_s), u"--to"_s, to.toString(u"yyyy-MM-dd"_s)});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(readSheet(wx, worksheet, &names));
    QCOMPARE(names, QStringList{u"设备维修记录资料"_s});
    // Both bounds are inclusive.
    const qsizetype inRange = std::count_if(dates.cbegin(), dates.cend(),
                                            [&](const QDate& d) { return d >= from && d <= to; });
    QCOMPARE(worksheet.rows.size(), inRange);
}

void TstEqadmin::sampleWorkbooksImportAndExport_data()
{
    QTest::addColumn<QString>("sample");
    QTest::newRow("xls") << u"sample.xls"_s;
    QTest::newRow("xlsx") << u"sample.xlsx"_s;
}

void TstEqadmin::sampleWorkbooksImportAndExport()
{
    QFETCH(QString, sample);
    const QString book = QDir(QStringLiteral(EQ_SAMPLE_DIR)).filePath(sample);
    // Empties SETs so that the export holds only what the sample imported.
    EQ_NO_DB_ERROR(m_db->exec(u"delete from SETs"_s));
    Run r = run({u"import"_s, book});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QString exported = path(u"exported.xlsx"_s);
    r = run({u"export"_s, exported});
    QVERIFY2(r.code == 0, qPrintable(r.err));

    sheet::Worksheet in;
    sheet::Worksheet out;
    QVERIFY(readSheet(book, in));
    QVERIFY(readSheet(exported, out));
    // Both in code order; every heading of the sample is a column of the export with the same
    // text in each row.
    const auto byCode = [](const sheet::Worksheet& w) {
        QList<QList<sheet::Cell>> rows = w.rows;
        const int code = int(w.columnNames.indexOf(u"设备编号"_s));
        std::sort(rows.begin(), rows.end(), [code](const auto& a, const auto& b) {
            return a.value(code).text() < b.value(code).text();
        });
        return rows;
    };
    // Each sheet's rows are sorted by the text of the 设备编号 cell, so the two sheets line up row by
    // row whatever order each was written in.
    const QList<QList<sheet::Cell>> inRows = byCode(in);
    const QList<QList<sheet::Cell>> outRows = byCode(out);
    QCOMPARE(outRows.size(), inRows.size());
    // The export holds the main list's columns; a sample column the list does not show is
    // stored but not exported.
    QStringList compared;
    for (int c = 0; c < in.columnNames.size(); ++c) {
        const int o = headingIndex(out, in.columnNames[c]);
        // A sample heading with no matching export column is skipped.
        if (o < 0)
            continue;
        compared.append(in.columnNames[c]);
        for (int row = 0; row < inRows.size(); ++row)
            QCOMPARE(outRows[row].value(o).text(), inRows[row].value(c).text());
    }
    // At least ten shared columns must have matched, so the test cannot pass by comparing almost
    // nothing.
    QVERIFY2(compared.size() >= 10, qPrintable(compared.join(u' ')));
}
