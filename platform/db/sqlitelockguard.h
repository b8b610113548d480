#pragma once
// Keeps the SQLite file locks of this process safe from the rest of the process.
//
// SQLite's unix VFS locks a database with classic POSIX record locks. Those belong to the process
// and the inode, so the close() of ANY descriptor of the file drops them all: a file dialog that
// sniffs the register's content, a picture or document chosen from the register file, a QFile
// copy. Another client then believes it is alone, checkpoints and deletes the write-ahead log the
// program still writes into, and the program's later changes are lost.
//
// The guard replaces the VFS's fcntl() by one that takes the same locks as open-file-description
// (OFD) locks, all on one private duplicate descriptor per file that the guard keeps open while
// SQLite has the file open. The locks stay per process, as SQLite's own bookkeeping expects, and
// conflict with other processes' POSIX locks as before; but only that private descriptor can end
// them. On a kernel without OFD locks the classic calls are used unchanged.

namespace db {

/// Installs the guard; later calls do nothing. It must run before the first SQLite file of the
/// process is opened: every connection (the Qt driver's too, which uses the same library) is
/// guarded from then on.
void guardSqliteLocks();

/// Whether the locks are taken as OFD locks (false before guardSqliteLocks(), or when the kernel
/// refused them and the classic calls are in use).
bool sqliteLocksGuarded();

} // namespace db
