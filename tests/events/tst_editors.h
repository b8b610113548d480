#pragma once

#include "eventfixture.h"

#include <QObject>

// The three editors over their registers: saving each kind, the name check, the repair date,
// continuous adding, the navigator, the equipment picker, the transfer's equipment update with
// its rollback and with a second client, and a save whose refresh fails after the commit.
class TstEditors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void saveEachKind_data();
    void saveEachKind();
    void nameRequired();
    void repairDate_data();
    void repairDate();
    void repairPrice_data();
    void repairPrice();
    void continuousAddAndNavigator();
    void pickEquipment_data();
    void pickEquipment();
    void transferMovesEquipment();
    void transferWithoutCodeMovesNothing_data();
    void transferWithoutCodeMovesNothing();
    void transferFailureChangesNothing_data();
    void transferFailureChangesNothing();
    void concurrentTransfers();
    void refreshFailsAfterCommit_data();
    void refreshFailsAfterCommit();

private:
    eventtest::Fixture m_fx;
};
