#pragma once

#include <QObject>

// Several client processes on one PostgreSQL register, each running the real stores in a random
// mix, the server restarted once in the middle; afterwards every operation a client was told
// was saved is in the database, no detail row lies under another record's key, every equipment
// shows its last committed transfer, no link key is shared and no client crashed.
// EQ_SOAK_SECONDS (default 40) and EQ_SOAK_CLIENTS (default 6) make a longer or larger run.
class TstSoak : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clientsKeepWhatTheyWereTold();
};
