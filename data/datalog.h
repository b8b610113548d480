#pragma once
// The logging category of the data module, its services, the schema and the grid layouts.

#include <QLoggingCategory>

namespace data {

/// "eq.data"; its debug lines are off unless QT_LOGGING_RULES turns them on.
inline const QLoggingCategory& lcData()
{
    static const QLoggingCategory category("eq.data", QtInfoMsg);
    return category;
}

} // namespace data
