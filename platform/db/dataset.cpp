/*
 * Holds a query result in memory and gives reads of its cells in several forms, a cursor over the
 * rows, in-memory sorting, lookup, editing of one row and master/detail linking. The connection's
 * fetch loads all rows into a RowStore. m_order maps each position to a store row, so a sort only
 * permutes that vector, while a Field always addresses the store row it was built with. Every
 * cursor move goes through setCurrent, which first posts an open edit and emits afterScroll only
 * when the row really changes; the bof and eof flags are set by the callers around it.
 * aboutToReset and resetDone bracket every change to the set of rows or their order.
 */
#include "dataset.h"
#include "backend_p.h"
#include "dberror.h"
#include "dblog.h"
#include "rowversion.h"
#include "sqltext.h"

#include <QCollator>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace db {

// ---- Field ----

bool Field::isNull() const
{
    // m_row is a row of the store, not a position, so a Field refers to the same row after a sort
    // has changed the positions.
    return m_ds->rows().type(m_row, m_col) == CellType::Null;
}

QString Field::name() const
{
    return m_ds->fieldName(m_col);
}

FieldKind Field::kind() const
{
    return m_ds->fieldKind(m_col);
}

QString Field::asString() const
{
    const RowStore& rows = m_ds->rows();
    switch (rows.type(m_row, m_col)) {
    case CellType::Null: return QString();
    case CellType::Integer: return QString::number(rows.integer(m_row, m_col));
    // Up to 15 significant digits, so 2.5 gives "2.5" and 3.0 gives "3".
    case CellType::Float: return QString::number(rows.real(m_row, m_col), 'g', 15);
    case CellType::Blob:
    case CellType::Text: break;
    }
    const QByteArrayView bytes = rows.bytes(m_row, m_col);
    // buffer is scratch space for normalizedDateText and stays alive until fromUtf8 has copied the
    // result.
    if (kind() == FieldKind::DateTime) {
        QByteArray buffer;
        return QString::fromUtf8(normalizedDateText(bytes, buffer));
    }
    return QString::fromUtf8(bytes);
}

qint64 Field::asInteger() const
{
    const RowStore& rows = m_ds->rows();
    switch (rows.type(m_row, m_col)) {
    case CellType::Null: return 0;
    case CellType::Integer: return rows.integer(m_row, m_col);
    case CellType::Float: return qRound64(rows.real(m_row, m_col));
    default: break;
    }
    // Text is tried as an integer first and otherwise parsed as a double and rounded, so "12.6"
    // gives 13 and unparsable text gives 0.
    bool ok = false;
    const QString text = asString().trimmed();
    const qint64 v = text.toLongLong(&ok);
    return ok ? v : qRound64(text.toDouble());
}

double Field::asFloat() const
{
    const RowStore& rows = m_ds->rows();
    switch (rows.type(m_row, m_col)) {
    case CellType::Null: return 0;
    case CellType::Integer: return double(rows.integer(m_row, m_col));
    case CellType::Float: return rows.real(m_row, m_col);
    // Text and blob cells are parsed; text that is not a number gives 0.0.
    default: return asString().trimmed().toDouble();
    }
}

bool Field::asBool() const
{
    const CellType t = m_ds->rows().type(m_row, m_col);
    if (t == CellType::Text) {
        const QString s = asString().trimmed();
        // Text is true for "true" in any case or a nonzero whole number; "0.5" is false because
        // toLongLong fails on it. Every other type goes through asInteger, so a float 0.4 rounds
        // to 0 and is false.
        return s.compare(u"true", Qt::CaseInsensitive) == 0 || s.toLongLong() != 0;
    }
    return asInteger() != 0;
}

QDateTime Field::asDateTime() const
{
    const QString text = asString();
    if (text.isEmpty())
        return {};
    // The longest format is tried first, and the text is cut to each format's length so that
    // anything after it is ignored. A 19-character text fails the 23-character format and matches
    // the second one.
    for (const QString& format :
         {QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd hh:mm:ss"),
          QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime dt = QDateTime::fromString(text.left(format.size()), format);
        if (dt.isValid())
            return dt;
    }
    return {};
}

QByteArray Field::asBytes() const
{
    const RowStore& rows = m_ds->rows();
    const CellType t = rows.type(m_row, m_col);
    // Text and blob cells come back raw, without the date normalization that asString applies.
    if (t == CellType::Text || t == CellType::Blob)
        return rows.bytes(m_row, m_col).toByteArray();
    return asString().toUtf8();
}

QVariant Field::asVariant() const
{
    switch (m_ds->rows().type(m_row, m_col)) {
    case CellType::Null: return QVariant();
    // The variant's type follows how the cell is stored, not the field's kind, so a date stored as
    // text comes back as a normalized QString.
    case CellType::Integer: return asInteger();
    case CellType::Float: return asFloat();
    case CellType::Blob: return asBytes();
    case CellType::Text: return asString();
    }
    return {};
}

// ---- Dataset ----

Dataset::Dataset(Connection* connection, QObject* parent) : QObject(parent), m_conn(connection) {}

Dataset::~Dataset() = default;

void Dataset::setSql(const QString& sql)
{
    close();
    m_sql = sql;
}

void Dataset::open()
{
    // Releases the old rows; close emits its own reset pair before this one.
    close();
    Q_EMIT aboutToReset();
    // On failure the store is emptied and resetDone balances aboutToReset. The dataset stays
    // closed because close already cleared m_open, and the error goes on to the caller.
    try {
        m_conn->fetch(m_sql, m_params, m_rows);
    } catch (...) {
        m_rows.clear();
        Q_EMIT resetDone();
        throw;
    }
    // The identity order: position i shows store row i.
    m_order.resize(std::size_t(m_rows.rowCount()));
    std::iota(m_order.begin(), m_order.end(), 0);
    m_open = true;
    m_current = 0;
    m_bof = true;
    m_eof = m_order.empty();
    // A re-run statement comes back in its own order: a sort lasts until the query is opened again.
    m_sort.clear();
    Q_EMIT resetDone();
    Q_EMIT afterOpen();
    // Listeners such as detail datasets react to the new first row.
    Q_EMIT afterScroll();
}

void Dataset::close()
{
    // A closed dataset emits nothing.
    if (!m_open)
        return;
    Q_EMIT aboutToReset();
    m_open = false;
    m_editing = false;
    // Pending edits are dropped here, not posted.
    m_pending.clear();
    m_rows.clear();
    m_order.clear();
    // Releases the capacity, which memoryBytes counts.
    m_order.shrink_to_fit();
    m_current = 0;
    m_bof = m_eof = true;
    Q_EMIT resetDone();
    Q_EMIT afterClose();
}

qint64 Dataset::execSql()
{
    // Loaded rows are discarded even when the statement is a select.
    close();
    return m_conn->exec(m_sql, m_params);
}

void Dataset::setCurrent(int position)
{
    // Moving posts an open edit first; if post throws, the cursor does not move.
    if (m_editing)
        post();
    const int old = m_current;
    // Clamped to [0, count-1], so with 5 rows a position of 9 gives 4. When there are no rows,
    // max(0, ...) keeps the upper bound at 0.
    m_current = std::clamp(position, 0, std::max(0, recordCount() - 1));
    // Emitted only when the row really changes, so first() on the first row emits nothing.
    if (old != m_current)
        Q_EMIT afterScroll();
}

void Dataset::first()
{
    setCurrent(0);
    // setCurrent leaves the flags alone, so they are set after it.
    m_bof = true;
    m_eof = isEmpty();
}

void Dataset::last()
{
    setCurrent(recordCount() - 1);
    m_eof = true;
    m_bof = isEmpty();
}

void Dataset::next()
{
    // On the last row, next only sets eof: with 3 rows and current 2 nothing moves and nothing is
    // emitted.
    if (m_current + 1 >= recordCount()) {
        m_eof = true;
        return;
    }
    m_bof = false;
    setCurrent(m_current + 1);
}

void Dataset::prior()
{
    // On the first row, prior only sets bof, without moving.
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    m_eof = false;
    setCurrent(m_current - 1);
}

bool Dataset::moveTo(int position)
{
    // Unlike setCurrent, a position out of range is refused here rather than clamped.
    if (position < 0 || position >= recordCount())
        return false;
    m_bof = m_eof = false;
    setCurrent(position);
    return true;
}

QString Dataset::fieldName(int column) const
{
    // QList::value gives a default FieldInfo for a column out of range.
    return m_rows.fields().value(column).name;
}

FieldKind Dataset::fieldKind(int column) const
{
    return m_rows.fields().value(column).kind;
}

int Dataset::fieldIndex(const QString& name) const
{
    const QList<FieldInfo>& fields = m_rows.fields();
    for (int i = 0; i < fields.size(); ++i) {
        // A linear search; when names repeat, the first match wins.
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Field Dataset::field(const QString& name) const
{
    const int column = fieldIndex(name);
    if (column < 0)
        throw DbError(QStringLiteral("no field ") + name);
    return field(column);
}

Field Dataset::field(int column) const
{
    // The same error is thrown for a bad column as for an empty dataset.
    if (isEmpty() || column < 0 || column >= fieldCount())
        throw DbError(QStringLiteral("no current row"));
    return Field(this, storeRow(m_current), column);
}

Field Dataset::cell(int position, int column) const
{
    // Nothing is checked; the caller must pass a valid position and column.
    return Field(this, storeRow(position), column);
}

bool Dataset::locate(const QString& fieldName, const QVariant& value, LocateOptions options)
{
    const int column = fieldIndex(fieldName);
    if (column < 0)
        throw DbError(QStringLiteral("no field ") + fieldName);
    const QString wanted = value.toString();
    const Qt::CaseSensitivity cs =
        options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Values are compared as numbers only for Integer or Float columns, a value that parses as a
    // number and no partial key, so "10" matches 10.0.
    const bool numeric =
        fieldKind(column) == FieldKind::Integer || fieldKind(column) == FieldKind::Float;
    bool isNumber = false;
    const double wantedNumber = wanted.toDouble(&isNumber);
    for (int p = 0; p < recordCount(); ++p) {
        const Field f = cell(p, column);
        bool match;
        // A null value matches only null cells. A null cell reads as empty text, so an empty
        // non-null value also matches null cells through the text comparison.
        if (value.isNull())
            match = f.isNull();
        else if (numeric && isNumber && !options.partialKey)
            match = !f.isNull() && f.asFloat() == wantedNumber;
        else if (options.partialKey)
            match = f.asString().startsWith(wanted, cs);
        else
            match = f.asString().compare(wanted, cs) == 0;
        if (match) {
            // setCurrent may post an open edit before the move.
            m_bof = m_eof = false;
            setCurrent(p);
            return true;
        }
    }
    return false;
}

void Dataset::setSort(const QString& sortText)
{
    struct Key
    {
        int column;
        bool descending;
    };
    QList<Key> keys;
    // Each comma-separated item is one name with an optional ASC or DESC in any case. "F_code
    // desc" sorts F_code descending, while "a b" or a blank item such as in "a, ,b" throws before
    // anything changes.
    static const QRegularExpression itemPattern(
        QStringLiteral(R"(^\s*([^\s,]+)(?:\s+(asc|desc))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& item : sortText.split(u',', Qt::SkipEmptyParts)) {
        const auto m = itemPattern.match(item);
        if (!m.hasMatch())
            throw DbError(QStringLiteral("bad sort item: ") + item);
        const int column = fieldIndex(m.captured(1));
        if (column < 0)
            throw DbError(QStringLiteral("no field ") + m.captured(1));
        keys.append({column, m.captured(2).compare(u"desc", Qt::CaseInsensitive) == 0});
    }

    // The store row of the current row is kept so that it can be found again after the reorder.
    const int currentRow = isEmpty() ? -1 : storeRow(m_current);
    Q_EMIT aboutToReset();
    // The order is reset first, so empty text restores the statement's order and sorts never build
    // on each other.
    std::iota(m_order.begin(), m_order.end(), 0);
    if (!keys.isEmpty() && m_order.size() > 1) {
        // Text is compared by sort keys made once per row: Chinese by pinyin, Latin letters
        // without case, as the server's collation does.
        QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Digits compare one by one, so "item10" sorts before "item2".
        collator.setNumericMode(false);
        // Indexed first by sort key, then by store row. Numeric keys leave their vector empty, and
        // the comparator tests for that to choose a numeric comparison.
        std::vector<std::vector<QCollatorSortKey>> textKeys(std::size_t(keys.size()));
        for (int k = 0; k < keys.size(); ++k) {
            const FieldKind kind = fieldKind(keys[k].column);
            if (kind == FieldKind::Integer || kind == FieldKind::Float)
                continue;
            auto& column = textKeys[std::size_t(k)];
            column.reserve(m_order.size());
            // Indexed by store row, which is what a and b are in the comparator.
            for (int r = 0; r < m_rows.rowCount(); ++r)
                column.push_back(collator.sortKey(Field(this, r, keys[k].column).asString()));
        }
        // A stable sort keeps the statement's order among rows whose keys are equal.
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            for (int k = 0; k < keys.size(); ++k) {
                const int column = keys[k].column;
                const Field fa(this, a, column);
                const Field fb(this, b, column);
                int c;
                if (fa.isNull() || fb.isNull()) {
                    // A null against a non-null gives -1, so nulls come first when ascending and
                    // last when descending; two nulls count as equal.
                    c = int(!fa.isNull()) - int(!fb.isNull());
                } else if (textKeys[std::size_t(k)].empty()) {
                    const double x = fa.asFloat(), y = fb.asFloat();
                    c = x < y ? -1 : (x > y ? 1 : 0);
                } else {
                    c = textKeys[std::size_t(k)][std::size_t(a)].compare(
                        textKeys[std::size_t(k)][std::size_t(b)]);
                }
                if (c != 0)
                    return keys[k].descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    m_sort = sortText.trimmed();
    if (currentRow >= 0)
        m_current = int(std::find(m_order.begin(), m_order.end(), currentRow) - m_order.begin());
    Q_EMIT resetDone();
}

void Dataset::edit()
{
    // Calling edit again keeps the values already pending.
    if (isEmpty())
        throw DbError(QStringLiteral("no current row to edit"));
    m_editing = true;
}

void Dataset::setValue(const QString& fieldName, const QVariant& value)
{
    if (!m_editing)
        throw DbError(QStringLiteral("the dataset is not being edited"));
    const int column = fieldIndex(fieldName);
    if (column < 0)
        throw DbError(QStringLiteral("no field ") + fieldName);
    // A later value for the same field replaces the earlier one; values are not checked until
    // post.
    m_pending.insert(column, value);
}

QString Dataset::updateTable() const
{
    // A table set with setUpdateTable takes precedence over one derived from the statement.
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    // Takes the first name after "from" in the sqltext::maskedCode form of the statement, so
    // "select * from T_items where ..." gives "T_items"; with joins or subqueries the first from
    // wins. The result is empty when there is no match.
    static const QRegularExpression fromPattern(QStringLiteral(R"(\bfrom\s+([A-Za-z_]\w*))"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QString masked = sqltext::maskedCode(m_sql, sqltext::split(m_sql));
    return fromPattern.match(masked).captured(1);
}

void Dataset::post()
{
    if (!m_editing)
        return;
    // Editing ends before the update runs, so after a throw from here on the dataset is not
    // editing and the pending values are gone.
    const QHash<int, QVariant> pending = std::exchange(m_pending, {});
    m_editing = false;
    if (pending.isEmpty())
        return;
    // The result must have a column named F_ID, in any case.
    const int idColumn = fieldIndex(QStringLiteral("F_ID"));
    const QString table = updateTable();
    if (idColumn < 0 || table.isEmpty())
        throw DbError(QStringLiteral("rows of this list cannot be changed"));

    QStringList assignments;
    Params params;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        // Parameters are named by column number, column 3 giving :v3, so field names never become
        // parameter names.
        const QString name = QStringLiteral("v%1").arg(it.key());
        assignments.append(fieldName(it.key()) + QStringLiteral(" = :") + name);
        params.set(name, it.value());
    }
    const int row = storeRow(m_current);
    params.set(QStringLiteral("eq_row_id"), Field(this, row, idColumn).asInteger());
    m_conn->exec(QStringLiteral("update ") + table + QStringLiteral(" set ")
                     + assignments.join(QStringLiteral(", "))
                     + QStringLiteral(" where F_ID = :eq_row_id"),
                 params);

    // Only after the update succeeds is the store changed in place, so the list shows the new
    // values without being opened again. Integer and Float cells are written as the raw bytes of a
    // qint64 or a double.
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        const QVariant& v = it.value();
        CellType type = CellType::Text;
        QByteArray bytes;
        if (v.isNull()) {
            type = CellType::Null;
        } else {
            switch (fieldKind(it.key())) {
            case FieldKind::Integer: {
                type = CellType::Integer;
                const qint64 n = v.toLongLong();
                bytes = QByteArray(reinterpret_cast<const char*>(&n), sizeof n);
                break;
            }
            case FieldKind::Float: {
                type = CellType::Float;
                const double d = v.toDouble();
                bytes = QByteArray(reinterpret_cast<const char*>(&d), sizeof d);
                break;
            }
            // A date given as a QString is stored unchanged; any other value is formatted by
            // dateTimeText. The cell stays of type Text.
            case FieldKind::DateTime:
                bytes =
                    (v.typeId() == QMetaType::QString) ? v.toString().toUtf8() : dateTimeText(v);
                break;
            case FieldKind::Blob:
                type = CellType::Blob;
                bytes = v.toByteArray();
                break;
            case FieldKind::Text: bytes = v.toString().toUtf8(); break;
            }
        }
        m_rows.setCell(row, it.key(), type, bytes);
    }
    // The table's trigger moved the row's version on by one with this update. The list follows,
    // so that a guarded save of this row afterwards names the version the row now has (and is
    // refused only when another client wrote it as well).
    const int versionColumn = fieldIndex(rowVersionColumn());
    // Skipped when the caller set the version column itself. Otherwise version 7 in the list
    // becomes 8.
    if (versionColumn >= 0 && !pending.contains(versionColumn)) {
        const qint64 next = Field(this, row, versionColumn).asInteger() + 1;
        m_rows.setCell(row, versionColumn, CellType::Integer,
                       QByteArray(reinterpret_cast<const char*>(&next), sizeof next));
    }
    // Emits the position of the row, not its store row.
    Q_EMIT rowChanged(m_current);
}

void Dataset::cancel()
{
    // Touches neither the database nor the store.
    m_editing = false;
    m_pending.clear();
}

void Dataset::setMaster(Dataset* master, const QString& masterField, const QString& paramName)
{
    // Old links are removed before new ones are made; a null master only unlinks and leaves this
    // dataset as it is.
    disconnect(m_masterScroll);
    disconnect(m_masterClose);
    m_master = master;
    m_masterField = masterField;
    m_masterParam = paramName;
    if (!master)
        return;
    // This only links the two. Because the master's open emits afterScroll, opening the master
    // also opens this dataset.
    m_masterScroll = connect(master, &Dataset::afterScroll, this, &Dataset::followMaster);
    m_masterClose = connect(master, &Dataset::afterClose, this, &Dataset::close);
}

void Dataset::followMaster()
{
    if (!m_master)
        return;
    QVariant key;
    // When the master is closed or empty, the parameter is a null QVariant.
    if (m_master->isOpen() && !m_master->isEmpty())
        key = m_master->field(m_masterField).asVariant();
    setParam(m_masterParam, key);
    // Only DbError is caught, logged and reported; the failed open leaves this dataset closed.
    // Other exceptions go on to the caller.
    try {
        open();
    } catch (const DbError& e) {
        logError(lcDb(), e, u"following the master row");
        Q_EMIT linkFailed(e.message());
    }
}

std::size_t Dataset::memoryBytes() const
{
    // Uses capacity, not size, so space the order has reserved is counted.
    return m_rows.memoryBytes() + m_order.capacity() * sizeof(int);
}

} // namespace db
