#pragma once
#include "dialect.h"
#include "rowstore.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

struct sqlite3;
struct pg_conn;

namespace db {

class Backend_;

/// Where to connect. For SQLite `database` is the path of the database file.
struct ConnectionSettings
{
    Backend backend = Backend::Sqlite;
    QString server; // host[:port] (PostgreSQL), ODBC server (SQL Server); unused for SQLite
    QString database;
    QString user;
    QString password;
};

/// Named parameter values, looked up without regard to case.
class Params
{
public:
    void set(const QString& name, const QVariant& value) { m_values.insert(name.toLower(), value); }
    bool contains(const QString& name) const { return m_values.contains(name.toLower()); }
    QVariant value(const QString& name) const { return m_values.value(name.toLower()); }
    void clear() { m_values.clear(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    /// The value under `lowerName`, a name already in lower case; null when there is none. For
    /// callers that look the same names up in many rows.
    const QVariant* findLowered(const QString& lowerName) const
    {
        const auto it = m_values.constFind(lowerName);
        return it == m_values.cend() ? nullptr : &*it;
    }

private:
    QHash<QString, QVariant> m_values;
};

/// The one database connection of the program. Statements are written in the program's own
/// dialect and translated for the backend; ":name" parameters are bound by name. Failures
/// throw DbError. A PostgreSQL connection that was lost is re-established before the next
/// statement, so the program works again once the server is back.
class Connection : public QObject
{
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    void open(const ConnectionSettings& settings);
    void close();
    bool isOpen() const;
    const ConnectionSettings& settings() const { return m_settings; }
    const Dialect& dialect() const { return *m_dialect; }
    Backend backend() const { return m_settings.backend; }

    /// Runs statements that return no rows; the number of rows they changed.
    qint64 exec(const QString& sql, const Params& params = {});
    /// Runs one statement that returns no rows once for each of `runs`, prepared once where the
    /// backend allows: `valuesOf(i)` gives the values of run i in the order in which the
    /// statement's parameters appear. The bulk path of imports.
    void execEach(const QString& sql, int runs,
                  const std::function<QVariantList(int run)>& valuesOf);
    /// Runs an "insert into T(...) values(...)" statement with named parameters once for each
    /// row of values. On PostgreSQL many rows go into one multi-row insert, one round trip per
    /// batch; elsewhere the statement is prepared once and run per row.
    void insertRows(const QString& insertSql, const QList<Params>& rows);
    /// Runs a query and loads all its rows into `rows`.
    void fetch(const QString& sql, const Params& params, RowStore& rows);

    /// The key the database gave the row this connection inserted last into a table with an
    /// identity column. It is kept per session, so other clients' inserts never change it; read
    /// it in the inserting transaction. Throws DbError when there is none.
    qint64 lastInsertId();

    void begin();
    /// Commits; when the database refuses, its transaction is rolled back and DbError thrown.
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    /// The native handles, for the per-backend maintenance operations (backup, compaction).
    sqlite3* sqliteHandle() const;
    pg_conn* postgresHandle() const;
    QString qtConnectionName() const { return m_qtName; }

private:
    /// The statement as the backend takes it: translated, its ":name" parameters turned into the
    /// backend's placeholders; `names` gets the parameters in the order they appear.
    QString backendText(const QString& sql, QStringList& names) const;
    /// backendText with the parameters' values taken from `params`, in that order.
    QString prepare(const QString& sql, const Params& params, QVariantList& values) const;
    /// Runs one backend call for `sql`; a DbError it throws names `sql`, and a lost connection
    /// ends the transaction this side holds open.
    template <typename Call> auto onBackend(const QString& sql, Call&& call);

    /// A multi-row insert of one size as the backend takes it: its text and, for each of its
    /// parameters in order, the row of the batch and the lower-case name of the value there.
    struct RowBatch
    {
        QString text;
        QList<std::pair<int, QString>> slots;
    };
    /// The multi-row form of `insertSql` for `rows` rows, made once and kept: a batch statement
    /// of thousands of parameters takes longer to make than to send.
    const RowBatch& rowBatch(const QString& insertSql, int rows);

    ConnectionSettings m_settings;
    std::unique_ptr<Dialect> m_dialect;
    std::unique_ptr<Backend_> m_impl;
    QString m_qtName;
    bool m_inTransaction = false;
    QHash<QString, RowBatch> m_rowBatches; // by statement and number of rows
};

} // namespace db
