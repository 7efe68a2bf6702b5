#pragma once
// Text fields: plain or HTML text (the font/b/u/br/a subset), input or dynamic,
// with restrict, maxChars, password display, wrap, alignment, auto-size, scroll.
// Positions and lengths count UTF-16 code units, as the game does.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/Display.h"

namespace rt {

// Measures text. The default is deterministic so that tests are exact: every
// UTF-16 code unit advances `advance` pixels, twice that above 255; a line is
// `lineHeight` high. The painter installs a real one.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Advance of each code unit of a line, in pixels, for a font size and boldness.
    virtual std::vector<double> advances(const std::u16string& line, double size, bool bold) const;
    virtual double lineHeight(double size) const;

    static const TextMetrics& current();
    // Installs m (not owned; null restores the default).
    static void install(const TextMetrics* m);
};

struct TextFormat {
    std::optional<uint32_t> color;
    std::optional<double> size;
    std::optional<std::string> font;
    std::optional<bool> bold;
    std::optional<bool> underline;
    std::optional<std::string> url; // from <a href>
};

// A run of text with one format; begin/end in UTF-16 code units of the plain text.
struct TextRun {
    size_t begin = 0, end = 0;
    uint32_t color = 0;
    double size = 12;
    std::string font;
    bool bold = false;
    bool underline = false;
    std::string url;
};

enum class TextAlign { Left, Center, Right };
enum class AutoSize { None, Left, Center, Right };
enum class TextType { Dynamic, Input };

class TextField : public DisplayObject {
public:
    TextField();
    ~TextField() override;
    Kind kind() const override { return Kind::Text; }

    // Plain text (UTF-8). Setting it drops the HTML runs but keeps the default format.
    const std::string& text() const { return text_; }
    void setText(std::string t);
    void appendText(std::string_view t);
    // HTML text: parsed into plain text and runs. Reading gives back the last HTML
    // set, or the plain text escaped when plain text was set last.
    std::string htmlText() const;
    void setHtmlText(std::string html);
    size_t length() const; // UTF-16 code units

    // The format of new text and of text set plainly.
    uint32_t textColor() const { return defaultRun_.color; }
    void setTextColor(uint32_t c);
    double fontSize() const { return defaultRun_.size; }
    void setFontSize(double s);
    bool bold() const { return defaultRun_.bold; }
    void setBold(bool b);
    const std::string& font() const { return defaultRun_.font; }
    void setFont(std::string f);
    // Applies a format to [begin, end) (code units); end -1 means to the end.
    void setTextFormat(const TextFormat& f, long begin = -1, long end = -1);
    // The runs covering the whole text, in order (never empty for a non-empty text).
    const std::vector<TextRun>& runs() const { return runs_; }
    const TextRun& defaultRun() const { return defaultRun_; }

    TextType type() const { return type_; }
    void setType(TextType t) { type_ = t; }
    bool isInput() const { return type_ == TextType::Input; }
    bool displayAsPassword() const { return password_; }
    void setDisplayAsPassword(bool v);
    // 0: no limit.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n; }
    // Allowed characters, e.g. "0-9", "A-Za-z0-9_", "^ " (a leading ^ excludes);
    // empty: everything.
    const std::string& restrict() const { return restrict_; }
    void setRestrict(std::string r) { restrict_ = std::move(r); }
    bool allowed(char16_t c) const;
    bool multiline() const { return multiline_; }
    void setMultiline(bool v) { multiline_ = v; layoutDirty_ = true; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v) { wordWrap_ = v; layoutDirty_ = true; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    TextAlign align() const { return align_; }
    void setAlign(TextAlign a) { align_ = a; }
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize a);

    // The field's own box is its frame (box()); width/height set the frame when
    // the field is not scaled.
    // Size of the laid-out text (for the widest line and all lines), in pixels.
    double textWidth() const;
    double textHeight() const;
    // Laid-out lines: their first code unit, length and width.
    struct Line {
        size_t begin = 0, length = 0;
        double width = 0;
        double y = 0, height = 0;
    };
    const std::vector<Line>& lines() const;
    int numLines() const { return static_cast<int>(lines().size()); }
    // Index of the character at a point in the field's coordinates, or -1.
    int getCharIndexAtPoint(double x, double y) const;
    // Horizontal start of a code unit on its line (after alignment), in pixels.
    double charX(size_t index) const;

    // Scrolling: vertical by line (1-based), horizontal by pixel.
    int scrollV() const { return scrollV_; }
    void setScrollV(int v);
    int maxScrollV() const;
    double scrollH() const { return scrollH_; }
    void setScrollH(double v);
    double maxScrollH() const;
    int bottomScrollV() const;

    // Typing into an input field: dispatches TEXT_INPUT (cancelable) and, when the
    // text went in (after restrict and maxChars), CHANGE. Returns what was inserted.
    std::string typeText(std::string_view text);
    // Deletes the last character as a backspace would (dispatches CHANGE).
    void backspace();

    Rect localBounds() const override;

private:
    void relayout() const;
    void applyAutoSize();

    std::string text_;
    std::optional<std::string> html_;
    std::vector<TextRun> runs_;
    TextRun defaultRun_;
    TextType type_ = TextType::Dynamic;
    bool password_ = false;
    int maxChars_ = 0;
    std::string restrict_;
    bool multiline_ = false;
    bool wordWrap_ = false;
    bool selectable_ = true;
    TextAlign align_ = TextAlign::Left;
    AutoSize autoSize_ = AutoSize::None;
    int scrollV_ = 1;
    double scrollH_ = 0;
    mutable std::vector<Line> lines_;
    mutable bool layoutDirty_ = true;
};

// Parses the HTML subset into plain text and runs, starting from a base format.
struct ParsedHtml {
    std::string text;
    std::vector<TextRun> runs;
};
ParsedHtml parseHtml(std::string_view html, const TextRun& base);

} // namespace rt
