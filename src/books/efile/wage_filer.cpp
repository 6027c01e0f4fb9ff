/*
 * Carries the requests of the E-File dialogs to the service and keeps what came back for them to
 * read. A request first runs soapInit, which tests the connection and builds the SOAP client once,
 * then shows a waiting bar, sends through call and parses the answer into reply_. The methods
 * share wasError_, failure_ and failureTold_, which record whether the last request failed, why,
 * and whether the user has been told. Around this stand the settings read from the installation
 * file, the credential checks against the company record, the batch number kept in the batch file,
 * and the field rules.
 */
#include "books/efile/wage_filer.h"

#include "base/error.h"
#include "base/paths.h"
#include "books/efile/batch_file.h"
#include "books/upkeep/gate/file_targets.h"
#include "books/upkeep/table_files.h"
#include "catalogue/glmhed.h"
#include "outside/http.h"
#include "outside/installation.h"

#include <QRegularExpression>

namespace talvo {
namespace {

constexpr char waiting[] = "Processing your request...";
/// The HTTP status of a service that is down for now: its fault is no refusal of the request.
const QString connectionError1 = "Connection Error - 1\n\nA connection cannot be established or has been lost.  "
                                 "Please try again.\n\nPlease verify that you are able to connect to the Internet";

/// The text of the operation's result element, which wraps a simple answer.
QString simpleResult(const pugi::xml_document& reply)
{
    // The path is Body, then the operation's response, then its result. A missing element yields a
    // null node at each step, which pugixml lets the next step start from.
    pugi::xml_node body = xml::child(reply.document_element(), "Body");
    pugi::xml_node result = body.first_child().first_child();
    return xml::text(result).trimmed();
}

QString withoutPunctuation(QString value)
{
    static const QRegularExpression punctuation(R"([()\- ])");
    return value.remove(punctuation);
}

bool isAsciiLetterOrDigit(QChar c)
{
    // isLetterOrNumber accepts letters and digits of other scripts too, so the bound of 128 is
    // what keeps this to ASCII.
    return c.unicode() < 128 && c.isLetterOrNumber();
}

/// A call's parameters, in order, under an element that only holds them.
pugi::xml_document parametersOf(std::initializer_list<std::pair<const char*, QString>> values)
{
    pugi::xml_document parameters;
    pugi::xml_node root = parameters.append_child("p");
    for (const auto& [name, value] : values) xml::setText(root.append_child(name), value);
    return parameters;
}

/// The service's words of a refusal as a message shows them: plain, every control and direction character visible,
/// and no longer than a message box holds. A character is never cut in two, nor its escape, and a run without a
/// blank is broken onto lines of its own, since a message box wraps only at blanks and would cut it off.
QString shownFaultText(const QString& text)
{
    constexpr int longest = 300;
    constexpr int longestRun = 70;
    const QString words = text.trimmed();
    QString shown;
    int count = 0;
    int run = 0;
    for (qsizetype at = 0; at < words.size();) {
        // A surrogate pair is two QChars and is taken in one step; a high surrogate at the very
        // end counts as one.
        const qsizetype length = words[at].isHighSurrogate() && at + 1 < words.size() ? 2 : 1;
        const QString piece = visibly(words.mid(at, length));
        // Tested before the piece is added: with 298 counted, a piece of four characters is left
        // out whole and the dots follow. The dots and the inserted line breaks are not counted.
        if (count + piece.size() > longest) return shown + "...";
        run = words[at].isSpace() ? 0 : run + static_cast<int>(piece.size());
        // The piece that would make the run longer than 70 opens the new line, so the run restarts
        // at that piece's size and not at zero.
        if (run > longestRun) {
            shown += '\n';
            run = static_cast<int>(piece.size());
        }
        shown += piece;
        count += static_cast<int>(piece.size());
        at += length;
    }
    return shown;
}

}  // namespace

EFileSettings EFileSettings::of(const QString& programDirectory)
{
    const Installation installation(programDirectory);
    const auto folder = [&](const char* key) {
        // File names are appended directly to these addresses, hence the closing slash. An empty
        // address stays empty, because emptySendingSetting and connectionTest recognise a missing
        // setting by that.
        QString address = installation.value(key);
        return address.isEmpty() || address.endsWith('/') ? address : address + '/';
    };
    // A timeout that is missing, not a number, zero or negative becomes 60 seconds.
    return {.description = installation.value("efile_service"),
            .certificates = installation.value("efile_certificates"),
            .fieldNamespace = installation.value("efile_field_namespace"),
            .clientId = installation.value("efile_client_id"),
            .downloads = folder("maker_downloads"),
            .pages = folder("maker_pages"),
            .supportPhone = installation.value("support_phone"),
            .timeoutSeconds =
                installation.value("efile_timeout").toInt() > 0 ? installation.value("efile_timeout").toInt() : 60,
            .settingsFile = pathIn(programDirectory, Installation::fileName)};
}

// The text starts in lower case because it is set into a sentence: callers put "The " or a clause
// ending in a colon before it.
QString emptySettingMessage(const QString& key, const QString& settingsFile)
{
    return QString("the setting %1 in the file %2 is empty.\n\nIts value is given by the provider of the E-File "
                   "service: write it after the \"=\" of that line.")
        .arg(key, settingsFile);
}

// Reads the installation file afresh on each call, so a value filled in meanwhile counts at once.
// Only its presence is tested here, not whether the schema can be used.
bool eFileCanBeMade(DataSession& session)
{
    const QString programDirectory = session.workplace().cProgramDirectory;
    if (!Installation(programDirectory).value("efile_batch_schema").isEmpty()) return true;
    session.dialogs().warn("The E-File cannot be made yet: " +
                           emptySettingMessage("efile_batch_schema", pathIn(programDirectory, Installation::fileName)) +
                           "\n\nTo print the forms without an E-File, choose \"Print Only\" under Select Report "
                           "Type.");
    return false;
}

// Reports the first empty setting in the order listed, so a user with several gaps learns of them
// one at a time. The certificates are not among those tested.
std::optional<QString> emptySendingSetting(const EFileSettings& settings)
{
    for (const auto& [value, key] : {std::pair{&settings.description, "efile_service"},
                                     {&settings.downloads, "maker_downloads"},
                                     {&settings.pages, "maker_pages"}})
        if (value->isEmpty()) return emptySettingMessage(key, settings.settingsFile);
    return std::nullopt;
}

WageFiler::WageFiler(DataSession& session, EFileSettings settings, bool logging)
    : session_(session), settings_(std::move(settings)), logging_(logging)
{
}

WageFiler::~WageFiler() = default;

// The bar lasts as long as this object. Two must not overlap on one filer, since the end of the
// inner one clears the line of the outer; that is why callers run soapInit, which may show its
// own, before they create theirs.
WageFiler::Waiting::Waiting(WageFiler& client, const QString& line) : client_(client)
{
    client_.waitLine_ = line;
    client_.keepWaiting();
}

WageFiler::Waiting::~Waiting()
{
    client_.waitLine_.clear();
    client_.session_.progress().progBarRemove();
}

// Called when a wait begins and again by the SOAP client while it waits. Without a line set it
// draws nothing.
void WageFiler::keepWaiting()
{
    // A bar that does not move, since the service tells nothing of its progress, but Escape on it gives up.
    if (!waitLine_.isEmpty()) session_.progress().progBar(0, 1, "E-File", waitLine_);
}

HeldFolder WageFiler::logFolder() const
{
    return HeldFolder::reached(session_.workplace().cDataDirectory).keptFolder("wf");
}

// None means that the service answered. The reply must have a success status and contain "YES"
// somewhere in any case, so "yes" with a line break passes; any failure comes back as a sentence
// to show.
std::optional<QString> WageFiler::connectionTest()
{
    if (settings_.downloads.isEmpty()) return "The " + emptySettingMessage("maker_downloads", settings_.settingsFile);
    const QString address = settings_.downloads + "connect.tst";
    try {
        const HttpResponse test = httpRequest({.url = address,
                                               .timeoutSeconds = settings_.timeoutSeconds,
                                               .deadlineSeconds = settings_.deadlineSeconds,
                                               .replyLimit = 64 * 1024});
        if (test.ok() && QString::fromUtf8(test.body).toUpper().contains("YES")) return std::nullopt;
        return "The E-File service cannot be reached: its connection test at " + shownAddress(address) +
               " did not answer \"YES\".";
    } catch (const Error& error) {
        return "The E-File service cannot be reached at " + shownAddress(address) + ".  " + error.message();
    }
}

bool WageFiler::isUserConnected()
{
    return !connectionTest();
}

// The connection is tested on every call, even when the client exists, so a line lost between two
// requests is noticed before the second is sent. None means that soap_ is ready for use.
std::optional<WageFiler::Obstacle> WageFiler::obstacle()
{
    if (std::optional<QString> why = connectionTest()) return Obstacle{connectionError1, *why};
    if (soap_) return std::nullopt;
    const QString setUpError = "Error setting up SOAP client.";
    if (settings_.description.isEmpty())
        return Obstacle{setUpError, "The " + emptySettingMessage("efile_service", settings_.settingsFile)};
    const Waiting wait(*this, "Initializing Live server connection...");
    try {
        // The callback holds `this`, so the filer has to stay at its address while the client
        // exists. If construction throws, soap_ stays empty and the next request tries again.
        soap_ = std::make_unique<SoapClient>(SoapService{.description = settings_.description,
                                                         .certificates = settings_.certificates,
                                                         .timeoutSeconds = settings_.timeoutSeconds,
                                                         .deadlineSeconds = settings_.deadlineSeconds,
                                                         .whileWaiting = [this] { keepWaiting(); }});
    } catch (const Halted&) {
        // An obstacle without a heading stands for a stop by the user; soapInit then shows no
        // warning.
        return Obstacle{};
    } catch (const Error& error) {
        // A failure of the exchange has a number; a description that answered but cannot be used says so itself.
        if (error.number() == 0) return Obstacle{setUpError, error.message()};
        return Obstacle{setUpError, "The E-File service cannot be reached at " + shownAddress(settings_.description) +
                                        ".  " + error.message()};
    }
    return std::nullopt;
}

// Has to succeed before call is used. It assumes an error and withdraws it only at the end, so
// each early return leaves wasError_ set, and it clears the failure text of the request before.
bool WageFiler::soapInit()
{
    wasError_ = true;
    failure_.clear();
    failureTold_ = false;
    if (const std::optional<Obstacle> why = obstacle()) {
        if (why->heading.isEmpty()) {
            failure_ = "The request was stopped before the service answered.";
        } else {
            failure_ = why->heading + "\n\n" + why->reason;
            session_.dialogs().warn(failure_);
        }
        // Set after a stop as well, though nothing was shown: the user knows of it, and
        // getUserAccountData must not report it again.
        failureTold_ = true;
        return false;
    }
    wasError_ = false;
    return true;
}

// Unlike tellLost, this stays silent when failure_ is empty, as it is after the user stopped a
// request. Methods that warn in that case too call tellLost directly.
void WageFiler::failed()
{
    wasError_ = true;
    if (!failure_.isEmpty()) tellLost();
}

void WageFiler::tellLost()
{
    session_.dialogs().warn(failure_.isEmpty() ? connectionLost : connectionLost + "\n\n" + failure_);
    failureTold_ = true;
}

// Sends one operation and returns its whole reply. Each failure leaves as an exception; a refusal
// or a failed exchange also leaves its reason in failure_ for the caller's message.
pugi::xml_document WageFiler::call(const QString& operation, const pugi::xml_node& parameters, const QString& logName,
                                   bool always)
{
    failure_.clear();
    failureTold_ = false;
    if (!soap_) throw Error("The e-file service has not been set up.");
    pugi::xml_document reply;
    try {
        reply = soap_->call(operation, parameters);
    } catch (const Halted&) {
        // failure_ stays empty on purpose of the callers' test: failed and getUserAccountData take
        // an empty text as nothing to tell.
        throw Error("The request was stopped before the service answered.");
    } catch (const SoapFault& fault) {
        // The service's own words go on a line of their own, so that nothing it says reads as ours.
        const QString words = shownFaultText(fault.faultText());
        failure_ = words.isEmpty() ? QString("The service refused %1 and gave no reason.").arg(operation)
                                   : QString("The service refused %1:\n%2").arg(operation, words);
        throw;
    } catch (const Error& error) {
        failure_ = error.message();
        throw;
    }
    // Without a log name nothing is stored, even with logging on. AccountSetup, GetUserData and
    // EmailCredentials pass none, so their replies are not written here.
    if ((logging_ || always) && !logName.isEmpty()) {
        try {
            const QByteArray bytes = xml::toBytes(reply);
            replaceWhole(logFolder(), logName, {bytes.constData(), size_t(bytes.size())});
        } catch (const Error& failure) {
            // Shown and not thrown: the service has already answered, and its reply must still
            // reach the caller.
            session_.dialogs().show({"Error saving reply.\n\n" + failure.message()});
        }
    }
    return reply;
}

// A log folder that cannot be reached costs the log and not the request: the user is warned and
// the request is built without one.
Request WageFiler::accountRequest() const
{
    std::optional<HeldFolder> log;
    try {
        if (logging_) log = logFolder();
    } catch (const Error& failure) {
        session_.dialogs().warn("The request is sent without a log: " + failure.message());
    }
    return Request(Request::account, settings_.fieldNamespace, std::move(log));
}

Request WageFiler::confirmRequest() const
{
    return Request(Request::confirm, {}, {});
}

// Returns the service's own number. When the setup fails, the call throws or the answer is no
// number, the result is -55, and the last two share the warning below the try block, after the
// waiting bar is gone.
int WageFiler::accountSetup(const Request& request)
{
    if (!soapInit()) return -55;
    try {
        const Waiting wait(*this, waiting);
        bool isNumber = false;
        const int code = simpleResult(call("AccountSetup", request.root())).toInt(&isNumber);
        if (isNumber) return code;
    } catch (const Error&) {
    }
    wasError_ = true;
    tellLost();
    return -55;
}

// True means that the service's answer was read into reply_, not that it accepted the batch; the
// caller has to look there.
bool WageFiler::transmitFile(const QString& path, const QString& userId, const QString& password,
                             const QString& quantity)
{
    pugi::xml_document envelope;
    // Loaded before the connection is made, so a file that cannot be read costs no request.
    if (const QString refusal = loadXml(envelope, path); !refusal.isEmpty()) {
        session_.dialogs().warn("Error loading file.  " + refusal + "  Nothing was sent.");
        return false;
    }
    if (!soapInit()) return false;
    try {
        const Waiting wait(*this, waiting);
        // Works on the envelope in memory, which this method does not write back to the path.
        prepareSentCopy(envelope, userId, password, quantity);
        const pugi::xml_document answer = call("Transmit", envelope.document_element(), uniqueLogName("tr", 6));
        reply_ = parseReply(replies::transmit, answer);
        return true;
    } catch (const Error&) {
        wasError_ = true;
        tellLost();
        return false;
    }
}

// After a failure the returned cost is as it was first made, and wasError_ tells it from an
// answer.
WageFiler::Cost WageFiler::getUnconfirmedBatchCost(const QString& userId, const QString& password, const QString& oid)
{
    Cost cost;
    if (!soapInit()) return cost;
    try {
        const Waiting wait(*this, waiting);
        Request request(Request::batchCost, {}, {});
        request.replace("UserID", userId);
        request.replace("Password", password);
        request.batchOids(oid);
        const pugi::xml_document answer = call("GetUnconfirmedBatchCost", request.root(), uniqueLogName("ubcr", 6));
        if (const pugi::xml_node code = xml::find(answer, "ErrorCode")) cost.errorCode = xml::text(code).trimmed();
        // This code settles the price as "0" without a look at TotalCost. With other codes the
        // total is taken if the answer has one.
        if (cost.errorCode == "-15")
            cost.totalCost = "0";
        else if (const pugi::xml_node total = xml::find(answer, "TotalCost"))
            cost.totalCost = xml::text(total).trimmed();
    } catch (const Error&) {
        failed();
    }
    return cost;
}

bool WageFiler::confirm(const Request& request, const QString& formType, const QString& mmState)
{
    // Cleared before anything can fail, so that the file of an earlier order is not taken for this
    // one's.
    magneticMedia_.reset();
    if (!soapInit()) return false;
    try {
        pugi::xml_document answer;
        {
            // The inner block ends the wait before the file is saved, so the bar does not stand
            // over that step.
            const Waiting wait(*this, waiting);
            answer = call("Confirm", request.root(), uniqueLogName("cr", 6));
            reply_ = parseReply(replies::confirm, answer);
        }
        if (const pugi::xml_node file = xml::find(answer, "File")) {
            // The state comes before the form type here, the reverse of this method's own
            // parameters; both are strings, so the compiler would not notice a swap.
            MagFileInfo info = getMagFileInfo(session_, mmState, formType);
            // The information is kept only if the file was saved. Otherwise magneticMedia_ stays
            // empty, while the method still returns true because the order was answered.
            if (saveMagneticMedia(session_, xml::text(file), info)) magneticMedia_ = std::move(info);
        }
        return true;
    } catch (const Error&) {
        wasError_ = true;
        tellLost();
        return false;
    }
}

// Adds the message to the quiet askUserAccountData. The failureTold_ test prevents a second
// warning for what soapInit has already shown.
bool WageFiler::getUserAccountData(const QString& userId, const QString& password)
{
    if (askUserAccountData(userId, password)) return true;
    if (!failureTold_ && !failure_.isEmpty()) tellLost();
    return false;
}

// Records a failure without a message of its own beyond soapInit's. True can come with an empty
// reply_, which the credential checks therefore test as well.
bool WageFiler::askUserAccountData(const QString& userId, const QString& password)
{
    if (!soapInit()) return false;
    try {
        const Waiting wait(*this, waiting);
        const pugi::xml_document parameters = parametersOf({{"UserID", userId}, {"Password", password}});
        reply_ = parseReply(replies::userAccountData,
                            call("GetUserAccountData", parameters.document_element(), uniqueLogName("uad", 6)));
        return true;
    } catch (const Error&) {
        wasError_ = true;
        return false;
    }
}

bool WageFiler::getUserData(const QString& clientId, const QString& email)
{
    if (!soapInit()) return false;
    try {
        const Waiting wait(*this, waiting);
        const pugi::xml_document parameters = parametersOf({{"ClientId", clientId}, {"Email", email}});
        reply_ = parseReply(replies::credentials, call("GetUserData", parameters.document_element()));
        return true;
    } catch (const Error&) {
        failed();
        return false;
    }
}

// Gives 0 when no number was received. A 0 sent by the service looks the same, but leaves
// wasError_ false.
int WageFiler::emailCredentials(const QString& userId, const QString& subject, const QString& service)
{
    if (!soapInit()) return 0;
    try {
        const Waiting wait(*this, waiting);
        const pugi::xml_document parameters =
            parametersOf({{"UserID", userId}, {"Subject", subject}, {"ServiceName", service}});
        bool isNumber = false;
        const int code = simpleResult(call("EmailCredentials", parameters.document_element())).toInt(&isNumber);
        if (isNumber) return code;
        // A reply without its number is told as Account Setup tells it.
        wasError_ = true;
        tellLost();
    } catch (const Error&) {
        failed();
    }
    return 0;
}

// Shared by both status checks; `detailed` selects the log name, the parser and whether payers are
// read, so it has to fit the operation.
bool WageFiler::statusCheck(const QString& operation, const QString& title, const Request& request, bool detailed)
{
    if (!soapInit()) return false;
    try {
        const Waiting wait(*this, title);
        const pugi::xml_document answer = call(operation, request.root(), uniqueLogName(detailed ? "dc" : "gc", 6));
        statusCode_ = xml::text(xml::find(answer, "ErrorCode")).trimmed();
        reply_ = detailed ? parseDetailedStatus(answer) : parseGeneralStatus(answer);
        // A general check or another status code empties the list, so payers of an earlier check
        // do not linger.
        payerList_ = detailed && statusCode_ == "1" ? parsePayerList(answer) : ReplyTable();
        return true;
    } catch (const Error&) {
        wasError_ = true;
        // A reply that was lost or refused says why, as Account Setup tells it; the service's own refusal does not.
        const QString told = "You have either lost connection or have entered and invalid Batch ID.  Please try again.";
        session_.dialogs().warn(failure_.isEmpty() ? told : told + "\n\n" + failure_);
        failureTold_ = true;
        return false;
    }
}

bool WageFiler::generalStatusCheck(const QString& userId, const QString& password, const QString& oids)
{
    Request request(Request::batchCost, {}, {});
    request.replace("UserID", userId);
    request.replace("Password", password);
    // The field is plural here and singular in the detailed check, as each request names it
    // differently.
    request.replace("BatchOIDs", oids);
    return statusCheck("GeneralStatusCheck", "Processing General Status Request...", request, false);
}

bool WageFiler::detailedStatusCheck(const QString& userId, const QString& password, const QString& oid)
{
    Request request(Request::batchCost, {}, {});
    request.replace("UserID", userId);
    request.replace("Password", password);
    request.replace("BatchOID", oid);
    return statusCheck("DetailedStatusCheck", "Processing Detailed Status Request...", request, true);
}

// The stored user ID is compared first, case included and outer blanks ignored, so a mismatch is
// told without a request. A refusal by the service gives false with no message.
bool WageFiler::isCorrectCredForCompany(const QString& company, const QString& userId, const QString& password)
{
    const std::optional<Record> row = session_.locate(glmhed::table, glmhed::compnum == company);
    if (!row) {
        session_.dialogs().warn("Company not found.");
        return false;
    }
    if (QString((*row)[glmhed::e_userid]).trimmed() != userId.trimmed()) {
        session_.dialogs().warn("User ID does not match ID in Company file.");
        return false;
    }
    const bool known = askUserAccountData(userId, password) && !reply_.empty();
    // The account data served only for this test and is dropped, whatever the outcome.
    reply_ = {};
    return known;
}

// Matches by e-mail address instead of user ID: the first row of the service's answer must carry
// the company's address, in any case. A request that failed with a reason is told to the user
// here.
bool WageFiler::isCorrectCredForCompany07(const QString& company, const QString& userId, const QString& password)
{
    const std::optional<Record> row = session_.locate(glmhed::table, glmhed::compnum == company);
    if (!row) {
        session_.dialogs().warn("Company not found.");
        return false;
    }
    const QString email = QString((*row)[glmhed::email]).trimmed();
    // The empty test has to precede value(0, ...), which reads the first row.
    const bool known = getUserAccountData(userId.trimmed(), password.trimmed()) && !reply_.empty() &&
                       reply_.value(0, "email").compare(email, Qt::CaseInsensitive) == 0;
    reply_ = {};
    return known;
}

// Fills the existing KvoOid element and saves the file under the same path. A file without that
// element is an error; the element is not added.
bool WageFiler::storeOID(const QString& path, const QString& oid)
{
    pugi::xml_document envelope;
    try {
        if (!loadXmlFile(envelope, path)) throw Error(path + " cannot be read.");
        pugi::xml_node stored = xml::find(envelope, "KvoOid");
        if (!stored) throw Error(path + " has no place for a batch number.");
        xml::setText(stored, oid.trimmed());
        saveXmlFile(envelope, path);
        return true;
    } catch (const Error& error) {
        session_.dialogs().stop(QString("The batch number %1 could not be stored in the file: %2\n\nKeep this "
                                        "number: it is the one to give for the status of this batch.")
                                    .arg(oid.trimmed(), error.message()));
        return false;
    }
}

// A file that cannot be loaded gives the text "ERROR", so callers must test for it before they use
// the result as a batch number.
QString WageFiler::getStoredOID(const QString& path) const
{
    pugi::xml_document envelope;
    if (!loadXmlFile(envelope, path)) return "ERROR";
    return xml::text(xml::find(envelope, "KvoOid"));
}

// The target path is returned even when nothing was written; only `written` tells the difference.
// A batch that cannot be loaded ends quietly, a failed save shows its message.
QString WageFiler::saveFile(const QString& path, bool* written)
{
    const QString target = QDir(session_.workplace().cDataDirectory).filePath("efile.xml");
    if (written) *written = false;
    pugi::xml_document envelope, batch;
    if (!loadXmlFile(envelope, path) || !loadBatchData(batch, envelope)) return target;
    try {
        const StatusScope wait(session_.progress(), {}, "Saving your E-file as Excel...");
        saveXmlFile(batch, target);
        if (written) *written = true;
    } catch (const Error& error) {
        session_.dialogs().stop(error.message());
    }
    return target;
}

// Fields without a rule here are accepted, so a misspelt field name passes every value.
bool WageFiler::validate(const QString& field, const QString& value)
{
    const QString trimmed = value.trimmed();
    if (field == "Email") return !value.isEmpty() && value.contains('@') && value.contains('.');
    if (QStringList{"Name", "AcctNumber", "TIN", "Addr1", "Addr2", "City", "USState"}.contains(field))
        return !trimmed.isEmpty();
    // Brackets, hyphens and blanks are not counted: "12345-6789" has nine characters and passes,
    // "1234-" has four and does not.
    if (field == "USZipCode") return withoutPunctuation(value).size() >= 5;
    if (field == "Phone") return withoutPunctuation(value).size() == 10;
    // The field name matches in any case, unlike the others. "tst12345" is long enough but refused
    // for its first three letters.
    if (field.compare("UserID", Qt::CaseInsensitive) == 0)
        return trimmed.size() >= 6 && std::ranges::all_of(trimmed, isAsciiLetterOrDigit) &&
               !trimmed.startsWith("TST", Qt::CaseInsensitive);
    // Needs ten characters after trimming, with an ASCII digit, capital and small letter among
    // them; further characters of other kinds are allowed.
    if (field == "Password") {
        const auto has = [&](auto test) { return std::ranges::any_of(trimmed, test); };
        return trimmed.size() >= 10 && has([](QChar c) { return c >= '0' && c <= '9'; }) &&
               has([](QChar c) { return c >= 'A' && c <= 'Z'; }) && has([](QChar c) { return c >= 'a' && c <= 'z'; });
    }
    return true;
}

// Blanks around the number are ignored, so " 3 " finds the third entry; a number outside the table
// gets the fallback text.
QString WageFiler::serviceName(const QString& number)
{
    static const QHash<QString, QString> names{{"1", "Recipient E-filing only"},
                                               {"2", "Recipient Mailing only"},
                                               {"3", "Recipient E-filing and Mailing"},
                                               {"4", "Payer File Copy and Recipient Mailing"},
                                               {"5", "Payer File Copy and Recipient E-filing and Mailing"},
                                               {"6", "State Magnetic Media"}};
    return names.value(number.trimmed(), "Unknow Service");
}

}  // namespace talvo
