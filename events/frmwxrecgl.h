#pragma once
// The maintenance register.

#include "eventregister.h"

namespace events {

/// "设备维修记录管理": the maintenance records over a date range, with their editor TfrmWXrecEdit.
class TfrmWXrecGL : public EventRegister
{
    Q_OBJECT
public:
    explicit TfrmWXrecGL(reg::EquipmentHost* host, QWidget* parent = nullptr);

protected:
    std::unique_ptr<EventEditor> createEditor() override;
};

} // namespace events
