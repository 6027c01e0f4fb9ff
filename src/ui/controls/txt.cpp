/*
 * Checks and shapes text while it is being typed. A one-line field runs each entry through a rule
 * that puts it in capitals and lays it into its picture, and then reports the edit. The multi-line
 * field corrects its text after the change instead. The limit of a one-line field comes from its
 * own length and its column's width, and is worked out again whenever either changes.
 */
#include "ui/controls/txt.h"

#include "ui/controls/entry_rule.h"

namespace talvo {
namespace {

bool isSlot(QChar position)
{
    return position == '9' || position == '!' || position == 'X';
}

/// `typed` laid into `mask`. A literal appears once something follows it.
QString laidInto(const QString& mask, const QString& typed)
{
    // With "(999)999-9999", typing 555 gives "(555", and a further 1 gives "(555)1". A character
    // that does not suit its position is dropped, and the rest are still tried.
    QString text;
    for (const QChar character : typed) {
        qsizetype slot = text.size();
        // A literal that is already in place is kept. The whole text is laid in again at each
        // edit, so text laid in before must come out unchanged.
        if (slot < mask.size() && !isSlot(mask[slot]) && mask[slot] == character) {
            text += character;
            continue;
        }
        while (slot < mask.size() && !isSlot(mask[slot])) ++slot;
        if (slot == mask.size() || (mask[slot] == '9' && !character.isDigit())) continue;
        text += mask.mid(text.size(), slot - text.size());
        text += mask[slot] == '!' ? inCapitals(character) : QString(character);
    }
    return text;
}

}  // namespace

txt::txt(frm& form, int length) : Chained(form), box_(new QLineEdit), length_(length)
{
    setEditor(box_);
    setEntryRule(*box_, [this](QString& typed, int& caret) {
        if (!isStorable(typed)) return false;
        shape(typed, caret);
        return true;
    });
    connect(box_, &QLineEdit::textEdited, this, [this] { edited(); });
    resizeBox();
}

QString txt::get_value() const
{
    return trimRight(box_->text());
}

bool txt::formValid()
{
    // Literals count towards the length: a required "99999-9999" needs all 10 characters, so
    // "12345" is refused. An empty entry is left to the base class.
    if (bRequired && !isEmptyEntry() && !mask_.isEmpty() && get_value().trimmed().size() != mask_.size()) {
        return refuseRequired(QString("%1 must be %2 characters long.").arg(cDisplayName()).arg(mask_.size()));
    }
    return Control::formValid();
}

txt& txt::length(int characters)
{
    length_ = characters;
    resizeBox();
    return *this;
}

txt& txt::picture(const QString& mask)
{
    // The picture also sets the length, literals included, so "(999)999-9999" allows 13
    // characters.
    mask_ = mask;
    return length(static_cast<int>(mask.size()));
}

txt& txt::upper()
{
    upper_ = true;
    return *this;
}

txt& txt::secret()
{
    box_->setEchoMode(QLineEdit::Password);
    return *this;
}

void txt::display(const Value& value)
{
    const QString text = value.text();
    // Older books hold the bare literals of a picture that was left empty.
    const bool bare = mask_.contains('9') && std::ranges::none_of(text, [](QChar c) { return c.isLetterOrNumber(); });
    showUnruled(*box_, bare ? QString() : text);
}

void txt::fit(const Field& column)
{
    columnWidth_ = column.type == FieldType::Memo ? 0 : column.width;
    resizeBox();
}

void txt::entered()
{
    box_->selectAll();
}

void txt::resizeBox()
{
    constexpr int widestFixed = 30;
    constexpr int unlimited = 32767;
    // Zero means no limit on either side, and the smaller limit wins: length 40 with a column of
    // 30 gives 30. Above 30 characters the box may stretch, up to the width of its limit.
    const int most = std::min(length_ ? length_ : unlimited, columnWidth_ ? columnWidth_ : unlimited);
    box_->setMaxLength(most);
    box_->setMinimumWidth(widthOf(std::min(most, widestFixed)));
    box_->setMaximumWidth(widthOf(most));
    box_->setSizePolicy(most > widestFixed ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A short field lifts the limit again, because an earlier call may have set one for a longer
    // text.
    setMaximumWidth(most > widestFixed ? widthOf(most) : QWIDGETSIZE_MAX);
}

void txt::shape(QString& typed, int& caret) const
{
    if (upper_) typed = inCapitals(typed);
    if (mask_.isEmpty()) return;
    // The caret is found by laying in only what stands before it, so this must come before `typed`
    // is replaced. In "(5551" with the caret at 5, the part becomes "(555)1" and the caret moves
    // to 6.
    caret = static_cast<int>(laidInto(mask_, typed.left(caret)).size());
    typed = laidInto(mask_, typed);
}

txt1char::txt1char(frm& form, QString cValidChars) : txt(form), cValidChars_(std::move(cValidChars))
{
    picture("!");
}

bool txt1char::fieldValid()
{
    // An empty entry is padded to one blank, so it passes only if the valid characters include a
    // blank. The picture "!" makes capitals, so letters must be listed as capitals.
    if (cValidChars_.contains(padRight(get_value(), 1))) return true;
    QStringList letters;
    for (const QChar letter : trimRight(cValidChars_)) letters << (letter == ' ' ? QString("Blank") : letter);
    return refuse("Only (" + letters.join('/') + ") can be entered.");
}

yes_no::yes_no(frm& form) : txt1char(form, "YN")
{
    initially("Y");
    line().addWidget(new QLabel(" (Y/N)"));
}

edt::edt(frm& form, int lines) : Chained(form), box_(new QPlainTextEdit)
{
    constexpr int frame = 12;
    setEditor(box_);
    box_->setFixedHeight(lines * fontMetrics().lineSpacing() + frame);
    box_->setMinimumWidth(widthOf(30));
    connect(box_, &QPlainTextEdit::textChanged, this, [this] { typed(); });
}

QString edt::get_value() const
{
    return trimRight(box_->toPlainText());
}

void edt::display(const Value& value)
{
    // With its signals blocked, the box does not run `typed`, so showing a value is not taken for
    // an edit and the correction made in `typed` does not call itself again.
    const QSignalBlocker quiet(box_);
    box_->setPlainText(value.text());
}

bool edt::takeKey(QKeyEvent& key)
{
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) return false;
    // `event` is protected in QPlainTextEdit but public in QObject, hence the cast; the virtual
    // call still reaches the editor. Tab is turned away first, or the editor would insert it.
    return static_cast<QObject*>(box_)->event(&key) && key.isAccepted();
}

void edt::typed()
{
    const QString text = box_->toPlainText();
    QString kept = text;
    // Characters outside the code page go first, so that they do not use up the length. Setting
    // the text puts the cursor at the start, so it is then moved to the end.
    kept.removeIf([](QChar character) { return !inCodePage(character); });
    if (length_ > 0) kept.truncate(length_);
    if (kept != text) {
        display(kept);
        box_->moveCursor(QTextCursor::End);
    }
    edited();
}

}  // namespace talvo
