#pragma once
// The rows of one code list as the code-list window edits them: read from t_code, changed in
// memory and sent to the database as one batch.

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace db {
class Connection;
class Dataset;
} // namespace db

namespace codes {

/// The widest name t_code.F_name holds; longer names end up in nvarchar(50) columns elsewhere.
inline constexpr int CodeNameWidth = 50;

/// One t_code row with the values it was read with.
struct CodeRow
{
    qint64 id = 0; // 0 for a row not yet stored
    QString type;
    QString name;
    bool nameNull = false;
    QString readType;
    QString readName;
    bool readNameNull = false;
};

/// The grid's rows of one list type with a batch of pending changes: edits, appended and deleted
/// rows stay in memory until send() writes them in one transaction. The only column is F_Name,
/// editable only while the window is in its edit state.
class CodeListTable : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CodeListTable(QObject* parent = nullptr);

    /// Takes the rows the query read (F_ID, F_type, F_name) as the last-read state; pending
    /// changes are dropped. A closed query gives an empty list.
    void load(const db::Dataset& query);

    void setTitle(const QString& title);
    QString title() const { return m_title; }
    void setEditable(bool on);
    bool isEditable() const { return m_editable; }

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const CodeRow& row(int position) const { return m_rows.at(position); }
    QStringList names() const;

    /// Appends an empty row; its position.
    int appendRow();
    void setName(int position, const QString& name);
    /// Removes the row from the list; a stored row is deleted when the batch is sent.
    void deleteRow(int position);
    /// Gives every row the list type.
    void stamp(const QString& type);
    /// Drops every pending change: the rows as last read.
    void revert();
    bool hasPendingChanges() const;

    /// Why the pending changes cannot be sent (empty when they can): a typed name too long for
    /// the column, with the position of its row.
    QString problem(int* position = nullptr) const;
    /// The statements that send the batch; every appended row is stored, a blank one too.
    QStringList batchStatements() const;
    /// Sends the batch in one transaction; a renamed row that another client changed or deleted
    /// in the meantime fails the whole batch. Throws db::DbError; the changes stay pending then.
    void send(db::Connection& connection) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Statement
    {
        QString sql;
        QString conflictName; // set when the statement must change a row
    };
    QList<Statement> statements() const;
    bool renamed(const CodeRow& r) const;

    QList<CodeRow> m_rows;
    QList<CodeRow> m_read;
    QList<qint64> m_deleted;
    QString m_title;
    bool m_editable = false;
};

} // namespace codes
