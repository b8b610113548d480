/*
 * A backend that goes through Qt's QSqlQuery for any driver. Each call runs one forward-only
 * query, positionally bound when there are parameters. fetch names and kinds the columns from the
 * query's record, then copies each value into the row store according to its column's kind. Errors
 * surface as DbError carrying Qt's error text.
 */
#include "backend_p.h"
#include "dberror.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db {

namespace {

// The keys are Qt metatype ids of the record's fields. Short integers count as integers, and QTime
// counts as date-time, unlike a plain time column in the PostgreSQL backend.
FieldKind kindOfMetaType(int type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return FieldKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return FieldKind::Float;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: return FieldKind::DateTime;
    case QMetaType::QByteArray: return FieldKind::Blob;
    default: return FieldKind::Text;
    }
}

/// Any backend through Qt's own query object; used for SQL Server over ODBC.
class QtBackend final : public Backend_
{
public:
    explicit QtBackend(QSqlDatabase qdb) : m_qdb(std::move(qdb)) {}

    // Only reports whether Qt holds the connection open. The server is not contacted.
    bool isAlive() const override { return m_qdb.isOpen(); }

    // A statement without a result set gives an empty record, so the store ends up with no columns
    // and no rows. Dates pass through dateTimeText, and text is stored as UTF-8.
    void fetch(const QString& sql, const QVariantList& params, RowStore& rows) override
    {
        QSqlQuery q = run(sql, params);
        const QSqlRecord record = q.record();
        QList<FieldInfo> fields;
        for (int c = 0; c < record.count(); ++c)
            fields.append({record.fieldName(c), kindOfMetaType(record.field(c).metaType().id())});
        rows.reset(fields);
        while (q.next()) {
            rows.beginRow();
            for (int c = 0; c < fields.size(); ++c) {
                const QVariant v = q.value(c);
                if (v.isNull()) {
                    rows.addNull();
                    continue;
                }
                switch (fields[c].kind) {
                case FieldKind::Integer: rows.addInteger(v.toLongLong()); break;
                case FieldKind::Float: rows.addFloat(v.toDouble()); break;
                case FieldKind::DateTime: {
                    const QByteArray t = dateTimeText(v);
                    rows.addCell(CellType::Text, t.constData(), std::size_t(t.size()));
                    break;
                }
                case FieldKind::Blob: {
                    const QByteArray b = v.toByteArray();
                    rows.addCell(CellType::Blob, b.constData(), std::size_t(b.size()));
                    break;
                }
                case FieldKind::Text: {
                    const QByteArray t = v.toString().toUtf8();
                    rows.addCell(CellType::Text, t.constData(), std::size_t(t.size()));
                    break;
                }
                }
            }
            rows.endRow();
        }
    }

    qint64 exec(const QString& sql, const QVariantList& params) override
    {
        // Qt reports -1 when the count cannot be determined.
        return run(sql, params).numRowsAffected();
    }

private:
    // Forward-only spares Qt from keeping rows for scrolling back. Values are bound by position in
    // list order, and a failed prepare skips the exec.
    QSqlQuery run(const QString& sql, const QVariantList& params)
    {
        QSqlQuery q(m_qdb);
        q.setForwardOnly(true);
        bool ok;
        if (params.isEmpty()) {
            ok = q.exec(sql);
        } else {
            ok = q.prepare(sql);
            for (const QVariant& v : params)
                q.addBindValue(v);
            ok = ok && q.exec();
        }
        if (!ok)
            throw DbError(q.lastError().text());
        return q;
    }

    QSqlDatabase m_qdb;
};

} // namespace

std::unique_ptr<Backend_> makeQtBackend(QSqlDatabase db)
{
    return std::make_unique<QtBackend>(std::move(db));
}

} // namespace db
