/*
 * Turns a read flow of blocks and tables into placed lines, and then into the drawing items of one
 * page. `set` frees what earlier pages held, has `layoutFlow` stack the items downwards, lays them
 * out a second time where the page came out too tall, and only then draws. Each block is first
 * measured into one entry per UTF-16 unit or picture, then cut into lines by `layoutBlock`, which
 * moves the `y` of the shared `Room` on. Faces, shaped strings and line breaks outlive the page in
 * the typesetter, while an `Unknown` thrown on the way makes `set` return nothing.
 */
#include "output/typeset/layout.h"

#include <QTextBoundaryFinder>
#include <QVarLengthArray>

namespace talvo::typeset {

namespace {

/// Where the rich text does more with a letter than draw its glyph at its advance: it takes a letter that the face
/// lacks from another font, composes a mark, sets a right-to-left word from its end, and hides a format character
/// (a soft hyphen shows only where a line breaks at it).
bool setOtherwise(QChar c)
{
    if (c.isMark() || c.category() == QChar::Other_Format) return true;
    switch (c.direction()) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirRLI:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirLRI:
    case QChar::DirFSI:
    case QChar::DirPDF:
    case QChar::DirPDI: return true;
    default: return false;
    }
}

}  // namespace

bool Face::unseen(QChar c)
{
    // The control characters after DEL, which a table in the Windows code page holds for its five bytes that are no
    // letter: the rich text draws nothing for them and gives them no width. NEL, which a line takes for a blank, is
    // left to the rich text.
    return c.unicode() >= 0x80 && c.unicode() < 0xa0;
}

// The returned reference lasts only until a later call empties the map, so callers copy what they
// need from it before shaping anything else.
const Face::Shaped& Face::shape(QStringView text)
{
    if (const auto known = shaped.find(text); known != shaped.end()) return known->second;
    QString key = text.toString();
    Shaped result;
    result.glyphs = raw.glyphIndexesForString(key);
    // One glyph for each UTF-16 unit is what lets `glyphs[i]` stand for `key[i]`. A surrogate pair
    // is two units but one glyph, so it ends here.
    if (result.glyphs.size() != key.size()) throw Unknown();
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(result.glyphs, QRawFont::UseDesignMetrics);
    result.advances.reserve(advances.size());
    for (const QPointF& advance : advances) result.advances.push_back(Fixed::real(advance.x()));
    for (qsizetype i = 0; i < key.size(); ++i) {
        // Asked before the test for glyph 0, as these letters must pass even where the face has no
        // glyph for them. Where it has one, glyph and advance are cleared all the same.
        if (unseen(key[i])) {
            if (key[i] == QChar(0x85)) throw Unknown();
            result.glyphs[i] = 0;
            result.advances[i] = {};
        } else if (result.glyphs[i] == 0 || setOtherwise(key[i])) {
            throw Unknown();
        }
    }
    if (shaped.size() > 50'000) shaped.clear();
    return shaped.emplace(std::move(key), std::move(result)).first->second;
}

// `c` must be below `lettersKept`, as its code is the index into `letters`; `measure` checks this
// before it calls. The table gets its full size at the first letter, so references into it stay
// valid.
const Face::Letter& Face::letter(QChar c)
{
    if (letters.empty()) letters.resize(lettersKept);
    Letter& known = letters[c.unicode()];
    if (!known.known) {
        const Shaped& alone = shape(QStringView(&c, 1));
        known = {alone.glyphs[0], alone.advances[0], true};
    }
    return known;
}

std::shared_ptr<Characters> Typesetter::Layout::charactersOf(const Block& block)
{
    // Advances do not depend on the line's width, so a block laid out again at another width, as
    // in the second pass of `set`, reuses its measurement. The key is the block's address, which
    // holds for one page only.
    std::shared_ptr<Characters>& known = measured[&block];
    if (!known) known = measure(block);
    return known;
}

std::shared_ptr<Characters> Typesetter::freeCharacters()
{
    // Entries before `freeCharacters_` are taken by the current page and the rest are free.
    // Clearing `at` keeps its capacity, which is what the reuse saves.
    if (freeCharacters_ < characters_.size()) {
        std::shared_ptr<Characters>& unheld = characters_[freeCharacters_++];
        unheld->at.clear();
        return unheld;
    }
    ++freeCharacters_;
    return characters_.emplace_back(std::make_shared<Characters>());
}

std::shared_ptr<TableBox> Typesetter::freeTableBox()
{
    if (freeTableBoxes_ < tableBoxes_.size()) return tableBoxes_[freeTableBoxes_++];
    ++freeTableBoxes_;
    return tableBoxes_.emplace_back(std::make_shared<TableBox>());
}

std::shared_ptr<Characters> Typesetter::Layout::measure(const Block& block)
{
    std::shared_ptr<Characters> characters = setter.freeCharacters();
    std::vector<Characters::Character>& at = characters->at;
    qsizetype total = 0;
    for (const Run& run : block.runs) total += run.picture.isEmpty() ? run.text.size() : 1;
    at.reserve(total);
    for (const Run& run : block.runs) {
        Face& face = setter.face(run.style);
        if (!run.picture.isEmpty()) {
            at.push_back({QChar::ObjectReplacementCharacter, false, true, 0, Fixed::whole(run.width), &face, &run});
            continue;
        }
        // Letters of other scripts are measured in their words, as a surrogate pair or a mark may need them.
        const QStringView text(run.text);
        // Cuts the run into stretches of blanks and of other letters, with a line separator always
        // a piece of its own. With S for the separator, "ab cdS" gives "ab", a blank, "cd" and S.
        qsizetype from = 0;
        while (from < text.size()) {
            qsizetype end = from;
            const bool space = whiteSpace(text[from]);
            while (end < text.size() && whiteSpace(text[end]) == space && text[end] != QChar::LineSeparator) ++end;
            if (end == from) ++end;
            const QStringView piece = text.mid(from, end - from);
            if (piece.size() == 1 && piece[0] == QChar::LineSeparator) {
                at.push_back({piece[0], false, false, 0, {}, &face, &run});
            } else if (std::all_of(piece.begin(), piece.end(),
                                   [](QChar c) { return c.unicode() < Face::lettersKept; })) {
                for (const QChar c : piece) {
                    const Face::Letter& letter = face.letter(c);
                    at.push_back({c, false, false, letter.glyph, letter.advance, &face, &run});
                }
            } else {
                const Face::Shaped& shaped = face.shape(piece);
                for (qsizetype i = 0; i < piece.size(); ++i)
                    at.push_back({piece[i], false, false, shaped.glyphs[i], shaped.advances[i], &face, &run});
            }
            from = end;
        }
    }
    // Within a word the line may break only where its own letters allow, which is the same wherever it stands.
    const int size = characters->size();
    QVarLengthArray<QChar, 256> word;
    for (int from = 0; from < size;) {
        if (whiteSpace(at[from].c) || at[from].c == QChar::LineSeparator) {
            ++from;
            continue;
        }
        int end = from;
        bool plain = true;
        word.clear();
        for (; end < size && !whiteSpace(at[end].c) && at[end].c != QChar::LineSeparator; ++end) {
            plain = plain && at[end].c.isLetterOrNumber();
            word.append(at[end].c);
        }
        // Letters and digits alone have no breaks in `breaksWithin`, so plain words skip the call.
        // `word` has one letter per entry, so a break at 4 in a word starting at entry 10 marks
        // entry 14.
        if (!plain && end - from > 1)  // A single letter has nowhere within to break.
            for (const int inside : setter.breaksWithin(QStringView(word.data(), word.size())))
                at[from + inside].breakBefore = true;
        from = end;
    }
    return characters;
}

/// Lays out `block` into the room at its `y`, as one paragraph of the rich text.
BlockBox Typesetter::Layout::layoutBlock(const Block& block, Room& room)
{
    BlockBox box{&block, room.left, room.y, charactersOf(block), {}};
    const std::vector<Characters::Character>& text = box.characters->at;
    const Fixed lineWidth = room.right - room.left;
    Fixed minimumWidth, maximumWidth;
    Face& blockFace = setter.face(block.style);
    const int size = int(text.size());
    int at = 0;
    while (true) {
        LineBox line{at, at, {}, {}, lineWidth, {}, {}};
        Fixed spaces;
        // Entries from `line.from` to `committed` are on the line; those from there to `at` are
        // blanks still pending, their width in `spaces`. They join the line only when something
        // after them fits, or at the block's end.
        int committed = at;
        bool separated = false;
        Fixed minw;
        while (at < size) {
            const QChar c = text[at].c;
            if (c == QChar::LineSeparator) {
                if (committed == line.from && at == line.from)
                    line.metrics.add(*text[at].face), line.metrics.add(blockFace);
                else
                    line.metrics.add(*text[at].face);
                ++at;
                committed = at;
                separated = true;
                break;
            }
            if (text[at].picture) {
                // A picture stands on the baseline, as tall as it is, and is no word to keep whole.
                const Fixed width = text[at].advance;
                // A picture wider than the line is still taken when it comes first; otherwise no
                // line could hold it and the loop would not end.
                if (committed > line.from && line.textWidth + spaces + width > lineWidth) break;
                for (int i = committed; i < at; ++i) line.metrics.add(*text[i].face);
                line.metrics.add(Fixed::whole(text[at].run->height), {}, {});
                line.textWidth += spaces + width;
                spaces = {};
                at = committed = at + 1;
                continue;
            }
            if (whiteSpace(c)) {
                while (at < size && whiteSpace(text[at].c)) spaces += text[at++].advance;
                if (spaces > lineWidth) {
                    spaces = lineWidth;
                    break;
                }
                continue;
            }
            // A word, up to where the line may break.
            int end = at;
            Fixed word;
            do {
                word += text[end].advance;
                ++end;
            } while (end < size && !whiteSpace(text[end].c) && text[end].c != QChar::LineSeparator &&
                     !text[end].breakBefore && !text[end].picture);
            minw = max(minw, word);
            if (committed > line.from && line.textWidth + spaces + word > lineWidth) break;
            if (word > lineWidth) throw Unknown();  // The rich text would break it anywhere.
            for (int i = committed; i < end; ++i) line.metrics.add(*text[i].face);
            line.textWidth += spaces + word;
            spaces = {};
            at = committed = end;
        }
        // Blanks at the block's end stay on the line if they fit, or if it holds nothing else.
        // Otherwise they are dropped and get no line of their own.
        if (at >= size && !separated && spaces > Fixed() && committed > line.from &&
            line.textWidth + spaces <= lineWidth) {
            for (int i = committed; i < at; ++i) line.metrics.add(*text[i].face);
            line.textWidth += spaces;
            committed = at;
        } else if (at >= size && !separated && committed == line.from && spaces > Fixed()) {
            for (int i = committed; i < at; ++i) line.metrics.add(*text[i].face);
            line.textWidth += spaces;
            committed = at;
        }
        line.to = committed;
        if (!separated) at = std::max(at, committed);
        if (!line.metrics.any) line.metrics.add(blockFace);
        minimumWidth = max(minimumWidth, minw);
        maximumWidth += line.textWidth;
        // The sum over the lines is the width of the text set without breaks, so blanks dropped at
        // a break are counted back: lines of 70 and 30 with 5 between them give 105.
        if (line.textWidth > Fixed() && at < size) maximumWidth += spaces;
        // Placed where the rich text places it.
        line.y = room.y - box.y;
        room.y += line.metrics.height();
        if (lineWidth != unlimited) {
            if (block.align & Qt::AlignRight)
                line.x = lineWidth - line.textWidth;
            else if (block.align & Qt::AlignHCenter)
                line.x = (lineWidth - line.textWidth) / 2;
        }
        room.contentsWidth = max(room.contentsWidth, line.textWidth);
        box.lines.push_back(line);
        if (at >= size && !separated) break;
        if (at >= size && separated) {
            // The empty line after a last separator.
            LineBox last{at, at, {}, room.y - box.y, lineWidth, {}, {}};
            last.metrics.add(blockFace);
            room.y += last.metrics.height();
            box.lines.push_back(last);
            break;
        }
    }
    room.minimumWidth = max(room.minimumWidth, minimumWidth);
    if (maximumWidth > Fixed()) room.maximumWidth = max(room.maximumWidth, maximumWidth);
    return box;
}

// `width` is zero for the page's own flow, where each table takes its width from `frameWidth`;
// otherwise every table gets `width`. On return `room.y` is below the last item, and `room` holds
// how narrow and how wide the flow may be.
void Typesetter::Layout::layoutFlow(const Flow& flow, Room& room, Fixed width, FlowBox& box)
{
    box.items.clear();
    box.items.reserve(flow.items.size());
    Fixed maximumBlockWidth;
    const TableBox* previousTable = nullptr;
    for (size_t i = 0; i < flow.items.size(); ++i) {
        const auto& item = flow.items[i];
        if (const auto* table = std::get_if<std::shared_ptr<Table>>(&item)) {
            const Fixed tableWidth = width != Fixed() ? width : frameWidth(**table, room);
            std::shared_ptr<const TableBox> laid;
            // A table of the page's own flow that pages share is laid out the same wherever it stands.
            const bool sharedByPages = table->use_count() > 1;
            // Only layouts with zero `width` are kept, since `layoutTable` is also told whether a
            // width was given, and the key does not hold that.
            const bool shared = width == Fixed() && sharedByPages;
            const TableKey key{table->get(), tableWidth.value};
            if (shared)
                if (const auto known = setter.tables_.find(key); known != setter.tables_.end()) laid = known->second;
            if (!laid) {
                std::shared_ptr<TableBox> made = setter.freeTableBox();
                layoutTable(*table, *made, tableWidth, width != Fixed(), sharedByPages);
                laid = made;
                if (shared) {
                    if (setter.tables_.size() > tablesKept) setter.tables_.clear();
                    setter.tables_.emplace(key, laid);
                }
            }
            PlacedTable placed{laid, room.left, room.y};
            if (room.right - room.left > laid->width) {
                if ((*table)->align & Qt::AlignRight)
                    placed.x += room.right - laid->width;
                else if ((*table)->align & Qt::AlignHCenter)
                    placed.x += (room.right - laid->width) / 2;
            }
            room.y += laid->height;
            room.minimumWidth = max(room.minimumWidth, laid->minimumWidth);
            room.maximumWidth = min(room.maximumWidth, laid->maximumWidth);
            previousTable = laid.get();
            box.items.emplace_back(std::move(placed));
            continue;
        }
        const Block& block = std::get<Block>(item);
        // True before any following item, not just a table. Together with the test of
        // `previousTable` below, an empty block has height only when it is the last item and does
        // not follow a table.
        const bool beforeTable = i + 1 < flow.items.size() && block.empty();
        const Fixed y = room.y;
        const Fixed maximum = room.maximumWidth;
        // Zeroed for the call because `layoutBlock` only raises it, and the unlimited value of a
        // flow without tables would hide the block's own width.
        room.maximumWidth = {};
        BlockBox laid = layoutBlock(block, room);
        if (beforeTable) {
            room.y = y;
        } else if (previousTable && block.empty()) {
            room.y = y;
        } else if (previousTable && block.startsWithLineSeparator()) {
            // Pulls the block up by its first line, so that what follows the separator starts
            // right below the table: with the table ending at 100 and a first line of 15, the box
            // goes to 85 and its second line to 100.
            const Fixed first = laid.lines[0].metrics.height();
            room.y -= first;
            laid.y -= first;
        }
        maximumBlockWidth = max(maximumBlockWidth, room.maximumWidth);
        room.maximumWidth = maximum;
        previousTable = nullptr;
        box.items.emplace_back(std::move(laid));
    }
    if (room.maximumWidth == unlimited && maximumBlockWidth > Fixed())
        room.maximumWidth = maximumBlockWidth;
    else
        room.maximumWidth = max(room.maximumWidth, maximumBlockWidth);
}

// A percentage is of the room's width, so 50 in a room 600 wide gives 300. A width in pixels is
// taken even where the room is narrower.
Fixed Typesetter::Layout::frameWidth(const Table& table, const Room& room)
{
    const double most = std::max(0.0, (room.right - room.left).toReal());
    switch (table.width.kind) {
    case Length::Percent: return Fixed::real(most * table.width.value / 100);
    case Length::Pixels: return Fixed::real(table.width.value);
    case Length::Variable: return Fixed::real(most);
    }
    return {};
}

Typesetter::Typesetter()
{
    // `layoutFlow` empties the map once it holds more than `tablesKept`, so it reaches at most one
    // more than that and need not rehash.
    tables_.reserve(tablesKept + 1);
}

Typesetter::~Typesetter() = default;

// The colour is not compared, so runs that differ only in colour share a face, and `drawGlyph` has
// to compare colours itself. Faces are held by pointer because characters keep their addresses
// while `faces_` grows.
Face& Typesetter::face(const TextStyle& style)
{
    // A page has a handful of styles, and they are the same on every page.
    for (const auto& [known, face] : faces_)
        if (known.pixels == style.pixels && known.bold == style.bold && known.italic == style.italic &&
            known.points == style.points && known.family == style.family)
            return *face;
    auto face = std::make_shared<Face>();
    face->raw = QRawFont::fromFont(style.font());
    if (!face->raw.isValid()) throw Unknown();
    face->ascent = Fixed::real(face->raw.ascent());
    face->descent = Fixed::real(face->raw.descent());
    face->leading = Fixed::real(face->raw.leading());
    faces_.emplace_back(style, face);
    return *face;
}

// Each entry is the index of a letter before which the line may break: "abc-def" gives 4. As with
// `shape`, the reference lasts until a later call empties the map.
const std::vector<int>& Typesetter::breaksWithin(QStringView word)
{
    static const std::vector<int> none;
    if (std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetterOrNumber(); })) return none;
    if (const auto known = breaks_.find(word); known != breaks_.end()) return known->second;
    QString key = word.toString();
    std::vector<int> breaks;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, key);
    for (qsizetype at = lines.toNextBoundary(); at > 0 && at < key.size(); at = lines.toNextBoundary())
        breaks.push_back(int(at));
    if (breaks_.size() > 100'000) breaks_.clear();
    return breaks_.emplace(std::move(key), std::move(breaks)).first->second;
}

std::optional<Typesetter::Page> Typesetter::set(const Flow& flow, QSizeF room, const Pictures& pictures)
{
    Page page;
    page.items.reserve(mostItems_);
    heldGlyphs_.clear();
    heldPositions_.clear();
    measured_.clear();
    // What the last page held is free again, the characters of its tables' cells with them; what the tables that pages
    // share still hold leaves the lists.
    for (const std::shared_ptr<TableBox>& table : tableBoxes_)
        if (table.use_count() == 1)
            for (FlowBox& cell : table->cells) cell.items.clear();
    // The order matters: `measured_` and the cells are emptied first, since they hold characters
    // and nested tables, which would otherwise count as in use and be lost to the lists.
    std::erase_if(tableBoxes_, [](const auto& table) { return table.use_count() != 1; });
    std::erase_if(characters_, [](const auto& characters) { return characters.use_count() != 1; });
    freeCharacters_ = freeTableBoxes_ = 0;
    try {
        Layout layout{*this, measured_, {}, page.items, pictures, nullptr, {}, heldGlyphs_, heldPositions_, {}};
        FlowBox box;
        const auto laidOut = [&](double width) {
            Room space;
            space.right = Fixed::real(width);
            layout.layoutFlow(flow, space, {}, box);
            Fixed widest = space.right;
            for (const auto& item : box.items)
                if (const auto* table = std::get_if<PlacedTable>(&item)) widest = max(widest, table->box->width);
            page.width = max(widest, space.contentsWidth).toReal();
            page.height = space.y.toReal();
        };
        laidOut(room.width());
        // Done once at most: a page 1200 high in a room 600 by 800 is laid out again 900 wide, and
        // that result stands whatever its height.
        if (const double excess = page.height / room.height(); excess > 1) laidOut(room.width() * excess);
        layout.drawFlow(box, {});
        layout.drawHeldGlyphs();
    } catch (const Unknown&) {
        return std::nullopt;
    }
    mostItems_ = std::max(mostItems_, page.items.size());
    return page;
}

}  // namespace talvo::typeset
