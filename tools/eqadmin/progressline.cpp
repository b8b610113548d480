/*
 * Draws a one-line counter on standard error and redraws it in place with a carriage return and an
 * erase-line escape. If the line was ever drawn, the destructor erases it.
 */
#include "progressline.h"

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace admin {

ProgressLine::ProgressLine(const QString& label)
    : m_label(label),
      m_active(isatty(STDERR_FILENO) == 1)
{
    // Drawing the bare label at once makes the line appear before the first count arrives.
    show(0);
}

ProgressLine::~ProgressLine()
{
    if (m_drawn) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
}

void ProgressLine::show(int done, int total)
{
    if (!m_active)
        return;
    QString text = m_label;
    if (total > 0)
        text += u" %1/%2"_s.arg(done).arg(total);
    else if (done > 0)
        text += u" %1"_s.arg(done);
    std::fprintf(stderr, "\r\033[K%s", qUtf8Printable(text));
    std::fflush(stderr);
    m_drawn = true;
}

} // namespace admin
