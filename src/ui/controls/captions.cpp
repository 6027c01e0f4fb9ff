/*
 * Finds, removes and places the "&" that marks an access key, with "&&" standing for a literal
 * one. markedCaption brings a caption into that form, which the other functions expect. AccessKeys
 * remembers the keys given out, in capitals, so letter case makes no difference.
 */
#include "ui/controls/captions.h"

namespace talvo {
namespace {

qsizetype markIn(const QString& marked)
{
    for (qsizetype at = 0; at + 1 < marked.size(); ++at) {
        if (marked[at] != '&') continue;
        // A doubled "&" is skipped as a pair, so "A && &B" answers 5. A single one at the very end
        // marks nothing.
        if (marked[at + 1] != '&') return at;
        ++at;
    }
    return -1;
}

QString withoutMark(QString marked)
{
    const qsizetype mark = markIn(marked);
    return mark < 0 ? marked : marked.remove(mark, 1);
}

}  // namespace

QString markedCaption(const QString& caption)
{
    static const QRegularExpression literal(R"((?<!&)&(?= )|(?<=\b[A-Z])&(?=[A-Z]\b))");
    return caption.trimmed().replace(literal, "&&");
}

QString plainCaption(const QString& caption)
{
    // The mark goes first; once "&&" were single, a literal could be taken for it.
    return withoutMark(markedCaption(caption)).replace("&&", "&");
}

bool AccessKeys::hasKey(const QString& marked)
{
    return markIn(marked) >= 0;
}

void AccessKeys::reserve(const QString& marked)
{
    if (hasKey(marked)) taken_ += marked[markIn(marked) + 1].toUpper();
}

QString AccessKeys::assign(const QString& marked)
{
    QString text = withoutMark(marked);
    // Its own choice first, then the initials of its words, then any letter.
    std::vector<qsizetype> candidates;
    // With the mark removed, its index is that of the letter it stood before.
    if (hasKey(marked)) candidates.push_back(markIn(marked));
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (at == 0 || text[at - 1] == ' ') candidates.push_back(at);
    }
    for (qsizetype at = 0; at < text.size(); ++at) candidates.push_back(at);

    for (const qsizetype at : candidates) {
        const QChar key = text[at].toUpper();
        if (!key.isLetterOrNumber() || taken_.contains(key)) continue;
        taken_ += key;
        // With F taken, "&File" becomes "F&ile".
        return text.insert(at, '&');
    }
    return text;
}

QString AccessKeys::share(const QString& marked)
{
    if (!hasKey(marked)) return assign(marked);
    reserve(marked);
    return marked;
}

}  // namespace talvo
