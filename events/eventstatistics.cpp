/*
 * Runs one statistics window for any of the three event kinds, taking its criteria, statement
 * parts, grid and template from statisticsDef. Unlike the register, it queries only on request:
 * tbQueryClick reads each criterion control by name through criteriaValues, statisticsListSql
 * builds the statement and QryTable opens it. The navigation, print, design and export buttons are
 * off after construction and after each first show until a query runs. Keys come through an
 * application-wide event filter and act through the tool buttons.
 */
#include "eventstatistics.h"
#include "ui_eventstatistics.h"

#include "corva.h"
#include "datetickedit.h"
#include "dbgrideh.h"
#include "detaileditor.h"
#include "dialogframe.h"
#include "dmdata.h"
#include "eventlistwindow.h"
#include "eventregister.h"
#include "eventsql.h"
#include "gridexport.h"
#include "gridlayout.h"
#include "gridprint.h"
#include "keyfilter.h"
#include "reportrun.h"
#include "resources.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace events {

EventStatistics::EventStatistics(EventKind kind, QWidget* parent)
    : QDialog(parent),
      QryTable(&data::dmData->ADOcnn),
      m_ui(std::make_unique<Ui::EventStatistics>()),
      m_kind(kind)
{
    m_ui->setupUi(this);
    CoolBar1 = m_ui->CoolBar1;
    tbQuery = m_ui->tbQuery;
    tbFirst = m_ui->tbFirst;
    tbPrior = m_ui->tbPrior;
    tbNext = m_ui->tbNext;
    tbLast = m_ui->tbLast;
    tbPrint = m_ui->tbPrint;
    tbSet = m_ui->tbSet;
    tbExpert = m_ui->tbExpert;
    tbExit = m_ui->tbExit;
    GroupBox1 = m_ui->GroupBox1;
    DBGridEh1 = m_ui->DBGridEh1;

    const StatisticsDef& def = statisticsDef(kind);
    setWindowTitle(def.caption);
    widgets::setFixedDialogFrame(this);
    // This is the statement with no conditions, until the first query replaces it.
    QryTable.setSql(def.startSql + def.orderBy);

    const ToolCommand<EventStatistics> commands[] = {
        {tbQuery, u"find"_s, &EventStatistics::tbQueryClick},
        {tbFirst, u"first"_s, &EventStatistics::tbFirstClick},
        {tbPrior, u"prior"_s, &EventStatistics::tbPriorClick},
        {tbNext, u"next"_s, &EventStatistics::tbNextClick},
        {tbLast, u"last"_s, &EventStatistics::tbLastClick},
        {tbPrint, u"print"_s, &EventStatistics::tbPrintClick},
        {tbSet, u"report-design"_s, &EventStatistics::tbSetClick},
        {tbExpert, u"export"_s, &EventStatistics::tbExpertClick},
        {tbExit, u"close"_s, &QDialog::reject},
    };
    setUpToolBar(this, commands);

    // The grid takes the register grid's designed columns through columnsOf but keeps its own
    // layout under its own grid name.
    setUpEventGrid(DBGridEh1, &QryTable, def.columnsOf);
    // Unlike the register's grid, this one has no footer row.
    DBGridEh1->setFooterRowCount(0);
    PopupMenu1 = addGridMenu(this, DBGridEh1);
    connect(DBGridEh1, &grid::DBGridEh::titleClicked, this, &EventStatistics::DBGridEh1TitleClick);

    m_keys = new widgets::KeyFilter(this);
    qApp->installEventFilter(this);
    // The record commands stay off until a query has opened the list.
    setCommandsEnabled(false);
    resize(789, 542);
}

EventStatistics::~EventStatistics()
{
    qApp->removeEventFilter(this);
}

void EventStatistics::setUpCriteria()
{
    for (const Criterion& c : statisticsDef(m_kind).criteria) {
        // Controls are found by the criterion's object name among GroupBox1's children; a name
        // that is not found gives null, and that criterion is passed over.
        QWidget* control = GroupBox1->findChild<QWidget*>(c.control);
        if (auto* date = qobject_cast<widgets::DateTickEdit*>(control)) {
            date->dateEdit()->setDisplayFormat(u"yyyy-MM-dd"_s);
            date->dateEdit()->setCalendarPopup(true);
            date->setTicked(false);
        } else if (auto* list = qobject_cast<QComboBox*>(control); list && !c.codeType.isEmpty()) {
            data::RefillCodeListOnEntry(list, c.codeType);
        }
    }
}

QLabel* EventStatistics::StatusPanel(int index) const
{
    return statusPanel(*m_ui, index);
}

void EventStatistics::showEvent(QShowEvent* event)
{
    if (!m_shown)
        FormShow();
    QDialog::showEvent(event);
}

void EventStatistics::FormShow()
{
    // m_shown is set first, since FormShow runs only while it is false; this window has no
    // automatic refresh to hold back.
    m_shown = true;
    const QDate today = QDate::currentDate();
    for (const Criterion& c : statisticsDef(m_kind).criteria) {
        // Only date controls are found here. A name containing "From" gets the first of this month
        // and every other date gets today, and all start unticked, so no date bound applies until
        // one is ticked.
        if (auto* date = GroupBox1->findChild<widgets::DateTickEdit*>(c.control)) {
            date->setDate(c.control.contains(u"From"_s) ? QDate(today.year(), today.month(), 1)
                                                        : today);
            date->setTicked(false);
        }
    }
    // Each show turns the record commands off again until the next query.
    setCommandsEnabled(false);
    StatusPanel(3)->setText(statisticsDef(m_kind).caption + u"  "_s);
    data::LoadGridLayout(DBGridEh1, statisticsDef(m_kind).gridName);
}

void EventStatistics::setCommandsEnabled(bool enabled)
{
    for (QToolButton* button : {tbFirst, tbPrior, tbNext, tbLast, tbPrint, tbSet, tbExpert})
        button->setEnabled(enabled);
}

QMap<QString, QString> EventStatistics::criteriaValues() const
{
    QMap<QString, QString> values;
    for (const Criterion& c : statisticsDef(m_kind).criteria) {
        QWidget* control = GroupBox1->findChild<QWidget*>(c.control);
        // Date controls are tested first and contribute only while ticked, as sqlDate text. A
        // control of another type, or one that is not found, adds no entry, which
        // statisticsListSql treats like blank text.
        if (auto* date = qobject_cast<widgets::DateTickEdit*>(control)) {
            if (date->isTicked())
                values.insert(c.control, sqlDate(date->date()));
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            // A drop-down gives its current text even when blank; the statement builder then skips
            // it.
            values.insert(c.control, list->currentText());
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            values.insert(c.control, edit->text());
        }
    }
    return values;
}

void EventStatistics::tbQueryClick()
{
    // The buttons come on before the statement runs, whether or not it opens.
    setCommandsEnabled(true);
    // The count is written only when the statement opened; otherwise the panel keeps its earlier
    // text.
    if (data::dmData->OpenQuery(statisticsListSql(m_kind, criteriaValues()), QryTable))
        StatusPanel(2)->setText(u"记录数/"_s + QString::number(QryTable.recordCount()));
}

void EventStatistics::tbFirstClick()
{
    navigate(QryTable, reg::NavFirst, navigationButtons(*this));
}

void EventStatistics::tbPriorClick()
{
    navigate(QryTable, reg::NavPrior, navigationButtons(*this));
}

void EventStatistics::tbNextClick()
{
    navigate(QryTable, reg::NavNext, navigationButtons(*this));
}

void EventStatistics::tbLastClick()
{
    navigate(QryTable, reg::NavLast, navigationButtons(*this));
}

void EventStatistics::N1Click()
{
    data::ChooseVisibleColumns(DBGridEh1);
}

void EventStatistics::N2Click()
{
    data::AskSaveGridLayout(DBGridEh1, statisticsDef(m_kind).gridName);
}

void EventStatistics::DBGridEh1TitleClick(int index)
{
    data::TitleClickSort(DBGridEh1, index, data::TitleSortKind::B);
}

void EventStatistics::tbPrintClick()
{
    const reports::CatalogueEntry* entry = reports::findEntry(statisticsDef(m_kind).templateFile);
    // Without a catalogue entry for the template nothing is printed.
    if (!entry)
        return;
    // The period is that of the first date pair; the repair dates do not enter it.
    const QString period =
        data::StatPeriodText(GroupBox1->findChild<widgets::DateTickEdit*>(u"dtpFromDate"_s),
                             GroupBox1->findChild<widgets::DateTickEdit*>(u"dtpToDate"_s));
    reports::runTemplate(*entry, this, &QryTable, {{u"MemoDate"_s, period}});
}

void EventStatistics::tbSetClick()
{
    if (const reports::CatalogueEntry* entry =
            reports::findEntry(statisticsDef(m_kind).templateFile))
        reports::designTemplate(*entry, this, &QryTable);
}

void EventStatistics::tbExpertClick()
{
    // The caption also serves as the export title.
    data::ExportGridToExcel(DBGridEh1, statisticsDef(m_kind).caption);
}

bool EventStatistics::eventFilter(QObject* watched, QEvent* event)
{
    // A key taken by handleKey is swallowed and everything else goes on to the base filter; unlike
    // the register, the focused control is not asked whether it keeps the key.
    if (const QKeyEvent* key = keyPressIn(this, watched, event);
        key && handleKey(key->key(), key->modifiers()))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool EventStatistics::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Control+Q runs the query when the button is enabled, and every other Control combination
    // passes on; there is no Delete key in this window.
    if (modifiers & Qt::ControlModifier)
        return key == Qt::Key_Q && pressIfEnabled(tbQuery);
    // Escape closes the window through tbExit; the paging keys work only while the navigation
    // buttons are on, that is, after a query.
    return pressListKey(key, navigationButtons(*this), tbExit);
}

} // namespace events
