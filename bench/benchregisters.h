#pragma once
#include <QString>

namespace bench {

/// Opening each event register over one month of a table of 100k event records, end to end
/// through the register window, against the floor of its statement. False when the figures
/// could not be taken.
bool benchRegisterOpen(const QString& folder);

} // namespace bench
