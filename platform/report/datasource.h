#pragma once
// The rows a template reads, looked up by the user name the template gives its datasets.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "dataset.h"

namespace report {

/// Rows with named fields and a current row, as the layout reads them.
class DataSource
{
public:
    virtual ~DataSource() = default;
    /// Called before a run reads the rows; opens a closed query. Returns an error text or "".
    virtual QString prepareForUse() { return {}; }
    virtual int rowCount() const = 0;
    /// Index of the field, without regard to case; -1 when there is none.
    virtual int fieldIndex(const QString& name) const = 0;
    virtual QVariant value(int row, int column) const = 0;
    virtual int currentRow() const = 0;
    /// Moves the current row, so that queries that follow this one as master re-run.
    virtual void setCurrentRow(int row) = 0;
};

/// A db::Dataset as it stands. The binding never outlives the query: once the query is
/// destroyed (its window closed) the source has no rows.
class DatasetSource : public DataSource
{
public:
    explicit DatasetSource(db::Dataset* dataset) : m_dataset(dataset) {}

    QString prepareForUse() override;
    int rowCount() const override;
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int column) const override;
    int currentRow() const override;
    void setCurrentRow(int row) override;
    bool isBound() const { return !m_dataset.isNull(); }

private:
    QPointer<db::Dataset> m_dataset;
};

/// Rows held in memory: for computed data and for tests.
class TableSource : public DataSource
{
public:
    TableSource(QStringList fields, QList<QVariantList> rows)
        : m_fields(std::move(fields)),
          m_rows(std::move(rows))
    {}

    int rowCount() const override { return int(m_rows.size()); }
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int column) const override;
    int currentRow() const override { return m_current; }
    void setCurrentRow(int row) override { m_current = row; }

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
    int m_current = 0;
};

/// Datasets by user name (without regard to case). A name that is not bound has no rows.
class DataRegistry
{
public:
    void bind(const QString& userName, db::Dataset* dataset);
    void bind(const QString& userName, std::shared_ptr<DataSource> source);
    void unbind(const QString& userName);
    /// The source bound to that name, or null.
    DataSource* find(const QString& userName) const;
    QStringList names() const;

private:
    QHash<QString, std::shared_ptr<DataSource>> m_sources; // by lower-case name
    QHash<QString, QString> m_names;                       // lower-case → as registered
};

/// Moves a source's current row for a run and puts it back afterwards.
class CurrentRowGuard
{
public:
    explicit CurrentRowGuard(DataSource* source)
        : m_source(source),
          m_saved(source ? source->currentRow() : 0)
    {}
    ~CurrentRowGuard()
    {
        if (m_source && m_source->rowCount() > 0)
            m_source->setCurrentRow(m_saved);
    }
    CurrentRowGuard(const CurrentRowGuard&) = delete;
    CurrentRowGuard& operator=(const CurrentRowGuard&) = delete;

private:
    DataSource* m_source;
    int m_saved;
};

} // namespace report
