#pragma once
// The logging category of the report engine.

#include <QLoggingCategory>

namespace report {

/// "eq.report"; its debug lines are off unless QT_LOGGING_RULES turns them on.
inline const QLoggingCategory& lcReport()
{
    static const QLoggingCategory category("eq.report", QtInfoMsg);
    return category;
}

} // namespace report
