// A state's magnetic-media file, which the service may hand back with a confirmation as base64 text. It is decoded
// here and saved in the data folder under the name that the program directory's maginfo table gives the state and
// form, and that table's row tells the user how, where and by when to send it on.
#pragma once

#include "data/session.h"

namespace talvo {

struct MagFileInfo {
    QString state, form, filename, transform, mailto, due;
};

/// The row of maginfo for the state and form type ("1099-MISC", "W2" ...). Without one, the first row's with the
/// file name "NotFound" and "Not Found" for how and where.
MagFileInfo getMagFileInfo(DataSession& session, const QString& state, const QString& formType);

/// Decodes `encoded` and saves it under the name that `info` gives, in the data folder, replacing an older file of
/// that name, and says where. None, having said why and written nothing, when the name is one that no file from
/// outside may be given there (`refusalOfOutsideTarget`), the text is not base64 or the file cannot be written.
std::optional<QString> saveMagneticMedia(DataSession& session, const QString& encoded, const MagFileInfo& info);

}  // namespace talvo
