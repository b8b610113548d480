/*
 * Checks a finished soak run by holding each client's journal of operations against what the
 * database holds, and by checking the rows against one another. checkDatabase first loads the
 * codes and the tagged detail texts into sets. It then counts every outcome into Figures and, for
 * each operation reported saved, looks for its mark. checkEdits and checkDetails then judge
 * versioned edits and detail filing, and the final queries look for stale transfers and shared
 * link keys.
 */
#include "soakcheck.h"

#include "connection.h"
#include "dataset.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace soak {

namespace {

/// The first text column of every row.
QSet<QString> texts(db::Connection& connection, const QString& sql)
{
    // Opens the query and walks every row, so the whole column is read; duplicates collapse in the
    // set.
    db::Dataset q(&connection);
    q.setSql(sql);
    q.open();
    QSet<QString> out;
    for (q.first(); !q.eof(); q.next())
        out.insert(q.field(0).asString());
    return out;
}

// Every fault raises its counter, but only the first 20 messages are kept, so a broken run does
// not flood the failure message.
void problem(Figures& f, int& counter, const QString& text)
{
    ++counter;
    if (f.problems.size() < 20)
        f.problems.append(text);
}

/// The edits of one row: for each token the version its save would give the row, and the
/// highest version an edit reported saved gave it.
struct RowEdits
{
    QHash<QString, qint64> versionOfToken;
    qint64 lastSaved = -1;
    QString lastSavedToken;
};

/// Every saved edit of a guarded row must be the last one, or be followed by a later write
/// of the same kind (a higher version): the row's token is then that of an edit at least as
/// late as the last one reported saved.
void checkEdits(db::Connection& connection, const QList<QList<Entry>>& journals, const QString& op,
                const QString& table, const QString& column, Figures& f)
{
    // Rows are keyed by the F_ID in values[0]; values[1] is the token and values[2] the version
    // the save would give, so entries with fewer than three values are skipped.
    QHash<qint64, RowEdits> rows;
    for (const QList<Entry>& journal : journals) {
        for (const Entry& e : journal) {
            if (e.op != op || e.values.size() < 3)
                continue;
            RowEdits& r = rows[e.values[0].toLongLong()];
            const qint64 version = e.values[2].toLongLong();
            r.versionOfToken.insert(e.values[1], version);
            // Only saved edits set lastSaved, but the tokens of conflicted and failed edits are
            // recorded too, because a failed edit may have been written after all.
            if (e.outcome == Outcome::Saved && version > r.lastSaved) {
                r.lastSaved = version;
                r.lastSavedToken = e.values[1];
            }
        }
    }
    db::Dataset q(&connection);
    q.setSql(u"select F_ID, "_s + column + u" from "_s + table);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const auto it = rows.constFind(q.field(0).asInteger());
        // Rows that no saved edit touched are not judged.
        if (it == rows.constEnd() || it->lastSaved < 0)
            continue;
        const QString token = q.field(1).asString();
        // A token no journal knows, such as the one an add leaves, gets -1. Example: the last
        // saved edit gave version 4; a row holding a token journaled with version 5 passes, while
        // one with version 3 or an unknown token counts as lost.
        const qint64 version = it->versionOfToken.value(token, -1);
        if (version < it->lastSaved)
            problem(f, f.lost,
                    u"%1 row %2 holds %3, not the saved edit %4"_s.arg(table, q.field(0).asString(),
                                                                       token, it->lastSavedToken));
    }
}

/// Each detail row made by a client names its equipment's code: it must lie under that
/// equipment's key (the link key, or for pictures the record's own key).
void checkDetails(db::Connection& connection, const QString& table, const QString& column,
                  const QString& prefix, const QString& ownerKey, Figures& f)
{
    db::Dataset q(&connection);
    // Substring from the prefix length + 1 strips the prefix, since SQL positions start at 1: for
    // acc: the code starts at character 5. The left join keeps details whose code matches no
    // equipment, and their owner_id then comes back null.
    q.setSql(u"select d.F_ID, d."_s + column + u", d.F_mainID, s.F_ID as owner_id, s."_s + ownerKey
             + u" as owner_key from "_s + table
             + u" d left join SETs s on s.F_code = substring(d."_s + column + u" from "_s
             + QString::number(prefix.size() + 1) + u") where d."_s + column + u" like '"_s + prefix
             + u"%'"_s);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        // No equipment has the code, so the detail outlived it. Otherwise its F_mainID must equal
        // the owner's key column, which is F_cltID, or F_ID for pictures.
        if (q.field(u"owner_id"_s).isNull()) {
            problem(f, f.orphaned,
                    u"%1 row %2 (%3) outlived its equipment"_s.arg(table, q.field(0).asString(),
                                                                   q.field(1).asString()));
        } else if (q.field(u"F_mainID"_s).asInteger() != q.field(u"owner_key"_s).asInteger()) {
            problem(f, f.misfiled,
                    u"%1 row %2 (%3) is filed under %4, not %5"_s.arg(
                        table, q.field(0).asString(), q.field(1).asString(),
                        q.field(u"F_mainID"_s).asString(), q.field(u"owner_key"_s).asString()));
        }
    }
}

} // namespace

void checkDatabase(db::Connection& connection, const QList<QList<Entry>>& journals, Figures& f)
{
    const QSet<QString> codes = texts(connection, u"select F_code from SETs"_s);
    const QSet<QString> accessories =
        texts(connection, u"select F_name from t_setREC where F_name like 'acc:%'"_s);
    const QSet<QString> documents =
        texts(connection, u"select F_FileName from t_fileREC where F_FileName like 'doc:%'"_s);
    const QSet<QString> pictures =
        texts(connection, u"select F_FileName from t_imageREC where F_FileName like 'pic:%'"_s);
    const QSet<QString> transfers = texts(connection, u"select F_memo2 from t_dbREC"_s);
    const QSet<QString> repairs = texts(connection, u"select F_memo1 from t_wxREC"_s);
    const QSet<QString> operators = texts(connection, u"select F_Name from OperList"_s);

    // Codes that any client tried to delete, whatever the outcome: a saved add or detail whose
    // code is in this set may have been removed since, so its absence is not a loss.
    QSet<QString> deleteTried;
    for (const QList<Entry>& journal : journals) {
        for (const Entry& e : journal) {
            if (e.op == u"delete" && !e.values.isEmpty())
                deleteTried.insert(e.values[0]);
        }
    }
    for (const QList<Entry>& journal : journals) {
        for (const Entry& e : journal) {
            ++f.operations;
            if (e.outcome == Outcome::Conflict)
                ++f.conflicts;
            if (e.outcome == Outcome::Failed)
                ++f.failed;
            // Only saved operations are looked for; conflicts and failures are just counted.
            if (e.outcome != Outcome::Saved)
                continue;
            ++f.saved;
            if (e.values.isEmpty())
                continue;
            const QString& key = e.values[0];
            bool present = true;
            if (e.op == u"add" || e.op == u"import") {
                // An add carries one code and an import carries all its codes in values; each code
                // must be present or have been tried for deletion.
                for (const QString& code : (e.op == u"add" ? QStringList{key} : e.values))
                    present = present && (codes.contains(code) || deleteTried.contains(code));
            } else if (e.op == u"accessory") {
                present = accessories.contains(u"acc:"_s + key) || deleteTried.contains(key);
            } else if (e.op == u"document") {
                present = documents.contains(u"doc:"_s + key) || deleteTried.contains(key);
            } else if (e.op == u"picture") {
                present = pictures.contains(u"pic:"_s + key) || deleteTried.contains(key);
            } else if (e.op == u"delete") {
                // A saved delete must leave no row with the code.
                present = !codes.contains(key);
            } else if (e.op == u"transfer" && e.values.size() > 1) {
                // Transfers and repairs are found by the token the client wrote into F_memo2 of
                // t_dbREC and into F_memo1 of t_wxREC. Edit operations match no branch here and
                // are judged by checkEdits.
                present = transfers.contains(e.values[1]);
            } else if (e.op == u"repair") {
                present = repairs.contains(key);
            } else if (e.op == u"operator") {
                present = operators.contains(key);
            }
            if (!present)
                problem(f, f.lost, u"%1 %2 was reported saved"_s.arg(e.op, e.values.join(u' ')));
        }
    }
    // Equipment edits carry their token in F_memo2, repair edits in F_memo3.
    checkEdits(connection, journals, u"edit"_s, u"SETs"_s, u"F_memo2"_s, f);
    checkEdits(connection, journals, u"repairedit"_s, u"t_wxREC"_s, u"F_memo3"_s, f);

    // Accessories and documents are filed under the link key F_cltID, pictures under the record's
    // F_ID.
    checkDetails(connection, u"t_setREC"_s, u"F_name"_s, u"acc:"_s, u"F_cltID"_s, f);
    checkDetails(connection, u"t_fileREC"_s, u"F_FileName"_s, u"doc:"_s, u"F_cltID"_s, f);
    checkDetails(connection, u"t_imageREC"_s, u"F_FileName"_s, u"pic:"_s, u"F_ID"_s, f);

    // The last committed transfer of a code is its newest record: the store moves the
    // equipment before it writes the record, so transfers of one code queue on its row.
    db::Dataset q(&connection);
    // For each code only its transfer record with the highest F_ID is joined, and the equipment's
    // department, user and address must equal that record's new ones.
    q.setSql(u"select s.F_code, s.F_useDept, s.F_useEmp, s.F_Address, d.F_NewDept, d.F_NewEmp, "
             "d.F_NewAddress from SETs s join t_dbREC d on d.F_SETcode = s.F_code "
             "where d.F_ID = (select max(F_ID) from t_dbREC l where l.F_SETcode = s.F_code)"_s);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        if (q.field(1).asString() != q.field(4).asString()
            || q.field(2).asString() != q.field(5).asString()
            || q.field(3).asString() != q.field(6).asString())
            problem(f, f.staleTransfers,
                    u"%1 shows %2, its last transfer says %3"_s.arg(
                        q.field(0).asString(), q.field(1).asString(), q.field(4).asString()));
    }

    // Two records with the same non-zero link key would share each other's details; 0 means no
    // link key and is left out.
    q.setSql(u"select F_cltID from SETs where F_cltID <> 0 group by F_cltID "
             "having count(*) > 1"_s);
    q.open();
    for (q.first(); !q.eof(); q.next())
        problem(f, f.sharedLinkKeys, u"link key %1 is shared"_s.arg(q.field(0).asString()));
    // A link key that is another record's own key: its details would pass for that record's.
    q.setSql(u"select a.F_code, b.F_code from SETs a join SETs b on b.F_ID = a.F_cltID "
             "and b.F_ID <> a.F_ID"_s);
    q.open();
    for (q.first(); !q.eof(); q.next())
        problem(f, f.sharedLinkKeys,
                u"%1 links to the key of %2"_s.arg(q.field(0).asString(), q.field(1).asString()));
}

// The placeholders run to %12, and each arg fills the lowest one still open, in turn.
QString summary(const Figures& f)
{
    return u"clients %1, operations %2 (saved %3, conflicts %4, failed %5), restarts %6; "
           "lost %7, misfiled %8, orphaned %9, stale transfers %10, shared link keys %11, "
           "crashed %12"_s.arg(f.clients)
               .arg(f.operations)
               .arg(f.saved)
               .arg(f.conflicts)
               .arg(f.failed)
               .arg(f.restarts)
               .arg(f.lost)
               .arg(f.misfiled)
               .arg(f.orphaned)
               .arg(f.staleTransfers)
               .arg(f.sharedLinkKeys)
               .arg(f.crashed);
}

} // namespace soak
