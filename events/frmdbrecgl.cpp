/*
 * The transfer register, whose editor is built on the register's QryTable and host and returned
 * for the caller to own.
 */
#include "frmdbrecgl.h"

#include "frmdbrecedit.h"

namespace events {

TfrmDBrecGL::TfrmDBrecGL(reg::EquipmentHost* host, QWidget* parent)
    : EventRegister(EventKind::Transfer, host, parent)
{
    setObjectName(QStringLiteral("frmDBrecGL"));
}

std::unique_ptr<EventEditor> TfrmDBrecGL::createEditor()
{
    return std::make_unique<TfrmDBrecEdit>(QryTable, equipmentHost(), this);
}

} // namespace events
