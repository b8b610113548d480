#include "layout.h"

#include "datasource.h"
#include "expression.h"
#include "objectlayout.h"

#include <QHash>
#include <QSet>

#include <utility>
#include <vector>

namespace report {

using namespace Qt::StringLiterals;

namespace {

// Stands for the page count until the last page is known.
const QString totalPagesMark = u"\uFDD0TotalPages\uFDD1"_s;
constexpr double epsilon = 1e-6;

// A master band with the group headers before it, its detail bands and the group footers
// after it; footers[i] closes headers[i] (or is null).
struct Chain
{
    QList<const Band*> headers;
    QList<ExprNode> conditions;
    const Band* master = nullptr;
    QList<const Band*> details;
    QList<const Band*> footers;
};

struct Aggregate
{
    ExprNode call;
    const Band* target = nullptr; // the data band whose rows it adds up
    QString id;
};

struct Accumulator
{
    double sum = 0;
    qint64 count = 0;
};

// The dataset rows and the line number a band was laid out with.
struct RowState
{
    QHash<const DataSource*, int> rows;
    int line = 0;
};

// The rows [first, end) a master band prints: all of them, or for a band set to the current
// row that one row, a form of the record in hand.
std::pair<int, int> rowRange(const Band& master, const DataSource& source)
{
    const int rows = source.rowCount();
    if (master.text(u"rows"_s) == u"current" && rows > 0)
        return {source.currentRow(), source.currentRow() + 1};
    return {0, rows};
}

class Layouter : public EvalContext, public ObjectContext
{
public:
    Layouter(const Template& tmpl, const DataRegistry& data, const LayoutOptions& options)
        : m_tmpl(tmpl),
          m_data(data),
          m_options(options)
    {}

    PreparedReport run();

    // EvalContext
    QVariant fieldValue(const QString& dataset, const QString& field) const override;
    QVariant variable(const QString& name) const override;
    QVariant aggregate(const ExprNode& call) const override;
    // ObjectContext
    const ParsedText& parsed(const QString& text) override;
    const EvalContext& evaluator() const override { return *this; }

private:
    void collectStructure();
    void collectAggregates();
    const Band* resolveTarget(const ExprNode& call, const Band* where) const;
    const Chain* chainOf(const Band* band) const;
    QString scopeOf(const Band* band) const;

    DataSource* sourceOf(const Band& band);
    void openOnce(DataSource* source, const QString& name) const;
    void runChain(const Chain& chain);
    void noteFirstRows();
    void runDetails(const Chain& chain, DataSource* master, int masterRow);
    void printRow(const Band& band, DataSource* source, int row);
    void accumulate(const Band& band);
    void resetScope(const QString& scope);

    void startPage();
    void finishPage();
    double placeWithRows(const Band& band, double top, const RowState& state);
    void printBand(const Band& band, bool countsRow = false);
    void placeBand(const Band& band, double top, const QStringList& texts);
    double bandHeight(const Band& band, const QStringList& texts) const;
    QStringList bandTexts(const Band& band);

    const Template& m_tmpl;
    const DataRegistry& m_data;
    LayoutOptions m_options;
    mutable PreparedReport m_out; // fieldValue may note a query that failed to open
    mutable QSet<DataSource*> m_opened;

    const Band* m_title = nullptr;
    const Band* m_pageHeader = nullptr;
    const Band* m_pageFooter = nullptr;
    const Band* m_summary = nullptr;
    std::vector<Chain> m_chains;

    QRectF m_content;
    double m_y = 0;
    double m_limit = 0; // where the page footer begins
    int m_dataBandsOnPage = 0;
    const Band* m_currentBand = nullptr;
    QHash<const DataSource*, int> m_rowOf; // rows being printed, by source
    int m_line = 0;
    // The rows of the body bands laid out so far, each source's kept after its band ran out:
    // what the page footer shows of the page it closes.
    RowState m_laidOut;

    std::vector<Aggregate> m_aggregates;
    QHash<QString, int> m_aggregateIndex; // by id
    QHash<const Band*, QList<int>> m_aggregatesByTarget;
    QHash<QString, std::vector<Accumulator>> m_scopes; // "report", "page", group names
    QStringList m_openGroups;
    QSet<const Band*> m_bandsShowingAggregates;

    QHash<QString, ParsedText> m_parsed;
    QList<QPair<int, int>> m_lateFill; // (page, item) showing the page count
    QSet<QString> m_reportedMissing;
};

const ParsedText& Layouter::parsed(const QString& text)
{
    auto it = m_parsed.find(text);
    if (it == m_parsed.end())
        it = m_parsed.insert(text, parseText(text));
    return it.value();
}

QVariant Layouter::fieldValue(const QString& dataset, const QString& field) const
{
    DataSource* source = m_data.find(dataset);
    if (!source)
        return {};
    openOnce(source, dataset);
    const int column = source->fieldIndex(field);
    if (column < 0)
        return {};
    return source->value(m_rowOf.value(source, source->currentRow()), column);
}

QVariant Layouter::variable(const QString& name) const
{
    const QString upper = name.toUpper();
    if (upper == u"PAGE#")
        return int(m_out.pages.size());
    if (upper == u"TOTALPAGES#")
        return totalPagesMark;
    if (upper == u"DATE")
        return m_options.now.date();
    if (upper == u"TIME")
        return m_options.now.time();
    if (upper == u"LINE#")
        return m_line;
    return {};
}

QVariant Layouter::aggregate(const ExprNode& call) const
{
    const Band* target = resolveTarget(call, m_currentBand);
    const int index =
        m_aggregateIndex.value(call.key() + u'@' + (target ? target->name : QString()), -1);
    if (index < 0)
        return {};
    const auto scope = m_scopes.constFind(scopeOf(m_currentBand));
    if (scope == m_scopes.constEnd())
        return {};
    const Accumulator& acc = scope.value()[std::size_t(index)];
    if (call.isCall(u"COUNT"))
        return acc.count;
    return acc.sum;
}

void Layouter::collectStructure()
{
    QList<const Band*> pendingHeaders;
    Chain* last = nullptr;
    int footersSeen = 0;
    for (const Band& band : m_tmpl.bands) {
        switch (band.kind) {
        case BandKind::ReportTitle: m_title = m_title ? m_title : &band; break;
        case BandKind::PageHeader: m_pageHeader = m_pageHeader ? m_pageHeader : &band; break;
        case BandKind::PageFooter: m_pageFooter = m_pageFooter ? m_pageFooter : &band; break;
        case BandKind::ReportSummary: m_summary = m_summary ? m_summary : &band; break;
        case BandKind::GroupHeader: pendingHeaders.append(&band); break;
        case BandKind::MasterData: {
            Chain chain;
            chain.headers = pendingHeaders;
            for (const Band* header : pendingHeaders)
                chain.conditions.append(parseExpression(header->text(u"condition"_s)));
            chain.footers = QList<const Band*>(pendingHeaders.size(), nullptr);
            chain.master = &band;
            pendingHeaders.clear();
            m_chains.push_back(chain);
            last = &m_chains.back();
            footersSeen = 0;
            break;
        }
        case BandKind::DetailData:
            if (last)
                last->details.append(&band);
            else
                m_out.problems.append(u"明细数据带区 %1 前没有主数据带区"_s.arg(band.name));
            break;
        case BandKind::GroupFooter: {
            // Footers close the groups from the innermost outwards.
            const int level = last ? int(last->headers.size()) - 1 - footersSeen : -1;
            if (level >= 0) {
                last->footers[level] = &band;
                ++footersSeen;
            } else {
                m_out.problems.append(u"分组尾带区 %1 没有对应的分组头"_s.arg(band.name));
            }
            break;
        }
        }
    }
    for (const Band* header : pendingHeaders)
        m_out.problems.append(u"分组头带区 %1 后没有主数据带区"_s.arg(header->name));
}

const Chain* Layouter::chainOf(const Band* band) const
{
    for (const Chain& chain : m_chains) {
        if (chain.master == band || chain.headers.contains(band) || chain.details.contains(band)
            || chain.footers.contains(band))
            return &chain;
    }
    return nullptr;
}

const Band* Layouter::resolveTarget(const ExprNode& call, const Band* where) const
{
    // SUM(expr, Band) and COUNT(Band) name their band; without one they add up the master
    // rows of the band's own chain, or of the first chain.
    const int bandArg = call.isCall(u"SUM") ? 1 : 0;
    if (call.args.size() > bandArg && call.args.at(bandArg).kind == ExprNode::Variable) {
        for (const Band& band : m_tmpl.bands) {
            if (band.name.compare(call.args.at(bandArg).name, Qt::CaseInsensitive) == 0)
                return &band;
        }
        return nullptr;
    }
    const Chain* chain = chainOf(where);
    if (!chain && !m_chains.empty())
        chain = &m_chains.front();
    return chain ? chain->master : nullptr;
}

QString Layouter::scopeOf(const Band* band) const
{
    if (!band)
        return u"report"_s;
    if (band->kind == BandKind::PageFooter || band->kind == BandKind::PageHeader)
        return u"page"_s;
    if (band->kind == BandKind::GroupFooter || band->kind == BandKind::GroupHeader) {
        if (const Chain* chain = chainOf(band)) {
            const int level = band->kind == BandKind::GroupFooter
                                  ? int(chain->footers.indexOf(band))
                                  : int(chain->headers.indexOf(band));
            if (level >= 0)
                return u"group:"_s + chain->headers.at(level)->name;
        }
    }
    return u"report"_s;
}

void Layouter::collectAggregates()
{
    for (const Band& band : m_tmpl.bands) {
        for (const ReportObject& object : band.objects) {
            if (object.kind != u"memo")
                continue;
            QList<ExprNode> calls;
            report::collectAggregates(parsed(object.text(u"text"_s)), calls);
            if (!calls.isEmpty())
                m_bandsShowingAggregates.insert(&band);
            for (const ExprNode& call : calls) {
                const Band* target = resolveTarget(call, &band);
                if (!target)
                    continue;
                const QString id = call.key() + u'@' + target->name;
                if (m_aggregateIndex.contains(id))
                    continue;
                m_aggregateIndex.insert(id, int(m_aggregates.size()));
                m_aggregatesByTarget[target].append(int(m_aggregates.size()));
                m_aggregates.push_back({call, target, id});
            }
        }
    }
    resetScope(u"report"_s);
    resetScope(u"page"_s);
}

void Layouter::resetScope(const QString& scope)
{
    m_scopes[scope].assign(m_aggregates.size(), Accumulator{});
}

void Layouter::accumulate(const Band& band)
{
    const auto it = m_aggregatesByTarget.constFind(&band);
    if (it == m_aggregatesByTarget.constEnd())
        return;
    for (int index : it.value()) {
        const Aggregate& agg = m_aggregates[std::size_t(index)];
        double value = 0;
        bool counts = true;
        if (agg.call.isCall(u"SUM")) {
            const QVariant v =
                agg.call.args.isEmpty() ? QVariant() : evaluate(agg.call.args.first(), *this);
            bool ok = false;
            value = v.toDouble(&ok);
            counts = ok;
        }
        auto add = [&](const QString& scope) {
            Accumulator& acc = m_scopes[scope][std::size_t(index)];
            acc.sum += value;
            acc.count += counts ? 1 : 0;
        };
        add(u"report"_s);
        add(u"page"_s);
        for (const QString& group : m_openGroups)
            add(group);
    }
}

DataSource* Layouter::sourceOf(const Band& band)
{
    const QString name = band.text(u"dataset"_s);
    if (name.isEmpty()) {
        m_out.problems.append(u"数据带区 %1 未指定数据集"_s.arg(band.name));
        return nullptr;
    }
    DataSource* source = m_data.find(name);
    if (!source) {
        if (!m_reportedMissing.contains(name.toLower())) {
            m_reportedMissing.insert(name.toLower());
            m_out.problems.append(u"未找到数据集: %1"_s.arg(name));
        }
        return nullptr;
    }
    openOnce(source, name);
    return source;
}

// A closed query is opened the first time the template reads it, in a data band or a memo; a
// refusal is noted once, with the database's message.
void Layouter::openOnce(DataSource* source, const QString& name) const
{
    if (m_opened.contains(source))
        return;
    m_opened.insert(source);
    const QString error = source->prepareForUse();
    if (!error.isEmpty())
        m_out.errors.append(u"数据集 %1 无法打开: %2"_s.arg(name, error));
}

QStringList Layouter::bandTexts(const Band& band)
{
    QStringList texts;
    texts.reserve(band.objects.size());
    for (const ReportObject& object : band.objects)
        texts.append(objectText(object, *this));
    return texts;
}

double Layouter::bandHeight(const Band& band, const QStringList& texts) const
{
    double height = band.height;
    for (int i = 0; i < band.objects.size(); ++i) {
        const ReportObject& object = band.objects.at(i);
        if (object.kind == u"memo" && object.flag(u"autoHeight"_s))
            height = std::max(height, objectBottom(object, texts.at(i)));
    }
    return height;
}

void Layouter::placeBand(const Band& band, double top, const QStringList& texts)
{
    PreparedPage& page = m_out.pages.last();
    const QPointF origin(m_content.left(), top);
    for (int i = 0; i < band.objects.size(); ++i) {
        const qsizetype before = page.items.size();
        emitObject(band.objects.at(i), texts.at(i), origin, *this, page.items);
        if (texts.at(i).contains(totalPagesMark)) {
            for (qsizetype k = before; k < page.items.size(); ++k)
                m_lateFill.append({int(m_out.pages.size()) - 1, int(k)});
        }
    }
}

void Layouter::printBand(const Band& band, bool countsRow)
{
    m_currentBand = &band;
    QStringList texts = bandTexts(band);
    double height = bandHeight(band, texts);
    // A band that does not fit goes to the next page, unless the page holds nothing yet (then
    // it could never fit and is cut at the page footer instead).
    if (m_y + height > m_limit + epsilon && m_dataBandsOnPage > 0) {
        finishPage();
        startPage();
        m_currentBand = &band;
        texts = bandTexts(band);
        height = bandHeight(band, texts);
    }
    if (countsRow) {
        // Added after any page break, so the row counts on the page it is printed on.
        accumulate(band);
        if (m_bandsShowingAggregates.contains(&band))
            texts = bandTexts(band);
    }
    placeBand(band, m_y, texts);
    m_y += height;
    ++m_dataBandsOnPage;
    m_laidOut.rows.insert(m_rowOf);
    m_laidOut.line = m_line;
}

void Layouter::startPage()
{
    m_out.pages.append(PreparedPage{});
    m_y = m_content.top();
    m_dataBandsOnPage = 0;
    resetScope(u"page"_s);
    if (m_out.pages.size() == 1 && m_title) {
        m_currentBand = m_title;
        const QStringList texts = bandTexts(*m_title);
        placeBand(*m_title, m_y, texts);
        m_y += bandHeight(*m_title, texts);
    }
    if (m_pageHeader) {
        // The header shows the rows about to be printed, and for the sources that ran out
        // (a page holding only the summary) their last rows.
        RowState state = m_laidOut;
        state.rows.insert(m_rowOf);
        state.line = m_line;
        m_y += placeWithRows(*m_pageHeader, m_y, state);
    }
}

void Layouter::finishPage()
{
    // A page is closed once the band that does not fit has moved the rows on: the footer shows
    // the rows of the last band on this page instead.
    if (m_pageFooter)
        placeWithRows(*m_pageFooter, m_content.bottom() - m_pageFooter->height, m_laidOut);
}

// Places a band evaluated with those rows; returns its height.
double Layouter::placeWithRows(const Band& band, double top, const RowState& state)
{
    const auto rows = std::exchange(m_rowOf, state.rows);
    const int line = std::exchange(m_line, state.line);
    m_currentBand = &band;
    const QStringList texts = bandTexts(band);
    placeBand(band, top, texts);
    m_rowOf = rows;
    m_line = line;
    return bandHeight(band, texts);
}

void Layouter::printRow(const Band& band, DataSource* source, int row)
{
    m_rowOf.insert(source, row);
    printBand(band, true);
}

void Layouter::runDetails(const Chain& chain, DataSource* master, int masterRow)
{
    for (const Band* detail : chain.details) {
        DataSource* source = sourceOf(*detail);
        if (!source)
            continue;
        const QString linkField = detail->text(u"linkField"_s);
        const int linkColumn = linkField.isEmpty() ? -1 : source->fieldIndex(linkField);
        QString masterKey;
        if (!linkField.isEmpty()) {
            const int masterColumn = master->fieldIndex(detail->text(u"masterField"_s));
            masterKey = master->value(masterRow, masterColumn).toString().trimmed();
            if (linkColumn < 0 || masterColumn < 0)
                continue; // a link over a field that is not there matches nothing
        }
        CurrentRowGuard keep(source);
        int line = 0;
        for (int row = 0; row < source->rowCount(); ++row) {
            if (linkColumn >= 0 && source->value(row, linkColumn).toString().trimmed() != masterKey)
                continue;
            m_line = ++line;
            printRow(*detail, source, row);
        }
        m_rowOf.remove(source);
    }
}

void Layouter::runChain(const Chain& chain)
{
    DataSource* source = sourceOf(*chain.master);
    if (!source)
        return;
    CurrentRowGuard keep(source);
    // Detail queries that follow this one as their master re-run when its current row moves.
    bool moveCurrent = false;
    for (const Band* detail : chain.details)
        moveCurrent = moveCurrent || detail->text(u"linkField"_s).isEmpty();

    const int levels = int(chain.headers.size());
    QStringList keys(levels);
    auto closeGroups = [&](int from) {
        for (int level = levels - 1; level >= from; --level) {
            if (const Band* footer = chain.footers.at(level))
                printBand(*footer);
            m_openGroups.removeLast();
        }
    };

    const auto [first, rows] = rowRange(*chain.master, *source);
    for (int row = first; row < rows; ++row) {
        if (moveCurrent)
            source->setCurrentRow(row);
        m_rowOf.insert(source, row);
        int changed = row == first ? 0 : levels;
        for (int level = 0; level < levels; ++level) {
            const QString key = formatted(evaluate(chain.conditions.at(level), *this), {});
            if (row > first && changed == levels && key != keys.at(level))
                changed = level;
            keys[level] = key;
        }
        if (row > first && changed < levels) {
            m_rowOf.insert(source, row - 1); // footers show the last row of their group
            closeGroups(changed);
            m_rowOf.insert(source, row);
        }
        for (int level = changed; level < levels; ++level) {
            const QString scope = u"group:"_s + chain.headers.at(level)->name;
            resetScope(scope);
            m_openGroups.append(scope);
            printBand(*chain.headers.at(level));
        }
        m_line = row + 1;
        printRow(*chain.master, source, row);
        runDetails(chain, source, row);
        m_rowOf.insert(source, row);
    }
    if (rows > first) {
        m_rowOf.insert(source, rows - 1);
        closeGroups(0);
    }
    m_rowOf.remove(source);
}

// Before any row is laid out, the first page's header shows the rows the data bands start with.
void Layouter::noteFirstRows()
{
    for (const Chain& chain : m_chains) {
        DataSource* source = m_data.find(chain.master->text(u"dataset"_s));
        if (source && !m_laidOut.rows.contains(source))
            m_laidOut.rows.insert(source, rowRange(*chain.master, *source).first);
    }
}

PreparedReport Layouter::run()
{
    m_out.pageSize = m_tmpl.page.pageSize();
    m_content = m_tmpl.page.contentRect();
    collectStructure();
    collectAggregates();
    m_limit = m_content.bottom() - (m_pageFooter ? m_pageFooter->height : 0.0);
    noteFirstRows();

    startPage();
    for (const Chain& chain : m_chains)
        runChain(chain);
    if (m_summary)
        printBand(*m_summary);
    finishPage();

    const QString total = QString::number(m_out.pages.size());
    for (const auto& [page, item] : std::as_const(m_lateFill))
        m_out.pages[page].items[item].text.replace(totalPagesMark, total);
    return m_out;
}

} // namespace

PreparedReport layoutReport(const Template& tmpl, const DataRegistry& data,
                            const LayoutOptions& options)
{
    return Layouter(tmpl, data, options).run();
}

} // namespace report
