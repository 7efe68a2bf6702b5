/*
 * Checks the display list: child order and parent links, bounds and point conversion, masks, the
 * change counter, dotted paths and the draws BitmapData records. Adding a child sets its parent
 * and takes it out of the one it had. An object's size comes from setBox(), from its graphics or
 * from its children, and is carried into another space through position and scale. The change
 * counter is shared by all display objects, so its test compares values before and after a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/Display.h"

using namespace rt;

namespace {

// The name matters because order(), getChildByName() and findByPath() all work by it.
template <class T = Sprite> std::shared_ptr<T> named(const std::string& name) {
    auto o = std::make_shared<T>();
    o->setName(name);
    return o;
}

// Joins the names from the bottom child to the top one, so "cab" means that c is at index 0 and b
// is drawn last.
std::string order(const DisplayObjectContainer& c) {
    std::string s;
    for (auto& child : c.children())
        s += child->name();
    return s;
}

// Draws the rectangle at the shape's own origin and then moves the shape, so x and y are in the
// parent's space.
std::shared_ptr<Shape> box(const std::string& name, double x, double y, double w, double h) {
    auto s = named<Shape>(name);
    s->graphics.beginFill(0xff0000);
    s->graphics.drawRect(0, 0, w, h);
    s->moveTo(x, y);
    return s;
}

} // namespace

TEST(DisplayTree, AddAndRemoveKeepTheChildOrder) {
    auto p = named("p");
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
    p->addChild(a);
    p->addChild(b);
    // Inserting at 0 shifts the others up: "ab" becomes "cab".
    p->addChildAt(c, 0);
    EXPECT_EQ("cab", order(*p));
    p->addChildAt(d, 99); // clamped to the top
    EXPECT_EQ("cabd", order(*p));
    p->addChild(c); // a child added again goes on top
    EXPECT_EQ("abdc", order(*p));
    // Moves a child that is already there instead of adding it twice: c leaves the top of "abdc"
    // and lands at index 1.
    p->addChildAt(c, 1);
    EXPECT_EQ("acbd", order(*p));
    EXPECT_EQ(2, p->getChildIndex(b.get()));
    p->setChildIndex(b.get(), 0);
    EXPECT_EQ("bacd", order(*p));
    // Only the two named children trade places; a and c keep their indexes.
    p->swapChildren(b.get(), d.get());
    EXPECT_EQ("dacb", order(*p));

    // removeChild() hands back the child and clears its parent. For an object that is not a child
    // it gives null, and a bad index gives null too rather than an exception.
    EXPECT_EQ(a, p->removeChild(a));
    EXPECT_EQ(nullptr, a->parent());
    EXPECT_EQ(nullptr, p->removeChild(a));
    EXPECT_EQ(-1, p->getChildIndex(a.get()));
    EXPECT_EQ(nullptr, p->removeChildAt(7));
    EXPECT_EQ(nullptr, p->getChildAt(-1));
    // With a gone the order is "dcb", so index 1 is c.
    EXPECT_EQ(c, p->removeChildAt(1));
    EXPECT_EQ("db", order(*p));
    p->removeChildren();
    EXPECT_EQ(0, p->numChildren());
    EXPECT_EQ(nullptr, d->parent());
}

TEST(DisplayTree, ReparentingNamesAndContains) {
    auto p = named("p"), q = named("q");
    auto a = named("a"), a2 = named("a"), deep = named("deep");
    p->addChild(a);
    p->addChild(a2);
    a->addChild(deep);
    EXPECT_EQ(a, p->getChildByName("a")); // the first of that name
    EXPECT_EQ(nullptr, p->getChildByName("deep"));
    EXPECT_EQ(nullptr, p->getChildByName(""));
    // The name matches, but the object is a Sprite and not a MovieClip, so the typed lookup gives
    // null.
    EXPECT_EQ(nullptr, p->child<MovieClip>("a"));
    // contains() looks at every depth and counts the object itself, unlike getChildByName(), which
    // stops at direct children.
    EXPECT_TRUE(p->contains(deep.get()));
    EXPECT_TRUE(p->contains(p.get()));
    EXPECT_FALSE(q->contains(deep.get()));

    q->addChild(a);
    EXPECT_EQ(q.get(), a->parent());
    EXPECT_EQ("a", order(*p)); // left p
    // A container cannot be put below itself.
    EXPECT_EQ(nullptr, deep->addChild(q));
    // q holds a, which holds deep, so either add would close a loop of parents. A refused add
    // returns null and leaves q without a parent.
    EXPECT_EQ(nullptr, q->addChild(q));
    EXPECT_EQ(nullptr, q->parent());
}

TEST(DisplayTree, AddedAndRemovedBubbleToTheParent) {
    auto p = named("p");
    auto a = named("a");
    std::vector<std::string> log;
    // Both listeners sit on p while the events are sent to a, so they are reached by bubbling and
    // the target is still a.
    Listener l1 = p->listen(ev::ADDED, [&](Event& e) { log.push_back("added " + e.targetObject()->name()); });
    Listener l2 = p->listen(ev::REMOVED, [&](Event& e) {
        // Heard while the child is still in place.
        log.push_back("removed " + e.targetObject()->name() + " " + std::to_string(p->numChildren()));
    });
    p->addChild(a);
    p->removeChild(a);
    EXPECT_EQ((std::vector<std::string>{"added a", "removed a 1"}), log);
}

TEST(DisplayTree, BoundsAndPointsWithScaleIncludingNegative) {
    struct Case {
        double x, y, sx, sy;
        Rect bounds; // of a 10x20 box at (2,4) inside, in the parent's space
    };
    // Mirroring happens about the object's own origin. With a scale of -1 the span 2..12 becomes
    // -12..-2, and a position of 100 makes it 88..98: x is 88 and the width stays 10. With a
    // vertical scale of -2, 4..24 becomes -48..-8, and adding 50 gives 2..42.
    const std::vector<Case> cases = {
        {0, 0, 1, 1, {2, 4, 10, 20}},         {100, 50, 2, 0.5, {104, 52, 20, 10}},
        {100, 50, -1, 1, {88, 54, 10, 20}},   {100, 50, 1, -2, {102, 2, 10, 40}},
        {0, 0, -0.5, -0.5, {-6, -12, 5, 10}},
    };
    for (const auto& c : cases) {
        auto parent = named("parent");
        // An offset parent keeps global results apart from those in the parent's space.
        parent->moveTo(7, 9);
        auto o = named("o");
        o->setBox({2, 4, 10, 20});
        o->moveTo(c.x, c.y);
        o->setScaleX(c.sx);
        o->setScaleY(c.sy);
        o->setRotation(45); // stored only
        parent->addChild(o);
        SCOPED_TRACE(std::to_string(c.sx) + "," + std::to_string(c.sy));
        EXPECT_EQ(c.bounds, o->getBounds(parent.get()));
        // o is the only child so far, so the parent's own bounds equal those of o. This has to
        // come before the sibling is added.
        EXPECT_EQ(c.bounds, parent->localBounds());
        Rect global = o->getBounds(nullptr);
        EXPECT_EQ((Rect{c.bounds.x + 7, c.bounds.y + 9, c.bounds.width, c.bounds.height}), global);
        EXPECT_EQ(c.bounds.width, o->width());
        EXPECT_EQ(c.bounds.height, o->height());

        // Scale applies first, then the object's position, then the parent's. In the second case x
        // is 7 + 100 + 2 * 3 = 113.
        Point g = o->localToGlobal({3, 5});
        EXPECT_EQ((Point{7 + c.x + c.sx * 3, 9 + c.y + c.sy * 5}), g);
        EXPECT_EQ((Point{3, 5}), o->globalToLocal(g));
        // Bounds in a sibling's space go through the global one.
        auto sibling = named("sibling");
        sibling->moveTo(1, 1);
        sibling->setScaleX(2);
        parent->addChild(sibling);
        // The sibling's position is subtracted before its scale is divided out: in the second case
        // x is (104 - 1) / 2 = 51.5 and the width 20 / 2 = 10.
        Rect inSibling = o->getBounds(sibling.get());
        EXPECT_DOUBLE_EQ((c.bounds.x - 1) / 2, inSibling.x);
        EXPECT_DOUBLE_EQ(c.bounds.width / 2, inSibling.width);
    }
}

TEST(DisplayTree, SettingSizeScalesAndKeepsTheMirror) {
    auto o = named("o");
    o->setWidth(50); // nothing drawn: nothing to scale
    EXPECT_EQ(1, o->scaleX());
    o->setBox({0, 0, 10, 20});
    o->setScaleX(-1);
    // The size is set through the scale: 30 over a natural width of 10 gives 3, and the sign of
    // the old scale is kept, so -3.
    o->setWidth(30);
    o->setHeight(10);
    EXPECT_EQ(-3, o->scaleX());
    EXPECT_EQ(0.5, o->scaleY());
    EXPECT_EQ(30, o->width());
    EXPECT_EQ(10, o->height());
}

TEST(DisplayTree, ContainerBoundsCoverChildrenAndGraphics) {
    auto p = named("p");
    p->graphics.beginFill(0);
    p->graphics.drawRect(-5, -5, 10, 10);
    auto hidden = box("hidden", 20, 30, 10, 10);
    hidden->setVisible(false); // hidden children still count
    p->addChild(hidden);
    p->addChild(named("empty")); // adds nothing
    // The graphics span -5..5 both ways and the hidden box reaches 30 and 40, so the union is 35
    // wide and 45 high.
    EXPECT_EQ((Rect{-5, -5, 35, 45}), p->localBounds());
    EXPECT_EQ((Rect{1, 2, 3, 4}), Rect{}.united({1, 2, 3, 4}));
    // A rectangle with no width counts as empty even though it has a height, so it does not
    // stretch the union to (9,9).
    EXPECT_EQ((Rect{1, 2, 3, 4}), (Rect{1, 2, 3, 4}.united({9, 9, 0, 5})));
}

TEST(DisplayTree, HitTestPointHonoursTheMask) {
    auto p = named("p");
    auto o = box("o", 10, 10, 100, 100);
    p->addChild(o);
    EXPECT_TRUE(o->hitTestPoint(20, 20));
    EXPECT_FALSE(o->hitTestPoint(5, 5));
    auto mask = box("mask", 50, 50, 10, 10);
    p->addChild(mask);
    // The box covers 10..110 and the mask 50..60. A point now has to lie in both, so (20,20) no
    // longer hits.
    o->setMask(mask);
    EXPECT_TRUE(mask->isMask());
    EXPECT_FALSE(o->hitTestPoint(20, 20));
    EXPECT_TRUE(o->hitTestPoint(55, 55));
    // Taking the mask off must also clear the mark on the object that served as mask.
    o->setMask(nullptr);
    EXPECT_FALSE(mask->isMask());

    auto far = box("far", 300, 300, 5, 5);
    EXPECT_TRUE(o->hitTestObject(*mask));
    EXPECT_FALSE(o->hitTestObject(*far));
}

TEST(DisplayTree, EveryVisibleChangeBumpsTheChangeCounter) {
    auto p = named("p");
    auto o = named("o");
    auto clip = std::make_shared<MovieClip>();
    clip->setTotalFrames(3);
    struct Step {
        std::string what;
        std::function<void()> act;
        bool changes;
    };
    // The steps run in order and build on each other: "same x" and "same frame" repeat the value
    // just set, and "remove" needs the earlier "add". The clip is in no tree, yet its frame change
    // still counts.
    const std::vector<Step> steps = {
        {"add", [&] { p->addChild(o); }, true},         {"move", [&] { o->setX(3); }, true},
        {"same x", [&] { o->setX(3); }, false},         {"hide", [&] { o->setVisible(false); }, true},
        {"alpha", [&] { o->setAlpha(0.5); }, true},     {"scale", [&] { o->setScaleY(2); }, true},
        {"frame", [&] { clip->gotoAndStop(2); }, true}, {"same frame", [&] { clip->gotoAndStop(2); }, false},
        {"remove", [&] { p->removeChild(o); }, true},
    };
    for (const auto& s : steps) {
        uint64_t before = DisplayObject::changeCount();
        s.act();
        // Checks only whether the counter moved, as one step may bump it more than once.
        EXPECT_EQ(s.changes, DisplayObject::changeCount() != before) << s.what;
    }
}

TEST(DisplayTree, FindByPathWalksDirectNamedChildren) {
    auto root = named("root");
    auto r = named("r");
    auto home = named("userHome");
    auto bar = named("btnZSm");
    auto leaf = named<Shape>("btnSJ");
    root->addChild(r);
    r->addChild(home);
    home->addChild(bar);
    bar->addChild(leaf);
    root->addChild(named("solo"));
    struct Case {
        std::string path;
        // Null means that the path must not be found.
        DisplayObject* found;
    };
    // Paths start below the root, whose own name is not part of them. A leading, trailing or
    // doubled dot makes an empty step, which matches nothing.
    const std::vector<Case> cases = {
        {"r", r.get()},
        {"r.userHome.btnZSm.btnSJ", leaf.get()},
        {"r.userHome.btnZSm", bar.get()},
        {"userHome", nullptr},                  // not a direct child
        {"r.btnZSm", nullptr},                  // skips a step
        {"r.userHome.nope.btnSJ", nullptr},     // missing step
        {"r.userHome.btnZSm.btnSJ.x", nullptr}, // past a shape
        {"", nullptr},
        {"r..userHome", nullptr},
        {"r.", nullptr},
        {".r", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.found, findByPath(*root, c.path)) << '"' << c.path << '"';

    // pathOf() is the reverse of findByPath() and gives an empty string when no path exists.
    EXPECT_EQ("r.userHome.btnZSm.btnSJ", pathOf(*root, *leaf));
    EXPECT_EQ("", pathOf(*root, *root));
    EXPECT_EQ("", pathOf(*home, *r)); // not below
    // One unnamed object on the way is enough to leave everything below it without a path.
    auto unnamed = std::make_shared<Sprite>();
    home->addChild(unnamed);
    auto under = named("under");
    unnamed->addChild(under);
    EXPECT_EQ("", pathOf(*root, *under));
}

TEST(DisplayTree, BitmapDataRecordsWhatWasDrawn) {
    auto clip = std::make_shared<MovieClip>();
    clip->setClassName("BgArt");
    clip->setBox({0, 0, 64, 32});
    auto data = std::make_shared<BitmapData>(40, 30);
    data->draw(*clip, {5, 5, 40, 30}, {1, 2});
    // Without a rectangle the source is the clip's own box, 64 by 32, and is not cut down to the
    // 40 by 30 of the data.
    data->draw(*clip);
    ASSERT_EQ(2u, data->draws().size());
    EXPECT_EQ("BgArt", data->draws()[0].className);
    EXPECT_EQ((Rect{5, 5, 40, 30}), data->draws()[0].source);
    EXPECT_EQ((Point{1, 2}), data->draws()[0].offset);
    EXPECT_EQ((Rect{0, 0, 64, 32}), data->draws()[1].source);
    // The bitmap takes its size from the data, not from what was drawn into it.
    Bitmap bitmap(data);
    EXPECT_EQ((Rect{0, 0, 40, 30}), bitmap.localBounds());
}
