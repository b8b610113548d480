/*
 * Implements the row sources that reports read. DatasetSource forwards to a db::Dataset held
 * through a QPointer, so each method first checks for a destroyed or closed query and then reports
 * no rows, field -1 or a null value. TableSource serves rows from memory. DataRegistry maps names,
 * without regard to case, to shared sources and keeps the spelling each was bound under for
 * listing.
 */
#include "datasource.h"

#include "dataset.h"
#include "dberror.h"
#include "dblog.h"
#include "reportlog.h"

namespace report {

using namespace Qt::StringLiterals;

QString DatasetSource::prepareForUse()
{
    // There is nothing to do without a query, when it is already open, or when it has no SQL text;
    // an empty return means no error.
    if (!m_dataset || m_dataset->isOpen() || m_dataset->sql().trimmed().isEmpty())
        return {};
    try {
        m_dataset->open();
    } catch (const db::DbError& e) {
        // The caller shows the returned text with the report; the log keeps the statement too.
        db::logError(lcReport(), e, u"opening the dataset of a report");
        return e.message();
    }
    return {};
}

int DatasetSource::rowCount() const
{
    return m_dataset && m_dataset->isOpen() ? m_dataset->recordCount() : 0;
}

int DatasetSource::fieldIndex(const QString& name) const
{
    return m_dataset && m_dataset->isOpen() ? m_dataset->fieldIndex(name) : -1;
}

QVariant DatasetSource::value(int row, int column) const
{
    // rowCount is 0 for a closed query, so a closed query returns null values too.
    if (!m_dataset || row < 0 || row >= rowCount() || column < 0)
        return {};
    const db::Field field = m_dataset->cell(row, column);
    // Blob fields come back as their bytes rather than through asVariant.
    if (field.kind() == db::FieldKind::Blob)
        return field.asBytes();
    return field.asVariant();
}

int DatasetSource::currentRow() const
{
    // A negative record number is reported as row 0.
    return m_dataset ? std::max(m_dataset->recNo(), 0) : 0;
}

void DatasetSource::setCurrentRow(int row)
{
    // moveTo is called only when the row actually changes.
    if (m_dataset && m_dataset->recNo() != row)
        m_dataset->moveTo(row);
}

int TableSource::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        // The match ignores case; with duplicate field names the first one wins.
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant TableSource::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    // A column beyond the row's values gives a null QVariant.
    return m_rows.at(row).value(column);
}

void DataRegistry::bind(const QString& userName, db::Dataset* dataset)
{
    bind(userName, std::make_shared<DatasetSource>(dataset));
}

void DataRegistry::bind(const QString& userName, std::shared_ptr<DataSource> source)
{
    // Binding an existing name in any case replaces its source, and the newest spelling is the one
    // names() lists.
    const QString key = userName.toLower();
    m_sources.insert(key, std::move(source));
    m_names.insert(key, userName);
}

void DataRegistry::unbind(const QString& userName)
{
    m_sources.remove(userName.toLower());
    m_names.remove(userName.toLower());
}

DataSource* DataRegistry::find(const QString& userName) const
{
    // An unbound name yields an empty shared_ptr, so get() returns null.
    return m_sources.value(userName.toLower()).get();
}

QStringList DataRegistry::names() const
{
    QStringList names = m_names.values();
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace report
