#include "books/upkeep/data_check.h"

#include "base/paths.h"
#include "books/mods/m_index_pack.h"
#include "data/session.h"

namespace talvo {

void checkOnStartUp(DataSession& session)
{
    if (existsIn(session.dataDirectory().path(), "TRAN.CDX")) return;
    const StatusScope status(session.progress(), {}, "Indexing data...");
    IndexPack rebuild(session);
    if (!rebuild.index("ALL")) rebuild.reportOutcome("Index");
}

}  // namespace talvo
