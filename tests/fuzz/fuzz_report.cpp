// A report template as the report windows take it: loaded from its file, its datasets bound,
// its pages laid out (every memo's expressions read, evaluated and formatted), then saved and
// read again. The same bytes are also read as one memo text.

#include "expression.h"
#include "fuzzsupport.h"
#include "report.h"
#include "templatexml.h"

#include <QDateTime>
#include <QSet>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Three rows, any field: a field's name decides whether it holds numbers, texts or dates, so
// that every format meets every kind of value.
class AnyFieldSource : public report::DataSource
{
public:
    int rowCount() const override { return 3; }
    int fieldIndex(const QString& name) const override { return int(qHash(name.toLower()) % 4); }
    QVariant value(int row, int column) const override
    {
        switch (column) {
        case 0: return 1234.5 * (row + 1);
        case 1: return u"文本 %1"_s.arg(row);
        case 2: return QDateTime(QDate(2024, 2, 29).addDays(row), QTime(13, 5, 9));
        default: return QVariant();
        }
    }
    int currentRow() const override { return m_row; }
    void setCurrentRow(int row) override { m_row = row; }

private:
    int m_row = 0;
};

void collectDatasets(const report::ExprNode& node, QSet<QString>& names)
{
    if (node.kind == report::ExprNode::Field)
        names.insert(node.dataset);
    for (const report::ExprNode& arg : node.args)
        collectDatasets(arg, names);
}

// Every dataset the template names, on its bands, its objects and in its memo texts.
QSet<QString> datasetNames(const report::Template& tmpl)
{
    QSet<QString> names;
    for (const report::Band& band : tmpl.bands) {
        names.insert(band.text(u"dataset"_s));
        for (const report::ReportObject& object : band.objects) {
            names.insert(object.text(u"dataset"_s));
            for (const report::TextPart& part : report::parseText(object.text(u"text"_s)))
                collectDatasets(part.expr, names);
        }
    }
    names.remove(QString());
    return names;
}

class FixedContext : public report::EvalContext
{
public:
    QVariant fieldValue(const QString&, const QString& field) const override
    {
        return source.value(0, source.fieldIndex(field));
    }
    QVariant variable(const QString& name) const override { return name.size(); }
    QVariant aggregate(const report::ExprNode& call) const override { return call.args.size(); }

    AnyFieldSource source;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const report::ParsedText text = report::parseText(QString::fromUtf8(bytes));
    report::expandText(text, FixedContext());
    QList<report::ExprNode> calls;
    report::collectAggregates(text, calls);

    report::Report report;
    report.load(fuzz::writeScratchFile(u"template.fr3"_s, bytes));
    for (const QString& name : datasetNames(report.tmpl()))
        report.registerDataset(name, std::make_shared<AnyFieldSource>());
    report::LayoutOptions options;
    options.now = QDateTime(QDate(2026, 12, 13), QTime(10, 30));
    report.prepare(options);

    // What the writer writes, the reader reads back unchanged, unknown parts included.
    const QByteArray saved = report::templateXml(report.tmpl());
    if (report::templateXml(report::readTemplate(saved).tmpl) != saved)
        fuzz::fail(u"a saved template reads back changed"_s);
    return 0;
}
