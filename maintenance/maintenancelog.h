#pragma once
// The logging category of backup, restore, data clearing and the import.

#include <QLoggingCategory>

namespace maint {

/// "eq.maintenance"; its debug lines are off unless QT_LOGGING_RULES turns them on.
inline const QLoggingCategory& lcMaintenance()
{
    static const QLoggingCategory category("eq.maintenance", QtInfoMsg);
    return category;
}

} // namespace maint
