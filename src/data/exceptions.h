// Why a business object could not be made.
#pragma once

#include "base/error.h"

namespace talvo {

/// The base of the exceptions that the program raises about its own objects.
class myException : public Error {
public:
    /// The number that the error log shows for all of them.
    static constexpr int errorNumber = 2071;

    explicit myException(QString message) : Error(std::move(message), errorNumber) {}
};

class ExceptionFileNotFound : public myException {
public:
    explicit ExceptionFileNotFound(const QString& name) : myException(name + " not found.") {}
};

class ExceptionCantOpenFile : public myException {
public:
    /// Keeps the reason, which names the file: in use, damaged, not a table.
    ExceptionCantOpenFile(const QString& name, const Error& reason)
        : myException(name + " cannot be opened. " + reason.message())
    {
    }
};

}  // namespace talvo
