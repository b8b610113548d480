#pragma once
// Logging of database failures: the category of this library and the one line every caught
// DbError leaves in the log.

#include <QLoggingCategory>
#include <QStringView>

namespace db {

class DbError;

/// The category of the database layer. Each library has its own ("eq.data", "eq.codes", ...),
/// declared the same way in its <library>log.h; their debug lines are off unless
/// QT_LOGGING_RULES turns them on (e.g. "eq.*.debug=true").
inline const QLoggingCategory& lcDb()
{
    static const QLoggingCategory category("eq.db", QtInfoMsg);
    return category;
}

/// Logs a caught DbError under `category`: what was being done, the backend's message and the
/// statement. `level` is QtWarningMsg for a failure the user is told about; an expected failure
/// that is swallowed logs at QtDebugMsg or QtInfoMsg.
void logError(const QLoggingCategory& category, const DbError& error, QStringView context,
              QtMsgType level = QtWarningMsg);

/// The text logError writes (without category and time): "context: message | statement: sql".
QString errorLogText(const DbError& error, QStringView context);

} // namespace db
