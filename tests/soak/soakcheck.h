#pragma once
// What the soak test checks once its clients have ended: the journals against the database.

#include "soakjournal.h"

#include <QList>
#include <QStringList>

namespace db {
class Connection;
}

namespace soak {

/// The soak's figures. The counts below `failed` are faults and must be 0.
struct Figures
{
    int clients = 0;
    int operations = 0; // every journaled operation
    int saved = 0;
    int conflicts = 0;
    int failed = 0;
    int restarts = 0;
    int lost = 0;           // reported saved, not in the database
    int misfiled = 0;       // a detail row under another record's key
    int orphaned = 0;       // a detail row of a record that is gone
    int staleTransfers = 0; // equipment not showing its last committed transfer
    int sharedLinkKeys = 0;
    int crashed = 0;
    int unreadableLines = 0;
    QStringList problems; // the first few faults, for the failure message
};

/// Checks every journaled saved operation against the database and the rows against one
/// another, adding to `figures`. Throws db::DbError.
void checkDatabase(db::Connection& connection, const QList<QList<Entry>>& journals,
                   Figures& figures);

/// The figures as one line.
QString summary(const Figures& figures);

} // namespace soak
