// Multiplan's sheet, in the symbolic link form that Multiplan itself writes and loads.
#include "output/export/export_files.h"

namespace talvo {

QByteArray symbolicLink(const Sheet& sheet, const QByteArray& id);

QByteArray multiplanFile(const Sheet& sheet)
{
    return symbolicLink(sheet, "MP");
}

}  // namespace talvo
