/*
 * Builds and queries a KindRegistry. Small helpers make PropertyDef entries, and
 * registerStandardKinds adds the eight band kinds and six object kinds to it. Lookups scan the
 * registry's vectors in order and return the first entry whose tag or kind matches. standard()
 * fills one shared registry on first use. makeObject and makeBand turn a kind into a new template
 * item with a name from the template's freeName.
 */
#include "kinds.h"

namespace report {

using namespace Qt::StringLiterals;

namespace {

PropertyDef text(const QString& key, const QString& label, const QString& value = {})
{
    return {key, label, PropertyType::Text, value, {}};
}

PropertyDef number(const QString& key, const QString& label, double value)
{
    return {key, label, PropertyType::Number, value, {}};
}

PropertyDef flag(const QString& key, const QString& label, bool value)
{
    return {key, label, PropertyType::Flag, value, {}};
}

// The default is the first choice, so the horizontal list defaults to "left"; an empty list gives
// an empty-string default.
PropertyDef choice(const QString& key, const QString& label, const QStringList& choices)
{
    return {key, label, PropertyType::Choice, choices.value(0), choices};
}

PropertyDef dataset()
{
    return text(u"dataset"_s, u"数据集"_s);
}
PropertyDef field()
{
    return text(u"field"_s, u"字段"_s);
}
PropertyDef penWidth()
{
    return number(u"penWidth"_s, u"线宽(mm)"_s, 0.2);
}

// Compares keys exactly, with case, and returns the first match or nullptr. The pointer points
// into info.properties, so it stays valid only while that vector is unchanged.
template <typename Info> const PropertyDef* findProperty(const Info& info, const QString& key)
{
    for (const PropertyDef& def : info.properties) {
        if (def.key == key)
            return &def;
    }
    return nullptr;
}

} // namespace

// ObjectKind and BandKindInfo both have a properties vector, so they share the one template
// search.
const PropertyDef* ObjectKind::property(const QString& key) const
{
    return findProperty(*this, key);
}

const PropertyDef* BandKindInfo::property(const QString& key) const
{
    return findProperty(*this, key);
}

// The returned pointer points into m_bands, and a later addBandKind can move that storage through
// push_back.
const BandKindInfo* KindRegistry::bandKind(const QString& tag) const
{
    for (const BandKindInfo& info : m_bands) {
        if (info.tag == tag)
            return &info;
    }
    return nullptr;
}

// The caller must ask only for a kind that was registered; for any other kind the loop ends at
// Q_UNREACHABLE, which has no defined behaviour.
const BandKindInfo& KindRegistry::bandKind(BandKind kind) const
{
    for (const BandKindInfo& info : m_bands) {
        if (info.kind == kind)
            return info;
    }
    Q_UNREACHABLE();
}

const ObjectKind* KindRegistry::objectKind(const QString& tag) const
{
    for (const ObjectKind& kind : m_objects) {
        if (kind.tag == tag)
            return &kind;
    }
    return nullptr;
}

const KindRegistry& KindRegistry::standard()
{
    // Function-local static: the lambda runs once, on the first call, and every caller then gets
    // the same filled registry.
    static const KindRegistry registry = [] {
        KindRegistry r;
        registerStandardKinds(r);
        return r;
    }();
    return registry;
}

// bandKinds() and objectKinds() list the kinds in the order they are added here.
void registerStandardKinds(KindRegistry& r)
{
    r.addBandKind({BandKind::ReportTitle, u"reportTitle"_s, u"报表标题"_s, u"ReportTitle"_s, {}});
    r.addBandKind({BandKind::PageHeader, u"pageHeader"_s, u"页眉"_s, u"PageHeader"_s, {}});
    r.addBandKind({BandKind::GroupHeader,
                   u"groupHeader"_s,
                   u"分组头"_s,
                   u"GroupHeader"_s,
                   {text(u"condition"_s, u"分组条件"_s)}});
    // A master band prints every row of its dataset, or only the current one ("current").
    r.addBandKind({BandKind::MasterData,
                   u"masterData"_s,
                   u"主数据"_s,
                   u"MasterData"_s,
                   {dataset(), choice(u"rows"_s, u"打印的行"_s, {u"all"_s, u"current"_s})}});
    // A detail band lists its dataset's rows under each master row: all of them when the
    // dataset follows the master by itself, or those whose link field equals the master's.
    r.addBandKind({BandKind::DetailData,
                   u"detailData"_s,
                   u"明细数据"_s,
                   u"DetailData"_s,
                   {dataset(), text(u"linkField"_s, u"明细关联字段"_s),
                    text(u"masterField"_s, u"主表关联字段"_s)}});
    r.addBandKind({BandKind::GroupFooter, u"groupFooter"_s, u"分组尾"_s, u"GroupFooter"_s, {}});
    r.addBandKind(
        {BandKind::ReportSummary, u"reportSummary"_s, u"报表合计"_s, u"ReportSummary"_s, {}});
    r.addBandKind({BandKind::PageFooter, u"pageFooter"_s, u"页脚"_s, u"PageFooter"_s, {}});

    // Both alignment lists are shared by the memo's hAlign and vAlign choices; with defaults taken
    // from the first entry, a new memo is left- and top-aligned.
    const QStringList horizontal{u"left"_s, u"center"_s, u"right"_s};
    const QStringList vertical{u"top"_s, u"center"_s, u"bottom"_s};
    // The text property is written out in full because there is no helper for
    // PropertyType::MultiLineText.
    r.addObjectKind({u"memo"_s,
                     u"文本"_s,
                     u"Memo"_s,
                     QSizeF(40, 6),
                     {{u"text"_s, u"文本"_s, PropertyType::MultiLineText, QString(), {}},
                      text(u"fontFamily"_s, u"字体"_s, u"宋体"_s),
                      number(u"fontSize"_s, u"字号"_s, 9.0),
                      flag(u"bold"_s, u"粗体"_s, false),
                      flag(u"italic"_s, u"斜体"_s, false),
                      choice(u"hAlign"_s, u"水平对齐"_s, horizontal),
                      choice(u"vAlign"_s, u"垂直对齐"_s, vertical),
                      flag(u"frame"_s, u"边框"_s, false),
                      flag(u"wordWrap"_s, u"自动换行"_s, true),
                      flag(u"autoHeight"_s, u"自动高度"_s, false)}});
    // The default size has zero height, so a new line is 40 wide and flat.
    r.addObjectKind({u"line"_s, u"直线"_s, u"Line"_s, QSizeF(40, 0), {penWidth()}});
    r.addObjectKind({u"frame"_s, u"矩形框"_s, u"Frame"_s, QSizeF(40, 20), {penWidth()}});
    r.addObjectKind({u"picture"_s,
                     u"图片"_s,
                     u"Picture"_s,
                     QSizeF(30, 30),
                     {dataset(), field(), flag(u"keepAspect"_s, u"保持比例"_s, true)}});
    r.addObjectKind(
        {u"checkBox"_s, u"复选框"_s, u"CheckBox"_s, QSizeF(5, 5), {dataset(), field()}});
    r.addObjectKind(
        {u"barcode"_s,
         u"条码"_s,
         u"Barcode"_s,
         QSizeF(50, 15),
         {text(u"expression"_s, u"条码内容"_s), flag(u"showText"_s, u"显示文字"_s, true)}});
}

// Sets only the tag, the name and the rect. The rect starts at the origin with the kind's default
// size, for example 40 by 6 for a memo. Property values are not filled in here.
ReportObject makeObject(const ObjectKind& kind, const Template& tmpl)
{
    ReportObject object;
    object.kind = kind.tag;
    object.name = tmpl.freeName(kind.nameStem);
    object.rect = QRectF(QPointF(0, 0), kind.defaultSize);
    return object;
}

// Every new band starts 10 high whatever its kind; only the kind and a free name are taken from
// the arguments.
Band makeBand(const BandKindInfo& kind, const Template& tmpl)
{
    Band band;
    band.kind = kind.kind;
    band.name = tmpl.freeName(kind.nameStem);
    band.height = 10.0;
    return band;
}

} // namespace report
