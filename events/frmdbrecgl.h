#pragma once
// The transfer register.

#include "eventregister.h"

namespace events {

/// "设备调拨记录管理": the transfer records over a date range, with their editor TfrmDBrecEdit.
class TfrmDBrecGL : public EventRegister
{
    Q_OBJECT
public:
    explicit TfrmDBrecGL(reg::EquipmentHost* host, QWidget* parent = nullptr);

protected:
    std::unique_ptr<EventEditor> createEditor() override;
};

} // namespace events
