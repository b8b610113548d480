#pragma once
// One soak client: a program of its own on the shared PostgreSQL register that runs the real
// stores in a random mix for a bounded time and journals what each was told.

#include "connection.h"
#include "dataset.h"
#include "soakjournal.h"

#include <QRandomGenerator>
#include <QStringList>

#include <functional>

namespace soak {

class SoakClient
{
public:
    SoakClient(int number, quint32 seed, const QString& journalPath);

    /// Connects (waiting up to a minute for the server), then works until `seconds` have
    /// passed. The program's exit code: 0, or 2 when it never got a connection.
    int run(const db::ConnectionSettings& settings, int seconds);

private:
    /// Runs one operation; `work` fills in what identifies the write and returns false when it
    /// found nothing to work on (then nothing is journaled).
    void attempt(const QString& op, const std::function<bool(QStringList& values)>& work);
    QString nextToken(QChar kind);
    /// Reads a random row of the table into m_read, mostly one of its first rows; false when
    /// the table is empty.
    bool readRandomRow(const QString& table);

    void addEquipment();
    void editEquipment();
    void deleteOwnEquipment();
    void transfer();
    void addRepair();
    void editRepair();
    void saveOperator();
    void importRows();

    int m_number;
    int m_serial = 0;
    QRandomGenerator m_random;
    JournalWriter m_journal;
    db::Connection m_connection;
    db::Dataset m_query{&m_connection};
    db::Dataset m_read{&m_connection};
    QStringList m_own; // codes of the equipment this client added and has not deleted
};

} // namespace soak
