#pragma once
// The logging category of the benchmarks.

#include <QLoggingCategory>

namespace bench {

/// "eq.bench"; its debug lines are off unless QT_LOGGING_RULES turns them on.
inline const QLoggingCategory& lcBench()
{
    static const QLoggingCategory category("eq.bench", QtInfoMsg);
    return category;
}

} // namespace bench
