#pragma once
// The logging category of the category and department trees and the code lists.

#include <QLoggingCategory>

namespace codes {

/// "eq.codes"; its debug lines are off unless QT_LOGGING_RULES turns them on.
inline const QLoggingCategory& lcCodes()
{
    static const QLoggingCategory category("eq.codes", QtInfoMsg);
    return category;
}

} // namespace codes
