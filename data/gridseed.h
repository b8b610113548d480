#pragma once
// The cfg_Grid rows a new register starts with, and the alignment codes those rows store.

#include <Qt>

namespace db {
class Connection;
}

namespace data {

/// Inserts one cfg_Grid row per designed column of every grid the windows design.
void seedGridLayouts(db::Connection& connection);

/// Brings the rows an earlier seed wrote up to the present one where no user has changed them:
/// money columns first seeded as "0.00" show "#,##0.00". Running it again changes nothing.
/// Throws db::DbError.
void upgradeGridLayouts(db::Connection& connection);

/// The F_Alignment code of a column's alignment: 0 left, 1 centre, 2 right.
int alignmentCode(Qt::Alignment alignment);

} // namespace data
