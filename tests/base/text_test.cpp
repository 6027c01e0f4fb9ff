#include "base/text.h"

#include <gtest/gtest.h>

#include <set>

namespace talvo {
namespace {

// Read from a table, the code page's letters at 0x80 to 0x9F are letters; its five bytes without one, DEL and those
// below the blank are control characters, and go as blanks wherever a name is filed.
TEST(ControlCharacters, AreThoseBelowTheBlankDelAndTheBytesOfTheCodePageWithoutALetter)
{
    const std::set<int> withoutLetter{0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int byte = 0; byte < 256; ++byte) {
        const char stored = static_cast<char>(byte);
        const QString read = fromCodePage({&stored, 1});
        EXPECT_EQ(isControlCharacter(read[0]), byte < 0x20 || withoutLetter.contains(byte)) << byte;
    }
    for (char16_t code = 0x7F; code <= 0x9F; ++code) EXPECT_TRUE(isControlCharacter(QChar(code))) << int(code);
    for (const char16_t letter : {u'\u20AC', u'\u0160', u'\u017D', u'\u0178', u'\u00A0', u'~'})
        EXPECT_FALSE(isControlCharacter(QChar(letter))) << int(letter);

    const QString name = QString::fromUtf16(u"\u0160\u0081I\u017DEK \u20AC\tCO\r\n") + QChar(0x7F) + "X";
    EXPECT_EQ(withoutControlCharacters(name), QString::fromUtf16(u"\u0160 I\u017DEK \u20AC CO   X"));
}

}  // namespace
}  // namespace talvo
