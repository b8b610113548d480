#pragma once

#include "eventfixture.h"

#include <QObject>

// The event store without any window: the three kinds' records written and updated, the
// transfer's move of its equipment, a transfer whose move fails writing nothing, a second
// client's save of a record changed meanwhile refused, and two transfers of one piece of
// equipment at once.
class TstEventStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void recordsOfEachKind();
    void transferMovesEquipment_data();
    void transferMovesEquipment();
    void failedMoveWritesNoRecord();
    void secondSaveRefused_data();
    void secondSaveRefused();
    void transferMovesEquipmentVersion();
    void newestTransferShown();

private:
    eventtest::Fixture m_fx;
};
