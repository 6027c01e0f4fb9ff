/*
 * Reads a page's HTML in one pass into a flow of text blocks and tables, or gives up on the whole
 * page. The loop in read() sends what lies between tags to text() and the tags to tag() and
 * close(), which keep three stacks in step: open elements with inherited style, open flows, and
 * open tables. A cell opens a flow of its own, so tables nest by pushing further onto the same
 * stacks. When a table closes, its cells are numbered into a grid and it joins the flow around it.
 * Whatever is not handled throws Unknown, which readPage() turns into an empty result. A cache
 * passed in by the caller lets tables that repeat skip the reading.
 */
#include "output/typeset/page_tree.h"

#include "output/typeset/markup.h"
#include "output/typeset/string_keys.h"

#include <QHash>
#include <QStringView>

namespace talvo::typeset {

using namespace Qt::StringLiterals;

namespace {

/// What an element gives those within it.
struct Element {
    ElementName name = ElementName::None;
    TextStyle style;
    Qt::Alignment align = Qt::AlignLeft;
};

// A table whose end tag has not been reached. Cells gather here in source order without a row or
// column; closeTable() works those out once every row is present.
struct TableState {
    std::shared_ptr<Table> table;
    // The table's own style goes to the cells that closeTable() adds to short rows; written rows
    // start again from the page's base style.
    Element element;
    std::vector<Cell> cells;        ///< Row by row.
    // Rows of three and two cells give {0, 3}; the last row ends where `cells` ends.
    std::vector<size_t> rowStarts;  ///< Where each row's cells begin.
    bool inRow = false;
};

const std::shared_ptr<const std::vector<Rule>>& noRules()
{
    // One shared empty list, so that `rules_` can be walked on a page without a style sheet and
    // needs no null check.
    static const auto none = std::make_shared<const std::vector<Rule>>();
    return none;
}

// Reads one page and is then done with. It keeps a reference to the HTML, which has to outlive it.
class Reader {
public:
    Reader(const QString& html, const QFont& defaultFont, TableCache* cache) : html_(html), cache_(cache)
    {
        base_.family = defaultFont.families().value(0);
        base_.pixels = defaultFont.pixelSize();
    }

    Flow read()
    {
        Flow root;
        // A flow's last item has to be a block while the flow is open, since block() and the Div
        // case take it with std::get. The root starts with one here, a cell gets one in
        // openCell(), and place() adds one after each table.
        root.items.emplace_back(Block{{}, base_, Qt::AlignLeft});
        flows_.push_back({&root, base_});
        elements_.push_back({ElementName::None, base_, Qt::AlignLeft});
        qsizetype at = 0;
        while (at < html_.size()) {
            const qsizetype open = html_.indexOf(u'<', at);
            if (open < 0) {
                text(QStringView(html_).mid(at));
                break;
            }
            text(QStringView(html_).mid(at, open - at));
            if (QStringView(html_).mid(open, 4) == u"<!--") {
                const qsizetype end = html_.indexOf(u"-->", open + 4);
                if (end < 0) throw Unknown();
                at = end + 3;
                continue;
            }
            const qsizetype close = html_.indexOf(u'>', open);
            if (close < 0) throw Unknown();
            if (startsWithWord(html_, open, "<style"_L1)) {
                const qsizetype end = html_.indexOf(u"</style>", close, Qt::CaseInsensitive);
                // One sheet is read for a page: a second one after rules were found is refused, as
                // earlier elements would already have been styled without it.
                if (end < 0 || !rules_->empty()) throw Unknown();
                const QStringView sheet = QStringView(html_).mid(close + 1, end - close - 1);
                rules_ = knownRulesOf(sheet);
                // Cached tables carry styles worked out from the sheet, so a different sheet
                // empties both the tables and the hashes seen.
                if (cache_ && cache_->rules != sheet) *cache_ = {sheet.toString(), {}, {}};
                at = end + 8;
                continue;
            }
            // Directly inside the body, a table inherits nothing but what the body has, and the
            // body accepts no attributes. In a division, a font element or a cell, the same source
            // could come out in another style, so such tables are read afresh.
            if (cache_ && tables_.empty() && !rules_->empty() && elements_.back().name == ElementName::Body &&
                startsWithWord(html_, open, "<table"_L1)) {
                const qsizetype end = tableEnd(open);
                if (end < 0) throw Unknown();
                const QStringView source = QStringView(html_).mid(open, end - open);
                if (const std::shared_ptr<Table>* known = cache_->tables.find(source)) {
                    // Null records a table without cells: its source is skipped and the flow stays
                    // as it was, just as closeTable() leaves it.
                    if (*known) place(*known);
                    at = end;
                    continue;
                }
                // A table with its own figures comes once: only one met before is kept.
                const size_t hash = qHash(source);
                // The first meeting stores the hash, the second reads the table and keeps it, the
                // third finds it above. Two sources with one hash merely cause a table to be kept
                // a meeting early, since the lookup goes by the source and not by the hash. Once
                // the set is full, new hashes are not added, but tables already in it can still be
                // kept.
                if (cache_->seen.contains(hash))
                    tableSource_ = source.toString();
                else if (cache_->seen.size() < 200'000)
                    cache_->seen.insert(hash);
            }
            // The table tag itself still goes through tag(); `tableSource_` just waits for
            // closeTable() to store the result.
            tag(QStringView(html_).mid(open + 1, close - open - 1));
            at = close + 1;
        }
        // A table or cell still open at the end refuses the page. Other elements left open do no
        // harm, as their text is already in its block.
        if (!tables_.empty() || flows_.size() != 1) throw Unknown();
        return root;
    }

private:
    struct FlowState {
        // Not owned. For a cell it points into its table's `cells`, which may grow only while none
        // of that table's cells is open; openCell() checks this.
        Flow* flow;
        TextStyle style;
        Qt::Alignment align = Qt::AlignLeft;
        // Set when a division ends; the next text, picture, line break or division then starts a
        // new block.
        bool blockClosed = false;
        // True where a space would be dropped: at the start of a block, after a line break and
        // after another space.
        bool compress = true;
    };

    // Gives the block that new content goes into. The block after a closed division is made here,
    // on demand, so white space following the division does not leave an empty block behind. Its
    // alignment comes from the element now open, as the division has been popped by then.
    Block& block()
    {
        FlowState& state = flows_.back();
        if (state.blockClosed) {
            state.flow->items.emplace_back(Block{{}, state.style, elements_.back().align});
            state.blockClosed = false;
            state.compress = true;
        }
        return std::get<Block>(state.flow->items.back());
    }

    void append(const QString& text, const QString& picture = {}, int width = 0, int height = 0)
    {
        // The depth is the number of flows when the table opened. A table in the page's flow
        // records 1; inside a cell there are 2 flows, and back at 1 the content would belong to no
        // cell.
        if (!tables_.empty() && flows_.size() == cellFlowDepth_.back()) throw Unknown();  // Text between cells.
        Block& into = block();
        const TextStyle& style = elements_.back().style;
        // Text of the same style extends the last run, unless that run ends a line. "abc", a break
        // and "def" give two runs: "abc" with the separator, then "def". Pictures keep a run of
        // their own.
        if (picture.isEmpty() && !into.runs.empty() && into.runs.back().picture.isEmpty() &&
            into.runs.back().style == style && !into.runs.back().text.endsWith(QChar::LineSeparator))
            into.runs.back().text += text;
        else
            into.runs.push_back({text, style, picture, width, height});
    }

    // Has to refuse every character that text() treats singly or rejects, because the stretches it
    // accepts are copied without another look.
    static bool keptAsItStands(QChar c)
    {
        return c != u'&' && c != u' ' && c != u'\t' && c != u'\r' && c != u'\n' && c.unicode() >= 0x20 &&
               !c.isSurrogate();
    }

    // Decodes entities and folds white space, then appends the result as one piece. `compress`
    // lives in the flow and not here, so folding carries across tags: in "a <b> b</b>" the space
    // before the tag is kept and the one after it dropped.
    void text(QStringView raw)
    {
        if (raw.isEmpty()) return;
        FlowState& state = flows_.back();
        QString kept;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            QChar c = raw[i];
            qsizetype stretch = 1;  // Of characters kept as they stand, from `i` on.
            if (c == u'&') {
                const qsizetype end = raw.indexOf(u';', i);
                if (end < 0) throw Unknown();
                const QStringView name = raw.mid(i + 1, end - i - 1);
                i = end;
                c = name == u"nbsp"   ? QChar(0xa0)
                    : name == u"amp"  ? QChar(u'&')
                    : name == u"lt"   ? QChar(u'<')
                    : name == u"gt"   ? QChar(u'>')
                    : name == u"quot" ? QChar(u'"')
                                      : throw Unknown();
            } else if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
                if (state.compress && !state.blockClosed) continue;
                if (state.blockClosed) continue;
                state.compress = true;
                if (kept.isEmpty()) kept.reserve(raw.size() - i);
                kept += u' ';
                continue;
            } else {
                while (i + stretch < raw.size() && keptAsItStands(raw[i + stretch])) ++stretch;
            }
            if (c.unicode() < 0x20 || c.isSurrogate()) throw Unknown();
            if (!tables_.empty() && flows_.size() == cellFlowDepth_.back()) throw Unknown();
            if (state.blockClosed) block();
            state.compress = false;
            if (kept.isEmpty()) kept.reserve(raw.size() - i);
            // After an entity `i` stands on the semicolon, so the decoded character is added
            // instead of the raw one.
            if (stretch == 1)
                kept += c;
            else
                kept += raw.mid(i, stretch);
            // The loop adds the last step itself: for "abc" at 0 the stretch is 3, `i` becomes 2
            // and then 3.
            i += stretch - 1;
        }
        if (!kept.isEmpty()) append(kept);
    }

    // Declarations are applied in order, so a later one overrides an earlier one. `cell` and
    // `table` tell what is being styled; both are null for rows and the body, where borders,
    // padding and widths therefore refuse the page.
    void apply(Element& element, const std::vector<Declaration>& declarations, Cell* cell, Table* table)
    {
        for (const Declaration& declaration : declarations) {
            switch (declaration.what) {
            // Setting one unit clears the other, because TextStyle::font() looks at the pixels
            // first: 8 points set over 12 pixels would otherwise still be drawn at 12 pixels.
            case Declaration::FontSize:
                if (declaration.sizeKind == Declaration::SizeInPixels)
                    element.style.pixels = int(*declaration.pixels), element.style.points = 0;
                else if (declaration.sizeKind == Declaration::SizeInPoints)
                    element.style.points = declaration.points, element.style.pixels = 0;
                else
                    throw Unknown();
                break;
            case Declaration::FontFamily:
                // Families are named as written; the matching is the font system's.
                element.style.family = familyAsWritten(declaration.family);
                break;
            case Declaration::FontWeight:
                if (declaration.value != u"bold") throw Unknown();
                element.style.bold = true;
                break;
            case Declaration::TextAlign: element.align = *declaration.align; break;
            case Declaration::BorderCollapse:
                if (!table) throw Unknown();
                table->collapse = declaration.value == u"collapse";
                break;
            case Declaration::Width:
                // Given as an attribute too, which is what counts.
                if (!cell && !table) throw Unknown();
                break;
            case Declaration::Border: {
                if (!cell) throw Unknown();
                const double width = *declaration.borderWidth;
                if (declaration.border == Declaration::NotABorder) throw Unknown();
                for (double& edge : cell->border) edge = declaration.border == Declaration::Solid ? width : 0;
                break;
            }
            // The four sides have to stand in the same order here as in Edge, since the distance
            // from PaddingTop is the index into `padding`.
            case Declaration::PaddingTop:
            case Declaration::PaddingRight:
            case Declaration::PaddingBottom:
            case Declaration::PaddingLeft:
                if (cell)
                    cell->padding[Top + (declaration.what - Declaration::PaddingTop)] = *declaration.pixels;
                else if (!table)
                    throw Unknown();
                // A table's own padding takes no room in the rich text.
                break;
            case Declaration::PaddingOfNoSide:
                if (cell || !table) throw Unknown();
                break;
            case Declaration::Padding:
                if (!table) throw Unknown();
                break;
            case Declaration::Other: throw Unknown();
            }
        }
    }

    // Takes the spelling from the first place in the page where the name occurs, whatever its
    // case, and remembers it so that the page is searched once per name. The reference points into
    // `families_` and may dangle after the next call, so it has to be copied at once.
    const QString& familyAsWritten(const QString& lowered)
    {
        for (const auto& [name, written] : families_)
            if (name == lowered) return written;
        // The style sheet was lowered to be compared; the family keeps the case the page gave it.
        const qsizetype at = html_.indexOf(lowered, 0, Qt::CaseInsensitive);
        families_.emplace_back(lowered, at < 0 ? lowered : html_.mid(at, lowered.size()));
        return families_.back().second;
    }

    // Goes from general to specific: rules for the element alone, then those for its class, then
    // its style attribute. A class rule thus wins over a plain one even where the sheet lists it
    // first.
    void styled(Element& element, const Attributes& attributes, Cell* cell, Table* table)
    {
        for (const Rule& rule : *rules_)
            if (rule.name == element.name && rule.className.isEmpty()) apply(element, rule.declarations, cell, table);
        if (const QString& className = attributes.className(); !className.isEmpty())
            for (const Rule& rule : *rules_)
                if (rule.name == element.name && rule.className == className)
                    apply(element, rule.declarations, cell, table);
        if (attributes.contains(Attributes::Style)) apply(element, attributes.declarations(), cell, table);
    }

    void tag(QStringView text)
    {
        const bool closing = text.startsWith(u'/');
        if (closing) text = text.mid(1);
        qsizetype nameEnd = 0;
        while (nameEnd < text.size() && !text[nameEnd].isSpace()) ++nameEnd;
        const ElementName name = elementNamed(text.left(nameEnd));
        if (closing) return close(name);
        const Attributes& attributes = attributesOf(text.mid(nameEnd));
        // Inheritance is this copy: the new element starts with all that the enclosing one has,
        // and the cases below change it. Those that return early either push it themselves or,
        // like a break or a picture, have no content to hold.
        Element element = elements_.back();
        element.name = name;
        using enum ElementName;
        using A = Attributes;
        switch (name) {
        case Html: attributes.only(0); break;
        case Body:
            attributes.only(0);
            styled(element, attributes, nullptr, nullptr);
            // The body's rules reach text through its element, while the flow keeps the base style
            // for the blocks it makes.
            flows_.back().style = base_;
            break;
        case B:
        case I:
        case Font:
            attributes.only(name == Font ? A::of({A::Color}) : A::of({A::Class}));
            if (name == B) element.style.bold = true;
            if (name == I) element.style.italic = true;
            if (attributes.contains(A::Color)) element.style.color = *attributes.color(A::Color);
            break;
        case Br:
            attributes.only(0);
            static const QString lineSeparator(QChar::LineSeparator);
            append(lineSeparator);
            // Drops white space after the break, so the next line does not begin with a space.
            flows_.back().compress = true;
            return;
        case Img: {
            attributes.only(A::of({A::Src, A::Alt, A::Width, A::Height}));
            const int width = *attributes.number(A::Width);
            const int height = *attributes.number(A::Height);
            if (width <= 0 || height <= 0 || attributes.value(A::Src).isEmpty()) throw Unknown();
            static const QString picture(QChar::ObjectReplacementCharacter);
            append(picture, attributes.value(A::Src), width, height);
            // A picture counts as a character, so a space after it is kept.
            flows_.back().compress = false;
            return;
        }
        case Div: {
            attributes.only(A::of({A::Align, A::Style}));
            if (attributes.contains(A::Align)) element.align = *attributes.align();
            // The rich text draws a division in the font of what holds it.
            FlowState& state = flows_.back();
            Block& current = std::get<Block>(state.flow->items.back());
            // A block with nothing in it is reused. Two divisions opened in a row therefore make
            // one block, which takes the alignment of the inner one.
            if (state.blockClosed || !current.empty()) {
                state.flow->items.emplace_back(Block{{}, state.style, element.align});
            } else {
                current.align = element.align;
            }
            state.blockClosed = false;
            state.compress = true;
            break;
        }
        case Table: return openTable(element, attributes);
        case Tr:
            if (tables_.empty()) throw Unknown();
            attributes.only(A::of({A::Style}));
            // Rows take nothing of their table's style or of what is around it.
            element.style = base_;
            element.align = Qt::AlignLeft;
            styled(element, attributes, nullptr, nullptr);
            // The row begins at the next cell to be added; a row without cells has the same start
            // as the one after it.
            tables_.back().rowStarts.push_back(tables_.back().cells.size());
            tables_.back().inRow = true;
            break;
        case Td:
        case Th: return openCell(element, attributes);
        default: throw Unknown();
        }
        elements_.push_back(std::move(element));
    }

    // An end tag has to match the innermost open element, which keeps the stacks in step. End tags
    // of elements that are not pushed are ignored.
    void close(ElementName name)
    {
        using enum ElementName;
        if (name == Br || name == Img || name == Style) return;
        if (elements_.size() < 2 || elements_.back().name != name) {
            // Cells and rows close themselves at the next one or at the table's end, as in the loose HTML.
            if (name == Html || name == Body) return;
            throw Unknown();
        }
        if (name == Td || name == Th) {
            flows_.pop_back();
        } else if (name == Tr) {
            tables_.back().inRow = false;
        } else if (name == ElementName::Table) {
            return closeTable();
        } else if (name == Div) {
            flows_.back().blockClosed = true;
            flows_.back().compress = true;
        }
        elements_.pop_back();
    }

    void openTable(Element& element, const Attributes& attributes)
    {
        using A = Attributes;
        if (!tables_.empty() && flows_.size() == cellFlowDepth_.back()) throw Unknown();
        attributes.only(A::of({A::Align, A::Border, A::Cellpadding, A::Cellspacing, A::Width, A::Class, A::Style}));
        auto table = std::make_shared<Table>();
        if (attributes.contains(A::Align)) table->align = *attributes.align();
        if (attributes.contains(A::Border)) table->border = *attributes.pixels(A::Border);
        if (attributes.contains(A::Cellpadding)) table->cellPadding = *attributes.pixels(A::Cellpadding);
        if (attributes.contains(A::Cellspacing)) table->cellSpacing = *attributes.pixels(A::Cellspacing);
        if (attributes.contains(A::Width)) table->width = *attributes.width();
        const Qt::Alignment outer = element.align;
        styled(element, attributes, nullptr, table.get());
        // The align attribute wins. Without it, a text-align from the style places the table, but
        // just where it differs from what the table inherited.
        if (!attributes.contains(A::Align) && element.align != outer) table->align = element.align;
        tables_.push_back({table, element, {}, {}, false});
        cellFlowDepth_.push_back(flows_.size());
        elements_.push_back(std::move(element));
    }

    void openCell(Element& element, const Attributes& attributes)
    {
        using A = Attributes;
        // Needs an open row and no open cell. The second condition also lets `cells` grow below
        // without moving a flow that is being filled.
        if (tables_.empty() || !tables_.back().inRow || flows_.size() != cellFlowDepth_.back()) throw Unknown();
        attributes.only(A::of({A::Align, A::Valign, A::Width, A::Colspan, A::Rowspan, A::Bgcolor, A::Class, A::Style}));
        if (attributes.contains(A::Valign) && !attributes.valignTop()) throw Unknown();
        Cell cell;
        element.align = Qt::AlignLeft;
        if (element.name == ElementName::Th) element.style.bold = true, element.align = Qt::AlignHCenter;
        if (attributes.contains(A::Align)) element.align = *attributes.align();
        if (attributes.contains(A::Colspan)) cell.columnSpan = *attributes.number(A::Colspan);
        if (cell.columnSpan < 1) throw Unknown();
        if (attributes.contains(A::Rowspan)) cell.rowSpan = *attributes.number(A::Rowspan);
        if (cell.rowSpan < 1) throw Unknown();
        if (attributes.contains(A::Bgcolor)) cell.background = *attributes.color(A::Bgcolor);
        // Comes after the attributes, so a text-align from the sheet overrides the align attribute
        // and the centring of a heading cell.
        styled(element, attributes, &cell, nullptr);
        if (attributes.contains(A::Width)) cell.width = *attributes.width();
        cell.flow.items.emplace_back(Block{{}, element.style, element.align});
        Cell& placed = tables_.back().cells.emplace_back(std::move(cell));
        // Points at the cell in the vector, not at the local one, which has been moved from.
        flows_.push_back({&placed.flow, element.style, element.align});
        elements_.push_back(std::move(element));
    }

    void closeTable();

    /// Where the table that opens at `open` ends, past its end tag; below 0 where it does not.
    qsizetype tableEnd(qsizetype open) const
    {
        int depth = 0;
        for (qsizetype at = open; (at = html_.indexOf(u'<', at)) >= 0;) {
            const QStringView rest = QStringView(html_).mid(at);
            if (rest.startsWith(u"<!--")) {
                at = html_.indexOf(u"-->", at);
                if (at < 0) return -1;
                continue;
            }
            if (startsWithWord(rest, 0, "<table"_L1)) ++depth;
            if (startsWithWord(rest, 0, "</table"_L1) && --depth == 0) {
                const qsizetype end = html_.indexOf(u'>', at);
                return end < 0 ? -1 : end + 1;
            }
            ++at;
        }
        return -1;
    }

    /// Puts a table that was read before into the flow, as reading it again would.
    void place(const std::shared_ptr<Table>& table)
    {
        FlowState& flow = flows_.back();
        // A table from the cache is shared by the pages that repeat it, so it must not be changed
        // once placed.
        flow.flow->items.emplace_back(table);
        flow.flow->items.emplace_back(Block{{}, flow.style, elements_.back().align});
        flow.blockClosed = false;
        flow.compress = true;
    }

    const QString& html_;
    TextStyle base_;
    std::shared_ptr<const std::vector<Rule>> rules_ = noRules();
    std::vector<std::pair<QString, QString>> families_;  ///< As the page writes them, by their names in small letters.
    std::vector<FlowState> flows_;
    std::vector<Element> elements_;
    std::vector<TableState> tables_;
    std::vector<size_t> cellFlowDepth_;
    TableCache* cache_;
    QString tableSource_;  ///< Of the table of the page's own flow that is being read, to be kept.
};

// Gives the cells their rows and columns, builds the grid and puts the table into the flow around
// it. The stacks are popped first: place() and the test for an outermost table have to see what
// surrounds this one.
void Reader::closeTable()
{
    TableState state = std::move(tables_.back());
    tables_.pop_back();
    cellFlowDepth_.pop_back();
    elements_.pop_back();
    Table& table = *state.table;
    // Columns as the rich text counts them: a cell that spans rows keeps its columns in the rows below it.
    std::vector<std::pair<int, int>> spannedUntil;  // For each column: the row it is taken until, and by how many.
    std::vector<Length> widths;
    const int rows = int(state.rowStarts.size());
    for (int row = 0; row < rows; ++row) {
        const size_t rowEnd = row + 1 < rows ? state.rowStarts[row + 1] : state.cells.size();
        int column = 0;
        for (size_t at = state.rowStarts[row]; at < rowEnd; ++at) {
            Cell& cell = state.cells[at];
            // A cell at column 0 spanning two rows leaves {2, 1} there, so in row 1 the first cell
            // moves on to column 1.
            while (column < std::ssize(spannedUntil) && spannedUntil[column].first > row)
                column += spannedUntil[column].second;
            cell.row = row;
            cell.column = column;
            const int end = column + cell.columnSpan;
            if (std::ssize(widths) < end) widths.resize(end), spannedUntil.resize(end);
            for (int i = column; i < end; ++i) {
                // The first cell with a set width decides for its column. A cell of 100 pixels
                // across two columns gives 50 to each that has none yet.
                if (widths[i].kind == Length::Variable) {
                    Length width = cell.width;
                    if (cell.columnSpan > 1 && width.kind != Length::Variable) width.value /= cell.columnSpan;
                    widths[i] = width;
                }
                spannedUntil[i] = {row + cell.rowSpan, cell.columnSpan};
            }
            column = end;
        }
        table.columns = std::max(table.columns, column);
    }
    table.rows = rows;
    // True for the outermost table alone; a nested one leaves `tableSource_` waiting for the table
    // around it. The exchange below empties it, so that the next table is not stored under this
    // source.
    const bool ofThePage = tables_.empty() && cache_ && !tableSource_.isEmpty();
    if (table.rows == 0 || table.columns == 0) {
        if (ofThePage) cache_->tables.insert(std::exchange(tableSource_, {}), nullptr);
        return;
    }
    table.columnWidths = std::move(widths);
    table.columnWidths.resize(table.columns);
    // -1 marks a place without a cell, which is how overlaps and gaps are told apart below.
    table.grid.assign(table.rows * table.columns, -1);
    // The cells keep their order; those that rows lack come after them.
    table.cells = std::move(state.cells);
    for (int index = 0; index < std::ssize(table.cells); ++index) {
        Cell& cell = table.cells[index];
        // A span past the table's end is not merged.
        if (cell.row + cell.rowSpan > table.rows || cell.column + cell.columnSpan > table.columns)
            cell.rowSpan = cell.columnSpan = 1;
        // Spans over rows are refused, except those already cut. In a table of three rows, a span
        // of 2 in the last one reaches 4, so it became 1 above, and its column span with it; the
        // loop below fills any column this frees.
        if (cell.rowSpan > 1) throw Unknown();
        for (int c = cell.column; c < cell.column + cell.columnSpan; ++c) {
            if (table.grid[cell.row * table.columns + c] != -1) throw Unknown();
            table.grid[cell.row * table.columns + c] = index;
        }
    }
    for (int r = 0; r < table.rows; ++r)
        for (int c = 0; c < table.columns; ++c) {
            // With two columns and a second row of one cell the grid is 0, 1, 2, -1; the empty
            // cell is appended as number 3, and the earlier indexes stay valid.
            if (table.grid[r * table.columns + c] != -1) continue;
            // A row short of cells is filled with empty ones.
            Cell empty;
            empty.row = r;
            empty.column = c;
            empty.flow.items.emplace_back(Block{{}, state.element.style, Qt::AlignLeft});
            table.grid[r * table.columns + c] = int(table.cells.size());
            table.cells.push_back(std::move(empty));
        }
    if (ofThePage) {
        // Bounds the memory by starting over. Tables already placed live on through the pointers
        // their flows hold.
        if (cache_->tables.size() > 5'000) cache_->tables.clear();
        cache_->tables.insert(std::exchange(tableSource_, {}), state.table);
    }
    place(state.table);
}

}  // namespace

// `pixels` decides the unit; points count just where it is not above 0.
QFont TextStyle::font() const
{
    QFont font(family);
    if (pixels > 0)
        font.setPixelSize(pixels);
    else
        font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Unknown alone becomes an empty result; other exceptions pass through. Tables stored before a
// page is refused stay in the cache, as each was complete when it was stored.
std::optional<Flow> readPage(const QString& html, const QFont& defaultFont, TableCache* tables)
{
    try {
        return Reader(html, defaultFont, tables).read();
    } catch (const Unknown&) {
        return std::nullopt;
    }
}

}  // namespace talvo::typeset
