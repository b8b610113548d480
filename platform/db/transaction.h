#pragma once
// Running a piece of work as one transaction on the connection.

#include "connection.h"
#include "dberror.h"

namespace db {

/// Runs `work` in a transaction of its own: committed when it returns, rolled back when it
/// throws, and the DbError goes on to the caller. A commit that fails leaves no transaction
/// open behind it on the database either.
template <typename Work>
void runInTransaction(Connection& connection, Work&& work)
{
    connection.begin();
    try {
        work();
    } catch (...) {
        connection.rollback();
        throw;
    }
    try {
        connection.commit();
    } catch (const DbError&) {
        // The connection counts the transaction as ended; the database may still hold it.
        try {
            connection.exec(QStringLiteral("rollback"));
        } catch (const DbError&) {
            // Nothing was left open.
        }
        throw;
    }
}

} // namespace db
