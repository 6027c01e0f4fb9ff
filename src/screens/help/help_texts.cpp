// Help that lies in text files of the program directory, where an office can add its own notes.
#include "base/paths.h"
#include "ui/screen.h"

#include <QPlainTextEdit>

namespace talvo {
namespace {

/// What the window shows: the text, or why there is none.
QString helpText(const QString& path)
{
    try {
        return QString::fromUtf8(readPlainFile(path, qint64(1) << 20));
    } catch (const FileRefused& refused) {
        return refused.missing() ? "File not found." : refused.message();
    }
}

class help_text : public frm {
public:
    help_text(const QString& caption, const QString& fileName) : frm({.caption = caption, .modal = true})
    {
        auto* text = new QPlainTextEdit(helpText(pathIn(oApp().cProgramDirectory(), fileName)));
        text->setReadOnly(true);
        text->setTabChangesFocus(true);
        text->setAccessibleName("Text");
        text->setMinimumSize(fontMetrics().averageCharWidth() * 95, fontMetrics().lineSpacing() * 26);
        body().place(text, true);
        addCloseButton();
    }
};

struct statetax_help : help_text {
    statetax_help() : help_text("State Tax Help", "STax.txt") {}
};

struct monthlyrem_help : help_text {
    monthlyrem_help() : help_text("Monthly Reminders", "Monthly.txt") {}
};

const FormClass<statetax_help> stateTaxForm{"statetax_help"};
const FormClass<monthlyrem_help> remindersForm{"monthlyrem_help"};

}  // namespace
}  // namespace talvo
