/*
 * Checks the painter by building small display trees, rendering the shared stage into an image and
 * judging its pixels. No reference pictures are stored: a test counts pixels near a colour or off
 * the background, or compares two renders that must be equal or must differ. Glyph shapes depend
 * on the installed fonts, so checks on text use loose thresholds, while plain rectangles are
 * counted exactly. Time comes from a virtual clock that moves when a test advances it, which
 * settles the caret's blinking and the moment of a delayed screenshot. The last tests cover
 * fitting the view to an area and writing PNG files.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "rt/Assets.h"
#include "rt/Loop.h"
#include "rt/Painter.h"
#include "rt/PangoMetrics.h"
#include "rt/TextField.h"

using namespace rt;

namespace {

// Colours here have no alpha byte. Image pixels carry one on top, so they go through rgb() before
// they are compared with these.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// The stage is a singleton, so it is emptied both before and after each test. Its 320 by 480 size
// is what the coordinates and pixel counts below rely on.
class PainterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Loop::instance().useVirtualClock();
        Stage::instance().reset();
        Stage::instance().setSize(320, 480);
        // Needed for every test, as the metrics are process-wide and one test below takes the real
        // ones out for a while.
        Painter::useRealText();
    }
    void TearDown() override { Stage::instance().reset(); }
    Stage& stage() { return Stage::instance(); }
};

uint32_t rgb(uint32_t pixel) {
    return pixel & 0xFFFFFF;
}

// Gives the largest difference in a single channel, not a sum: 0x404040 against 0x42403D gives 3.
// Tolerances below are therefore in steps of one channel, and alpha is left out.
int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

// Pixels of a stage rectangle that stand out from its most common colour.
int inkIn(const Image& img, Rect r) {
    // Fractional edges are rounded inwards at the left and top and cut off at the right and
    // bottom, so x from 10.5 to 20.5 becomes columns 11 to 19. Clamping to the image lets a caller
    // pass a rectangle that sticks out.
    const int x0 = std::max(0, int(std::ceil(r.x))), y0 = std::max(0, int(std::ceil(r.y)));
    const int x1 = std::min(img.width, int(r.x + r.width)), y1 = std::min(img.height, int(r.y + r.height));
    std::map<uint32_t, int> counts;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            ++counts[rgb(img.at(x, y))];
    // A rectangle without a single pixel in the image has no ink. Without this return, the search
    // below would dereference the end of an empty map.
    if (counts.empty()) return 0;
    // The background is found by counting, so a caller needs no knowledge of the fill behind a
    // text. On a tie the lowest colour value wins, as the map is ordered by colour and max_element
    // keeps the first maximum.
    uint32_t ground = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                      })->first;
    int ink = 0;
    // A second pass is needed because the background is known only after all pixels are counted.
    // The threshold of 40 keeps faint edge smoothing from counting as ink.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (channelDistance(rgb(img.at(x, y)), ground) > 40) ++ink;
    return ink;
}

// Pixels near a colour anywhere in a rectangle.
int pixelsOf(const Image& img, uint32_t color, Rect r = {0, 0, 1e9, 1e9}) {
    int n = 0;
    // The default rectangle reaches to 1e9, which still fits an int, and is cut down to the image
    // here. The tolerance of 60 takes in slightly blended edge pixels.
    for (int y = std::max(0, int(r.y)); y < std::min(img.height, int(r.y + r.height)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(img.width, int(r.x + r.width)); ++x)
            if (channelDistance(rgb(img.at(x, y)), color) < 60) ++n;
    return n;
}

// Horizontal extent [first, last] of the ink in a rectangle, or {-1, -1}.
std::pair<int, int> inkColumns(const Image& img, Rect r, uint32_t ground) {
    int first = -1, last = -1;
    // Unlike the two counters above, this does not clamp, so the rectangle has to lie within the
    // image. It needs the background from its caller.
    for (int x = int(r.x); x < int(r.x + r.width); ++x)
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            if (channelDistance(rgb(img.at(x, y)), ground) > 40) {
                // Columns are visited from left to right: the first one with ink fixes the start
                // and each later one moves the end. One pixel settles a column, hence the break.
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The position goes into moveTo and the box starts at zero, so charX() of such a field is relative
// to its left edge and tests add box.x to get a stage column.
std::shared_ptr<TextField> field(std::string name, Rect box, std::string text, uint32_t color = kWhite) {
    auto f = std::make_shared<TextField>();
    f->setName(std::move(name));
    f->setTextColor(color);
    f->moveTo(box.x, box.y);
    f->setBox({0, 0, box.width, box.height});
    f->setText(std::move(text));
    return f;
}

// An empty label is a case of its own: the button then shows its instance name, or just its box
// when that is missing too.
std::shared_ptr<SimpleButton> button(std::string name, std::string label, Rect box) {
    auto b = std::make_shared<SimpleButton>();
    b->setName(std::move(name));
    b->setLabel(std::move(label));
    b->moveTo(box.x, box.y);
    b->setBox({0, 0, box.width, box.height});
    return b;
}

// The fill's alpha is separate from the alpha of the shape as an object, so a test can set either
// one or both.
std::shared_ptr<Shape> filled(Rect r, uint32_t color, double alpha = 1) {
    auto s = std::make_shared<Shape>();
    s->graphics.beginFill(color, alpha);
    s->graphics.drawRect(r.x, r.y, r.width, r.height);
    return s;
}

// The account login screen: from the catalogue when it has one, else as it will look.
std::shared_ptr<DisplayObjectContainer> loginScreen() {
    Assets::instance().loadDirectory(Assets::defaultDirectory());
    if (Assets::instance().has("LoginUi"))
        return Assets::instance().createAs<DisplayObjectContainer>("LoginUi");
    auto ui = std::make_shared<MovieClip>();
    ui->setClassName("LoginUi");
    ui->setBox({0, 0, 320, 480});
    ui->addChild(filled({0, 0, 320, 480}, 0x1B2430));
    auto panel = std::make_shared<MovieClip>();
    panel->setClassName("LoginPanel");
    panel->moveTo(30, 110);
    panel->setBox({0, 0, 260, 250});
    ui->addChild(panel);
    auto title = field("txt_title", {0, 10, 260, 24}, "账号登录");
    title->setAlign(TextAlign::Center);
    title->setFontSize(16);
    panel->addChild(title);
    panel->addChild(field("lbl_zh", {10, 50, 60, 22}, "账号"));
    panel->addChild(field("lbl_mm", {10, 90, 60, 22}, "密码"));
    auto account = field("txt_zh", {70, 50, 170, 22}, "", 0x000000);
    account->setType(TextType::Input);
    account->setMaxChars(16);
    panel->addChild(account);
    auto password = field("txt_mm", {70, 90, 170, 22}, "", 0x000000);
    password->setType(TextType::Input);
    password->setDisplayAsPassword(true);
    panel->addChild(password);
    panel->addChild(button("btn_login", "登录", {20, 150, 100, 34}));
    // Left without a label, so that the screen also has a button whose ink must come from its
    // name.
    panel->addChild(button("btn_reg", "", {140, 150, 100, 34}));
    auto note = field("txt_note", {10, 200, 240, 40}, "");
    note->setWordWrap(true);
    note->setHtmlText("<font color=\"#ff0000\">提示</font>: 请输入<b>账号</b>和<u>密码</u>");
    panel->addChild(note);
    return ui;
}

// Visits an object before its children, and the children in list order, so the root itself is
// passed to fn as well.
void forEach(DisplayObject& o, const std::function<void(DisplayObject&)>& fn) {
    fn(o);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o))
        for (const auto& k : c->children())
            forEach(*k, fn);
}

} // namespace

TEST_F(PainterTest, LoginScreenDrawsInkInEveryFieldAndButton) {
    auto ui = loginScreen();
    ASSERT_TRUE(ui);
    stage().addChild(ui);
    // Raw pointers are enough, as ui holds the tree until the test ends and nothing is taken out
    // of it.
    std::vector<TextField*> fields;
    std::vector<SimpleButton*> buttons;
    forEach(*ui, [&](DisplayObject& o) {
        if (o.kind() == Kind::Text) fields.push_back(static_cast<TextField*>(&o));
        if (o.kind() == Kind::Button) buttons.push_back(static_cast<SimpleButton*>(&o));
    });
    // Without these two checks an empty screen would pass, since the loops below would have
    // nothing to look at.
    ASSERT_FALSE(fields.empty());
    ASSERT_FALSE(buttons.empty());
    // Every field shows what it holds: an input empty of text draws only its box.
    for (TextField* f : fields) {
        if (!f->text().empty()) continue;
        // Inputs are filled the way a user would, by typing. Other empty fields get their own name
        // as text, so a failure on screen can be told by field.
        if (f->isInput())
            f->typeText(f->displayAsPassword() ? "secret" : "player01");
        else
            f->setText(f->name());
    }

    const Image img = Painter::renderStage();
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 480);
    for (TextField* f : fields) {
        // Bounds relative to nullptr are in stage coordinates, which are also the image's pixels
        // here. The inset of one pixel keeps a field's border from counting as ink; buttons get
        // two.
        Rect b = f->getBounds(nullptr);
        EXPECT_GT(inkIn(img, {b.x + 1, b.y + 1, b.width - 2, b.height - 2}), 10) << f->name();
    }
    for (SimpleButton* b : buttons) {
        Rect r = b->getBounds(nullptr);
        EXPECT_GT(inkIn(img, {r.x + 2, r.y + 2, r.width - 4, r.height - 4}), 10) << b->name();
    }

    const auto path = std::filesystem::path(::testing::TempDir()) / "PainterLogin.png";
    std::string error;
    ASSERT_TRUE(Painter::renderPng(stage(), path.string(), &error)) << error;
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG file starts with a byte that is not text, followed by the letters P, N and G, hence
    // the offset of one.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

TEST_F(PainterTest, UnseenObjectsDrawNothing) {
    struct Case {
        const char* what;
        std::function<void(Shape&)> change;
    };
    // The first case changes nothing and is the control: it proves that the red square is found
    // when it is drawn, so a count of zero in the others means something.
    const std::vector<Case> cases = {
        {"shown", [](Shape&) {}},
        {"hidden", [](Shape& s) { s.setVisible(false); }},
        {"transparent", [](Shape& s) { s.setAlpha(0); }},
        {"flat", [](Shape& s) { s.setScaleX(0); }},
        {"a mask",
         [](Shape& s) {
             // The square disappears because it serves as the mask of another object. That other
             // shape is empty, so it adds no pixels of its own.
             auto other = std::make_shared<Shape>();
             Stage::instance().addChild(other);
             other->setMask(s.self());
         }},
    };
    for (const auto& c : cases) {
        stage().reset();
        auto s = filled({10, 10, 50, 50}, kRed);
        stage().addChild(s);
        c.change(*s);
        const Image img = Painter::renderStage();
        // Compares two truth values: red is present exactly in the case named "shown".
        EXPECT_EQ(pixelsOf(img, kRed) > 0, std::string(c.what) == "shown") << c.what;
    }
    stage().reset();
    EXPECT_EQ(inkIn(Painter::renderStage(), {0, 0, 320, 480}), 0);
}

// Works with rectangles on whole pixels, so areas can be compared exactly. The four groups stand
// apart on the stage and do not blend with each other.
TEST_F(PainterTest, TransformAlphaAndMaskApply) {
    auto holder = std::make_shared<Sprite>();
    holder->moveTo(100, 50);
    // The 10 by 10 square becomes 20 by 30 at (100, 50), which gives the 600 red pixels expected
    // below.
    holder->setScaleX(2);
    holder->setScaleY(3);
    holder->addChild(filled({0, 0, 10, 10}, kRed));
    stage().addChild(holder);
    auto faded = filled({0, 0, 20, 20}, kWhite);
    faded->moveTo(10, 200);
    faded->setAlpha(0.5);
    stage().addChild(faded);
    auto masked = filled({0, 0, 100, 100}, kBlue);
    masked->moveTo(150, 300);
    auto mask = filled({0, 0, 20, 20}, 0);
    // The mask lies wholly inside the blue square, which spans x 150 to 250 and y 300 to 400, so
    // exactly its own 20 by 20 pixels of blue remain.
    mask->moveTo(190, 340);
    stage().addChild(masked);
    stage().addChild(mask);
    masked->setMask(mask);

    // Alpha multiplies down the tree.
    auto dim = std::make_shared<Sprite>();
    dim->moveTo(10, 400);
    dim->setAlpha(0.5);
    // The sprite's 0.5 times the fill's 0.5 leaves a quarter of white over black: 255 / 4 is about
    // 64, or 0x40. The tolerance of 2 below allows for rounding at each step.
    auto dimmer = filled({0, 0, 20, 20}, kWhite, 0.5);
    dim->addChild(dimmer);
    stage().addChild(dim);

    const Image img = Painter::renderStage();
    EXPECT_LE(channelDistance(rgb(img.at(15, 405)), 0x404040), 2);
    // The count over the whole image and the count in the expected rectangle must be the same
    // number, so no red lies outside it. The blue pair works alike.
    EXPECT_EQ(pixelsOf(img, kRed), 20 * 30);
    EXPECT_EQ(pixelsOf(img, kRed, {100, 50, 20, 30}), 20 * 30);
    EXPECT_LE(channelDistance(rgb(img.at(15, 205)), 0x808080), 2);
    EXPECT_EQ(pixelsOf(img, kBlue), 20 * 20);
    EXPECT_EQ(pixelsOf(img, kBlue, {190, 340, 20, 20}), 20 * 20);
}

TEST_F(PainterTest, ClipsAndButtonsAreFramedWithTheirNames) {
    // A clip with no children and no instance name, so the class name is all it has to show.
    auto emptyClip = std::make_shared<MovieClip>();
    emptyClip->setClassName("ListRowSkin");
    emptyClip->setBox({0, 0, 120, 40});
    emptyClip->moveTo(10, 10);
    stage().addChild(emptyClip);
    auto named = button("btn_go", "", {10, 100, 120, 40});
    stage().addChild(named);
    // With no label, no instance name and no class name set, there is no text the painter could
    // fall back on.
    auto bare = std::make_shared<SimpleButton>();
    bare->setBox({0, 0, 120, 40});
    bare->moveTo(10, 200);
    stage().addChild(bare);
    // A row's tap area under its own texts: the name would only get in their way.
    auto row = button("btn_row", "", {150, 10, 160, 40});
    stage().addChild(row);
    auto over = filled({0, 0, 20, 20}, kRed);
    over->moveTo(280, 20);
    stage().addChild(over);
    auto head = std::make_shared<MovieClip>();
    head->setClassName("RoleHead");
    auto picture = std::make_shared<Bitmap>(std::make_shared<BitmapData>(120, 40));
    // The head has no art and is never put on the stage. Its class name can reach the picture only
    // through the bitmap data.
    picture->bitmapData()->draw(*head);
    picture->moveTo(10, 300);
    stage().addChild(picture);

    const Image img = Painter::renderStage();
    // A frame on the edge; the class name, the instance name inside.
    EXPECT_NE(rgb(img.at(60, 10)), 0u);
    // The inset of two pixels leaves the frame out, so the ink counted in this and the next checks
    // is that of the name.
    EXPECT_GT(inkIn(img, {12, 12, 116, 36}), 10);
    EXPECT_GT(inkIn(img, {12, 102, 116, 36}), 10);
    // Nothing to show on an unnamed button: only its box.
    EXPECT_EQ(inkIn(img, {12, 202, 116, 36}), 0);
    // The strip ends at x 272, short of the red square that starts at 280, so a name written in
    // the free part of the row would be noticed.
    EXPECT_EQ(inkIn(img, {152, 12, 120, 36}), 0);
    // A bitmap names what was drawn into it.
    EXPECT_GT(inkIn(img, {12, 302, 116, 36}), 10);
}

TEST_F(PainterTest, TextShowsRunsColoursAndUnderline) {
    auto f = field("t", {10, 10, 300, 30}, "");
    f->setHtmlText("<font color=\"#ff0000\">红色 red</font> <font color=\"#0000ff\"><u>blue</u></font>");
    stage().addChild(f);
    const Image img = Painter::renderStage();
    EXPECT_GT(pixelsOf(img, kRed), 20);
    EXPECT_GT(pixelsOf(img, kBlue), 20);
    // The underline: a blue row below the baseline as long as the word.
    const double baseline = 10 + TextField::kGutter + PangoMetrics::shared().ascent(12, false);
    double wordWidth = 0;
    for (double a : PangoMetrics::shared().advances(u"blue", 12, false))
        wordWidth += a;
    int longest = 0;
    // Looks at four rows from the baseline down and keeps the one with the most blue, as the exact
    // row and thickness of the underline depend on the font.
    for (int y = int(baseline); y < int(baseline) + 4; ++y) {
        int run = 0;
        for (int x = 0; x < 320; ++x) {
            const uint32_t p = img.at(x, y);
            // Accepts a dimmed blue, since a thin line may be smoothed over two rows, and refuses
            // pixels with much red in them. The count takes the whole row, gaps included.
            if ((p & 0xFF) > 90 && ((p >> 16) & 0xFF) < 60) ++run;
        }
        longest = std::max(longest, run);
    }
    // A fifth of the word's width may be missing, which allows for faint ends; the feet of four
    // letters would not reach that far.
    EXPECT_GE(longest, int(wordWidth * 0.8));
}

TEST_F(PainterTest, AlignmentPlacesTheLineWithinTheBox) {
    struct Case {
        TextAlign align;
        // With a box 300 wide, centred text for example has to lie between columns 90 and 210.
        double left, right; // where the ink may lie, as parts of the box
    };
    for (const Case& c : std::vector<Case>{
             {TextAlign::Left, 0, 0.4}, {TextAlign::Center, 0.3, 0.7}, {TextAlign::Right, 0.6, 1.0}}) {
        stage().reset();
        auto f = field("t", {0, 0, 300, 30}, "Hello 你好");
        f->setAlign(c.align);
        stage().addChild(f);
        auto [first, last] = inkColumns(Painter::renderStage(), {0, 0, 300, 30}, 0);
        EXPECT_GE(first, c.left * 300) << int(c.align);
        EXPECT_LE(last, c.right * 300) << int(c.align);
        // What is drawn spans what the field measures.
        EXPECT_NEAR(last - first + 1, f->textWidth(), 3) << int(c.align);
        // The field sits at x 0, so charX(0) can be compared with an image column as it is.
        EXPECT_NEAR(first, f->charX(0), 2) << int(c.align);
    }
}

TEST_F(PainterTest, ScrolledFieldShowsItsLaterLines) {
    auto scrolled = field("a", {10, 10, 100, 40}, "one\ntwo\nthree\nfour\nfive");
    scrolled->setMultiline(true);
    scrolled->setScrollV(3);
    // Line numbers start at 1, so 3 puts "three" at the top. The check makes sure the value was
    // taken and not limited to a smaller one, which would make the comparison pointless.
    ASSERT_EQ(scrolled->scrollV(), 3);
    // Same box and place as the scrolled field, so its picture must match pixel for pixel.
    auto rest = field("b", {10, 10, 100, 40}, "three\nfour\nfive");
    rest->setMultiline(true);

    stage().addChild(scrolled);
    const Image a = Painter::renderStage();
    stage().reset();
    stage().addChild(rest);
    const Image b = Painter::renderStage();
    // Two blank pictures would be equal as well, so the text has to be there first.
    EXPECT_GT(inkIn(a, {10, 10, 100, 40}), 10);
    EXPECT_EQ(a.pixels, b.pixels);

    // Scrolled sideways to the end, the first half of the line leaves the box.
    stage().reset();
    auto wide = field("h", {10, 100, 100, 24}, "");
    wide->setHtmlText("<font color=\"#ff0000\">红红红红红红红红</font>白白白白白白白白");
    stage().addChild(wide);
    EXPECT_GT(pixelsOf(Painter::renderStage(), kRed), 20);
    wide->setScrollH(wide->maxScrollH());
    // Proves that the line is wider than the box; otherwise nothing would scroll and the checks
    // after it would say nothing about scrolling.
    ASSERT_GT(wide->scrollH(), 0);
    const Image h = Painter::renderStage();
    EXPECT_EQ(pixelsOf(h, kRed, {13, 100, 97, 24}), 0); // past the last red glyph's edge
    EXPECT_GT(pixelsOf(h, kWhite), 20);
}

TEST_F(PainterTest, WrappedTextFillsSeveralLinesAndPasswordsShowDots) {
    auto wrapped = field("w", {10, 10, 80, 100}, "many words that do not fit on one line");
    wrapped->setWordWrap(true);
    // More than two lines, so that lines in the middle are looked at and not just a first and a
    // last one.
    ASSERT_GT(wrapped->numLines(), 2);
    stage().addChild(wrapped);
    const Image img = Painter::renderStage();
    for (int i = 0; i < wrapped->numLines(); ++i) {
        const auto& line = wrapped->lines()[i];
        // A line's y counts from the top of the text area, so the field's own 10 and the gutter
        // are added to reach the stage.
        EXPECT_GT(inkIn(img, {10, 10 + TextField::kGutter + line.y, 80, line.height}), 5) << "line " << i;
    }

    stage().reset();
    auto plain = field("p", {10, 10, 200, 24}, "abcd");
    stage().addChild(plain);
    const Image shown = Painter::renderStage();
    // The same field is changed between two renders, so the second also shows that a picture kept
    // from the first is not used again.
    plain->setDisplayAsPassword(true);
    const Image hidden = Painter::renderStage();
    EXPECT_GT(inkIn(hidden, {10, 10, 200, 24}), 10);
    EXPECT_NE(shown.pixels, hidden.pixels);
}

// The box around the pixels where two pictures differ (empty when none do).
Rect differing(const Image& a, const Image& b) {
    // The limits start inside out, so the first differing pixel sets all four. If x1 is still -1
    // afterwards, none was found. Both pictures must have the same size.
    int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    // The limits are inclusive, hence the 1 added: a single pixel at (5, 7) gives {5, 7, 1, 1}.
    return {double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
}

TEST_F(PainterTest, TheFocusedFieldShowsItsSelectionAndComposition) {
    auto f = field("t", {10, 10, 200, 24}, "abcdef");
    f->setType(TextType::Input);
    stage().addChild(f);
    stage().setFocus(f.get());
    Loop::instance().advance(TextField::kBlinkMs); // the caret hidden in each picture
    const Image plain = Painter::renderStage();

    // The selection: a band behind the selected characters only.
    f->setSelection(1, 3);
    // The selection is the one thing that changed, so the box around the differences is the band
    // itself. A caret in either picture would distort it.
    const Rect band = differing(plain, Painter::renderStage());
    EXPECT_NEAR(band.x, 10 + f->charX(1), 1);
    // The end index is exclusive: 1 to 3 covers "b" and "c", and the band ends where the character
    // at index 3 begins.
    EXPECT_NEAR(band.x + band.width, 10 + f->charX(3), 1);
    stage().setFocus(nullptr); // an unfocused field shows none
    // The plain picture was taken with focus, so equality also means that focus adds nothing else
    // to the picture while the caret is hidden.
    EXPECT_EQ(Painter::renderStage().pixels, plain.pixels);

    // A composition is drawn where the text will go, underlined: as the same text
    // committed, but for a line under it.
    stage().setFocus(f.get());
    f->setText("ab");
    f->setComposition("cd");
    const Rect composed = f->getBounds(nullptr);
    Loop::instance().advance(TextField::kBlinkMs);
    const Image composing = Painter::renderStage();
    // Committing the same two letters leaves both pictures with "abcd", so the underline is the
    // difference that remains.
    f->typeText("cd");
    Loop::instance().advance(TextField::kBlinkMs);
    const Rect line = differing(composing, Painter::renderStage());
    ASSERT_GT(line.width, 0);
    // The line must stay under "cd", the characters at index 2 and 3, and not run on below the
    // "ab" that was already there.
    EXPECT_GE(line.x, 10 + f->charX(2) - 1);
    EXPECT_LE(line.x + line.width, 10 + f->charX(4) + 1);
    EXPECT_LE(line.height, 3);
    EXPECT_GT(line.y, composed.y + 8); // under the letters, not through them
}

TEST_F(PainterTest, RealMetricsMeasureWhatIsDrawn) {
    // Compares addresses: the metrics in use must be the very object the painter draws with, not
    // another one that happens to measure alike.
    EXPECT_EQ(&TextMetrics::current(), &PangoMetrics::shared());
    TextMetrics::install(nullptr);
    auto early = field("e", {0, 0, 200, 30}, "iiii");
    stage().addChild(early);
    // Four characters of 6 each. Asking for the width here also makes the field lay itself out
    // before the metrics are switched.
    EXPECT_DOUBLE_EQ(early->textWidth(), 24); // the deterministic metrics
    Painter::useRealText();
    // A field laid out before the switch measures with the fonts from then on.
    EXPECT_NE(early->textWidth(), 24);

    auto adv = PangoMetrics::shared().advances(u"iW中\n\U0001F600", 12, false);
    // One advance per UTF-16 unit, not per character: three letters and signs, the line break, and
    // two units for the emoji make 6.
    ASSERT_EQ(adv.size(), 6u);
    EXPECT_LT(adv[0], adv[1]);
    EXPECT_GT(adv[2], adv[0]);
    // A line break keeps its place in the list, so indices still match the text, but takes no
    // width.
    EXPECT_EQ(adv[3], 0);
    EXPECT_EQ(adv[5], 0); // the second half of a surrogate pair
    EXPECT_GE(PangoMetrics::shared().lineHeight(12), 12);
    EXPECT_GT(PangoMetrics::shared().advances(u"WWW", 12, true)[0], 0);
}

TEST_F(PainterTest, DigitClipsDrawTheGlyphTheirFrameNames) {
    Assets::instance().loadDirectory(Assets::defaultDirectory());
    const std::vector<std::string> all = {"0", "1", "2", "3", "4", "5", "6",
                                          "7", "8", "9", "/", "%", "+", "-"};
    // These two classes are tested without the percent and plus signs.
    const std::vector<std::string> numbers = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "/", "-"};
    struct Digits {
        const char* digitClass;
        // Joined with the glyph to make the frame's label: "_7" in some classes, "f7" in others.
        std::string label; // before the glyph in each frame's label
        const std::vector<std::string>& glyphs;
    };
    for (const auto& [digitClass, label, glyphs] :
         {Digits{"bai_number", "_", all}, Digits{"cheng_number", "_", all}, Digits{"hong_number", "_", all},
          Digits{"ovra_09", "_", all}, Digits{"NumberMc", "f", numbers}, Digits{"NumberMc2", "f", numbers}}) {
        auto sample = Assets::instance().createAs<MovieClip>(digitClass);
        ASSERT_TRUE(sample) << digitClass;
        // The expected colour is read from the art's first fill, so the test does not depend on
        // the colours in the catalogue. The cast requires the clip's first child to be a shape.
        const uint32_t art = static_cast<Shape&>(*sample->getChildAt(0)).graphics.fills.at(0).color;
        std::vector<std::vector<uint32_t>> seen;
        for (const auto& g : glyphs) {
            stage().reset();
            auto clip = Assets::instance().createAs<MovieClip>(digitClass);
            // The view points into a temporary string, which lives until the end of this
            // statement.
            clip->gotoAndStop(std::string_view(label + g));
            // At twice the art's size, as a placed glyph row may be.
            clip->setScaleX(2);
            clip->setScaleY(2);
            clip->moveTo(10, 10);
            stage().addChild(clip);
            const Image img = Painter::renderStage();
            const Rect r = clip->getBounds(nullptr);
            const double area = r.width * r.height;
            // Some of the box in the art's colour: a glyph, not a box.
            const int ink = pixelsOf(img, art, r);
            // Between 3 and 50 percent of the box has to be in the art's colour: less would be an
            // empty frame, and a filled rectangle would come close to 100.
            EXPECT_GT(ink, area * 0.03) << digitClass << " " << g;
            EXPECT_LT(ink, area * 0.5) << digitClass << " " << g;
            // Nothing may spill to the right of the clip. The rectangle goes past the image's
            // edge, and pixelsOf cuts it down.
            EXPECT_EQ(pixelsOf(img, art, {r.x + r.width, 0, 320, 480}), 0) << digitClass << " " << g;
            std::vector<uint32_t> box;
            for (int y = int(r.y); y < int(r.y + r.height); ++y)
                for (int x = int(r.x); x < int(r.x + r.width); ++x)
                    box.push_back(img.at(x, y));
            // Each glyph is compared with every earlier one of its class. The boxes are stored in
            // the order of glyphs, so k finds the name for the message.
            for (size_t k = 0; k < seen.size(); ++k)
                EXPECT_NE(seen[k], box) << digitClass << ": " << glyphs[k] << " and " << g << " look alike";
            seen.push_back(std::move(box));
        }
    }
    // A clip with other labels too is no digit clip: its art shows.
    stage().reset();
    auto state = std::make_shared<MovieClip>();
    state->setTotalFrames(2);
    state->addLabel("_1", 1);
    // "_1" alone would fit a digit clip; this label is what breaks the pattern, so all 11 by 16
    // pixels of art must be there.
    state->addLabel("open", 2);
    state->addChild(filled({0, 0, 11, 16}, kWhite));
    stage().addChild(state);
    EXPECT_EQ(pixelsOf(Painter::renderStage(), kWhite), 11 * 16);
}

TEST_F(PainterTest, AChangeRedrawsWhatItChanged) {
    // Each change drawn after a picture was painted (and kept) gives the picture
    // of the same change made before anything was painted.
    struct Case {
        const char* what;
        std::function<void(MovieClip&, TextField&, SimpleButton&)> change;
    };
    const std::vector<Case> cases = {
        {"text", [](MovieClip&, TextField& f, SimpleButton&) { f.setText("二三 456"); }},
        {"html", [](MovieClip&, TextField& f, SimpleButton&) { f.setHtmlText("<u>一</u><b>23</b> 4"); }},
        {"appended", [](MovieClip&, TextField& f, SimpleButton&) { f.appendText(" 99"); }},
        {"size", [](MovieClip&, TextField& f, SimpleButton&) { f.setFontSize(18); }},
        {"colour",
         [](MovieClip&, TextField& f, SimpleButton&) {
             TextFormat red;
             red.color = kRed;
             f.setTextFormat(red, 1, 3);
         }},
        {"bold", [](MovieClip&, TextField& f, SimpleButton&) { f.setBold(true); }},
        {"wrap width", [](MovieClip&, TextField& f, SimpleButton&) { f.setWidth(40); }},
        {"password", [](MovieClip&, TextField& f, SimpleButton&) { f.setDisplayAsPassword(true); }},
        {"alignment", [](MovieClip&, TextField& f, SimpleButton&) { f.setAlign(TextAlign::Right); }},
        {"alpha", [](MovieClip& c, TextField&, SimpleButton&) { c.setAlpha(0.4); }},
        {"field alpha", [](MovieClip&, TextField& f, SimpleButton&) { f.setAlpha(0.3); }},
        {"caption", [](MovieClip&, TextField&, SimpleButton& b) { b.setLabel("取消"); }},
        {"button size",
         [](MovieClip&, TextField&, SimpleButton& b) {
             b.setBox({0, 0, 40, 20});
         }},
    };
    // Builds the same scene anew on each call. With paintFirst the change meets whatever the first
    // render kept; without it there is nothing kept from these objects.
    auto scene = [&](bool paintFirst, const Case* c) {
        stage().reset();
        auto clip = std::make_shared<MovieClip>();
        clip->moveTo(20, 20);
        clip->setBox({0, 0, 200, 120});
        auto f = field("t", {4, 4, 120, 60}, "一 123 长的文字 abc");
        // Wrapping is on so that the narrower width in one of the cases breaks the lines anew.
        f->setWordWrap(true);
        clip->addChild(f);
        auto b = button("b", "确定", {4, 80, 80, 26});
        clip->addChild(b);
        stage().addChild(clip);
        if (paintFirst) Painter::renderStage();
        if (c) c->change(*clip, *f, *b);
        return Painter::renderStage();
    };
    const Image before = scene(false, nullptr);
    for (const Case& c : cases) {
        const Image changed = scene(true, &c);
        // Shows that the change is visible at all. Without this, a change with no effect would
        // pass the comparison that follows.
        EXPECT_NE(changed.pixels, before.pixels) << c.what;
        EXPECT_EQ(changed.pixels, scene(false, &c).pixels) << c.what;
    }
}

// A plain TEST without the fixture, as fitView depends on its arguments and needs no stage.
TEST(PainterFit, ScalesUniformlyAndCentres) {
    struct Case {
        double areaW, areaH, scale, offsetX, offsetY;
    };
    for (const Case& c : std::vector<Case>{{320, 480, 1, 0, 0},
                                           {640, 480, 1, 160, 0},
                                           {320, 960, 1, 0, 240},
                                           {960, 960, 2, 160, 0},
                                           {160, 480, 0.5, 0, 120}}) {
        // The scale is the smaller of the two ratios and the leftover is split evenly. For 160 by
        // 480 the ratios are 0.5 and 1, so the view is 240 high and 120 remain above and below.
        ViewFit fit = fitView(320, 480, c.areaW, c.areaH);
        EXPECT_DOUBLE_EQ(fit.scale, c.scale) << c.areaW << "x" << c.areaH;
        EXPECT_DOUBLE_EQ(fit.offsetX, c.offsetX) << c.areaW << "x" << c.areaH;
        EXPECT_DOUBLE_EQ(fit.offsetY, c.offsetY) << c.areaW << "x" << c.areaH;
        // Going to the area and back has to return the same point, so a click lands on what is
        // drawn there.
        Point p = fit.toView(fit.toArea({10, 20}));
        EXPECT_NEAR(p.x, 10, 1e-9);
        EXPECT_NEAR(p.y, 20, 1e-9);
    }
}

TEST_F(PainterTest, ScreenshotWritesTheStageAfterTheDelayAndQuits) {
    stage().addChild(filled({0, 0, 50, 50}, kRed));
    const auto path = std::filesystem::path(::testing::TempDir()) / "PainterShot.png";
    // A file left by an earlier run would make the check before the delay fail.
    std::filesystem::remove(path);
    // An empty path is refused and must schedule nothing: a quit after 100 ms would show up in the
    // check at 499 ms.
    EXPECT_FALSE(screenshotAfter("", 100));
    ASSERT_TRUE(screenshotAfter(path.string(), 500));
    // Stops one millisecond short of the delay, and the single step below then crosses it, so the
    // exact moment is tested.
    Loop::instance().advance(499);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(Loop::instance().quitting());
    Loop::instance().advance(1);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(Loop::instance().quitting());
    EXPECT_EQ(Loop::instance().quitCode(), 0);
}

// A written PNG reads back as the image: opaque pixels as they are, translucent
// ones with their colour no longer multiplied by their alpha.
TEST_F(PainterTest, AWrittenPngReadsBackAsTheImage) {
    struct Case {
        const char* what;
        std::vector<uint32_t> pixels; // premultiplied 0xAARRGGBB
        std::vector<uint8_t> rgba;
    };
    // Unmultiplying divides by alpha and rounds: in 0x80402010 the red 64 becomes 64 * 255 / 128 =
    // 127.5, written as 128. A pixel with alpha 0 comes out as four zeros, and 0x01010101 as full
    // white with alpha 1.
    const std::vector<Case> cases = {
        {"opaque",
         {0xFF102030, 0xFFFFFFFF, 0xFF000000, 0xFFA0B0C0},
         {0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0xA0, 0xB0, 0xC0, 0xFF}},
        {"translucent",
         {0xFF102030, 0x80402010, 0x00000000, 0x01010101},
         {0x10, 0x20, 0x30, 0xFF, 128, 64, 32, 128, 0, 0, 0, 0, 255, 255, 255, 1}},
    };
    for (const auto& c : cases) {
        const auto path = std::filesystem::path(::testing::TempDir()) / (std::string(c.what) + ".png");
        std::string error;
        ASSERT_TRUE(Painter::writePng(Image{2, 2, c.pixels}, path.string(), &error))
            << c.what << ": " << error;
        png_image png{};
        // libpng's simplified interface wants the structure zeroed and the version set before the
        // first call.
        png.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&png, path.c_str())) << c.what << ": " << png.message;
        // Set between the two read calls, so that libpng converts to four bytes a pixel.
        // PNG_IMAGE_SIZE below uses this format too: 2 by 2 pixels make 16 bytes.
        png.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> read(PNG_IMAGE_SIZE(png));
        ASSERT_TRUE(png_image_finish_read(&png, nullptr, read.data(), 0, nullptr)) << c.what;
        EXPECT_EQ(png.width, 2u) << c.what;
        EXPECT_EQ(png.height, 2u) << c.what;
        EXPECT_EQ(read, c.rgba) << c.what;
    }
    std::string error;
    // One pixel for a 2 by 2 image has to be refused with a message.
    EXPECT_FALSE(Painter::writePng(Image{2, 2, {0xFF000000}}, "unused.png", &error));
    EXPECT_FALSE(error.empty()) << "fewer pixels than the size";
}

TEST_F(PainterTest, ScreenshotToAnUnwritablePathQuitsWithOne) {
    // Neither parent directory is created here, so the file cannot be opened for writing.
    const auto path = std::filesystem::path(::testing::TempDir()) / "no-such-dir" / "x" / "shot.png";
    ASSERT_TRUE(screenshotAfter(path.string(), 10));
    Loop::instance().advance(10);
    // A failed write must still end the loop, or a run started for a screenshot would go on for
    // good. The exit code tells it apart from success.
    EXPECT_TRUE(Loop::instance().quitting());
    EXPECT_EQ(Loop::instance().quitCode(), 1);
    std::string error;
    EXPECT_FALSE(Painter::writePng(Image{}, path.string(), &error));
    EXPECT_FALSE(error.empty());
}
