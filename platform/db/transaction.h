#pragma once
// Running a piece of work as one transaction on the connection.

#include "connection.h"
#include "dberror.h"

namespace db {

/// Runs `work` in a transaction of its own: committed when it returns, rolled back when it
/// throws, and the DbError goes on to the caller.
template <typename Work> void runInTransaction(Connection& connection, Work&& work)
{
    connection.begin();
    try {
        work();
    } catch (...) {
        connection.rollback();
        throw;
    }
    connection.commit();
}

} // namespace db
