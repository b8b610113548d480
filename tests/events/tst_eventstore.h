#pragma once

#include "eventfixture.h"

#include <QObject>

// The event store without any window: the three kinds' records written and updated, the
// transfer's move of its equipment, and a transfer whose move fails writing nothing.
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

private:
    eventtest::Fixture m_fx;
};
