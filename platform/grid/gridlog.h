#pragma once
// The logging category of the data grid and its printer.

#include <QLoggingCategory>

namespace grid {

/// "eq.grid"; its debug lines are off unless QT_LOGGING_RULES turns them on.
inline const QLoggingCategory& lcGrid()
{
    static const QLoggingCategory category("eq.grid", QtInfoMsg);
    return category;
}

} // namespace grid
