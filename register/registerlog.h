#pragma once
// The logging category of the main window and the equipment editors.

#include <QLoggingCategory>

namespace reg {

/// "eq.register"; its debug lines are off unless QT_LOGGING_RULES turns them on.
inline const QLoggingCategory& lcRegister()
{
    static const QLoggingCategory category("eq.register", QtInfoMsg);
    return category;
}

} // namespace reg
