// Multiplan's sheet, in the symbolic link form that Multiplan itself writes and loads.
#include "output/export/export_files.h"
#include "output/whole_file.h"

namespace talvo {

QByteArray symbolicLink(const Sheet& sheet, const QByteArray& id);

void writeMultiplan(const QString& path, const Sheet& sheet)
{
    replaceWholeFile(path, symbolicLink(sheet, "MP"));
}

}  // namespace talvo
