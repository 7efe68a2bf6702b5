/*
 * Checks that catalogue documents turn into trees of display objects, and that faulty ones give a
 * list of problems instead of a failure. Everything goes through the one Assets instance, whose
 * classes, bindings and missing-child handler stay from one step to the next until replaced or
 * cleared. Loading fills the class table, create() builds a fresh tree from it, and a bound
 * factory takes the place of the plain object for its class. Later tests feed in cycles, great
 * depth and huge numbers to hold the limits.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "rt/Assets.h"
#include "rt/Domain.h"
#include "rt/JsonParse.h"
#include "rt/TextField.h"
#include "support/TempDir.h"

using namespace rt;

namespace {

// The entries differ where the tests need it: "only2" and "from2" live on part of the three
// frames, "row" takes its size from its class, and "wide" overrides the width alone. FxItem sits
// two levels below FxLogin, so a binding can be tested on a nested object too.
const char* kCatalogue = R"({"classes": {
  "FxLogin": {"width": 320, "height": 480, "frames": 3, "labels": {"a": 1, "b": 2},
    "children": [
      {"name": "bg", "kind": "shape", "width": 320, "height": 480, "color": "#102030"},
      {"name": "txt_zh", "kind": "text", "x": 10, "y": 20, "width": 120, "height": 20,
       "text": {"text": "名字", "size": 14, "color": "#FF0000", "bold": true, "align": "center",
                "input": true, "password": true, "maxChars": 16, "restrict": "0-9",
                "multiline": true, "wordWrap": true, "selectable": false, "autoSize": "left"}},
      {"name": "txt_html", "kind": "text", "width": 100, "height": 20, "text": {"html": "<b>hi</b> there"}},
      {"name": "btn_ok", "kind": "button", "label": "确定", "x": 100, "y": 300, "width": 80, "height": 30,
       "children": [{"name": "art", "kind": "shape", "width": 80, "height": 30}]},
      {"name": "pic", "kind": "bitmap", "width": 64, "height": 32, "alpha": 0.5, "visible": false},
      {"name": "tab", "frames": 2, "labels": {"on": 2}, "width": 40, "height": 20},
      {"name": "only2", "kind": "text", "frames": [2, 2]},
      {"name": "from2", "kind": "shape", "frames": [2, 3]},
      {"name": "row", "class": "FxRow", "x": 0, "y": 40},
      {"name": "wide", "class": "FxRow", "width": 500}
    ]},
  "FxRow": {"width": 320, "height": 40, "play": true, "frames": 4,
    "children": [{"name": "txt", "kind": "text", "width": 200, "height": 20, "text": {"text": "row"}},
                 {"name": "item", "class": "FxItem", "x": 5}]},
  "FxItem": {"width": 30, "height": 30, "children": [{"name": "_txt", "kind": "text"}]},
  "FxButton": {"kind": "button", "label": "go", "width": 50, "height": 20}
}})";

class AsAssets : public ::testing::Test {
  protected:
    // The handler turns a failed need() into a test failure, so a misspelt child name cannot pass
    // unnoticed as a null pointer.
    void SetUp() override {
        Assets::instance().setMissingHandler([](const std::string& where, const std::string& child) {
            ADD_FAILURE() << "missing child " << child << " in " << where;
        });
        auto problems = Assets::instance().loadJson(Json::parse(kCatalogue), "fixture");
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    Assets& assets = Assets::instance();
};

// A bound class: its children are there when built() runs.
class FxItemClass : public MovieClip {
  public:
    // Looks up its child at once, so label would stay null if this ran before the children were
    // added. The counter shows that one creation runs it once.
    void built() {
        label = need<TextField>(*this, "_txt");
        ++builds;
    }
    std::shared_ptr<TextField> label;
    int builds = 0;
};

} // namespace

TEST_F(AsAssets, CreatesEveryChildKindFromItsEntry) {
    auto ui = assets.createAs<MovieClip>("FxLogin");
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->className(), "FxLogin");
    EXPECT_EQ(ui->box(), (Rect{0, 0, 320, 480}));

    auto bg = need<Shape>(*ui, "bg");
    ASSERT_TRUE(bg);
    // A shape entry with a colour becomes a single filled rectangle of the entry's width and
    // height.
    ASSERT_EQ(bg->graphics.fills.size(), 1u);
    EXPECT_EQ(bg->graphics.fills[0].color, 0x102030u);
    EXPECT_EQ(bg->graphics.fills[0].rect, (Rect{0, 0, 320, 480}));

    auto zh = need<TextField>(*ui, "txt_zh");
    ASSERT_TRUE(zh);
    EXPECT_EQ(zh->x(), 10);
    EXPECT_EQ(zh->y(), 20);
    EXPECT_EQ(zh->box().width, 120);
    EXPECT_EQ(zh->text(), "名字");
    EXPECT_EQ(zh->fontSize(), 14);
    EXPECT_EQ(zh->textColor(), 0xFF0000u);
    EXPECT_TRUE(zh->bold());
    EXPECT_EQ(zh->align(), TextAlign::Center);
    EXPECT_TRUE(zh->isInput());
    EXPECT_TRUE(zh->displayAsPassword());
    EXPECT_EQ(zh->maxChars(), 16);
    EXPECT_EQ(zh->restrict(), "0-9");
    EXPECT_TRUE(zh->multiline());
    EXPECT_TRUE(zh->wordWrap());
    EXPECT_FALSE(zh->selectable());
    EXPECT_EQ(zh->autoSize(), AutoSize::Left);
    // The entry gives HTML, and text() returns it without the tags.
    EXPECT_EQ(need<TextField>(*ui, "txt_html")->text(), "hi there");

    auto ok = need<SimpleButton>(*ui, "btn_ok");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->label(), "确定");
    EXPECT_TRUE(need<Shape>(*ok, "art"));

    auto pic = need<Bitmap>(*ui, "pic");
    // The entry names no picture, yet the bitmap must come with data of the stated width.
    ASSERT_TRUE(pic && pic->bitmapData());
    EXPECT_EQ(pic->bitmapData()->width(), 64);
    EXPECT_EQ(pic->alpha(), 0.5);
    EXPECT_FALSE(pic->visible());

    auto btn = assets.createAs<SimpleButton>("FxButton");
    ASSERT_TRUE(btn);
    EXPECT_EQ(btn->label(), "go");
}

// Frames count from 1 and a child's range includes both ends. With [2, 2] and [2, 3], frame 1
// shows neither child, frame 2 both, and frame 3 just "from2".
TEST_F(AsAssets, FramesLabelsAndTimelineChildren) {
    auto ui = assets.createAs<MovieClip>("FxLogin");
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->totalFrames(), 3);
    EXPECT_EQ(ui->frameOf("b"), 2);
    EXPECT_EQ(ui->currentFrame(), 1);
    // Without "play" in its entry a clip of several frames stands still on the first.
    EXPECT_FALSE(ui->isPlaying());
    EXPECT_FALSE(ui->getChildByName("only2"));
    EXPECT_FALSE(ui->getChildByName("from2"));
    ui->gotoAndStop("b");
    EXPECT_TRUE(ui->getChildByName("only2"));
    EXPECT_TRUE(ui->getChildByName("from2"));
    ui->gotoAndStop(3);
    EXPECT_FALSE(ui->getChildByName("only2"));
    EXPECT_TRUE(ui->getChildByName("from2"));

    auto tab = need<MovieClip>(*ui, "tab");
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->totalFrames(), 2);
    EXPECT_EQ(tab->frameOf("on"), 2);
    EXPECT_TRUE(need<MovieClip>(*ui, "row")->isPlaying()); // "play" in its class
}

// A child made from a class takes its own name and position from the child entry, and its frames
// and children from the class.
TEST_F(AsAssets, NestedClassesAndOverrides) {
    auto ui = assets.createAs<MovieClip>("FxLogin");
    auto row = need<MovieClip>(*ui, "row");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->className(), "FxRow");
    EXPECT_EQ(row->y(), 40);
    EXPECT_EQ(row->totalFrames(), 4);
    EXPECT_EQ(need<TextField>(*row, "txt")->text(), "row");
    auto item = need<MovieClip>(*row, "item");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->className(), "FxItem");
    EXPECT_EQ(item->x(), 5);
    EXPECT_TRUE(need<TextField>(*item, "_txt"));
    // The width of 500 comes from the child entry and the height of 40, which that entry leaves
    // out, from FxRow.
    EXPECT_EQ(need(*ui, "wide")->box(), (Rect{0, 0, 500, 40}));
    // Each creation is a fresh tree.
    EXPECT_NE(assets.create("FxRow"), assets.create("FxRow"));
}

// The binding must hold for an object created directly and for one reached as a child of another
// class.
TEST_F(AsAssets, BoundClassesComeFromTheirFactoryEverywhere) {
    assets.bind<FxItemClass>("FxItem");
    EXPECT_TRUE(assets.isBound("FxItem"));
    auto direct = assets.createAs<FxItemClass>("FxItem");
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->builds, 1);
    EXPECT_EQ(direct->label, direct->getChildByName("_txt"));
    EXPECT_EQ(direct->box().width, 30);

    auto row = assets.createAs<MovieClip>("FxRow");
    // The cast succeeds only if the factory made the nested child, as a plain clip is not an
    // FxItemClass.
    auto nested = std::dynamic_pointer_cast<FxItemClass>(row->getChildByName("item"));
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->name(), "item");
    EXPECT_TRUE(nested->label);

    // build() fills an object made in code.
    auto own = std::make_shared<FxItemClass>();
    // The object already exists here, so build() gives it the class name and the children without
    // making a new one.
    assets.build(*own, "FxItem");
    EXPECT_EQ(own->className(), "FxItem");
    EXPECT_TRUE(own->getChildByName("_txt"));

    assets.unbindAll();
    // The catalogue entry outlives the binding, so the class can still be created, but as a plain
    // object.
    EXPECT_FALSE(std::dynamic_pointer_cast<FxItemClass>(assets.create("FxItem")));
}

// A binding belongs to the domain that was current when it was made. It has to go with that
// domain, because the factory's code may be unloaded along with it.
TEST_F(AsAssets, BindingsGoWithTheirDomain) {
    const DomainId module = newDomain();
    DomainId madeIn = -1;
    {
        // The scope ends before anything is created, so the module is no longer the current domain
        // when create runs.
        DomainScope scope(module);
        assets.bind("FxItem", [&] {
            madeIn = currentDomain();
            return std::make_shared<FxItemClass>();
        });
    }
    EXPECT_TRUE(assets.createAs<FxItemClass>("FxItem"));
    // The factory ran with its module's domain current although the caller was outside it, so what
    // it sets up counts as the module's.
    EXPECT_EQ(madeIn, module);
    dropDomain(module);
    EXPECT_FALSE(assets.isBound("FxItem"));
    // With the binding gone the class is built from its catalogue entry again.
    EXPECT_TRUE(assets.create("FxItem"));
}

TEST_F(AsAssets, MissingClassGivesNullAndMissingChildIsReported) {
    EXPECT_FALSE(assets.has("FxNope"));
    EXPECT_EQ(assets.entry("FxNope"), nullptr);
    EXPECT_EQ(assets.create("FxNope"), nullptr);
    EXPECT_TRUE(assets.has("FxRow"));
    ASSERT_NE(assets.entry("FxRow"), nullptr);
    EXPECT_EQ((*assets.entry("FxRow"))["width"], 320);

    std::vector<std::string> reports;
    // Replaces the fixture's handler, which would fail the test, because missing children are
    // expected from here on.
    assets.setMissingHandler(
        [&](const std::string& where, const std::string& child) { reports.push_back(where + "/" + child); });
    auto ui = assets.createAs<MovieClip>("FxLogin");
    EXPECT_FALSE(need(*ui, "btn_gone"));
    EXPECT_FALSE(need<TextField>(*ui, "btn_ok")); // there, but of another kind
    // A null parent is allowed: it gives null and is reported under the name "(null)".
    EXPECT_FALSE(need(std::shared_ptr<DisplayObjectContainer>(), "x"));
    EXPECT_EQ(reports, (std::vector<std::string>{"FxLogin/btn_gone", "FxLogin/btn_ok", "(null)/x"}));

    // Drops the loaded classes, so both the lookup and the list of names come back empty.
    assets.clear();
    EXPECT_FALSE(assets.has("FxRow"));
    EXPECT_TRUE(assets.classNames().empty());
}

// Each row pairs a faulty document with a part of the message it must cause. A problem is returned
// as text and does not stop the load.
TEST(AsCatalogueProblems, AreReportedNotFatal) {
    struct Case {
        const char* doc;
        const char* problem;
    } cases[] = {
        {R"({"nothing": 1})", "no \"classes\" object"},
        {R"({"classes": {"A": {"children": [{"name": "c", "kind": "sprocket"}]}}})",
         "A.c: unknown kind \"sprocket\""},
        {R"({"classes": {"A": {"kind": 3}}})", "A: unknown kind 3"},
        {R"({"classes": {"A": {"children": [{"name": "c", "class": "Nowhere"}]}}})",
         "A.c: no class \"Nowhere\""},
        {R"({"classes": {"A": {"children": [{"name": "b", "class": "B"}]},
                         "B": {"children": [{"children": [{"name": "a", "class": "A"}]}]}}})",
         "cycle of classes: A -> B -> A"},
        {R"({"classes": {"A": {"children": [{"name": "me", "class": "A"}]}}})", "cycle of classes: A -> A"},
        {R"({"classes": {"A": {"frames": 2, "children": [{"name": "c", "frames": [2, 1]}]}}})",
         "A.c: bad \"frames\""},
        {R"({"classes": {"A": {"frames": 2, "children": [{"name": "c", "frames": [1, 3]}]}}})",
         "A.c: \"frames\" [1,3] beyond the parent's 2"},
        {R"({"classes": {"A": {"frames": 2, "labels": {"z": 3}}}})",
         "label \"z\" on a frame it does not have"},
        {R"({"classes": {"A": {"children": [{"name": "c", "x": "ten"}]}}})", "A.c: \"x\" is not a number"},
        {R"({"classes": {"A": {"children": {"name": "c"}}}})", "A: \"children\" is not a list"},
        {R"({"classes": {"A": {"children": [{"name": "t", "kind": "text", "text": {"size": "big"}}]}}})",
         "A.t: text \"size\" is not a number"},
        {R"({"classes": {"A": {"kind": "shape", "color": "blue"}}})", "A: bad \"color\""},
        {R"({"classes": {"A": 5}})", "A: not an object"},
    };
    for (const auto& c : cases) {
        // Most rows define a class "A", so leftovers of an earlier row must not satisfy a
        // reference or hide a problem in this one.
        Assets::instance().clear();
        auto problems = Assets::instance().loadJson(Json::parse(c.doc), "doc.json");
        bool found = false;
        // Looks for a part of the text in any of the problems, since a message may start with the
        // source name and a document may cause more than one.
        for (const auto& p : problems)
            found = found || p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.doc << "\n got: " << (problems.empty() ? "(nothing)" : problems.front());
        // Whatever was loaded can still be created without harm.
        for (const auto& name : Assets::instance().classNames())
            (void)Assets::instance().create(name);
    }
}

// The cycle can be entered at A or at B but is reported once. Creating A gives A and its child b,
// and the building stops where b would hold A again.
TEST(AsCatalogueProblems, ACycleStopsWhenCreated) {
    auto problems = Assets::instance().loadJson(Json::parse(R"({"classes": {
        "A": {"children": [{"name": "b", "class": "B"}]},
        "B": {"children": [{"name": "a", "class": "A"}]}}})"));
    EXPECT_EQ(problems.size(), 1u);
    auto a = Assets::instance().createAs<MovieClip>("A");
    ASSERT_TRUE(a);
    auto b = a->child<MovieClip>("b");
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->getChildByName("a"));
}

TEST(AsCatalogueProblems, HostileDepthIsRefusedAndLongChainsAreCutOff) {
    // A class nested thousands of levels deep, as a file and as a document in memory.
    std::string open, close;
    // Every round adds an object and a list inside it, so the text nests twice as deep as the
    // number of rounds.
    for (int i = 0; i < 5000; ++i) {
        open += R"({"children": [)";
        close += "]}";
    }
    const std::string deepText = R"({"classes": {"Deep": )" + open + "{}" + close + "}}";
    TempDir temp("as-deep");
    const auto dir = temp.path / "catalogue";
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "deep.json") << deepText; }
    auto problems = Assets::instance().loadDirectory(dir);
    ASSERT_EQ(problems.size(), 1u);
    // The file is refused while it is parsed, so it gives one problem and no class.
    EXPECT_EQ(problems[0], "deep.json: bad JSON");

    // Built by moving, as an initialiser list would copy every level.
    Json entry = Json::object();
    // Wraps the entry from the inside out. This document never passes through the parser, so the
    // loader's own depth check has to catch it.
    for (int i = 0; i < 5000; ++i) {
        Json children = Json::array();
        children.push_back(std::move(entry));
        entry = Json::object();
        entry["children"] = std::move(children);
    }
    Json doc;
    doc["classes"]["Fine"] = Json::object();
    doc["classes"]["Deep"] = std::move(entry); // last: growing an object copies what it holds
    problems = Assets::instance().loadJson(doc);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "catalogue: Deep: nested deeper than 512 levels");
    // Only the class that is too deep is left out; its neighbour in the same document still loads.
    EXPECT_FALSE(Assets::instance().has("Deep"));
    EXPECT_TRUE(Assets::instance().has("Fine"));

    // A chain of classes each holding the next: checked and built without deep recursion,
    // the built tree stops at the depth limit.
    Json classes = Json::object();
    // Each class here is shallow and passes the depth check; the depth arises only when the
    // references are followed during creation.
    const int chain = 3000;
    for (int i = 0; i < chain; ++i)
        classes["C" + std::to_string(i)] =
            i + 1 < chain ? Json{{"children", {{{"name", "n"}, {"class", "C" + std::to_string(i + 1)}}}}}
                          : Json::object();
    problems = Assets::instance().loadJson(Json{{"classes", classes}});
    EXPECT_TRUE(problems.empty()) << problems.front();
    auto top = Assets::instance().createAs<MovieClip>("C0");
    ASSERT_TRUE(top);
    // Starts at 1 for the root. The loop then steps from child to child until none is found.
    size_t levels = 1;
    for (auto at = top; (at = at->child<MovieClip>("n"));)
        ++levels;
    // The root plus kMaxJsonDepth nested levels are built, and the rest of the 3000 classes are
    // cut off without a crash.
    EXPECT_EQ(levels, kMaxJsonDepth + 1);
}

// Converting a double that does not fit an int is undefined in C++, so values must be clamped
// first. The 3000000000 frames become 2147483647, the largest 32-bit int, and the child's range is
// clamped alike and so is not reported as beyond its parent.
TEST(AsCatalogueProblems, ExtremeNumbersStayInRange) {
    auto problems = Assets::instance().loadJson(Json::parse(R"({"classes": {"X": {"frames": 3000000000,
        "labels": {"far": 3000000000}, "children": [
        {"name": "t", "kind": "text", "text": {"input": true, "maxChars": 1e300}},
        {"name": "u", "kind": "text", "text": {"input": true, "maxChars": -1e300}},
        {"name": "b", "kind": "bitmap", "width": 1e300, "height": -1e300},
        {"name": "c", "frames": [1, 3000000000]}]}}})"));
    EXPECT_TRUE(problems.empty()) << problems.front();
    auto x = Assets::instance().createAs<MovieClip>("X");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->totalFrames(), 2147483647);
    EXPECT_EQ(x->child<TextField>("t")->maxChars(), 2147483647);
    // The lowest int is written as a subtraction because 2147483648 by itself does not fit an int.
    EXPECT_EQ(x->child<TextField>("u")->maxChars(), -2147483647 - 1);
    auto data = x->child<Bitmap>("b")->bitmapData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->width(), 2147483647);
    // A negative size ends at 0, unlike maxChars, which goes down to the lowest int.
    EXPECT_EQ(data->height(), 0);
}

// The directory is loaded as a whole, so a class may refer to one defined in another of its files.
TEST(AsCatalogueFiles, LoadsADirectoryTreeWithReferencesAcrossFiles) {
    const std::filesystem::path dir = ZANTOR_SOURCE_DIR "/tests/runtime/fixtures/catalogue";
    auto problems = Assets::instance().loadDirectory(dir / "good");
    EXPECT_TRUE(problems.empty()) << problems.front();
    auto screen = Assets::instance().createAs<MovieClip>("FxScreen");
    ASSERT_TRUE(screen);
    auto row = screen->child<MovieClip>("row1");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->child<TextField>("txt")->text(), "row");

    problems = Assets::instance().loadDirectory(dir / "bad");
    // One broken file does not stop the next from loading, and the problems come in the order of
    // the file names.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "a_broken.json: bad JSON");
    EXPECT_EQ(problems[1], "b_fine.json: FxFine.gone: no class \"FxNowhere\"");
    // A class with a faulty child is still usable; just the reference is reported.
    EXPECT_TRUE(Assets::instance().has("FxFine"));
    EXPECT_TRUE(Assets::instance().has("FxScreen")); // earlier loads stay

    // Two files of one folder naming one class: which wins would hang on file order.
    problems = Assets::instance().loadDirectory(dir / "twice");
    // The second file is the one reported, and the message names the file that already holds the
    // class.
    EXPECT_EQ(problems, std::vector<std::string>{"b.json: FxTwice: already defined in a.json"});

    problems = Assets::instance().loadDirectory(dir / "absent");
    // A missing folder is a reported problem too, not an exception.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("no such directory"), std::string::npos);
}

// The environment variable wins over the built-in source path. It is removed at both ends, so that
// neither the caller's setting affects this test nor this one's a later test.
TEST(AsCatalogueFiles, DefaultDirectory) {
    ::unsetenv("ZANTOR_ASSETS");
    // Both paths are normalised, as the same folder can be spelt in more than one way.
    EXPECT_EQ(Assets::defaultDirectory().lexically_normal(),
              (std::filesystem::path(ZANTOR_SOURCE_DIR) / "assets").lexically_normal());
    ::setenv("ZANTOR_ASSETS", "/tmp/elsewhere", 1);
    EXPECT_EQ(Assets::defaultDirectory(), "/tmp/elsewhere");
    ::unsetenv("ZANTOR_ASSETS");
}
