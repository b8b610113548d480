#pragma once
// The band and object kinds a template may use, with the properties each declares. The
// standard set is registered by an explicit call, so nothing depends on static start-up order.

#include "reportmodel.h"

#include <QSizeF>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace report {

enum class PropertyType { Text, MultiLineText, Number, Flag, Choice };

/// One property of a kind: its key in the file, its label in the designer, its default.
struct PropertyDef
{
    QString key;
    QString label;
    PropertyType type = PropertyType::Text;
    QVariant defaultValue;
    QStringList choices; // for Choice
};

/// What a kind of object is called, how it is named on creation and what it holds.
struct ObjectKind
{
    QString tag;   // the element name in the file
    QString label; // shown in the designer
    QString nameStem;
    QSizeF defaultSize;
    std::vector<PropertyDef> properties;

    const PropertyDef* property(const QString& key) const;
};

struct BandKindInfo
{
    BandKind kind;
    QString tag;
    QString label;
    QString nameStem;
    std::vector<PropertyDef> properties;

    const PropertyDef* property(const QString& key) const;
};

/// The kinds known to the reader, the layout and the designer.
class KindRegistry
{
public:
    void addBandKind(BandKindInfo info) { m_bands.push_back(std::move(info)); }
    void addObjectKind(ObjectKind kind) { m_objects.push_back(std::move(kind)); }

    const BandKindInfo* bandKind(const QString& tag) const;
    const BandKindInfo& bandKind(BandKind kind) const;
    const ObjectKind* objectKind(const QString& tag) const;
    const std::vector<BandKindInfo>& bandKinds() const { return m_bands; }
    const std::vector<ObjectKind>& objectKinds() const { return m_objects; }

    /// The registry with the standard kinds, filled on first use.
    static const KindRegistry& standard();

private:
    std::vector<BandKindInfo> m_bands;
    std::vector<ObjectKind> m_objects;
};

/// Registers the eight band kinds and the memo, line, frame, picture, check box and barcode.
void registerStandardKinds(KindRegistry& registry);

/// A new object of that kind with its default size and a free name in `tmpl`.
ReportObject makeObject(const ObjectKind& kind, const Template& tmpl);
/// A new band of that kind with a free name in `tmpl`.
Band makeBand(const BandKindInfo& kind, const Template& tmpl);

} // namespace report
