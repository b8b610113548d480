// The main window's browsing: the list statement and its triggers, the list page, the advanced
// search button, the detail pages and the show sequence.
#include "frmmain.h"

#include "appvalues.h"
#include "backupservice.h"
#include "codetreeview.h"
#include "dbgrideh.h"
#include "dmdata.h"
#include "gridlayout.h"
#include "inifile.h"
#include "rights.h"
#include "valuelisteditor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace reg {

namespace {

// The path a tree selection narrows the list to: none for the root or no selection.
QString selectedPath(const codes::CodeTreeView* tree)
{
    // The current item can stay set after its selection is cleared, so selection is checked as
    // well. The root stands for every code and narrows nothing.
    QTreeWidgetItem* node = tree->currentItem();
    if (!node || !node->isSelected() || codes::isRootNode(node))
        return QString();
    // A node with no attached data gives no path, so this tree then leaves the list unfiltered.
    const codes::tNodeData* data = codes::nodeData(node);
    return data ? data->LikeCode : QString();
}

void setCaptionColour(QToolButton* button, const QColor& colour)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
}

} // namespace

// Reads every filter control as it is at the moment of the call. Row 0 of the list page is the
// "全部" row that FillListPage adds, and -1 means no row, so both give listAll. For example, row 3
// sets listValue to vleList->value(3).
EquipmentFilter TFrmMain::currentFilter() const
{
    EquipmentFilter filter;
    filter.searchField = ComboBox1->currentIndex();
    filter.searchText = Edit1->text();
    filter.categoryPath = selectedPath(tvTree);
    filter.departmentPath = selectedPath(tvTree1);
    filter.includeDisabled = CheckBox1->isChecked();
    filter.listType = cbbListType->currentIndex();
    const int row = vleList->currentRow();
    filter.listAll = row <= 0;
    if (!filter.listAll)
        filter.listValue = vleList->value(row);
    return filter;
}

// ListSql keeps the statement without its ordering. The order clause is added only for the query
// that opens, and it is built for the connection's dialect.
void TFrmMain::RefreshEquipmentList()
{
    m_searchTimer.stop(); // this run takes the box's text as it is now
    const EquipmentFilter filter = currentFilter();
    ListSql = buildListSql(filter);
    const bool opened = data::dmData->OpenQuery(
        ListSql + listOrderClause(filter, data::dmData->ADOcnn.dialect()), QryMain);
    // A list that could not be opened says so, rather than showing a count of nothing.
    lblSETnum->setText(opened ? equipmentCountText(QryMain.recordCount())
                              : u"设备列表未能打开，请检查数据连接 "_s);
}

// The order matters here. The "全部" row is made current while m_listPageClicks is false, so the
// rowClicked handler does not refresh. The one explicit refresh then runs with listAll true,
// before any value rows exist.
void TFrmMain::FillListPage(const QString& Sql, int kind)
{
    vleList->clear();
    const bool opened = data::dmData->OpenQuery(Sql, data::dmData->QryPub);
    vleList->addRow(u"0"_s, u"全部"_s);
    m_listPageClicks = false;
    vleList->setCurrentRow(0);
    RefreshEquipmentList();
    m_listPageClicks = true;
    vleList->setTitles(QString(), listPageTitle(kind));
    // When the list query fails, the page keeps only "全部", and the equipment list has already been
    // refreshed.
    if (!opened)
        return;
    db::Dataset& rows = data::dmData->QryPub;
    // Keys run from 1 after the "全部" row's 0, so each row's key equals its row index. For example,
    // three names give the keys 0, 1, 2 and 3.
    int position = 1;
    for (rows.first(); !rows.eof(); rows.next())
        vleList->addRow(QString::number(position++), rows.field(u"F_name"_s).asString());
}

// The button is checkable. Unchecking it goes back to the filtered list with the normal caption
// colour. Checking it asks the advanced search. Empty text means cancelled: the button is
// unchecked again and QryMain stays as it was. Any other text opens QryMain directly, ListSql
// stays unchanged, and the caption turns red.
void TFrmMain::SpeedButton2Click()
{
    if (!SpeedButton2->isChecked()) {
        setCaptionColour(SpeedButton2, palette().color(QPalette::ButtonText));
        RefreshEquipmentList();
        return;
    }
    const QString sql = advancedSearch()(this);
    if (sql.isEmpty()) {
        SpeedButton2->setChecked(false);
        setCaptionColour(SpeedButton2, palette().color(QPalette::ButtonText));
    } else {
        setCaptionColour(SpeedButton2, Qt::red);
        data::dmData->OpenQuery(sql, QryMain);
    }
    // A QryMain that is not open shows a count of 0.
    lblSETnum->setText(equipmentCountText(QryMain.isOpen() ? QryMain.recordCount() : 0));
}

void TFrmMain::DBGridEh1TitleClick(int index)
{
    data::TitleClickSort(DBGridEh1, index, data::TitleSortKind::A);
}

// Each item's UserRole holds its page number counted from 1, and no selection means the first
// page. DetailPage is read back from rpcList, not taken from the computed index. For example,
// UserRole 2 gives index 1, then DetailPage 2, which loads the thumbnails.
void TFrmMain::ListView1SelectItem()
{
    const QList<QListWidgetItem*> selected = ListView1->selectedItems();
    const int page = selected.isEmpty() ? 0 : selected.first()->data(Qt::UserRole).toInt() - 1;
    rpcList->setCurrentIndex(page);
    DetailPage = rpcList->currentIndex() + 1;
    CBdetail->setVisible(DetailPage != 4);
    applyDetailPageActions();
    if (DetailPage == 2)
        LoadThumbnails();
}

// Runs after page changes and after a new login. The remarks page leaves the actions as they are,
// because its tool bar is hidden. Each mirrored action shows only when its page has it and its
// counterpart is visible, so the operator's rights carry over.
void TFrmMain::applyDetailPageActions()
{
    if (DetailPage == 4)
        return;
    // The grid commands of the accessory and document pages, and the picture page's rename,
    // show where their page has them and the operator holds the right of their counterpart.
    const bool gridPage = DetailPage == 1 || DetailPage == 3;
    const QHash<QString, bool> onThisPage{{u"Action904"_s, gridPage},
                                          {u"Action905"_s, gridPage},
                                          {u"Action906"_s, gridPage},
                                          {u"Action907"_s, !gridPage}};
    for (const operators::MirroredAction& mirror : operators::mirroredActions()) {
        if (onThisPage.contains(mirror.action)) {
            action(mirror.action)
                ->setVisible(onThisPage.value(mirror.action)
                             && action(mirror.counterpart)->isVisible());
        }
    }
    action(u"Action31"_s)->setVisible(gridPage);
}

// Spontaneous show events come from the window system, for example a restore after minimizing.
// m_shown makes FormShow run just once, on the first show the program itself asks for.
void TFrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmMain::FormShow()
{
    setWindowTitle(app::ProductName + app::ProductVersion);
    // Needs the status bar's panels, so it depends on createStatusBar having run.
    m_panels[1]->setText(u' ' + app::CurrentOperator);
    // One immediate tick fills the timer's displays before the first interval passes.
    Timer1Timer();
    Timer1->start();
    // Mode 0 is the default when the setting is absent. AutoBackupDue decides from the mode and
    // today's date.
    app::AutoBackupMode = app::ConfigFile().readInteger(u"config"_s, u"ibak"_s, 0);
    if (maint::AutoBackupDue(app::AutoBackupMode, QDate::currentDate()))
        maint::AutoBackup();

    reloadTree(tvTree, u"设备类型"_s, u"type"_s);
    reloadTree(tvTree1, u"部门类型"_s, u"depttype"_s);

    // The blocker lasts to the end of FormShow. It keeps the box's index change from filling the
    // list page again through its currentIndexChanged handler.
    const QSignalBlocker quiet(cbbListType);
    FillListPage(listPageSql(1), 1);
    cbbListType->setCurrentIndex(0);
    // Refreshes once more now that the box shows index 0, so the filter's listType matches the
    // page just filled.
    RefreshEquipmentList();

    // These keys are the ones Action206 and Action906 save under.
    data::LoadGridLayout(DBGridEh1, u"setmain"_s);
    data::LoadGridLayout(DBGridEh2, u"detail1"_s);
    data::LoadGridLayout(DBGridEh3, u"detail2"_s);

    // Calls the handler directly, because selecting a row that is already selected emits no
    // change.
    ListView1->setCurrentRow(0);
    ListView1SelectItem();
    rpcList->setCurrentIndex(0);
}

} // namespace reg
