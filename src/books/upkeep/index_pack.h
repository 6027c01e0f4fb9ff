// The index rebuild: gives tables exactly the tags that the catalogue declares, and packs them first if asked.
#pragma once

#include "xbase/errors.h"

#include <QStringList>

#include <functional>

namespace talvo {

class DataSession;
struct TableDef;

/// One run of the rebuild. It asks the user about tables that are in use or fail, so no transaction may be open.
class b_IndexPack {
public:
    explicit b_IndexPack(DataSession& session);
    /// For a folder other than the session's own.
    b_IndexPack(DataSession& session, const QString& directory);
    virtual ~b_IndexPack() = default;

    /// Remove the rows that are marked deleted for good.
    bool bPack = false;
    /// Hold each old index against its rows before the rebuild, for `damageFound`. A caller that never reports the
    /// damage leaves it out and spares a pass over every table.
    bool checkFirst = true;
    /// The folder that messages name in place of the one rebuilt, where that is reached by a path of the program's
    /// own (the work folder of a conversion); empty where it is shown as it is.
    QString shownAs;

    /// Rebuilds "ALL" tables, or the set that a file name such as "TRAN.DBF" selects; any other name selects none.
    /// True when every table was rebuilt. Once the user has ended the run, further calls rebuild nothing.
    virtual bool index(const QString& name);

    /// The files that this object was asked for and did not rebuild in full.
    const QStringList& notRebuilt() const { return notRebuilt_; }
    /// What the check before each rebuild found wrong with the old index, one line for each tag.
    const QStringList& damageFound() const { return damageFound_; }
    /// Shows "Index is complete." for the `work` "Index", or else names the files that were not rebuilt, and says
    /// what was found wrong before the rebuild; nothing after a refusal, which was told.
    void reportOutcome(const QString& work) const;

private:
    bool indexThis(const TableDef& definition);
    /// Runs `step` until it succeeds or the user gives it up.
    bool attempt(const TableDef& definition, const QString& operation, const std::function<void()>& step);
    /// A message with the folder as `shownAs` names it, and each file by the name that it takes.
    QString shownWords(QString message) const;

    DataSession& session_;
    QString directory_;
    QStringList notRebuilt_;
    QStringList damageFound_;
    TableFault lastFault_{};
    bool ended_ = false;
    bool refused_ = false;  ///< Told already that the user may not make this change.
};

}  // namespace talvo
