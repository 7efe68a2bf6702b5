// HTML text from outside (server texts shown in fields): parsed into text and runs,
// written back, and laid out in a wrapping field.
#include "FuzzInput.h"
#include "rt/TextField.h"
#include "rt/Value.h"

namespace {

// "\r\n", "\r" and "\n" all break a line; written HTML gives each as one <br>.
std::string oneLineBreak(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string html(fuzz::text(data, size));
    const rt::TextRun base;
    const rt::ParsedHtml parsed = rt::parseHtml(html, base);
    size_t at = 0;
    for (const auto& run : parsed.runs) {
        fuzz::expect(run.begin == at && run.end > run.begin, "runs follow each other and are never empty");
        at = run.end;
    }
    fuzz::expect(parsed.runs.empty() || at == rt::utf16Length(parsed.text), "runs cover the whole text");

    const std::string written = rt::runsToHtml(rt::toUtf16(parsed.text), parsed.runs, base);
    fuzz::expect(oneLineBreak(rt::parseHtml(written, base).text) == oneLineBreak(parsed.text),
                 "written HTML reads back as the same text");

    rt::TextField field;
    field.setBox({0, 0, 120, 60});
    field.setMultiline(true);
    field.setWordWrap(true);
    field.setHtmlText(html);
    (void)field.textWidth();
    (void)field.textHeight();
    (void)field.getCharIndexAtPoint(30, 20);
    field.setScrollV(field.maxScrollV());
    field.setScrollH(field.maxScrollH());
    (void)field.charX(field.length());
    field.setAutoSize(rt::AutoSize::Center);
    field.setWordWrap(false);
    (void)field.numLines();
    (void)field.htmlText();
    return 0;
}
