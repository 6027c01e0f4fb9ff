// The documents sent to the e-file service. A request's root holds one element for each parameter of the
// operation, in order; the service reads them by position. With logging on, a request is kept in the log folder
// when it goes, never with a password in it.
#pragma once

#include "outside/xml.h"
#include "xbase/files/file.h"

#include <QString>

#include <optional>

namespace talvo {

/// A log name that no other in this run has: the prefix, `letters` letters and digits from the time, ".xml".
QString uniqueLogName(const QString& prefix, int letters);

class Request {
public:
    struct Kind {
        const char* root;
        const char* logPrefix;
        bool fieldNamespace;  ///< Whether each element carries the service's field namespace.
        bool logged;          ///< Whether logging keeps it at all.
        bool masksPasswords;  ///< The logged copy holds the placeholder in `Password` and `NewPassword`.
    };
    static const Kind account, batchCost, confirm;

    /// `logFolder` none for no log.
    Request(const Kind& kind, const QString& fieldNamespace, std::optional<HeldFolder> logFolder);
    Request(const Request&) = delete;
    ~Request();

    /// Appends an element with the trimmed value.
    pugi::xml_node replace(const QString& name, const QString& value);
    /// Appends `BatchOIDs` holding one `string` with the batch number.
    void batchOids(const QString& oid);

    const pugi::xml_node root() const { return document_.document_element(); }
    QByteArray toBytes() const { return xml::toBytes(document_); }

private:
    const Kind& kind_;
    QString fieldNamespace_;
    std::optional<HeldFolder> logFolder_;
    pugi::xml_document document_;
};

}  // namespace talvo
