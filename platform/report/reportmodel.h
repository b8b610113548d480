#pragma once
// The template model: a page, its bands and the objects on them, all measured in millimetres.

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <utility>

namespace report {

/// The bands a template can hold; their order on the page follows their role, not the list.
enum class BandKind {
    ReportTitle,
    PageHeader,
    GroupHeader,
    MasterData,
    DetailData,
    GroupFooter,
    ReportSummary,
    PageFooter,
};

/// What a template file holds that this program does not know: attributes by name and child
/// elements as XML text, kept as they were read so that saving the template writes them back.
struct UnreadXml
{
    QList<std::pair<QString, QString>> attributes;
    QStringList elements;

    bool isEmpty() const { return attributes.isEmpty() && elements.isEmpty(); }
};

/// Paper and margins of every page.
struct PageSetup
{
    double paperWidth = 210.0; // of the paper held upright
    double paperHeight = 297.0;
    bool landscape = false;
    double leftMargin = 10.0;
    double topMargin = 10.0;
    double rightMargin = 10.0;
    double bottomMargin = 10.0;
    UnreadXml unread{};

    /// The page as printed, turned for landscape.
    QSizeF pageSize() const;
    /// The area inside the margins.
    QRectF contentRect() const;
};

/// One object on a band: its kind's registered name, its own name, its place on the band and
/// the values of the properties its kind declares.
struct ReportObject
{
    QString kind;
    QString name;
    QRectF rect; // relative to the band's top left corner
    QVariantMap properties;
    UnreadXml unread{};

    QVariant property(const QString& key) const;
    QString text(const QString& key) const { return property(key).toString(); }
    double number(const QString& key) const { return property(key).toDouble(); }
    bool flag(const QString& key) const { return property(key).toBool(); }
};

/// A horizontal strip of the page that is printed once, per page, per group or per row.
struct Band
{
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 10.0;
    QVariantMap properties; // dataset, condition, link fields, ... as the kind declares
    QList<ReportObject> objects;
    UnreadXml unread{};

    QString text(const QString& key) const { return properties.value(key).toString(); }
};

/// A whole template.
struct Template
{
    static constexpr int currentVersion = 1;

    PageSetup page;
    QList<Band> bands;
    UnreadXml unread{}; // of the root: its unknown attributes and the bands of unknown kinds

    bool isEmpty() const { return bands.isEmpty(); }
    /// The object of that name on any band, or null.
    ReportObject* findObject(const QString& name);
    const ReportObject* findObject(const QString& name) const;
    Band* findBand(const QString& name);
    /// True when a band or object already has that name (names are unique without case).
    bool nameInUse(const QString& name) const;
    /// "Memo1", "Memo2", ...: the first free name with that stem.
    QString freeName(const QString& stem) const;
};

} // namespace report
