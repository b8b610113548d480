#pragma once
// The check of a register database: the database's own check of its files, then what the
// register's windows rely on and the database does not enforce.

#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace maint {

/// One fault the check found.
struct CheckFinding
{
    enum class Kind {
        Integrity,       // the database's own check reports damage
        OrphanDetail,    // an accessory, document or picture whose link key names no equipment
        SharedLinkKey,   // several pieces of equipment under one link key
        UnknownTreePath, // a category or department path that matches no tree node
        TextTooLong,     // a text longer than its column's width
    };
    Kind kind;
    QString text; // one line for the user
};

/// Runs every check and returns what it found, empty for a sound register. Throws db::DbError
/// when a check cannot run.
QList<CheckFinding> CheckRegister(db::Connection& connection);

} // namespace maint
