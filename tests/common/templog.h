#pragma once
// The program's log handler writing into a temporary folder for the length of a test.
#include "logfile.h"

#include <QFile>
#include <QTemporaryDir>

namespace eqtest {

class TemporaryLog
{
public:
    explicit TemporaryLog(app::LogRotation rotation = {})
    {
        app::SetLogFilePath(m_dir.filePath(QStringLiteral("eqreg.log")));
        app::InstallLogFile(rotation);
    }
    ~TemporaryLog()
    {
        app::RemoveLogFile();
        app::SetLogFilePath(QString());
    }
    TemporaryLog(const TemporaryLog&) = delete;
    TemporaryLog& operator=(const TemporaryLog&) = delete;

    QString path() const { return app::LogFilePath(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    /// The log file's text so far ("" when there is none).
    QString text() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
};

} // namespace eqtest
