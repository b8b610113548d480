#pragma once
// The logging category of maintenance, transfer and acceptance records.

#include <QLoggingCategory>

namespace events {

/// "eq.events"; its debug lines are off unless QT_LOGGING_RULES turns them on.
inline const QLoggingCategory& lcEvents()
{
    static const QLoggingCategory category("eq.events", QtInfoMsg);
    return category;
}

} // namespace events
