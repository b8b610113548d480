/*
 * Registers acceptance events. When the base class asks for an editor, it builds a TfrmYSrecEdit
 * over its own QryTable with the same equipment host.
 */
#include "frmysrecgl.h"

#include "frmysrecedit.h"

namespace events {

TfrmYSrecGL::TfrmYSrecGL(reg::EquipmentHost* host, QWidget* parent)
    : EventRegister(EventKind::Acceptance, host, parent)
{
    setObjectName(QStringLiteral("frmYSrecGL"));
}

std::unique_ptr<EventEditor> TfrmYSrecGL::createEditor()
{
    return std::make_unique<TfrmYSrecEdit>(QryTable, equipmentHost(), this);
}

} // namespace events
