/*
 * Keeps one template, its dataset bindings and its last prepared pages together. load replaces the
 * template and clears the prepared pages; prepare lays the current template out again over the
 * bound datasets.
 */
#include "report.h"

#include "templatexml.h"

namespace report {

using namespace Qt::StringLiterals;

bool Report::load(const QString& path)
{
    // The path is remembered even when parts were skipped, and true comes only when nothing was.
    LoadResult result = readTemplate(path);
    m_fileName = path;
    m_template = std::move(result.tmpl);
    m_loadSkipped = result.skipped;
    m_prepared = PreparedReport{};
    return m_loadSkipped.isEmpty();
}

bool Report::save(const QString& path, QString* error)
{
    // An empty path saves to the last file name, which changes only after a successful write.
    const QString target = path.isEmpty() ? m_fileName : path;
    if (!writeTemplate(m_template, target, error))
        return false;
    m_fileName = target;
    return true;
}

bool Report::setMemoText(const QString& name, const QString& text)
{
    ReportObject* object = m_template.findObject(name);
    if (!object || object->kind != u"memo")
        return false;
    object->properties.insert(u"text"_s, text);
    return true;
}

void Report::registerDataset(const QString& userName, db::Dataset* dataset)
{
    m_data.bind(userName, dataset);
}

void Report::registerDataset(const QString& userName, std::shared_ptr<DataSource> source)
{
    m_data.bind(userName, std::move(source));
}

const PreparedReport& Report::prepare(const LayoutOptions& options)
{
    m_prepared = layoutReport(m_template, m_data, options);
    return m_prepared;
}

} // namespace report
