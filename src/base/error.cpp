/*
 * Stores the message in UTF-8 as well, so `what()` converts nothing.
 */
#include "base/error.h"

namespace talvo {

Error::Error(QString message, int number) : message_(std::move(message)), utf8_(message_.toUtf8()), number_(number) {}

}  // namespace talvo
