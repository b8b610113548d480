#pragma once
// The commands of eqadmin, each on the engine the windows use for the same work.

#include "adminrequest.h"

namespace data {
class TdmData;
}

namespace admin {

/// Runs the request's command on the connected data module for the logged-in operator.
Outcome runCommand(data::TdmData& dm, const Request& request);

} // namespace admin
