/*
 * Runs a Python process that plays both the e-file service and the maker's web server, and hands
 * tests the settings to reach it. The constructor makes the certificates in a temporary folder,
 * starts the process and reads its ports. After that the folder is the link between the two sides:
 * scripted answers are written there and recorded requests are read back from it. An answer
 * therefore has to be set before the call that should get it.
 */
#include "support/efile_servers.h"

#include "outside/xml.h"
#include "support/programs.h"

#include <QJsonDocument>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Shared by the client's settings and the scripted replies, so that both name the same namespace.
constexpr char serviceNamespace[] = "https://wagefiler.example/WageFiler/WageFiler/";

}  // namespace

QString ReceivedRequest::element(const QString& tag) const
{
    pugi::xml_document document;
    xml::parse(document, body.toUtf8());
    // The found node is only a handle into the document, so its text is taken while the document
    // still exists.
    return xml::text(xml::find(document, tag));
}

// Looks for the element and not its text, so an empty element counts as present.
bool ReceivedRequest::has(const QString& tag) const
{
    pugi::xml_document document;
    xml::parse(document, body.toUtf8());
    return bool(xml::find(document, tag));
}

QString ReceivedRequest::queryValue(const QString& key) const
{
    // QUrlQuery does not read a plus as a space. Replacing it before decoding keeps an encoded
    // plus intact: "a+b%2Bc" gives "a b+c".
    return QUrlQuery(QString(query).replace('+', "%20")).queryItemValue(key, QUrl::FullyDecoded);
}

EFileServers::EFileServers()
{
    const auto path = [&](const char* name) { return folder_.filePath(name); };
    // The authority signs itself, and its key signs the server's certificate below. Unencrypted
    // keys keep openssl from asking for a passphrase.
    outputOf("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-subj",
                         "/CN=Test authority", "-keyout", path("ca.key"), "-out", path("ca.pem")});
    outputOf("openssl", {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-subj",
                         "/CN=127.0.0.1", "-keyout", path("server.key"), "-out", path("server.csr")});
    QFile extensions(path("server.ext"));
    EXPECT_TRUE(extensions.open(QIODevice::WriteOnly));
    extensions.write("subjectAltName=IP:127.0.0.1\n");
    // Closing flushes the buffered line, which openssl reads from disk in the next step.
    extensions.close();
    outputOf("openssl", {"x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"), "-CAkey", path("ca.key"),
                         "-CAcreateserial", "-days", "2", "-extfile", path("server.ext"), "-out", path("server.pem")});
    process_.start("/usr/bin/python3", {sourcePath("tests/support/efile_servers.py"), folder_.path()});
    process_.waitForStarted(60'000);
    while (!process_.canReadLine() && process_.state() == QProcess::Running) process_.waitForReadyRead(1000);
    // One line holds both ports, the service's first: "40001 40002". If the process ended without
    // printing, both become 0 and the check below fails with its error output.
    const QStringList ports = QString(process_.readLine()).split(' ');
    servicePort_ = ports.value(0).trimmed().toInt();
    makerPort_ = ports.value(1).trimmed().toInt();
    EXPECT_GT(makerPort_, 0) << process_.errorString().toStdString() << process_.readAllStandardError().toStdString();
}

EFileServers::~EFileServers()
{
    process_.kill();
    // Waits so that the process is gone before the members are destroyed and the folder is
    // removed.
    process_.waitForFinished();
}

EFileSettings EFileServers::settings() const
{
    const QString maker = QString("http://127.0.0.1:%1/").arg(makerPort_);
    // The address is the one in the certificate's subjectAltName; a host name such as localhost
    // would not match it.
    return {.description = QString("https://127.0.0.1:%1/WageFilerWS/wagefiler.asmx?wsdl").arg(servicePort_),
            .certificates = folder_.filePath("ca.pem"),
            .fieldNamespace = serviceNamespace,
            .clientId = "73842",
            .downloads = maker + "~veldmarsh/downloads/",
            .pages = maker + "~register/",
            .supportPhone = "(555)010-2021",
            .timeoutSeconds = 3};
}

void EFileServers::writeSettings(const QString& programDirectory) const
{
    const EFileSettings values = settings();
    QFile file(QDir(programDirectory).filePath("talvo.conf"));
    // Appending keeps the settings already there, and the leading line break guards against a last
    // line without one.
    EXPECT_TRUE(file.open(QIODevice::Append));
    file.write(QString("\nefile_service = %1\nefile_certificates = %2\nefile_field_namespace = %3\n"
                       "efile_batch_schema = %4\nefile_client_id = %5\nmaker_downloads = %6\nmaker_pages = %7\n"
                       "support_phone = %8\nefile_timeout = %9\n")
                   .arg(values.description, values.certificates, values.fieldNamespace,
                        QString("https://gwx.example/Schemas/GWX/1.0/"), values.clientId, values.downloads,
                        values.pages, values.supportPhone)
                   .arg(values.timeoutSeconds)
                   .toUtf8());
}

void EFileServers::answer(const QString& key, const QString& body, const QString& mode, int code)
{
    QJsonObject how{{"mode", mode}, {"body", body}};
    if (code != 0) how["code"] = code;
    // Answers for other keys stay, as the whole script is rewritten each time; a second answer for
    // the same key replaces the first.
    script_[key] = how;
    QFile file(folder_.filePath("script.json"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(script_).toJson());
}

void EFileServers::answerWith(const QString& operation, const QString& result)
{
    // The result goes in unescaped, so markup in it becomes child elements and a plain ampersand
    // must be escaped by the caller.
    answer(operation, QString("<%1Response xmlns=\"%2\"><%1Result>%3</%1Result></%1Response>")
                          .arg(operation, serviceNamespace, result));
}

std::vector<ReceivedRequest> EFileServers::received() const
{
    std::vector<ReceivedRequest> requests;
    // The pattern passes over script.json, and the order by name is what the search for the last
    // request relies on.
    for (const QString& name : QDir(folder_.path()).entryList({"0*.json"}, QDir::Files, QDir::Name)) {
        QFile file(folder_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QVariantMap json = QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
        requests.push_back({.server = json["server"].toString(),
                            .operation = json["operation"].toString(),
                            .path = json["path"].toString(),
                            .query = json["query"].toString(),
                            .body = json["body"].toString()});
    }
    return requests;
}

std::optional<ReceivedRequest> EFileServers::last(const QString& operationOrPage) const
{
    const std::vector<ReceivedRequest> all = received();
    // Searches from the end. The slash makes a page match by its whole name: "a.zip" matches
    // "/x/a.zip" but not "/x/ba.zip".
    for (auto at = all.rbegin(); at != all.rend(); ++at)
        if (at->operation == operationOrPage || at->path.endsWith('/' + operationOrPage)) return *at;
    return std::nullopt;
}

}  // namespace talvo
