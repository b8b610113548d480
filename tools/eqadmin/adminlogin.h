#pragma once
// The operator behind a run of eqadmin: the name and password, checked as the login window
// checks them, and the rights of the windows' commands.

#include "adminrequest.h"

#include <QString>

#include <optional>

namespace data {
class TdmData;
}

namespace admin {

/// The password: EQ_PASSWORD when it is set (an empty value is the empty password), else typed
/// on the terminal without echo; nothing when there is no terminal to type on.
std::optional<QString> readPassword();

/// The operator's name typed on the terminal; nothing when there is no terminal.
std::optional<QString> askOperatorName();

/// Logs the operator in: the name must be an operator's and the password must match its stored
/// one exactly. A wrong password writes the failed-login row to the operation log, as the
/// login window does. On success the operator becomes app::CurrentOperator.
Outcome logIn(data::TdmData& dm, const QString& name, const QString& password);

/// Whether the logged-in operator holds the right: the built-in administrator holds every one.
bool holdsRight(data::TdmData& dm, const QString& code);

} // namespace admin
