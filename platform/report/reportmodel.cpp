/*
 * Page geometry and name lookups for the template. An object's property falls back to its kind's
 * registered default, and band and object names are compared without case.
 */
#include "reportmodel.h"

#include "kinds.h"

namespace report {

QSizeF PageSetup::pageSize() const
{
    // Landscape swaps the sides, so 210×297 paper gives a 297×210 page.
    return landscape ? QSizeF(paperHeight, paperWidth) : QSizeF(paperWidth, paperHeight);
}

QRectF PageSetup::contentRect() const
{
    const QSizeF size = pageSize();
    // With the default A4 portrait and 10 mm margins this is 10,10 with size 190×277.
    return QRectF(leftMargin, topMargin, size.width() - leftMargin - rightMargin,
                  size.height() - topMargin - bottomMargin);
}

// Looks first at the stored value, then at the default declared for the object's kind, and
// otherwise returns an invalid QVariant.
QVariant ReportObject::property(const QString& key) const
{
    const auto it = properties.constFind(key);
    if (it != properties.constEnd())
        return it.value();
    if (const ObjectKind* info = KindRegistry::standard().objectKind(kind)) {
        if (const PropertyDef* def = info->property(key))
            return def->defaultValue;
    }
    return {};
}

ReportObject* Template::findObject(const QString& name)
{
    // Shares the const search, so both versions find the same first match in band order.
    return const_cast<ReportObject*>(std::as_const(*this).findObject(name));
}

const ReportObject* Template::findObject(const QString& name) const
{
    for (const Band& band : bands) {
        for (const ReportObject& object : band.objects) {
            if (object.name.compare(name, Qt::CaseInsensitive) == 0)
                return &object;
        }
    }
    return nullptr;
}

Band* Template::findBand(const QString& name)
{
    for (Band& band : bands) {
        if (band.name.compare(name, Qt::CaseInsensitive) == 0)
            return &band;
    }
    return nullptr;
}

bool Template::nameInUse(const QString& name) const
{
    for (const Band& band : bands) {
        if (band.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return findObject(name) != nullptr;
}

QString Template::freeName(const QString& stem) const
{
    // Counts up from 1 until a name is free: with Memo1 taken, "Memo" gives Memo2.
    for (int n = 1;; ++n) {
        const QString candidate = stem + QString::number(n);
        if (!nameInUse(candidate))
            return candidate;
    }
}

} // namespace report
