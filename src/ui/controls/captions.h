// Captions and their access keys. "&" marks the next letter, except in "Save & New" and "P&L", where it is itself.
#pragma once

#include <QString>

namespace talvo {

/// As Qt wants it, with each literal "&" doubled and no blanks around it.
QString markedCaption(const QString& caption);
/// As a person reads it.
QString plainCaption(const QString& caption);

/// Hands out access keys so that no two captions share one.
class AccessKeys {
public:
    /// Takes the key of `marked` out of use.
    void reserve(const QString& marked);
    /// `marked` with its own key if that is free, else with a free one, else with none.
    QString assign(const QString& marked);
    /// `marked` with its own key even if that is taken; with a free one if it has none.
    QString share(const QString& marked);

    static bool hasKey(const QString& marked);

private:
    QString taken_;
};

}  // namespace talvo
