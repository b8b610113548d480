/*
 * A PostgreSQL backend that speaks libpq directly over the connection Qt's driver has already
 * opened. Parameters are bound as text, except byte arrays, which go in binary as bytea. Result
 * cells are converted by column type OID into the row store. fetch reads rows one at a time in
 * single-row mode, while exec and execRepeated wait for the whole result. A statement repeated
 * with parameters is prepared once per session, up to a fixed number of them. After a reconnect,
 * the prepared names are forgotten and the session settings are applied again.
 */
#include "backend_p.h"
#include "dberror.h"
#include "dblog.h"

#include <QHash>
#include <QSqlDriver>
#include <algorithm>
#include <cstdlib>
#include <libpq-fe.h>

namespace db {

namespace {

// Type OIDs of the built-in types whose text needs converting.
enum : Oid {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    NumericOid = 1700,
};

// Bool counts as an integer here, because appendRow stores it as 0 or 1. Any OID not listed, such
// as text, varchar or time-zone-less strings, is recorded as text.
FieldKind kindOfType(Oid type)
{
    switch (type) {
    case BoolOid:
    case Int8Oid:
    case Int2Oid:
    case Int4Oid:
    case OidOid: return FieldKind::Integer;
    case Float4Oid:
    case Float8Oid:
    case NumericOid: return FieldKind::Float;
    case DateOid:
    case TimeOid:
    case TimestampOid:
    case TimestampTzOid: return FieldKind::DateTime;
    case ByteaOid: return FieldKind::Blob;
    default: return FieldKind::Text;
    }
}

// The result is cleared on every exit path, including throws. The struct must not be copied,
// because a copy would clear the same result twice.
struct Result
{
    explicit Result(PGresult* r) : r(r) {}
    ~Result() { PQclear(r); }
    PGresult* r;
};

/// Statement parameters in libpq's form: text, except bytes sent as binary bytea.
struct BoundValues
{
    // Each parameter adds one entry at the same index to all five arrays. The entries in values
    // point into the byte arrays in storage, so a BoundValues must outlive the libpq call that
    // reads it.
    explicit BoundValues(const QVariantList& params)
    {
        storage.reserve(params.size());
        for (const QVariant& v : params) {
            Oid type = 0;
            int format = 0;
            // A null is sent as a null pointer with type 0, so the server infers its type from
            // where it appears in the statement.
            if (v.isNull()) {
                storage.append(QByteArray());
                values.push_back(nullptr);
                lengths.push_back(0);
                formats.push_back(0);
                types.push_back(0);
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Bool: storage.append(v.toBool() ? "1" : "0"); break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong: storage.append(QByteArray::number(v.toLongLong())); break;
            case QMetaType::Double:
            // Seventeen significant digits let any double read back exactly. For example, 0.1 is
            // sent as 0.10000000000000001.
            case QMetaType::Float: storage.append(QByteArray::number(v.toDouble(), 'g', 17)); break;
            case QMetaType::QByteArray:
                storage.append(v.toByteArray());
                // Raw bytes go in binary format (1) typed as bytea, so they need no escaping.
                // Every other value is text (format 0) with type 0.
                type = ByteaOid;
                format = 1;
                break;
            case QMetaType::QDate:
            case QMetaType::QDateTime: storage.append(dateTimeText(v)); break;
            default: storage.append(v.toString().toUtf8()); break;
            }
            values.push_back(storage.last().constData());
            lengths.push_back(int(storage.last().size()));
            formats.push_back(format);
            types.push_back(type);
        }
    }

    QList<QByteArray> storage;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;

    // execRepeated uses this to avoid preparing any statement that carries a binary value.
    bool hasBinary() const { return std::find(formats.begin(), formats.end(), 1) != formats.end(); }
};

// m_qdb is kept beside the raw handle that was taken from its driver.
class PostgresBackend final : public Backend_
{
public:
    explicit PostgresBackend(QSqlDatabase qdb) : m_qdb(std::move(qdb))
    {
        // The handle's type name is checked under both spellings before the cast, so only a real
        // PGconn pointer is read out of the variant.
        const QVariant handle = m_qdb.driver()->handle();
        if (handle.isValid()
            && (qstrcmp(handle.typeName(), "PGconn*") == 0
                || qstrcmp(handle.typeName(), "pg_conn*") == 0))
            m_conn = *static_cast<PGconn* const*>(handle.constData());
        if (!m_conn)
            throw DbError(QStringLiteral("the PostgreSQL driver gave no handle"));
        // The settings are applied here and again after every reconnect in ensureAlive.
        applySessionSettings();
    }

    pg_conn* postgresHandle() const override { return m_conn; }
    bool isAlive() const override { return PQstatus(m_conn) == CONNECTION_OK; }
    bool lostConnection() const override { return !isAlive(); }

    void ensureAlive() override
    {
        if (isAlive())
            return;
        // PQreset reconnects with the same parameters. The prepared names are dropped before
        // checking whether it worked, because the old session is gone either way.
        PQreset(m_conn);
        m_prepared.clear(); // a new session knows none of them
        if (!isAlive())
            throw DbError(QString::fromUtf8(PQerrorMessage(m_conn)));
        applySessionSettings();
    }

    // The rows are taken one at a time as they arrive (single-row mode), so the server's whole
    // result never sits in memory beside the row store. Of several statements sent at once the
    // last one's rows stay, as PQexec would return them.
    void fetch(const QString& sql, const QVariantList& params, RowStore& rows) override
    {
        // Single-row mode must be requested after sending and before the first PQgetResult. If it
        // is refused, a single TUPLES_OK result carries every row, and the loop below handles that
        // too.
        send(sql, params);
        if (!PQsetSingleRowMode(m_conn))
            qCWarning(lcDb) << "single-row mode refused; the rows arrive at once";
        QString error;
        QList<Oid> types;
        // Records whether rows has already been reset to the current statement's columns.
        bool inResult = false;
        // Results are read until PQgetResult returns null, even after an error, so the connection
        // is free for the next command.
        while (PGresult* r = PQgetResult(m_conn)) {
            const Result res(r);
            switch (PQresultStatus(r)) {
            case PGRES_SINGLE_TUPLE:
            case PGRES_TUPLES_OK:
                // For example, "select a from t" with two rows yields SINGLE_TUPLE(row 1), which
                // resets the store and appends, then SINGLE_TUPLE(row 2), which appends. It ends
                // with an empty TUPLES_OK that clears inResult. A following select would reset the
                // store again, so the last statement's rows are the ones kept.
                if (!inResult && error.isEmpty()) {
                    types = startResult(r, rows);
                    inResult = true;
                }
                if (error.isEmpty()) {
                    for (int row = 0; row < PQntuples(r); ++row)
                        appendRow(r, row, types, rows);
                }
                // The closing result of a statement carries no rows of its own.
                if (PQresultStatus(r) == PGRES_TUPLES_OK)
                    inResult = false;
                break;
            // A statement without rows, such as an insert, empties the store, so a batch that ends
            // with one leaves no rows from an earlier select.
            case PGRES_COMMAND_OK:
                if (error.isEmpty())
                    rows.reset({});
                break;
            // Only the first error is kept. Later results are still drained, but their rows are
            // ignored.
            default:
                if (error.isEmpty())
                    error = errorText(r);
                break;
            }
        }
        if (!error.isEmpty())
            throw DbError(error);
    }

    // Statements without a row count, such as create table, give an empty PQcmdTuples, which
    // changedRows reads as 0.
    qint64 exec(const QString& sql, const QVariantList& params) override
    {
        return changedRows(run(sql, params));
    }

    // Parsing and planning a batch of thousands of parameters costs about as much as running it,
    // so a repeated statement is prepared once for the session. Statements with binary values
    // (pictures, files) take the plain way, as does any once the session holds enough of them.
    qint64 execRepeated(const QString& sql, const QVariantList& params) override
    {
        // Without parameters, the statement goes through PQexec, which may carry several
        // statements.
        if (params.isEmpty())
            return exec(sql, params);
        const BoundValues values(params);
        const QByteArray text = sql.toUtf8();
        // Prepared names are looked up by the statement's UTF-8 text and are valid only within the
        // current session.
        QByteArray name = m_prepared.value(text);
        if (name.isEmpty()) {
            // Once the cache is full, no new statements are prepared, but those already in it are
            // still reused.
            if (values.hasBinary() || m_prepared.size() >= MaxPrepared)
                return changedRows(runBound(text, values));
            // Names count up from the cache size, so the first is eq_repeated_1. The count starts
            // again at 1 after ensureAlive clears the cache for a new session.
            name = "eq_repeated_" + QByteArray::number(m_prepared.size() + 1);
            // With no types passed, the server infers each parameter's type from the statement,
            // and those types stay fixed for the prepared form.
            Result prepared(
                PQprepare(m_conn, name.constData(), text.constData(), int(params.size()), nullptr));
            if (PQresultStatus(prepared.r) != PGRES_COMMAND_OK)
                throw DbError(errorText(prepared.r));
            m_prepared.insert(text, name);
        }
        return changedRows(PQexecPrepared(m_conn, name.constData(), int(params.size()),
                                          values.values.data(), values.lengths.data(),
                                          values.formats.data(), 0));
    }

private:
    static constexpr qsizetype MaxPrepared = 32;

    // Takes ownership of the result. TUPLES_OK is accepted alongside COMMAND_OK, for statements
    // that return rows. A null result has a fatal status, so errorText falls back to the
    // connection's message.
    qint64 changedRows(PGresult* result)
    {
        const Result res(result);
        const ExecStatusType status = PQresultStatus(res.r);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            throw DbError(errorText(res.r));
        return QByteArray(PQcmdTuples(res.r)).toLongLong();
    }

    // Names and kinds the columns from the result's metadata and resets the store to them. It
    // returns the OIDs so appendRow can convert each cell.
    static QList<Oid> startResult(const PGresult* r, RowStore& rows)
    {
        QList<FieldInfo> fields;
        QList<Oid> types;
        for (int c = 0; c < PQnfields(r); ++c) {
            types.append(PQftype(r, c));
            fields.append({QString::fromUtf8(PQfname(r, c)), kindOfType(types.last())});
        }
        rows.reset(std::move(fields));
        return types;
    }

    // Cells arrive as text (result format 0) and are converted by OID. Numeric is read as a
    // double, and a time of day, which is not matched below, is stored as its text.
    void appendRow(const PGresult* r, int row, const QList<Oid>& types, RowStore& rows)
    {
        rows.beginRow();
        for (int c = 0; c < types.size(); ++c) {
            if (PQgetisnull(r, row, c)) {
                rows.addNull();
                continue;
            }
            const char* text = PQgetvalue(r, row, c);
            const int length = PQgetlength(r, row, c);
            switch (types[c]) {
            // PostgreSQL writes a boolean as 't' or 'f'.
            case BoolOid: rows.addInteger(text[0] == 't' ? 1 : 0); break;
            case Int8Oid:
            case Int2Oid:
            case Int4Oid:
            case OidOid: rows.addInteger(std::strtoll(text, nullptr, 10)); break;
            case Float4Oid:
            case Float8Oid:
            case NumericOid: rows.addFloat(std::strtod(text, nullptr)); break;
            case DateOid:
            case TimestampOid:
            case TimestampTzOid: {
                // The view points into m_dateBuffer, so the cell is added before the next call
                // reuses the buffer.
                const QByteArrayView t =
                    normalizedDateText(QByteArrayView(text, length), m_dateBuffer);
                rows.addCell(CellType::Text, t.data(), std::size_t(t.size()));
                break;
            }
            case ByteaOid: {
                std::size_t size = 0;
                // Decodes bytea's textual form into raw bytes. The libpq buffer is freed right
                // after the cell is added.
                unsigned char* bytes =
                    PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
                rows.addCell(CellType::Blob, bytes, size);
                PQfreemem(bytes);
                break;
            }
            default: rows.addCell(CellType::Text, text, std::size_t(length)); break;
            }
        }
        rows.endRow();
    }

    /// Sends a statement without waiting for its result; throws when it cannot be sent.
    void send(const QString& sql, const QVariantList& params)
    {
        const QByteArray text = sql.toUtf8();
        int sent = 0;
        // PQsendQuery accepts several statements in one string. PQsendQueryParams takes only one.
        if (params.isEmpty()) {
            sent = PQsendQuery(m_conn, text.constData());
        } else {
            const BoundValues values(params);
            sent = PQsendQueryParams(m_conn, text.constData(), int(params.size()),
                                     values.types.data(), values.values.data(),
                                     values.lengths.data(), values.formats.data(), 0);
        }
        // A null result makes errorText use the connection's own message.
        if (!sent)
            throw DbError(errorText(nullptr));
    }

    // The caller owns the returned result. exec hands it to changedRows, which clears it.
    PGresult* run(const QString& sql, const QVariantList& params)
    {
        const QByteArray text = sql.toUtf8();
        if (params.isEmpty()) {
            // Without parameters several statements may be sent at once.
            return PQexec(m_conn, text.constData());
        }
        return runBound(text, BoundValues(params));
    }

    PGresult* runBound(const QByteArray& text, const BoundValues& values)
    {
        return PQexecParams(m_conn, text.constData(), int(values.values.size()),
                            values.types.data(), values.values.data(), values.lengths.data(),
                            values.formats.data(), 0);
    }

    // Prefers the result's message and falls back to the connection's when there is none. trimmed
    // drops libpq's trailing newline.
    QString errorText(const PGresult* r) const
    {
        const char* message = r ? PQresultErrorMessage(r) : nullptr;
        if (!message || !*message)
            message = PQerrorMessage(m_conn);
        return QString::fromUtf8(message).trimmed();
    }

    void applySessionSettings()
    {
        // ISO dates in year-month-day order give normalizedDateText a fixed input. UTF8 matches
        // the fromUtf8 and toUtf8 used everywhere here. Notices below warning level are not sent.
        // PQexec returns the last statement's result, or the error of the first one that fails.
        Result res(PQexec(m_conn, "set datestyle to ISO, YMD; set client_encoding to 'UTF8'; "
                                  "set standard_conforming_strings to on; "
                                  "set client_min_messages to warning"));
        if (PQresultStatus(res.r) != PGRES_COMMAND_OK)
            throw DbError(errorText(res.r));
    }

    QSqlDatabase m_qdb;
    // Opened by Qt's driver. It is never finished here.
    PGconn* m_conn = nullptr;
    // Scratch space for normalizedDateText, reused for every date cell.
    QByteArray m_dateBuffer;
    QHash<QByteArray, QByteArray> m_prepared; // statement text -> name of its prepared form
};

} // namespace

// Throws DbError when the driver gives no handle or the session settings are refused.
std::unique_ptr<Backend_> makePostgresBackend(QSqlDatabase db)
{
    return std::make_unique<PostgresBackend>(std::move(db));
}

} // namespace db
