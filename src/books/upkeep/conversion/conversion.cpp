#include "books/upkeep/conversion/conversion.h"

#include "base/paths.h"
#include "books/mods/m_expand.h"
#include "books/upkeep/conversion/conversion_steps.h"
#include "books/upkeep/conversion/converted_figures.h"
#include "books/upkeep/conversion/earlier_upgrade.h"
#include "books/upkeep/conversion/folder_moves.h"
#include "books/upkeep/table_files.h"
#include "catalogue/install.h"
#include "data/session.h"
#include "xbase/directory.h"
#include "xbase/file.h"

#include <QDir>
#include <QFileInfo>

namespace talvo {

Conversion::Conversion(DataSession& session, ConversionAccounts accounts)
    : session_(session), accounts_(std::move(accounts))
{
}

Conversion::~Conversion() = default;

QString Conversion::workFolderFor(const QString& target)
{
    const QFileInfo info(folderBehind(target));
    return info.absolutePath() + "/" + info.fileName() + "-converting";
}

namespace {

/// Lies in the work folder from before the copy until the books are whole.
constexpr char unfinishedMark[] = "CONVERTING.RUN";

}  // namespace

bool Conversion::isUnfinished(const QString& folder)
{
    return existsIn(folder, unfinishedMark);
}

QString Conversion::refusal(const QString& source) const
{
    if (!existsIn(source, "TRAN.DBF")) return QString("%1 holds no books of the earlier edition.").arg(source);
    try {
        const Directory directory(source);
        const auto has = [&](const QString& table, const char* column) {
            return existsIn(source, table) && directory.open(table).schema().find(QString(column));
        };
        if (!earlier::isEarlierEdition(source)) return QString("The books in %1 are converted already.").arg(source);
        if (has("BANK.DBF", "b_id") || has("GL.DBF", "comp"))
            return QString("A conversion of the books in %1 was begun and not finished, so they can no longer be "
                           "converted. Unpack the zip of the copied tables that the conversion left in that folder, "
                           "or copy the earlier edition's folder again, and convert that.")
                .arg(source);
    } catch (const Error& error) {
        return QString("The books in %1 cannot be read: %2").arg(source, error.message());
    }
    const Directory directory(source);
    QStringList tables = earlier::requiredTables();
    for (const QString& table : earlier::optionalTables())
        if (existsIn(source, table + ".DBF")) tables << table;
    for (const QString& table : tables) {
        if (!existsIn(source, table + ".DBF"))
            return QString("The table %1 is missing from %2, so the books cannot be converted.").arg(table, source);
        try {
            directory.open(table + ".DBF", Access::Exclusive);
        } catch (const Error& error) {
            return QString("The table %1 cannot be opened, so the books cannot be converted: %2")
                .arg(table, error.message());
        }
    }
    return {};
}

namespace {

void removeIndexes(const QString& folder)
{
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        if (file.suffix().compare("cdx", Qt::CaseInsensitive) == 0 ||
            file.suffix().compare("idx", Qt::CaseInsensitive) == 0)
            QFile::remove(file.filePath());
}

/// `copyPlainFiles`, naming each file in the status window.
QString copyShown(const QString& from, const QString& to, Progress& progress)
{
    StatusScope status(progress);
    return copyPlainFiles(from, to,
                          [&](const QString& copy) { status.say("Copying file " + QDir::toNativeSeparators(copy)); });
}

bool markUnfinished(const QString& work)
{
    try {
        File::create(pathIn(work, unfinishedMark));
        return true;
    } catch (const Error&) {
        return false;
    }
}

/// The conversion proper, of the copy in `work`.
void convertIn(DataSession& session, const ConversionAccounts& accounts, const QString& work)
{
    // The ledger reads the life-to-date postings, which the earlier edition's last layout always had.
    createLifeToDateLedger(session, Directory(work));
    // Each step leaves the store of postings to the next; only the last writes it out.
    conversion::Steps steps{session, accounts, Directory(work)};
    steps.convertBank();            // The bank rows' keys, for the checks that they clear.
    steps.convertTran();            // The ledger: its postings, documents, dates and offsets.
    steps.registersAndOpenItems();  // The documents that only the registers and open items hold.
    steps.checkTran();              // Each document's ledger, by the dates that it found.
    steps.checkInvoiceRegister();   // The A/R invoices that the invoice register lists.
    steps.payrollDocuments();       // The payroll: its documents, summary rows and pay history.
    steps.payrollSummary();
    steps.convertPreparedChecks();  // The invoices that the prepared checks pay.
    steps.convertRecurring();       // The recurring entries and invoices.
    // Each invoice's rows under its first credit, then the rows that a balance forward stands for.
    steps.groupDocuments({conversion::AP, conversion::AR});
    steps.balanceForward();
    steps.convertOwnerHistory();  // The owners' first rows of history.
    steps.convertMasters();       // The master files.
    steps.writePostings();
}

/// Writes the day of the conversion into the converted books' settings.
void stampConverted(DataSession& session, const QString& work)
{
    const Directory converted(work);
    Table install = converted.open(install::table.fileName(), Access::Exclusive);
    if (install.count() == 0) return;
    Record row = install.read(1);
    row.set(install::convdate, session.clock().now().date());
    row.set(install::balcon08, false);
    install.update(row);
}

}  // namespace

bool Conversion::run(const QString& source, const QString& target, const std::function<void(const QString&)>& copied)
{
    finishReplacing(target);
    failure_ = refusal(source);
    if (!failure_.isEmpty()) return false;
    const QString work = workFolderFor(target);
    // What a link leads to is not the conversion's to remove.
    if (QFileInfo(work).isSymLink()) {
        failure_ = QString("The folder %1 is a link to another folder, whose files the conversion would remove. "
                           "Remove the link, or move it aside, and convert again.")
                       .arg(QDir::toNativeSeparators(work));
        return false;
    }
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work) || !markUnfinished(work)) {
        failure_ = QString("The folder %1 cannot be made.").arg(work);
        return false;
    }
    const auto fail = [&](const QString& why) {
        failure_ = why;
        QDir(work).removeRecursively();
        return false;
    };
    if (const QString file = copyShown(source, work, session_.progress()); !file.isEmpty())
        return fail(QString("The file %1 could not be copied from %2; it may be in use by another program. "
                            "Close it and convert again.")
                        .arg(file, source));
    if (copied) copied(work);
    removeIndexes(work);
    for (const char* file : {"jibhist.dbf", "logtran.dbf", "nextkey.dbf", "payhrs.dbf"})
        if (existsIn(work, file)) QFile::remove(pathIn(work, file));
    try {
        const StatusScope status(session_.progress(), {}, "Converting data.  This may take a while....");
        convertIn(session_, accounts_, work);
        upgradeEarlierTables(session_, Directory(work));
        Expand expand(session_, work);
        expand.takeLedgerAsWidened();
        if (!expand.run(true))
            return fail(
                QString("The converted books could not be brought up to date: %1.").arg(expand.failed().join(", ")));
        settleConvertedFigures(session_, work);
        stampConverted(session_, work);
    } catch (const Error& error) {
        // A damaged row is mended in the books that were copied, not in the copy, which goes.
        QString message = error.message();
        message.replace(work, QFileInfo(source).absoluteFilePath());
        return fail(QString("The conversion stopped: %1").arg(message));
    }
    if (Disk::current().remove(pathIn(work, unfinishedMark)) != 0 || !putInPlace(work, target))
        return fail(QString("The converted books could not be moved to %1.").arg(target));
    return true;
}

}  // namespace talvo
