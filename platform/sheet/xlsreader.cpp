// .xls workbooks through FreeXL, which reads the whole file when it is opened.

#include "workbooksource_p.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <freexl.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

// Set by a sanitizer runtime when one is linked in (a fuzzing build): what it runs before it ends
// the process on an error it found.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace sheet {

using namespace Qt::StringLiterals;

namespace {

// A password-protected .xlsx is an OLE container holding a stream of this name instead of the
// workbook; its directory names are UTF-16.
bool holdsEncryptedPackage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString name = u"EncryptedPackage"_s;
    const QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    return file.readAll().contains(utf16);
}

// FreeXL reads the name of each entry of the file's first directory sector by the length the
// entry states, into a 4 KB buffer on its stack; a length beyond the 64 bytes an entry holds
// reads up to 64 KB past it. Such a file is damaged and must never reach FreeXL. A file too short
// to hold the sector is left to FreeXL, which refuses it itself.
bool directoryNamesFit(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray header = file.read(512);
    if (header.size() < 512)
        return true;
    const int sectorShift = qFromLittleEndian<quint16>(header.constData() + 30);
    const quint32 sectorSize = sectorShift == 12 ? 4096 : 512; // what FreeXL assumes
    const quint32 directoryStart = qFromLittleEndian<quint32>(header.constData() + 48);
    // FreeXL computes the offset in 32 bits: a sector number near 2^32 wraps to the file's start.
    const quint32 directoryAt = (directoryStart + 1) * sectorSize;
    if (!file.seek(directoryAt))
        return true;
    const QByteArray sector = file.read(sectorSize);
    constexpr int EntrySize = 128;
    constexpr int NameSizeAt = 64; // the name's length in bytes, its terminating NUL included
    for (qsizetype entry = 0; entry + EntrySize <= sector.size(); entry += EntrySize) {
        if (qFromLittleEndian<quint16>(sector.constData() + entry + NameSizeAt) > NameSizeAt)
            return false;
    }
    return true;
}

// FreeXL parses the whole file when it opens it, and a damaged file has made it free an invalid
// pointer (a record whose length swallows the ones after it) and end the program. No check
// before it can foresee every such fault, so a child process opens the file first: only a file
// FreeXL opens there without dying, within ProbeSeconds, is opened here. A file it fails to open
// in an orderly way is opened here too, so that its error is told as usual.
bool freexlSurvives(const QString& path)
{
    constexpr unsigned ProbeSeconds = 8;
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child < 0) {
        qWarning("cannot start the process that checks an .xls file: %s", std::strerror(errno));
        return false;
    }
    if (child == 0) {
        // Whatever FreeXL does wrong ends the child, not handlers inherited from this process
        // (a fuzzer's would record the child's end as a crash of its own).
        for (const int number : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE, SIGALRM})
            ::signal(number, SIG_DFL);
        if (__sanitizer_set_death_callback)
            __sanitizer_set_death_callback(nullptr);
        ::alarm(ProbeSeconds); // the default action of SIGALRM ends a FreeXL that hangs
        const void* handle = nullptr;
        const int rc = freexl_open(name.constData(), &handle);
        if (rc == FREEXL_OK)
            freexl_close(handle);
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    if (WIFSIGNALED(status))
        qWarning("FreeXL ended with signal %d on %s", WTERMSIG(status), name.constData());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool isPasswordProtected(const void* handle)
{
    unsigned int password = 0;
    return freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK
           && password == FREEXL_BIFF_OBFUSCATED;
}

Cell toCell(const FreeXL_CellValue& v)
{
    Cell cell;
    switch (v.type) {
    case FREEXL_CELL_INT:
        cell.kind = CellKind::Number;
        cell.value = double(v.value.int_value);
        break;
    case FREEXL_CELL_DOUBLE:
        cell.kind = CellKind::Number;
        cell.value = v.value.double_value;
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
        const QString text = QString::fromUtf8(v.value.text_value);
        if (!text.isEmpty()) {
            cell.kind = CellKind::Text;
            cell.value = text;
        }
        break;
    }
    case FREEXL_CELL_DATE:
        cell.kind = CellKind::Date;
        cell.value =
            QDateTime(QDate::fromString(QString::fromLatin1(v.value.text_value), u"yyyy-MM-dd"_s),
                      QTime(0, 0));
        break;
    case FREEXL_CELL_DATETIME:
        cell.kind = CellKind::Date;
        cell.value = QDateTime::fromString(QString::fromLatin1(v.value.text_value),
                                           u"yyyy-MM-dd HH:mm:ss"_s);
        break;
    case FREEXL_CELL_TIME:
        cell.kind = CellKind::Time;
        cell.value = QTime::fromString(QString::fromLatin1(v.value.text_value), u"HH:mm:ss"_s);
        break;
    default: break;
    }
    return cell;
}

class XlsSource : public WorkbookSource
{
public:
    explicit XlsSource(const void* handle) : m_handle(handle)
    {
        unsigned int count = 0;
        freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count);
        for (unsigned short i = 0; i < count; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(m_handle, i, &name) == FREEXL_OK && name)
                m_names.append(QString::fromUtf8(name));
        }
    }
    ~XlsSource() override { freexl_close(m_handle); }

    QStringList sheetNames() const override { return m_names; }

    ReadError readCells(int index, CellGrid& cells) override
    {
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index))
                != FREEXL_OK
            || freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK)
            return ReadError::Damaged;
        if (qint64(rows) * columns > MaxSheetCells)
            return ReadError::TooLarge;
        cells.reserve(rows);
        for (unsigned int r = 0; r < rows; ++r) {
            QList<Cell> row(columns);
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(m_handle, r, c, &value) != FREEXL_OK)
                    return ReadError::Damaged;
                row[c] = toCell(value);
            }
            cells.append(std::move(row));
        }
        return ReadError::None;
    }

private:
    const void* m_handle;
    QStringList m_names;
};

} // namespace

std::unique_ptr<WorkbookSource> openXls(const QString& path, ReadError& error)
{
    if (!directoryNamesFit(path) || !freexlSurvives(path)) {
        error = ReadError::Damaged;
        return nullptr;
    }
    const void* handle = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &handle);
    if (rc == FREEXL_OK && !handle) {
        // FreeXL gives up this way on a text spread over more than two records.
        error = ReadError::Unsupported;
        return nullptr;
    }
    if (rc == FREEXL_OK && !isPasswordProtected(handle))
        return std::make_unique<XlsSource>(handle);

    // The file could not be read as a plain workbook: say why as closely as the file tells.
    bool protectedFile = rc == FREEXL_OK;
    if (!protectedFile) {
        freexl_close(handle);
        handle = nullptr;
        if (freexl_open_info(QFile::encodeName(path).constData(), &handle) == FREEXL_OK)
            protectedFile = isPasswordProtected(handle);
    }
    freexl_close(handle);
    if (protectedFile || holdsEncryptedPackage(path))
        error = ReadError::Encrypted;
    else if (rc == FREEXL_FILE_NOT_FOUND)
        error = ReadError::FileNotFound;
    else if (rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
        error = ReadError::NotAWorkbook;
    else
        error = ReadError::Damaged;
    return nullptr;
}

} // namespace sheet
