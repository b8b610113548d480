/*
 * Shows and saves the organisation's row in SysInfo. On first show, ShowOrgInfo reads the row
 * through QryTable and fills each field that fieldOf finds, so columns and widgets meet only
 * through orgInfoColumns. Saving reads the fields back through TypedInfo, checks the lengths with
 * orgInfoProblem and the backup folder with backupFolderReady, and only then runs the update built
 * by orgInfoUpdateSql. Double-clicks on the home page and e-mail fields arrive through the event
 * filter and open a URL.
 */
#include "frmuserinfo.h"
#include "ui_frmuserinfo.h"

#include "codeslog.h"
#include "corva.h"
#include "dataset.h"
#include "dberror.h"
#include "dblog.h"
#include "dialogframe.h"
#include "dmdata.h"
#include "keyfilter.h"
#include "launcher.h"
#include "modalrunner.h"
#include "resources.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace codes {

TFrmUserInfo::TFrmUserInfo(QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TFrmUserInfo>())
{
    m_ui->setupUi(this);
    PageControl1 = m_ui->PageControl1;
    edtCode = m_ui->edtCode;
    edtName = m_ui->edtName;
    edtManager = m_ui->edtManager;
    edtPhone = m_ui->edtPhone;
    edtMovePhone = m_ui->edtMovePhone;
    edtHomepage = m_ui->edtHomepage;
    edtEmail = m_ui->edtEmail;
    lblBakPath = m_ui->lblBakPath;
    edtBakPath = m_ui->edtBakPath;
    btnBakPath = m_ui->btnBakPath;
    edtEnroler = m_ui->edtEnroler;
    Mem = m_ui->Mem;
    BitBtn1 = m_ui->BitBtn1;
    BitBtn2 = m_ui->BitBtn2;
    BitBtn3 = m_ui->BitBtn3;
    BitBtn4 = m_ui->BitBtn4;

    widgets::makeFixedDialog(this);
    // The backup folder belongs to the backup window; here it only travels with the row.
    for (QWidget* hidden : std::initializer_list<QWidget*>{lblBakPath, edtBakPath, btnBakPath})
        hidden->setVisible(false);
    PageControl1->setTabVisible(PageControl1->indexOf(m_ui->TabSheet3), false);
    PageControl1->setCurrentIndex(0);
    const QPixmap picture = resources::icon(u"company"_s).pixmap(48, 48);
    m_ui->Image1->setPixmap(picture);
    m_ui->Image2->setPixmap(picture);
    BitBtn1->setIcon(resources::icon(u"clear-data"_s));
    BitBtn3->setIcon(resources::icon(u"edit"_s));
    BitBtn2->setIcon(resources::icon(u"save-grid"_s));
    BitBtn4->setIcon(resources::icon(u"close"_s));
    // These two fields get the filter so that their double-clicks reach eventFilter; the hand
    // cursor marks them as links.
    for (QLineEdit* link : {edtHomepage, edtEmail}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }

    // Without a data module QryTable stays null. ShowOrgInfo then empties every field, and saving
    // stops after the checks.
    if (data::dmData)
        QryTable = std::make_unique<db::Dataset>(&data::dmData->ADOcnn);

    // Enter moves on as Tab does, except in the profile, where it starts a new line.
    auto* keys = new widgets::KeyFilter(this);
    // Escape closes the window through the same slot as the close button.
    keys->setOnEscape([this] { BitBtn4Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmUserInfo::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmUserInfo::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmUserInfo::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFrmUserInfo::BitBtn4Click);
}

TFrmUserInfo::~TFrmUserInfo() = default;

void TFrmUserInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The row is read only on the first showing, so showing the window again keeps what was typed.
    if (!m_shown) {
        m_shown = true;
        ShowOrgInfo(true);
    }
}

QWidget* TFrmUserInfo::fieldOf(const QString& column) const
{
    // Names match case-insensitively, so F_CODE still finds edtCode. An unknown column gives
    // nullptr, which setField ignores and TypedInfo leaves at its default.
    const std::pair<QString, QWidget*> fields[] = {
        {u"F_Code"_s, edtCode},   {u"F_Name"_s, edtName},           {u"F_Manager"_s, edtManager},
        {u"F_Phone"_s, edtPhone}, {u"F_HandPhone"_s, edtMovePhone}, {u"F_HomePage"_s, edtHomepage},
        {u"F_Email"_s, edtEmail}, {u"F_BakPath"_s, edtBakPath},     {u"F_Enroler"_s, edtEnroler},
        {u"F_Mem"_s, Mem}};
    for (const auto& [name, field] : fields) {
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return field;
    }
    return nullptr;
}

void TFrmUserInfo::setField(const QString& column, const QString& text)
{
    QWidget* field = fieldOf(column);
    // Line edits and the plain-text profile take their text differently; a widget of any other
    // kind is left alone.
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
        memo->setPlainText(text);
}

void TFrmUserInfo::ShowOrgInfo(bool load)
{
    // The row is shown only when every step succeeds. With load false, no dataset, no data module,
    // a failed query or an empty table, each column gets an empty string. Only the first row is
    // used.
    const bool haveRow = load && QryTable && data::dmData
                         && data::dmData->OpenQuery(u"Select * from SysInfo"_s, *QryTable)
                         && !QryTable->isEmpty();
    if (haveRow)
        QryTable->first();
    for (const OrgInfoColumn& c : orgInfoColumns())
        setField(c.column, haveRow ? QryTable->field(c.column).asString() : QString());
}

OrgInfo TFrmUserInfo::TypedInfo() const
{
    OrgInfo info;
    for (const OrgInfoColumn& c : orgInfoColumns()) {
        QWidget* field = fieldOf(c.column);
        if (auto* line = qobject_cast<QLineEdit*>(field))
            info.*c.value = line->text().trimmed();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
            info.*c.value = memo->toPlainText().trimmed();
    }
    return info;
}

void TFrmUserInfo::BitBtn1Click()
{
    ShowOrgInfo(false);
}

void TFrmUserInfo::BitBtn3Click()
{
    ShowOrgInfo(true);
}

void TFrmUserInfo::BitBtn4Click()
{
    reject();
}

bool TFrmUserInfo::backupFolderReady(const QString& folder)
{
    // An existing folder passes without a question. Otherwise the user is asked, even when the
    // folder is empty, and only the answer No stops the save.
    if (!folder.isEmpty() && QDir(folder).exists())
        return true;
    const QString question = u"当前目录"_s + folder + u" 不存在，是否创建！"_s;
    if (corva::ShowMess(question, corva::Question) == corva::No)
        return false;
    // An empty folder stands for no backup folder at all: there is nothing to create.
    if (folder.isEmpty() || QDir().mkpath(folder))
        return true;
    corva::ShowMess(u"目录"_s + folder + u"创建失败,请检测路径是否合法!"_s, corva::Error);
    return false;
}

void TFrmUserInfo::BitBtn2Click()
{
    const OrgInfo info = TypedInfo();
    QString column;
    const QString problem = orgInfoProblem(info, &column);
    if (!problem.isEmpty()) {
        // Nothing is written; the typed values stay for the user to shorten.
        corva::ShowMess(problem, corva::Warning);
        // The field that is too long is shown on its page and focused: the profile and the enroler
        // on TabSheet2, the others on TabSheet1. The hidden backup field gets only the message.
        if (QWidget* field = fieldOf(column); field && field->isVisibleTo(this)) {
            PageControl1->setCurrentWidget(field == Mem || field == edtEnroler ? m_ui->TabSheet2
                                                                               : m_ui->TabSheet1);
            field->setFocus();
        }
        return;
    }
    // After the length check, a refused folder or a missing dataset ends the save without a
    // further message.
    if (!backupFolderReady(info.bakPath) || !QryTable)
        return;
    // A failed update is logged and shown with the database's message, and the window stays open
    // with the typed values. A successful save shows nothing.
    try {
        QryTable->prepare(orgInfoUpdateSql(info));
        QryTable->execSql();
    } catch (const db::DbError& e) {
        db::logError(lcCodes(), e, u"saving the organisation's information");
        corva::ShowMess(u"保存失败，请检测数据库连接！\n"_s + e.message(), corva::Error);
    }
}

void TFrmUserInfo::edtHomepageDblClick()
{
    const QString url = homePageUrl(edtHomepage->text());
    if (!url.isEmpty())
        app::OpenDocument(url);
}

void TFrmUserInfo::edtEmailDblClick()
{
    const QString url = mailUrl(edtEmail->text());
    if (!url.isEmpty())
        app::OpenDocument(url);
}

bool TFrmUserInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == edtHomepage)
            edtHomepageDblClick();
        else if (watched == edtEmail)
            edtEmailDblClick();
    }
    // The double-click is passed on to the base filter and not consumed.
    return QDialog::eventFilter(watched, event);
}

void EditOrgInfo(QWidget* owner)
{
    TFrmUserInfo window(owner);
    // The window is placed before it runs, and the row loads when it is shown.
    corva::DispFormPos(&window, 1);
    widgets::execModal(window);
}

} // namespace codes
