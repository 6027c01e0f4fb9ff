// The 1099s of a year as scripts/year-end works them: each run's forms, error list and e-file batch land in its folder.
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/glmhed.h"
#include "catalogue/jibhist.h"
#include "catalogue/unit.h"
#include "screen_support/screen_test.h"
#include "tools/year_end/year_end.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace talvo {
namespace {

using testing::HasSubstr;

class YearEndForms : public ScreenTest {
protected:
    YearEndForms()
    {
        change(glmhed::table, {{glmhed::compname, "Mesa Oil Co"},
                               {glmhed::compadd1, "100 Main St"},
                               {glmhed::compcity, "Tulsa"},
                               {glmhed::compstate, "TX"},
                               {glmhed::compzip, "74101"},
                               {glmhed::compid, "75-1234567"}});
        addUnit("WELL1", {{unit::st, "TX"}});
        addOwner("00010", {{cust::add1, "12 Elm St"},
                           {cust::city, "Dallas"},
                           {cust::st, "TX"},
                           {cust::zip, "75201"},
                           {cust::fedid, "123-45-6789"},
                           {cust::prt1099, "Y"},
                           {cust::prt1099nec, "Y"}});
        addInterest("00010", "WELL1", ownerType::royalty, 0.1_d);
        addRow(jibhist::table, {{jibhist::comp, "01"},
                                {jibhist::owner, "00010"},
                                {jibhist::lnumber, "WELL1"},
                                {jibhist::upd_date, QDate(2021, 3, 31)},
                                {jibhist::rev, 1500},
                                {jibhist::erb, "R"}});
        QFile conf(programPath() + "/talvo.conf");
        EXPECT_TRUE(conf.open(QIODevice::Append));
        conf.write("efile_batch_schema = https://forms.example.com/Schemas/GWX/1.0/\n");
    }
};

TEST_F(YearEndForms, TheBatchUnderReviewIsKeptAndTheRunStillRemovesItsOwn)
{
    const QTemporaryDir out;
    YearEnd yearEnd(*this, dataPath(), 2021, out.path());
    yearEnd.fileForms("01", false);
    QFile batch(QDir(out.path()).filePath("01-1099-MISC-efile.xml"));
    ASSERT_TRUE(batch.open(QIODevice::ReadOnly));
    EXPECT_THAT(batch.readAll().toStdString(), HasSubstr("<BatchData>"));
    EXPECT_TRUE(QDir(dataPath() + "/wf").entryList({"t*.xml"}, QDir::Files).isEmpty());
}

}  // namespace
}  // namespace talvo
