/*
 * Decides whether a tree picker may offer editing commands, from the operator's name and the
 * host's command rights.
 */
#include "equipmenthost.h"

#include "appvalues.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace reg {

bool mayEditTree(const EquipmentHost* host, const QString& manageAction)
{
    if (app::CurrentOperator.toLower() == u"admin"_s)
        return true;
    return host && host->mayRunCommand(manageAction);
}

} // namespace reg
