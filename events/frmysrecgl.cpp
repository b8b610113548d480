#include "frmysrecgl.h"

#include "frmysrecedit.h"

namespace events {

TfrmYSrecGL::TfrmYSrecGL(reg::TFrmMain* main, QWidget* parent)
    : EventRegister(EventKind::Acceptance, main, parent)
{
    setObjectName(QStringLiteral("frmYSrecGL"));
}

std::unique_ptr<EventEditor> TfrmYSrecGL::createEditor()
{
    return std::make_unique<TfrmYSrecEdit>(QryTable, mainWindow(), this);
}

} // namespace events
