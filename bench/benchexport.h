#pragma once
#include <QString>

namespace bench {

/// The grid export of the main list of the register at `path` against the floor: the same
/// cells, with the same formats, written through bare libxlsxwriter. False when the figures
/// could not be taken.
bool benchExport(const QString& path, const QString& label);

} // namespace bench
