// What the screens of owners and vendors share. The two files name these columns alike, and a field takes its width
// from the record, so the owners' names serve for both.
#pragma once

#include "ui/templates/file_maint.h"

namespace talvo {

class party_maint : public file_maint {
protected:
    using file_maint::file_maint;

    /// Company, number and name. A new record's name is also its name for the IRS.
    void addIdentity(Panel& panel, const QString& numberLabel, const QString& nameLabel);
    /// A further inner page, headed by whose it is.
    Panel& addInnerPage(const QString& title);
    /// Whether the payee gets a 1099-MISC, a 1099-NEC, both or neither.
    void add1099Boxes(Panel& panel, const QString& necLabel);
    /// Ticking it turns to the inner page with the bank account.
    void addDirectDepositBox(Panel& panel, int bankPage);
    void addComments(Panel& panel, const std::array<Column<QString>, 3>& lines);
    void addEfileName(Panel& panel, const QString& noun);
    using Street = std::array<Column<QString>, 2>;  ///< Its lines are longer for owners than for vendors.
    void addPrimaryAddress(Panel& panel, const Street& street);
    /// `forChecks` is the switch that sends the checks there.
    void addSecondaryAddress(Panel& panel, const Street& street, const QString& checksLabel,
                             const Column<bool>& forChecks);

    /// Reminds the user when something is to go to a secondary address of which all these `parts` are empty.
    void remindOfSecondaryAddress(const Column<bool>& forChecks, const std::vector<Column<QString>>& parts);
    /// Makes "Y" or "N" of the `switches`, and names a new record's notes file.
    void completeRecord(std::vector<Column<QString>> switches);

    void onRefresh() override;

    pgf& innerPages_ = page().pages();

private:
    struct AddressColumns;
    struct Address {
        Column<bool> foreign;
        std::vector<Control*> atHome;
        std::vector<Control*> abroad;
    };

    void addAddress(Panel& panel, const Street& street, const AddressColumns& columns);
    /// Once for each company and table, the IRS names may be split for e-filing.
    void offerNameConversion(bool vendors);
    void toggleForeignAdd();

    std::vector<Address> addresses_;
};

}  // namespace talvo
