/*
 * Declares the Qt Test slots that exercise the data-clearing window.
 */
#pragma once
#include <QObject>

class TstDataClear : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void equipmentBoxTicksItsDetails();
    void clear_data();
    void clear();
    void failureChangesNothing();
};
