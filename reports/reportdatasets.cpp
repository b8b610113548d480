/*
 * Keeps the datasets that every template reads in one process-wide record and registers them with
 * a report under fixed user names. The main window binds its list and six detail queries once. A
 * command binds frxDM before each run. registerSharedDatasets wraps each dataset in a source that
 * turns date-time cells into dates. Guarded pointers let a destroyed query drop out by itself, and
 * its name stays registered with no rows.
 */
#include "reportdatasets.h"

#include "dataset.h"
#include "emptydate.h"
#include "report.h"

#include <QDate>

namespace reports {

using namespace Qt::StringLiterals;

namespace {

// A query as the templates read it: date columns as dates, so templates can format them, and a
// date left unset (stored as the empty-date marker) empty, as the lists show it.
class RegisterSource : public report::DatasetSource
{
public:
    explicit RegisterSource(db::Dataset* query) : DatasetSource(query), m_query(query) {}

    QVariant value(int row, int column) const override
    {
        QVariant v = DatasetSource::value(row, column);
        // Only non-null cells of date-time columns are changed; every other cell, and every cell
        // once the query is gone, passes through as the base source gives it.
        if (!m_query || v.isNull() || m_query->fieldKind(column) != db::FieldKind::DateTime)
            return v;
        const QString text = v.toString();
        if (widgets::isEmptyDate(text))
            return {};
        const QDateTime moment = m_query->cell(row, column).asDateTime();
        if (!moment.isValid())
            return v;
        // A value at midnight counts as a bare date and becomes a QDate; any other time of day
        // keeps the full QDateTime.
        return moment.time() == QTime(0, 0) ? QVariant(moment.date()) : QVariant(moment);
    }

private:
    QPointer<db::Dataset> m_query;
};

void registerQuery(report::Report& report, const QString& userName, db::Dataset* query)
{
    report.registerDataset(userName, std::make_shared<RegisterSource>(query));
}

struct SharedDatasets
{
    QPointer<db::Dataset> main;
    std::array<QPointer<db::Dataset>, 6> details;
    QPointer<db::Dataset> dm;
};

SharedDatasets& shared()
{
    static SharedDatasets datasets;
    return datasets;
}

} // namespace

void bindMainWindowDatasets(const MainWindowDatasets& datasets)
{
    shared().main = datasets.main;
    for (std::size_t i = 0; i < datasets.details.size(); ++i)
        shared().details[i] = datasets.details[i];
}

void closeEventDatasets()
{
    // Index 3 is the fourth detail, registered as frxDetail4, because the user names count from
    // one.
    for (std::size_t i = 3; i < shared().details.size(); ++i) {
        if (db::Dataset* query = shared().details[i])
            query->close();
    }
}

void bindDM(db::Dataset* query)
{
    shared().dm = query;
}

db::Dataset* boundDM()
{
    return shared().dm;
}

void registerSharedDatasets(report::Report& report)
{
    const SharedDatasets& data = shared();
    registerQuery(report, u"frxMain"_s, data.main.data());
    for (std::size_t i = 0; i < data.details.size(); ++i)
        registerQuery(report, u"frxDetail"_s + QString::number(i + 1), data.details[i].data());
    registerQuery(report, u"frxDM"_s, data.dm.data());
    report.registerDataset(
        u"frxDD"_s, std::make_shared<report::TableSource>(QStringList{}, QList<QVariantList>{}));
}

} // namespace reports
