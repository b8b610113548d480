#include "frmdbrecgl.h"

#include "frmdbrecedit.h"

namespace events {

TfrmDBrecGL::TfrmDBrecGL(reg::TFrmMain* main, QWidget* parent)
    : EventRegister(EventKind::Transfer, main, parent)
{
    setObjectName(QStringLiteral("frmDBrecGL"));
}

std::unique_ptr<EventEditor> TfrmDBrecGL::createEditor()
{
    return std::make_unique<TfrmDBrecEdit>(QryTable, mainWindow(), this);
}

} // namespace events
