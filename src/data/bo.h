// The base of every business object: one master table, a position in it, and that row as the record `oData`.
//
// Changes wait in the object's own buffer until `save`. Failures are thrown; a false answer only says that a hook
// refused or that a row was not found. Creating one costs no file access when the session has its table open.
// A subclass does in its constructor and destructor whatever it needs at the start and the end.
#pragma once

#include "data/session.h"

namespace talvo {

class datamanager;

/// Where a move ended.
enum class Move { Moved, AtBeginning, AtEnd, Refused };

class bo {
public:
    struct Properties {
        QString name;  ///< Names the object when its table cannot be opened.
        const TableDef& table;
        /// The columns of the primary key, whose tag is named like the table.
        std::vector<AnyColumn> cPKey;
        QString cDefaultTag;
        /// The order of the detail view.
        std::vector<SortKey> cDefaultOrder;
        /// The columns of the detail view, all when empty. `view::fdeleted` always follows them.
        std::vector<AnyColumn> cFields;
        bool bAutoGeneratePK = false;
        bool bSaveOnParentSave = false;
        bool bCancelOnParentCancel = false;
    };

    /// Throws `ExceptionFileNotFound` or `ExceptionCantOpenFile`.
    bo(DataSession& session, Properties properties);
    bo(const bo&) = delete;
    virtual ~bo();

    DataSession& session() const { return session_; }
    const Properties& properties() const { return properties_; }
    Table table() const;

    /// The current row, first read when first asked for; blank when there is none. Change it, then `saveRecord`.
    Record& oData();
    /// The primary key of `row`, which may be a row of a view.
    Key keyOf(const Record& row) const;

    Move goTop();
    Move goBottom();
    Move goNext();
    Move goPrevious();

    // Each of these makes the row current when it is found. Otherwise `oData` stays as it was and there is no current
    // row, so that writing one throws.
    bool go(const Key& key, const QString& tag);
    bool goPrimaryKey(const Key& key);
    bool locateOnField(const AnyColumn& column, const Value& value);
    bool editRecord(const Key& key) { return goPrimaryKey(key); }
    bool editRecord(const Key& key, const QString& tag) { return go(key, tag); }
    bool editRecordNoTag(const AnyColumn& column, const Value& value) { return locateOnField(column, value); }
    /// Reads the current row again.
    void editRecord();

    // None of these moves.
    /// The row as last saved by anyone.
    std::optional<Record> getRecordObjectByKey(const Key& key) const;
    bool isDuplicate(const Key& key) const;
    /// True also when there is no such row.
    bool isSameSave_Id(const Key& key, int saveCount) const;
    template <class T>
    std::optional<T> getField(const Key& key, const Column<T>& column) const
    {
        const std::optional<Record> row = getRecordObjectByKey(key);
        return row ? std::optional<T>((*row)[column]) : std::nullopt;
    }

    /// Makes a new blank row current; with `bAutoGeneratePK`, `oData` holds its key.
    bool newRecord();
    /// Puts `oData`, or the like-named columns of `record`, into the buffer's current row.
    void writeRecordObject();
    void writeRecordObject(const Record& record);
    bool saveRecordObjectID(const Key& key, const Record& record);
    /// Commits the buffer, and those of the children that are saved with it, together or not at all. On a failure
    /// it throws and keeps the buffers and `oData`, so that the caller can try again; going to another row or adding
    /// one gives them up, as `cancel` does.
    bool save();
    /// `writeRecordObject`, then `save`.
    bool saveRecord();
    bool saveRecord(const Record& record);
    void cancel();
    /// Sets or clears the current row's deletion mark, and saves.
    bool deleteRecord();
    bool recall();

    /// A copy of the rows that meet `where`, for a grid or a listing.
    virtual Cursor getViewDetail(const Condition& where);
    /// The condition of the last detail view.
    Condition cSaveWhere;

    /// Has `child`, which must outlive this object's use, added, saved and reverted with it as its properties say.
    void addChildBizObj(bo& child);

protected:
    virtual bool beforeSave() { return true; }
    /// Runs inside the save's transaction.
    virtual void onSave() {}
    virtual void afterSave() {}
    virtual bool beforeCancel() { return true; }
    virtual void afterCancel() {}
    virtual bool onBeforeAdd() { return true; }
    virtual void onAfterAdd() {}
    virtual bool beforeMove() { return true; }
    virtual void afterMove() {}
    virtual bool beforeDelete() { return true; }
    virtual void afterDelete() {}
    virtual bool beforeRecall() { return true; }
    virtual void afterRecall() {}

    Dialogs& dialogs() const { return session_.dialogs(); }

private:
    bool refreshIf(bool found);
    Move move(Move (datamanager::*step)());
    bool mark(bool deleted);
    std::vector<bo*> savedTogether();
    void commit(const std::vector<bo*>& objects, const std::function<void()>& lastStep);

    DataSession& session_;
    Properties properties_;
    std::unique_ptr<datamanager> oDataManager_;
    std::optional<Record> data_;
    std::vector<bo*> children_;
};

/// A business object that another one holds and that is made when first used: `Child<Vendors> oVendor{session()};`.
/// The holder's header needs only a forward declaration.
template <class Object>
class Child {
public:
    explicit Child(DataSession& session) : session_(session) {}

    Object& operator*() const
    {
        if (!object_) object_ = std::make_shared<Object>(session_);
        return *object_;
    }
    Object* operator->() const { return &**this; }

private:
    DataSession& session_;
    mutable std::shared_ptr<Object> object_;
};

namespace view {
/// A view row's deletion mark.
inline constexpr Column<bool> fdeleted{"fdeleted"};
}  // namespace view

}  // namespace talvo
