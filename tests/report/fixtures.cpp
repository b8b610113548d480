/*
 * Builds report-model pieces for the tests: a memo object holding its text as a property, a band
 * with its objects and properties, a template made only of given bands, and an in-memory equipment
 * table.
 */
#include "fixtures.h"

#include "datasource.h"

#include <QDate>

using namespace Qt::StringLiterals;
using namespace report;

namespace fixture {

ReportObject memo(const QString& name, const QString& text, const QRectF& rect)
{
    ReportObject object;
    object.kind = u"memo"_s;
    object.name = name;
    object.rect = rect;
    object.properties.insert(u"text"_s, text);
    return object;
}

Band band(BandKind kind, const QString& name, double height, const QList<ReportObject>& objects,
          const QVariantMap& properties)
{
    Band b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    b.objects = objects;
    b.properties = properties;
    return b;
}

Template withBands(const QList<Band>& bands)
{
    Template t;
    t.bands = bands;
    return t;
}

std::shared_ptr<TableSource> equipment()
{
    // The rows fall on consecutive days from one start day and belong to two departments; the last
    // row's price is a null QVariant.
    const QDate day(2024, 5, 1);
    return std::make_shared<TableSource>(
        QStringList{u"F_code"_s, u"F_dept"_s, u"F_price"_s, u"F_date"_s},
        QList<QVariantList>{
            {u"A1"_s, u"办公室"_s, 1234.5, QDateTime(day, QTime())},
            {u"A2"_s, u"办公室"_s, 100.0, QDateTime(day.addDays(1), QTime())},
            {u"B1"_s, u"财务部"_s, 10.25, QDateTime(day.addDays(2), QTime())},
            {u"B2"_s, u"财务部"_s, 5.0, QDateTime(day.addDays(3), QTime())},
            {u"B3"_s, u"财务部"_s, QVariant(), QDateTime(day.addDays(4), QTime())},
        });
}

} // namespace fixture
