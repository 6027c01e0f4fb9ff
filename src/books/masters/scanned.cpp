#include "books/masters/scanned.h"

#include "base/paths.h"
#include "catalogue/scanned.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace talvo {
namespace {

QString indexedNumber(const QString& docnum)
{
    static const QRegularExpression letters("[RSrs]+$");
    return docnum.trimmed().remove(letters);
}

}  // namespace

b_Scanned::b_Scanned(DataSession& session)
    : bo(session, {.name = "Scanned", .table = scanned::table, .cPKey = {scanned::docname}})
{
}

QString b_Scanned::findScan(const QString& comp, const QString& reference, QDate trandt, const QString& docnum,
                            const QString& typ) const
{
    const Condition ofThatDay = scanned::comp == comp && scanned::reference == reference && scanned::typ == typ &&
                                scanned::trandt == trandt && !Condition::deleted();
    for (const Record& scan : session().select(scanned::table, ofThatDay)) {
        if (scan[scanned::docnum].trimmed() == indexedNumber(docnum)) return scan[scanned::docname];
    }
    return {};
}

void b_Scanned::saveDocRecord(const QString& docname, QDate trandt, const QString& docnum)
{
    session().update(scanned::table, scanned::docname == docname, [&](Record& scan) {
        scan.set(scanned::trandt, trandt).set(scanned::docnum, indexedNumber(docnum));
    });
}

QString b_Scanned::pathOf(const QString& docname) const
{
    return pathIn(pathIn(session().dataDirectory().path(), "SCANS"), QFileInfo(docname).fileName());
}

}  // namespace talvo
