/*
 * Holds the fixed definitions of the three event registers and their statistics lists. Each lookup
 * function builds three function-local statics on its first call and returns a reference to the
 * one for the kind. Any kind other than Transfer or Acceptance gets the maintenance definition.
 * The SQL fragments stop after an opened quote, and the caller appends the value that completes
 * each condition.
 */
#include "eventkinds.h"

using namespace Qt::StringLiterals;

namespace events {

namespace {

// Turns each (caption, column) pair into a contains search. For example, the pair of F_SETcode
// gives "and isNull(F_SETcode,'') like '%". Because of isNull, a row with a null column is
// compared as empty text. The leading % lets the appended text match anywhere in the column.
QList<SearchColumn> containsPieces(const QList<std::pair<QString, QString>>& columns)
{
    QList<SearchColumn> pieces;
    for (const auto& [item, column] : columns)
        pieces.append({item, u"and isNull("_s + column + u",'') like '%"_s});
    return pieces;
}

} // namespace

const RegisterDef& registerDef(EventKind kind)
{
    // The base statement ends in (1=1), so every appended fragment can begin with "and". The
    // strings that follow give the date column, the table, names for the dialogs and the .fr3
    // report files. The next list holds the contains searches. Each row of the last list pairs a
    // caption with a code type and an exact-match fragment. The final flag is true only for
    // maintenance.
    static const RegisterDef maintenance{
        u"设备维修记录管理"_s,
        u"select * from T_wxREC where (1=1) "_s,
        u"F_WXdate"_s,
        u"T_WXrec"_s,
        u"的维修记录吗？"_s,
        u"wxrecgl"_s,
        u"设备维修记录资料"_s,
        u"frWXrecGL.fr3"_s,
        u"frSetWXcard1.fr3"_s,
        u"维修记录列表"_s,
        u"维修派工单据"_s,
        containsPieces({{u"设备编号"_s, u"F_SETcode"_s},
                        {u"设备名称"_s, u"F_SETname"_s},
                        {u"故障描述"_s, u"F_memo1"_s},
                        {u"维修描述"_s, u"F_memo2"_s},
                        {u"备    注"_s, u"F_memo3"_s}}),
        {{u"维修类型"_s, u"wxtype"_s, u"and isNull(F_wxtype,'')    = '"_s},
         {u"维修厂商"_s, u"wxfactory"_s, u"and isNull(F_wxFactory,'') = '"_s},
         {u"申请人员"_s, u"stemp"_s, u"and isNull(F_STemp,'')     = '"_s},
         {u"批准人员"_s, u"pzemp"_s, u"and isNull(F_PZemp,'')     = '"_s},
         {u"维修状态"_s, u"usestatus"_s, u"and isNull(F_WXstatus,'')  = '"_s}},
        true};
    // Transfer has eight contains columns, covering the old and new department and address. Its
    // old and new user rows both draw names from code type useemp.
    static const RegisterDef transfer{
        u"设备调拨记录管理"_s,
        u"select * from T_dbREC where (1=1) "_s,
        u"F_DBdate"_s,
        u"T_DBrec"_s,
        u"的调拨记录吗？"_s,
        u"dbrecgl"_s,
        u"设备调拨记录资料"_s,
        u"frDBrecGL.fr3"_s,
        u"frSetDBcard1.fr3"_s,
        u"调拨记录列表"_s,
        u"调拨派工单据"_s,
        containsPieces({{u"设备编号"_s, u"F_SETcode"_s},
                        {u"设备名称"_s, u"F_SETname"_s},
                        {u"调拨原因"_s, u"F_memo1"_s},
                        {u"原使用部门"_s, u"F_OLDdept"_s},
                        {u"原安装地点"_s, u"F_OLDaddress"_s},
                        {u"现使用部门"_s, u"F_NewDept"_s},
                        {u"现安装地点"_s, u"F_NewAddress"_s},
                        {u"备注"_s, u"F_memo2"_s}}),
        {{u"批准人员"_s, u"pzemp"_s, u"and isNull(F_PZemp,'')  = '"_s},
         {u"原使用人员"_s, u"useemp"_s, u"and isNull(F_OLDemp,'') = '"_s},
         {u"现使用人员"_s, u"useemp"_s, u"and isNull(F_NewEmp,'') = '"_s}},
        false};
    // Acceptance compares its old and new status against the same ysstatus list.
    static const RegisterDef acceptance{
        u"设备验收记录管理"_s,
        u"select * from T_ysREC where (1=1) "_s,
        u"F_YSdate"_s,
        u"T_YSrec"_s,
        u"的验收记录吗？"_s,
        u"ysrecgl"_s,
        u"设备验收记录资料"_s,
        u"frYSrecGL.fr3"_s,
        u"frSetYScard1.fr3"_s,
        u"验收记录列表"_s,
        u"验收派工单据"_s,
        containsPieces({{u"设备编号"_s, u"F_SETcode"_s},
                        {u"设备名称"_s, u"F_SETname"_s},
                        {u"备    注 "_s, u"F_memo1"_s}}),
        {{u"原验收状态"_s, u"ysstatus"_s, u"and isNull(F_OLDstatus,'') = '"_s},
         {u"现验收状态"_s, u"ysstatus"_s, u"and isNull(F_NewStatus,'') = '"_s},
         {u"验收人员"_s, u"useemp"_s, u"and isNull(F_YSemp,'')     = '"_s}},
        false};
    // The switch returns references to the statics. Maintenance breaks out to the shared return,
    // which also catches any other value.
    switch (kind) {
    case EventKind::Transfer: return transfer;
    case EventKind::Acceptance: return acceptance;
    case EventKind::Maintenance: break;
    }
    return maintenance;
}

const StatisticsDef& statisticsDef(EventKind kind)
{
    using M = CriterionMatch;
    // Each criterion names a dialog control, gives its fragment and says whether to match it as a
    // date or as text, and some give a code type for the drop-down. Maintenance filters two date
    // ranges, F_WXdate and F_XFdate, and its order clause sorts by both. Fragments with % after
    // the quote match anywhere, and the others match only as the appended text allows.
    static const StatisticsDef maintenance{
        u"设备维修记录统计列表"_s,
        u"select * from t_WXrec Where (1=1) "_s,
        u"Order By F_WXdate,F_XFdate "_s,
        u"wxdetailtj"_s,
        u"frWXdetailTj.fr3"_s,
        u"wxrecgl"_s,
        {{u"dtpFromDate"_s, u"and F_WXdate >= '"_s, M::Date, {}},
         {u"dtpToDate"_s, u"and F_WXdate <= '"_s, M::Date, {}},
         {u"dtpFromDate1"_s, u"and F_XFdate >= '"_s, M::Date, {}},
         {u"dtpToDate1"_s, u"and F_XFdate <= '"_s, M::Date, {}},
         {u"cbbWXtype"_s, u"And isNull(F_WXtype,'') Like '"_s, M::Text, u"wxtype"_s},
         {u"cbbWXstatus"_s, u"And isNull(F_WXstatus,'') Like '"_s, M::Text, u"usestatus"_s},
         {u"edtSETname"_s, u"and isNull(F_SETname,'') Like '%"_s, M::Text, {}},
         {u"cbbSTemp"_s, u"And isNull(F_STemp,'') Like '"_s, M::Text, u"stemp"_s},
         {u"cbbWXfactory"_s, u"and isNull(F_WXfactory,'') Like '"_s, M::Text, u"wxfactory"_s},
         {u"cbbPZemp"_s, u"And isNull(F_PZemp,'') Like '"_s, M::Text, u"pzemp"_s},
         {u"edtMemo1"_s, u"and isNull(F_memo1,'') Like '%"_s, M::Text, {}},
         {u"edtMemo2"_s, u"and isNull(F_memo2,'') Like '%"_s, M::Text, {}}}};
    // Transfer filters one date range. It matches old and new addresses anywhere but departments
    // only through the appended text.
    static const StatisticsDef transfer{
        u"设备调拨记录统计列表"_s,
        u"select * from t_DBrec Where (1=1) "_s,
        u"Order By F_DBdate "_s,
        u"dbdetailtj"_s,
        u"frDBdetailTj.fr3"_s,
        u"dbrecgl"_s,
        {{u"dtpFromDate"_s, u"and F_DBdate >= '"_s, M::Date, {}},
         {u"dtpToDate"_s, u"and F_DBdate <= '"_s, M::Date, {}},
         {u"edtMemo1"_s, u"and isNull(F_memo1,'') Like '%"_s, M::Text, {}},
         {u"edtSETname"_s, u"and isNull(F_SETname,'') Like '%"_s, M::Text, {}},
         {u"edtOLDdept"_s, u"And isNull(F_OLDdept,'') Like '"_s, M::Text, {}},
         {u"cbbOLDemp"_s, u"And isNull(F_OLDemp,'') Like '"_s, M::Text, u"useemp"_s},
         {u"edtOLDaddress"_s, u"And isNull(F_OLDaddress,'') Like '%"_s, M::Text, {}},
         {u"edtNewDept"_s, u"And isNull(F_NewDept,'') Like '"_s, M::Text, {}},
         {u"cbbNewEmp"_s, u"And isNull(F_NewEmp,'') Like '"_s, M::Text, u"useemp"_s},
         {u"edtNewAddress"_s, u"And isNull(F_NewAddress,'') Like '%"_s, M::Text, {}}}};
    // Acceptance has one date range and two status filters that share the ysstatus code list.
    static const StatisticsDef acceptance{
        u"设备验收记录统计列表"_s,
        u"select * from t_YSrec Where (1=1) "_s,
        u"Order By F_YSdate "_s,
        u"ysdetailtj"_s,
        u"frYSdetailTj.fr3"_s,
        u"ysrecgl"_s,
        {{u"dtpFromDate"_s, u"and F_YSdate >= '"_s, M::Date, {}},
         {u"dtpToDate"_s, u"and F_YSdate <= '"_s, M::Date, {}},
         {u"cbbOLDstatus"_s, u"And isNull(F_OLDstatus,'') Like '"_s, M::Text, u"ysstatus"_s},
         {u"cbbNewStatus"_s, u"And isNull(F_NewStatus,'') Like '"_s, M::Text, u"ysstatus"_s},
         {u"edtSETname"_s, u"and isNull(F_SETname,'') Like '%"_s, M::Text, {}},
         {u"cbbYSemp"_s, u"And isNull(F_YSemp,'') Like '"_s, M::Text, u"useemp"_s},
         {u"edtMemo1"_s, u"and isNull(F_memo1,'') Like '%"_s, M::Text, {}}}};
    // The selection is the same as in registerDef: transfer, acceptance, otherwise maintenance.
    switch (kind) {
    case EventKind::Transfer: return transfer;
    case EventKind::Acceptance: return acceptance;
    case EventKind::Maintenance: break;
    }
    return maintenance;
}

} // namespace events
