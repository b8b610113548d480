/*
 * Implements the shared fuzz helpers. One scratch folder is made on first use and reused by every
 * file write in the run. The offscreen GUI application is made at most once. A failure prints its
 * text and aborts. InputReader moves a cursor over the fuzzer's bytes and yields zero or empty
 * values once they run out.
 */
#include "fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

QTemporaryDir& scratchFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/eqfuzz-XXXXXX"));
    // The folder is a static made on the first call, so if it could not be made, every later call
    // reports the same failure.
    if (!folder.isValid())
        fail(QStringLiteral("cannot make a scratch folder: ") + folder.errorString());
    return folder;
}

} // namespace

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because Qt requires them to stay valid for the application's whole
    // life.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // lives for the whole run
}

QString scratchPath(const QString& name)
{
    return scratchFolder().filePath(name);
}

QString writeScratchFile(const QString& name, const QByteArray& bytes)
{
    const QString path = scratchPath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return path;
}

void fail(const QString& what)
{
    std::fprintf(stderr, "FINDING: %s\n", what.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

uint8_t InputReader::byte()
{
    return m_pos < m_size ? m_data[m_pos++] : 0;
}

QString InputReader::text()
{
    // The length byte has already been consumed, so the cap counts only whole code units left; for
    // example, length 10 with 5 bytes left gives 2 units, and the odd last byte stays for later
    // reads.
    const size_t units = std::min<size_t>(byte(), (m_size - m_pos) / 2);
    QString out(qsizetype(units), Qt::Uninitialized);
    for (size_t i = 0; i < units; ++i)
        out[qsizetype(i)] =
            QChar(char16_t(m_data[m_pos + 2 * i] | (m_data[m_pos + 2 * i + 1] << 8)));
    m_pos += 2 * units;
    return out;
}

QByteArray InputReader::rest()
{
    const QByteArray out(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(m_size - m_pos));
    m_pos = m_size;
    return out;
}

} // namespace fuzz
