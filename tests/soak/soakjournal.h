#pragma once
// The journal a soak client keeps: one line for each operation, written once the store has
// returned, saying what the client was told (saved, refused as a conflict, failed) and what it
// wrote, so the check afterwards can look for every saved operation in the database.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace soak {

enum class Outcome { Saved, Conflict, Failed };

/// One operation as the client saw it end.
struct Entry
{
    qint64 at = 0; // milliseconds since the epoch
    QString op;    // add, accessory, document, picture, edit, delete, transfer, repair,
                   // repairedit, operator, import
    Outcome outcome = Outcome::Failed;
    /// What identifies the write: codes, keys, tokens, versions (see the client for each kind).
    QStringList values;
};

/// Appends entries to a file, each flushed at once: a client that dies leaves what it was told.
class JournalWriter
{
public:
    explicit JournalWriter(const QString& path);
    bool isOpen() const { return m_file.isOpen(); }
    void write(const Entry& entry);

private:
    QFile m_file;
};

/// The entries of a journal file, in order; an unreadable line is skipped and counted.
QList<Entry> readJournal(const QString& path, int* unreadable = nullptr);

} // namespace soak
