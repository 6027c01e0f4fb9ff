/*
 * Turns a service's WSDL into a lookup table once, in the constructor, and then uses that table to
 * wrap, post and check each call. The constructor fetches the description, settles on one port for
 * the endpoint, and follows each operation of its binding to the action and wrapper element. Every
 * unusable description ends in a throw, so a client that exists has an https endpoint and at least
 * one operation. `call` only reads that state; it sends one request and returns a reply only after
 * it has passed the checks for fault, status and envelope.
 */
#include "outside/soap.h"

#include "base/error.h"
#include "outside/http.h"

#include <QUrl>

namespace talvo {
namespace {

// Namespace names, compared or written character for character; neither is fetched.
constexpr char soapBinding[] = "http://schemas.xmlsoap.org/wsdl/soap/";
constexpr char envelopeNamespace[] = "http://schemas.xmlsoap.org/soap/envelope/";

// Drops the prefix: "tns:Login" gives "Login", and a name without a colon comes back whole.
QString localPart(const QString& qualifiedName)
{
    return qualifiedName.section(':', -1);
}

// Looks at direct children only and gives a null node when none fits. A null `parent` has no
// children, so a failed lookup can be passed on to the next one.
pugi::xml_node named(const pugi::xml_node& parent, const QString& kind, const QString& name)
{
    for (const pugi::xml_node& node : parent.children())
        if (xml::localName(node) == kind && xml::attribute(node, "name") == name) return node;
    return {};
}

// Puts only the host of `address` in the message, leaving out its path and query.
[[noreturn]] void unusable(const QString& address, const QString& why)
{
    throw Error(QString("The description of the service at %1 cannot be used: %2.")
                    .arg(QUrl::fromUserInput(address).host(), why));
}

}  // namespace

SoapClient::SoapClient(SoapService service) : service_(std::move(service))
{
    if (!isSecureAddress(service_.description))
        throw Error(QString("The description of the service, %1, is not at a secure (https) address, so it is not "
                            "used and nothing has been sent to it.")
                        .arg(shownAddress(service_.description)));
    const HttpResponse response = httpRequest({.url = service_.description,
                                               .timeoutSeconds = service_.timeoutSeconds,
                                               .deadlineSeconds = service_.deadlineSeconds,
                                               .secureOnly = true,
                                               .certificates = service_.certificates,
                                               .whileWaiting = service_.whileWaiting});
    if (!response.ok()) unusable(service_.description, QString("it answered %1").arg(response.status));
    pugi::xml_document wsdl;
    if (!xml::parse(wsdl, response.body)) unusable(service_.description, "it is not XML");
    const pugi::xml_node definitions = wsdl.document_element();

    // The first port with a SOAP 1.1 address, its binding and the binding's port type.
    pugi::xml_node binding;
    for (const pugi::xml_node& service : definitions.children())
        for (const pugi::xml_node& port : service.children()) {
            const pugi::xml_node address = xml::child(port, "address");
            // Once a binding is found, later ports are passed over, so `endpoint_` and `binding`
            // come from the same port. The namespace check is needed because ports for other
            // protocols can have an `address` element too.
            if (binding || xml::localName(port) != "port" || !address ||
                xml::namespaceOf(address, address.name()) != soapBinding)
                continue;
            // Blanks around an address are no part of it.
            endpoint_ = xml::attribute(address, "location").trimmed();
            binding = named(definitions, "binding", localPart(xml::attribute(port, "binding")));
        }
    if (!binding || endpoint_.isEmpty()) unusable(service_.description, "it names no SOAP address");
    // The description may name a different host from its own, so its https address proves nothing
    // about this one.
    if (!isSecureAddress(endpoint_))
        unusable(service_.description, "the address it names for the service, " + shownAddress(endpoint_) +
                                           ", is not a secure (https) one, and nothing has been sent to it");
    const pugi::xml_node portType = named(definitions, "portType", localPart(xml::attribute(binding, "type")));

    for (const pugi::xml_node& operation : binding.children()) {
        if (xml::localName(operation) != "operation") continue;
        const QString name = xml::attribute(operation, "name");
        // The binding holds only the action; the wrapper is reached through the port type's
        // operation of the same name, its input, that input's message and the message's part.
        const pugi::xml_node input = xml::child(named(portType, "operation", name), "input");
        const pugi::xml_node message = named(definitions, "message", localPart(xml::attribute(input, "message")));
        const pugi::xml_node part = xml::child(message, "part");
        const QString element = xml::attribute(part, "element");
        // Without an element there is nothing to wrap the parameters in; the operation is left
        // out, and `call` reports it as not offered.
        if (element.isEmpty()) continue;
        operations_.insert(name, {.action = xml::attribute(xml::child(operation, "operation"), "soapAction"),
                                  .wrapper = localPart(element),
                                  .wrapperNamespace = xml::namespaceOf(part, element)});
    }
    if (operations_.isEmpty()) unusable(service_.description, "it names no operation");
}

pugi::xml_document SoapClient::call(const QString& name, const pugi::xml_node& parameters) const
{
    const auto operation = operations_.constFind(name);
    if (operation == operations_.cend()) throw Error("The service does not offer " + name + ".");

    pugi::xml_document request;
    pugi::xml_node declaration = request.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node envelope = request.append_child("soap:Envelope");
    envelope.append_attribute("xmlns:soap") = envelopeNamespace;
    pugi::xml_node wrapper = envelope.append_child("soap:Body").append_child(operation->wrapper.toUtf8().constData());
    // As the default namespace, this also covers the parameters copied in below that have no
    // prefix or `xmlns` of their own.
    wrapper.append_attribute("xmlns") = operation->wrapperNamespace.toUtf8().constData();
    // Copies whole subtrees and leaves the caller's nodes untouched; text and comments directly
    // under `parameters` are skipped.
    for (const pugi::xml_node& parameter : parameters.children())
        if (parameter.type() == pugi::node_element) wrapper.append_copy(parameter);

    const HttpResponse response =
        httpRequest({.url = endpoint_,
                     .body = xml::toBytes(request),
                     .headers = {"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"" + operation->action + "\""},
                     .timeoutSeconds = service_.timeoutSeconds,
                     .deadlineSeconds = service_.deadlineSeconds,
                     .secureOnly = true,
                     .certificates = service_.certificates,
                     .whileWaiting = service_.whileWaiting});
    pugi::xml_document reply;
    // The body is read before the status is judged, because a fault usually comes with status 500
    // and its words would otherwise be lost.
    if (!xml::parse(reply, response.body))
        throw Error(QString("The service's answer to %1 cannot be read (status %2).").arg(name).arg(response.status));
    if (const pugi::xml_node fault = xml::find(reply, "faultstring"); fault || xml::count(reply, "soap:Fault") > 0)
        throw SoapFault(QString("The service refused %1: %2").arg(name, xml::text(fault)), xml::text(fault),
                        response.status);
    if (!response.ok()) throw Error(QString("The service answered %1 with status %2.").arg(name).arg(response.status));
    // A page of a proxy or of a server that is not the service is no answer, however well formed.
    const pugi::xml_node root = reply.document_element();
    // Compared without the prefix, since a server may choose its own, such as "s:Envelope".
    if (xml::localName(root) != "Envelope" || !xml::child(root, "Body"))
        throw Error(QString("The service's answer to %1 is not a SOAP message.").arg(name));
    return reply;
}

}  // namespace talvo
