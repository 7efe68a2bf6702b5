/*
 * Holds text with formatting runs, lays it out in lines and edits it by caret, typing, clipboard
 * and input-method composition. The text is UTF-16, and runs, caret and selection count its code
 * units; a UTF-8 copy is refreshed beside it. contentChanged() marks the layout stale and
 * relayout() rebuilds it when next asked for. A composition is not yet text: layout works on the
 * shown text, where it sits at the caret, so text and shown indexes differ. User edits go through
 * replaceRange() and then edited(), which sends CHANGE; setText() sends none.
 */
#include "rt/TextField.h"

#include <algorithm>
#include <cmath>

#include "LineBreaks.h"
#include "rt/Clipboard.h"
#include "rt/Loop.h"
#include "rt/Value.h"

namespace rt {

namespace {

bool isBreak(char16_t c) {
    return c == u'\n' || c == u'\r';
}
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}
bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Only what the format sets is written; the rest of the run keeps its values.
void applyFormat(const TextFormat& f, TextRun& r) {
    if (f.color) r.color = *f.color;
    if (f.size) r.size = *f.size;
    if (f.font) r.font = *f.font;
    if (f.bold) r.bold = *f.bold;
    if (f.underline) r.underline = *f.underline;
    if (f.url) r.url = *f.url;
}

// Drops empty runs and joins touching ones of the same format: [0,3) and [3,5) alike become [0,5).
// The runs must come sorted by their beginning.
void mergeRuns(std::vector<TextRun>& runs) {
    std::vector<TextRun> out;
    for (TextRun& r : runs) {
        if (r.end <= r.begin) continue;
        if (!out.empty() && out.back().end == r.begin && sameFormat(out.back(), r)) {
            out.back().end = r.end;
            continue;
        }
        out.push_back(std::move(r));
    }
    runs = std::move(out);
}

TextRun runOver(const TextRun& format, size_t begin, size_t end) {
    TextRun r = format;
    r.begin = begin;
    r.end = end;
    return r;
}

// One restrict item as read: a character and whether a backslash made it literal.
struct RestrictToken {
    char16_t c;
    bool literal;
};

// A backslash makes the next character literal, so a\-z means the three characters a, - and z and
// not a range. A backslash at the very end stands for itself.
std::vector<RestrictToken> restrictTokens(const std::u16string& r) {
    std::vector<RestrictToken> out;
    for (size_t i = 0; i < r.size(); ++i) {
        if (r[i] == u'\\' && i + 1 < r.size()) {
            out.push_back({r[++i], true});
            continue;
        }
        out.push_back({r[i], false});
    }
    return out;
}

bool isOperator(const RestrictToken& t, char16_t op) {
    return !t.literal && t.c == op;
}

} // namespace

// A new field is 100 by 100, as the platform makes them.
TextField::TextField() {
    setBox({0, 0, 100, 100});
}
TextField::~TextField() = default;

// The whole text takes the default format. caretToEnd() comes before contentChanged() because it
// also drops the composition, which the layout would otherwise insert at a caret that may lie past
// the new text.
void TextField::setText(std::string t) {
    std::u16string text = toUtf16(t);
    std::vector<TextRun> runs;
    if (!text.empty()) runs.push_back(runOver(defaultRun_, 0, text.size()));
    replaceContent(std::move(text), std::move(runs));
    html_.reset();
    caretToEnd();
    contentChanged();
}

void TextField::appendText(std::string_view t) {
    insertAtEnd(toUtf16(t));
    html_.reset();
    caretToEnd();
    contentChanged();
}

std::string TextField::htmlText() const {
    // Markup is given back exactly as it was set until the text or its format changes; after that
    // it is generated from the runs.
    if (html_) return *html_;
    return runsToHtml(text16_, runs_, defaultRun_);
}

void TextField::setHtmlText(std::string html) {
    ParsedHtml parsed = parseHtml(html, defaultRun_);
    replaceContent(toUtf16(parsed.text), std::move(parsed.runs));
    html_ = std::move(html);
    caretToEnd();
    contentChanged();
}

size_t TextField::length() const {
    return text16_.size();
}

// The single place where a whole new content comes in; runs must count the UTF-16 units of this
// text.
void TextField::replaceContent(std::u16string text, std::vector<TextRun> runs) {
    text16_ = std::move(text);
    text_ = toUtf8(text16_);
    runs_ = std::move(runs);
    mergeRuns(runs_);
}

void TextField::insertAtEnd(std::u16string_view add) {
    if (add.empty()) return;
    size_t begin = text16_.size();
    text16_ += add;
    text_ = toUtf8(text16_);
    // Added text takes the default format, not that of the text before it.
    runs_.push_back(runOver(defaultRun_, begin, text16_.size()));
    mergeRuns(runs_);
}

// Colours the text already there and, through the default run, text added later. Size, weight and
// font below work the same way.
void TextField::setTextColor(uint32_t c) {
    TextFormat f;
    f.color = c;
    defaultRun_.color = c;
    setTextFormat(f);
}

void TextField::setFontSize(double s) {
    TextFormat f;
    f.size = s;
    defaultRun_.size = s;
    setTextFormat(f);
}

void TextField::setBold(bool b) {
    TextFormat f;
    f.bold = b;
    defaultRun_.bold = b;
    setTextFormat(f);
}

void TextField::setFont(std::string font) {
    TextFormat f;
    f.font = font;
    defaultRun_.font = std::move(font);
    setTextFormat(f);
}

// Formats the units from begin up to end; a negative begin means the whole text, a negative end
// means up to its end. Runs that cross the range are split: [0,10) formatted over 3 to 6 becomes
// [0,3), [3,6) and [6,10). The default format stays as it was.
void TextField::setTextFormat(const TextFormat& f, long begin, long end) {
    const size_t n = text16_.size();
    size_t b = begin < 0 ? 0 : std::min<size_t>(begin, n);
    size_t e = begin < 0 || end < 0 ? n : std::min<size_t>(end, n);
    if (b < e) {
        std::vector<TextRun> out;
        for (const TextRun& r : runs_) {
            if (r.end <= b || r.begin >= e) {
                out.push_back(r);
                continue;
            }
            if (r.begin < b) out.push_back(runOver(r, r.begin, b));
            TextRun mid = runOver(r, std::max(r.begin, b), std::min(r.end, e));
            applyFormat(f, mid);
            out.push_back(std::move(mid));
            if (r.end > e) out.push_back(runOver(r, e, r.end));
        }
        runs_ = std::move(out);
        mergeRuns(runs_);
    }
    html_.reset();
    contentChanged();
}

// An index past the last run gets that run's format; an empty text gets the default.
const TextRun& TextField::runAt(size_t i) const {
    if (runs_.empty()) return defaultRun_;
    for (const TextRun& r : runs_)
        if (i >= r.begin && i < r.end) return r;
    return runs_.back();
}

std::string TextField::shownText() const {
    if (!password_ && !composing()) return text_;
    return toUtf8(shown16());
}

std::u16string TextField::shown16() const {
    // One star for each code unit, so star k stands for unit k of the text.
    if (password_) return std::u16string(text16_.size(), u'*');
    if (!composing()) return text16_;
    std::u16string out = text16_;
    out.insert(caret_, composition_);
    return out;
}

const std::vector<TextRun>& TextField::shownRuns() const {
    relayout();
    return shownRuns_;
}

// The runs with the composition, in the default format and underlined, at the caret.
std::vector<TextRun> TextField::shownRunsOf() const {
    // Runs after the caret move along by the composition's length, and a run around the caret is
    // split. With a run [0,6), the caret at 4 and 2 composed units, the result is [0,4), [4,6)
    // underlined and [6,8). The composed run is added last, hence the sort.
    if (!composing()) return runs_;
    const size_t at = caret_, n = composition_.size();
    std::vector<TextRun> out;
    for (const TextRun& r : runs_) {
        if (r.end <= at) {
            out.push_back(r);
        } else if (r.begin >= at) {
            out.push_back(runOver(r, r.begin + n, r.end + n));
        } else {
            out.push_back(runOver(r, r.begin, at));
            out.push_back(runOver(r, at + n, r.end + n));
        }
    }
    TextRun composed = runOver(defaultRun_, at, at + n);
    composed.underline = true;
    out.push_back(std::move(composed));
    std::sort(out.begin(), out.end(), [](const TextRun& a, const TextRun& b) { return a.begin < b.begin; });
    return out;
}

void TextField::setDisplayAsPassword(bool v) {
    password_ = v;
    contentChanged();
}

// The last item that matches c decides. With "A-Z^Q", Q is first let in by A-Z and then shut out
// after the ^, while M stays allowed. With "^0-9" everything starts allowed and the digits are
// taken out. An empty restriction allows everything.
bool TextField::allowed(char16_t c) const {
    if (restrict_.empty()) return true;
    std::vector<RestrictToken> tokens = restrictTokens(toUtf16(restrict_));
    if (tokens.empty()) return true;
    // A leading ^ starts from everything; each ^ switches what the items do.
    bool result = isOperator(tokens[0], u'^');
    bool including = true;
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (isOperator(tokens[k], u'^')) {
            including = !including;
            continue;
        }
        char16_t lo = tokens[k].c, hi = lo;
        // A range needs a character after the dash, so a dash at the end is an ordinary item. A
        // range written backwards matches nothing.
        if (k + 2 < tokens.size() && isOperator(tokens[k + 1], u'-')) {
            hi = tokens[k + 2].c;
            k += 2;
        }
        if (c >= lo && c <= hi) result = including;
    }
    return result;
}

// Breaks already in the text still split lines; typeText() uses the flag to leave out typed ones.
void TextField::setMultiline(bool v) {
    multiline_ = v;
    contentChanged();
}

void TextField::setWordWrap(bool v) {
    wordWrap_ = v;
    contentChanged();
}

void TextField::setAlign(TextAlign a) {
    align_ = a;
    // Alignment enters only in lineX(), so the lines need not be laid out again.
    markChanged();
}

void TextField::setLeading(double px) {
    // An infinite or NaN leading would spread into the position of each following line.
    leading_ = std::isfinite(px) ? px : 0;
    contentChanged();
}

void TextField::setAutoSize(AutoSize a) {
    autoSize_ = a;
    contentChanged();
}

void TextField::contentChanged() {
    // One counter serves all fields, so no two contents share a revision, not even in different
    // fields.
    static uint64_t revisions = 0;
    revision_ = ++revisions;
    // The order matters: auto-sizing measures the new layout, and the scroll limits depend on the
    // box it leaves.
    layoutDirty_ = true;
    applyAutoSize();
    scrollV_ = std::clamp(scrollV_, 1, maxScrollV());
    scrollH_ = std::clamp(scrollH_, 0.0, maxScrollH());
    markChanged();
}

void TextField::applyAutoSize() {
    if (autoSize_ == AutoSize::None) return;
    Rect b = box();
    const double height = textHeight() + 2 * kGutter;
    // A wrapping field keeps its width, since the lines are broken to fit it, and only its height
    // follows the text.
    if (!wordWrap_) {
        const double width = textWidth() + 2 * kGutter;
        double shift = 0; // of the left edge, in own units
        // The shift keeps the middle or the right edge in place. From a width of 100 to 60, Center
        // moves the left edge by 20 and Right by 40.
        if (autoSize_ == AutoSize::Center) shift = (b.width - width) / 2;
        if (autoSize_ == AutoSize::Right) shift = b.width - width;
        b.width = width;
        if (shift != 0) setX(x() + shift * scaleX());
    }
    b.height = height;
    // The base method is called on purpose: this class's setBox() calls contentChanged(), which
    // would come back here.
    if (!(b == box())) DisplayObject::setBox(b);
}

void TextField::relayout() const {
    const double boxWidth = box().width;
    // Without wrapping, the lines do not depend on the box; with it, a new width makes them stale
    // even when the text is the same.
    if (!layoutDirty_ && (!wordWrap_ || layoutWidth_ == boxWidth)) return;
    layoutDirty_ = false;
    layoutWidth_ = boxWidth;

    const std::u16string shown = shown16();
    // Line breaks as typed: a password hides them behind its stars.
    const std::u16string& source = password_ ? text16_ : shown;
    const size_t n = shown.size();
    shownRuns_ = shownRunsOf();
    const TextMetrics& metrics = TextMetrics::current();
    advances_.assign(n, 0);
    std::vector<double> heights(n, metrics.lineHeight(defaultRun_.size));
    // Each run is measured on its own, as size and weight change the advances. Both arrays are
    // indexed by shown unit.
    for (const TextRun& r : shownRuns_) {
        size_t end = std::min(r.end, n);
        if (r.begin >= end) continue;
        std::vector<double> adv = metrics.advances(shown.substr(r.begin, end - r.begin), r.size, r.bold);
        for (size_t k = 0; k < adv.size() && r.begin + k < end; ++k)
            advances_[r.begin + k] = adv[k];
        std::fill(heights.begin() + r.begin, heights.begin() + end, metrics.lineHeight(r.size));
    }
    // Serves lines without units too, such as an empty last line, which take the size of the last
    // run.
    auto sizeAt = [&](size_t i) {
        if (shownRuns_.empty()) return defaultRun_.size;
        for (const TextRun& r : shownRuns_)
            if (i >= r.begin && i < r.end) return r.size;
        return shownRuns_.back().size;
    };

    lines_.clear();
    const double avail = boxWidth - 2 * kGutter;
    // A box no wider than its gutters does not wrap at all.
    const bool wrap = wordWrap_ && avail > 0;
    double y = 0;
    auto addLine = [&](size_t begin, size_t end) {
        Line line;
        line.begin = begin;
        line.length = end - begin;
        // Blanks at the end stay in the line's length but not in its width, so they do not push
        // centred or right-aligned text aside.
        size_t visibleEnd = end;
        while (visibleEnd > begin && isBlank(shown[visibleEnd - 1]))
            --visibleEnd;
        for (size_t k = begin; k < visibleEnd; ++k)
            line.width += advances_[k];
        line.height = metrics.lineHeight(sizeAt(begin));
        for (size_t k = begin; k < end; ++k)
            line.height = std::max(line.height, heights[k]);
        line.y = y;
        y += line.height + leading_;
        lines_.push_back(line);
    };
    // A word too long for its line is cut at a character before the unit that
    // overflows; punctuation that must not begin a line stays with what it follows.
    auto cutInsideWord = [&](size_t start, size_t over, size_t end, const auto& charStart) {
        // start itself is no candidate, so each cut takes at least one unit and the wrapping loop
        // always moves on.
        for (size_t k = over; k > start; --k)
            if (charStart(k) && !linebreak::mustNotBegin(shown[k])) return k;
        // One character with the punctuation after it, hanging past the edge.
        size_t k = start + 1;
        while (k < end && (!charStart(k) || linebreak::mustNotBegin(shown[k])))
            ++k;
        return k;
    };
    auto layParagraph = [&](size_t begin, size_t end) {
        if (!wrap) {
            addLine(begin, end);
            return;
        }
        // The places count from the paragraph's beginning, hence the subtraction in the two
        // helpers below.
        const linebreak::Places places =
            linebreak::find(std::u16string_view(shown).substr(begin, end - begin));
        auto lineStart = [&](size_t i) { return places.lineStart[i - begin] != 0; };
        auto charStart = [&](size_t i) { return places.charStart[i - begin] != 0; };
        size_t start = begin;
        // Fills each line greedily and goes back to the last place where a line may begin. With 50
        // available and units 10 wide, "abc defg" overflows at e, since 50 + 10 > 50; the last
        // such place is d, so the lines are "abc " and "defg".
        while (true) {
            double width = 0;
            size_t breakAt = start, i = start;
            for (; i < end; ++i) {
                if (i > start && lineStart(i)) breakAt = i;
                // A blank never overflows but hangs past the edge, and the first unit is taken
                // even when it alone is too wide.
                if (!isBlank(shown[i]) && i > start && width + advances_[i] > avail) break;
                width += advances_[i];
            }
            if (i >= end) break;
            const size_t cut = breakAt > start ? breakAt : cutInsideWord(start, i, end, charStart);
            addLine(start, cut);
            if (cut >= end) return; // the last line hung its punctuation
            start = cut;
        }
        addLine(start, end);
    };
    size_t start = 0;
    // Each pass lays one paragraph, and CR LF counts as one break: "a\r\nb" gives the lines [0,1)
    // and [3,4). A break at the end adds an empty line, and an empty text still gets one, so
    // lines_ is never empty; callers index it relying on that.
    while (true) {
        size_t end = start;
        while (end < n && !isBreak(source[end]))
            ++end;
        layParagraph(start, end);
        if (end >= n) break;
        start = end + 1;
        if (source[end] == u'\r' && start < n && source[start] == u'\n') ++start;
    }
}

const std::vector<double>& TextField::advances() const {
    relayout();
    return advances_;
}

const std::vector<TextField::Line>& TextField::lines() const {
    relayout();
    return lines_;
}

double TextField::textWidth() const {
    if (text16_.empty()) return 0;
    double w = 0;
    for (const Line& l : lines())
        w = std::max(w, l.width);
    return w;
}

double TextField::textHeight() const {
    if (text16_.empty()) return 0;
    const Line& last = lines().back();
    // The leading after the last line is not part of the height.
    return last.y + last.height;
}

double TextField::lineX(const Line& line) const {
    const double avail = box().width - 2 * kGutter;
    double offset = 0;
    if (align_ == TextAlign::Center) offset = (avail - line.width) / 2;
    if (align_ == TextAlign::Right) offset = avail - line.width;
    return box().x + kGutter + std::max(0.0, offset) - scrollH();
}

int TextField::lineAt(double y) const {
    const auto& ls = lines();
    // scrollV counts from 1; this places that line's top at the upper gutter, and lines before it
    // end up above the box.
    const double top = box().y + kGutter - ls[scrollV() - 1].y;
    for (size_t i = 0; i < ls.size(); ++i)
        if (y >= top + ls[i].y && y < top + ls[i].y + ls[i].height) return static_cast<int>(i);
    return -1;
}

// Gives the text index of the character at a point, or -1 beside the characters. lineAt() has
// brought the layout up to date, so lines_ and advances_ can be read directly. With the caret at 4
// and 2 composed units, shown unit 5 gives -1 and shown unit 6 gives 4.
int TextField::getCharIndexAtPoint(double x, double y) const {
    int li = lineAt(y);
    if (li < 0) return -1;
    const Line& line = lines_[li];
    double left = lineX(line);
    if (x < left) return -1;
    for (size_t k = line.begin; k < line.begin + line.length; ++k) {
        left += advances_[k];
        if (x >= left) continue;
        if (!composing() || k < caret_) return static_cast<int>(k);
        // A composed character is no character of the text yet.
        if (k < caret_ + composition_.size()) return -1;
        return static_cast<int>(k - composition_.size());
    }
    return -1;
}

double TextField::charX(size_t index) const {
    return shownX(toShown(index));
}

size_t TextField::toShown(size_t index) const {
    // The caret's own index goes behind the composition: with the caret at 4 and 2 composed units,
    // 3 stays 3 and 4 becomes 6.
    return composing() && index >= caret_ ? index + composition_.size() : index;
}

size_t TextField::shownCaret() const {
    return caret_ + (composing() ? compositionCursor_ : 0);
}

// The line a shown index lies on; a line's end belongs to it.
size_t TextField::lineOf(size_t shownIndex) const {
    // Where a line wraps, its end is also the next line's beginning; the first match wins, so such
    // an index lies on the upper line.
    const auto& ls = lines();
    for (size_t i = 0; i < ls.size(); ++i)
        if (shownIndex <= ls[i].begin + ls[i].length) return i;
    return ls.size() - 1;
}

double TextField::shownX(size_t shownIndex) const {
    const Line& line = lines()[lineOf(shownIndex)];
    double x = lineX(line);
    const size_t end = std::min(shownIndex, line.begin + line.length);
    for (size_t k = line.begin; k < end; ++k)
        x += advances_[k];
    return x;
}

int TextField::scrollV() const {
    // Limited again on reading, so the result fits the present layout whatever was stored.
    return std::clamp(scrollV_, 1, maxScrollV());
}

void TextField::setScrollV(int v) {
    scrollV_ = std::clamp(v, 1, maxScrollV());
    markChanged();
}

int TextField::maxScrollV() const {
    const auto& ls = lines();
    const double visible = box().height - 2 * kGutter;
    double used = 0;
    size_t first = ls.size();
    while (first > 0 && used + ls[first - 1].height <= visible)
        used += ls[--first].height;
    if (first == ls.size()) first = ls.size() - 1; // a line taller than the box still shows
    return static_cast<int>(first) + 1;
}

int TextField::bottomScrollV() const {
    const auto& ls = lines();
    const double visible = box().height - 2 * kGutter;
    const int top = scrollV();
    double used = 0;
    // Starting from the top line, the result is never less than it, even when that line does not
    // fit.
    int bottom = top;
    for (size_t i = top - 1; i < ls.size() && used + ls[i].height <= visible; ++i) {
        used += ls[i].height;
        bottom = static_cast<int>(i) + 1;
    }
    return bottom;
}

double TextField::scrollH() const {
    return std::clamp(scrollH_, 0.0, maxScrollH());
}

void TextField::setScrollH(double v) {
    scrollH_ = std::clamp(v, 0.0, maxScrollH());
    markChanged();
}

double TextField::maxScrollH() const {
    return std::max(0.0, textWidth() - (box().width - 2 * kGutter));
}

// Steps over a surrogate pair as one character, so the caret does not land between its halves;
// nextChar() does the same forwards.
size_t TextField::prevChar(size_t i) const {
    if (i == 0) return 0;
    --i;
    if (i > 0 && isLowSurrogate(text16_[i]) && isHighSurrogate(text16_[i - 1])) --i;
    return i;
}

size_t TextField::nextChar(size_t i) const {
    const size_t n = text16_.size();
    if (i >= n) return n;
    ++i;
    if (i < n && isLowSurrogate(text16_[i]) && isHighSurrogate(text16_[i - 1])) ++i;
    return i;
}

// Clears the composition without announcing it; the methods that call this go on to
// contentChanged().
void TextField::caretToEnd() {
    caret_ = anchor_ = text16_.size();
    composition_.clear();
    compositionCursor_ = 0;
}

std::string TextField::selectedText() const {
    const size_t b = selectionBeginIndex();
    return toUtf8(std::u16string_view(text16_).substr(b, selectionEndIndex() - b));
}

void TextField::setSelection(long anchor, long caret) {
    // Limits an index to the text and moves one that falls inside a surrogate pair to before the
    // pair.
    auto snap = [this](long v) {
        const size_t i = v < 0 ? 0 : std::min<size_t>(v, text16_.size());
        return i > 0 && i < text16_.size() && isLowSurrogate(text16_[i]) && isHighSurrogate(text16_[i - 1])
                   ? i - 1
                   : i;
    };
    dropComposition();
    anchor_ = snap(anchor);
    caret_ = snap(caret);
    caretMoved();
}

void TextField::caretMoved() {
    scrollToCaret();
    restartBlink();
    markChanged();
}

// Dropping the composition first makes shown and text indexes agree, so a line's bounds can serve
// as caret positions. The lines are fetched after that, as the drop makes them stale.
void TextField::moveCaret(CaretMove m, bool extend) {
    dropComposition();
    const auto& ls = lines();
    const Line& line = ls[lineOf(caret_)];
    size_t to = caret_;
    switch (m) {
    case CaretMove::Left:
        // Without extending, Left on a selection only collapses it to its beginning, and Right to
        // its end; neither steps further.
        to = !extend && hasSelection() ? selectionBeginIndex() : prevChar(caret_);
        break;
    case CaretMove::Right:
        to = !extend && hasSelection() ? selectionEndIndex() : nextChar(caret_);
        break;
    // Home and End work on the line as wrapped, not on the whole paragraph.
    case CaretMove::Home:
        to = line.begin;
        break;
    case CaretMove::End:
        to = line.begin + line.length;
        break;
    case CaretMove::Up:
    case CaretMove::Down: {
        // Up on the first line goes to the start of the text and Down on the last goes to its end.
        // Otherwise the caret's present x picks the nearest boundary on the next line over.
        const size_t li = lineOf(caret_);
        if (m == CaretMove::Up)
            to = li == 0 ? 0 : nearestOnLine(li - 1, shownX(caret_));
        else
            to = li + 1 >= ls.size() ? text16_.size() : nearestOnLine(li + 1, shownX(caret_));
        break;
    }
    }
    caret_ = to;
    if (!extend) anchor_ = to;
    caretMoved();
}

// The boundary on a line nearest x: a press past a character's middle goes after it.
size_t TextField::nearestOnLine(size_t li, double x) const {
    const Line& line = lines()[li];
    const size_t end = line.begin + line.length;
    double left = lineX(line);
    // Goes by whole characters, adding both halves of a pair. For a character from 20 to 30, an x
    // of 24 gives the place before it and 25 the place after. Indexes are used as text indexes, so
    // no composition may be active.
    for (size_t k = line.begin; k < end;) {
        const size_t next = std::min(nextChar(k), end);
        double width = 0;
        for (size_t u = k; u < next; ++u)
            width += advances_[u];
        if (x < left + width / 2) return k;
        left += width;
        k = next;
    }
    return end;
}

void TextField::placeCaretAt(double x, double y, bool extend) {
    dropComposition();
    const auto& ls = lines();
    const double top = box().y + kGutter - ls[scrollV() - 1].y;
    // Unlike lineAt(), this always finds a line: a point above them all takes the first, one below
    // takes the last, and one in the leading between two takes the lower.
    size_t li = ls.size() - 1;
    for (size_t i = 0; i < ls.size(); ++i)
        if (y < top + ls[i].y + ls[i].height) {
            li = i;
            break;
        }
    caret_ = nearestOnLine(li, x);
    if (!extend) anchor_ = caret_;
    caretMoved();
}

void TextField::scrollToCaret() {
    const size_t k = shownCaret();
    const int line = static_cast<int>(lineOf(k)) + 1;
    // Scrolls only as far as needed: up straight to the caret's line, or down one line at a time
    // until that line shows. The upper limit ends the loop when a line is taller than the box.
    scrollV_ = std::min(scrollV(), line);
    while (line > bottomScrollV() && scrollV_ < maxScrollV())
        ++scrollV_;
    const double x = shownX(k) + scrollH() - (box().x + kGutter); // from the text's left
    const double avail = box().width - 2 * kGutter;
    double h = scrollH();
    // With 100 available and no scroll yet, a caret at 130 scrolls to 30, which puts it at the
    // right edge.
    if (x < h) h = x;
    if (x > h + avail) h = x - avail;
    scrollH_ = std::clamp(h, 0.0, maxScrollH());
}

// Puts add in place of the units from b up to e and shifts the runs behind. Replacing 4 to 6 in a
// run [0,10) by 3 units leaves [0,4) and [7,11), with the new text at [4,7) in the default format.
// The caret is not touched: callers set it before calling edited().
void TextField::replaceRange(size_t b, size_t e, std::u16string_view add) {
    auto moved = [&](size_t i) { return i - e + b + add.size(); }; // for i >= e
    std::vector<TextRun> out;
    for (const TextRun& r : runs_) {
        if (r.begin < b) out.push_back(runOver(r, r.begin, std::min(r.end, b)));
        if (r.end > e) out.push_back(runOver(r, moved(std::max(r.begin, e)), moved(r.end)));
    }
    if (!add.empty()) out.push_back(runOver(defaultRun_, b, b + add.size()));
    std::sort(out.begin(), out.end(), [](const TextRun& x, const TextRun& y) { return x.begin < y.begin; });
    text16_.replace(b, e - b, add);
    text_ = toUtf8(text16_);
    runs_ = std::move(out);
    mergeRuns(runs_);
}

// CHANGE goes out last, so a listener finds text, layout and scroll already up to date. The
// listener may release the field, so callers that go on using it must hold a reference.
void TextField::edited() {
    html_.reset();
    contentChanged();
    caretMoved();
    Event change(ev::CHANGE, true);
    dispatch(change);
}

std::string TextField::textAfterTyping(std::string_view typed) const {
    // A preview only: neither the restriction nor the length limit is applied.
    std::u16string after = text16_;
    const size_t b = selectionBeginIndex();
    after.replace(b, selectionEndIndex() - b, toUtf16(typed));
    return toUtf8(after);
}

std::string TextField::typeText(std::string_view text) {
    if (!isInput()) return {};
    auto keep = weak_from_this().lock(); // a listener may drop the field from its parent
    dropComposition();
    TextEvent input(ev::TEXT_INPUT, std::string(text));
    // TEXT_INPUT goes out before anything is changed, so a listener can refuse the whole input.
    if (!dispatch(input) || input.defaultPrevented()) return {};

    const std::u16string typed = toUtf16(text);
    std::u16string accepted;
    for (size_t i = 0; i < typed.size(); ++i) {
        char16_t c = typed[i];
        if (!multiline_ && isBreak(c)) continue;
        if (isHighSurrogate(c) && i + 1 < typed.size() && isLowSurrogate(typed[i + 1])) {
            // A pair goes in whole or not at all: both halves must be allowed.
            if (allowed(c) && allowed(typed[i + 1])) accepted += typed.substr(i, 2);
            ++i;
            continue;
        }
        if (allowed(c)) accepted.push_back(c);
    }
    // Read only now, since the listener above may have changed the selection or the text.
    const size_t b = selectionBeginIndex(), e = selectionEndIndex();
    if (maxChars_ > 0) {
        // The selected units are about to go, so they free room: with a limit of 10, 9 units of
        // text and 2 selected, 7 stay and 3 may come in.
        const size_t stays = text16_.size() - (e - b);
        size_t room = stays >= static_cast<size_t>(maxChars_) ? 0 : maxChars_ - stays;
        if (accepted.size() > room) {
            // If the cut would fall inside a surrogate pair, its first half goes too.
            if (room > 0 && isHighSurrogate(accepted[room - 1])) --room;
            accepted.resize(room);
        }
    }
    // When nothing is accepted, the selection is left as it was.
    if (accepted.empty()) return {};

    replaceRange(b, e, accepted);
    caret_ = anchor_ = b + accepted.size();
    edited();
    return toUtf8(accepted);
}

void TextField::deleteRange(size_t b, size_t e) {
    // An empty range changes nothing and sends no CHANGE, as with backspace at the start of the
    // text.
    if (b >= e) return;
    // Keeps the field alive while CHANGE listeners run.
    auto keep = weak_from_this().lock();
    replaceRange(b, e, {});
    caret_ = anchor_ = b;
    edited();
}

void TextField::backspace() {
    if (!isInput()) return;
    dropComposition();
    if (hasSelection()) return deleteRange(selectionBeginIndex(), selectionEndIndex());
    deleteRange(prevChar(caret_), caret_);
}

void TextField::deleteForward() {
    if (!isInput()) return;
    dropComposition();
    if (hasSelection()) return deleteRange(selectionBeginIndex(), selectionEndIndex());
    deleteRange(caret_, nextChar(caret_));
}

std::string TextField::copy() const {
    // The text of a password field never goes to the clipboard; cut() refuses it as well.
    if (password_ || !hasSelection()) return {};
    std::string text = selectedText();
    Clipboard::current().setText(text);
    return text;
}

std::string TextField::cut() {
    if (!isInput() || password_ || !hasSelection()) return {};
    // Copied first, because the deletion ends the selection.
    std::string text = copy();
    deleteRange(selectionBeginIndex(), selectionEndIndex());
    return text;
}

std::string TextField::paste() {
    if (!isInput()) return {};
    const std::string text = Clipboard::current().text();
    if (text.empty()) return {};
    // Pasted text goes through the same event, restriction and length limit as typed text, and
    // what was accepted is returned.
    return typeText(text);
}

// Shows text that is still being composed at the caret, replacing an earlier composition; an empty
// one ends it. Text and CHANGE are left alone unless a selection has to be deleted first.
void TextField::setComposition(std::string_view utf8, int cursor) {
    if (!isInput() || password_) return;
    std::u16string composed = toUtf16(utf8);
    if (composed.empty()) return dropComposition();
    if (hasSelection()) deleteRange(selectionBeginIndex(), selectionEndIndex());
    // The cursor counts characters: whole surrogate pairs.
    size_t at = composed.size();
    // A negative cursor stands at the end. For a surrogate pair followed by a letter, a cursor of
    // 1 gives unit 2 and a cursor of 2 gives unit 3.
    if (cursor >= 0) {
        at = 0;
        for (int k = 0; k < cursor && at < composed.size(); ++k)
            at += isHighSurrogate(composed[at]) && at + 1 < composed.size() ? 2 : 1;
    }
    composition_ = std::move(composed);
    compositionCursor_ = at;
    contentChanged();
    caretMoved();
}

std::string TextField::composition() const {
    return toUtf8(composition_);
}

void TextField::dropComposition() {
    // Without a composition nothing is marked stale, so callers can call this freely.
    if (composition_.empty()) return;
    composition_.clear();
    compositionCursor_ = 0;
    contentChanged();
}

void TextField::restartBlink() {
    // Starting the cycle anew makes the caret visible right after each move.
    blinkFrom_ = Loop::instance().getTimer();
}

bool TextField::caretShown() const {
    if (!isInput() || hasSelection()) return false;
    const Stage* s = stage();
    if (!s || s->focus() != this) return false;
    const double t = std::max(0.0, Loop::instance().getTimer() - blinkFrom_);
    // The caret shows in the first half of each cycle of two blink times and hides in the second.
    return std::fmod(t, 2 * kBlinkMs) < kBlinkMs;
}

// A rectangle of no width at the caret, as high as its line, in the same coordinates as the box.
// During a composition it follows the cursor inside it.
Rect TextField::caretBounds() const {
    const auto& ls = lines();
    const size_t k = shownCaret();
    const Line& line = ls[lineOf(k)];
    const double top = box().y + kGutter - ls[scrollV() - 1].y;
    return {shownX(k), top + line.y, 0, line.height};
}

void TextField::setBox(Rect r) {
    DisplayObject::setBox(r);
    // Wrapping, auto-sizing and the scroll limits depend on the box; with auto-sizing on, the
    // measured size replaces the one given.
    contentChanged();
}

Rect TextField::localBounds() const {
    return box();
}

} // namespace rt
