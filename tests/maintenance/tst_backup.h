/*
 * Declares the slots of a Qt Test object; QtTest runs each private slot as a test function, and a
 * slot with a matching _data slot runs once for each row that the _data slot adds.
 */
#pragma once
#include <QObject>

class TstBackup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fileNameAndSchedule_data();
    void fileNameAndSchedule();
    void handBackupReplacesTheDaysFile();
    void backupFolder_data();
    void backupFolder();
    void autoBackupOncePerDay();
    void mainWindowRunsTheBackupWhenDue_data();
    void mainWindowRunsTheBackupWhenDue();
    void autoBackupWithUnusableFolder_data();
    void autoBackupWithUnusableFolder();
    void restoreCancelPaths_data();
    void restoreCancelPaths();
    void restoreRoundTrip();
    void restoreAndRestart();
    void restoreRefusesAWrongFile_data();
    void restoreRefusesAWrongFile();
    void restoreWhileAnotherClientWorks();
    void compaction();
    void saveOptions_data();
    void saveOptions();
    void saveOptionsThatCannotBeWritten_data();
    void saveOptionsThatCannotBeWritten();
    void selectFolder();
};
