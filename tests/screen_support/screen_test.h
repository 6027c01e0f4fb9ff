// The fixture for tests of screens: the books of `BooksTest`, and the real program on them under the `Driver`.
//
//     TEST_F(ScreenTest, ...)
//     {
//         addVendor("100");
//         menu("A/P > Add Invoice");  // The first step starts the program.
//         type("Vendor", "100");
//         press("Save");
//         EXPECT_EQ(rows(tran::table).size(), 2);
//
// The program runs as DESK1 on `clock`. The test's own `session` is another user of the books, as a colleague is.
// With TALVO_SHOTS set to a folder, each `shot` and the end of each test leave a picture there.
#pragma once

#include "support/recording_desktop.h"
#include "support/test_books.h"
#include "tools/driver/driver.h"

namespace talvo {

class ScreenTest : public BooksTest, public Driver {
public:
    using enum Answer;

    explicit ScreenTest(Kind kind = Kind::Starter);

    void shot(const QString& name);
    /// Answers the printer choice, and gives the path of the PDF.
    QString printToPdf();
    using Driver::printToPdf;

    /// What the program has opened outside itself.
    RecordingDesktop desktop;

protected:
    /// Fails the test if a message is still waiting.
    void TearDown() override;
    void beforeStep() override;

private:
    int printed_ = 0;
};

/// On the made-up operator of docs/books.md.
class SampleScreenTest : public ScreenTest {
public:
    SampleScreenTest() : ScreenTest(Kind::Sample) {}
};

}  // namespace talvo
