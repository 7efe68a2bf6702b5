// The HTML subset of text fields, both ways.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "rt/TextField.h"
#include "rt/Value.h"

namespace rt {

namespace {

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
bool isAsciiAlpha(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isNameChar(char16_t c) {
    return isAsciiAlpha(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
}

// Each unit outside ASCII becomes '?', so the result has one byte per input unit and such a name
// can't match a known tag, entity or attribute.
std::string lowerAscii(std::u16string_view s) {
    std::string out;
    for (char16_t c : s)
        out.push_back(static_cast<char>(c < 128 ? std::tolower(static_cast<int>(c)) : '?'));
    return out;
}

void appendCodePoint(std::u16string& out, uint32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    // Splits what is left into a surrogate pair: 0x1F600 leaves 0xF600, whose upper bits 0x3D give
    // 0xD83D and whose low ten bits 0x200 give 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

// The character of an entity body ("amp", "#60", "#x3C"), or nothing.
std::optional<uint32_t> entityValue(std::u16string_view body) {
    static const std::map<std::string, uint32_t, std::less<>> named{
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
    if (body.empty()) return std::nullopt;
    if (body[0] != u'#') {
        auto it = named.find(lowerAscii(body));
        if (it == named.end()) return std::nullopt;
        return it->second;
    }
    // Lower-casing lets an x of either case select base 16: #x3C becomes 3c and then 60, the same
    // character as #60.
    std::string digits = lowerAscii(body.substr(1));
    int base = 10;
    if (!digits.empty() && digits[0] == 'x') {
        base = 16;
        digits.erase(0, 1);
    }
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    char* end = nullptr;
    unsigned long cp = std::strtoul(digits.c_str(), &end, base);
    // Trailing characters, zero, surrogate halves and values past 0x10FFFF are refused, so
    // appendCodePoint gets only values it can encode.
    if (*end != '\0' || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return static_cast<uint32_t>(cp);
}

// Decodes the entity at s[i] == '&' into out; returns the index after it, or i
// when it is no entity (the '&' is then taken literally by the caller).
size_t decodeEntity(std::u16string_view s, size_t i, std::u16string& out) {
    size_t semi = s.find(u';', i + 1);
    // Limits the body to 11 units, so a stray '&' isn't paired with a distant semicolon. For
    // "&amp;" at index 0 the semicolon is at 4, the body is amp and 5 is returned.
    if (semi == std::u16string_view::npos || semi - i > 12) return i;
    auto cp = entityValue(s.substr(i + 1, semi - i - 1));
    if (!cp) return i;
    appendCodePoint(out, *cp);
    return semi + 1;
}

std::u16string decodeEntities(std::u16string_view s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == u'&') {
            size_t next = decodeEntity(s, i, out);
            if (next != i) {
                i = next;
                continue;
            }
        }
        out.push_back(s[i++]);
    }
    return out;
}

// Use a fresh one for each readTag call, which sets closing but never clears it.
struct Tag {
    std::string name; // lower case
    bool closing = false;
    std::map<std::string, std::u16string> attributes; // lower-case names, decoded values
};

// Reads the tag starting at s[i] == '<'. Returns the index after '>', or i when
// there is no well-formed tag there.
size_t readTag(std::u16string_view s, size_t i, Tag& tag) {
    size_t p = i + 1;
    if (p < s.size() && s[p] == u'/') {
        tag.closing = true;
        ++p;
    }
    size_t nameStart = p;
    while (p < s.size() && isNameChar(s[p]))
        ++p;
    // A letter must come first in the name, so the '<' in "a < b" stays text.
    if (p == nameStart || !isAsciiAlpha(s[nameStart])) return i;
    tag.name = lowerAscii(s.substr(nameStart, p - nameStart));
    while (p < s.size()) {
        while (p < s.size() && (isSpace(s[p]) || s[p] == u'/'))
            ++p;
        if (p >= s.size()) return i;
        if (s[p] == u'>') return p + 1;
        size_t attrStart = p;
        while (p < s.size() && !isSpace(s[p]) && s[p] != u'=' && s[p] != u'>' && s[p] != u'/')
            ++p;
        std::string attr = lowerAscii(s.substr(attrStart, p - attrStart));
        while (p < s.size() && isSpace(s[p]))
            ++p;
        std::u16string value;
        if (p < s.size() && s[p] == u'=') {
            ++p;
            while (p < s.size() && isSpace(s[p]))
                ++p;
            // A quoted value may hold spaces and '>', but without its closing quote the whole tag
            // is refused. An unquoted value ends at a space or '>', so a slash stays part of it.
            if (p < s.size() && (s[p] == u'"' || s[p] == u'\'')) {
                size_t close = s.find(s[p], p + 1);
                if (close == std::u16string_view::npos) return i;
                value = decodeEntities(s.substr(p + 1, close - p - 1));
                p = close + 1;
            } else {
                size_t vs = p;
                while (p < s.size() && !isSpace(s[p]) && s[p] != u'>')
                    ++p;
                value = decodeEntities(s.substr(vs, p - vs));
            }
        }
        // An attribute without '=' is stored with an empty value, and a repeated one keeps its
        // last value. A value with no name before its '=' is read past and dropped.
        if (!attr.empty()) tag.attributes[attr] = value;
    }
    return i;
}

// Takes up to eight hex digits after an optional # or 0x and keeps the low 24 bits, so 0xFFFF8000
// gives FF8000. Other text, such as "red", gives nothing, and applyFont then keeps the old colour.
std::optional<uint32_t> parseColor(std::u16string_view v) {
    std::string hex = lowerAscii(v);
    if (!hex.empty() && hex[0] == '#')
        hex.erase(0, 1);
    else if (hex.rfind("0x", 0) == 0)
        hex.erase(0, 2);
    if (hex.empty() || hex.size() > 8) return std::nullopt;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16) & 0xFFFFFF);
}

void applyFont(const Tag& tag, TextRun& f) {
    if (auto it = tag.attributes.find("color"); it != tag.attributes.end())
        if (auto c = parseColor(it->second)) f.color = *c;
    if (auto it = tag.attributes.find("face"); it != tag.attributes.end()) f.font = toUtf8(it->second);
    if (auto it = tag.attributes.find("size"); it != tag.attributes.end()) {
        std::string v = toUtf8(it->second);
        double n = parseFloat(v);
        if (std::isnan(n)) return;
        // A leading sign makes the size relative to the one in force: from 12, "+2" gives 14 and
        // "-4" gives 8, while "20" sets 20. A result of zero or less is ignored.
        bool relative = !v.empty() && (v[0] == '+' || v[0] == '-');
        double size = relative ? f.size + n : n;
        if (size > 0) f.size = size;
    }
}

bool isFormatTag(const std::string& name) {
    return name == "font" || name == "b" || name == "u" || name == "a";
}

// Turns markup into plain text and format runs in one pass. current_ is the format in force, open_
// holds each open tag with the format from before it, and runs_ covers text_ in order without
// gaps. Use one object per parse, since the runs are moved out at the end.
class HtmlParser {
  public:
    explicit HtmlParser(const TextRun& base) : current_(base) {}

    ParsedHtml parse(std::u16string_view s) {
        for (size_t i = 0; i < s.size();)
            i = step(s, i);
        return {toUtf8(text_), std::move(runs_)};
    }

  private:
    // Handles one comment, tag, entity or character at i and returns an index greater than i,
    // which is what lets parse's loop end. A '<' or '&' that starts nothing valid reaches the last
    // emit as itself, while an unclosed comment swallows the rest of the input.
    size_t step(std::u16string_view s, size_t i) {
        if (s[i] == u'<') {
            if (s.substr(i, 4) == u"<!--") {
                size_t end = s.find(u"-->", i + 4);
                return end == std::u16string_view::npos ? s.size() : end + 3;
            }
            Tag tag;
            size_t next = readTag(s, i, tag);
            if (next != i) {
                handle(tag);
                return next;
            }
        }
        if (s[i] == u'&') {
            std::u16string decoded;
            size_t next = decodeEntity(s, i, decoded);
            if (next != i) {
                emit(decoded);
                return next;
            }
        }
        emit(std::u16string_view(&s[i], 1));
        return i + 1;
    }

    void handle(const Tag& tag) {
        if (tag.name == "br") {
            if (!tag.closing) emit(u"\n");
            return;
        }
        if (!isFormatTag(tag.name)) return;
        if (tag.closing) {
            close(tag.name);
            return;
        }
        // Saved before the tag changes the format, because close restores this copy.
        open_.push_back({tag.name, current_});
        if (tag.name == "font") applyFont(tag, current_);
        if (tag.name == "b") current_.bold = true;
        if (tag.name == "u") current_.underline = true;
        if (tag.name == "a")
            if (auto it = tag.attributes.find("href"); it != tag.attributes.end())
                current_.url = toUtf8(it->second);
    }

    // Returns to the format from before the innermost open tag of this name, which also ends the
    // tags opened inside it. With b and then u open, closing b drops both, and a later closing u
    // finds nothing and is ignored.
    void close(const std::string& name) {
        for (size_t k = open_.size(); k-- > 0;) {
            if (open_[k].first != name) continue;
            current_ = open_[k].second;
            open_.resize(k);
            return;
        }
    }

    // Extends the last run while the format stays the same, so text fed one unit at a time still
    // makes one run. begin and end count UTF-16 units of text_, not bytes of the UTF-8 text that
    // parse returns.
    void emit(std::u16string_view chars) {
        if (chars.empty()) return;
        size_t begin = text_.size();
        text_ += chars;
        if (!runs_.empty() && runs_.back().end == begin && sameFormat(runs_.back(), current_)) {
            runs_.back().end = text_.size();
            return;
        }
        TextRun run = current_;
        run.begin = begin;
        run.end = text_.size();
        runs_.push_back(std::move(run));
    }

    TextRun current_;
    std::vector<std::pair<std::string, TextRun>> open_;
    std::u16string text_;
    std::vector<TextRun> runs_;
};

std::string hexColor(uint32_t c) {
    static const char* digits = "0123456789abcdef";
    std::string out = "#";
    for (int shift = 20; shift >= 0; shift -= 4)
        out.push_back(digits[(c >> shift) & 0xF]);
    return out;
}

// Escaped text with line breaks as <br>.
std::string escapedText(std::u16string_view text) {
    std::string out;
    size_t start = 0;
    // Goes one step past the last unit so that the text after the final break is written too. A
    // "\r\n" pair is one break: "a\r\nb" gives a, one br tag and b.
    for (size_t i = 0; i <= text.size(); ++i) {
        bool end = i == text.size();
        if (!end && text[i] != u'\n' && text[i] != u'\r') continue;
        out += escapeHtml(toUtf8(text.substr(start, i - start)));
        if (end) break;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        out += "<br>";
        start = i + 1;
    }
    return out;
}

// Writes only what the run adds to or changes from base, so a run in the base format without a
// link comes out as bare escaped text. The link is innermost, then underline, then bold, with one
// font tag around them all.
std::string runHtml(std::u16string_view text, const TextRun& run, const TextRun& base) {
    std::string inner = escapedText(text);
    if (!run.url.empty()) inner = "<a href=\"" + escapeHtml(run.url) + "\">" + inner + "</a>";
    if (run.underline && !base.underline) inner = "<u>" + inner + "</u>";
    if (run.bold && !base.bold) inner = "<b>" + inner + "</b>";
    std::string attrs;
    if (run.color != base.color) attrs += " color=\"" + hexColor(run.color) + "\"";
    if (run.size != base.size) attrs += " size=\"" + toText(run.size) + "\"";
    if (run.font != base.font) attrs += " face=\"" + escapeHtml(run.font) + "\"";
    if (!attrs.empty()) inner = "<font" + attrs + ">" + inner + "</font>";
    return inner;
}

} // namespace

// Leaves out begin and end, since emit asks this to decide whether new text can join the run
// before it.
bool sameFormat(const TextRun& a, const TextRun& b) {
    return a.color == b.color && a.size == b.size && a.font == b.font && a.bold == b.bold &&
           a.underline == b.underline && a.url == b.url;
}

ParsedHtml parseHtml(std::string_view html, const TextRun& base) {
    return HtmlParser(base).parse(toUtf16(html));
}

// Runs must be in order and not overlap: `at` marks the end of what is written, and a run starting
// before it would repeat text. Text outside the runs is written without format tags, and positions
// past the end of the text are cut back.
std::string runsToHtml(std::u16string_view text, const std::vector<TextRun>& runs, const TextRun& base) {
    std::string out;
    size_t at = 0;
    for (const TextRun& run : runs) {
        // For "a\r\nb" in runs 0 to 2 and 2 to 4, the second begin moves from 2 to 3, because the
        // first run has already written the break.
        size_t begin = std::min(run.begin, text.size()), end = std::min(run.end, text.size());
        // A "\r\n" split over two runs is one line break, written with the "\r".
        if (begin > 0 && begin == at && begin < end && text[begin - 1] == u'\r' && text[begin] == u'\n')
            at = ++begin;
        if (begin > at) out += escapedText(text.substr(at, begin - at));
        if (end > begin) out += runHtml(text.substr(begin, end - begin), run, base);
        at = std::max(at, end);
    }
    if (at < text.size()) out += escapedText(text.substr(at));
    return out;
}

} // namespace rt
