/*
 * The maintenance register; createEditor hands the register's QryTable and host to a new
 * TfrmWXrecEdit that the caller owns.
 */
#include "frmwxrecgl.h"

#include "frmwxrecedit.h"

namespace events {

TfrmWXrecGL::TfrmWXrecGL(reg::EquipmentHost* host, QWidget* parent)
    : EventRegister(EventKind::Maintenance, host, parent)
{
    setObjectName(QStringLiteral("frmWXrecGL"));
}

std::unique_ptr<EventEditor> TfrmWXrecGL::createEditor()
{
    return std::make_unique<TfrmWXrecEdit>(QryTable, equipmentHost(), this);
}

} // namespace events
