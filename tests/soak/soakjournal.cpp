/*
 * Writes and reads a soak client's journal as tab-separated UTF-8 lines: the time in milliseconds,
 * the operation, the outcome word, then the values. JournalWriter opens its file for append in the
 * constructor and writes and flushes one line per call. readJournal splits each line back into an
 * Entry, turning the outcome word back into an Outcome with the same words outcomeName produces.
 */
#include "soakjournal.h"

namespace soak {

namespace {

// Saved and Conflict get their own words; Failed breaks out to "failed", the word readJournal
// takes by default.
QString outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Saved: return QStringLiteral("saved");
    case Outcome::Conflict: return QStringLiteral("conflict");
    case Outcome::Failed: break;
    }
    return QStringLiteral("failed");
}

} // namespace

JournalWriter::JournalWriter(const QString& path) : m_file(path)
{
    // Append keeps lines already at the path; a failed open only warns, and isOpen then reports
    // false.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        qWarning("cannot write the journal %s: %s", qPrintable(path),
                 qPrintable(m_file.errorString()));
}

void JournalWriter::write(const Entry& entry)
{
    // Values are codes and tokens of our own making: no tabs or line breaks in them.
    const QStringList fields =
        QStringList{QString::number(entry.at), entry.op, outcomeName(entry.outcome)} + entry.values;
    m_file.write(fields.join(u'\t').toUtf8() + '\n');
    m_file.flush();
}

QList<Entry> readJournal(const QString& path, int* unreadable)
{
    QList<Entry> entries;
    int bad = 0;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!file.atEnd()) {
            // chopped(1) drops the newline that write puts after each line.
            const QString line = QString::fromUtf8(file.readLine()).chopped(1);
            const QStringList fields = line.split(u'\t');
            // Without at least a time, an operation and an outcome the line is unreadable; an
            // empty line, for example, splits into one field and is counted here.
            if (fields.size() < 3) {
                ++bad;
                continue;
            }
            Entry e;
            // A time that is not a number reads as 0 instead of making the line unreadable.
            e.at = fields[0].toLongLong();
            e.op = fields[1];
            e.outcome = fields[2] == u"saved"      ? Outcome::Saved
                        : fields[2] == u"conflict" ? Outcome::Conflict
                                                   : Outcome::Failed;
            // mid(3) is empty for a line with exactly three fields.
            e.values = fields.mid(3);
            entries.append(e);
        }
    }
    // If the file cannot be opened, bad stays 0, so a missing journal gives an empty list and a
    // count of 0.
    if (unreadable)
        *unreadable = bad;
    return entries;
}

} // namespace soak
