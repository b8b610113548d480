#pragma once
// eqadmin run as a program: on a sample register in a fresh database, with its own Config.ini.

#include "connection.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class TstEqadmin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void commandLine_data();
    void commandLine();
    void wrongPasswordIsLoggedAndRefused();
    void operatorRunsOnlyWhatItsRightsAllow();
    void unreachableDatabase();
    void backupRestoreRoundTrip();
    void unsoundBackupIsRefused_data();
    void unsoundBackupIsRefused();
    void checkFindsPlantedFaults_data();
    void checkFindsPlantedFaults();
    void checkReportsWhatTheDatabaseFindsDamaged();
    void importListsEveryBadCell();
    void importIsAllOrNothing();
    void unreadableWorkbookIsRefused_data();
    void unreadableWorkbookIsRefused();
    void exportReadsBack();
    void sampleWorkbooksImportAndExport_data();
    void sampleWorkbooksImportAndExport();

private:
    struct Run
    {
        int code = -1;
        QString out;
        QString err;
    };
    /// Runs eqadmin with the test's Config.ini as "admin" (password empty) unless the arguments
    /// say otherwise; `password` nothing leaves EQ_PASSWORD unset.
    Run run(QStringList arguments, const std::optional<QString>& password = QString(),
            const QString& operatorName = QStringLiteral("admin"));
    QString path(const QString& name) const;
    /// Every row of every register table as text, by table.
    QStringList dump();
    qint64 count(const QString& sql);

    std::unique_ptr<QTemporaryDir> m_dir;
    db::ConnectionSettings m_settings;
    std::unique_ptr<db::Connection> m_db;
};
