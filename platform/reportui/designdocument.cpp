/*
 * Holds the template under design together with the current selection and an undo stack. All
 * changes go through edit, which copies the template, applies a change to the copy and pushes an
 * EditCommand holding both versions. Pushing runs redo, so the new template arrives through
 * replace; replace emits changed, and also selectionChanged when the selection no longer exists.
 * The add and delete methods follow their edit with select, so the new or surviving item becomes
 * current.
 */
#include "designdocument.h"

#include "kinds.h"

#include <QUndoCommand>

namespace reportui {

using namespace Qt::StringLiterals;
using report::Band;
using report::KindRegistry;
using report::ReportObject;
using report::Template;

namespace {

// Holds full copies of the template before and after one edit. Undo and redo swap the whole
// template in through replace rather than reversing the change step by step.
class EditCommand : public QUndoCommand
{
public:
    EditCommand(DesignDocument& doc, const QString& label, Template before, Template after)
        : QUndoCommand(label),
          m_doc(doc),
          m_before(std::move(before)),
          m_after(std::move(after))
    {}
    void undo() override { m_doc.replace(m_before); }
    void redo() override { m_doc.replace(m_after); }

private:
    DesignDocument& m_doc;
    Template m_before;
    Template m_after;
};

// Bands stack in the order a page shows them, so a new band goes where its kind belongs.
int bandRank(report::BandKind kind)
{
    // The rank is the enum value itself, so the stacking order is the order in which BandKind
    // declares its values.
    return int(kind);
}

} // namespace

DesignDocument::DesignDocument(const Template& tmpl, QObject* parent)
    : QObject(parent),
      m_tmpl(tmpl)
{}

Selection DesignDocument::existing(const Selection& at) const
{
    // A band index past the end falls back to the page, and an object index past its band's end
    // falls back to the band; a negative band returns at unchanged.
    if (at.band >= m_tmpl.bands.size())
        return {};
    if (at.band >= 0 && at.object >= m_tmpl.bands.at(at.band).objects.size())
        return {at.band, -1};
    return at;
}

void DesignDocument::select(const Selection& selection)
{
    const Selection valid = existing(selection);
    // No signal is sent when the valid selection equals the current one.
    if (valid == m_selection)
        return;
    m_selection = valid;
    Q_EMIT selectionChanged();
}

bool DesignDocument::selectByName(const QString& name)
{
    // Bands are searched in order, and each band's name is checked before its objects' names. The
    // first case-insensitive match wins, so when a band and an object share a name, the band is
    // selected.
    for (int b = 0; b < m_tmpl.bands.size(); ++b) {
        const Band& band = m_tmpl.bands.at(b);
        if (band.name.compare(name, Qt::CaseInsensitive) == 0) {
            select({b, -1});
            return true;
        }
        for (int o = 0; o < band.objects.size(); ++o) {
            if (band.objects.at(o).name.compare(name, Qt::CaseInsensitive) == 0) {
                select({b, o});
                return true;
            }
        }
    }
    return false;
}

const Band* DesignDocument::selectedBand() const
{
    return m_selection.band >= 0 ? &m_tmpl.bands.at(m_selection.band) : nullptr;
}

const ReportObject* DesignDocument::selectedObject() const
{
    // Relies on select and replace keeping m_selection valid, so selectedBand is non-null and the
    // object index is in range.
    return m_selection.isObject() ? &selectedBand()->objects.at(m_selection.object) : nullptr;
}

void DesignDocument::edit(const QString& label, const std::function<void(Template&)>& change)
{
    Template after = m_tmpl;
    change(after);
    // QUndoStack::push runs the command's redo at once, so the change reaches m_tmpl through
    // replace and its signals, not by assignment here. Every call adds a step, even when change
    // alters nothing, which is why callers check for no-ops first.
    m_undo.push(new EditCommand(*this, label, m_tmpl, after));
}

void DesignDocument::replace(const Template& tmpl)
{
    m_tmpl = tmpl;
    // The listeners of changed() read the selection at once, so a selected band or object the
    // change removed is dropped before they hear of it.
    const Selection before = m_selection;
    m_selection = existing(m_selection);
    Q_EMIT changed();
    if (m_selection != before)
        Q_EMIT selectionChanged();
}

void DesignDocument::setObjectRect(const Selection& at, const QRectF& rect)
{
    // Nothing is recorded for a stale selection or an unchanged rect, so clicking an object
    // without dragging adds no undo step.
    if (!at.isObject() || existing(at) != at
        || m_tmpl.bands.at(at.band).objects.at(at.object).rect == rect)
        return;
    edit(u"移动"_s, [&](Template& t) { t.bands[at.band].objects[at.object].rect = rect; });
}

QVariant DesignDocument::value(const Selection& at, const QString& key) const
{
    if (existing(at) != at)
        return {};
    if (at.isPage()) {
        const report::PageSetup& p = m_tmpl.page;
        if (key == u"paperWidth")
            return p.paperWidth;
        if (key == u"paperHeight")
            return p.paperHeight;
        if (key == u"landscape")
            return p.landscape;
        if (key == u"leftMargin")
            return p.leftMargin;
        if (key == u"topMargin")
            return p.topMargin;
        if (key == u"rightMargin")
            return p.rightMargin;
        if (key == u"bottomMargin")
            return p.bottomMargin;
        return {};
    }
    const Band& band = m_tmpl.bands.at(at.band);
    if (at.isBand()) {
        if (key == u"name")
            return band.name;
        if (key == u"height")
            return band.height;
        const report::PropertyDef* def = KindRegistry::standard().bandKind(band.kind).property(key);
        // A band property missing from the band's map reads as its kind's default, or as an
        // invalid QVariant when the kind does not declare the key.
        return band.properties.value(key, def ? def->defaultValue : QVariant());
    }
    const ReportObject& object = band.objects.at(at.object);
    if (key == u"name")
        return object.name;
    if (key == u"x")
        return object.rect.x();
    if (key == u"y")
        return object.rect.y();
    if (key == u"width")
        return object.rect.width();
    if (key == u"height")
        return object.rect.height();
    return object.property(key);
}

void DesignDocument::setValue(const Selection& at, const QString& key, const QVariant& value)
{
    // An edit queued for a band or object that was removed meanwhile has nothing to change.
    if (existing(at) != at || this->value(at, key) == value)
        return;
    edit(u"修改属性"_s, [&](Template& t) {
        if (at.isPage()) {
            report::PageSetup& p = t.page;
            // Converted once and shared by all the number keys.
            const double number = value.toDouble();
            if (key == u"paperWidth")
                p.paperWidth = number;
            else if (key == u"paperHeight")
                p.paperHeight = number;
            else if (key == u"landscape")
                p.landscape = value.toBool();
            else if (key == u"leftMargin")
                p.leftMargin = number;
            else if (key == u"topMargin")
                p.topMargin = number;
            else if (key == u"rightMargin")
                p.rightMargin = number;
            else if (key == u"bottomMargin")
                p.bottomMargin = number;
            return;
        }
        Band& band = t.bands[at.band];
        if (at.isBand()) {
            if (key == u"name")
                band.name = value.toString();
            else if (key == u"height")
                band.height = std::max(value.toDouble(), 0.0);
            else
                band.properties.insert(key, value);
            return;
        }
        ReportObject& object = band.objects[at.object];
        if (key == u"name")
            object.name = value.toString();
        else if (key == u"x")
            object.rect.moveLeft(value.toDouble());
        else if (key == u"y")
            object.rect.moveTop(value.toDouble());
        else if (key == u"width")
            object.rect.setWidth(std::max(value.toDouble(), 0.0));
        else if (key == u"height")
            object.rect.setHeight(std::max(value.toDouble(), 0.0));
        else
            object.properties.insert(key, value);
    });
}

void DesignDocument::addBand(const QString& kindTag)
{
    const report::BandKindInfo* kind = KindRegistry::standard().bandKind(kindTag);
    if (!kind)
        return;
    // Example: with ranks 0, 2, 2, 5 and a new band of rank 2, the loop stops at index 3, after
    // the existing bands of the same kind and before the rank-5 band.
    int at = 0;
    while (at < m_tmpl.bands.size() && bandRank(m_tmpl.bands.at(at).kind) <= bandRank(kind->kind))
        ++at;
    edit(u"新增带区"_s, [&](Template& t) { t.bands.insert(at, report::makeBand(*kind, t)); });
    // Selecting after edit works because push has already inserted the band at that index.
    select({at, -1});
}

void DesignDocument::addObject(const QString& kindTag)
{
    const report::ObjectKind* kind = KindRegistry::standard().objectKind(kindTag);
    // A band must be selected; when an object is selected, the new object goes on that object's
    // band.
    if (!kind || m_selection.band < 0)
        return;
    const int band = m_selection.band;
    // Taken before the append, the current count is the index the new object will get.
    const int index = int(m_tmpl.bands.at(band).objects.size());
    edit(u"新增对象"_s,
         [&](Template& t) { t.bands[band].objects.append(report::makeObject(*kind, t)); });
    select({band, index});
}

void DesignDocument::deleteSelection()
{
    const Selection at = m_selection;
    if (at.isPage())
        return;
    edit(u"删除"_s, [&](Template& t) {
        if (at.isObject())
            t.bands[at.band].objects.removeAt(at.object);
        else
            t.bands.removeAt(at.band);
    });
    // The explicit reselection is needed because replace only clamps indexes. After deleting
    // object 1 of three, {band, 1} would still exist and point at the next object, so the band is
    // selected instead; after a band is deleted, the page is selected.
    select(at.isObject() ? Selection{at.band, -1} : Selection{});
}

} // namespace reportui
