/*
 * Turns a caught DbError into one log line, "context: message | statement: sql", with line breaks
 * flattened to blanks. It writes that line under the given category at the chosen level, and
 * builds no text when that level is disabled.
 */
#include "dblog.h"

#include "dberror.h"

namespace db {

namespace {

// A log entry is one line: the breaks of a multi-line statement or of PostgreSQL's message
// (its "LINE 1:" pointer) become blanks.
QString oneLine(QString text)
{
    // "\r\n" goes first, so a Windows break becomes one blank and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text.trimmed();
}

} // namespace

QString errorLogText(const DbError& error, QStringView context)
{
    QString text = context.toString() + QStringLiteral(": ") + oneLine(error.message());
    if (!error.statement().isEmpty())
        text += QStringLiteral(" | statement: ") + oneLine(error.statement());
    return text;
}

void logError(const QLoggingCategory& category, const DbError& error, QStringView context,
              QtMsgType level)
{
    if (!category.isEnabled(level))
        return;
    const QString text = errorLogText(error, context);
    // The logger carries only the category name; file, line and function stay unset.
    QMessageLogger logger(nullptr, 0, nullptr, category.categoryName());
    switch (level) {
    case QtDebugMsg: logger.debug("%ls", qUtf16Printable(text)); break;
    case QtInfoMsg: logger.info("%ls", qUtf16Printable(text)); break;
    case QtCriticalMsg:
    // A fatal level is written as critical, so this path never aborts the program.
    case QtFatalMsg: logger.critical("%ls", qUtf16Printable(text)); break;
    case QtWarningMsg: logger.warning("%ls", qUtf16Printable(text)); break;
    }
}

} // namespace db
