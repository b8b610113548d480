/*
 * Binds a QTableView, a movable GridHeader and a FooterBar to a GridModel over one Dataset, all
 * reached through the Private object d. Public column indexes are screen positions, and each
 * method maps them to logical model columns through the header before it touches the model. The
 * grid's current row and the dataset's record number follow each other both ways. Dataset signals
 * call followDataset, the view's currentRowChanged calls viewRowChanged, and the syncing flag
 * stops each side from echoing the other. Footer sums are cached per logical column and dropped
 * whenever columns or rows change.
 */
#include "dbgrideh.h"

#include "dataset.h"
#include "dberror.h"
#include "dblog.h"
#include "gridlog.h"
#include "gridmodel_p.h"
#include "gridparts_p.h"

#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

namespace grid {

class DBGridEh::Private
{
public:
    explicit Private(DBGridEh* owner) : q(owner) {}

    // Maps a screen position to the model column shown there; after the user drags titles, visual
    // 0 may show logical 2.
    int logical(int visual) const { return header->logicalIndex(visual); }
    // Checks a screen index against the model's column count; every public method that takes an
    // index passes it through here first.
    bool validIndex(int visual) const { return visual >= 0 && visual < model->columnCount(); }
    // Pushes one column's visibility and width into its header section; a hidden section is not
    // resized, and its width stays stored in the model for when it is shown again.
    void applySection(int logical);
    void applyAllSections();
    void followDataset();
    void viewRowChanged(const QModelIndex& current);
    void datasetReset();
    void invalidateSums();
    QString footerTextOf(int logical) const;
    int selectedRowCount() const;

    DBGridEh* q;
    QTableView* view = nullptr;
    GridHeader* header = nullptr;
    FooterBar* footer = nullptr;
    GridModel* model = nullptr;
    // A QPointer becomes null when the dataset is destroyed, so the checks of ds below also cover
    // a deleted dataset.
    QPointer<db::Dataset> ds;
    // The connections to the present dataset, kept so that setDataset and the destructor can drop
    // exactly these.
    QList<QMetaObject::Connection> dsConnections;
    // True while one side is pushing the current row to the other, so the signal this causes is
    // not sent back.
    bool syncing = false;
    // Only ever 0 or 1, as setFooterRowCount stores it.
    int footerRows = 0;
    // A nullopt result is cached too, so a column that cannot be summed is not retried until
    // invalidateSums.
    mutable QHash<int, std::optional<double>> sums; // by logical column, filled when painted
};

void DBGridEh::Private::applySection(int logical)
{
    const GridColumn& c = model->gridColumns().at(logical);
    header->setSectionHidden(logical, !c.visible);
    if (c.visible)
        header->resizeSection(logical, c.width);
}

void DBGridEh::Private::applyAllSections()
{
    for (int i = 0; i < model->columnCount(); ++i)
        applySection(i);
}

// Adds up the heights of all selection ranges; followDataset only compares the result with 1.
int DBGridEh::Private::selectedRowCount() const
{
    int count = 0;
    for (const QItemSelectionRange& range : view->selectionModel()->selection())
        count += range.height();
    return count;
}

// The dataset's current row becomes the view's, without the view moving the dataset back.
void DBGridEh::Private::followDataset()
{
    // Without readable rows and at least one column there is no valid model index to make current.
    if (!ds || !model->readable() || ds->isEmpty() || model->columnCount() == 0)
        return;
    const int row = ds->recNo();
    const QModelIndex current = view->currentIndex();
    // Nothing to do when the view already stands on the dataset's row, so the selection is not
    // reset on every scroll.
    if (current.isValid() && current.row() == row)
        return;
    // Keeps the column the user is in; otherwise it takes the first visible section in screen
    // order, and if all are hidden, the section at visual 0. For example, with visual order
    // [2,0,1] and logical 2 hidden, column 0 is chosen.
    int column = current.isValid() ? current.column() : -1;
    if (column < 0) {
        for (int v = 0; v < header->count() && column < 0; ++v) {
            if (!header->isSectionHidden(logical(v)))
                column = logical(v);
        }
        if (column < 0)
            column = logical(0);
    }
    // A selection of several rows is the user's; a single highlight follows the current row.
    const auto flags = selectedRowCount() > 1
                           ? QItemSelectionModel::NoUpdate
                           : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    // setCurrentIndex emits currentRowChanged, which reaches viewRowChanged while syncing is set
    // and returns without moving the dataset. The old value is restored rather than false, so a
    // nested call keeps the outer guard.
    const bool was = std::exchange(syncing, true);
    view->selectionModel()->setCurrentIndex(model->index(row, column), flags);
    syncing = was;
}

void DBGridEh::Private::viewRowChanged(const QModelIndex& current)
{
    // Ignores changes that followDataset caused and rows that cannot be read.
    if (syncing || !ds || !current.isValid() || !model->readable())
        return;
    // The dataset is already there, for example when the view is catching up with it, so no move
    // is needed.
    if (current.row() == ds->recNo())
        return;
    const bool was = std::exchange(syncing, true);
    try {
        ds->moveTo(current.row());
    } catch (const db::DbError& e) {
        // The row being left could not be posted: the dataset stays where it was.
        db::logError(lcGrid(), e, u"posting the row being left");
    }
    syncing = was;
    // When moveTo failed or landed on another row, the view is put back on the dataset's row so
    // the two agree again.
    if (ds->recNo() != current.row())
        followDataset();
}

void DBGridEh::Private::invalidateSums()
{
    // Sums are refilled lazily by footerTextOf at the next footer paint.
    sums.clear();
    if (footer)
        footer->update();
}

void DBGridEh::Private::datasetReset()
{
    // The model ends its reset first, so readable is true and rows count again; followDataset
    // needs both.
    model->datasetResetDone();
    invalidateSums();
    followDataset();
}

QString DBGridEh::Private::footerTextOf(int logical) const
{
    // An out-of-range logical column gives an empty footer.
    if (logical < 0 || logical >= model->columnCount())
        return QString();
    const GridColumn& c = model->gridColumns().at(logical);
    switch (c.footerKind) {
    case FooterKind::None: return QString();
    case FooterKind::StaticText: return c.footerValue;
    case FooterKind::Sum: break;
    }
    // A Sum column is computed over all records only on the first paint after invalidateSums. For
    // example, values 1.5 and 2.5 give 4, which is then shown in the column's display format;
    // nullopt gives empty text.
    auto it = sums.find(logical);
    if (it == sums.end())
        it = sums.insert(logical, model->columnSum(logical));
    return it.value() ? formatValue(*it.value(), c.displayFormat) : QString();
}

DBGridEh::DBGridEh(QWidget* parent) : QWidget(parent), d(new Private(this))
{
    d->model = new GridModel(this);
    d->view = new QTableView(this);
    // The header is installed before setModel, so it is attached to the model together with the
    // view.
    d->header = new GridHeader(d->view);
    d->view->setHorizontalHeader(d->header);
    d->view->setModel(d->model);
    d->view->setObjectName(QStringLiteral("view"));

    // A read-only grid of whole rows: single selection until setMultiSelect, and no edit triggers.
    d->view->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->view->setSelectionMode(QAbstractItemView::SingleSelection);
    d->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    d->view->setWordWrap(false);
    d->view->setCornerButtonEnabled(false);

    // Rows of one fixed height: the view never measures a row, whatever the row count.
    const int rowHeight = fontMetrics().height() + 6;
    QHeaderView* rows = d->view->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(rowHeight);
    rows->hide();

    // The selection stays visible when the grid loses the focus.
    QPalette pal = d->view->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    d->view->setPalette(pal);
    // The default style comes from the same palette, so styleData reports only the colours a hook
    // actually changed.
    d->model->setDefaultStyle({pal.color(QPalette::Text), pal.color(QPalette::Base)});

    // The footer asks for text and alignment by logical column through these callbacks and holds
    // no column data of its own.
    d->footer = new FooterBar(
        d->view, [this](int logical) { return d->footerTextOf(logical); },
        [this](int logical) {
            return d->model->gridColumns().at(logical).alignment & Qt::AlignHorizontal_Mask;
        },
        this);
    d->footer->setObjectName(QStringLiteral("footer"));
    // The footer uses the view's row height, so its row lines up with the data rows; with a font
    // height of 14 both are 20 pixels.
    d->footer->setRowHeight(rowHeight);
    d->footer->setFont(font());
    // Hidden until setFooterRowCount asks for a footer row.
    d->footer->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->view);
    layout->addWidget(d->footer);
    // Focus given to the grid goes to the table view, so keyboard navigation works at once.
    setFocusProxy(d->view);

    connect(d->header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Hiding a section reports a size of 0; the column keeps its width for when it returns.
        if (size > 0 && !d->header->isSectionHidden(logical))
            d->model->setStoredWidth(logical, size);
    });
    connect(d->header, &QHeaderView::sectionClicked, this,
            [this](int logical) { Q_EMIT titleClicked(d->header->visualIndex(logical)); });
    connect(d->view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { d->viewRowChanged(current); });
    connect(d->view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT rowDoubleClicked(index.row());
    });
}

DBGridEh::~DBGridEh()
{
    // The dataset may outlive the grid, so its connections are dropped first.
    for (const auto& c : std::as_const(d->dsConnections))
        disconnect(c);
    // The children outlive d by a moment; none of their signals may reach it then.
    d->view->selectionModel()->disconnect(this);
    d->header->disconnect(this);
    d->view->disconnect(this);
    delete d;
}

void DBGridEh::setDataset(db::Dataset* dataset)
{
    // Drops the old dataset's connections before new ones are made, so its signals no longer reach
    // this grid.
    for (const auto& c : std::as_const(d->dsConnections))
        disconnect(c);
    d->dsConnections.clear();
    d->ds = dataset;
    // The model resets on the new dataset; with null it keeps its columns and shows no rows.
    d->model->setDataset(dataset);
    d->invalidateSums();
    if (!dataset)
        return;
    d->dsConnections = {
        connect(dataset, &db::Dataset::aboutToReset, this,
                [this] { d->model->datasetAboutToReset(); }),
        connect(dataset, &db::Dataset::resetDone, this, [this] { d->datasetReset(); }),
        connect(dataset, &db::Dataset::rowChanged, this,
                [this](int position) {
                    // Repaints the one changed row and drops the sums, since an edited value may
                    // change a total.
                    d->model->datasetRowChanged(position);
                    d->invalidateSums();
                }),
        connect(dataset, &db::Dataset::afterScroll, this, [this] { d->followDataset(); }),
        // A re-opened query shows the statement's order, so no title marks a sort any more.
        connect(dataset, &db::Dataset::afterOpen, this, &DBGridEh::clearSortMarkers),
    };
    // Puts the view on the dataset's current record at once.
    d->followDataset();
}

db::Dataset* DBGridEh::dataset() const
{
    return d->ds;
}

int DBGridEh::columnCount() const
{
    return d->model->columnCount();
}

GridColumn DBGridEh::column(int index) const
{
    // An out-of-range index gives a default GridColumn.
    if (!d->validIndex(index))
        return {};
    GridColumn c = d->model->gridColumns().at(d->logical(index));
    // The width is replaced by columnWidth, so a shown column reports its section size and a
    // hidden one its stored width.
    c.width = columnWidth(index);
    return c;
}

QList<GridColumn> DBGridEh::columns() const
{
    QList<GridColumn> list;
    // Collected in screen order, so the list matches the indexes of column().
    for (int i = 0; i < columnCount(); ++i)
        list.append(column(i));
    return list;
}

void DBGridEh::setColumns(const QList<GridColumn>& columns)
{
    // resetColumns also sets every sort marker back to None.
    d->model->resetColumns(columns);
    // The header keeps the user's drag order across a model reset; new columns start afresh.
    for (int i = 0; i < d->header->count(); ++i) {
        if (d->header->visualIndex(i) != i)
            d->header->moveSection(d->header->visualIndex(i), i);
    }
    d->applyAllSections();
    d->invalidateSums();
    // The new columns may be the first ones, which lets followDataset place a current index.
    d->followDataset();
}

void DBGridEh::setColumn(int index, const GridColumn& column)
{
    if (!d->validIndex(index))
        return;
    // The column is replaced in place; its screen position stays the same.
    const int logical = d->logical(index);
    d->model->updateColumn(logical, column);
    // The width and visibility of the passed column are applied to the header as well.
    d->applySection(logical);
    d->invalidateSums();
}

void DBGridEh::appendColumn(const GridColumn& column)
{
    d->model->appendColumn(column);
    // The appended column is the last logical one.
    d->applySection(d->model->columnCount() - 1);
    d->invalidateSums();
    // The first appended column lets followDataset set a current index, which it skips while there
    // are no columns.
    d->followDataset();
}

void DBGridEh::clearColumns()
{
    // An empty list resets the model to zero columns.
    setColumns({});
}

void DBGridEh::setColumnVisible(int index, bool visible)
{
    if (!d->validIndex(index))
        return;
    const int logical = d->logical(index);
    d->model->setVisibleFlag(logical, visible);
    d->applySection(logical);
    // Only visibility changed, so the cached sums stay valid and the footer just repaints.
    d->footer->update();
}

int DBGridEh::columnWidth(int index) const
{
    if (!d->validIndex(index))
        return 0;
    const int logical = d->logical(index);
    // The header reports a size of 0 for a hidden section, so the model's stored width is returned
    // instead.
    if (d->header->isSectionHidden(logical))
        return d->model->gridColumns().at(logical).width;
    return d->header->sectionSize(logical);
}

SortMarker DBGridEh::sortMarker(int index) const
{
    // Takes a screen index; an invalid index gives None.
    return d->validIndex(index) ? d->model->marker(d->logical(index)) : SortMarker::None;
}

void DBGridEh::setSortMarker(int index, SortMarker marker)
{
    if (d->validIndex(index))
        d->model->setMarker(d->logical(index), marker);
}

void DBGridEh::clearSortMarkers()
{
    // The model emits headerDataChanged, so the titles repaint without their triangles.
    d->model->clearMarkers();
}

void DBGridEh::setFooterRowCount(int count)
{
    // Any positive count shows exactly one row: 3 gives 1, while 0 or a negative count gives 0 and
    // hides the footer.
    d->footerRows = count > 0 ? 1 : 0;
    d->footer->setVisible(d->footerRows > 0);
}

int DBGridEh::footerRowCount() const
{
    return d->footerRows;
}

QString DBGridEh::footerText(int index) const
{
    return d->validIndex(index) ? d->footerTextOf(d->logical(index)) : QString();
}

void DBGridEh::setMultiSelect(bool on)
{
    // Extended selection adds shift and control clicks; whole rows stay selected because of the
    // row selection behaviour set in the constructor.
    d->view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::SingleSelection);
}

QList<int> DBGridEh::selectedPositions() const
{
    QList<int> positions;
    // Returns no positions while the dataset cannot be read.
    if (!d->model->readable())
        return positions;
    for (const QItemSelectionRange& range : d->view->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            positions.append(row);
    }
    // Ranges come unordered and may repeat rows, so they are sorted and made unique: ranges 5–6
    // and 2 give [2,5,6].
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // With nothing selected, the dataset's current record stands for the selection.
    if (positions.isEmpty() && !d->ds->isEmpty())
        positions.append(d->ds->recNo());
    return positions;
}

void DBGridEh::setDisplayTextHook(DisplayTextHook hook)
{
    d->model->setDisplayTextHook(std::move(hook));
    // Repaints the visible cells so the new hook takes effect, without a model reset.
    d->view->viewport()->update();
}

void DBGridEh::setCellStyleHook(CellStyleHook hook)
{
    d->model->setCellStyleHook(std::move(hook));
    d->view->viewport()->update();
}

QString DBGridEh::cellText(int position, int index) const
{
    // The position is a dataset row and the index is a screen position.
    return d->validIndex(index) ? d->model->cellText(position, d->logical(index)) : QString();
}

QTableView* DBGridEh::view() const
{
    return d->view;
}

} // namespace grid
