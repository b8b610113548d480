/*
 * Runs one register window for any of the three event kinds, taking everything that differs from
 * registerDef. The search bar and list page feed currentFilter, registerListSql turns that into a
 * statement, and RefreshRecordList opens it in QryTable, whose afterOpen signal writes the count.
 * The m_shown flag holds back every automatic refresh until FormShow has set the dates, layout and
 * list page on the first show. Keys reach the window through an application-wide event filter and
 * act through the tool buttons.
 */
#include "eventregister.h"
#include "ui_eventregister.h"

#include "corva.h"
#include "datetickedit.h"
#include "dbgrideh.h"
#include "detaileditor.h"
#include "dialogframe.h"
#include "dmdata.h"
#include "emptydate.h"
#include "eventeditor.h"
#include "eventlistwindow.h"
#include "gridexport.h"
#include "gridlayout.h"
#include "gridprint.h"
#include "keyfilter.h"
#include "modalrunner.h"
#include "reportrun.h"
#include "resources.h"
#include "valuelisteditor.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace events {

namespace {

const QString EmptyTable = u"此表为空，没有记录需要修改！"_s;

} // namespace

void setUpEventGrid(grid::DBGridEh* grid, db::Dataset* rows, const QString& columnsOf)
{
    grid->setDataset(rows);
    grid->setColumns(data::designedGridColumns(columnsOf));
    grid->view()->horizontalHeader()->setStyleSheet(
        u"QHeaderView::section { background-color: rgb(255, 205, 155); }"_s);
    grid->view()->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->setDisplayTextHook(
        [](int, const grid::GridColumn& column, const db::Field&, const QString& text) {
            // The field name is compared without regard to case; every other column shows its text
            // unchanged.
            if (column.fieldName.compare(u"F_XFdate"_s, Qt::CaseInsensitive) == 0)
                return widgets::dateTextForDisplay(text);
            return text;
        });
}

EventRegister::EventRegister(EventKind kind, reg::EquipmentHost* host, QWidget* parent)
    : QDialog(parent),
      QryTable(&data::dmData->ADOcnn),
      m_ui(std::make_unique<Ui::EventRegister>()),
      m_kind(kind),
      m_host(host)
{
    // setupUi has to run first, because the members below are copied from the widgets it creates.
    m_ui->setupUi(this);
    CoolBar1 = m_ui->CoolBar1;
    tbNew = m_ui->tbNew;
    tbEdit = m_ui->tbEdit;
    tbDel = m_ui->tbDel;
    tbFirst = m_ui->tbFirst;
    tbPrior = m_ui->tbPrior;
    tbNext = m_ui->tbNext;
    tbLast = m_ui->tbLast;
    tbPrint = m_ui->tbPrint;
    tbset = m_ui->tbset;
    ToolButton1 = m_ui->ToolButton1;
    tbExit = m_ui->tbExit;
    tbQuery = m_ui->tbQuery;
    SpeedButton2 = m_ui->SpeedButton2;
    ComboBox1 = m_ui->ComboBox1;
    Edit1 = m_ui->Edit1;
    dtpFromDate = m_ui->dtpFromDate;
    dtpToDate = m_ui->dtpToDate;
    SpeedButton1 = m_ui->SpeedButton1;
    pList = m_ui->pList;
    vleList = m_ui->vleList;
    cbbListType = m_ui->cbbListType;
    Button1 = m_ui->Button1;
    DBGridEh1 = m_ui->DBGridEh1;

    const RegisterDef& def = registerDef(kind);
    setWindowTitle(def.caption);
    widgets::setFixedDialogFrame(this);
    // The statement before the first refresh is the start statement with no conditions.
    QryTable.setSql(def.startSql + u"order by F_ID"_s);

    for (const SearchColumn& column : def.searchColumns)
        ComboBox1->addItem(column.item);
    // No search column is chosen at first, so currentFilter gives -1 and the typed text adds no
    // condition until a column is picked.
    ComboBox1->setCurrentIndex(-1);
    for (const ListType& type : def.listTypes)
        cbbListType->addItem(type.item);
    for (widgets::DateTickEdit* date : {dtpFromDate, dtpToDate}) {
        date->dateEdit()->setDisplayFormat(u"yyyy-MM-dd"_s);
        date->dateEdit()->setCalendarPopup(true);
        // Both bounds start ticked, so the first list is limited to the range FormShow sets.
        date->setTicked(true);
    }
    vleList->setKeyColumnWidth(29);
    vleList->setValueColumnWidth(100);
    vleList->setValuesReadOnly(true);
    // Only the maintenance register lets the list page be hidden.
    SpeedButton2->setVisible(kind == EventKind::Maintenance);
    SpeedButton2->setIcon(resources::icon(u"nav-toggle"_s));

    setUpGrid();
    setUpCommands();
    m_keys = new widgets::KeyFilter(this);
    // An application-wide filter sees the events of every widget; keyPressIn narrows it to this
    // window, and the destructor removes the filter again.
    qApp->installEventFilter(this);
    resize(751, 530);
}

EventRegister::~EventRegister()
{
    qApp->removeEventFilter(this);
}

void EventRegister::setUpGrid()
{
    setUpEventGrid(DBGridEh1, &QryTable, registerDef(m_kind).gridName);
    DBGridEh1->setFooterRowCount(1);
    PopupMenu1 = addGridMenu(this, DBGridEh1);
    connect(DBGridEh1, &grid::DBGridEh::titleClicked, this, &EventRegister::DBGridEh1TitleClick);
    // A double-click on a row runs the same empty check and editor as 修改.
    connect(DBGridEh1, &grid::DBGridEh::rowDoubleClicked, this, &EventRegister::tbEditClick);
    // Every opening of QryTable updates the count panel, whether it comes from a refresh or from
    // the reopening after a delete.
    connect(&QryTable, &db::Dataset::afterOpen, this, &EventRegister::showCount);
}

void EventRegister::setUpCommands()
{
    const RegisterDef& def = registerDef(m_kind);
    const ToolCommand<EventRegister> commands[] = {
        {tbNew, u"add"_s, &EventRegister::tbNewClick},
        {tbEdit, u"edit"_s, &EventRegister::tbEditClick},
        {tbDel, u"delete"_s, &EventRegister::tbDelClick},
        {tbFirst, u"first"_s, &EventRegister::tbFirstClick},
        {tbPrior, u"prior"_s, &EventRegister::tbPriorClick},
        {tbNext, u"next"_s, &EventRegister::tbNextClick},
        {tbLast, u"last"_s, &EventRegister::tbLastClick},
        {tbPrint, u"print"_s, &EventRegister::PrintRecordList},
        {tbset, u"report-design"_s, &EventRegister::DesignRecordList},
        {ToolButton1, u"export"_s, &EventRegister::ExportGridToSheet},
        {tbExit, u"close"_s, &QDialog::reject},
    };
    setUpToolBar(this, commands);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->addAction(def.listMenuCaption, this, &EventRegister::PrintRecordList)
        ->setObjectName(u"N3"_s);
    PopupMenu2->addAction(def.workOrderMenuCaption, this, &EventRegister::PrintWorkOrder)
        ->setObjectName(u"N4"_s);
    PopupMenu3 = new QMenu(this);
    PopupMenu3->addAction(def.listMenuCaption, this, &EventRegister::DesignRecordList)
        ->setObjectName(u"MenuItem1"_s);
    PopupMenu3->addAction(def.workOrderMenuCaption, this, &EventRegister::DesignWorkOrder)
        ->setObjectName(u"MenuItem2"_s);
    // With MenuButtonPopup, the main part of the button runs its own command, the list, and its
    // arrow offers the menu with the list and the work order.
    for (QToolButton* button : {tbPrint, tbset}) {
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setMenu(button == tbPrint ? PopupMenu2 : PopupMenu3);
    }

    // Edits of the search text and the dates refresh the list only once FormShow has set m_shown,
    // so FormShow's own settings start no queries.
    auto refresh = [this] {
        if (m_shown)
            RefreshRecordList();
    };
    connect(Edit1, &QLineEdit::textChanged, this, refresh);
    connect(dtpFromDate, &widgets::DateTickEdit::changed, this, refresh);
    connect(dtpToDate, &widgets::DateTickEdit::changed, this, refresh);
    connect(SpeedButton1, &QPushButton::clicked, this, &EventRegister::RefreshRecordList);
    // A list-page click refreshes only while m_listPageClicks is set; FillListPage clears it while
    // it moves the page back to 全部.
    connect(vleList, &widgets::ValueListEditor::rowClicked, this, [this, refresh] {
        if (m_listPageClicks)
            refresh();
    });
    // A new list type refills the list page only after the first show, while Button1 refills it at
    // any time; neither refreshes the list itself.
    connect(cbbListType, &QComboBox::currentIndexChanged, this, [this] {
        if (m_shown)
            cbbListTypeChange();
    });
    connect(Button1, &QPushButton::clicked, this, &EventRegister::cbbListTypeChange);
    connect(SpeedButton2, &QToolButton::clicked, this, &EventRegister::SpeedButton2Click);
}

QLabel* EventRegister::StatusPanel(int index) const
{
    return statusPanel(*m_ui, index);
}

void EventRegister::showEvent(QShowEvent* event)
{
    if (!m_shown)
        FormShow();
    QDialog::showEvent(event);
}

void EventRegister::FormShow()
{
    // This is cleared so that the date and list-type changes below trigger no refresh; the single
    // refresh follows once all of them are in place.
    m_shown = false; // the settings below refresh once, at the end
    const QDate today = QDate::currentDate();
    // The range runs from the first of the current month to today, so a register opened mid-month
    // lists every day of that month so far.
    dtpFromDate->setDate(QDate(today.year(), today.month(), 1));
    dtpToDate->setDate(today);
    dtpFromDate->setTicked(true);
    dtpToDate->setTicked(true);
    const RegisterDef& def = registerDef(m_kind);
    data::LoadGridLayout(DBGridEh1, def.gridName);
    // m_shown is still false here, so the index change does not refill the page. The page is
    // filled just below from the first list type, so listTypes must not be empty.
    cbbListType->setCurrentIndex(0);
    FillListPage(data::codeListSql(def.listTypes.first().codeType), 1);
    m_shown = true;
    RefreshRecordList();
    StatusPanel(3)->setText(def.caption + u"  "_s);
}

RegisterFilter EventRegister::currentFilter() const
{
    RegisterFilter filter;
    if (dtpFromDate->isTicked())
        filter.fromDate = dtpFromDate->date();
    if (dtpToDate->isTicked())
        filter.toDate = dtpToDate->date();
    filter.searchColumn = ComboBox1->currentIndex();
    filter.searchText = Edit1->text();
    filter.listType = cbbListType->currentIndex();
    const int row = vleList->currentRow();
    // Row 0 is 全部 and -1 means no row, and neither restricts the list; only rows from 1 on give a
    // value.
    if (row > 0)
        filter.listValue = vleList->value(row);
    return filter;
}

void EventRegister::RefreshRecordList()
{
    // The statement is rebuilt in full from the controls each time, so nothing of the previous
    // filter carries over.
    data::dmData->OpenQuery(registerListSql(m_kind, currentFilter()), QryTable);
}

void EventRegister::showCount()
{
    StatusPanel(2)->setText(u"记录数："_s + QString::number(QryTable.recordCount()));
}

void EventRegister::FillListPage(const QString& Sql, int kind)
{
    // The page always starts with key "0" for 全部, so the code values begin at row 1.
    vleList->clear();
    vleList->addRow(u"0"_s, u"全部"_s);
    // The flag is cleared so that moving to 全部 here is not taken as a user's click and does not
    // refresh the list.
    m_listPageClicks = false;
    vleList->setCurrentRow(0);
    m_listPageClicks = true;
    const QList<ListType>& types = registerDef(m_kind).listTypes;
    // `kind` counts from 1: kind 1 titles the column with the first list type's item, while 0 or a
    // value past the list types leaves it untitled.
    vleList->setTitles(QString(),
                       kind >= 1 && kind <= types.size() ? types[kind - 1].item : QString());
    // QryPub is the data module's shared dataset and is read only while the page fills. If the
    // statement fails, the page holds just 全部.
    db::Dataset& rows = data::dmData->QryPub;
    if (!data::dmData->OpenQuery(Sql, rows))
        return;
    int position = 1;
    // The keys number the values in statement order: three names get the keys 1, 2 and 3, under
    // 全部's 0.
    for (rows.first(); !rows.eof(); rows.next())
        vleList->addRow(QString::number(position++), rows.field(u"F_name"_s).asString());
}

void EventRegister::cbbListTypeChange()
{
    const int index = cbbListType->currentIndex();
    const QList<ListType>& types = registerDef(m_kind).listTypes;
    // The index is -1 when the box is empty, and then the page stays as it was. Index 0 passes
    // kind 1, which matches FillListPage's counting.
    if (index >= 0 && index < types.size())
        FillListPage(data::codeListSql(types[index].codeType), index + 1);
}

bool EventRegister::hasRows() const
{
    return QryTable.isOpen() && !QryTable.isEmpty();
}

void EventRegister::tbNewClick()
{
    // A new record needs no listed row, and the editor is destroyed when this method returns.
    std::unique_ptr<EventEditor> editor = createEditor();
    corva::DispFormPos(editor.get(), 1);
    editor->OpenEditor(false);
}

void EventRegister::tbEditClick()
{
    if (!hasRows()) {
        corva::ShowMess(EmptyTable, corva::Error);
        return;
    }
    std::unique_ptr<EventEditor> editor = createEditor();
    corva::DispFormPos(editor.get(), 1);
    // true opens the editor on QryTable's current row, where tbNewClick passes false for a new
    // record.
    editor->OpenEditor(true);
}

void EventRegister::tbDelClick()
{
    // Unlike 修改, an empty list makes 删除 do nothing and shows no message.
    if (!hasRows())
        return;
    const RegisterDef& def = registerDef(m_kind);
    QMessageBox question(QMessageBox::Question, u"系统提示"_s,
                         u"真的要删除当前设备"_s + QryTable.field(u"F_SETname"_s).asString()
                             + def.deleteEnding,
                         QMessageBox::Ok | QMessageBox::Cancel, this);
    // Only Cancel stops here; any other result goes on to delete the current row.
    if (widgets::execModal(question) == QMessageBox::Cancel)
        return;
    // On success the dataset reopens with the statement it last ran, so the current filter stays
    // and afterOpen updates the count.
    if (data::dmData->DeleteGuarded(def.deleteTable, QryTable))
        data::dmData->OpenQuery(QryTable.sql(), QryTable);
}

void EventRegister::tbFirstClick()
{
    navigate(QryTable, reg::NavFirst, navigationButtons(*this));
}

void EventRegister::tbPriorClick()
{
    navigate(QryTable, reg::NavPrior, navigationButtons(*this));
}

void EventRegister::tbNextClick()
{
    navigate(QryTable, reg::NavNext, navigationButtons(*this));
}

void EventRegister::tbLastClick()
{
    navigate(QryTable, reg::NavLast, navigationButtons(*this));
}

void EventRegister::N1Click()
{
    data::ChooseVisibleColumns(DBGridEh1);
}

void EventRegister::N2Click()
{
    data::AskSaveGridLayout(DBGridEh1, registerDef(m_kind).gridName);
}

void EventRegister::DBGridEh1TitleClick(int index)
{
    data::TitleClickSort(DBGridEh1, index, data::TitleSortKind::A);
}

void EventRegister::SpeedButton2Click()
{
    // Hiding the page does not clear its chosen row, and currentFilter still uses that row.
    pList->setVisible(!pList->isVisible());
}

void EventRegister::PrintRecordList()
{
    // Without a catalogue entry for the template nothing happens; MemoDate carries the period text
    // of the two date boxes.
    if (const reports::CatalogueEntry* entry = reports::findEntry(registerDef(m_kind).listTemplate))
        reports::runTemplate(*entry, this, &QryTable,
                             {{u"MemoDate"_s, data::StatPeriodText(dtpFromDate, dtpToDate)}});
}

void EventRegister::PrintWorkOrder()
{
    if (const reports::CatalogueEntry* entry =
            reports::findEntry(registerDef(m_kind).workOrderTemplate))
        reports::runTemplate(*entry, this, &QryTable);
}

void EventRegister::DesignRecordList()
{
    if (const reports::CatalogueEntry* entry = reports::findEntry(registerDef(m_kind).listTemplate))
        reports::designTemplate(*entry, this, &QryTable);
}

void EventRegister::DesignWorkOrder()
{
    if (const reports::CatalogueEntry* entry =
            reports::findEntry(registerDef(m_kind).workOrderTemplate))
        reports::designTemplate(*entry, this, &QryTable);
}

void EventRegister::ExportGridToSheet()
{
    data::ExportGridToExcel(DBGridEh1, registerDef(m_kind).exportTitle);
}

bool EventRegister::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in this window reach the checks below; every other event goes to the base
    // filter.
    if (const QKeyEvent* key = keyPressIn(this, watched, event)) {
        // The search box keeps the keys it edits with (Delete, Ctrl+A, Home, End, ...).
        if (widgets::ControlTakesKey(widgets::focusControl(static_cast<QWidget*>(watched)), *key))
            return QDialog::eventFilter(watched, event);
        if (handleKey(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool EventRegister::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // With Control held, only A (new) and E (edit) are taken; every other Control key passes on.
    if (modifiers & Qt::ControlModifier) {
        if (key == Qt::Key_A)
            return pressIfEnabled(tbNew);
        if (key == Qt::Key_E)
            return pressIfEnabled(tbEdit);
        return false;
    }
    if (key == Qt::Key_Delete)
        return pressIfEnabled(tbDel);
    // Escape closes the window through tbExit, and the paging, Home and End keys move through the
    // list.
    return pressListKey(key, navigationButtons(*this), tbExit);
}

} // namespace events
