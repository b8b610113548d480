#pragma once
#include "benchserver.h"

#include <QStringList>

namespace bench {

/// The main window's RefreshEquipmentList end to end on the register `settings` name against the
/// floor of its statement; with `typed` texts also the time from a keystroke in the search box
/// (the name field, each keystroke the next text) to the repainted grid. False when the figures
/// could not be taken.
bool benchRefresh(const db::ConnectionSettings& settings, const QString& label,
                  const StatementFloor& floor, const QStringList& typed);

} // namespace bench
