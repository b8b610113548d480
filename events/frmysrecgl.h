#pragma once
// The acceptance register.

#include "eventregister.h"

namespace events {

/// "设备验收记录管理": the acceptance records over a date range, with their editor TfrmYSrecEdit.
class TfrmYSrecGL : public EventRegister
{
    Q_OBJECT
public:
    explicit TfrmYSrecGL(reg::EquipmentHost* host, QWidget* parent = nullptr);

protected:
    std::unique_ptr<EventEditor> createEditor() override;
};

} // namespace events
