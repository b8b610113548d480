#include "sqlitelockguard.h"

#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace db {

namespace {

using OpenCall = int (*)(const char*, int, int);
using CloseCall = int (*)(int);
using FcntlCall = int (*)(int, int, ...);

struct FileKey
{
    dev_t device;
    ino_t inode;
    auto operator<=>(const FileKey&) const = default;
};

// The private descriptor that holds a file's locks, and how many of SQLite's descriptors of the
// file are open. The holder is made at the first lock and closed with SQLite's last descriptor:
// SQLite closes a file only when the process holds no lock on it (it parks descriptors while
// another connection holds one), so nothing is lost with it.
struct LockHolder
{
    int descriptor = -1;
    int sqliteDescriptors = 0;
};

// A descriptor of the guard's own on the file behind `descriptor`, open for writing where the
// process may write: a write lock needs one, and the descriptor SQLite locks through first may
// be a read-only connection's. Reopening through /proc reaches the same file even when its name
// has been replaced meanwhile; without /proc, or without write access, a duplicate serves.
int privateDescriptor(int descriptor)
{
    char path[40];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", descriptor);
    const int own = ::open(path, O_RDWR | O_CLOEXEC);
    return own >= 0 ? own : ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
}

class LockTable
{
public:
    void opened(int descriptor)
    {
        struct stat info;
        if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
            return;
        const FileKey key{info.st_dev, info.st_ino};
        const std::lock_guard lock(m_mutex);
        m_files[descriptor] = key;
        ++m_holders[key].sqliteDescriptors;
    }

    void closing(int descriptor)
    {
        const std::lock_guard lock(m_mutex);
        const auto file = m_files.find(descriptor);
        if (file == m_files.end())
            return;
        const auto holder = m_holders.find(file->second);
        m_files.erase(file);
        if (holder == m_holders.end() || --holder->second.sqliteDescriptors > 0)
            return;
        if (holder->second.descriptor >= 0)
            ::close(holder->second.descriptor);
        m_holders.erase(holder);
    }

    // The descriptor to lock through in place of `descriptor`, made on first use; -1 with errno
    // set when it cannot be made.
    int holderFor(int descriptor)
    {
        const std::lock_guard lock(m_mutex);
        FileKey key;
        if (const auto file = m_files.find(descriptor); file != m_files.end()) {
            key = file->second;
        } else {
            // Opened before the guard was installed: held until the process ends.
            struct stat info;
            if (::fstat(descriptor, &info) != 0)
                return -1;
            key = {info.st_dev, info.st_ino};
        }
        LockHolder& holder = m_holders[key];
        if (holder.descriptor < 0) {
            holder.descriptor = privateDescriptor(descriptor);
            if (holder.descriptor < 0)
                qWarning("cannot keep the SQLite file locks: dup: %s", std::strerror(errno));
        }
        return holder.descriptor;
    }

private:
    std::mutex m_mutex;
    std::unordered_map<int, FileKey> m_files; // SQLite's open descriptors
    std::map<FileKey, LockHolder> m_holders;
};

LockTable& lockTable()
{
    static LockTable table;
    return table;
}

OpenCall g_open = nullptr;
CloseCall g_close = nullptr;
FcntlCall g_fcntl = nullptr;
std::atomic<bool> g_ofdLocks{false};
std::atomic<bool> g_ofdLockTaken{false};

int ofdCommand(int command)
{
    switch (command) {
    case F_GETLK: return F_OFD_GETLK;
    case F_SETLK: return F_OFD_SETLK;
    case F_SETLKW: return F_OFD_SETLKW;
    default: return 0;
    }
}

int guardedOpen(const char* path, int flags, int mode)
{
    const int descriptor = g_open(path, flags, mode);
    if (descriptor >= 0)
        lockTable().opened(descriptor);
    return descriptor;
}

int guardedClose(int descriptor)
{
    lockTable().closing(descriptor);
    return g_close(descriptor);
}

// SQLite calls fcntl() with a struct flock* for the lock commands and with an int (or nothing)
// for the descriptor flags, the only other commands its unix VFS uses.
int guardedFcntl(int descriptor, int command, ...)
{
    va_list arguments;
    va_start(arguments, command);
    const int ofd = ofdCommand(command);
    if (ofd == 0) {
        const int value = va_arg(arguments, int);
        va_end(arguments);
        return g_fcntl(descriptor, command, value);
    }
    auto* request = va_arg(arguments, struct flock*);
    va_end(arguments);
    if (!g_ofdLocks.load(std::memory_order_relaxed))
        return g_fcntl(descriptor, command, request);

    const int holder = lockTable().holderFor(descriptor);
    if (holder < 0)
        return -1;
    struct flock lock = *request;
    lock.l_pid = 0; // required for OFD locks
    if (g_fcntl(holder, ofd, &lock) == 0) {
        g_ofdLockTaken = true;
        *request = lock;
        return 0;
    }
    // Once an OFD lock has worked, EINVAL is a fault of the request, not of the kernel.
    if (errno != EINVAL || g_ofdLockTaken)
        return -1;
    // The kernel has no OFD locks (before Linux 3.15): the classic calls from now on.
    qWarning("OFD locks are not available; SQLite uses process-wide POSIX locks");
    g_ofdLocks = false;
    return g_fcntl(descriptor, command, request);
}

template <typename Call>
bool replaceCall(sqlite3_vfs* vfs, const char* name, Call replacement, Call& original)
{
    original = reinterpret_cast<Call>(vfs->xGetSystemCall(vfs, name));
    return original
           && vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(replacement))
                  == SQLITE_OK;
}

void install()
{
    // Every unix VFS (unix, unix-excl, ...) shares one table of system calls.
    sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
    if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall) {
        qWarning("SQLite has no unix VFS whose system calls can be replaced; its file locks are "
                 "process-wide POSIX locks");
        return;
    }
    if (!replaceCall(vfs, "open", &guardedOpen, g_open)
        || !replaceCall(vfs, "close", &guardedClose, g_close)
        || !replaceCall(vfs, "fcntl", static_cast<FcntlCall>(&guardedFcntl), g_fcntl)) {
        qWarning("cannot replace the system calls of SQLite's unix VFS");
        return;
    }
    g_ofdLocks = true;
}

} // namespace

void guardSqliteLocks()
{
    static std::once_flag installed;
    std::call_once(installed, install);
}

bool sqliteLocksGuarded()
{
    return g_ofdLocks;
}

} // namespace db
