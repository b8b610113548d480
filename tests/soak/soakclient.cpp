/*
 * Runs one soak client process: it connects, then until its time is up calls operations drawn at
 * random from a weighted mix, each of which drives a real store against the shared database. Every
 * operation goes through attempt(), which journals its name, the values that identify its write,
 * its outcome and its time, so the checker can later look for every write reported saved. Writes
 * go through m_query while m_read holds the row an operation read first. nextToken() gives each
 * write a mark unique to this client, and m_own holds the codes this client added, the only ones
 * it deletes.
 */
#include "soakclient.h"

#include "dberror.h"
#include "detailstore.h"
#include "equipmentstore.h"
#include "eventstore.h"
#include "importpreview.h"
#include "operatorstore.h"
#include "picturestore.h"
#include "rowversion.h"

#include <QDateTime>
#include <QThread>

using namespace Qt::StringLiterals;

namespace soak {

namespace {

// Passed as the XFdate of each new repair.
const QString EmptyDate = u"1900-08-14"_s;
// The upper bound on the F_ID range that readRandomRow uses three times in four.
const qint64 HotRows = 20;

/// The equipment record as the row holds it, so an edit writes back what it read.
reg::EquipmentRecord recordOf(const db::Dataset& row)
{
    // Each field is read by name from the dataset's current row, so the dataset must be positioned
    // on a record.
    auto text = [&row](const char* name) {
        return row.field(QString::fromLatin1(name)).asString();
    };
    auto number = [&row](const char* name) {
        return row.field(QString::fromLatin1(name)).asFloat();
    };
    reg::EquipmentRecord r;
    r.code = text("F_code");
    r.name = text("F_name");
    r.jsCode = text("F_jscode");
    r.type = text("F_type");
    r.spec = text("F_spec");
    r.factory = text("F_factory");
    r.buildDate = text("F_buildDate");
    r.buyDate = text("F_buyDate");
    r.amount = number("F_amount");
    r.price = number("F_price");
    r.unit = text("F_unit");
    r.originValue = number("F_OriginValue");
    r.beginDate = text("F_beginDate");
    r.address = text("F_Address");
    r.useDept = text("F_useDept");
    r.useStatus = text("F_useStatus");
    r.memo1 = text("F_memo1");
    r.useEmp = text("F_useEmp");
    r.operEmp = text("F_OperEmp");
    r.memo2 = text("F_memo2");
    r.editDate = text("F_editDate");
    r.useFlag = row.field(u"F_useFlag"_s).asBool();
    r.sz1 = number("F_SZ1");
    r.totalPrice = number("F_totalprice");
    return r;
}

} // namespace

SoakClient::SoakClient(int number, quint32 seed, const QString& journalPath)
    : m_number(number),
      m_random(seed),
      m_journal(journalPath)
{}

int SoakClient::run(const db::ConnectionSettings& settings, int seconds)
{
    // Up to 601 tries 100 ms apart, about a minute plus connect time, before the client gives up
    // with exit code 2.
    for (int attempt = 0;; ++attempt) {
        try {
            m_connection.open(settings);
            break;
        } catch (const db::DbError& e) {
            if (attempt == 600) {
                qWarning("client %d cannot connect: %s", m_number, qPrintable(e.message()));
                return 2;
            }
            QThread::msleep(100);
        }
    }
    const qint64 end = QDateTime::currentMSecsSinceEpoch() + qint64(seconds) * 1000;
    using Operation = void (SoakClient::*)();
    // The mix, each operation as often as it is listed.
    static const Operation mix[] = {
        &SoakClient::addEquipment,       &SoakClient::addEquipment,  &SoakClient::addEquipment,
        &SoakClient::editEquipment,      &SoakClient::editEquipment, &SoakClient::editEquipment,
        &SoakClient::deleteOwnEquipment, &SoakClient::transfer,      &SoakClient::transfer,
        &SoakClient::addRepair,          &SoakClient::editRepair,    &SoakClient::editRepair,
        &SoakClient::saveOperator,       &SoakClient::importRows,
    };
    // Each pass picks one of the 14 entries evenly, so adds and edits each run three times in
    // fourteen, and delete, new repair, operator and import once in fourteen.
    while (QDateTime::currentMSecsSinceEpoch() < end)
        (this->*mix[m_random.bounded(int(std::size(mix)))])();
    return 0;
}

void SoakClient::attempt(const QString& op, const std::function<bool(QStringList&)>& work)
{
    // Values are appended inside work before the store call, so a write that throws still journals
    // what it would have written.
    Entry entry;
    entry.op = op;
    try {
        // A false result means nothing was found to work on, and then nothing is journaled.
        if (!work(entry.values))
            return;
        entry.outcome = Outcome::Saved;
    } catch (const db::RecordConflict&) {
        entry.outcome = Outcome::Conflict;
    } catch (const db::DbError& e) {
        entry.outcome = Outcome::Failed;
        qDebug("client %d: %s failed: %s", m_number, qPrintable(op), qPrintable(e.message()));
    }
    entry.at = QDateTime::currentMSecsSinceEpoch();
    m_journal.write(entry);
    // While the server is away every operation fails at once: no need to spin.
    if (entry.outcome == Outcome::Failed)
        QThread::msleep(50);
}

QString SoakClient::nextToken(QChar kind)
{
    // The serial is shared by all kinds and raised before use: client 3's first token, of kind e,
    // is e3-1, and its next token of any kind ends in -2.
    return kind + QString::number(m_number) + u'-' + QString::number(++m_serial);
}

bool SoakClient::readRandomRow(const QString& table)
{
    m_read.prepare(u"select max(F_ID) from "_s + table);
    m_read.open();
    qint64 last = m_read.field(0).asInteger();
    // An empty table gives 0 or less, and bounded() below needs a positive limit.
    if (last <= 0)
        return false;
    // Mostly the first rows, which every client works on, so that clients meet on the same
    // records; now and then any row.
    if (m_random.bounded(4) != 0)
        last = std::min<qint64>(last, HotRows);
    m_read.prepare(u"select top 1 * from "_s + table + u" where F_ID >= :from order by F_ID"_s);
    // The start value lies in 1..last, and the query takes the first row at or above it, so a gap
    // left by a deleted row falls to the next F_ID.
    m_read.setParam(u"from"_s, 1 + qint64(m_random.bounded(quint32(last))));
    m_read.open();
    return !m_read.isEmpty();
}

void SoakClient::addEquipment()
{
    const QString code = nextToken(u'c');
    qint64 key = 0;
    attempt(u"add"_s, [&](QStringList& values) {
        values << code;
        reg::EquipmentRecord record;
        record.code = code;
        record.name = u"试运行 "_s + code;
        record.memo2 = u"add"_s;
        m_read.prepare(u"select max(F_ID) from SETs"_s);
        m_read.open();
        // The new key is one past the highest F_ID read just before. key stays 0 if the insert
        // threw, and then no details are attempted.
        key = reg::insertEquipment(m_query, m_read.field(0).asInteger() + 1, record);
        return true;
    });
    if (key == 0)
        return;
    // Only a saved add makes the code this client's to delete.
    m_own.append(code);
    // The details, each saved on its own as the editors do, filed under the link key, which is
    // the record's own key.
    attempt(u"accessory"_s, [&](QStringList& values) {
        values << code;
        // Each detail text is the code behind a tag prefix, which the checker strips to find the
        // owner.
        reg::saveAccessory(m_query, {}, key, {u"A"_s, u"acc:"_s + code});
        return true;
    });
    attempt(u"document"_s, [&](QStringList& values) {
        values << code;
        reg::DocumentRecord document;
        document.fileName = u"doc:"_s + code;
        reg::saveDocument(m_query, {}, key, document);
        return true;
    });
    attempt(u"picture"_s, [&](QStringList& values) {
        values << code;
        reg::insertPicture(m_query, key, u"pic:"_s + code, u".jpg"_s, code.toUtf8());
        return true;
    });
}

void SoakClient::editEquipment()
{
    const QString token = nextToken(u'e');
    attempt(u"edit"_s, [&](QStringList& values) {
        if (!readRandomRow(u"SETs"_s))
            return false;
        const db::RowStamp row = db::stampOf(m_read);
        // The values are the row's F_ID, the token, and version + 1, the version this save would
        // give the row; checkEdits compares them with the token the row ends with.
        values << QString::number(row.id) << token << QString::number(row.version + 1);
        reg::EquipmentRecord record = recordOf(m_read);
        record.memo2 = token;
        // The record writes back what was read and changes only memo2; the row's stamp and its
        // current link key go with it.
        reg::updateEquipment(m_query, row, m_read.field(u"F_cltID"_s).asInteger(), record);
        return true;
    });
}

void SoakClient::deleteOwnEquipment()
{
    if (m_own.isEmpty())
        return;
    const int at = m_random.bounded(int(m_own.size()));
    const QString code = m_own.at(at);
    bool gone = false;
    attempt(u"delete"_s, [&](QStringList& values) {
        values << code;
        m_read.prepare(u"select * from SETs where F_code = :code"_s);
        m_read.setParam(u"code"_s, code);
        m_read.open();
        if (m_read.isEmpty()) {
            // An earlier delete that was reported failed went through after all.
            gone = true;
            return false;
        }
        const qint64 link = m_read.field(u"F_cltID"_s).asInteger();
        const db::RowStamp row = db::stampOf(m_read);
        // A record with no link key (0) has its details under its own F_ID.
        reg::deleteEquipment(m_query, row, link != 0 ? link : row.id);
        gone = true;
        return true;
    });
    // The code leaves m_own once its row is gone, whether deleted now or found missing; after a
    // conflict or failure it stays, to be tried again.
    if (gone)
        m_own.removeAt(at);
}

void SoakClient::transfer()
{
    const QString token = nextToken(u't');
    attempt(u"transfer"_s, [&](QStringList& values) {
        if (!readRandomRow(u"SETs"_s))
            return false;
        const QString code = m_read.field(u"F_code"_s).asString();
        // The checker finds the transfer by the token in F_memo2. The New fields are built from
        // the token, and they are what the newest transfer must leave on the equipment.
        values << code << token;
        const events::EventRecord record{
            code,
            m_read.field(u"F_name"_s).asString(),
            {{u"DBdate"_s, QDate::currentDate().toString(u"yyyy-MM-dd"_s)},
             {u"PZemp"_s, u"试运行"_s},
             {u"memo1"_s, QString()},
             {u"OLDdept"_s, m_read.field(u"F_useDept"_s).asString()},
             {u"OLDaddress"_s, m_read.field(u"F_Address"_s).asString()},
             {u"OLDemp"_s, m_read.field(u"F_useEmp"_s).asString()},
             {u"NewDept"_s, u"部门"_s + token},
             {u"NewAddress"_s, u"地点"_s + token},
             {u"NewEmp"_s, u"人"_s + token},
             {u"Memo2"_s, token}}};
        events::saveEvent(m_query, events::EventKind::Transfer, {}, record);
        return true;
    });
}

void SoakClient::addRepair()
{
    const QString token = nextToken(u'r');
    attempt(u"repair"_s, [&](QStringList& values) {
        if (!readRandomRow(u"SETs"_s))
            return false;
        // Only the token is journaled; it is stored in memo1, where the checker looks for it.
        values << token;
        const events::EventRecord record{
            m_read.field(u"F_code"_s).asString(),
            m_read.field(u"F_name"_s).asString(),
            {{u"WXdate"_s, QDate::currentDate().toString(u"yyyy-MM-dd"_s)},
             {u"WXtype"_s, u"小修"_s},
             {u"WXfactory"_s, QString()},
             {u"memo1"_s, token},
             {u"XFdate"_s, EmptyDate},
             {u"memo2"_s, QString()},
             {u"WXprice"_s, 10.5},
             {u"STemp"_s, QString()},
             {u"PZemp"_s, QString()},
             {u"memo3"_s, u"add"_s},
             {u"WXstatus"_s, u"完好"_s}}};
        // Passed an empty stamp, whereas editRepair passes the stamp of the row it read.
        events::saveEvent(m_query, events::EventKind::Maintenance, {}, record);
        return true;
    });
}

void SoakClient::editRepair()
{
    const QString token = nextToken(u'w');
    attempt(u"repairedit"_s, [&](QStringList& values) {
        if (!readRandomRow(u"t_wxREC"_s))
            return false;
        const db::RowStamp row = db::stampOf(m_read);
        // The same layout as an equipment edit: F_ID, token, version + 1, checked against F_memo3
        // of t_wxREC.
        values << QString::number(row.id) << token << QString::number(row.version + 1);
        auto field = [this](const QString& name) {
            return m_read.field(u"F_"_s + name).asVariant();
        };
        // Every field is written back as read except memo3, which takes the token; the two dates
        // are read as text.
        const events::EventRecord record{m_read.field(u"F_SETcode"_s).asString(),
                                         m_read.field(u"F_SETname"_s).asString(),
                                         {{u"WXdate"_s, m_read.field(u"F_WXdate"_s).asString()},
                                          {u"WXtype"_s, field(u"WXtype"_s)},
                                          {u"WXfactory"_s, field(u"WXfactory"_s)},
                                          {u"memo1"_s, field(u"memo1"_s)},
                                          {u"XFdate"_s, m_read.field(u"F_XFdate"_s).asString()},
                                          {u"memo2"_s, field(u"memo2"_s)},
                                          {u"WXprice"_s, field(u"WXprice"_s)},
                                          {u"STemp"_s, field(u"STemp"_s)},
                                          {u"PZemp"_s, field(u"PZemp"_s)},
                                          {u"memo3"_s, token},
                                          {u"WXstatus"_s, field(u"WXstatus"_s)}}};
        events::saveEvent(m_query, events::EventKind::Maintenance, row, record);
        return true;
    });
}

void SoakClient::saveOperator()
{
    const QString name = nextToken(u'o');
    attempt(u"operator"_s, [&](QStringList& values) {
        values << name;
        operators::OperatorRecord record;
        record.name = name;
        record.password = QString();
        record.memo = u"试运行"_s;
        record.rights = {u"新增"_s, u"修改"_s};
        // Saved with id 0 and the unique token as its name; the checker looks for that name in
        // OperList.
        operators::saveOperator(m_query, 0, record);
        return true;
    });
}

void SoakClient::importRows()
{
    const QString batch = nextToken(u'i');
    QStringList codes;
    attempt(u"import"_s, [&](QStringList& values) {
        // Three rows, with codes batch-1 to batch-3, under the headings that the preview maps to
        // F_code, F_name and F_memo2.
        sheet::Worksheet sheet{u"Sheet1"_s, {u"设备编号"_s, u"设备名称"_s, u"备注信息"_s}, {}};
        for (int i = 1; i <= 3; ++i) {
            const QString code = batch + u'-' + QString::number(i);
            codes << code;
            auto text = [](const QString& t) {
                return sheet::Cell{sheet::CellKind::Text, t, QString()};
            };
            sheet.rows.append({text(code), text(u"导入 "_s + code), text(u"import"_s)});
        }
        values << codes;
        maint::ImportPreview preview;
        preview.reset(u"SETs"_s, {{u"F_code"_s, u"设备编号"_s, u"设备编号"_s},
                                  {u"F_name"_s, u"设备名称"_s, u"设备名称"_s},
                                  {u"F_memo2"_s, u"备注信息"_s, u"备注信息"_s}});
        const maint::FillOutcome filled = preview.fill(sheet);
        // A fill failure means the soak's own worksheet is wrong, not the database, so the run
        // stops.
        if (!filled.ok)
            qFatal("the soak's worksheet does not fill the import: %s",
                   qPrintable(filled.failedColumn));
        maint::InsertPreviewRows(m_connection, preview);
        return true;
    });
    // Whether saved or not: a failed import may have gone through, and the delete of a code
    // that is not there is skipped.
    m_own.append(codes);
}

} // namespace soak
