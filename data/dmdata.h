#pragma once
// The data module: the one database connection, the two shared queries and the services every
// window uses to run its statements.

#include "connection.h"
#include "dataset.h"
#include "dbconnsettings.h"

#include <QObject>
#include <QString>

#include <optional>

class QComboBox;

namespace data {

/// Owns ADOcnn and the shared queries QryPub (statements) and QryTemp (single values, pick lists,
/// the log). Every service catches its own database errors, shows its message and returns a
/// neutral result, so no caller sees a database error. The services replace the whole SQL text of
/// their query; they are not re-entrant.
class TdmData : public QObject
{
    Q_OBJECT
public:
    explicit TdmData(QObject* parent = nullptr);
    ~TdmData() override;

    db::Connection ADOcnn;
    db::Dataset QryPub;
    db::Dataset QryTemp;
    /// The equipment list by department or by category that two report templates print.
    db::Dataset QryMain;
    /// False until the connection has been opened at start-up.
    bool IsConnected = false;

    /// The start-up's connection step: reads the DBconn keys of Config.ini, opens ADOcnn, drives
    /// the splash texts; on a failure asks about the set-up program and asks the program to end.
    /// The caller looks at IsConnected.
    void DataModuleCreate();
    /// Upgrades the seeded rows of the connected register (data::upgradeSchema); a failure is
    /// logged and the program goes on with the rows as they are.
    void upgradeRegister();

    /// "delete from <table> where F_ID = <id>" on QryPub.
    bool DeleteById(const QString& table, qint64 id);
    /// Deletes the list's current row from `table` (a table with row versions) unless another
    /// client wrote or deleted it since the list read it. A conflict is reported and, when the
    /// user wants it, the list re-read. True when the row was deleted.
    bool DeleteGuarded(const QString& table, db::Dataset& list);
    /// Runs a statement that returns no rows on QryPub.
    bool ExecSql(const QString& sql);
    /// The first column of the first row as text (empty when there is none or it is NULL).
    QString LookupText(const QString& sql);
    /// The first column of the first row as integer (0 when there is none or it is NULL).
    qint64 LookupInt(const QString& sql);
    /// Re-opens the query on the statement; on failure the query stays closed.
    bool OpenQuery(const QString& sql, db::Dataset& query);
    /// Re-runs the query with the statement and parameters it has (a detail list keeps its
    /// link to the master row); on failure the query stays closed.
    bool ReopenQuery(db::Dataset& query);
    /// Replaces the list's items by the non-blank first-column texts of the statement's rows,
    /// untrimmed; the typed text stays. A failing statement leaves the items as they were.
    void FillPickList(const QString& sql, QComboBox* list);
    /// FillPickList with the values of one code list of t_code ("usestatus", "unit", ...).
    void FillCodeList(const QString& listType, QComboBox* list);
    /// Writes one LogRec row for the current operator, now. Fails silently.
    void WriteLog(const QString& operation);
    /// Whether the current operator holds the right with this code ("101").
    bool HasRight(const QString& code);
};

/// The DBconn keys of Config.ini, the driver in its stored spelling; nothing when the file is there
/// but cannot be read, or names a driver the program does not know.
std::optional<app::DbConnSettings> ReadConnectionSettings(const app::IniFile& config);

/// The statement that lists the distinct, non-blank values of one code list of t_code.
QString codeListSql(const QString& listType);

/// Keeps an editor's drop-down list on a code list: its values are read again (FillCodeList)
/// every time the list receives the focus, so values added meanwhile appear.
void RefillCodeListOnEntry(QComboBox* list, const QString& listType);
/// The same for a drop-down list filled by its own statement.
void RefillPickListOnEntry(QComboBox* list, const QString& sql);

/// The data module of the running program; set by the start-up.
extern TdmData* dmData;

} // namespace data
