#include "rt/TextField.h"

#include <algorithm>

#include "LineBreaks.h"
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

void applyFormat(const TextFormat& f, TextRun& r) {
    if (f.color) r.color = *f.color;
    if (f.size) r.size = *f.size;
    if (f.font) r.font = *f.font;
    if (f.bold) r.bold = *f.bold;
    if (f.underline) r.underline = *f.underline;
    if (f.url) r.url = *f.url;
}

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

void TextField::setText(std::string t) {
    std::u16string text = toUtf16(t);
    std::vector<TextRun> runs;
    if (!text.empty()) runs.push_back(runOver(defaultRun_, 0, text.size()));
    replaceContent(std::move(text), std::move(runs));
    html_.reset();
    contentChanged();
}

void TextField::appendText(std::string_view t) {
    insertAtEnd(toUtf16(t));
    html_.reset();
    contentChanged();
}

std::string TextField::htmlText() const {
    if (html_) return *html_;
    return runsToHtml(text16_, runs_, defaultRun_);
}

void TextField::setHtmlText(std::string html) {
    ParsedHtml parsed = parseHtml(html, defaultRun_);
    replaceContent(toUtf16(parsed.text), std::move(parsed.runs));
    html_ = std::move(html);
    contentChanged();
}

size_t TextField::length() const {
    return text16_.size();
}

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
    runs_.push_back(runOver(defaultRun_, begin, text16_.size()));
    mergeRuns(runs_);
}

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

const TextRun& TextField::runAt(size_t i) const {
    if (runs_.empty()) return defaultRun_;
    for (const TextRun& r : runs_)
        if (i >= r.begin && i < r.end) return r;
    return runs_.back();
}

std::string TextField::shownText() const {
    if (!password_) return text_;
    return std::string(text16_.size(), '*');
}

void TextField::setDisplayAsPassword(bool v) {
    password_ = v;
    contentChanged();
}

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
        if (k + 2 < tokens.size() && isOperator(tokens[k + 1], u'-')) {
            hi = tokens[k + 2].c;
            k += 2;
        }
        if (c >= lo && c <= hi) result = including;
    }
    return result;
}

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
    markChanged();
}

void TextField::setAutoSize(AutoSize a) {
    autoSize_ = a;
    contentChanged();
}

void TextField::contentChanged() {
    static uint64_t revisions = 0;
    revision_ = ++revisions;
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
    if (!wordWrap_) {
        const double width = textWidth() + 2 * kGutter;
        double shift = 0; // of the left edge, in own units
        if (autoSize_ == AutoSize::Center) shift = (b.width - width) / 2;
        if (autoSize_ == AutoSize::Right) shift = b.width - width;
        b.width = width;
        if (shift != 0) setX(x() + shift * scaleX());
    }
    b.height = height;
    if (!(b == box())) DisplayObject::setBox(b);
}

void TextField::relayout() const {
    const double boxWidth = box().width;
    if (!layoutDirty_ && (!wordWrap_ || layoutWidth_ == boxWidth)) return;
    layoutDirty_ = false;
    layoutWidth_ = boxWidth;

    const size_t n = text16_.size();
    const std::u16string shown = password_ ? std::u16string(n, u'*') : text16_;
    const TextMetrics& metrics = TextMetrics::current();
    advances_.assign(n, 0);
    std::vector<double> heights(n, metrics.lineHeight(defaultRun_.size));
    for (const TextRun& r : runs_) {
        size_t end = std::min(r.end, n);
        if (r.begin >= end) continue;
        std::vector<double> adv = metrics.advances(shown.substr(r.begin, end - r.begin), r.size, r.bold);
        for (size_t k = 0; k < adv.size() && r.begin + k < end; ++k)
            advances_[r.begin + k] = adv[k];
        std::fill(heights.begin() + r.begin, heights.begin() + end, metrics.lineHeight(r.size));
    }

    lines_.clear();
    const double avail = boxWidth - 2 * kGutter;
    const bool wrap = wordWrap_ && avail > 0;
    double y = 0;
    auto addLine = [&](size_t begin, size_t end) {
        Line line;
        line.begin = begin;
        line.length = end - begin;
        size_t visibleEnd = end;
        while (visibleEnd > begin && isBlank(shown[visibleEnd - 1]))
            --visibleEnd;
        for (size_t k = begin; k < visibleEnd; ++k)
            line.width += advances_[k];
        line.height = metrics.lineHeight(runAt(begin).size);
        for (size_t k = begin; k < end; ++k)
            line.height = std::max(line.height, heights[k]);
        line.y = y;
        y += line.height;
        lines_.push_back(line);
    };
    // A word too long for its line is cut at a character before the unit that
    // overflows; punctuation that must not begin a line stays with what it follows.
    auto cutInsideWord = [&](size_t start, size_t over, size_t end, const auto& charStart) {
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
        const linebreak::Places places =
            linebreak::find(std::u16string_view(shown).substr(begin, end - begin));
        auto lineStart = [&](size_t i) { return places.lineStart[i - begin] != 0; };
        auto charStart = [&](size_t i) { return places.charStart[i - begin] != 0; };
        size_t start = begin;
        while (true) {
            double width = 0;
            size_t breakAt = start, i = start;
            for (; i < end; ++i) {
                if (i > start && lineStart(i)) breakAt = i;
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
    while (true) {
        size_t end = start;
        while (end < n && !isBreak(text16_[end]))
            ++end;
        layParagraph(start, end);
        if (end >= n) break;
        start = end + 1;
        if (text16_[end] == u'\r' && start < n && text16_[start] == u'\n') ++start;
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
    const double top = box().y + kGutter - ls[scrollV() - 1].y;
    for (size_t i = 0; i < ls.size(); ++i)
        if (y >= top + ls[i].y && y < top + ls[i].y + ls[i].height) return static_cast<int>(i);
    return -1;
}

int TextField::getCharIndexAtPoint(double x, double y) const {
    int li = lineAt(y);
    if (li < 0) return -1;
    const Line& line = lines_[li];
    double left = lineX(line);
    if (x < left) return -1;
    for (size_t k = line.begin; k < line.begin + line.length; ++k) {
        left += advances_[k];
        if (x < left) return static_cast<int>(k);
    }
    return -1;
}

double TextField::charX(size_t index) const {
    const auto& ls = lines();
    const Line* line = &ls.back();
    for (const Line& l : ls) {
        if (index <= l.begin + l.length) {
            line = &l;
            break;
        }
    }
    double x = lineX(*line);
    size_t end = std::min(index, line->begin + line->length);
    for (size_t k = line->begin; k < end; ++k)
        x += advances_[k];
    return x;
}

int TextField::scrollV() const {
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

std::string TextField::typeText(std::string_view text) {
    if (!isInput()) return {};
    auto keep = weak_from_this().lock(); // a listener may drop the field from its parent
    TextEvent input(ev::TEXT_INPUT, std::string(text));
    if (!dispatch(input) || input.defaultPrevented()) return {};

    const std::u16string typed = toUtf16(text);
    std::u16string accepted;
    for (size_t i = 0; i < typed.size(); ++i) {
        char16_t c = typed[i];
        if (!multiline_ && isBreak(c)) continue;
        if (isHighSurrogate(c) && i + 1 < typed.size() && isLowSurrogate(typed[i + 1])) {
            if (allowed(c) && allowed(typed[i + 1])) accepted += typed.substr(i, 2);
            ++i;
            continue;
        }
        if (allowed(c)) accepted.push_back(c);
    }
    if (maxChars_ > 0) {
        size_t room = text16_.size() >= static_cast<size_t>(maxChars_) ? 0 : maxChars_ - text16_.size();
        if (accepted.size() > room) {
            if (room > 0 && isHighSurrogate(accepted[room - 1])) --room;
            accepted.resize(room);
        }
    }
    if (accepted.empty()) return {};

    insertAtEnd(accepted);
    html_.reset();
    contentChanged();
    scrollV_ = maxScrollV(); // the caret stays at the end, in view
    scrollH_ = maxScrollH();
    Event change(ev::CHANGE, true);
    dispatch(change);
    return toUtf8(accepted);
}

void TextField::backspace() {
    if (!isInput() || text16_.empty()) return;
    auto keep = weak_from_this().lock();
    size_t n = text16_.size() - 1;
    if (n > 0 && isLowSurrogate(text16_[n]) && isHighSurrogate(text16_[n - 1])) --n;
    text16_.resize(n);
    text_ = toUtf8(text16_);
    for (TextRun& r : runs_)
        r.end = std::min(r.end, n);
    mergeRuns(runs_);
    html_.reset();
    contentChanged();
    Event change(ev::CHANGE, true);
    dispatch(change);
}

void TextField::setBox(Rect r) {
    DisplayObject::setBox(r);
    contentChanged();
}

Rect TextField::localBounds() const {
    return box();
}

} // namespace rt
