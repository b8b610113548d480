#include "frmwxrecgl.h"

#include "frmwxrecedit.h"

namespace events {

TfrmWXrecGL::TfrmWXrecGL(reg::TFrmMain* main, QWidget* parent)
    : EventRegister(EventKind::Maintenance, main, parent)
{
    setObjectName(QStringLiteral("frmWXrecGL"));
}

std::unique_ptr<EventEditor> TfrmWXrecGL::createEditor()
{
    return std::make_unique<TfrmWXrecEdit>(QryTable, mainWindow(), this);
}

} // namespace events
