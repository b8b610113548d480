#pragma once
// The statements of the operator administration and the writes behind its windows: saving an
// operator with its rights, deleting one, changing the own password. No widgets here.

#include <QString>
#include <QStringList>

#include <optional>

namespace data {
class TdmData;
}
namespace db {
class Connection;
class Dataset;
} // namespace db

namespace operators {

/// The operator list: every operator, or only those not disabled, in the order they were added.
QString operatorListSql(bool showDisabled);
/// The rights an operator can be given, in code order.
QString offeredRightsSql();
/// The rights stored for the operator of this (trimmed) name.
QString operatorRightsSql(const QString& name);
/// The key of the operator of this name; names compare without case.
QString operatorIdSql(const QString& name);
/// The key and stored password of the operator of this name.
QString operatorPasswordSql(const QString& name);

/// True for the built-in administrator, whatever the case and the blanks around the name.
bool isBuiltInOperator(const QString& name);

/// An operator as the editor saves it.
struct OperatorRecord
{
    QString name; // trimmed
    // As typed, blanks kept. Nothing keeps the stored password as it is (an update only):
    // the editor could not read it and the administrator typed no new one.
    std::optional<QString> password;
    QString memo;
    bool disabled = false;
    bool xtFlag = false;
    QStringList rights; // the right names granted, in list order
};

/// Stores the operator and replaces its rights, in one transaction on the query's connection:
/// an insert when `id` is 0, else the update of row `id`. The rights stored under the name the
/// row had before a rename go with it, so no rights are left to a name nobody has. The update
/// locks the row first, so two clients saving the same operator run one after the other and
/// the rights are those of the last save. Throws db::DbError (nothing is written then), also
/// when row `id` is gone.
void saveOperator(db::Dataset& query, qint64 id, const OperatorRecord& record);

/// Deletes operator `id` and the rights stored under its name, in one transaction. An
/// operator another client deleted already is not an error. Throws db::DbError.
void deleteOperator(db::Dataset& query, qint64 id);

/// The outcome of a change of password.
enum class PasswordChange {
    NoOperator,         // the operator has no row: nothing happens
    WrongOldPassword,   // the old password does not match exactly
    StoredUnreadable,   // the stored password cannot be decoded, so no old password matches
    NewPasswordsDiffer, // the new password and its repetition differ, both trimmed
    Changed,
};

/// What a change of password does with a stored password that cannot be decoded.
enum class UnreadableStored {
    Refuse,  // StoredUnreadable: nothing typed can prove the old password
    Replace, // the new password replaces it without the old one (for an administrator)
};

/// Changes the password of the operator named `operatorName`: the old one must match exactly,
/// the new one and its repetition are compared trimmed, and the new one is stored as typed.
/// A stored password that cannot be decoded matches no old password; `unreadable` says whether
/// it is refused or replaced. Throws db::DbError; the password is then unchanged.
PasswordChange changePassword(db::Connection& connection, const QString& operatorName,
                              const QString& oldPassword, const QString& newPassword,
                              const QString& repeated,
                              UnreadableStored unreadable = UnreadableStored::Refuse);

/// What the login learns of the operator of a name.
struct LoginLookup
{
    enum class Outcome {
        NoOperator, // no operator has the name
        Failed,     // a lookup failed; the data module has told the user
        Found,
    };
    Outcome outcome = Outcome::NoOperator;
    /// The stored password, decoded; none when it cannot be decoded, so nothing typed matches.
    std::optional<QString> password;
};

/// Looks up the operator of this (trimmed) name and its password through the data module's
/// lookups, which tell the user themselves when they fail.
LoginLookup lookUpLogin(data::TdmData& dm, const QString& name);

} // namespace operators
