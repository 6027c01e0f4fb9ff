/*
 * Reads the values of one JSON object and records each key asked for, so that finish() can refuse
 * the rest. A missing key yields the caller's default, while a value of the wrong kind ends in
 * refuse(), which throws with the object's place in the layout. Call finish() only after the last
 * read.
 */
#include "output/report/keys.h"

#include "base/error.h"

namespace talvo::banded {

Keys::Keys(const QJsonValue& object, QString where) : object_(object.toObject()), where_(std::move(where))
{
    // An undefined value counts as an empty object, so an optional nested object that is left out
    // gives defaults throughout.
    if (!object.isObject() && !object.isUndefined()) refuse("an object in braces is wanted");
}

QJsonValue Keys::take(const QString& key)
{
    taken_ << key;
    return object_.value(key);
}

QJsonValue Keys::take(const QString& key, QJsonValue::Type type, const char* wanted)
{
    const QJsonValue value = take(key);
    if (!value.isUndefined() && value.type() != type) refuse(QString("\"%1\" must be %2").arg(key, wanted));
    return value;
}

QString Keys::text(const QString& key, const QString& otherwise)
{
    return take(key, QJsonValue::String, "a text").toString(otherwise);
}

QStringList Keys::texts(const QString& key)
{
    if (!object_.value(key).isArray()) return has(key) ? QStringList{text(key)} : QStringList();
    QStringList all;
    for (const QJsonValue one : list(key)) {
        if (!one.isString()) refuse(QString("\"%1\" must hold texts").arg(key));
        all << one.toString();
    }
    return all;
}

double Keys::number(const QString& key, double otherwise, double least, double most)
{
    const double number = take(key, QJsonValue::Double, "a number").toDouble(otherwise);
    // The range binds only a given number; a default may lie outside it.
    if (has(key) && (number < least || number > most))
        refuse(QString("\"%1\" must lie between %2 and %3").arg(key).arg(least).arg(most));
    return number;
}

bool Keys::flag(const QString& key, bool otherwise)
{
    return take(key, QJsonValue::Bool, "true or false").toBool(otherwise);
}

QJsonArray Keys::list(const QString& key)
{
    return take(key, QJsonValue::Array, "a list").toArray();
}

Keys Keys::object(const QString& key)
{
    // The whole key counts as taken here; the keys inside it are checked only by finish() on the
    // result.
    return {take(key), QString("\"%1\" of %2").arg(key, where_)};
}

void Keys::finish() const
{
    for (const QString& key : names())
        if (!taken_.contains(key)) refuse(QString("the key \"%1\" is unknown, or has no meaning there").arg(key));
}

void Keys::refuse(const QString& why) const
{
    throw Error(QString("In %1, %2.").arg(where_, why));
}

}  // namespace talvo::banded
