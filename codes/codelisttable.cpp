/*
 * Keeps one code list as three lists: the rows as edited, a copy of the rows as last read, and the
 * ids of stored rows removed since. load() fills both row lists from a query. Edits, appends and
 * deletions change only the edited list and the id list, and revert() copies the read list back.
 * statements() compares each row with the values it was read with to build inserts, renames and
 * type updates, and send() runs them in one transaction. A send does not reset the read state, so
 * the window reloads the list with load() after a successful one.
 */
#include "codelisttable.h"

#include "connection.h"
#include "dataset.h"
#include "dberror.h"
#include "sqlquote.h"
#include "transaction.h"

namespace codes {

using namespace Qt::StringLiterals;

CodeListTable::CodeListTable(QObject* parent) : QAbstractTableModel(parent) {}

// The reset signals around the refill make attached views drop every old index before the row list
// changes.
void CodeListTable::load(const db::Dataset& query)
{
    beginResetModel();
    m_rows.clear();
    m_deleted.clear();
    if (query.isOpen()) {
        const int idCol = query.fieldIndex(u"F_ID"_s);
        const int typeCol = query.fieldIndex(u"F_type"_s);
        const int nameCol = query.fieldIndex(u"F_name"_s);
        for (int pos = 0; pos < query.recordCount(); ++pos) {
            CodeRow r;
            r.id = query.cell(pos, idCol).asInteger();
            // Each value is kept twice: the edited field and the read* field that renamed() and
            // the optimistic where-clause compare against.
            r.type = r.readType = query.cell(pos, typeCol).asString();
            r.name = r.readName = query.cell(pos, nameCol).asString();
            r.nameNull = r.readNameNull = query.cell(pos, nameCol).isNull();
            m_rows.append(r);
        }
    }
    // m_read is a whole copy so revert() can bring back deleted rows and drop appended ones, not
    // only undo renames.
    m_read = m_rows;
    endResetModel();
}

void CodeListTable::setTitle(const QString& title)
{
    m_title = title;
    // The model has only section 0, so only that header changes.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
}

void CodeListTable::setEditable(bool on)
{
    m_editable = on;
    // Skipped on an empty list, where count() - 1 would be -1 and give an invalid index.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(count() - 1, 0));
}

QStringList CodeListTable::names() const
{
    QStringList out;
    for (const CodeRow& r : m_rows)
        out.append(r.name);
    return out;
}

int CodeListTable::appendRow()
{
    const int pos = count();
    beginInsertRows({}, pos, pos);
    // A new row has id 0, which statements() turns into an insert; its name is empty and not null,
    // so it is stored as an empty string.
    m_rows.append(CodeRow{});
    endInsertRows();
    return pos;
}

void CodeListTable::setName(int position, const QString& name)
{
    if (position < 0 || position >= count())
        return;
    m_rows[position].name = name;
    // Typing clears the null mark, so a row read with a null name and set to blank still counts as
    // renamed through nameNull.
    m_rows[position].nameNull = false;
    Q_EMIT dataChanged(index(position, 0), index(position, 0));
}

void CodeListTable::deleteRow(int position)
{
    if (position < 0 || position >= count())
        return;
    beginRemoveRows({}, position, position);
    // Only stored rows need a delete statement; an appended row with id 0 just leaves the list.
    if (m_rows.at(position).id != 0)
        m_deleted.append(m_rows.at(position).id);
    m_rows.removeAt(position);
    endRemoveRows();
}

void CodeListTable::stamp(const QString& type)
{
    // No dataChanged: the type is not shown in the only column. A changed type on a stored row
    // still yields an update in statements().
    for (CodeRow& r : m_rows)
        r.type = type;
}

void CodeListTable::revert()
{
    beginResetModel();
    m_rows = m_read;
    m_deleted.clear();
    endResetModel();
}

bool CodeListTable::renamed(const CodeRow& r) const
{
    // Only stored rows can be renamed. Example: a row read with a null name whose name is set to
    // "" has nameNull false against readNameNull true, so it counts as renamed.
    return r.id != 0 && (r.name != r.readName || r.nameNull != r.readNameNull);
}

bool CodeListTable::hasPendingChanges() const
{
    // Catches rows deleted or appended since the read even before the loop checks each row.
    if (!m_deleted.isEmpty() || m_rows.size() != m_read.size())
        return true;
    for (const CodeRow& r : m_rows) {
        if (r.id == 0 || renamed(r) || r.type != r.readType)
            return true;
    }
    return false;
}

QString CodeListTable::problem(int* position) const
{
    // Blank and repeated names are allowed: the drop-downs hide blanks and show a name once.
    // Only a name the column cannot hold is refused, and only where the user typed it, so rows
    // stored earlier never block a save.
    for (int pos = 0; pos < count(); ++pos) {
        const CodeRow& r = m_rows.at(pos);
        // Example with CodeNameWidth 50: a new row of 51 characters is refused, while a stored row
        // already 60 long that was not renamed passes.
        if ((r.id == 0 || renamed(r)) && r.name.size() > CodeNameWidth) {
            if (position)
                *position = pos;
            return u"名称“%1”太长，最多只能有%2个字符！"_s.arg(r.name).arg(CodeNameWidth);
        }
    }
    if (position)
        *position = -1;
    return {};
}

QList<CodeListTable::Statement> CodeListTable::statements() const
{
    QList<Statement> out;
    // Deletes come first and carry no conflict name, so a delete that matches no row does not fail
    // the batch.
    for (qint64 id : m_deleted) {
        // A row another client deleted already is gone either way.
        out.append({u"delete from t_code where F_ID = %1 "_s.arg(id), {}});
    }
    for (const CodeRow& r : m_rows) {
        const QString type = db::sqlValue(r.type);
        const QString name = db::sqlValue(r.name);
        // Both values go through db::sqlValue before they are placed inside the quotes.
        if (r.id == 0) {
            out.append({u"insert into t_code(F_type, F_name) values('"_s + type + u"', '"_s + name
                            + u"') "_s,
                        {}});
        } else if (renamed(r)) {
            // Optimistic: the rename applies only to the name as it was read.
            const QString was = r.readNameNull
                                    ? u"and F_name is null "_s
                                    : u"and F_name = '"_s + db::sqlValue(r.readName) + u"' "_s;
            // Carries the read name as conflictName, so send() can name the row when this update
            // changes nothing.
            out.append({u"update t_code set F_type = '"_s + type + u"', F_name = '"_s + name
                            + u"' where F_ID = %1 "_s.arg(r.id) + was,
                        r.readName});
        } else {
            // A type-only update has no conflict name: if it matches no row, the batch goes on.
            out.append(
                {u"update t_code set F_type = '"_s + type + u"' where F_ID = %1 "_s.arg(r.id), {}});
        }
    }
    return out;
}

QStringList CodeListTable::batchStatements() const
{
    QStringList out;
    for (const Statement& s : statements())
        out.append(s.sql);
    return out;
}

void CodeListTable::send(db::Connection& connection) const
{
    // An empty batch opens no transaction at all.
    const QList<Statement> batch = statements();
    if (batch.isEmpty())
        return;
    db::runInTransaction(connection, [&] {
        for (const Statement& s : batch) {
            // Only statements with a non-null conflictName are checked. A result of 0 for one of
            // them throws DbError, which ends the batch inside runInTransaction with the pending
            // changes still in memory.
            if (connection.exec(s.sql) == 0 && !s.conflictName.isNull())
                throw db::DbError(
                    u"“%1”已被其他用户修改或删除，请刷新后重试！"_s.arg(s.conflictName), s.sql);
        }
    });
}

int CodeListTable::rowCount(const QModelIndex& parent) const
{
    // A flat table: children of a valid index have no rows.
    return parent.isValid() ? 0 : count();
}

int CodeListTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant CodeListTable::data(const QModelIndex& index, int role) const
{
    // A row past count() can come from a stale index, so it gets an empty value.
    if (!index.isValid() || index.row() >= count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_rows.at(index.row()).name;
    return {};
}

bool CodeListTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Refused outside the edit state even if a view opens an editor; setName also ignores a row
    // out of range.
    if (!index.isValid() || role != Qt::EditRole || !m_editable)
        return false;
    setName(index.row(), value.toString());
    return true;
}

QVariant CodeListTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return m_title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CodeListTable::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Cells become editable only while setEditable(true) is in force.
    if (m_editable && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace codes
