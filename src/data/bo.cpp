/*
 * Keeps a position in one master table and passes its row between two copies: the buffer of
 * `oDataManager_`, which `save` commits, and the record `data_`, which callers read and change.
 * Moves and successful lookups fill `data_` from the buffer, and `writeRecordObject` takes it
 * back, so a change to `data_` alone is not saved. Saving, deleting and recalling all go through
 * `commit`, which restores both copies when a step inside it throws.
 */
#include "data/bo.h"

#include "base/paths.h"
#include "data/datamanager.h"
#include "data/exceptions.h"

#include <algorithm>

namespace talvo {
namespace {

constexpr Column<int> save_id{"save_id"};

std::unique_ptr<datamanager> setUpDataEnv(DataSession& session, const bo::Properties& properties)
{
    const TableDef& table = properties.table;
    try {
        return std::make_unique<datamanager>(session, Kursor{table, properties.cDefaultTag});
    } catch (const TableError& error) {
        if (error.fault() != TableFault::NotFound) throw ExceptionCantOpenFile(properties.name, error);
    }
    const Directory& home = session.directoryOf(table);
    if (!home.inTransaction()) session.dialogs().stop(pathIn(home.path(), table.fileName()) + " is not found.");
    throw ExceptionFileNotFound(properties.name);
}

}  // namespace

// `session_` and `properties_` are declared before `oDataManager_` and so are set first. The open
// must read the member, since the parameter has been moved from.
bo::bo(DataSession& session, Properties properties)
    : session_(session), properties_(std::move(properties)), oDataManager_(setUpDataEnv(session, properties_))
{
}

// Defined here because the header only forward-declares `datamanager`, and `unique_ptr` needs the
// complete type to destroy it.
bo::~bo() = default;

Table bo::table() const
{
    return oDataManager_->table();
}

Record& bo::oData()
{
    if (!data_) refreshIf(true);
    return *data_;
}

bool bo::refreshIf(bool found)
{
    if (found) data_ = oDataManager_->getDataObject();
    return found;
}

Key bo::keyOf(const Record& row) const
{
    Key key;
    for (const AnyColumn& column : properties_.cPKey) key.push_back(row.value(column));
    return key;
}

Move bo::move(Move (datamanager::*step)())
{
    if (!beforeMove()) return Move::Refused;
    const Move outcome = (*oDataManager_.*step)();
    refreshIf(true);
    afterMove();
    return outcome;
}

Move bo::goTop()
{
    return move(&datamanager::goTop);
}

Move bo::goBottom()
{
    return move(&datamanager::goBottom);
}

Move bo::goNext()
{
    return move(&datamanager::goNext);
}

Move bo::goPrevious()
{
    return move(&datamanager::goPrevious);
}

bool bo::go(const Key& key, const QString& tag)
{
    return refreshIf(oDataManager_->go(key, tag));
}

bool bo::goPrimaryKey(const Key& key)
{
    return go(key, properties_.table.name);
}

bool bo::locateOnField(const AnyColumn& column, const Value& value)
{
    return refreshIf(oDataManager_->locate({column.qname(), Comparison::Equal, value}));
}

void bo::editRecord()
{
    oDataManager_->reread();
    refreshIf(true);
}

std::optional<Record> bo::getRecordObjectByKey(const Key& key) const
{
    return table().find(properties_.table.name, key);
}

bool bo::isDuplicate(const Key& key) const
{
    return getRecordObjectByKey(key).has_value();
}

bool bo::isSameSave_Id(const Key& key, int saveCount) const
{
    // A missing row takes `saveCount` itself and so compares equal. A stored 7 against a
    // `saveCount` of 6 gives false; no row gives 6 == 6, true.
    return getField(key, save_id).value_or(saveCount) == saveCount;
}

bool bo::newRecord()
{
    if (!onBeforeAdd()) return false;
    const int key = properties_.bAutoGeneratePK ? getKey(session_, properties_.table.name) : 0;
    oDataManager_->add();
    refreshIf(true);
    if (properties_.bAutoGeneratePK) {
        data_->setValue(properties_.cPKey.at(0), key);
    } else {
        for (bo* child : children_) {
            if (child->properties_.bSaveOnParentSave) child->newRecord();
        }
    }
    onAfterAdd();
    return true;
}

void bo::writeRecordObject()
{
    writeRecordObject(oData());
}

void bo::writeRecordObject(const Record& record)
{
    oDataManager_->writeDataObject(record);
}

// True means that the values are in the buffer of the row found; the caller still has to `save`. A
// missing row throws within a transaction, and otherwise warns and answers false.
bool bo::saveRecordObjectID(const Key& key, const Record& record)
{
    const Record values = record;  // It may be `oData`, which the search replaces.
    if (goPrimaryKey(key)) {
        writeRecordObject(values);
        return true;
    }
    const QString missing = QString("The %1 record to be saved is no longer on file.").arg(properties_.name);
    if (table().directory().inTransaction()) throw Error(missing);
    dialogs().warn(missing);
    return false;
}

// Lists this object first, then each saved child's own list, depth first. A child without
// `bSaveOnParentSave` leaves out its whole branch.
std::vector<bo*> bo::savedTogether()
{
    std::vector<bo*> objects{this};
    for (bo* child : children_) {
        if (child->properties_.bSaveOnParentSave) std::ranges::copy(child->savedTogether(), back_inserter(objects));
    }
    return objects;
}

void bo::commit(const std::vector<bo*>& objects, const std::function<void()>& lastStep)
{
    std::vector<std::pair<datamanager, std::optional<Record>>> before;
    // Copied before the first `save`, so the copies still hold the unsaved changes that a retry
    // needs.
    for (const bo* object : objects) before.emplace_back(*object->oDataManager_, object->data_);
    try {
        Transaction saving(table().directory());
        for (bo* object : objects) object->oDataManager_->save();
        lastStep();
        saving.commit();
    } catch (...) {
        for (size_t at = 0; at < objects.size(); ++at) {
            std::tie(*objects[at]->oDataManager_, objects[at]->data_) = before[at];
            // Must follow the restore, which would overwrite whatever it records in the data
            // manager.
            objects[at]->oDataManager_->noteFailedSave();
        }
        throw;
    }
}

// For a parent P with a saved child C, `beforeSave` runs P, C; the buffers are saved P, C; then
// `onSave` and later `afterSave` run C, P. The first refusal ends the save with nothing committed.
bool bo::save()
{
    const std::vector<bo*> objects = savedTogether();
    if (!std::ranges::all_of(objects, &bo::beforeSave)) return false;
    commit(objects, [&] {
        // Every `oData` is refreshed before the first `onSave`, so a hook sees the saved rows of
        // the whole group.
        for (bo* object : objects) object->refreshIf(true);
        std::for_each(objects.rbegin(), objects.rend(), std::mem_fn(&bo::onSave));
    });
    std::for_each(objects.rbegin(), objects.rend(), std::mem_fn(&bo::afterSave));
    return true;
}

bool bo::saveRecord()
{
    return saveRecord(oData());
}

bool bo::saveRecord(const Record& record)
{
    writeRecordObject(record);
    return save();
}

void bo::cancel()
{
    if (!beforeCancel()) return;
    oDataManager_->cancel();
    refreshIf(true);
    for (bo* child : children_) {
        if (child->properties_.bCancelOnParentCancel) child->cancel();
    }
    afterCancel();
}

bool bo::mark(bool deleted)
{
    // Taken before the mark is set, because the copy that `commit` makes already contains it.
    const datamanager unmarked = *oDataManager_;
    if (!oDataManager_->setDeleted(deleted)) return false;
    try {
        commit({this}, [] {});
    } catch (...) {
        // A mark that was refused must not go with the next save.
        *oDataManager_ = unmarked;
        throw;
    }
    if (data_) data_->setDeleted(deleted);
    return true;
}

bool bo::deleteRecord()
{
    if (!beforeDelete() || !mark(true)) return false;
    afterDelete();
    return true;
}

bool bo::recall()
{
    if (!beforeRecall() || !mark(false)) return false;
    afterRecall();
    return true;
}

Cursor bo::getViewDetail(const Condition& where)
{
    cSaveWhere = where;
    const Cursor rows = session_.select(properties_.table, where, properties_.cDefaultOrder);
    std::vector<Field> columns;
    for (const AnyColumn& column : properties_.cFields) columns.push_back(rows.schema().at(column));
    // With `cFields` naming a and b, the view has a, b and `fdeleted`; with none named, it has the
    // table's whole schema and `fdeleted`.
    Cursor view((columns.empty() ? rows.schema() : Schema(columns)).with({view::fdeleted}));
    for (const Record& row : rows) view.append(row).set(view::fdeleted, row.isDeleted());
    return view;
}

void bo::addChildBizObj(bo& child)
{
    children_.push_back(&child);
}

}  // namespace talvo
