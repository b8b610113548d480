/*
 * Converts report templates between the in-memory Template model and XML, in both directions, and
 * carries along whatever it does not understand. Reading goes through the file-local Reader. It
 * walks the root element, the page, the bands and their objects with one QXmlStreamReader and
 * looks kinds and property types up in the standard KindRegistry. Unknown attributes and whole
 * unknown elements go into the matching unread field, and each is noted in LoadResult.skipped.
 * templateXml writes the same shape back: the known fields first, then the kept unread attributes
 * and elements, so a round trip keeps them. writeTemplate hands the resulting bytes to
 * saveWholeFile.
 */
#include "templatexml.h"

#include "kinds.h"
#include "savefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace report {

using namespace Qt::StringLiterals;

namespace {

// The root element's name. Reader::read rejects any document whose first element has another name,
// and templateXml writes this name back with a version attribute.
const QString rootTag = u"report"_s;
const QString pageTag = u"page"_s;

// Keys every object carries besides its kind's own properties.
bool isGeometryKey(QStringView key)
{
    // readObject reads these five straight into name and rect and skips them when matching the
    // other attributes against the kind's properties, so they are never reported as unknown.
    return key == u"name" || key == u"x" || key == u"y" || key == u"width" || key == u"height";
}

// Converts an attribute's text to the type the property declares. A number that fails to parse
// becomes 0, a flag is true only for "true" or "1" (so "yes" reads as false), and every other type
// stays text.
QVariant fromText(const PropertyDef& def, const QString& text)
{
    switch (def.type) {
    case PropertyType::Number: return text.toDouble();
    case PropertyType::Flag: return text == u"true" || text == u"1";
    default: return text;
    }
}

// The inverse of fromText for the values it produces. Bools become "true"/"false" and doubles keep
// up to 10 significant digits, so 210.0 is written as "210" and 0.1 as "0.1"; other types use
// QVariant's own text form.
QString toText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? u"true"_s : u"false"_s;
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 10);
    return value.toString();
}

// The page attributes readPage understands; every other attribute on the page element is kept as
// unread.
bool isPageKey(QStringView key)
{
    return key == u"paperWidth" || key == u"paperHeight" || key == u"orientation"
           || key == u"leftMargin" || key == u"topMargin" || key == u"rightMargin"
           || key == u"bottomMargin";
}

// The element the reader stands on, with all it holds, as XML text; the reader is left on its
// end. Empty when the file breaks off inside it: a damaged part is not kept.
QString elementXml(QXmlStreamReader& xml)
{
    QString text;
    QXmlStreamWriter out(&text);
    // The start tag is written before the loop, which is why depth starts at 1. For <a><b/></a>,
    // b's start raises depth to 2, its end drops it to 1 and a's end to 0, ending the loop with
    // the reader on a's end tag as the callers' loops expect.
    out.writeCurrentToken(xml);
    for (int depth = 1; depth > 0;) {
        xml.readNext();
        if (xml.hasError())
            return {};
        if (xml.isWhitespace())
            continue; // the writer indents on its own
        out.writeCurrentToken(xml);
        if (xml.isStartElement())
            ++depth;
        else if (xml.isEndElement())
            --depth;
    }
    return text;
}

// Writes kept elements back as they were read.
void writeUnreadElements(QXmlStreamWriter& out, const QStringList& elements)
{
    for (const QString& element : elements) {
        // Each kept string is parsed again, and the document start and end tokens this produces
        // are dropped so only the element itself lands inside the current output element.
        QXmlStreamReader in(element);
        while (!in.atEnd()) {
            in.readNext();
            if (in.hasError())
                break; // cannot happen: elementXml kept only whole elements
            if (!in.isStartDocument() && !in.isEndDocument())
                out.writeCurrentToken(in);
        }
    }
}

// These are written after the known attributes, so on the written element they follow the fields
// templateXml writes itself.
void writeUnreadAttributes(QXmlStreamWriter& out, const UnreadXml& unread)
{
    for (const auto& [name, value] : unread.attributes)
        out.writeAttribute(name, value);
}

// Fills one LoadResult from one reader. Every read method must leave the reader on the end tag of
// the element it handled, because the loops around it call readNextStartElement to find the next
// sibling.
class Reader
{
public:
    explicit Reader(LoadResult& result) : m_result(result) {}

    void read(QXmlStreamReader& xml)
    {
        // An empty or malformed start leaves hasError set and is reported with its position by the
        // block below, so the "not a template" message is added only for a well-formed document
        // with a different root.
        if (!xml.readNextStartElement() || xml.name() != rootTag) {
            if (!xml.hasError())
                skip(u"不是报表模板文件"_s);
        } else {
            const int version = xml.attributes().value(u"version"_s).toInt();
            // A missing or non-numeric version reads as 0. A newer version is noted, but reading
            // goes on and anything unknown is kept as unread.
            if (version > Template::currentVersion)
                skip(u"模板版本 %1 比本程序新，只读取认识的部分"_s.arg(version));
            for (const QXmlStreamAttribute& attr : xml.attributes()) {
                if (attr.name() != u"version")
                    keepAttribute(m_result.tmpl.unread, attr, u"模板的未知属性"_s);
            }
            readBands(xml);
        }
        // The error can arise anywhere in readBands; whatever was read before it stays in the
        // result.
        if (xml.hasError()) {
            skip(u"第 %1 行第 %2 列: %3，其后的内容未读取"_s.arg(xml.lineNumber())
                     .arg(xml.columnNumber())
                     .arg(xml.errorString()));
        }
    }

private:
    void skip(const QString& what) { m_result.skipped.append(what); }

    // `what` says where the unknown attribute or element stands; its name follows.
    void keepAttribute(UnreadXml& unread, const QXmlStreamAttribute& attr, const QString& what)
    {
        unread.attributes.append({attr.qualifiedName().toString(), attr.value().toString()});
        skip(what + u": "_s + attr.qualifiedName().toString());
    }

    // The skip is recorded before elementXml moves the reader, because the name comes from the
    // current start tag. If the element is damaged its text is not kept, but the loss stays
    // listed.
    void keepElement(UnreadXml& unread, QXmlStreamReader& xml, const QString& what)
    {
        skip(what + u": "_s + xml.qualifiedName().toString());
        const QString text = elementXml(xml);
        if (!text.isEmpty())
            unread.elements.append(text);
    }

    void readBands(QXmlStreamReader& xml)
    {
        const KindRegistry& kinds = KindRegistry::standard();
        // readNextStartElement returns false both at the root's end tag and on an error, so the
        // loop ends either way.
        while (xml.readNextStartElement()) {
            if (xml.name() == pageTag) {
                readPage(xml);
            } else if (const BandKindInfo* info = kinds.bandKind(xml.name().toString())) {
                readBand(xml, *info);
            } else {
                keepElement(m_result.tmpl.unread, xml, u"未知的带区类型"_s);
            }
        }
    }

    void readPage(QXmlStreamReader& xml)
    {
        PageSetup& page = m_result.tmpl.page;
        const QXmlStreamAttributes a = xml.attributes();
        // Only a present attribute overwrites its field, so absent ones keep the values the model
        // already holds.
        auto number = [&](const QString& key, double& target) {
            if (a.hasAttribute(key))
                target = a.value(key).toDouble();
        };
        number(u"paperWidth"_s, page.paperWidth);
        number(u"paperHeight"_s, page.paperHeight);
        number(u"leftMargin"_s, page.leftMargin);
        number(u"topMargin"_s, page.topMargin);
        number(u"rightMargin"_s, page.rightMargin);
        number(u"bottomMargin"_s, page.bottomMargin);
        // Anything other than "landscape", including a missing attribute, reads as portrait.
        page.landscape = a.value(u"orientation"_s) == u"landscape";
        for (const QXmlStreamAttribute& attr : a) {
            if (!isPageKey(attr.name()))
                keepAttribute(page.unread, attr, u"页面的未知属性"_s);
        }
        // The page has no known child elements, so every child is kept as unread.
        while (xml.readNextStartElement())
            keepElement(page.unread, xml, u"页面中未知的内容"_s);
    }

    void readBand(QXmlStreamReader& xml, const BandKindInfo& info)
    {
        Band band;
        band.kind = info.kind;
        // name and height become band fields, the kind's declared properties are converted by
        // fromText, and any other attribute is kept.
        for (const QXmlStreamAttribute& attr : xml.attributes()) {
            const QString key = attr.name().toString();
            if (key == u"name")
                band.name = attr.value().toString();
            else if (key == u"height")
                band.height = attr.value().toDouble();
            else if (const PropertyDef* def = info.property(key))
                band.properties.insert(key, fromText(*def, attr.value().toString()));
            else
                keepAttribute(band.unread, attr, u"带区 %1 的未知属性"_s.arg(band.name));
        }
        while (xml.readNextStartElement()) {
            // Child elements whose tag is a registered object kind become objects; any other child
            // is kept whole.
            if (const ObjectKind* kind = KindRegistry::standard().objectKind(xml.name().toString()))
                band.objects.append(readObject(xml, *kind));
            else
                keepElement(band.unread, xml, u"带区 %1 中未知的对象类型"_s.arg(band.name));
        }
        m_result.tmpl.bands.append(band);
    }

    ReportObject readObject(QXmlStreamReader& xml, const ObjectKind& kind)
    {
        ReportObject object;
        object.kind = kind.tag;
        const QXmlStreamAttributes a = xml.attributes();
        object.name = a.value(u"name"_s).toString();
        // A missing geometry attribute reads as 0, so an object without width or height gets an
        // empty rect.
        object.rect = QRectF(a.value(u"x"_s).toDouble(), a.value(u"y"_s).toDouble(),
                             a.value(u"width"_s).toDouble(), a.value(u"height"_s).toDouble());
        for (const QXmlStreamAttribute& attr : a) {
            const QString key = attr.name().toString();
            if (isGeometryKey(key))
                continue;
            if (const PropertyDef* def = kind.property(key))
                object.properties.insert(key, fromText(*def, attr.value().toString()));
            else
                keepAttribute(object.unread, attr, u"对象 %1 的未知属性"_s.arg(object.name));
        }
        // Objects have no known child elements, so every child is kept.
        while (xml.readNextStartElement())
            keepElement(object.unread, xml, u"对象 %1 中未知的内容"_s.arg(object.name));
        return object;
    }

    LoadResult& m_result;
};

} // namespace

// The result may hold a partial template and messages at once; missing stays false on this path.
LoadResult readTemplate(const QByteArray& xmlText)
{
    LoadResult result;
    QXmlStreamReader xml(xmlText);
    Reader(result).read(xml);
    return result;
}

LoadResult readTemplate(const QString& path)
{
    QFile file(path);
    // A missing file is not an error: the result has missing set, an empty template and nothing in
    // skipped.
    if (!file.exists()) {
        LoadResult result;
        result.missing = true;
        return result;
    }
    // A file that exists but cannot be opened gives an empty template with the reason in skipped
    // and missing left false.
    if (!file.open(QIODevice::ReadOnly)) {
        LoadResult result;
        result.skipped.append(u"无法读取模板文件 %1: %2"_s.arg(path, file.errorString()));
        return result;
    }
    return readTemplate(file.readAll());
}

QByteArray templateXml(const Template& tmpl)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    // Because the writer indents on its own, elementXml drops whitespace tokens from kept
    // elements.
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(rootTag);
    // Always writes this program's version, whatever version the file was read with.
    xml.writeAttribute(u"version"_s, QString::number(Template::currentVersion));
    writeUnreadAttributes(xml, tmpl.unread);

    const PageSetup& page = tmpl.page;
    // The page element is written even when all its values are defaults.
    xml.writeStartElement(pageTag);
    xml.writeAttribute(u"paperWidth"_s, toText(page.paperWidth));
    xml.writeAttribute(u"paperHeight"_s, toText(page.paperHeight));
    xml.writeAttribute(u"orientation"_s, page.landscape ? u"landscape"_s : u"portrait"_s);
    xml.writeAttribute(u"leftMargin"_s, toText(page.leftMargin));
    xml.writeAttribute(u"topMargin"_s, toText(page.topMargin));
    xml.writeAttribute(u"rightMargin"_s, toText(page.rightMargin));
    xml.writeAttribute(u"bottomMargin"_s, toText(page.bottomMargin));
    writeUnreadAttributes(xml, page.unread);
    writeUnreadElements(xml, page.unread.elements);
    xml.writeEndElement();

    const KindRegistry& kinds = KindRegistry::standard();
    for (const Band& band : tmpl.bands) {
        xml.writeStartElement(kinds.bandKind(band.kind).tag);
        xml.writeAttribute(u"name"_s, band.name);
        xml.writeAttribute(u"height"_s, toText(band.height));
        for (auto it = band.properties.cbegin(); it != band.properties.cend(); ++it)
            xml.writeAttribute(it.key(), toText(it.value()));
        writeUnreadAttributes(xml, band.unread);
        for (const ReportObject& object : band.objects) {
            xml.writeStartElement(object.kind);
            xml.writeAttribute(u"name"_s, object.name);
            xml.writeAttribute(u"x"_s, toText(object.rect.x()));
            xml.writeAttribute(u"y"_s, toText(object.rect.y()));
            xml.writeAttribute(u"width"_s, toText(object.rect.width()));
            xml.writeAttribute(u"height"_s, toText(object.rect.height()));
            for (auto it = object.properties.cbegin(); it != object.properties.cend(); ++it)
                xml.writeAttribute(it.key(), toText(it.value()));
            writeUnreadAttributes(xml, object.unread);
            writeUnreadElements(xml, object.unread.elements);
            xml.writeEndElement();
        }
        // A band's kept child elements follow its objects, and the template's kept elements follow
        // the last band.
        writeUnreadElements(xml, band.unread.elements);
        xml.writeEndElement();
    }
    writeUnreadElements(xml, tmpl.unread.elements);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// On failure the reason is prefixed with the path, and it is passed out only when the caller
// supplied error.
bool writeTemplate(const Template& tmpl, const QString& path, QString* error)
{
    QString reason;
    if (saveWholeFile(path, templateXml(tmpl), &reason))
        return true;
    if (error)
        *error = u"无法保存报表模板 %1: %2"_s.arg(path, reason);
    return false;
}

} // namespace report
