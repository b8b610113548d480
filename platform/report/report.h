#pragma once
// The report component a window owns: one loaded template, its datasets, its prepared pages.

#include "datasource.h"
#include "displaylist.h"
#include "layout.h"
#include "reportmodel.h"

#include <QStringList>

namespace report {

/// Loads a template, lets the caller fill memo texts and bind datasets by user name, and
/// prepares the pages the preview shows. A missing template file gives an empty report and no
/// complaint; what a damaged template lost is listed by skipped().
class Report
{
public:
    /// Replaces the template with the file's; true when the file was read without loss.
    bool load(const QString& path);
    /// Writes the template to the file it came from (or `path`), keeping the old file whole
    /// when writing fails.
    bool save(const QString& path, QString* error);
    const QString& fileName() const { return m_fileName; }

    Template& tmpl() { return m_template; }
    const Template& tmpl() const { return m_template; }
    void setTemplate(const Template& tmpl) { m_template = tmpl; }

    ReportObject* findObject(const QString& name) { return m_template.findObject(name); }
    /// Replaces the whole text of the memo of that name; false (and nothing done) when the
    /// template has no such memo.
    bool setMemoText(const QString& name, const QString& text);

    /// Binds a user name to a query; the binding ends by itself when the query is destroyed.
    void registerDataset(const QString& userName, db::Dataset* dataset);
    void registerDataset(const QString& userName, std::shared_ptr<DataSource> source);
    void unregisterDataset(const QString& userName) { m_data.unbind(userName); }
    DataSource* dataset(const QString& userName) const { return m_data.find(userName); }
    DataRegistry& data() { return m_data; }

    /// Lays the template out over the bound datasets.
    const PreparedReport& prepare(const LayoutOptions& options = {});
    const PreparedReport& prepared() const { return m_prepared; }

    /// What the last load left out and what the last prepare could not find.
    QStringList skipped() const { return m_loadSkipped + m_prepared.problems; }
    /// What the last load could not read: unknown parts (kept for saving) and damage.
    const QStringList& loadSkipped() const { return m_loadSkipped; }

private:
    QString m_fileName;
    Template m_template;
    DataRegistry m_data;
    PreparedReport m_prepared;
    QStringList m_loadSkipped;
};

} // namespace report
