/*
 * Holds the work that the masters share: copying rows to another company, marking them deleted,
 * changing a number and joining listings with fresh figures. Renumbering is the longest path: the
 * uses of a number are gathered as NumberUse values, and `renumber` applies them to the tables and
 * their backup copies, then changes the files, then commits. Tables depend on the transaction but
 * files do not, so `renumber` puts the files back itself when a step fails.
 */
#include "books/masters/master_rows.h"

#include "books/masters/note_file.h"
#include "books/masters/on_file.h"
#include "books/payroll/payroll_update.h"
#include "books/statements/update_backup.h"
#include "catalogue/cust.h"
#include "catalogue/scanned.h"
#include "catalogue/tran.h"
#include "data/row_filter.h"
#include "output/whole_file.h"
#include "xbase/files/file.h"

#include <optional>

namespace talvo {

// The three files name these alike.
using cust::comp, cust::notes, cust::number;

// Gives one answer for each row, in the order of the rows.
std::vector<bool> whichMeet(const Cursor& rows, const Condition& where)
{
    const RowFilter filter(where, rows.schema());
    std::vector<bool> answers;
    for (const Record& row : rows) answers.push_back(filter.matches(row));
    return answers;
}

Record& zeroAmounts(Record& row, const Amounts& columns)
{
    for (const Column<Decimal>& column : columns) {
        if (!row[column].isZero()) row.set(column, 0);
    }
    return row;
}

void zeroStoredAmounts(DataSession& session, const TableDef& table, const Condition& where, const Amounts& columns)
{
    session.update(table, where, [&](Record& row) { zeroAmounts(row, columns); });
}

QString notesFileName(const TableDef& master, const QString& company, const QString& code)
{
    // A master `cust` with company 01 and code 100 gives "CUST_01_100_NOTE.txt". The name holds
    // both company and code, so it must change whenever either does.
    return QString("%1_%2_%3_NOTE.txt").arg(QString(master.name).toUpper(), company, code);
}

bool copyToCompany(DataSession& session, const TableDef& master, const QString& fromComp, const QString& toComp,
                   const Amounts& zeroed)
{
    Transaction copying{session};
    Table table = session.table(master);
    Cursor rows = session.select(master, comp == fromComp);
    for (Record& row : rows) {
        // A number that the target company already has is left as it is there. The search uses the
        // tag that bears the table's own name.
        if (table.find(master.name, {toComp, row[number]})) continue;
        // The copy gets a notes name of its own; with the old one, both companies would share one
        // notes file.
        table.append(zeroAmounts(row, zeroed).set(comp, toComp).set(notes, notesFileName(master, toComp, row[number])));
    }
    copying.commit();
    // True when the source had rows, even if the target already had all their numbers.
    return !rows.empty();
}

// Both registers have the columns of `tran`. The schema is fetched when it is asked for, so these
// globals do not depend on another file's globals being initialised first.
const TableDef convertedPayables{.name = "APREG_D", .schema = [] { return tran::table.schema(); }};
const TableDef convertedReceivables{.name = "ARREG_D", .schema = [] { return tran::table.schema(); }};

std::vector<NumberUse> convertedRegisterUses(DataSession& session, Column<QString> number, const Condition& where)
{
    std::vector<NumberUse> uses;
    for (const TableDef* registers : {&convertedPayables, &convertedReceivables}) {
        // Registers that are not in the data directory are left out, so callers can update
        // whatever is listed.
        if (session.dataDirectory().exists(registers->name)) uses.push_back({*registers, tran::comp, number, where});
    }
    return uses;
}

std::vector<NumberUse> lastUpdateUses(DataSession& session, Column<QString> number)
{
    if (!session.dataDirectory().exists(lastUpdateTotals.name)) return {};
    return {{lastUpdateTotals, revtotal::rcomp, number}};
}

int markDeleted(DataSession& session, const TableDef& table, const Condition& rows, bool deleted)
{
    const Condition marked = Condition::deleted();
    // Rows already in the wanted state are not matched, which keeps them out of the count.
    return session.update(table, rows && (deleted ? !marked : marked), [&](Record& row) { row.setDeleted(deleted); });
}

NumberUse scannedUse(const QString& typ)
{
    // The type belongs to the condition because a reference alone does not tell which kind of
    // record it names.
    return {scanned::table, scanned::comp, scanned::reference, scanned::typ == typ};
}

KeptCopies::KeptCopies(const TableList& tables, const char* extension)
{
    // Each copy is described like its table but for the extension, and without the table's codes
    // and first rows.
    for (const TableDef& table : tables) {
        TableDef copy = table;
        copy.extension = extension;
        copy.codes = nullptr;
        copy.firstRows = nullptr;
        copies_.push_back(copy);
    }
}

// Null when the table can have no copy or the copy's file does not exist. The pointer leads into
// this object's own list and is good only as long as the object lives. Names are compared as
// string views, by their text and not by their address.
const TableDef* KeptCopies::of(DataSession& session, const TableDef& table) const
{
    if (table.home != Home::DataDirectory || std::string_view(table.extension) != ".DBF") return nullptr;
    const auto copy = std::ranges::find_if(
        copies_, [&](const TableDef& candidate) { return std::string_view(candidate.name) == table.name; });
    if (copy == copies_.end() || !session.dataDirectory().exists(copy->fileName())) return nullptr;
    return &*copy;
}

std::vector<const TableDef*> restoredCopiesOf(DataSession& session, const TableDef& table)
{
    std::vector<const TableDef*> copies;
    for (const TableDef* copy : {updateBackupOf(session, table), payrollBackupOf(session, table)})
        if (copy) copies.push_back(copy);
    return copies;
}

namespace {

/// A master's notes file named after its number, which takes the name of the new one: left under the old, it would
/// be the notes of whoever is given that number next.
struct NoteMove {
    QString from;  ///< Its name, in the master's row.
    QString to;
    std::optional<HeldFolder> folder;  ///< NOTES, where there is a file to move and not only the name.
    QString fromFile;
    QString toFile;

    // Only decides what is to move and changes nothing, so it can run before the transaction. Each
    // early return leaves `to` empty, which means that the notes stay as they are.
    NoteMove(DataSession& session, const NumberUse& master, const QString& company, const QString& oldNo,
             const QString& newNo)
    {
        if (!master.table.schema().find(notes)) return;
        const std::optional<Record> row =
            session.locate(master.table, master.comp == company && master.number == oldNo && !Condition::deleted());
        if (!row) return;
        // Notes without a name in the row are those of the number's name, as the form opens them.
        const QString named = isBlank((*row)[notes]) ? notesFileName(master.table, company, oldNo) : (*row)[notes];
        // Notes under a name that does not follow the number are left alone, as they do not pass
        // to the number's next holder.
        if (compareCodes(named, notesFileName(master.table, company, oldNo)) != 0) return;
        const QString oldFile = NoteFile::nameOf(named);
        if (oldFile.isEmpty()) return;
        // Books without a folder of notes yet have no file to move, and none in the way: the folder is not made
        // for it, which one who may not add names to the books' folder could not do.
        std::optional<HeldFolder> kept = NoteFile::existingFolderOf(session.dataDirectory().path());
        const auto lies = [&](const QString& file) {
            return kept ? kept->kindOf(kept->spelled(file)) : EntryKind::None;
        };
        // A file at the new number's name, a leftover of an earlier master of that number, is never written over:
        // the notes take the first free name after it.
        const QString usual = notesFileName(master.table, company, newNo);
        // If CUST_01_200_NOTE.txt is taken, CUST_01_200_NOTE_1.txt is tried, and so on up to _99.
        // Should all be taken, `to` stays empty and the notes keep their name.
        for (int next = 0; next < 100 && to.isEmpty(); ++next) {
            const QString name = next == 0 ? usual : QString(usual).replace("_NOTE.", QString("_NOTE_%1.").arg(next));
            const QString file = NoteFile::nameOf(name);
            if (file.isEmpty() || lies(file) != EntryKind::None) continue;
            to = name;
            toFile = file;
        }
        if (to.isEmpty()) return;
        // Kept as the row has it, even when blank, because `renumber` compares it with the notes
        // column of each row that it changes.
        from = (*row)[notes];
        fromFile = kept ? kept->spelled(oldFile) : oldFile;
        // Without a plain file of the old name, `folder` stays empty: the row still gets the new
        // name, but no file is renamed.
        if (lies(fromFile) == EntryKind::Plain) folder = std::move(kept);
    }

    bool moves() const { return !to.isEmpty(); }
    void move() const
    {
        if (folder) folder->rename(fromFile, toFile);
    }
    // Runs while another exception is being handled, so an Error from the rename is dropped and
    // the first failure is the one passed on.
    void undo() const noexcept
    {
        try {
            if (folder) folder->rename(toFile, fromFile);
        } catch (const Error&) {
        }
    }
};

}  // namespace

void renumber(DataSession& session, const NumberUse& master, const std::vector<NumberUse>& uses, const QString& company,
              const QString& oldNo, const QString& newNo, const QString& working, const std::vector<FileChange>& files)
{
    const auto change = [&](const NumberUse& use) {
        session.update(use.table, use.comp == company && use.number == oldNo && use.where,
                       [&](Record& row) { row.set(use.number, newNo); });
    };
    // Has to be built while the master still has its old number, by which it finds the row.
    const NoteMove note(session, master, company, oldNo, newNo);
    const auto changeMaster = [&](const TableDef& table) {
        session.update(table, master.comp == company && master.number == oldNo && master.where, [&](Record& row) {
            row.set(master.number, newNo);
            // A backup copy may hold a different notes name from the live row; only a name equal
            // to the one being moved is replaced.
            if (note.moves() && compareCodes(row[notes], note.from) == 0) row.set(notes, note.to);
        });
    };
    {
        const StatusScope status(session.progress(), {}, working);
        Transaction renumbering{session};
        // Checked inside the transaction and before the first update, so a number in use ends the
        // work with nothing changed.
        if (session.table(master.table).find(master.table.name, {company, newNo}))
            throw Error("Number " + newNo + " is already in use.");
        for (const NumberUse& use : uses) {
            change(use);
            // A restore of the last update puts its copies back whole, which would bring the old number back.
            for (const TableDef* copy : restoredCopiesOf(session, use.table))
                change({*copy, use.comp, use.number, use.where});
        }
        changeMaster(master.table);
        for (const TableDef* copy : restoredCopiesOf(session, master.table)) changeMaster(*copy);
        std::size_t written = 0;
        try {
            // Files are changed only after all table updates have gone through, which leaves the
            // fewest steps that could fail once a file is altered.
            note.move();
            // `written` counts finished files only. If the third write fails it is 2, and the
            // first two files get their former contents back.
            for (; written < files.size(); ++written) writeWholeFile(files[written].path, files[written].after);
            renumbering.commit();
        } catch (...) {
            // Each file goes back as it was; the first failure is the one that the user is told of.
            for (std::size_t at = 0; at < written; ++at) {
                try {
                    writeWholeFile(files[at].path, files[at].before);
                } catch (const Error&) {
                    // One file that cannot be put back does not keep the others from being
                    // restored.
                    continue;
                }
            }
            note.undo();
            throw;
        }
    }
    // Told only after the transaction and the status message have ended.
    session.tell({"Key Code Change complete.", Icon::Information});
}

Cursor withFreshFigures(DataSession& session, const Cursor& rows, const Cursor& fresh,
                        const std::vector<ListedFigure>& figures, const std::vector<SortKey>& order)
{
    Sql columns{"t.*, h.compname"};
    // The figures come from `fresh` under the listed names, beside the columns that `rows` already
    // has. Column names cannot be passed as plain values, hence Sql::name.
    for (const auto& [column, name] : figures)
        columns = columns + Sql{", b.? as ?", Sql::name(column), Sql::name(name)};
    // Inner joins: a row needs both its fresh figures and its company's heading to be listed.
    Cursor listing = session.query({R"(select ? from ? t
                                       join ? b on b.comp = t.comp and b.number = t.number
                                       join glmhed h on h.compnum = t.comp)",
                                    columns, rows, fresh});
    listing.sortBy(order);
    return listing;
}

Cursor withCountries(DataSession& session, Cursor parties)
{
    // The two addresses are treated separately, and a country is looked up only for one marked
    // foreign; the other new column is left as `widen` made it.
    for (Record& party : parties.widen({view::country1, view::country2})) {
        if (party[cust::foreign1]) party.set(view::country1, getCountry(session, party[cust::coucode1]).toUpper());
        if (party[cust::foreign2]) party.set(view::country2, getCountry(session, party[cust::coucode2]).toUpper());
    }
    return parties;
}

}  // namespace talvo
