#pragma once
// Text fields: plain or HTML text (the font/b/u/br/a subset), input or dynamic,
// with restrict, maxChars, password display, wrap, alignment, auto-size, scroll.
// Positions and lengths count UTF-16 code units, as the game does. Input
// fields edit with a caret, a selection, the clipboard and the input method.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/Display.h"

namespace rt {

// Measures text. The default is deterministic so that tests are exact: every
// UTF-16 code unit advances size/2 pixels (6 px at size 12), twice that above 255;
// bold does not widen; a line is size + 4 pixels high. The painter installs a real one.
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
    // set as it was set; after any other change it gives the runs as HTML: text in
    // the default format escaped (line breaks as <br>), other runs in <font>, <b>,
    // <u> and <a href> (so plain text set last reads back as the text escaped).
    // Line breaks are "\n" in the plain text.
    std::string htmlText() const;
    void setHtmlText(std::string html);
    size_t length() const; // UTF-16 code units

    // The format of new text and of text set plainly.
    uint32_t textColor() const { return defaultRun_.color; }
    // The colour, size, boldness and face setters change the default format and
    // the whole present text.
    void setTextColor(uint32_t c);
    double fontSize() const { return defaultRun_.size; }
    void setFontSize(double s);
    bool bold() const { return defaultRun_.bold; }
    void setBold(bool b);
    const std::string& font() const { return defaultRun_.font; }
    void setFont(std::string f);
    // Applies a format to [begin, end) (code units); begin -1 means the whole text,
    // end -1 to the end. The default format stays as it is.
    void setTextFormat(const TextFormat& f, long begin = -1, long end = -1);
    // The runs covering the whole text, in order (never empty for a non-empty text).
    const std::vector<TextRun>& runs() const { return runs_; }
    const TextRun& defaultRun() const { return defaultRun_; }
    // The run holding code unit i (the last run past the end), or the default.
    const TextRun& runAt(size_t i) const;
    // What is drawn: the text with the composition at the caret, or one "*" per
    // code unit for a password field; its runs (the composition underlined).
    // Laid-out lines, advances and the picture count code units of this text.
    std::string shownText() const;
    const std::vector<TextRun>& shownRuns() const;

    TextType type() const { return type_; }
    void setType(TextType t) { type_ = t; }
    bool isInput() const { return type_ == TextType::Input; }
    bool displayAsPassword() const { return password_; }
    void setDisplayAsPassword(bool v);
    // Limits typing only (text set from code is never cut). 0: no limit.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n; }
    // Characters that typing lets in, e.g. "0-9", "A-Za-z0-9_", "^ ": ranges a-b
    // of code units; a leading ^ starts from everything and excludes what follows,
    // each further ^ switches between including and excluding (the last match
    // decides); "\\" makes the next character literal ("\\-", "\\^", "\\\\").
    // Empty: everything.
    const std::string& restrict() const { return restrict_; }
    void setRestrict(std::string r) { restrict_ = std::move(r); }
    bool allowed(char16_t c) const;
    // Line breaks in the text always break lines; a field that is not multiline
    // drops the line breaks typed into it.
    bool multiline() const { return multiline_; }
    void setMultiline(bool v);
    // Wraps lines at the box width less the gutters where the Unicode
    // line-breaking rules allow (after blanks, between CJK characters, never
    // before closing punctuation), or inside a word too long to fit.
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    TextAlign align() const { return align_; }
    void setAlign(TextAlign a);
    // Extra pixels between one line and the next (0 by default).
    double leading() const { return leading_; }
    void setLeading(double px);
    // Auto-size fits the box around the text (textWidth + 4 by textHeight + 4),
    // keeping the top and the left edge, the centre or the right edge in the
    // parent (x moves as needed); with word wrap only the height follows the text.
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize a);

    // The field's own box is its frame (box()), 100 by 100 for a new field;
    // width/height set the frame when the field is not scaled. Text starts
    // `kGutter` pixels inside the box.
    static constexpr double kGutter = 2;
    // Size of the laid-out text (for the widest line and all lines), in pixels,
    // without the gutters; both 0 for an empty text.
    double textWidth() const;
    double textHeight() const;
    // Laid-out lines of the shown text: their first code unit, length (without
    // the line break) and width (without trailing blanks); y is the top within
    // the text, without the gutter or scrolling. An empty text has one empty line.
    struct Line {
        size_t begin = 0, length = 0;
        double width = 0;
        double y = 0, height = 0;
    };
    const std::vector<Line>& lines() const;
    int numLines() const { return static_cast<int>(lines().size()); }
    // Index of the character at a point in the field's coordinates (after scrolling
    // and alignment), or -1 off every character.
    int getCharIndexAtPoint(double x, double y) const;
    // Horizontal start of a code unit on its line (after alignment), in pixels.
    double charX(size_t index) const;

    // Scrolling: vertical by line (1-based), horizontal by pixel; both clamped to
    // their maxima. maxScrollV is the first line from which the rest fits in the box.
    int scrollV() const;
    void setScrollV(int v);
    int maxScrollV() const;
    double scrollH() const;
    void setScrollH(double v);
    double maxScrollH() const;
    int bottomScrollV() const;

    // Editing as a desktop player does. The caret and both ends of the selection
    // lie between whole characters (never inside a surrogate pair); the selection
    // runs from its anchor to the caret. Text set from code (setText,
    // setHtmlText, appendText) puts the caret at the end.
    size_t caretIndex() const { return caret_; }
    size_t selectionBeginIndex() const { return std::min(anchor_, caret_); }
    size_t selectionEndIndex() const { return std::max(anchor_, caret_); }
    bool hasSelection() const { return anchor_ != caret_; }
    std::string selectedText() const;
    // Selects from anchor to caret (code units, clamped, moved back to a
    // character's start); equal ends place the caret.
    void setSelection(long anchor, long caret);
    void selectAll() { setSelection(0, static_cast<long>(length())); }
    // Moves the caret a character, a line (keeping its place across, to the
    // start or end from the first or last line), or to the start or end of its
    // line. Extending (shift) keeps the anchor; otherwise the selection goes, and
    // left or right from a selection stops at its edge.
    enum class CaretMove { Left, Right, Up, Down, Home, End };
    void moveCaret(CaretMove m, bool extend = false);
    // The caret at the character boundary nearest a point in the field's
    // coordinates (a press; extending, a drag from the press).
    void placeCaretAt(double x, double y, bool extend = false);

    // Typing into an input field at the caret, in place of the selection:
    // dispatches TEXT_INPUT (cancelable, with the text as typed); when text went
    // in (after dropping line breaks in a single-line field, restrict, and
    // maxChars counting the text that stays) the caret follows it, in view, and
    // CHANGE is dispatched. Returns what was inserted; a dynamic field takes
    // nothing. Text set from code dispatches no CHANGE.
    std::string typeText(std::string_view text);
    // The text as typing `typed` would leave it before restrict and maxChars
    // (what a TEXT_INPUT listener judges).
    std::string textAfterTyping(std::string_view typed) const;
    // Backspace and delete: the selection, else the character before or after
    // the caret (dispatches CHANGE when something was deleted).
    void backspace();
    void deleteForward();
    // The clipboard (rt/Clipboard.h). Copy and cut take the selection; a
    // password never leaves the field. Paste types the clipboard's text, so it
    // meets TEXT_INPUT, restrict and maxChars as typing does. Each returns what
    // it moved ("" for nothing).
    std::string copy() const;
    std::string cut();
    std::string paste();

    // The input method's composition: shown at the caret, underlined, while it
    // is composed, with the caret `cursor` characters into it (-1: at its end);
    // it is no part of text(). A composition replaces the selection as typing
    // does; the committed text arrives as typing, which ends the composition, as
    // does any other edit, a move or the focus leaving. A password shows none.
    void setComposition(std::string_view utf8, int cursor = -1);
    std::string composition() const;
    bool composing() const { return !composition_.empty() && !password_; }

    // The caret blinks on the loop's clock: shown for kBlinkMs, hidden as long,
    // from the last edit, move or focus. Shown only in the focused input field
    // and where nothing is selected.
    static constexpr double kBlinkMs = 500;
    bool caretShown() const;
    void restartBlink();
    // The caret's line as drawn, in the field's coordinates (after scrolling).
    Rect caretBounds() const;

    // Advance of each code unit as shown and laid out, in pixels.
    const std::vector<double>& advances() const;
    // Renewed whenever the laid-out text may look different (text, runs and their
    // formats, password display, wrapping, the box, a new layout): a number no
    // field has had before, so what is kept under it belongs to this field as it is.
    uint64_t revision() const { return revision_; }

    // A new box lays the text out again (and auto-size fits it once more).
    void setBox(Rect r) override;
    Rect localBounds() const override;

  private:
    void relayout() const;
    void applyAutoSize();
    // After the text or its format changed: drops the layout, fits, redraws.
    void contentChanged();
    void replaceContent(std::u16string text, std::vector<TextRun> runs);
    void insertAtEnd(std::u16string_view add);
    // Replaces code units [b, e) with add in the default format, runs kept around.
    void replaceRange(size_t b, size_t e, std::u16string_view add);
    // Deletes [b, e) of an input field as the player does (CHANGE).
    void deleteRange(size_t b, size_t e);
    void edited();
    void caretMoved();
    void caretToEnd();
    void dropComposition();
    std::vector<TextRun> shownRunsOf() const;
    void scrollToCaret();
    std::u16string shown16() const;
    size_t toShown(size_t index) const;
    size_t shownCaret() const;
    size_t lineOf(size_t shownIndex) const;
    double shownX(size_t shownIndex) const;
    size_t nearestOnLine(size_t line, double x) const;
    size_t prevChar(size_t i) const;
    size_t nextChar(size_t i) const;
    double lineX(const Line& line) const;
    int lineAt(double y) const;

    std::string text_;
    std::u16string text16_;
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
    double leading_ = 0;
    AutoSize autoSize_ = AutoSize::None;
    int scrollV_ = 1;
    double scrollH_ = 0;
    mutable std::vector<Line> lines_;
    mutable std::vector<double> advances_; // of each code unit as shown
    mutable std::vector<TextRun> shownRuns_;
    size_t caret_ = 0, anchor_ = 0;
    std::u16string composition_;
    size_t compositionCursor_ = 0; // code units into the composition
    double blinkFrom_ = 0;
    mutable bool layoutDirty_ = true;
    mutable double layoutWidth_ = -1; // box width the layout was made for
    uint64_t revision_ = 0;
};

// Parses the HTML subset into plain text and runs, starting from a base format:
// <font color="#rrggbb" face size> (a signed size is relative), <b>, <u>, <a href>, <br> (a "\n"); tag and
// attribute names in any case, values quoted with ' or " or bare. Unknown tags are
// dropped and their text kept; a closing tag ends its latest open tag and those
// opened inside it; unclosed tags last to the end. Entities &amp; &lt; &gt; &quot;
// &apos; &nbsp; and &#N; &#xH; are decoded; anything else stays as written.
// Runs are merged when their formats are equal and never empty.
struct ParsedHtml {
    std::string text;
    std::vector<TextRun> runs;
};
ParsedHtml parseHtml(std::string_view html, const TextRun& base);
// Whether two runs have one format (their ranges aside).
bool sameFormat(const TextRun& a, const TextRun& b);
// The HTML form of text with runs (see TextField::htmlText).
std::string runsToHtml(std::u16string_view text, const std::vector<TextRun>& runs, const TextRun& base);

} // namespace rt
