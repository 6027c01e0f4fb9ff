// The 1099s of a year as scripts/year-end works them: each run's forms, error list and e-file batch land in its folder.
#include "screen_support/screen_test.h"
#include "support/royalty_year.h"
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
        addRoyaltyYear(*this);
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
