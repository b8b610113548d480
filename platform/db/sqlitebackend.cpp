/*
 * Runs SQL through the raw sqlite3 handle of a connection opened by the Qt driver. fetch prepares
 * one statement, binds positional parameters, derives each column's field kind and streams every
 * result row into a RowStore. exec runs each statement of a multi-statement text in turn and sums
 * the changed rows. execEach reuses one prepared statement for many parameter sets. SQLite
 * failures become a DbError carrying the connection's error message, and Statement finalizes the
 * prepared statement on every exit, including throws.
 */
#include "backend_p.h"
#include "dberror.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace db {

namespace {

// Matches substrings of the lowercased declared type, with date and time tested first. For
// example, "DATETIME" gives DateTime, "BIGINT" gives Integer, "DOUBLE PRECISION" gives Float and
// "VARCHAR(40)" gives Text; a null declared type, as on an expression column, gives Text.
FieldKind kindOfDeclaredType(const char* declared)
{
    if (!declared)
        return FieldKind::Text;
    const QByteArray t = QByteArray(declared).toLower();
    if (t.contains("date") || t.contains("time"))
        return FieldKind::DateTime;
    if (t.contains("int") || t == "bit")
        return FieldKind::Integer;
    if (t.contains("floa") || t.contains("real") || t.contains("doub"))
        return FieldKind::Float;
    if (t.contains("blob") || t.contains("image"))
        return FieldKind::Blob;
    return FieldKind::Text;
}

// Maps the storage class of an actual value; text and any other class become Text.
FieldKind kindOfCell(int type)
{
    switch (type) {
    case SQLITE_INTEGER: return FieldKind::Integer;
    case SQLITE_FLOAT: return FieldKind::Float;
    case SQLITE_BLOB: return FieldKind::Blob;
    default: return FieldKind::Text;
    }
}

// Owns a prepared statement so that sqlite3_finalize runs when the scope ends, also when check or
// bind throws; finalizing a null statement does nothing.
class Statement
{
public:
    ~Statement() { sqlite3_finalize(m_stmt); }
    sqlite3_stmt* m_stmt = nullptr;
};

class SqliteBackend final : public Backend_
{
public:
    explicit SqliteBackend(QSqlDatabase qdb) : m_qdb(std::move(qdb))
    {
        // The driver exposes its connection as a QVariant holding a sqlite3*; the type-name check
        // rejects any other handle.
        const QVariant handle = m_qdb.driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            m_db = *static_cast<sqlite3* const*>(handle.constData());
        if (!m_db)
            throw DbError(QStringLiteral("the SQLite driver gave no handle"));
        // Turns on extended result codes for this connection.
        sqlite3_extended_result_codes(m_db, 1);
    }

    sqlite3* sqliteHandle() const override { return m_db; }
    bool isAlive() const override { return true; }

    void fetch(const QString& sql, const QVariantList& params, RowStore& rows) override
    {
        const QByteArray text = sql.toUtf8();
        Statement st;
        const char* tail = nullptr;
        check(sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st.m_stmt, &tail));
        // Preparation succeeds with a null statement when the text holds only blanks or comments.
        if (!st.m_stmt)
            throw DbError(QStringLiteral("empty statement"));
        bind(st.m_stmt, params);

        const int columns = sqlite3_column_count(st.m_stmt);
        QList<FieldInfo> fields;
        QList<bool> declared;
        fields.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            // The declared type is null for expressions and computed columns; those columns are
            // recorded as undeclared so the loop below can settle their kind.
            const char* decl = sqlite3_column_decltype(st.m_stmt, c);
            fields.append(
                {QString::fromUtf8(sqlite3_column_name(st.m_stmt, c)), kindOfDeclaredType(decl)});
            declared.append(decl != nullptr);
        }
        rows.reset(std::move(fields));
        // Counts the undeclared columns, so the per-cell check below stops costing anything once
        // every kind is known.
        int undeclared = int(std::count(declared.cbegin(), declared.cend(), false));

        for (;;) {
            const int rc = sqlite3_step(st.m_stmt);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
            rows.beginRow();
            for (int c = 0; c < columns; ++c) {
                const int type = sqlite3_column_type(st.m_stmt, c);
                switch (type) {
                case SQLITE_INTEGER: rows.addInteger(sqlite3_column_int64(st.m_stmt, c)); break;
                case SQLITE_FLOAT: rows.addFloat(sqlite3_column_double(st.m_stmt, c)); break;
                case SQLITE_NULL: rows.addNull(); break;
                case SQLITE_BLOB: {
                    const void* data = sqlite3_column_blob(st.m_stmt, c);
                    rows.addCell(CellType::Blob, data,
                                 std::size_t(sqlite3_column_bytes(st.m_stmt, c)));
                    break;
                }
                default: {
                    // The text is read before its byte count, so the count is the UTF-8 length of
                    // that text.
                    const unsigned char* data = sqlite3_column_text(st.m_stmt, c);
                    rows.addCell(CellType::Text, data,
                                 std::size_t(sqlite3_column_bytes(st.m_stmt, c)));
                    break;
                }
                }
                // A computed column has no declared type: the first value tells its kind.
                if (undeclared > 0 && !declared[c] && type != SQLITE_NULL) {
                    // The first non-null value decides the kind: a column whose first rows are
                    // NULL takes its kind from a later row, and values after that do not change
                    // it.
                    rows.fields()[c].kind = kindOfCell(type);
                    declared[c] = true;
                    --undeclared;
                }
            }
            rows.endRow();
        }
    }

    // Walks the text statement by statement through SQLite's tail pointer. Parameters are bound to
    // the first real statement only, and the changes of all statements are summed; for example, an
    // update changing 2 rows followed by a delete of 3 returns 5.
    qint64 exec(const QString& sql, const QVariantList& params) override
    {
        const QByteArray text = sql.toUtf8();
        const char* next = text.constData();
        const char* end = next + text.size();
        qint64 changed = 0;
        bool first = true;
        while (next < end) {
            Statement st;
            const char* tail = nullptr;
            check(sqlite3_prepare_v2(m_db, next, int(end - next), &st.m_stmt, &tail));
            next = tail;
            if (!st.m_stmt)
                continue; // blanks or a lone ';'
            if (first)
                bind(st.m_stmt, params);
            first = false;
            int rc;
            // Result rows are stepped through and discarded; only completion matters.
            while ((rc = sqlite3_step(st.m_stmt)) == SQLITE_ROW) {}
            if (rc != SQLITE_DONE)
                throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
            changed += sqlite3_changes(m_db);
        }
        return changed;
    }

    // Prepares once and, for each run, resets the statement and clears its bindings, so values
    // from run i never carry into run i+1 when valuesOf(i+1) returns fewer. A runs value of 0 or
    // less, or empty text, runs nothing.
    void execEach(const QString& sql, int runs,
                  const std::function<QVariantList(int)>& valuesOf) override
    {
        const QByteArray text = sql.toUtf8();
        Statement st;
        check(sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st.m_stmt, nullptr));
        if (!st.m_stmt)
            return;
        for (int i = 0; i < runs; ++i) {
            sqlite3_reset(st.m_stmt);
            sqlite3_clear_bindings(st.m_stmt);
            bind(st.m_stmt, valuesOf(i));
            int rc;
            while ((rc = sqlite3_step(st.m_stmt)) == SQLITE_ROW) {}
            if (rc != SQLITE_DONE)
                throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        }
    }

private:
    void check(int rc) const
    {
        if (rc != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }

    void bind(sqlite3_stmt* st, const QVariantList& params) const
    {
        // Binds positionally; SQLite numbers parameters from 1, so params[0] goes to index 1.
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& v = params[i];
            const int at = i + 1;
            int rc = SQLITE_OK;
            // A null QVariant binds SQL NULL whatever its type.
            if (v.isNull()) {
                rc = sqlite3_bind_null(st, at);
            } else {
                switch (v.typeId()) {
                case QMetaType::Bool:
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                // Booleans and all integer types bind as 64-bit integers, so true becomes 1.
                case QMetaType::ULongLong: rc = sqlite3_bind_int64(st, at, v.toLongLong()); break;
                case QMetaType::Double:
                case QMetaType::Float: rc = sqlite3_bind_double(st, at, v.toDouble()); break;
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local QByteArray
                    // is gone before the statement steps.
                    rc = sqlite3_bind_blob64(st, at, b.constData(), sqlite3_uint64(b.size()),
                                             SQLITE_TRANSIENT);
                    break;
                }
                case QMetaType::QDate:
                case QMetaType::QDateTime: {
                    const QByteArray t = dateTimeText(v);
                    rc = sqlite3_bind_text(st, at, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    const QByteArray t = v.toString().toUtf8();
                    rc = sqlite3_bind_text(st, at, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                }
            }
            check(rc);
        }
    }

    QSqlDatabase m_qdb;
    sqlite3* m_db = nullptr;
};

} // namespace

// Throws the constructor's DbError when the driver gives no sqlite3 handle.
std::unique_ptr<Backend_> makeSqliteBackend(QSqlDatabase db)
{
    return std::make_unique<SqliteBackend>(std::move(db));
}

} // namespace db
