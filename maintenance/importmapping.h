#pragma once
// The import's mapping: which worksheet column feeds which column of the target table.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

namespace maint {

/// One row of cfg_import offered for the target table.
struct ImportField
{
    QString targetField; // S_Field: the column of the target table
    QString displayName; // F_FieldName: what the user calls that column
    QString sheetColumn; // F_Field: the worksheet heading feeding it; empty = not imported
};

/// The statement that reads the offered mapping rows of the target table.
QString importMappingSql(const QString& targetTable);

/// Reads the mapping of the target table through the data module, in the order the database
/// gives it; false after the data module reported a failure.
bool LoadImportMapping(const QString& targetTable, QList<ImportField>& fields);

/// The mapping as the wizard's grid shows it: "源字段名" (read-only) and "对应的Excel字段",
/// which takes any worksheet heading or nothing. Changes stay in the model for this import.
class ImportMappingModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    enum Column { DisplayNameColumn, SheetColumnColumn };

    void setFields(const QList<ImportField>& fields);
    const QList<ImportField>& fields() const { return m_fields; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<ImportField> m_fields;
};

} // namespace maint
