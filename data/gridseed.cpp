/*
 * Holds the column layouts the windows design for each named grid, and turns them into GridColumn
 * values and cfg_Grid rows. Each DesignedGrid gives a grid name, one width for all its columns,
 * and a list of Designed entries. The Shape of each entry decides its display format and alignment
 * in makeColumn. designedGridColumns serves the windows, seedGridLayouts inserts the same columns
 * into a new register, and upgradeGridLayouts rewrites formats that an earlier seed left behind.
 * alignmentCode gives the F_Alignment number stored for a column.
 */
#include "gridseed.h"

#include "connection.h"
#include "gridlayout.h"

namespace data {

using namespace Qt::StringLiterals;
using grid::FooterKind;
using grid::GridColumn;

namespace {

// How a designed column shows its values. Price is money too, but first seeded as "0.00".
enum class Shape { Text, Amount, Money, Price };

const QString MoneyFormat = u"#,##0.00"_s;

// The display format an earlier seed gave a column of this shape, where it has changed since.
QString formerFormat(Shape shape)
{
    // Only Price had a different earlier seed; an empty result tells upgradeGridLayouts to skip
    // the column.
    return shape == Shape::Price ? u"0.00"_s : QString();
}

// One designed column. The shape defaults to text with no footer, so most entries give only a
// field and a caption.
struct Designed
{
    Designed(const QString& f, const QString& c, Shape s = Shape::Text,
             FooterKind k = FooterKind::None, const QString& v = QString())
        : field(f),
          caption(c),
          shape(s),
          footer(k),
          footerValue(v)
    {}
    QString field;
    QString caption;
    Shape shape;
    FooterKind footer;
    QString footerValue;
};

// Text keeps an empty display format and left alignment. Amount gets "0", Money and Price get
// MoneyFormat, and every non-text shape is right aligned. Example: F_price in setmain becomes
// width 85, "#,##0.00", right.
GridColumn makeColumn(const Designed& d, int width)
{
    GridColumn c;
    c.fieldName = d.field;
    c.caption = d.caption;
    c.width = width;
    switch (d.shape) {
    case Shape::Text: break;
    case Shape::Amount: c.displayFormat = u"0"_s; break;
    case Shape::Money:
    case Shape::Price: c.displayFormat = MoneyFormat; break;
    }
    c.alignment = d.shape == Shape::Text ? Qt::AlignLeft : Qt::AlignRight;
    c.footerKind = d.footer;
    c.footerValue = d.footerValue;
    return c;
}

// The width applies to every column of the grid, and the name is matched ignoring case.
struct DesignedGrid
{
    QString name;
    int width;
    QList<Designed> columns;
};

// The event grids: each register and the statistics list of the same records show the same
// columns.
const QList<Designed>& repairColumns()
{
    // The first column carries a static footer text and the cost column a sum, so both the
    // register and the statistics grid built from this list show them.
    static const QList<Designed> columns{
        {u"F_SETcode"_s, u"设备编号"_s, Shape::Text, FooterKind::StaticText, u"合  计"_s},
        {u"F_SETname"_s, u"设备名称"_s},
        {u"F_WXdate"_s, u"维修日期"_s},
        {u"F_WXtype"_s, u"维修类型"_s},
        {u"F_WXfactory"_s, u"维修厂商"_s},
        {u"F_memo1"_s, u"故障描述"_s},
        {u"F_XFdate"_s, u"修复日期"_s},
        {u"F_memo2"_s, u"维修描述"_s},
        {u"F_WXprice"_s, u"维修费用"_s, Shape::Money, FooterKind::Sum},
        {u"F_STemp"_s, u"申请人员"_s},
        {u"F_PZemp"_s, u"批准人员"_s},
        {u"F_memo3"_s, u"备注"_s},
        {u"F_WXstatus"_s, u"维修状态"_s},
    };
    return columns;
}

const QList<Designed>& transferColumns()
{
    static const QList<Designed> columns{
        {u"F_SETcode"_s, u"设备编号"_s},      {u"F_SETname"_s, u"设备名称"_s},
        {u"F_DBdate"_s, u"调拨日期"_s},       {u"F_Memo1"_s, u"调拨原因"_s},
        {u"F_OldDept"_s, u"原使用部门"_s},    {u"F_OldAddress"_s, u"原安装地点"_s},
        {u"F_OldEmp"_s, u"原使用人员"_s},     {u"F_NewDept"_s, u"现使用部门"_s},
        {u"F_NewAddress"_s, u"现安装地点"_s}, {u"F_NewEmp"_s, u"现使用人员"_s},
        {u"F_PZemp"_s, u"批准人员"_s},        {u"F_Memo2"_s, u"备注人员"_s},
    };
    return columns;
}

const QList<Designed>& acceptanceColumns()
{
    static const QList<Designed> columns{
        {u"F_SETcode"_s, u"设备编号"_s},     {u"F_SETname"_s, u"设备名称"_s},
        {u"F_YSdate"_s, u"验收日期"_s},      {u"F_OldStatus"_s, u"原验收状态"_s},
        {u"F_NewStatus"_s, u"现验收状态"_s}, {u"F_YSemp"_s, u"验收人员"_s},
        {u"F_memo1"_s, u"备注说明"_s},
    };
    return columns;
}

const QList<DesignedGrid>& designedGrids()
{
    // Each register grid and its statistics grid (wxrecgl and wxdetailtj, dbrecgl and dbdetailtj,
    // ysrecgl and ysdetailtj) share one column list, so their designs cannot drift apart. In
    // setmain, the code column has a static footer and the value, amount and total columns sum;
    // detail1 and detail2 have no footers.
    static const QList<DesignedGrid> grids = {
        {u"setmain"_s,
         85,
         {
             {u"F_code"_s, u"设备编号"_s, Shape::Text, FooterKind::StaticText, u"合计"_s},
             {u"F_name"_s, u"设备名称"_s},
             {u"F_type"_s, u"设备类型"_s},
             {u"F_spec"_s, u"规格"_s},
             {u"F_jscode"_s, u"主机编号"_s},
             {u"F_factory"_s, u"制造厂家"_s},
             {u"F_buildDate"_s, u"出厂日期"_s},
             {u"F_buildCode"_s, u"出厂编号"_s},
             {u"F_buyDate"_s, u"购置日期"_s},
             {u"F_OriginValue"_s, u"设备原值"_s, Shape::Money, FooterKind::Sum},
             {u"F_beginDate"_s, u"启用日期"_s},
             {u"F_Address"_s, u"安装地点"_s},
             {u"F_useDept"_s, u"使用部门"_s},
             {u"F_useStatus"_s, u"设备状态"_s},
             {u"F_amount"_s, u"数量"_s, Shape::Amount, FooterKind::Sum},
             {u"F_price"_s, u"单价"_s, Shape::Price},
             {u"F_totalprice"_s, u"金额"_s, Shape::Money, FooterKind::Sum},
             {u"F_memo1"_s, u"验收使用情况"_s},
             {u"F_useEmp"_s, u"使用人"_s},
             {u"F_memo2"_s, u"备注信息"_s},
         }},
        {u"detail1"_s,
         80,
         {
             {u"F_code"_s, u"配件编号"_s},
             {u"F_name"_s, u"配件名称"_s},
             {u"F_spec"_s, u"型号规格"_s},
             {u"F_address"_s, u"产地"_s},
             {u"F_unit"_s, u"单位"_s},
             {u"F_amount"_s, u"数量"_s, Shape::Amount},
             {u"F_price"_s, u"单价"_s, Shape::Price},
             {u"F_totalprice"_s, u"金额"_s, Shape::Money},
             {u"F_memo1"_s, u"备注"_s},
         }},
        {u"detail2"_s,
         80,
         {
             {u"F_FileDate"_s, u"文件日期"_s},
             {u"F_FileType"_s, u"文件类型"_s},
             {u"F_FileName"_s, u"文档名称"_s},
             {u"F_empName"_s, u"管理人员"_s},
             {u"F_address"_s, u"存放位置"_s},
             {u"F_memo1"_s, u"主要内容"_s},
             {u"F_memo2"_s, u"备注信息"_s},
         }},
        {u"wxrecgl"_s, 85, repairColumns()},
        {u"dbrecgl"_s, 85, transferColumns()},
        {u"ysrecgl"_s, 85, acceptanceColumns()},
        {u"wxdetailtj"_s, 85, repairColumns()},
        {u"dbdetailtj"_s, 85, transferColumns()},
        {u"ysdetailtj"_s, 85, acceptanceColumns()},
    };
    return grids;
}

} // namespace

// Names are compared ignoring case, so "SetMain" finds setmain; an unknown name gives an empty
// list.
QList<GridColumn> designedGridColumns(const QString& gridName)
{
    QList<GridColumn> columns;
    for (const DesignedGrid& g : designedGrids()) {
        if (g.name.compare(gridName, Qt::CaseInsensitive) != 0)
            continue;
        for (const Designed& d : g.columns)
            columns.append(makeColumn(d, g.width));
    }
    return columns;
}

void seedGridLayouts(db::Connection& connection)
{
    for (const DesignedGrid& g : designedGrids()) {
        // Built through designedGridColumns so the seeded rows match what the windows design,
        // column for column.
        const QList<GridColumn> columns = designedGridColumns(g.name);
        for (int i = 0; i < columns.size(); ++i) {
            const GridColumn& c = columns[i];
            db::Params p;
            p.set(u"name"_s, g.name);
            p.set(u"field"_s, c.fieldName);
            p.set(u"caption"_s, c.caption);
            p.set(u"width"_s, c.width);
            p.set(u"visible"_s, c.visible ? 1 : 0);
            p.set(u"readonly"_s, c.readOnly ? 1 : 0);
            // F_order is the position in the designed list, starting at 0, the same numbering
            // SaveGridLayout uses for screen positions.
            p.set(u"pos"_s, i);
            p.set(u"alignment"_s, alignmentCode(c.alignment));
            p.set(u"format"_s, c.displayFormat);
            p.set(u"footer"_s, c.footerValue);
            p.set(u"footerType"_s, int(c.footerKind));
            connection.exec(u"insert into cfg_Grid(F_name,F_fieldname,F_caption,F_width,"
                            "F_visible,F_readonly,F_order,F_Alignment,F_displayFormat,"
                            "F_footerValue,F_footerType) values(:name,:field,:caption,:width,"
                            ":visible,:readonly,:pos,:alignment,:format,:footer,:footerType)"_s,
                            p);
        }
    }
}

void upgradeGridLayouts(db::Connection& connection)
{
    for (const DesignedGrid& g : designedGrids()) {
        for (const Designed& d : g.columns) {
            // Shapes without a former format, which is every shape except Price, need no update.
            const QString former = formerFormat(d.shape);
            if (former.isEmpty())
                continue;
            // A row still holding the former seed was never shaped by a user; one whose format
            // a user saved differently keeps it.
            db::Params p;
            p.set(u"grid"_s, g.name);
            p.set(u"field"_s, d.field);
            p.set(u"former"_s, former);
            p.set(u"format"_s, makeColumn(d, g.width).displayFormat);
            // The F_displayFormat = :former condition makes a second run match no rows and leaves
            // any format a user saved. Example: setmain's F_price, still at "0.00", becomes
            // "#,##0.00"; one saved as "0.000" stays.
            connection.exec(u"update cfg_Grid set F_displayFormat = :format where F_name = :grid "
                            "and F_fieldname = :field and F_displayFormat = :former"_s,
                            p);
        }
    }
}

int alignmentCode(Qt::Alignment alignment)
{
    // Centre is tested first, so Qt::AlignCenter, which includes the horizontal centre flag, gives
    // 1. AlignRight|AlignVCenter gives 2, and left or no horizontal flag gives 0.
    if (alignment & Qt::AlignHCenter)
        return 1;
    if (alignment & Qt::AlignRight)
        return 2;
    return 0;
}

} // namespace data
