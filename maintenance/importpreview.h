#pragma once
// The rows an import is about to insert: filled from a worksheet through the mapping, corrected
// by the user, then inserted into the target table in one transaction.

#include "importconvert.h"
#include "importmapping.h"
#include "workbookreader.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariant>

#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace maint {

/// How a fill ended: false with the worksheet column that could not be read or converted.
struct FillOutcome
{
    bool ok = true;
    QString failedColumn;
};

/// A worksheet cell the import cannot take, or a mapped heading the worksheet lacks.
struct BadCell
{
    int sheetRow = 0; // as the spreadsheet numbers it; 1, the headings, for a missing column
    QString heading;
    QString value; // the cell as text
    QString reason;
};

/// The preview: one column per mapping row (titled with its display name), one row per worksheet
/// row. Each cell holds the value the target column will store (an invalid QVariant = NULL).
/// Edits are converted like worksheet cells; an edit the column cannot store is refused.
class ImportPreview : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ImportPreview(QObject* parent = nullptr);

    /// Empties the preview and gives it one column per mapping row of the target table.
    void reset(const QString& targetTable, const QList<ImportField>& mapping);

    /// Replaces the rows by the worksheet's, through the mapping given to reset(). Every
    /// worksheet row gives a row as long as any column is mapped. On a heading that the
    /// worksheet lacks (or holds twice) or a value its column cannot store, the fill stops: the
    /// rows before stay and the preview counts as incomplete. `progress` hears each row's number.
    FillOutcome fill(const sheet::Worksheet& sheet,
                     const std::function<void(int row)>& progress = {});

    /// Every cell that fill() would stop at, in worksheet order: each mapped heading that the
    /// worksheet lacks or holds twice, else each cell its column cannot store. Empty when the
    /// whole worksheet can be filled.
    QList<BadCell> badCells(const sheet::Worksheet& sheet) const;

    /// False after a fill that stopped early: such a preview is not to be imported.
    bool isComplete() const { return m_complete; }

    const QString& targetTable() const { return m_table; }
    const TargetColumn& targetColumn(int column) const { return m_columns.at(column).target; }
    const QString& displayName(int column) const { return m_columns.at(column).displayName; }
    const QVariant& value(int row, int column) const { return m_rows[std::size_t(row)][column]; }
    /// The number the spreadsheet gives the row's worksheet row (the headings are row 1).
    int sheetRow(int row) const { return m_sheetRows.at(row); }
    /// The preview column filling the target column of that name (compared without case) and
    /// written by the insert; -1 when there is none.
    int writtenColumn(const QString& field) const;

    /// Sets one column of the given rows to the text; false (nothing changed) when the column
    /// cannot store it.
    bool setColumnText(const QList<int>& rows, int column, const QString& text);
    /// Removes the given rows (any order, duplicates allowed).
    void removeRowList(QList<int> rows);

    /// The columns the insert writes: the mapped ones and any other a value was typed into.
    QList<int> insertColumns() const;
    /// "insert into <table>(<columns>) values" followed by `rowCount` groups of parameters
    /// :v0, :v1, ... in row order.
    QString insertSql(const QList<int>& columns, int rowCount) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    /// A mapped preview column and the worksheet column feeding it: -1 when the worksheet lacks
    /// its heading or holds it twice (`repeated`).
    struct Feed
    {
        int column;
        qsizetype sheetColumn;
        bool repeated;
    };
    QList<Feed> feedsFrom(const sheet::Worksheet& sheet) const;

    struct Column
    {
        TargetColumn target;
        QString displayName;
        QString sheetColumn;
        bool written = false; // mapped, or typed into
    };

    QString m_table;
    QList<Column> m_columns;
    std::vector<QList<QVariant>> m_rows;
    QList<int> m_sheetRows; // beside m_rows
    bool m_complete = true;
};

/// Inserts every preview row into its target table and gives each new equipment record its link
/// key (F_cltID = F_ID), all in one transaction: on any failure nothing stays and the DbError
/// goes on to the caller.
void InsertPreviewRows(db::Connection& connection, const ImportPreview& preview);

/// A worksheet as the wizard's read-only grid shows it: the column names, the rows as text.
class WorksheetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setSheet(const sheet::Worksheet* sheet, const QStringList& columnNames);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const sheet::Worksheet* m_sheet = nullptr;
    QStringList m_names;
};

} // namespace maint
