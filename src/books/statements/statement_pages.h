// Lays an owner's figures out as the pages of a statement. Nothing is worked out here.
#pragma once

#include "books/masters/on_file.h"
#include "books/statements/distribution.h"
#include "books/statements/print_files.h"
#include "catalogue/statement_options.h"

#include <span>

namespace talvo {

class StatementPages {
public:
    StatementPages(DataSession& session, const Distribution& distribution, Prt& oprt, PrintFiles& files);
    StatementPages(const StatementPages&) = delete;

    /// False for an owner whom the settings leave out, for having a minimum check or being on suspense.
    bool canPrint(const Record& owner) const;
    void write(const OwnerStatement& owner);

private:
    using Lines = std::span<const SharedPosting>;

    bool has(StatementOption option) const { return hasOption(opsetup_, option); }
    bool isStatementRun() const { return distribution_.reptype() == ReportType::Statements; }
    /// Expenses are shown as positive amounts, unless they stand beside revenue and the user wants their sign.
    Decimal asExpense(const Decimal& amount) const;
    QString title(int category) const { return typed(distribution_.title(category)); }

    // page_heading.cpp
    void pageChk1(const Decimal& height);
    void prtHed();
    void shortHeading();
    void fullHeading();
    void spacerRows(int count);
    void companyBlock();
    void prt_CoAddress();
    void prt_Logo();
    void titleBlock(const QString& text);
    void ownerBlock();
    QString cityLine() const;
    void columnHeadings(bool withGap);

    // unit_pages.cpp
    void writeUnit(const UnitStatement& unit);
    void unitHeading(const UnitStatement& unit);
    QString unitLine(const UnitStatement& unit) const;
    void details(Lines lines, bool followsHeading);
    void accountHeading(const UnitPosting& posting, bool spaced);
    void expenseRow(const SharedPosting& line);
    void revenueRow(const SharedPosting& line);
    void volumeRow(const SharedPosting& line);
    QString getRefName(const Record& posting);
    void revenueTotals(const UnitStatement& unit);
    void releaseBeforeExpenses(const UnitStatement& unit);
    void expenses(Lines lines);
    void susp_Rel(const UnitStatement& unit);
    void unitTot(const UnitStatement& unit);
    void expenseTotal(const UnitStatement& unit);
    void unitOutcome(const UnitStatement& unit);
    void unitComments(const Record& unit);

    // statement_pages.cpp
    void ownTotal();
    int getOwnerTotalLnCount() const;
    void summaryHeading();
    void summaryRows();
    void priorBalanceRows();
    void totalRows();
    void minimumCheckNotes();
    void ownerComments();

    DataSession& session_;
    const Distribution& distribution_;
    const RunParameters& run_;
    Prt& oprt_;
    const StatementFormat& format_;
    PrintFiles& files_;
    const QString opsetup_;
    const int pagesize_;
    const CompanyHeading company_;
    QHash<QString, QString> referenceNames_;

    const OwnerStatement* owner_ = nullptr;
    int page_ = 0;
    Decimal linecnt_;  // The lines used on this page, by estimate.
    static constexpr int fullPage = 99;
};

}  // namespace talvo
