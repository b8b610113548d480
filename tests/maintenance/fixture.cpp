/*
 * Sets up a fresh maintenance register for the backup and data-clearing tests. The constructor
 * points the program's configuration at the temporary folder, opens a new database, creates and
 * seeds the schema and installs the data module as data::dmData. isValid() reports whether that
 * setup succeeded. addEquipment writes linked rows across three tables, and snapshot reads them
 * back as comparable strings. shown() and samplePicture() support the test functions.
 */
#include "fixture.h"

#include "appvalues.h"
#include "dataset.h"
#include "dberror.h"
#include "dmdata.h"
#include "schema.h"
#include "scriptedmessages.h"
#include "testdb.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace eqtest {

MaintenanceDb::MaintenanceDb() : m_dm(std::make_unique<data::TdmData>())
{
    // Config.ini goes into the temporary folder before anything reads or writes the configuration,
    // so the tests never touch the user's file.
    app::SetConfigPath(m_dir.filePath(u"Config.ini"_s));
    // Starts with automatic backup off, so no test inherits a mode set by an earlier one.
    app::AutoBackupMode = 0;
    try {
        const db::ConnectionSettings settings = freshDatabase(m_dir);
        m_dm->ADOcnn.open(settings);
        data::createSchema(m_dm->ADOcnn);
        data::seedSchema(m_dm->ADOcnn);
        // Records the database's name in the program's global settings.
        app::DatabaseName = settings.database;
    } catch (const db::DbError& e) {
        // QTest::qFail marks the test failed but does not leave it; returning early leaves m_valid
        // false, which the tests check through isValid().
        QTest::qFail(qPrintable(e.message()), __FILE__, __LINE__);
        return;
    }
    // These steps run only after every database step has succeeded.
    m_dm->IsConnected = true;
    data::dmData = m_dm.get();
    m_valid = true;
}

MaintenanceDb::~MaintenanceDb()
{
    // The connection is closed before the config path is reset and before the temporary folder is
    // removed.
    m_dm.reset();
    app::SetConfigPath(QString());
}

void MaintenanceDb::exec(const QString& sql)
{
    m_dm->ADOcnn.exec(sql);
}

// Writes one SETs row, one accessory row in t_setREC and one picture in t_imageREC, and returns
// the new F_ID.
qint64 MaintenanceDb::addEquipment(const QString& code, const QString& name,
                                   const QByteArray& picture)
{
    db::Connection& c = m_dm->ADOcnn;
    db::Params p;
    p.set(u"code"_s, code);
    p.set(u"name"_s, name);
    c.exec(u"insert into SETs(F_code, F_name) values(:code, :name)"_s, p);
    const qint64 id = c.lastInsertId();
    // F_cltID is set to the row's own key; the key is only known after the insert.
    c.exec(u"update SETs set F_cltID = F_ID where F_ID = "_s + QString::number(id));
    db::Params detail;
    detail.set(u"id"_s, id);
    // The accessory is named after the equipment with " 配件" appended; the same Params serve both
    // detail inserts.
    detail.set(u"name"_s, name + u" 配件"_s);
    detail.set(u"bytes"_s, picture);
    c.exec(u"insert into t_setREC(F_mainID, F_name) values(:id, :name)"_s, detail);
    // The picture row reuses :id and :name and adds the bytes, with the extension fixed as '.jpg'.
    c.exec(u"insert into t_imageREC(F_mainID, F_FileName, F_FileExt, F_SETimage) "
           "values(:id, :name, '.jpg', :bytes)"_s,
           detail);
    return id;
}

// Joins the cells of each row with '|'; the tables are read in a fixed order and the rows by key,
// so two snapshots compare equal exactly when every listed column matches.
QStringList MaintenanceDb::snapshot()
{
    QStringList rows;
    // The last statement adds the stored backup folder, so a restore that changes SysInfo's
    // F_BakPath also shows up.
    const QString statements[] = {
        u"select F_ID, F_code, F_name, F_cltID from SETs order by F_ID"_s,
        u"select F_ID, F_mainID, F_name from t_setREC order by F_ID"_s,
        u"select F_ID, F_mainID, F_FileName, F_SETimage from t_imageREC order by F_ID"_s,
        u"select F_BakPath from SysInfo"_s,
    };
    for (const QString& sql : statements) {
        db::Dataset q(&m_dm->ADOcnn);
        q.setSql(sql);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QStringList cells;
            for (int c = 0; c < q.fieldCount(); ++c) {
                // A blob is stored as the hex SHA-1 of its bytes, so a change to any picture byte
                // alters the string while each row stays short.
                if (q.fieldKind(c) == db::FieldKind::Blob) {
                    cells.append(QString::fromLatin1(
                        QCryptographicHash::hash(q.field(c).asBytes(), QCryptographicHash::Sha1)
                            .toHex()));
                } else {
                    cells.append(q.field(c).asString());
                }
            }
            rows.append(cells.join(u'|'));
        }
    }
    return rows;
}

qint64 MaintenanceDb::count(const QString& table)
{
    db::Dataset q(&m_dm->ADOcnn);
    // The table name is concatenated into the SQL, so it must be one of the fixed names the tests
    // pass.
    q.setSql(u"select count(*) from "_s + table);
    q.open();
    return q.field(0).asInteger();
}

bool MaintenanceDb::makeFile(const QString& name) const
{
    QFile file(path(name));
    // Opening for writing creates the file empty or truncates an existing one; the file is closed
    // when it goes out of scope.
    return file.open(QIODevice::WriteOnly);
}

QStringList shown(const corva::ScriptedMessages& messages)
{
    QStringList out;
    // Lists the messages in the order they were shown, each as its kind number, a colon and its
    // text.
    for (const corva::ShownMessage& m : messages.log())
        out.append(QString::number(m.kind) + u':' + m.text);
    return out;
}

QByteArray samplePicture(int seed)
{
    QByteArray bytes;
    // Byte i is (i * 7 + seed) mod 256. With seed 1 this gives 1, 8, 15, and so on. Since 7 is
    // odd, any 256 consecutive values of i produce every byte value once, and the 1024 bytes
    // repeat that cycle four times.
    for (int i = 0; i < 1024; ++i)
        bytes.append(char((i * 7 + seed) & 0xff));
    return bytes;
}

} // namespace eqtest
