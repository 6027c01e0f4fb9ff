/*
 * Builds the XML documents sent to the service and, when a log folder was given, files a copy of
 * those whose kind is logged. The constructor lays down the declaration and the root, replace and
 * batchOids add parameters in the order of the calls, and the destructor writes the log, which so
 * shows the request as it finally stood.
 */
#include "books/efile/requests.h"

#include "books/efile/batch_file.h"

#include <QDateTime>

#include <atomic>

namespace talvo {
namespace {

constexpr char schemaNamespace[] = "http://www.w3.org/2001/XMLSchema";
constexpr char instanceNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";

}  // namespace

// The flags are field namespace, logged and masked. A logged kind that can carry a password must
// have the last one set, because the destructor masks on that flag alone.
const Request::Kind Request::account{"AccountRequest", "a", true, true, true};
const Request::Kind Request::batchCost{"UnconfirmedBatchCostRequest", "a", false, false, false};
const Request::Kind Request::confirm{"ConfirmRequest", "c", false, false, false};

QString uniqueLogName(const QString& prefix, int letters)
{
    // The time in tenths of a second, in base 36, and a counter for names made within one tenth.
    static std::atomic<quint64> last{0};
    quint64 stamp = quint64(QDateTime::currentMSecsSinceEpoch() / 100);
    for (quint64 seen = last.load(); !last.compare_exchange_weak(seen, std::max(seen + 1, stamp));) {
    }
    stamp = last.load();
    // Seven letters hold 36^7 tenths of a second, about 248 years, so the cut loses nothing of the
    // present time; with fewer, the leading digits go.
    return prefix + QString::number(stamp, 36).right(letters).rightJustified(letters, '0') + ".xml";
}

Request::Request(const Kind& kind, const QString& fieldNamespace, std::optional<HeldFolder> logFolder)
    : kind_(kind), fieldNamespace_(kind.fieldNamespace ? fieldNamespace : QString()), logFolder_(std::move(logFolder))
{
    pugi::xml_node declaration = document_.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = document_.append_child(kind.root);
    root.append_attribute("xmlns:xsd") = schemaNamespace;
    root.append_attribute("xmlns:xsi") = instanceNamespace;
}

Request::~Request()
{
    if (!logFolder_ || !kind_.logged) return;
    try {
        pugi::xml_document copy;
        copy.reset(document_);
        if (kind_.masksPasswords)
            for (const char* secret : {"Password", "NewPassword"})
                if (pugi::xml_node node = copy.document_element().child(secret))
                    xml::setText(node, credentialPlaceholder);
        const QByteArray bytes = xml::toBytes(copy);
        replaceWhole(*logFolder_, uniqueLogName(kind_.logPrefix, 7), {bytes.constData(), size_t(bytes.size())});
    } catch (const Error&) {
        // The log is a help for the maker's support, and a full disk must not stop a transmission over it.
    }
}

// Each call appends: a second one with the same name makes a second element.
pugi::xml_node Request::replace(const QString& name, const QString& value)
{
    pugi::xml_node node = document_.document_element().append_child(name.toUtf8().constData());
    if (!fieldNamespace_.isEmpty()) node.append_attribute("xmlns") = fieldNamespace_.toUtf8().constData();
    xml::setText(node, value.trimmed());
    return node;
}

void Request::batchOids(const QString& oid)
{
    pugi::xml_node list = replace("BatchOIDs", {});
    xml::setText(list.append_child("string"), oid.trimmed());
}

}  // namespace talvo
