/*
 * Searches, parses and prints pugixml trees, converting between QString and UTF-8 at the edges.
 * The searches differ in reach: find and count compare the name as written, prefix included, at
 * any depth, while child ignores the prefix and looks one level down. What is not found comes back
 * empty rather than as an exception.
 */
#include "outside/xml.h"

#include <sstream>

namespace talvo::xml {

QString localName(const pugi::xml_node& node)
{
    return QString::fromUtf8(node.name()).section(':', -1);
}

QString namespaceOf(const pugi::xml_node& node, const QString& qualifiedName)
{
    const QString prefix = qualifiedName.contains(':') ? qualifiedName.section(':', 0, 0) : QString();
    const QByteArray declaration = (prefix.isEmpty() ? QString("xmlns") : "xmlns:" + prefix).toUtf8();
    // Walks outwards, so the nearest declaration wins; "a:Item" looks for "xmlns:a", and a name
    // without a prefix for "xmlns".
    for (pugi::xml_node at = node; at; at = at.parent())
        if (const pugi::xml_attribute found = at.attribute(declaration.constData())) return found.value();
    return {};
}

pugi::xml_node find(const pugi::xml_node& root, const QString& name, int occurrence)
{
    const QByteArray wanted = name.toUtf8();
    pugi::xml_node found;
    root.find_node([&](const pugi::xml_node& node) {
        // The countdown comes last so that only matching elements use it up: with occurrence 1 the
        // first match is passed over and the second is taken.
        if (node.type() != pugi::node_element || wanted != node.name() || occurrence-- > 0) return false;
        found = node;
        return true;
    });
    return found;
}

int count(const pugi::xml_node& root, const QString& name)
{
    const QByteArray wanted = name.toUtf8();
    int n = 0;
    root.find_node([&](const pugi::xml_node& node) {
        n += node.type() == pugi::node_element && wanted == node.name();
        // Never accepting a node makes find_node visit the whole tree.
        return false;
    });
    return n;
}

pugi::xml_node child(const pugi::xml_node& parent, const QString& name)
{
    for (const pugi::xml_node& node : parent.children())
        if (node.type() == pugi::node_element && localName(node) == name) return node;
    return {};
}

bool parse(pugi::xml_document& document, const QByteArray& bytes)
{
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.constData(), bytes.size(), pugi::parse_default | pugi::parse_declaration);
    return result && document.document_element();
}

QByteArray toBytes(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

}  // namespace talvo::xml
