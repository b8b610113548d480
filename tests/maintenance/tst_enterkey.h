#pragma once
#include <QObject>

class TstEnterKey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Enter in a box of a maintenance window moves on and presses no button.
    void enterMovesOn_data();
    void enterMovesOn();
};
