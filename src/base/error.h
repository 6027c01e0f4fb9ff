// The one kind of exception that Talvo throws on purpose. Its message is a sentence fit to show a bookkeeper.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace talvo {

class Error : public std::exception {
public:
    /// `number` identifies the kind of failure in the error log; 0 when there is nothing to tell apart.
    explicit Error(QString message, int number = 0);

    const QString& message() const { return message_; }
    int number() const { return number_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
    int number_;
};

/// The user pressed Escape during long work. Not an `Error`, so code that handles failures lets it pass.
class Halted : public std::exception {
public:
    const char* what() const noexcept override { return "halted by the user"; }
};

}  // namespace talvo
