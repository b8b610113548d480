// eqshots FOLDER: starts the program on a fresh demo register, logs in as "admin" and saves a
// picture of each window as a user sees it: the login window, the main window on each navigation
// and detail page, and the dialogs opened from it. One PNG per window, named after the window.
// eqshots --reports FOLDER: instead prints every report template over the demo register into
// one PDF each, named after the template.
// eqshots --desktop FOLDER: as the first form, and beside each picture one of the whole screen
// ("-desktop.png"), caption and window manager's frame included; meant for a real X display with
// a window manager (tests/desktop/xcb-session).
#include "appvalues.h"
#include "catalogue.h"
#include "corva.h"
#include "datetickedit.h"
#include "dbgrideh.h"
#include "dlgselectpath.h"
#include "dlgsetxz.h"
#include "dmdata.h"
#include "eventregister.h"
#include "eventstatistics.h"
#include "frmexcelimport.h"
#include "frmmain.h"
#include "frmopergl.h"
#include "gridprint.h"
#include "inifile.h"
#include "modalrunner.h"
#include "previewdialog.h"
#include "qttranslations.h"
#include "reportrun.h"
#include "setup.h"
#include "startup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QString g_folder;
QStringList g_saved;
QString g_label; // tells apart two pictures of one window, e.g. "add" and "edit"
QString g_previewName = u"PrintGrid"_s; // what the next print preview is saved as
bool g_desktop = false;

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The whole screen once the window manager has framed the window, as a user sees it.
void saveScreen(QWidget* window, const QString& name)
{
    window->raise();
    window->activateWindow();
    QElapsedTimer framing;
    framing.start();
    while (framing.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QString file = QDir(g_folder).filePath(name + u"-desktop.png"_s);
    if (window->screen()->grabWindow(0).save(file))
        g_saved.append(file);
    else
        std::fprintf(stderr, "eqshots: could not write %s\n", qPrintable(file));
}

void save(QWidget* window, const QString& name)
{
    settle();
    const QString file = QDir(g_folder).filePath(name + u".png"_s);
    if (window->grab().save(file))
        g_saved.append(file);
    else
        std::fprintf(stderr, "eqshots: could not write %s\n", qPrintable(file));
    if (g_desktop)
        saveScreen(window, name);
}

// The window's class name without its namespace: TFrmTreeCodeMan, TfrmOperLogin, ...
QString windowName(const QWidget& window)
{
    return QString::fromLatin1(window.metaObject()->className()).section(u"::"_s, -1);
}

bool answerLogin(QDialog& dialog)
{
    auto* name = dialog.findChild<QComboBox*>(u"cbbOperName"_s);
    if (!name)
        return false;
    name->setEditText(u"admin"_s);
    dialog.findChild<QPushButton*>(u"btnOk"_s)->click();
    dialog.hide();
    return true;
}

// The statistics over every start-of-use date: the list and the chart by status, the chart by
// category (many groups), and the chart's print preview.
void photographStatistics(QDialog& dialog)
{
    dialog.resize(1000, 640);
    dialog.findChild<QWidget*>(u"dtpfromDate"_s)->findChild<QCheckBox*>()->setChecked(false);
    auto* groupings = dialog.findChild<QListWidget*>(u"ListBox1"_s);
    auto* pages = dialog.findChild<QTabWidget*>(u"PageControl1"_s);
    groupings->setCurrentRow(2);
    save(&dialog, u"TfrmCltStatCx-list"_s);
    pages->setCurrentIndex(0);
    save(&dialog, u"TfrmCltStatCx-chart"_s);
    groupings->setCurrentRow(0);
    save(&dialog, u"TfrmCltStatCx-chart-types"_s);
    groupings->setCurrentRow(2);
    g_previewName = u"PrintChart"_s;
    dialog.findChild<QPushButton*>(u"btnDY"_s)->click();
    g_previewName = u"PrintGrid"_s;
}

// Every dialog is shown, photographed and cancelled; the login is answered as "admin".
int photographDialog(QDialog& dialog)
{
    QString name = windowName(dialog);
    if (name == u"PreviewDialog"_s)
        dialog.resize(1000, 900);
    if (qobject_cast<QPrintPreviewDialog*>(&dialog)) {
        name = g_previewName;
        dialog.resize(900, 1000);
    }
    dialog.show();
    // The folder chooser reads its folders in the background.
    if (qobject_cast<maint::TDlgSelectPath*>(&dialog)) {
        QElapsedTimer loading;
        loading.start();
        while (loading.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (name == u"TfrmCltStatCx"_s) {
        photographStatistics(dialog);
        dialog.hide();
        return QDialog::Rejected;
    }
    auto* wizard = qobject_cast<maint::TfrmExcelImport*>(&dialog);
    if (wizard)
        wizard->edtXlsFileName->setText(wizard->edtSamplePath->text());
    save(&dialog, g_label.isEmpty() ? name : name + u'-' + g_label);
    // The code lists' "打印" shows what the grid printer makes of a list.
    if (name == u"TFrmCodeMan"_s)
        dialog.findChild<QToolButton*>(u"tbPrint"_s)->click();
    // The operator list opens the editor on an operator with rights, so both are seen.
    if (auto* operatorList = qobject_cast<operators::TfrmOperGl*>(&dialog)) {
        operatorList->QryOperList.locate(u"F_Name"_s, u"马晓东"_s);
        operatorList->Button2Click();
    }
    if (auto* pages = dialog.findChild<QTabWidget*>(u"PageControl1"_s);
        pages && name == u"TFrmUserInfo"_s) {
        pages->setCurrentIndex(1);
        save(&dialog, u"TFrmUserInfo-other"_s);
    }
    // The report manager: the preview and the designer of the list by department.
    if (name == u"TFrmReportGl"_s) {
        dialog.findChild<QListWidget*>(u"ListBox1"_s)->setCurrentRow(2);
        dialog.findChild<QPushButton*>(u"Button4"_s)->click();
        dialog.findChild<QPushButton*>(u"Button3"_s)->click();
    }
    // The import wizard walks through its pages on the sample workbook.
    if (wizard) {
        for (int step = 1; step <= 3; ++step) {
            wizard->Button4Click();
            save(&dialog, name + u'-' + QString::number(step));
        }
    }
    if (answerLogin(dialog))
        return dialog.result();
    dialog.hide();
    return QDialog::Rejected;
}

bool prepareDemo(const QString& folder)
{
    const QString config = QDir(folder).filePath(u"Config.ini"_s);
    app::SetConfigPath(config);
    app::ConfigFile().writeString(u"DBconn"_s, u"driver"_s, u"sqlite"_s);
    app::ConfigFile().writeString(u"DBconn"_s, u"Database"_s, u"demo"_s);
    db::ConnectionSettings settings;
    settings.database = QDir(folder).filePath(u"demo.db"_s);
    dbprep::SetupOptions options;
    options.demo = true;
    const dbprep::SetupOutcome outcome = dbprep::prepareDatabase(settings, options);
    if (outcome.code != dbprep::Done) {
        std::fprintf(stderr, "eqshots: %s\n", qPrintable(outcome.message));
        return false;
    }
    return true;
}

// Operators with rights and the organisation's details, which the demo register leaves to
// its users.
void addOperatorsAndOrganisation()
{
    data::TdmData& dm = *data::dmData;
    const QString password = corva::SavePass(u"123"_s);
    dm.ExecSql(u"insert into OperList(F_Name,F_PassWord,F_Mem,F_Flag,F_xtFlag) values("
               "'马晓东','"_s
               + password + u"','设备管理员，负责设备台账的日常维护。',0,0)"_s);
    dm.ExecSql(u"insert into OperList(F_Name,F_PassWord,F_Mem,F_Flag,F_xtFlag) values("
               "'朱红梅','"_s
               + password + u"','财务部，只查看和打印。',0,0)"_s);
    for (const QString& right : {u"公司信息"_s, u"更改密码"_s, u"新增"_s, u"修改"_s, u"删除"_s,
                                 u"设备维修"_s, u"设备调拨"_s, u"统计"_s}) {
        dm.ExecSql(u"insert into OperLimit(F_OperName,F_lmtName) values('马晓东','"_s + right
                   + u"')"_s);
    }
    dm.ExecSql(u"Update SysInfo Set F_Code = '澄朔机械制造有限公司',F_Name = '滨海路88号',"
               "F_Manager = '李建华',F_Phone = '0411-88886666',F_HandPhone = '13900001111',"
               "F_HomePage = 'www.example.com',F_Email = 'info@example.com',"
               "F_Enroler = '王志刚',F_Mem = '专业生产数控机床及配件。'"_s);
}

// Four more categories in use, so the statistics by category show a legend of 22 groups.
void addCategories()
{
    const QString kinds[] = {u"叉车"_s, u"货车"_s, u"发电机"_s, u"冷却塔"_s};
    for (int i = 0; i < 4; ++i) {
        data::dmData->ExecSql(u"update SETs set F_type = '\\\\运输车辆\\备用"_s + kinds[i]
                              + u"' where F_ID in (select F_ID from SETs order by F_ID desc "
                                "limit 3 offset "_s
                              + QString::number(3 * i) + u')');
    }
}

// The registers over all dates (the demo's records are older than this month) with an editor
// on their first row, and the statistics lists after a query.
void photographEventWindows(reg::TFrmMain& main)
{
    const auto registers = {u"Action208"_s, u"Action209"_s, u"Action210"_s};
    for (const QString& command : registers) {
        widgets::setModalHandler([](QDialog& dialog) {
            auto* list = qobject_cast<events::EventRegister*>(&dialog);
            if (!list)
                return photographDialog(dialog);
            dialog.show();
            list->dtpFromDate->setTicked(false);
            list->tbLastClick();
            save(&dialog, windowName(dialog));
            widgets::setModalHandler(photographDialog);
            g_label = u"edit"_s;
            list->tbEditClick();
            g_label.clear();
            dialog.hide();
            return int(QDialog::Rejected);
        });
        main.action(command)->trigger();
    }
    const auto lists = {u"Action402"_s, u"Action403"_s, u"Action404"_s};
    for (const QString& command : lists) {
        widgets::setModalHandler([](QDialog& dialog) {
            auto* list = qobject_cast<events::EventStatistics*>(&dialog);
            dialog.show();
            if (list)
                list->tbQueryClick();
            save(&dialog, windowName(dialog));
            dialog.hide();
            return int(QDialog::Rejected);
        });
        main.action(command)->trigger();
    }
    widgets::setModalHandler(photographDialog);
}

// --reports: every preview is written as a PDF named after the template being run.
int printDialog(QDialog& dialog)
{
    if (answerLogin(dialog))
        return dialog.result();
    if (auto* preview = qobject_cast<reportui::PreviewDialog*>(&dialog)) {
        const QString file = QDir(g_folder).filePath(g_label + u".pdf"_s);
        if (preview->exportTo(reportui::ExportFormat::Pdf, file))
            g_saved.append(file);
    }
    return QDialog::Rejected;
}

// The templates of the main window's print menu, on a piece of equipment with events of every
// kind; then the register, statistics and analysis templates over their windows' statements.
void printReports(reg::TFrmMain& main)
{
    const QString code = data::dmData->LookupText(
        u"select max(F_SETcode) from t_wxREC where F_SETcode in (select F_SETcode from t_dbREC) "
        "and F_SETcode in (select F_SETcode from t_ysREC)"_s);
    main.QryMain.locate(u"F_code"_s, code);
    for (const reports::CatalogueEntry* entry : reports::mainWindowEntries()) {
        g_label = QFileInfo(entry->fileName).completeBaseName();
        main.action(entry->commands.first())->trigger();
    }
    const QString period =
        data::statPeriodText(QDate(QDate::currentDate().year() - 1, 1, 1), QDate::currentDate());
    const std::pair<QString, QString> windows[] = {
        {u"frWXrecGL.fr3"_s, u"select * from T_wxREC where (1=1) order by F_ID"_s},
        {u"frDBrecGL.fr3"_s, u"select * from T_dbREC where (1=1) order by F_ID"_s},
        {u"frYSrecGL.fr3"_s, u"select * from T_ysREC where (1=1) order by F_ID"_s},
        {u"frSetWXcard1.fr3"_s, u"select * from T_wxREC where (1=1) order by F_ID"_s},
        {u"frSetDBcard1.fr3"_s, u"select * from T_dbREC where (1=1) order by F_ID"_s},
        {u"frSetYScard1.fr3"_s, u"select * from T_ysREC where (1=1) order by F_ID"_s},
        {u"frWXdetailTj.fr3"_s, u"select * from t_WXrec Where (1=1) Order By F_WXdate,F_XFdate "_s},
        {u"frDBdetailTj.fr3"_s, u"select * from t_DBrec Where (1=1) Order By F_DBdate "_s},
        {u"frYSdetailTj.fr3"_s, u"select * from t_YSrec Where (1=1) Order By F_YSdate "_s},
        {u"frStatFx.fr3"_s,
         u"select F_useDept as F_name,count(*) as F_num,sum(F_OriginValue) as F_OriginValue, "
         "sum(F_SZ1) as F_SZ1,sum(F_totalPrice) as F_totalPrice from SETs where (1=1) "
         "and isNull(F_useFlag,0) = 0 group by F_useDept"_s},
    };
    for (const auto& [file, sql] : windows) {
        db::Dataset query(&data::dmData->ADOcnn);
        data::dmData->OpenQuery(sql, query);
        query.moveTo(2); // the work orders print the current record
        g_label = QFileInfo(file).completeBaseName();
        reports::runTemplate(*reports::findEntry(file), &main, &query,
                             {{u"MemoDate"_s, period},
                              {u"Memo1"_s, u"使用部门/设备数据分析图"_s},
                              {u"Memo2"_s, u"使用部门"_s}});
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    app::InstallQtTranslations();
    const bool reportsMode = argc > 1 && qstrcmp(argv[1], "--reports") == 0;
    g_desktop = argc > 1 && qstrcmp(argv[1], "--desktop") == 0;
    const int folderArgument = reportsMode || g_desktop ? 2 : 1;
    if (argc <= folderArgument) {
        std::fprintf(stderr, "usage: eqshots [--reports | --desktop] FOLDER\n");
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[folderArgument]);
    QDir().mkpath(g_folder);

    QTemporaryDir work;
    if (!work.isValid() || !prepareDemo(work.path()))
        return 1;

    widgets::setModalHandler(reportsMode ? printDialog : photographDialog);
    app::Session session;
    if (!app::StartUp(session))
        return 1;
    addOperatorsAndOrganisation();
    addCategories();
    reg::TFrmMain& main = *session.mainWindow;
    main.resize(1280, 800);
    main.show();
    if (reportsMode) {
        settle();
        printReports(main);
        widgets::setModalHandler({});
        for (const QString& file : g_saved)
            std::printf("%s\n", qPrintable(file));
        return g_saved.isEmpty() ? 1 : 0;
    }

    const std::pair<QWidget*, QString> navigation[] = {{main.RzTabSheet2, u"types"_s},
                                                       {main.RzTabSheet1, u"list"_s}};
    for (const auto& [page, name] : navigation) {
        main.rpcSET->setCurrentWidget(page);
        save(&main, u"TFrmMain-navigation-"_s + name);
    }
    main.rpcSET->setCurrentWidget(main.RzTabSheet2);
    const QString details[] = {u"accessories"_s, u"pictures"_s, u"documents"_s, u"remarks"_s};
    for (int row = 0; row < 4; ++row) {
        // A row with detail rows makes the detail page worth looking at.
        main.ListView1->setCurrentRow(row);
        save(&main, u"TFrmMain-detail-"_s + details[row]);
    }
    // The pictures page on the equipment with the most pictures, its viewer and name dialog.
    const qint64 withPictures = data::dmData->LookupInt(
        u"select F_mainID from t_imageREC group by F_mainID order by count(*) desc, F_mainID"_s);
    // The demo files one picture per equipment; lend this one the others' for a fuller page.
    data::dmData->ExecSql(
        u"insert into t_imageREC(F_mainID,F_FileName,F_FileExt,F_SETimage) select "_s
        + QString::number(withPictures)
        + u", F_FileName, F_FileExt, F_SETimage from t_imageREC where F_mainID <> "_s
        + QString::number(withPictures));
    if (main.QryMain.locate(u"F_ID"_s, withPictures)) {
        main.ListView1->setCurrentRow(1);
        main.ListView2->setCurrentRow(0);
        save(&main, u"TFrmMain-detail-pictures-thumbnails"_s);
        main.action(u"Action902"_s)->trigger();
        main.action(u"Action907"_s)->trigger();
        main.AddPicture(); // its file dialog
        main.QryMain.first();
    }
    main.ListView1->setCurrentRow(0);
    for (const QString& command :
         {u"Action105"_s, u"Action205"_s, u"Action204"_s, u"Action104"_s, u"Action103"_s,
          u"Action102"_s, u"Action101"_s, u"Action302"_s, u"Action401"_s})
        main.action(command)->trigger();

    // The editors, on the equipment with the most accessories so the pictures show real rows.
    const std::pair<QString, QString> editors[] = {{u"Action201"_s, u"add"_s},
                                                   {u"Action202"_s, u"edit"_s}};
    for (const auto& [command, label] : editors) {
        g_label = label;
        main.action(command)->trigger();
    }
    const std::pair<int, QString> detailEditors[] = {{0, u"add"_s}, {2, u"add"_s}};
    for (const auto& [page, label] : detailEditors) {
        main.ListView1->setCurrentRow(page);
        g_label = label;
        main.action(u"Action901"_s)->trigger();
    }
    g_label.clear();
    reg::TDLGsetXZ picker(&main, &main);
    picker.PickEquipment(QString());
    main.SpeedButton2->click(); // the advanced search, as its button opens it

    for (const QString& command : {u"Action503"_s, u"Action502"_s, u"Action501"_s})
        main.action(command)->trigger();
    main.action(u"NAbout"_s)->trigger();
    maint::SelectFolder(QDir::tempPath(), &main);
    photographEventWindows(main);

    widgets::setModalHandler({});
    for (const QString& file : g_saved)
        std::printf("%s\n", qPrintable(file));
    return g_saved.isEmpty() ? 1 : 0;
}
