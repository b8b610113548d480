#pragma once
// The logging category of the login, the rights and the operators.

#include <QLoggingCategory>

namespace operators {

/// "eq.operators"; its debug lines are off unless QT_LOGGING_RULES turns them on.
inline const QLoggingCategory& lcOperators()
{
    static const QLoggingCategory category("eq.operators", QtInfoMsg);
    return category;
}

} // namespace operators
