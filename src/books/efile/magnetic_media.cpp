/*
 * Finds the maginfo row for a state and form, and stores the file that came with a confirmation
 * under the name in that row. Saving first settles the target, then decodes, then writes, so a
 * refused name or bad text ends the work before anything is written. Each failure is told to the
 * user here, and the caller only sees an empty result.
 */
#include "books/efile/magnetic_media.h"

#include "base/error.h"
#include "books/upkeep/gate/file_targets.h"
#include "books/upkeep/gate/outside_file.h"
#include "catalogue/maginfo.h"

#include <QFileInfo>

namespace talvo {
namespace {

MagFileInfo infoOf(const Record& row)
{
    return {.state = QString(row[maginfo::state]).trimmed(),
            .form = QString(row[maginfo::form]).trimmed(),
            .filename = QString(row[maginfo::filename]).trimmed(),
            .transform = row[maginfo::transform],
            .mailto = row[maginfo::mailto],
            .due = QString(row[maginfo::due]).trimmed()};
}

}  // namespace

MagFileInfo getMagFileInfo(DataSession& session, const QString& state, const QString& formType)
{
    MagFileInfo notFound{.filename = "NotFound", .transform = "Not Found", .mailto = "Not Found"};
    // An installation without the table is treated like one without a matching row, except that no
    // due date can be given.
    if (!session.programDirectory().exists(maginfo::table.fileName())) return notFound;
    // The first matching row wins. The table's values and `state` are trimmed for the comparison
    // but `formType` is not, so it has to come without surrounding spaces.
    const Cursor rows = session.select(maginfo::table);
    for (const Record& row : rows)
        if (QString(row[maginfo::state]).trimmed() == state.trimmed() &&
            QString(row[maginfo::form]).trimmed() == formType)
            return infoOf(row);
    if (!rows.empty()) notFound.due = QString(rows[0][maginfo::due]).trimmed();
    return notFound;
}

std::optional<QString> saveMagneticMedia(DataSession& session, const QString& encoded, const MagFileInfo& info)
{
    Dialogs& dialogs = session.dialogs();
    // Only a name: the table of the installation chooses the file, never the folder, and never one of the books.
    const QString name = QFileInfo(info.filename).fileName();
    // A `filename` of "sub/NJ.TXT" lands as "NJ.TXT"; one that is empty or ends in a slash leaves
    // no name and becomes "NotFound".
    const QString target = QDir(session.dataDirectory().path()).filePath(name.isEmpty() ? "NotFound" : name);
    // Judged in the folder where the name lands, and written there, whatever link on the way is changed meanwhile.
    std::optional<OutsideFile> file;
    try {
        file.emplace(session.workplace(), target);
    } catch (const Error& refusal) {
        dialogs.stop("The magnetic media file in the E-File service's reply cannot be saved under the name that "
                     "maginfo gives it: " +
                     refusal.message() +
                     "  Nothing has been saved.  Your confirmation stands; please have maginfo corrected "
                     "and ask the E-File service for the file.");
        return std::nullopt;
    }
    // Base64 in XML may be broken into lines; anything else that is not of its alphabet is refused.
    QByteArray text = encoded.toLatin1();
    // The strict decoding below would fail on line breaks, so "QUJD\r\nREVG" becomes "QUJDREVG"
    // first, which decodes to "ABCDEF".
    text.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // Empty text would decode without error to no bytes and replace an older file with an empty
    // one, so it is tested separately.
    if (text.isEmpty() || !decoded) {
        dialogs.stop("The magnetic media file in the E-File service's reply is not base64 text, so it could not "
                     "be read and nothing has been saved.  Your confirmation stands; please ask the E-File "
                     "service for the file.");
        return std::nullopt;
    }
    try {
        file->write({decoded.decoded.constData(), static_cast<size_t>(decoded.decoded.size())});
    } catch (const Error& error) {
        dialogs.stop(error.message());
        return std::nullopt;
    }
    dialogs.inform("Magnetic Media has been saved to " + visibly(QDir::toNativeSeparators(target)) +
                   ".  You will need to copy it to floppy disk or CD before sending.");
    return target;
}

}  // namespace talvo
