/*
 * Declares the maintenance tests: SQL Server statement text, the kill procedure, and SQLite and
 * PostgreSQL backup and restore.
 */
#pragma once
#include <QObject>

class TstMaintenanceOps : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sqlServerStatements_data();
    void sqlServerStatements();
    void sqlServerKillProcedure();
    void backupIsAConsistentSelfContainedCopy();
    void restoreRefusesAnotherTextEncoding();
    void saveDuringRestoreIsRefused();
};
