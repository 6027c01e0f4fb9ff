// One object of a layout file, read strictly: a value of the wrong kind, or a key that nobody asks for, is an `Error`.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace talvo::banded {

class Keys {
public:
    /// `where` names the object in messages: "column 3".
    Keys(const QJsonValue& object, QString where);

    const QString& where() const { return where_; }
    QStringList names() const { return object_.keys(); }
    bool has(const QString& key) const { return object_.contains(key); }

    QJsonValue take(const QString& key);
    QString text(const QString& key, const QString& otherwise = {});
    /// One text or a list of them.
    QStringList texts(const QString& key);
    double number(const QString& key, double otherwise, double least, double most);
    bool flag(const QString& key, bool otherwise = false);
    QJsonArray list(const QString& key);
    Keys object(const QString& key);

    /// Refuses the keys that were not taken.
    void finish() const;
    [[noreturn]] void refuse(const QString& why) const;

private:
    QJsonValue take(const QString& key, QJsonValue::Type type, const char* wanted);

    QJsonObject object_;
    QString where_;
    QSet<QString> taken_;
};

}  // namespace talvo::banded
