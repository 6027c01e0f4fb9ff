// The small forms of the mailing list: each names its files and runs one operation of `b_Mail` on OK, staying open
// for the next.
#include "books/mailing/mail.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Supplies the OK handling, so that a derived form declares its fields and overrides carryOut. The
// b_Mail is made afresh for each OK and ends with it, so carryOut must not keep the reference.
class mail_form : public frm_dialog {
protected:
    explicit mail_form(const QString& caption) : frm_dialog({.caption = caption}) {}

    virtual void carryOut(b_Mail& mail) = 0;

private:
    bool onOk() override
    {
        b_Mail mail(session());
        carryOut(mail);
        // Returning false is what keeps the form open after the work is done.
        return false;
    }
};

// The check reports through a callback while it runs: each CheckLine it names is the index of the
// label that shows the text.
class Mail_Check_New : public mail_form {
public:
    Mail_Check_New() : mail_form("Check New Names for Duplicates")
    {
        // What is being compared, and the last new name that it found, by name and by address.
        for (const auto& [title, first] :
             {std::pair("Name check", CheckLine::namchk_name), {"Address check", CheckLine::addchk_name}}) {
            Panel& check = body().section(title);
            for (int line = 0; line < 6; ++line) {
                if (line == 3) check.note("Found on the new list:");
                QLabel& shown = check.note();
                // Names and addresses are data. Left to its default, a QLabel may take text that
                // looks like markup for rich text.
                shown.setTextFormat(Qt::PlainText);
                // Room for fifty wide letters is reserved at once, so blank labels do not collapse
                // and the form does not jump about as names come and go.
                shown.setMinimumWidth(shown.fontMetrics().horizontalAdvance('X') * 50);
                // The slot is the group's first CheckLine value plus the line, so each group's six
                // values must run on in display order. The two groups together must fill the whole
                // array, since carryOut clears every slot without testing for null.
                lines_[size_t(first) + size_t(line)] = &shown;
            }
        }
    }

private:
    void carryOut(b_Mail& mail) override
    {
        // The form stays open between runs, so the last run's matches would otherwise stand beside
        // the new ones.
        for (QLabel* line : lines_) line->clear();
        mail.checkNewNames(
            {.list = list_.get_value().trimmed(),
             .source = source_.get_value().trimmed(),
             .code = code_.integer(),
             .show = [this](CheckLine line, const QString& text) { lines_[size_t(line)]->setText(text); }});
    }

    txt& list_ = body().add<txt>("New List", 200).required().remembered();
    txt& source_ = body().add<txt>("Source", 20).upper().remembered();
    txtnumeric& code_ = body().add<txtnumeric>("Mailing Code", "99").canBeNegative(false).remembered();
    std::array<QLabel*, checkLines> lines_{};
};

// There is nothing to choose, so OK goes straight to mailTrim, without a question before it or a
// count after it.
class Mail_Delete_Dups : public mail_form {
public:
    Mail_Delete_Dups() : mail_form("Delete Duplicates in MAIL.DBF") {}

private:
    void carryOut(b_Mail& mail) override { mail.mailTrim(); }
};

// The number shown here is what this run added, whereas the Petroleum Info. form reports its
// number as what NEWLIST now holds.
class Mail_Epa_Convert : public mail_form {
public:
    Mail_Epa_Convert() : mail_form("Convert EPA (RigData) to NEWLIST") {}

private:
    void carryOut(b_Mail& mail) override
    {
        const int added = mail.convertRigData(file_.get_value().trimmed(), empty_.get_value());
        dialogs().show({QString::number(added) + " names were added to NEWLIST.", Icon::Information});
    }

    txt& file_ = body().add<txt>("Rig Data Table", 200).required().remembered();
    chk& empty_ = body().add<chk>("Empty NEWLIST First");
};

class Mail_Pi_Convert : public mail_form {
public:
    Mail_Pi_Convert() : mail_form("Convert Petroleum Info. data to NEWLIST") {}

private:
    void carryOut(b_Mail& mail) override
    {
        const int added = mail.convertPiData(file_.get_value().trimmed());
        dialogs().show({"NEWLIST now holds " + QString::number(added) + " names.", Icon::Information});
    }

    txt& file_ = body().add<txt>("Delimited File", 200).required().remembered();
};

class Mail_Count_Codes : public mail_form {
public:
    Mail_Count_Codes() : mail_form("Count Codes of Mailing List") {}

private:
    void carryOut(b_Mail& mail) override
    {
        QStringList lines;
        // The widths line the figures up: code 7 is padded to two places and a count of 120 to
        // eight.
        for (const auto& [code, count] : mail.countCodes()) lines << QString("Code %1: %2").arg(code, 2).arg(count, 8);
        dialogs().show({lines.isEmpty() ? "The mailing list is empty." : lines.join('\n'), Icon::Information});
    }
};

// Twelve ticks choose the mailing codes, and the file name says where the chosen companies are
// written.
class Mail_Enh_Letter : public mail_form {
public:
    Mail_Enh_Letter() : mail_form("Prepare ENHANCEMENT LETTER Files")
    {
        Panel& ticks = body().section("Mailing Codes");
        for (int code = 1; code <= 12; ++code) {
            codes_.push_back(&ticks.add<chk>("Code " + QString::number(code)));
            // Every tick but the fourth, eighth and twelfth asks for the next one beside it, which
            // gives three rows of four.
            if (code % 4 != 0) ticks.beside();
        }
        // Made here and not in a member initialiser, because those run before the ticks exist and
        // would put the file name above them.
        file_ = &body().add<txt>("File Name", 8).upper().required().remembered();
    }

private:
    void carryOut(b_Mail& mail) override
    {
        std::array<bool, 12> ticked{};
        // Position and code differ by one: ticked[0] stands for code 1 and ticked[11] for code 12.
        // codes_ is indexed without a check, so the constructor's loop must make as many ticks as
        // this array has places.
        for (size_t at = 0; at < ticked.size(); ++at) ticked[at] = codes_[at]->get_value();
        const int written = mail.codesToTextFile(ticked, file_->get_value().trimmed());
        dialogs().show({QString::number(written) + " companies were written.", Icon::Information});
    }

    std::vector<chk*> codes_;
    txt* file_;
};

// The quoted names are the ones the menu entries use to open these forms, so both sides have to
// change together.
const FormClass<Mail_Check_New> checkForm{"Mail_Check_New"};
const FormClass<Mail_Delete_Dups> trimForm{"Mail_Delete_Dups"};
const FormClass<Mail_Epa_Convert> epaForm{"Mail_Epa_Convert"};
const FormClass<Mail_Pi_Convert> piForm{"Mail_Pi_Convert"};
const FormClass<Mail_Count_Codes> countForm{"Mail_Count_Codes"};
const FormClass<Mail_Enh_Letter> letterForm{"Mail_Enh_Letter"};

}  // namespace
}  // namespace talvo
