#pragma once

#include "eventfixture.h"

#include <QObject>

// The statistics lists: empty until "查询", the command enabling, the criteria against real
// rows, the count, and the title sort that leaves memo columns alone.
class TstStatistics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void emptyUntilQuery();
    void criteria_data();
    void criteria();
    void departmentPrefix();
    void titleSort();

private:
    eventtest::Fixture m_fx;
};
