/*
 * Lets the user pick one piece of equipment from a category tree on the left and a read-only grid
 * of SETs rows on the right. The grid shows QryTable, which QueryEquipment re-opens from the three
 * text filters and the selected tree node whenever a filter changes, the search button is pressed
 * or a node is double-clicked. PickEquipment loads the tree, lists once, runs the dialog modally
 * and reads F_code from the current row. The add button hands the host to the equipment editor and
 * stays disabled without a host.
 */
#include "dlgsetxz.h"
#include "ui_dlgsetxz.h"

#include "codetree.h"
#include "codetreeview.h"
#include "corva.h"
#include "dbgrideh.h"
#include "dialogframe.h"
#include "dmdata.h"
#include "emptydate.h"
#include "frmsetedit.h"
#include "modalrunner.h"
#include "pickersql.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>

#include <algorithm>
#include <iterator>

namespace reg {

using namespace Qt::StringLiterals;

namespace {

// One grid column: the SETs field it shows and its Chinese caption, both UTF-16 literals turned
// into QString in setUpGrid.
struct PickerColumn
{
    const char16_t* field;
    const char16_t* caption;
};

// The grid's columns in display order; each becomes an 85-pixel read-only column.
const PickerColumn Columns[] = {
    {u"F_code", u"设备编号"},      {u"F_name", u"设备名称"},
    {u"F_type", u"设备类型"},      {u"F_spec", u"规格"},
    {u"F_jscode", u"主机编号"},    {u"F_factory", u"制造厂家"},
    {u"F_buildDate", u"出厂日期"}, {u"F_buildCode", u"出厂编号"},
    {u"F_buyDate", u"购置日期"},   {u"F_OriginValue", u"设备原值"},
    {u"F_beginDate", u"启用日期"}, {u"F_Address", u"安装地点"},
    {u"F_useDept", u"使用部门"},   {u"F_useStatus", u"设备状态"},
    {u"F_amount", u"数量"},        {u"F_price", u"单价"},
    {u"F_totalprice", u"金额"},    {u"F_memo1", u"验收使用情况"},
    {u"F_useEmp", u"使用人"},      {u"F_memo2", u"备注信息"},
};

// Field names kept in lower case, so the checks lower-case the column's field name first:
// "F_buyDate" matches "f_buydate".
const QString DateFields[] = {u"f_builddate"_s, u"f_buydate"_s, u"f_begindate"_s};
const QString NumberFields[] = {u"f_originvalue"_s, u"f_amount"_s, u"f_price"_s, u"f_totalprice"_s};

// True when the field equals one of the array's entries exactly, case included; callers pass a
// lower-cased name.
template <std::size_t N> bool isOneOf(const QString& field, const QString (&fields)[N])
{
    return std::find(std::begin(fields), std::end(fields), field) != std::end(fields);
}

} // namespace

TDLGsetXZ::TDLGsetXZ(EquipmentHost* host, QWidget* parent)
    : QDialog(parent),
      QryTable(&data::dmData->ADOcnn),
      m_ui(std::make_unique<Ui::TDLGsetXZ>()),
      m_host(host)
{
    // The public pointers alias the widgets setupUi created; the dialog owns them as children.
    m_ui->setupUi(this);
    Panel1 = m_ui->Panel1;
    Label1 = m_ui->Label1;
    edtCode = m_ui->edtCode;
    Label2 = m_ui->Label2;
    edtName = m_ui->edtName;
    Label3 = m_ui->Label3;
    edtAddress = m_ui->edtAddress;
    BitBtn3 = m_ui->BitBtn3;
    Splitter1 = m_ui->Splitter1;
    tvTree = m_ui->tvTree;
    DBGridEh1 = m_ui->DBGridEh1;
    Panel2 = m_ui->Panel2;
    BitBtn4 = m_ui->BitBtn4;
    BitBtn1 = m_ui->BitBtn1;
    BitBtn2 = m_ui->BitBtn2;

    widgets::makeFixedDialog(this);
    // Only the grid (index 1) stretches, so the 180-pixel tree keeps its width when the dialog is
    // resized.
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({180, width() - 180});
    setUpGrid();

    // The editor adds through the host (its key and lists); without one it cannot.
    BitBtn4->setEnabled(m_host != nullptr);

    // Every keystroke in a filter re-runs the query, so the list follows the typing without
    // pressing the search button.
    for (QLineEdit* filter : {edtCode, edtName, edtAddress})
        connect(filter, &QLineEdit::textChanged, this, &TDLGsetXZ::QueryEquipment);
    connect(BitBtn3, &QPushButton::clicked, this, &TDLGsetXZ::QueryEquipment);
    connect(tvTree, &QTreeWidget::itemDoubleClicked, this, &TDLGsetXZ::QueryEquipment);
    connect(BitBtn4, &QPushButton::clicked, this, &TDLGsetXZ::BitBtn4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Double-clicking a row accepts just as OK does, leaving that row current for PickEquipment to
    // read.
    connect(DBGridEh1, &grid::DBGridEh::rowDoubleClicked, this, &QDialog::accept);
}

TDLGsetXZ::~TDLGsetXZ()
{
    // The grid is a child and outlives QryTable by a moment; it must not read it then.
    DBGridEh1->setDataset(nullptr);
}

void TDLGsetXZ::setUpGrid()
{
    QList<grid::GridColumn> columns;
    for (const PickerColumn& c : Columns) {
        grid::GridColumn column;
        column.fieldName = QString::fromUtf16(c.field);
        column.caption = QString::fromUtf16(c.caption);
        column.width = 85;
        column.readOnly = true;
        // Money and quantity columns are right-aligned; "F_OriginValue" lower-cases to
        // "f_originvalue" and matches.
        if (isOneOf(column.fieldName.toLower(), NumberFields))
            column.alignment = Qt::AlignRight;
        columns.append(column);
    }
    DBGridEh1->setColumns(columns);
    DBGridEh1->setDataset(&QryTable);
    // The hook sees each cell's display text; only the three date columns are tested for the empty
    // date.
    DBGridEh1->setDisplayTextHook(
        [](int, const grid::GridColumn& column, const db::Field&, const QString& text) {
            // Dates not given are stored as the empty date and shown as nothing.
            if (isOneOf(column.fieldName.toLower(), DateFields) && widgets::isEmptyDate(text))
                return QString();
            return text;
        });
}

QString TDLGsetXZ::PickEquipment(const QString& startValue)
{
    // The tree is loaded fresh on every call, and its first top-level node is expanded so the
    // categories show at once.
    codes::LoadCodeTree(tvTree, u"设备类型"_s, codes::TypeFlag);
    if (QTreeWidgetItem* root = tvTree->topLevelItem(0))
        root->setExpanded(true);
    QueryEquipment();
    if (widgets::execModal(*this) != QDialog::Accepted)
        return startValue;
    // OK over a closed or empty list has no row to read, so the start value comes back unchanged.
    if (!QryTable.isOpen() || QryTable.isEmpty())
        return startValue;
    return QryTable.field(u"F_code"_s).asString();
}

void TDLGsetXZ::QueryEquipment()
{
    const codes::CodeNode* node = tvTree->selectedNode();
    if (!node)
        return;
    PickerFilter filter;
    filter.code = edtCode->text();
    filter.name = edtName->text();
    filter.hostNumber = edtAddress->text();
    // The root node adds no category condition, so selecting it lists every category; any other
    // node limits the list to its LikeCode path.
    if (!codes::isRootNode(node))
        filter.categoryPath = node->Data().LikeCode;
    data::dmData->OpenQuery(buildPickerSql(filter), QryTable);
}

void TDLGsetXZ::BitBtn4Click()
{
    if (!m_host)
        return;
    // The editor lives only for this call; what it adds is not listed until a filter change or the
    // search button re-runs the query.
    TfrmSETedit editor(m_host, this);
    editor.SetPickerMode(true);
    editor.EditEquipment(0);
}

void TDLGsetXZ::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The position is set on the first show only, so showing the dialog again keeps wherever the
    // user moved it.
    if (!m_placed) {
        m_placed = true;
        corva::DispFormPos(this, 0);
    }
}

} // namespace reg
