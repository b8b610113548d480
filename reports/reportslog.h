#pragma once
// The logging category of the report catalogue and the statistics.

#include <QLoggingCategory>

namespace reports {

/// "eq.reports"; its debug lines are off unless QT_LOGGING_RULES turns them on.
inline const QLoggingCategory& lcReports()
{
    static const QLoggingCategory category("eq.reports", QtInfoMsg);
    return category;
}

} // namespace reports
