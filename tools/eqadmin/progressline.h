#pragma once
// A progress line on standard error for long work, drawn only when standard error is a terminal,
// so that logs of scripted runs stay free of it.

#include <QString>

namespace admin {

class ProgressLine
{
public:
    explicit ProgressLine(const QString& label);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    /// Redraws the line with `done` of `total` (total 0: the count alone).
    void show(int done, int total = 0);

private:
    QString m_label;
    bool m_active = false;
    bool m_drawn = false;
};

} // namespace admin
