/*
 * Writes typed values into a master record, in a transaction that also covers the caller's own
 * writes. Adding and saving each make their checks, fill the object's current record and finish
 * through `commit`. An early return leaves the transaction uncommitted.
 */
#include "books/masters/master_edit.h"

namespace talvo {
namespace {

MasterSave commit(bo& master, Transaction& saving, const AlongWithSave& alongWith)
{
    if (!master.saveRecord()) {
        master.cancel();
        return {MasterSave::Refused, {}};
    }
    const Record stored = master.oData();
    // Runs before the commit, so that an exception from the caller's work keeps the master from
    // being committed without it.
    alongWith(stored);
    saving.commit();
    return {MasterSave::Saved, stored};
}

}  // namespace

MasterSave addMaster(bo& master, const Record& typed, const AlongWithSave& alongWith)
{
    const bo::Properties& properties = master.properties();
    Transaction saving{master.session()};
    if (!properties.bAutoGeneratePK && master.isDuplicate(master.keyOf(typed))) return {MasterSave::Duplicate, {}};
    if (!master.newRecord()) return {MasterSave::Refused, {}};

    // Taken before `assign`, which may overwrite the new key with what was typed.
    const Key generated = master.keyOf(master.oData());
    master.oData().assign(typed);
    if (properties.bAutoGeneratePK) master.oData().setValue(properties.cPKey.front(), generated.front());
    return commit(master, saving, alongWith);
}

MasterSave saveMaster(bo& master, const Record& before, const Record& typed, const AlongWithSave& alongWith)
{
    Transaction saving{master.session()};
    if (!master.goPrimaryKey(master.keyOf(before))) return {MasterSave::Gone, {}};
    Record& row = master.oData();
    // If two users open a record at counter 4, the first save stores 5 and the second, still
    // holding 4, ends here.
    if (row[save_id] != before[save_id]) return {MasterSave::Modified, {}};

    for (const Field& field : changedFields(before, typed)) {
        // Typed records may have columns that the master lacks; those are passed over.
        if (row.schema().find(field.qname())) row.setValue(field.qname(), typed.value(field));
    }
    // Set after the fields, so that a typed counter cannot replace it.
    row.set(save_id, before[save_id] + 1);
    return commit(master, saving, alongWith);
}

std::vector<Field> changedFields(const Record& before, const Record& after)
{
    std::vector<Field> changed;
    for (const Field& field : after.schema().fields()) {
        if (after.value(field) != before.value(field.qname())) changed.push_back(field);
    }
    return changed;
}

}  // namespace talvo
