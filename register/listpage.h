#pragma once
// The list page of the equipment browser: the code list it shows for each kind.

#include <QString>

namespace reg {

/// The statement of the list page for its kind (1 status, 2 users, 3 operators); empty otherwise.
QString listPageSql(int kind);

/// The value-column title of the list page for its kind.
QString listPageTitle(int kind);

} // namespace reg
