/*
 * Checks how a recipient's name is split into first name, initial, last name and suffix: first on
 * splitIrsName by itself, then through efilenamechg, which stores the parts in the owner and
 * vendor records. Chosen names and names drawn at random are compared part by part, and names of
 * businesses must come back unsplit. The tests of the conversion add payees to the fixture's
 * company, queue the answers to the dialogs, run the conversion for one table, and then read the
 * messages, the records and the flags on the company's row. An answer has to be queued before the
 * run that asks for it.
 */
#include "books/year_end/irs_names.h"

#include "forms_1099_test.h"

#include <random>

namespace talvo {
namespace {

using enum Answer;

TEST(IrsNames, AreSplitByTheirWordsAndSuffixes)
{
    // The flag alone settles the order of the names; nothing is concluded from how common a name
    // is. "JONES   MARY" read first name first gives JONES as the first name, while "JONES, MARY"
    // read the other way gives MARY.
    struct Case {
        QString irsname;
        bool firstNameFirst;
        QString split;  ///< First name, initial, last name and suffix; "-" for one left as it was.
    };
    // "SMITH JOHN Q M.D.", read last name first, shows the steps: M.D. is the suffix, SMITH the
    // last name, JOHN the first name, and the Q left over is the initial. Dots stay on a suffix
    // but not on an initial: "Q." becomes Q, "JR." stays JR.
    const std::vector<Case> cases{
        {"JOHN Q PUBLIC", true, "JOHN|Q|PUBLIC|-"},
        {"PUBLIC, JOHN Q.", false, "JOHN|Q|PUBLIC|-"},
        {"JOHN SMITH JR.", true, "JOHN|-|SMITH|JR."},
        {"SMITH JOHN JR", false, "JOHN|-|SMITH|JR"},
        {"John Smith Jr", true, "John|-|Smith|Jr"},
        {"Smith John Jr", false, "John|-|Smith|JR"},
        {"JONES ROBERT JR", false, "ROBERT|-|JONES|JR"},
        // A suffix counts only as a word of its own.
        {"SMITH SRINI K", false, "SRINI|K|SMITH|-"},
        {"JONES   MARY", true, "JONES|-|MARY|-"},
        {"JONES, MARY", false, "MARY|-|JONES|-"},
        {"JOHN Q SMITH III", true, "JOHN|Q|SMITH|III"},
        {"SMITH JOHN Q M.D.", false, "JOHN|Q|SMITH|M.D."},
        // The comma before a suffix is no part of the first name.
        {"SMITH, JOHN, JR.", false, "JOHN|-|SMITH|JR."},
        {"Marsh, Gideon, III", false, "Gideon|-|Marsh|III"},
        // A title is no first name, and a description after a comma no last name; a suffix after one stays.
        {"Dr. Imogene Falkner", true, "Imogene|-|Falkner|-"},
        {"MRS JANE Q DOE", true, "JANE|Q|DOE|-"},
        {"Gideon Marsh, Geologist", true, "Gideon|-|Marsh|-"},
        {"Dr Ann Lee, Trustee, M.D.", true, "Ann|-|Lee|M.D."},
        {"John Smith, Jr.", true, "John|-|Smith|Jr."},
        {"JOHN Q. SMITH, III", true, "JOHN|Q|SMITH|III"},
        {"DRAKE JOHN", true, "DRAKE|-|JOHN|-"},
        {"MARSH, GIDEON", false, "GIDEON|-|MARSH|-"},
        // The words and forms of a business count only whole.
        {"ANDREW SANDERS", true, "ANDREW|-|SANDERS|-"},
        {"BRAND, ANDERS K", false, "ANDERS|K|BRAND|-"},
        {"Inez Coleman", true, "Inez|-|Coleman|-"},
        {"Corey P. Incline", true, "Corey|P|Incline|-"},
    };
    for (const Case& each : cases) {
        const std::optional<PersonName> name = splitIrsName(each.irsname, each.firstNameFirst);
        // The assertion ends the test for a name left unsplit, before the next statement reads
        // through the empty optional.
        ASSERT_TRUE(name) << each.irsname.toStdString();
        // A missing initial or suffix shows as "-", so a result that holds an empty string instead
        // of no value would fail the comparison.
        EXPECT_EQ(QStringList({name->fname, name->mi.value_or("-"), name->lname, name->suffix.value_or("-")}).join('|'),
                  each.split)
            << each.irsname.toStdString();
    }
    // Too few or too many words give no result instead of a guess: a single word has no last name,
    // and "JOHN Q R SMITH" has two words where one middle name may stand.
    for (const char* unsplit : {"CHER", "A B C D E", "JOHN Q R SMITH"})
        EXPECT_FALSE(splitIrsName(unsplit, true)) << unsplit;
    // The same limit in the other order: Q and R are both left over after the last and first
    // names.
    EXPECT_FALSE(splitIrsName("SMITH JOHN Q R", false));
    // A business, whichever way its names are written.
    for (const char* business :
         {"HILL & SONS, INC.", "ACME ROYALTY LLC", "Acme Royalty llc", "Dover Oil Co.", "Bar K Ranch, L.P.",
          "Smith and Jones", "JOHN AND MARY SMITH", "Peak Energy, inc", "LONE STAR LTD", "Cole Drilling Corp.",
          "PRAIRIE LAND P.L.L.C.", "Mesa Partners LLP", "Reyes Law PC", "AT&T"}) {
        // Both orders are tried, because a business must be recognised before the order of the
        // names matters.
        EXPECT_FALSE(splitIrsName(business, true)) << business;
        EXPECT_FALSE(splitIrsName(business, false)) << business;
    }
    // A word where the middle initial would stand that is not a letter.
    EXPECT_FALSE(splitIrsName("JOHN 3 SMITH", true));
    EXPECT_FALSE(splitIrsName("SMITH JOHN -", false));
    // A dot is accepted after an initial, as in "JOHN Q. SMITH", but dots with no letter are no
    // initial.
    EXPECT_FALSE(splitIrsName("JOHN ... SMITH", true));
}

/// Random names of persons, written in either order with or without a title, a middle name or initial, a suffix or
/// a description, split as their parts were put together; and random names of businesses, left whole.
TEST(IrsNames, RandomNamesOfPersonsAndBusinesses)
{
    // The fixed seed makes the generator give the same numbers in each run, so a name that fails
    // comes up again on the same build.
    std::mt19937 random(41);
    // Both bounds of the distribution are included, hence size() - 1. The list must not be empty,
    // or the range would be 0 to -1.
    const auto pick = [&](const QStringList& words) {
        return words[std::uniform_int_distribution<qsizetype>(0, words.size() - 1)(random)];
    };
    // True for draws from 1 up to the given percentage: chance(30) holds for 1 to 30 out of 100.
    const auto chance = [&](int percent) { return std::uniform_int_distribution<int>(1, 100)(random) <= percent; };
    const QStringList firsts{"John", "Mary", "Imogene", "Gideon", "Robert", "Ann", "Srini", "Inez", "Corey", "Dale"};
    const QStringList lasts{"Smith", "Falkner", "Marsh", "Hill", "Sanders", "Coleman", "Reyes", "Incline", "Brand"};
    const QStringList middles{"Q", "K.", "Lee", "P.", "Anne"};
    const QStringList suffixes{"Jr", "Jr.", "SR", "III", "M.D.", "MD"};
    const QStringList titles{"Dr.", "Mrs", "MR.", "Ms"};
    const QStringList descriptions{"Geologist", "Trustee", "Landman"};
    // The case is drawn for each part separately, so mixed names such as "JOHN Smith" occur too.
    const auto cased = [&](const QString& name) { return chance(50) ? name.toUpper() : name; };
    for (int count = 0; count < 400; ++count) {
        const QString first = cased(pick(firsts)), last = cased(pick(lasts));
        const QString middle = chance(50) ? cased(pick(middles)) : QString();
        const QString suffix = chance(30) ? cased(pick(suffixes)) : QString();
        const bool firstNameFirst = chance(50);
        QString name;
        if (firstNameFirst) {
            // The title, the comma and the description are drawn inside the expression, since the
            // expected result does not depend on them. A description is added only when there is
            // no suffix.
            name = (chance(20) ? pick(titles) + " " : QString()) + first + (middle.isEmpty() ? "" : " " + middle) +
                   " " + last + (suffix.isEmpty() ? "" : (chance(50) ? ", " : " ") + suffix) +
                   (suffix.isEmpty() && chance(20) ? ", " + pick(descriptions) : QString());
        } else {
            // No title or description in this order. The commas are drawn independently, so "Smith
            // John, Jr" and "Smith, John Jr" both occur.
            name = last + (chance(50) ? ", " : " ") + first + (middle.isEmpty() ? "" : " " + middle) +
                   (suffix.isEmpty() ? "" : (chance(50) ? ", " : " ") + suffix);
        }
        // A suffix found inside a name written last name first is written as the token it is.
        const QString wantedSuffix = suffix.isEmpty() ? "-" : firstNameFirst ? suffix : suffix.toUpper();
        // A middle name is expected as its first letter, with its case kept: "Lee" gives L, "K."
        // gives K, and "LEE" also gives L.
        const QString want = QStringList{first, middle.isEmpty() ? "-" : middle.left(1), last, wantedSuffix}.join('|');
        const std::optional<PersonName> split = splitIrsName(name, firstNameFirst);
        ASSERT_TRUE(split) << name.toStdString();
        EXPECT_EQ(
            QStringList({split->fname, split->mi.value_or("-"), split->lname, split->suffix.value_or("-")}).join('|'),
            want)
            << name.toStdString() << (firstNameFirst ? " first name first" : " last name first");
    }
    const QStringList words{"Acme", "Royalty", "Prairie", "Land", "Dover", "Oil", "Mesa", "Energy", "Bar K"};
    const QStringList forms{"INC",  "Inc.",    "LLC",         "L.L.C.",       "Ltd",    "CO", "Co.",
                            "Corp", "CORP.",   "LP",          "L.P.",         "LLP",    "PC", "P.C.",
                            "PLLC", "Company", "Corporation", "Incorporated", "Limited"};
    for (int count = 0; count < 200; ++count) {
        const int shape = std::uniform_int_distribution<int>(1, 4)(random);
        // Shapes 1, 2 and 4 begin with last names used for persons above, so it is the "&", the
        // "and" or the form at the end that must mark the business, as in "Hill Oil, LLC".
        const QString name = shape == 1   ? cased(pick(lasts)) + " & " + cased(pick(lasts))
                             : shape == 2 ? cased(pick(lasts)) + (chance(50) ? " AND " : " and ") + cased(pick(lasts))
                             : shape == 3 ? cased(pick(words)) + " " + cased(pick(words)) + " " + pick(forms)
                                          : cased(pick(lasts)) + " " + cased(pick(words)) + ", " + pick(forms);
        EXPECT_FALSE(splitIrsName(name, true)) << name.toStdString();
        EXPECT_FALSE(splitIrsName(name, false)) << name.toStdString();
    }
}

class NameSplitterTest : public Forms1099Test {};

TEST_F(NameSplitterTest, FillsOnlyEmptyFieldsAndMarksTheCompany)
{
    // Five owners, of whom four are counted and two replaced: 00001, whose name is split, and
    // 00002, whose name goes whole into asname. With the answer No, "SMITH SRINI K" is read last
    // name first.
    addOwner("00001", {{cust::irsname, "SMITH SRINI K"}, {cust::fedid, "123-45-6789"}});
    addOwner("00002", {{cust::irsname, "ACME ROYALTY LLC"}, {cust::fedid, "75-1234567"}});
    addOwner("00003", {{cust::irsname, "JONES ROBERT JR"}, {cust::fedid, "123-45-6780"}, {cust::fname, "Bob"}});
    addOwner("00004", {{cust::irsname, "NO TAX ID"}});
    addOwner("00005", {{cust::irsname, "PLAIN DIGITS"}, {cust::fedid, "123456789"}});
    dialogs.willAnswer({No});
    efilenamechg(session, printers, "01", "CUST");
    EXPECT_EQ(dialogs.takeShown().last(), "Owner conversion complete.  2 out of 4 owner names replaced.");
    EXPECT_EQ(printers.previews.size(), 1);
    const std::vector<Record> owners = rows(cust::table);
    EXPECT_EQ(owners[0][cust::lname], "SMITH");
    EXPECT_EQ(owners[0][cust::fname], "SRINI");
    EXPECT_EQ(owners[0][cust::mi], "K");
    EXPECT_EQ(owners[0][cust::suffix], "");
    EXPECT_EQ(owners[1][cust::asname], "ACME ROYALTY LLC");
    // The first name "Bob" was there already, so the last name is not filled in beside it: the
    // split is not applied in part.
    EXPECT_EQ(owners[2][cust::lname], "");
    EXPECT_TRUE(rows(glmhed::table)[0][glmhed::echgedown]);

    // Nothing to change among the vendors: they are offered again.
    dialogs.willAnswer({Yes});
    efilenamechg(session, printers, "01", "VENDOR");
    EXPECT_EQ(dialogs.takeShown().last(), "Vendor conversion complete.  0 out of 0 vendor names replaced.");
    EXPECT_FALSE(rows(glmhed::table)[0][glmhed::echgedven]);
}

TEST_F(NameSplitterTest, ABusinessWithAPersonsTaxIdStaysWholeAndIsListedBeforeAnEFile)
{
    // The empty names come after the defaults in addPayee's list and replace "Pat" and "Payee".
    // The tax ID stays the default with a person's hyphens, which must not make the business a
    // person.
    addPayee(cust::table, "00006", {{cust::irsname, "HILL & SONS, INC."}, {cust::fname, ""}, {cust::lname, ""}});
    addRevenue("00006", "WELL1", ownerType::royalty, 800);
    dialogs.willAnswer({Yes});
    efilenamechg(session, printers, "01", "CUST");
    EXPECT_EQ(dialogs.takeShown().last(), "Owner conversion complete.  0 out of 1 owner names replaced.");
    EXPECT_EQ(rows(cust::table)[0][cust::mi], "");

    nameTheSchema();
    run.efile = run.countOnly = true;
    run.paper = false;
    print(run);
    QFile list(dataPath() + "/Err1099.txt");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The name fills a column of 25 characters: the 17 of "HILL & SONS, INC." are followed by 8
    // blanks and the one before the hyphens.
    EXPECT_THAT(list.readAll().toStdString(),
                testing::HasSubstr("Company 01 Owner 00006 HILL & SONS, INC.         -- Missing First Name or "
                                   "Association."));
}

/// Another workstation changes the first owner while the conversion is under way.
struct InterruptedProgress : SilentProgress {
    std::function<void()> meanwhile;
    void progBar(qint64, qint64, const QString&, const QString&) override
    {
        // The exchange empties the function before calling it, so the change is made at the first
        // progress report and not again at later ones.
        if (meanwhile) std::exchange(meanwhile, {})();
    }
};

TEST_F(NameSplitterTest, ANameChangedAtAnotherWorkstationIsKeptAndTold)
{
    addOwner("00001", {{cust::irsname, "SMITH JOHN"}, {cust::fedid, "123-45-6789"}});
    InterruptedProgress progress;
    // This change goes through the fixture's own session, while the conversion below runs in
    // another one that reports to this progress object.
    progress.meanwhile = [this] { change(cust::table, {{cust::fname, "Jack"}}, cust::number == "00001"); };
    Workplace converting{dialogs, progress, clock, dataPath(), programPath(), today, "DESK2", 2};
    DataSession elsewhere(converting);
    dialogs.willAnswer({No});
    efilenamechg(elsewhere, printers, "01", "CUST");
    const QStringList shown = dialogs.takeShown();
    EXPECT_EQ(shown[1], "Owner conversion complete.  0 out of 1 owner names replaced.");
    EXPECT_THAT(shown[2].toStdString(), testing::HasSubstr("changed at another workstation"));
    // Neither half of the split is written: the first name from the other workstation stays, the
    // last name stays empty, and the flag for owners is not set.
    EXPECT_EQ(rows(cust::table)[0][cust::fname], "Jack");
    EXPECT_EQ(rows(cust::table)[0][cust::lname], "");
    EXPECT_FALSE(rows(glmhed::table)[0][glmhed::echgedown]);
}

}  // namespace
}  // namespace talvo
