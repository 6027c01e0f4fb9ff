// Area passwords. They keep colleagues out of parts of the program; only the folder's permissions protect the data.
#pragma once

#include "ui/app/area.h"

#include <QString>

#include <set>

namespace talvo {

struct Workplace;

/// As KVOP and the dialogs spell it: "Master Files".
QString areaName(Area area);

class SecureManager {
public:
    /// The stored form has room for no more.
    static constexpr int longestPassword = 9;

    explicit SecureManager(Workplace& workplace) : workplace_(workplace) {}

    /// May the user enter? Asks for the area's password, if it has one, until it has been given once in this run.
    bool checkPasswordFor(Area area);
    /// True when `checkPasswordFor` would ask.
    bool isSecure(Area area) const;
    /// Case and surrounding blanks do not count. A match holds for the rest of the run, except for `Area::Login`.
    bool checkPassword(Area area, const QString& entered);
    /// An empty password removes the protection.
    void savePassword(Area area, const QString& password);

private:
    QString getPassword(Area area) const;

    Workplace& workplace_;
    std::set<Area> entered_;
};

SecureManager& oSecureManager();

}  // namespace talvo
