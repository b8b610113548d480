#include "logfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace app {

namespace {

struct LogState
{
    QMutex mutex;
    QString chosenPath;
    QString openPath;
    QFile file;
    LogRotation rotation;
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

LogState& state()
{
    static LogState s;
    return s;
}

// Set while this thread is inside the handler: a message that the writing itself raises (a
// warning of QFile) goes to the earlier handler only, instead of back into the locked file.
thread_local bool insideHandler = false;

QString pathLocked(const LogState& s)
{
    if (!s.chosenPath.isEmpty())
        return s.chosenPath;
    const QString fromEnvironment = qEnvironmentVariable("EQ_LOG_FILE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("eqreg.log"));
}

QString rotatedName(const QString& path, int index)
{
    return path + u'.' + QString::number(index);
}

// eqreg.log becomes eqreg.log.1, .1 becomes .2 and so on; the oldest beyond the kept number goes.
void rotateLocked(LogState& s, const QString& path)
{
    s.file.close();
    const int kept = qMax(0, s.rotation.keptFiles);
    if (kept == 0) {
        QFile::remove(path);
        return;
    }
    QFile::remove(rotatedName(path, kept));
    for (int i = kept - 1; i >= 1; --i)
        QFile::rename(rotatedName(path, i), rotatedName(path, i + 1));
    QFile::rename(path, rotatedName(path, 1));
}

bool openLocked(LogState& s, const QString& path)
{
    if (s.file.isOpen() && s.openPath == path)
        return true;
    s.file.close();
    s.openPath = path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    s.file.setFileName(path);
    return s.file.open(QIODevice::WriteOnly | QIODevice::Append);
}

const char* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "?";
}

void writeLocked(LogState& s, QtMsgType type, const QMessageLogContext& context,
                 const QString& message)
{
    // The path is worked out again only while no file is open (at the start, after a failed
    // write, after SetLogFilePath), not for every line.
    const QString path = s.file.isOpen() ? s.openPath : pathLocked(s);
    if (!openLocked(s, path))
        return;
    QByteArray line =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8();
    line += ' ';
    line += levelName(type);
    line += ' ';
    line += context.category ? context.category : "default";
    line += ": ";
    line += message.toUtf8();
    line += '\n';
    if (s.file.size() > 0 && s.file.size() + line.size() > s.rotation.maxBytes) {
        rotateLocked(s, path);
        if (!openLocked(s, path))
            return;
    }
    if (s.file.write(line) != line.size() || !s.file.flush())
        s.file.close(); // tried again with the next message (a full disk may have room then)
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    LogState& s = state();
    if (!insideHandler) {
        insideHandler = true;
        {
            QMutexLocker lock(&s.mutex);
            writeLocked(s, type, context, message);
        }
        insideHandler = false;
    }
    if (s.previous)
        s.previous(type, context, message);
}

} // namespace

QString LogFilePath()
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    return pathLocked(s);
}

void SetLogFilePath(const QString& path)
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    s.chosenPath = path;
    s.file.close();
}

void InstallLogFile(LogRotation rotation)
{
    LogState& s = state();
    {
        QMutexLocker lock(&s.mutex);
        s.rotation = rotation;
        if (s.installed)
            return;
        s.installed = true;
    }
    // The handler Qt returns when none was installed is its own default one, which prints.
    s.previous = qInstallMessageHandler(handler);
}

void RemoveLogFile()
{
    LogState& s = state();
    if (!s.installed)
        return;
    qInstallMessageHandler(s.previous);
    QMutexLocker lock(&s.mutex);
    s.installed = false;
    s.previous = nullptr;
    s.file.close();
    s.openPath.clear();
}

} // namespace app
