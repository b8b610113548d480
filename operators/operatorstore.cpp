/*
 * Builds the SQL for operators and their rights and performs the writes: saving an operator with
 * its rights, deleting one, changing a password and looking up a login. Operators live in OperList
 * keyed by F_ID, while rights live in OperLimit keyed by operator name, so renames and deletions
 * must remove rights by name. Saves and deletions run in runInTransaction and first take the
 * operator's row lock with lockOperator, so two clients editing one operator wait for each other.
 * An edited operator that has vanished is thrown as db::DbError, the type callers catch.
 */
#include "operatorstore.h"

#include "corva.h"
#include "dataset.h"
#include "dberror.h"
#include "dmdata.h"
#include "sqlquote.h"
#include "transaction.h"

using namespace Qt::StringLiterals;

namespace operators {

namespace {

// Prepares and executes a statement that has no parameters.
void run(db::Dataset& query, const QString& sql)
{
    query.prepare(sql);
    query.execSql();
}

// Takes the row lock of operator `id` and reads its stored name; empty when the row is gone.
// Until the transaction ends another client's save of the same operator waits here.
QString lockOperator(db::Dataset& query, qint64 id)
{
    // The update changes nothing; it only takes the row lock. An affected count of 0 means the row
    // is gone.
    query.prepare(u"update OperList set F_Flag = F_Flag where F_ID = :iID"_s);
    query.setParam(u"iID"_s, id);
    if (query.execSql() == 0)
        return {};
    query.close();
    // The name is read under the lock just taken, so it cannot change before the transaction ends.
    query.setSql(u"select F_Name from OperList where F_ID = :iID"_s);
    query.open();
    const QString name = query.isEmpty() ? QString() : query.field(0).asString();
    query.close();
    return name;
}

void deleteRights(db::Dataset& query, const QString& name)
{
    run(query, u"delete from OperLimit where F_OperName = '"_s + db::sqlValue(name) + u"' "_s);
}

} // namespace

QString operatorListSql(bool showDisabled)
{
    // (1=1) lets the optional condition start with "and".
    QString sql = u"select * from OperList where (1=1) "_s;
    // isNull makes a null flag count as an enabled operator.
    if (!showDisabled)
        sql += u"and isNull(F_flag,0) = 0 "_s;
    return sql + u"order by F_ID"_s;
}

QString offeredRightsSql()
{
    // Only limits flagged 1 are offered, in F_code order.
    return u"select * from limits where isNull(F_flag,0) = 1 order by F_code"_s;
}

QString operatorRightsSql(const QString& name)
{
    return u"select * from OperLimit where F_OperName = '"_s + db::sqlValue(name) + u"' "_s;
}

QString operatorIdSql(const QString& name)
{
    return u"Select F_ID from OperList Where F_Name = '"_s + db::sqlValue(name) + u"' "_s;
}

QString operatorPasswordSql(const QString& name)
{
    return u"Select F_ID,F_PassWord From OperList Where (F_Name = '"_s + db::sqlValue(name)
           + u"')"_s;
}

bool isBuiltInOperator(const QString& name)
{
    // " Admin " becomes "admin" and counts as built-in.
    return name.trimmed().toLower() == u"admin"_s;
}

// Id 0 inserts a new row; any other id updates that row. An edit without a password keeps the
// stored one.
void saveOperator(db::Dataset& query, qint64 id, const OperatorRecord& record)
{
    db::runInTransaction(*query.connection(), [&] {
        QString previousName;
        if (id != 0) {
            previousName = lockOperator(query, id);
            // Throwing inside the body ends the transaction without keeping any of its writes.
            if (previousName.isEmpty())
                throw db::DbError(u"the operator was deleted by another client"_s);
        }
        // In add mode an unset password is saved as the encoded empty text through value_or.
        const bool keepPassword = id != 0 && !record.password;
        if (id == 0)
            query.prepare(u"Insert into OperList(F_Name,F_password,F_mem,F_flag,F_xtFlag) "
                          "Values(:fName,:fPassword,:mem,:fFlag,:xtFlag) "_s);
        else
            query.prepare(u"Update OperList Set F_Name = :fName,"_s
                          + (keepPassword ? QString() : u"F_Password = :fPassword, "_s)
                          + u"F_mem = :mem,F_Flag = :fFlag,F_xtFlag = :xtFlag Where F_ID = :iID"_s);
        query.setParam(u"fName"_s, record.name);
        if (!keepPassword)
            query.setParam(u"fPassword"_s, corva::SavePass(record.password.value_or(QString())));
        query.setParam(u"mem"_s, record.memo);
        query.setParam(u"fFlag"_s, record.disabled);
        query.setParam(u"xtFlag"_s, record.xtFlag);
        if (id != 0)
            query.setParam(u"iID"_s, id);
        query.execSql();

        // Rights under the new name are replaced wholesale: all are deleted, then each ticked
        // right is inserted.
        deleteRights(query, record.name);
        // Names compare without case in the database, so a change of case alone is no rename.
        if (!previousName.isEmpty() && previousName.compare(record.name, Qt::CaseInsensitive) != 0)
            deleteRights(query, previousName);
        const QString quotedName = db::sqlValue(record.name);
        for (const QString& right : record.rights) {
            run(query, u"insert into OperLimit(F_OperName,F_lmtName)Values('"_s + quotedName
                           + u"','"_s + db::sqlValue(right) + u"')"_s);
        }
    });
}

void deleteOperator(db::Dataset& query, qint64 id)
{
    db::runInTransaction(*query.connection(), [&] {
        const QString name = lockOperator(query, id);
        // An operator already gone is not an error; the transaction ends with nothing done.
        if (name.isEmpty())
            return;
        run(query, u"delete from OperList where F_ID = "_s + QString::number(id));
        // The rights are removed by the name read under the lock, not by a name the caller passes.
        deleteRights(query, name);
    });
}

// Runs without a transaction. The checks go in order: missing row, then unreadable or wrong old
// password, then the repetition; only then is anything written.
PasswordChange changePassword(db::Connection& connection, const QString& operatorName,
                              const QString& oldPassword, const QString& newPassword,
                              const QString& repeated, UnreadableStored unreadable)
{
    db::Dataset query(&connection);
    query.setSql(operatorPasswordSql(operatorName));
    query.open();
    if (query.isEmpty())
        return PasswordChange::NoOperator;
    const qint64 id = query.field(u"F_ID"_s).asInteger();
    const std::optional<QString> stored =
        corva::DecodePass(query.field(u"F_PassWord"_s).asString());
    // Replace skips the old-password check entirely, and an unreadable value is simply
    // overwritten.
    if (!stored) {
        if (unreadable == UnreadableStored::Refuse)
            return PasswordChange::StoredUnreadable;
    } else if (*stored != oldPassword) {
        return PasswordChange::WrongOldPassword;
    }
    // Only the comparison is trimmed: "abc " and "abc" pass, and "abc " is what gets saved.
    if (newPassword.trimmed() != repeated.trimmed())
        return PasswordChange::NewPasswordsDiffer;

    query.close();
    query.setSql(u"update OperList set F_PassWord = :password where F_ID = :id"_s);
    query.setParam(u"password"_s, corva::SavePass(newPassword));
    query.setParam(u"id"_s, id);
    // A row another client deleted meanwhile has no password left to change.
    return query.execSql() > 0 ? PasswordChange::Changed : PasswordChange::NoOperator;
}

// The checks after LookupText read dm.QryTemp, so they rely on LookupText running its query in
// that dataset.
LoginLookup lookUpLogin(data::TdmData& dm, const QString& name)
{
    const QString quotedName = db::sqlValue(name);
    LoginLookup found;
    // No positive key returns the default-constructed result.
    if (dm.LookupInt(u"select F_ID from OperList where F_name = '"_s + quotedName + u"' "_s) <= 0)
        return found;
    const QString stored =
        dm.LookupText(u"select f_PassWord from OperList Where F_Name = '"_s + quotedName + u"' "_s);
    // A failed lookup must not pass for the empty password; a row gone since the name was
    // found is a name not found.
    if (!dm.QryTemp.isOpen()) {
        found.outcome = LoginLookup::Outcome::Failed;
        return found;
    }
    if (dm.QryTemp.isEmpty())
        return found;
    found.outcome = LoginLookup::Outcome::Found;
    // DecodePass may give no value; the outcome is still Found, and the login then matches no
    // typed password.
    found.password = corva::DecodePass(stored);
    return found;
}

} // namespace operators
