#pragma once
// The program's log: every message of the run, with its time and category, goes to a file in the
// user's data folder, so a failure a user reports can be read afterwards.

#include <QLoggingCategory>
#include <QString>

namespace app {

/// The category of the start-up, configuration and launcher code.
inline const QLoggingCategory& lcApp()
{
    static const QLoggingCategory category("eq.app", QtInfoMsg);
    return category;
}

/// The log file: the one SetLogFilePath chose, else the file EQ_LOG_FILE names, else eqreg.log
/// in the program's folder of the user's data location (QStandardPaths::AppDataLocation, e.g.
/// ~/.local/share/eqreg/eqreg.log).
QString LogFilePath();
/// Points the log at another file (tests); empty text returns to the rule above. Takes effect
/// with the next message.
void SetLogFilePath(const QString& path);

/// How large the log grows before it is rotated, and how many earlier files are kept
/// (eqreg.log.1 the newest ... eqreg.log.N the oldest).
struct LogRotation
{
    qint64 maxBytes = 1024 * 1024;
    int keptFiles = 3;
};

/// Installs the message handler that writes every message to LogFilePath() and then passes it on
/// to the handler that was installed before. A log that cannot be written is skipped without a
/// word: logging never stops the program.
void InstallLogFile(LogRotation rotation = {});
/// Restores the earlier handler and closes the file (tests; the program keeps its log to the end).
void RemoveLogFile();

} // namespace app
