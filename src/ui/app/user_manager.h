// The user is the workstation: its row of USERS holds how it enters keys and which data directories it used last.
#pragma once

#include <QStringList>

#include <array>

namespace talvo {

struct Workplace;

/// The kinds of key whose lookups a workstation can set up.
enum class KeyField { GL, Unit, Vendor, Owner, Employee };

struct KeyFieldInput {
    bool byName = false;    ///< The user types the name, and the list is sorted by it. Otherwise the number.
    bool autoDrop = false;  ///< The list drops down when the field is entered.
};

class UserManager {
public:
    explicit UserManager(Workplace& workplace) : workplace_(workplace) {}

    /// Finds or adds the computer's row, stamps it, and tells the workplace its name and number.
    void login(const QString& computer);
    const QString& cUser() const;
    int u_id() const;

    KeyFieldInput keyFieldInput(KeyField field) const { return inputs_.at(static_cast<size_t>(field)); }
    /// Stores it too.
    void setKeyFieldInputBy(KeyField field, KeyFieldInput input);

    /// Up to six, the latest first.
    QStringList recentDataDirectories() const;
    QString getDataDirectory() const { return recentDataDirectories().value(0); }
    void saveDataDirectory(const QString& directory);

private:
    Workplace& workplace_;
    std::array<KeyFieldInput, 5> inputs_;
};

UserManager& oUserManager();

}  // namespace talvo
