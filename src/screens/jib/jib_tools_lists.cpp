// The lists that change a setting of the statements for one owner, unit or interest, or for all that are listed.
#include "books/mods/m_customers.h"
#include "books/mods/m_doi.h"
#include "books/mods/m_units.h"
#include "catalogue/unit.h"
#include "ui/screen.h"
#include "ui/templates/invoice_list.h"

namespace talvo {
namespace {

/// The new values of some columns.
using Setting = std::vector<std::pair<AnyColumn, Value>>;

// A family of lists whose rows can be edited singly or all together through a small dialog. The
// base class runs the edit: it takes the new values from ask(), writes them to each chosen record
// through the business object in one transaction, and then repeats them in the grid. A derived
// list adds its business object, columns and filters, and in ask() turns the dialog's fields into
// pairs of column and value. None from ask() ends the edit before anything is written.
class setting_list : public invoice_list {
protected:
    /// The dialog is titled with the row's `title` column.
    setting_list(const QString& caption, const Column<QString>& title)
        : invoice_list({.caption = caption, .area = Area::JIB},
                       {.title = "Filter", .invoicePrompt = "", .zeroBalance = false})
    {
        // `title` is captured by value because the parameter is a reference, which the handler
        // outlives. Without a current row nothing happens.
        grdSummary.onActivate = [this, title] {
            if (Record* row = grdSummary.current()) change((*row)[title].trimmed(), {row});
        };
        // Edit shares the handler of row activation, which therefore has to be assigned first.
        addRowButton("Edit", grdSummary.onActivate);
        addRowButton("Edit All", [this] {
            // Pointers into the grid's own rows, so that change() can update them in place. They
            // hold only as long as the grid is not refilled.
            std::vector<Record*> listed;
            for (Record& row : grdSummary.rows()) listed.push_back(&row);
            change("ALL", listed);
        });
    }

    /// Opens the dialog on the values of `row`. None after Cancel.
    virtual std::optional<Setting> ask(const QString& title, const Record& row) = 0;

private:
    // Used twice for each change, on the stored record and on the grid's row, so both receive the
    // same values.
    static Record& apply(const Setting& setting, Record& row)
    {
        for (const auto& [column, value] : setting) row.setValue(column, value);
        return row;
    }

    void change(const QString& title, const std::vector<Record*>& rows)
    {
        // Edit All also opens on the values of the current row; what is answered then goes to
        // every listed row.
        const std::optional<Setting> setting = ask(title, *grdSummary.current());
        if (!setting) return;

        std::vector<Record*> saved;
        Transaction saving{session()};
        for (Record* row : rows) {
            // The record is looked up again by its key rather than written from the grid. One that
            // can no longer be opened is passed over and the rest go on.
            if (!oBizObj->editRecord(oBizObj->keyOf(*row))) continue;
            apply(*setting, oBizObj->oData());
            if (oBizObj->saveRecord()) saved.push_back(row);
        }
        saving.commit();

        // Waits for the commit, and touches only rows that were saved, so the grid does not show
        // values that were not stored.
        for (Record* row : saved) apply(*setting, *row);
        grdSummary.rowsChanged();
        // With three rows listed and one record gone, two are saved and 2 < 3 brings the message.
        // The two changes stay in force.
        if (saved.size() < rows.size()) dialogs().stop("Record not found.");
    }
};

/// Owners and units name their number and name alike.
class comments_list : public setting_list {
protected:
    // The two comment columns are what sets the variants apart here; they serve the grid as well
    // as the dialog.
    comments_list(const QString& kind, const Column<QString>& comment1, const Column<QString>& comment2)
        : setting_list("Comments for Operating Statements - By " + kind, cust::name), comment1_(comment1),
          comment2_(comment2)
    {
        grdSummary.column("Number", cust::number);
        grdSummary.column("Name", cust::name);
        grdSummary.column("Comment1", comment1).width(35);
        grdSummary.column("Comment2", comment2).width(35).stretch();
    }

private:
    std::optional<Setting> ask(const QString& title, const Record& row) override
    {
        frm_dialog dialog({.caption = "Comments For - " + title});
        // Wide enough for the comment and 15 characters more, by average width: a column of 40
        // gives room for 55.
        dialog.body().setMinimumWidth(dialog.fontMetrics().averageCharWidth() * (comment1_.width + 15));
        const txt& first = dialog.body().add<txt>("Comment 1").like(comment1_).initially(row[comment1_]);
        const txt& second = dialog.body().add<txt>("Comment 2").like(comment2_).initially(row[comment2_]);
        // Both comments are returned even if only one was altered, so Edit All gives each listed
        // row the pair as it stands in the dialog.
        return dialog.ask([&] { return Setting{{comment1_, first.value()}, {comment2_, second.value()}}; });
    }

    Column<QString> comment1_;
    Column<QString> comment2_;
};

class jib_tools_commentsby_owner : public comments_list {
public:
    jib_tools_commentsby_owner() : comments_list("Owner", cust::opcomment1, cust::opcomment2)
    {
        // The base class knows only the columns; this object is the one through which the owners'
        // records are edited.
        addBizObj<Customers>();
    }
};

class jib_tools_commentsby_unit : public comments_list {
public:
    jib_tools_commentsby_unit() : comments_list("Unit", unit::comment1, unit::comment2) { addBizObj<Units>(); }
};

// Changes one column, which holds one of three netting codes.
class jib_tools_owner_netout : public setting_list {
public:
    jib_tools_owner_netout() : setting_list("Owners To Netout", cust::name)
    {
        addBizObj<Customers>();
        grdSummary.column("Number", cust::number);
        grdSummary.column("Name", cust::name);
        grdSummary.column("Netout", cust::netout).centered();
    }

private:
    std::optional<Setting> ask(const QString& title, const Record& row) override
    {
        // Each choice pairs the code that is stored with the text that is shown.
        const Choices netouts{{netting::combined, "C - Combine All Units"},
                              {netting::eachUnit, "E - Each Unit"},
                              {netting::none, "N - No Netout"}};
        const QString stored = row[cust::netout];
        // A stored value other than these two, blank included, opens as No Netout, and OK then
        // stores that code.
        const bool nets = stored == netting::combined || stored == netting::eachUnit;

        frm_dialog dialog({.caption = "Change Netout Status - " + title});
        const cbo& netout = dialog.body().add<cbo>("Netout Type", netouts).initially(nets ? stored : netting::none);
        return dialog.ask([&] { return Setting{{cust::netout, netout.value()}}; });
    }
};

// Here a row is one owner's interest in one unit, so an owner can be listed several times. The
// dialog's title gives the owner only.
class jib_tools_owner_suspense : public setting_list {
public:
    jib_tools_owner_suspense() : setting_list("Owners on Suspense", doi::owner)
    {
        addBizObj<DOI>();
        // Matches by prefix: 12 finds the units 12, 120 and 1245. Together with the owner filter
        // it decides which rows Edit All reaches.
        filter().in(filterRight()).prefix<txt>("Unit Number", doi::lnumber).upper();
        filter().prefix<txt>("Owner Number", doi::owner).upper();
        grdSummary.column("Owner", doi::owner);
        grdSummary.column("Unit", doi::lnumber);
        grdSummary.column("LTD Rev. Susp.", doi::netsusltd);
        grdSummary.column("LTD Tax Susp.", doi::taxsusltd);
        grdSummary.column("Suspense", doi::suspense).centered();
        grdSummary.column("Beg. Susp. Date", doi::begsusp);
    }

private:
    std::optional<Setting> ask(const QString& title, const Record& row) override
    {
        frm_dialog dialog({.caption = title});
        // The column holds a flag value, not a bool: it is compared with `yes` here and turned
        // back by flag::of on the way out.
        const chk& held = dialog.body().add<chk>("Suspense", row[doi::suspense] == flag::yes);
        // Has no default and may stay empty, so an interest without a date does not acquire one
        // just by being opened.
        const date_calendar& since = dialog.body()
                                         .add<date_calendar>("Beginning Suspense Date", DefaultDate::None)
                                         .optional()
                                         .initially(row[doi::begsusp]);
        return dialog.ask([&] {
            // Flag and date are stored independently; removing the tick does not empty the date.
            return Setting{{doi::suspense, flag::of(held.get_value())}, {doi::begsusp, since.value()}};
        });
    }
};

// The title is the owner's number, where the other lists of owners use the name.
class jib_tools_owner_minchk : public setting_list {
public:
    jib_tools_owner_minchk() : setting_list("Change Owner's Minimum Check Amount", cust::number)
    {
        addBizObj<Customers>();
        filter().in(filterRight()).prefix<txt>("Owner Number", cust::number).upper();
        filter().exact<txt1char>("Customer or Owner", cust::code, "OC ");
        grdSummary.column("Owner", cust::number);
        grdSummary.column("Name", cust::name);
        grdSummary.column("Owner Type", cust::code).centered();
        grdSummary.column("Min. Check Amount", cust::minckamt);
    }

private:
    std::optional<Setting> ask(const QString& title, const Record& row) override
    {
        frm_dialog dialog({.caption = title});
        const txtnumeric& minimum =
            dialog.body().add<txtnumeric>("New Minimum Check Amount", "99999999.99").initially(row[cust::minckamt]);
        // Runs the dialog itself because the amount is tested as well. Zero is accepted; -1 or
        // less counts as Cancel, with no message.
        if (!dialog.run() || minimum.get_value() <= -1) return std::nullopt;
        return Setting{{cust::minckamt, minimum.value()}};
    }
};

const FormClass<jib_tools_commentsby_owner> ownerComments{"jib_tools_commentsby_owner"};
const FormClass<jib_tools_commentsby_unit> unitComments{"jib_tools_commentsby_unit"};
const FormClass<jib_tools_owner_netout> netouts{"jib_tools_owner_netout"};
const FormClass<jib_tools_owner_suspense> suspense{"jib_tools_owner_suspense"};
const FormClass<jib_tools_owner_minchk> minimumChecks{"jib_tools_owner_minchk"};

}  // namespace
}  // namespace talvo
