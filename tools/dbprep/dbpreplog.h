#pragma once
// The logging category of the database set-up program.

#include <QLoggingCategory>

namespace dbprep {

/// "eq.dbprep"; its debug lines are off unless QT_LOGGING_RULES turns them on.
inline const QLoggingCategory& lcDbprep()
{
    static const QLoggingCategory category("eq.dbprep", QtInfoMsg);
    return category;
}

} // namespace dbprep
