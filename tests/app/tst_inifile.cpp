/*
 * Tests app::IniFile, the Config.ini reader and writer, against files whose exact bytes the tests
 * write themselves. Each test writes raw content with writeFile and builds an IniFile on filePath.
 * It then checks what readString or readInteger return or, after writeString, compares the file's
 * exact bytes from fileContent. init must run before every test, because filePath and both helpers
 * go through m_dir. Each data-driven test fetches the columns its *_data table added, in the same
 * order.
 */
#include "tst_inifile.h"

#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QTest>

using app::IniFile;

namespace {

// Marker default for readString, so a row expecting it proves the lookup found nothing rather than
// an empty value.
const QString Default = QStringLiteral("<default>");

} // namespace

void TstIniFile::init()
{
    // A new temporary folder for each test, so each test's Config.ini starts out absent; replacing
    // the unique_ptr deletes the previous QTemporaryDir, which removes its folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TstIniFile::filePath() const
{
    return m_dir->filePath(QStringLiteral("Config.ini"));
}

// Overwrites Config.ini with exactly these bytes and returns its path, so the call can feed an
// IniFile directly; a failed open or short write stops the whole run with qFatal, since no later
// check would mean anything.
QString TstIniFile::writeFile(const QByteArray& content) const
{
    QFile file(filePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot prepare %s", qUtf8Printable(filePath()));
    return filePath();
}

// A missing or unreadable file gives an empty array, which the write rows then compare against the
// expected bytes.
QByteArray TstIniFile::fileContent() const
{
    QFile file(filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TstIniFile::missingFileGivesDefaults()
{
    // With no file at all, exists is false and each read falls back to the default it is given;
    // readString without a default gives an empty string.
    const IniFile ini(filePath());
    QVERIFY(!ini.exists());
    QCOMPARE(ini.readString(QStringLiteral("DBconn"), QStringLiteral("Database"),
                            QStringLiteral("vaVEVezi")),
             QStringLiteral("vaVEVezi"));
    QCOMPARE(ini.readString(QStringLiteral("DBconn"), QStringLiteral("password")), QString());
    QCOMPARE(ini.readInteger(QStringLiteral("Config"), QStringLiteral("ibak"), 3), 3);
}

void TstIniFile::readString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Two sections with different keys, so a key found in the wrong section shows up as a value
    // where Default was expected; the second is spelled [config] in lower case on purpose.
    const QByteArray two = "[DBconn]\nserver=db1\nDatabase=vaVEVezi\n[config]\nCurOperName=admin\n";
    QTest::newRow("plain") << two << "DBconn"
                           << "server"
                           << "db1";
    // The file has [config] and the lookup asks for Config: section names match regardless of
    // case.
    QTest::newRow("section case") << two << "Config"
                                  << "CurOperName"
                                  << "admin";
    QTest::newRow("key case") << two << "dbconn"
                              << "DATABASE"
                              << "vaVEVezi";
    // server exists only in [DBconn], so asking [Config] for it must give Default, because a key
    // is looked up only within its own section.
    QTest::newRow("key of another section") << two << "Config"
                                            << "server" << Default;
    QTest::newRow("missing section") << two << "Other"
                                     << "server" << Default;
    QTest::newRow("missing key") << two << "DBconn"
                                 << "user" << Default;
    // Blanks around the bracketed name, the key and the value are trimmed, but the blank inside
    // the value db 2 stays.
    QTest::newRow("blanks around names and value")
        << QByteArray("  [ DBconn ]  \n  server  =  db 2  \n") << "DBconn"
        << "server"
        << "db 2";
    // Only the first equals sign splits key from value, so ab=c== comes back whole.
    QTest::newRow("value with equals signs")
        << QByteArray("[DBconn]\npassword=ab=c==\n") << "DBconn"
        << "password"
        << "ab=c==";
    // An empty value is still a key that was found: the result is the empty string, not Default.
    QTest::newRow("empty value") << QByteArray("[DBconn]\nDatabase=\n") << "DBconn"
                                 << "Database"
                                 << "";
    // Lines starting with ; or # are comments even when the rest looks like a key line.
    QTest::newRow("comment is no key")
        << QByteArray("[DBconn]\n;server=old\n#server=older\n") << "DBconn"
        << "server" << Default;
    // A key above the first section header belongs to no section, so [DBconn] does not see it.
    QTest::newRow("key before any section") << QByteArray("server=x\n[DBconn]\n") << "DBconn"
                                            << "server" << Default;
    // With a duplicate key the first occurrence wins, giving 1 rather than 2.
    QTest::newRow("first of two keys") << QByteArray("[A]\nk=1\nk=2\n") << "A"
                                       << "k"
                                       << "1";
    QTest::newRow("chinese") << QByteArray("[Config]\nCurOperName=张三\n") << "Config"
                             << "CurOperName"
                             << "张三";
    // A byte-order mark at the very start of the file is skipped, so the first section header is
    // still recognised.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[DBconn]\nserver=s\n") << "DBconn"
                                     << "server"
                                     << "s";
    // The carriage return of a CRLF line end is not part of the value, so server reads as s.
    QTest::newRow("CRLF") << QByteArray("[DBconn]\r\nserver=s\r\nuser=sa\r\n") << "DBconn"
                          << "server"
                          << "s";
    // The last line counts even without a final line break.
    QTest::newRow("no final line end") << QByteArray("[DBconn]\nuser=sa") << "DBconn"
                                       << "user"
                                       << "sa";
}

void TstIniFile::readString()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const IniFile ini(writeFile(content));
    QCOMPARE(ini.readString(section, key, Default), expected);
}

void TstIniFile::readInteger_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");

    // Each value is written as ibak in [config] and read with default 7, so an expected 7 means
    // the text was not accepted as a whole number.
    QTest::newRow("number") << QByteArray("2") << 2;
    QTest::newRow("negative") << QByteArray("-1") << -1;
    QTest::newRow("blanks") << QByteArray("  3  ") << 3;
    QTest::newRow("text") << QByteArray("abc") << 7;
    // A leading number followed by text is refused as a whole rather than read as 1.
    QTest::newRow("number and text") << QByteArray("1x") << 7;
    // An empty value falls back to the default as well.
    QTest::newRow("empty") << QByteArray() << 7;
}

void TstIniFile::readInteger()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);

    // Written as [config] but read as Config, so every row also relies on section names matching
    // regardless of case.
    const IniFile ini(writeFile("[config]\nibak=" + value + '\n'));
    QCOMPARE(ini.readInteger(QStringLiteral("Config"), QStringLiteral("ibak"), 7), expected);
}

void TstIniFile::write_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Comments, a blank line, a key spaced as user = sa with a trailing blank, and two sections:
    // the rewrite rows check that everything not being changed survives byte for byte.
    const QByteArray commented = "; connection\n"
                                 "[DBconn]\n"
                                 "server=old\n"
                                 "# the login\n"
                                 "user = sa \n"
                                 "\n"
                                 "; options\n"
                                 "[Config]\n"
                                 "ibak=1\n";

    // Without a file the write creates one that holds just the new section header and key, each
    // line ending in a line break.
    QTest::newRow("no file") << QByteArray() << "DBconn"
                             << "server"
                             << "db1" << QByteArray("[DBconn]\nserver=db1\n");
    QTest::newRow("replace keeps everything else")
        << commented << "DBconn"
        << "server"
        << "new"
        << QByteArray("; connection\n[DBconn]\nserver=new\n# the login\nuser = sa \n\n"
                      "; options\n[Config]\nibak=1\n");
    // The key line keeps its own spelling user and the blank around the equals sign, while the old
    // value and its trailing blank go: user = sa  becomes user = admin.
    QTest::newRow("replace keeps spelling and blanks before the value")
        << commented << "dbconn"
        << "USER"
        << "admin"
        << QByteArray("; connection\n[DBconn]\nserver=old\n# the login\nuser = admin\n\n"
                      "; options\n[Config]\nibak=1\n");
    // A new key goes right after the section's last key line, ahead of the blank line and the ;
    // options comment that lead into the next section.
    QTest::newRow("new key lands in its section")
        << commented << "DBconn"
        << "Database"
        << "vaVEVezi"
        << QByteArray("; connection\n[DBconn]\nserver=old\n# the login\nuser = sa \n"
                      "Database=vaVEVezi\n\n; options\n[Config]\nibak=1\n");
    // In the last section a new key is appended at the end of the file; config in lower case still
    // finds [Config].
    QTest::newRow("new key in the last section")
        << commented << "config"
        << "CurOperName"
        << "张三"
        << QByteArray("; connection\n[DBconn]\nserver=old\n# the login\nuser = sa \n\n"
                      "; options\n[Config]\nibak=1\nCurOperName=张三\n");
    // In a section with no keys the new key follows the header directly, and the blank line before
    // [Config] stays.
    QTest::newRow("new key in an empty section")
        << QByteArray("[DBconn]\n\n[Config]\n") << "DBconn"
        << "user"
        << "sa" << QByteArray("[DBconn]\nuser=sa\n\n[Config]\n");
    // A section that is not in the file is appended at its end, followed by the key.
    QTest::newRow("new section at the end")
        << QByteArray("[DBconn]\nserver=s\n") << "Config"
        << "ibak"
        << "2" << QByteArray("[DBconn]\nserver=s\n[Config]\nibak=2\n");
    // The unfinished last line gets a line break, and the added lines again end without one, as
    // the file did.
    QTest::newRow("new section after a last line without line end")
        << QByteArray("[DBconn]\nserver=s") << "Config"
        << "ibak"
        << "2" << QByteArray("[DBconn]\nserver=s\n[Config]\nibak=2");
    // Inserted lines take the file's CRLF line ends rather than a bare line feed.
    QTest::newRow("CRLF stays CRLF")
        << QByteArray("[DBconn]\r\nserver=s\r\n\r\n[Config]\r\nibak=0\r\n") << "DBconn"
        << "user"
        << "sa" << QByteArray("[DBconn]\r\nserver=s\r\nuser=sa\r\n\r\n[Config]\r\nibak=0\r\n");
    QTest::newRow("CRLF new section")
        << QByteArray("[DBconn]\r\nserver=s\r\n") << "Config"
        << "ibak"
        << "1" << QByteArray("[DBconn]\r\nserver=s\r\n[Config]\r\nibak=1\r\n");
    // The byte-order mark at the start of the file survives a rewrite.
    QTest::newRow("byte-order mark kept")
        << QByteArray("\xEF\xBB\xBF[DBconn]\nserver=s\n") << "DBconn"
        << "server"
        << "t" << QByteArray("\xEF\xBB\xBF[DBconn]\nserver=t\n");
    // Bytes that are not valid UTF-8, in a line the write does not touch, come back exactly as
    // they were.
    QTest::newRow("bytes that are no UTF-8 kept")
        << QByteArray("; \xC9\xE8\xB1\xB8\n[DBconn]\nserver=s\n") << "DBconn"
        << "server"
        << "t" << QByteArray("; \xC9\xE8\xB1\xB8\n[DBconn]\nserver=t\n");
}

void TstIniFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    // Only the no file row has a null before, so every other row starts from a file with known
    // bytes.
    if (!before.isNull())
        writeFile(before);
    IniFile ini(filePath());
    QVERIFY(ini.writeString(section, key, value));
    QCOMPARE(fileContent(), after);
    // Reading through the same object must give back the value just written.
    QCOMPARE(ini.readString(section, key), value);
}

void TstIniFile::valuesRoundTrip_data()
{
    // Values that look like the file's own syntax, each of which must be stored so that it reads
    // back as plain text rather than as a section, comment or further key.
    QTest::addColumn<QString>("value");

    QTest::newRow("chinese") << QStringLiteral("澄朔设备管理软件(企业版)");
    QTest::newRow("equals signs") << QStringLiteral("a=b==");
    QTest::newRow("brackets") << QStringLiteral("[Config]");
    QTest::newRow("comment characters") << QStringLiteral("; not # a comment");
    QTest::newRow("inner blanks") << QStringLiteral("(Local) \\ SQL 2000");
    QTest::newRow("empty") << QString();
}

void TstIniFile::valuesRoundTrip()
{
    QFETCH(QString, value);

    // server replaces an existing key while CurOperName is a new key in the last section, so both
    // kinds of write are checked for every value.
    IniFile ini(writeFile("[DBconn]\nserver=x\n[Config]\nibak=1\n"));
    QVERIFY(ini.writeString(QStringLiteral("DBconn"), QStringLiteral("server"), value));
    QVERIFY(ini.writeString(QStringLiteral("Config"), QStringLiteral("CurOperName"), value));
    for (const QString& section : {QStringLiteral("DBconn"), QStringLiteral("Config")}) {
        const QString key =
            section == u"DBconn" ? QStringLiteral("server") : QStringLiteral("CurOperName");
        // A separate IniFile reads what is on disk, so the result cannot come from anything held
        // by ini.
        QCOMPARE(IniFile(filePath()).readString(section, key, Default), value);
    }
    // The neighbouring ibak line must still read as 1 after both writes.
    QCOMPARE(ini.readInteger(QStringLiteral("Config"), QStringLiteral("ibak")), 1);
}

// U+FEFF is a character like any other inside a file; at the start of a line it used to be
// dropped on reading, and the key written with it was never found again.
void TstIniFile::keyStartingWithByteOrderMark()
{
    const QString key = QChar(0xFEFF) + QStringLiteral("server");
    IniFile ini(writeFile("[DBconn]\nserver=x\n"));
    QVERIFY(ini.writeString(QStringLiteral("DBconn"), key, QStringLiteral("y")));
    QCOMPARE(ini.readString(QStringLiteral("DBconn"), key, Default), QStringLiteral("y"));
    // The plain server key is a different key and keeps its old value x.
    QCOMPARE(ini.readString(QStringLiteral("DBconn"), QStringLiteral("server")),
             QStringLiteral("x"));
}

void TstIniFile::readsSeeEveryChange()
{
    // Nothing is cached: another program (dblink, an editor) may change the file in between.
    IniFile ini(writeFile("[Config]\nibak=1\n"));
    QCOMPARE(ini.readInteger(QStringLiteral("Config"), QStringLiteral("ibak")), 1);
    // Changes the file behind ini's back; the next read through ini must see 3.
    writeFile("[Config]\nibak=3\n");
    QCOMPARE(ini.readInteger(QStringLiteral("Config"), QStringLiteral("ibak")), 3);
    QVERIFY(ini.writeInteger(QStringLiteral("Config"), QStringLiteral("ibak"), 2));
    // A fresh IniFile confirms that the write reached the file.
    QCOMPARE(IniFile(filePath()).readInteger(QStringLiteral("Config"), QStringLiteral("ibak")), 2);
}

void TstIniFile::refusedWrites_data()
{
    // Each row holds something the file format cannot store: a blank section name, an empty key, a
    // line break, a bracket or equals sign where it would change the line's meaning, or a lone
    // UTF-16 surrogate that has no UTF-8 form.
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // A section name of a single blank counts as empty, because names are trimmed.
    QTest::newRow("empty section") << " "
                                   << "k"
                                   << "v";
    QTest::newRow("empty key") << "S"
                               << ""
                               << "v";
    QTest::newRow("line break in value") << "S"
                                         << "k"
                                         << "v\n[Other]";
    QTest::newRow("bracket in section") << "S]"
                                        << "k"
                                        << "v";
    QTest::newRow("equals sign in key") << "S"
                                        << "k=1"
                                        << "v";
    QTest::newRow("half a character in key") << "S" << QStringLiteral("k") + QChar(0xDCB9) << "v";
    QTest::newRow("half a character in value") << "S"
                                               << "k" << QStringLiteral("v") + QChar(0xD800);
    QTest::newRow("half a character in section") << QString(QChar(0xD83D)) << "k"
                                                 << "v";
}

void TstIniFile::refusedWrites()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    const QByteArray before = "[S]\nk=old\n";
    IniFile ini(writeFile(before));
    // writeString must report failure and leave every byte of the file as it was.
    QVERIFY(!ini.writeString(section, key, value));
    QCOMPARE(fileContent(), before);
}

void TstIniFile::unwritablePath()
{
    // The missing subfolder is not created, so the write fails and no file appears.
    IniFile nowhere(m_dir->filePath(QStringLiteral("missing/Config.ini")));
    QVERIFY(!nowhere.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    QVERIFY(!nowhere.exists());
}

void TstIniFile::encodings_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("operatorName");
    QTest::addColumn<QByteArray>("afterWrite"); // after writing 张三 into [config] Dept

    // 管理员, 张三 and 设备科 in GBK, as a Chinese Windows editor saves them.
    const QByteArray gbk = "[config]\r\nCurOperName=\xB9\xDC\xC0\xED\xD4\xB1\r\n"
                           "Dept=\xC9\xE8\xB1\xB8\xBF\xC6\r\n";
    // A file that is not UTF-8 is read as GBK, and Dept is written back in GBK with the CRLF line
    // ends kept.
    QTest::newRow("GBK") << gbk << QStringLiteral("管理员")
                         << QByteArray("[config]\r\nCurOperName=\xB9\xDC\xC0\xED\xD4\xB1\r\n"
                                       "Dept=\xD5\xC5\xC8\xFD\r\n");
    // A UTF-8 file without a byte-order mark is read and written as UTF-8.
    const QByteArray utf8 = QStringLiteral("[config]\nCurOperName=管理员\nDept=设备科\n").toUtf8();
    QTest::newRow("UTF-8") << utf8 << QStringLiteral("管理员")
                           << QStringLiteral("[config]\nCurOperName=管理员\nDept=张三\n").toUtf8();
    // With a byte-order mark the file is UTF-8 even where a byte is not.
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF[config]\nCurOperName=\xE7\xAE\xA1\xE7\x90\x86\xE5\x91\x98\n"
                      "Dept=\xC9\xE8\n")
        << QStringLiteral("管理员")
        << QByteArray("\xEF\xBB\xBF[config]\nCurOperName=\xE7\xAE\xA1\xE7\x90\x86\xE5\x91\x98\n"
                      "Dept=\xE5\xBC\xA0\xE4\xB8\x89\n");
}

// Each file is read in its own encoding and written back in it.
void TstIniFile::encodings()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, operatorName);
    QFETCH(QByteArray, afterWrite);
    IniFile ini(writeFile(content));
    // The file says [config] and the lookup asks for Config.
    QCOMPARE(ini.readString(QStringLiteral("Config"), QStringLiteral("CurOperName")), operatorName);
    QVERIFY(
        ini.writeString(QStringLiteral("config"), QStringLiteral("Dept"), QStringLiteral("张三")));
    // Only the Dept value changes, and it is stored in the same encoding as the rest of the file.
    QCOMPARE(fileContent(), afterWrite);
    QCOMPARE(ini.readString(QStringLiteral("config"), QStringLiteral("Dept")),
             QStringLiteral("张三"));
}
