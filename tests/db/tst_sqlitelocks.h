/*
 * Declares the SQLite lock tests; one of them is table-driven by how the file is disturbed.
 */
#pragma once
#include <QObject>

class TstSqliteLocks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void locksOutliveOtherDescriptorsOfTheFile_data();
    void locksOutliveOtherDescriptorsOfTheFile();
    void connectionsOfOneProcessShareTheirLocks();
    void writesAfterAReadOnlyConnectionLockedFirst();
};
