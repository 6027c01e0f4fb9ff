// The values that differ from one installation to the next: addresses, telephone numbers and outside programs.
// They lie in one commented file of the program directory, "talvo.conf", as lines of `key = value`.
#pragma once

#include <QHash>
#include <QString>

namespace talvo {

class Installation {
public:
    static constexpr char fileName[] = "talvo.conf";

    /// Without the file, every setting is empty; and so it is where the file cannot be read (a pipe, a folder or a
    /// file past 1 MB at its name), which `refusal` then tells.
    explicit Installation(QString programDirectory);

    /// Why the file that lies at its name was not read, and what comes of it, in words; empty where it was read or is
    /// not there.
    const QString& refusal() const { return refusal_; }

    const QString& programDirectory() const { return programDirectory_; }

    QString value(const QString& key) const { return values_.value(key); }
    /// For a setting that the work cannot do without: an empty one throws an `Error` that says where to fill it in.
    QString required(const QString& key) const;

private:
    QString programDirectory_;
    QHash<QString, QString> values_;
    QString refusal_;
};

}  // namespace talvo
