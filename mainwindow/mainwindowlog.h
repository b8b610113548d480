#pragma once
// The logging category of the main window.

#include <QLoggingCategory>

namespace reg {

/// "eq.mainwindow"; its debug lines are off unless QT_LOGGING_RULES turns them on.
inline const QLoggingCategory& lcMainWindow()
{
    static const QLoggingCategory category("eq.mainwindow", QtInfoMsg);
    return category;
}

} // namespace reg
