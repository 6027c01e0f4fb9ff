// Small helpers over pugixml, the document model of the e-file service's messages and batches. It keeps the order of
// elements and attributes as they were read.
#pragma once

#include <QString>

#include <pugixml.hpp>

namespace talvo::xml {

inline QString text(const pugi::xml_node& node)
{
    return QString::fromUtf8(node.text().get());
}
inline QString attribute(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}
inline void setText(pugi::xml_node node, const QString& value)
{
    node.text().set(value.toUtf8().constData());
}
/// The name without its prefix.
QString localName(const pugi::xml_node& node);
/// The namespace that the prefix of `qualifiedName` stands for where `node` stands.
QString namespaceOf(const pugi::xml_node& node, const QString& qualifiedName);

/// The `occurrence`th element named `name` anywhere below `root`, counted from 0 in document order; empty when none.
pugi::xml_node find(const pugi::xml_node& root, const QString& name, int occurrence = 0);
/// How many elements below `root` are named `name`.
int count(const pugi::xml_node& root, const QString& name);
/// The first child element whose name, without its prefix, is `name`.
pugi::xml_node child(const pugi::xml_node& parent, const QString& name);

/// Parses `bytes`; false when they are not a whole XML document.
bool parse(pugi::xml_document& document, const QByteArray& bytes);
/// The document as text, as it was read: no indentation added, the declaration kept when it had one.
QByteArray toBytes(const pugi::xml_node& node);

}  // namespace talvo::xml
