#pragma once
#include "connection.h"

#include <QString>

namespace bench {

/// The grid export of the main list of the register `settings` name against the floor: the same
/// cells, with the same formats, written through bare libxlsxwriter. False when the figures
/// could not be taken.
bool benchExport(const db::ConnectionSettings& settings, const QString& label);

} // namespace bench
