// The item grid and the item slot: pages, locks past the capacity, counts and
// badges, the selection and what a tap announces; a slot's icon, badge and empty
// picture.
#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/GameProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "support/GameHarness.h"
#include "ui/BaseEquipItem.h"
#include "view/instance/GridViewMediator.h"

using rt::Json;

// Checks two widgets that draw item records: the grid, driven as a registered mediator inside a
// package clip, and the single slot, driven directly as a display object. The grid tests go
// through open, then look at the cells by position on the current page and at the notifications in
// the order they were heard. The heard log is shared by a whole test, so it is cleared before each
// step whose announcements are counted. Most item fields come from a common default, and a test
// adds just those it is about.
class ItemGridTest : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        boot();
        package = std::make_shared<rt::MovieClip>();
        package->setName("package");
        // The package has to hang under the root clip before a grid opens, because taps reach the
        // cells by the path r.package.grid.
        facade().retrieve<GameProxy>()->rootMC->addChild(package);
        heard = listen({GridViewMediator::UPDATE_TOOL_INFO, GameFacade::ON_PRESS, GameFacade::RENDER_OK,
                        ReceiveServerEvent::RECEIVE_ERROR_TIP},
                       "GridLog");
    }
    // Four rows of five columns give 20 cells a page, the number that locks and the page
    // arithmetic in the tests rest on. The capacity counts cells over all pages, not per page.
    void open(Json list, int capacity) {
        grid = std::make_shared<GridViewMediator>(package, GridViewMediator::Layout{.rows = 4, .columns = 5},
                                                  std::move(list), capacity);
        facade().registerMediator(grid);
    }
    rt::MovieClip& cell(int n) const {
        return *rt::need<rt::MovieClip>(*grid->thisMc, "grid" + std::to_string(n));
    }
    // An empty string means the cell has no icon child, which is how an open cell without an item
    // looks; a locked cell gives "lock".
    std::string iconClass(int n) const {
        auto icon = cell(n).getChildByName("icon");
        return icon ? icon->className() : "";
    }
    // Counts on the current page only: a lock is an icon of the class "lock", and each match adds
    // 1.
    int locks() const {
        int count = 0;
        for (int n = 0; n < 20; ++n)
            count += iconClass(n) == "lock";
        return count;
    }
    bool selected(int n) const { return cell(n).getChildByName("s_frame")->visible(); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& h : heard->log)
            out.push_back(h.name);
        return out;
    }
    // The extra fields are merged last, so they override a default of the same name. Without
    // extras there is no xyd and no qhcs, which the frame and badge checks rely on.
    static Json item(int wid, Json extra = Json::object()) {
        Json r{{"wid", wid}, {"djid", 500 + wid}, {"num", 1}, {"iconid", "tb_huandan"}};
        r.update(extra);
        return r;
    }

    std::shared_ptr<rt::MovieClip> package;
    std::shared_ptr<GridViewMediator> grid;
    std::shared_ptr<NotificationLog> heard;
};

TEST_F(ItemGridTest, CellsAreNamedAndLockedPastTheCapacity) {
    open(Json::array({item(1)}), 25);
    EXPECT_EQ(grid->thisMc->name(), "grid");
    EXPECT_EQ(grid->thisMc->parent(), package.get());
    EXPECT_EQ(grid->thisMc->numChildren(), 20);
    // With five columns, cell 6 is the second cell of the second row, so it stands straight below
    // cell 1 with a gap of 4.
    EXPECT_EQ(cell(6).x(), cell(1).x());
    EXPECT_EQ(cell(6).y(), cell(1).y() + cell(1).height() + 4);
    EXPECT_EQ(locks(), 0);
    EXPECT_EQ(iconClass(0), "tb_huandan");
    EXPECT_EQ(cell(0).getChildIndex(cell(0).getChildByName("icon").get()), 1) << "above the background";

    grid->flipPage(1);
    // Page 1 starts at entry 20. With a capacity of 25 its cells 0 to 4 are open and the other 15
    // are locked.
    EXPECT_EQ(locks(), 15);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(iconClass(n), "") << n;
    EXPECT_EQ(iconClass(5), "lock");
    // A locked cell does not react.
    heard->log.clear();
    tap("r.package.grid.grid7");
    EXPECT_TRUE(heard->log.empty());

    // Capacity 0 on a refresh keeps the capacity; a grid made with none is all locks.
    grid->refreshGridData(1, Json::array(), 0, false);
    EXPECT_EQ(grid->capacity(), 25);
    EXPECT_EQ(locks(), 15);
    facade().removeMediator(grid);
    // Removing the mediator also takes its clip out of the package, so a second grid can be opened
    // in the same place.
    EXPECT_EQ(package->numChildren(), 0);
    // A null list is accepted and draws no items.
    open(nullptr, 0);
    EXPECT_EQ(locks(), 20);
}

TEST_F(ItemGridTest, CountsBadgesAndQualityFrames) {
    // The records are chosen to part the cases: a count together with a badge, a badge alone, an
    // unknown icon, and a plain count behind it that shows whether drawing went on.
    open(Json::array({item(1, {{"num", 12}, {"qhcs", 3}, {"xyd", 4}}), item(2, {{"qhcs", 3}}),
                      item(3, {{"iconid", "no_such_icon"}}), item(4, {{"num", 2}})}),
         20);
    auto count = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(cell(0).getChildByName("zljb"));
    ASSERT_TRUE(count);
    // The count is built from one child per digit, so 12 gives two.
    EXPECT_EQ(count->numChildren(), 2);
    EXPECT_FALSE(cell(0).getChildByName("qhdj_mc")->visible()) << "a count hides the badge";
    // Frame 5 comes from xyd 4, one past the quality. The next cell has no xyd and stays on frame
    // 1.
    EXPECT_EQ(rt::need<rt::MovieClip>(cell(0), "frame")->currentFrame(), 5);

    // A num of 1 draws no count, which leaves room for the badge.
    EXPECT_FALSE(cell(1).getChildByName("zljb"));
    EXPECT_TRUE(cell(1).getChildByName("qhdj_mc")->visible());
    EXPECT_EQ(rt::need<rt::TextField>(cell(1), "qhdj_txt")->text(), "3");
    EXPECT_EQ(rt::need<rt::MovieClip>(cell(1), "frame")->currentFrame(), 1);

    // An icon the catalogue lacks: one alert, and the cells after it are drawn.
    ASSERT_EQ(heard->count(ReceiveServerEvent::RECEIVE_ERROR_TIP), 1u);
    for (const auto& h : heard->log) {
        if (h.name != ReceiveServerEvent::RECEIVE_ERROR_TIP) continue;
        EXPECT_EQ(h.body["msg"], "图标no_such_icon未定义");
    }
    EXPECT_EQ(iconClass(2), "");
    EXPECT_TRUE(cell(3).getChildByName("zljb"));

    // A redraw resets what the page showed.
    grid->refreshGridData(0, Json::array({item(9)}), 20);
    EXPECT_FALSE(cell(0).getChildByName("zljb"));
    EXPECT_FALSE(cell(1).getChildByName("qhdj_mc")->visible());
    EXPECT_EQ(iconClass(1), "");
}

TEST_F(ItemGridTest, ATapSelectsAndAnnouncesTheRecord) {
    open(Json::array({item(1), item(2)}), 20);
    tap("r.package.grid.grid1");
    EXPECT_EQ(names(), (std::vector<std::string>{GameFacade::ON_PRESS, GridViewMediator::UPDATE_TOOL_INFO,
                                                 GameFacade::RENDER_OK}));
    // The record travels with the second notification, between the press and RENDER_OK, hence
    // index 1 here and in the empty cell's check below.
    EXPECT_EQ(heard->log[1].body["wid"], 2);
    EXPECT_TRUE(selected(1));
    EXPECT_EQ(grid->curMc.get(), &cell(1));

    // An open empty cell: no record, the selection moves all the same.
    heard->log.clear();
    tap("r.package.grid.grid4");
    ASSERT_EQ(heard->count(GridViewMediator::UPDATE_TOOL_INFO), 1u);
    EXPECT_TRUE(heard->log[1].body.is_null());
    EXPECT_TRUE(selected(4));
    EXPECT_FALSE(selected(1));
    EXPECT_EQ(grid->selectedIndex(), 4);

    // Silent selection by entry id; the player's next tap is heard again.
    heard->log.clear();
    // The argument is the entry's wid, not a cell number: wid 1 sits in cell 0. The false silences
    // the press and the record, but RENDER_OK is still sent.
    grid->setSelectStatus(1, false);
    EXPECT_EQ(names(), (std::vector<std::string>{GameFacade::RENDER_OK}));
    EXPECT_TRUE(selected(0));
    EXPECT_FALSE(selected(4));
    grid->setSelectStatus(77, false); // not there: nothing, and nothing stays silent
    // Clearing here keeps the failed lookup out of the counts, so the next ON_PRESS can only be
    // the tap's.
    heard->log.clear();
    tap("r.package.grid.grid1");
    EXPECT_EQ(heard->count(GameFacade::ON_PRESS), 1u);
    // Without the false a selection is announced like a tap, even though wid 2 is in the cell that
    // is already selected.
    grid->setSelectStatus(2);
    EXPECT_EQ(heard->count(GameFacade::ON_PRESS), 2u);

    heard->log.clear();
    grid->removeSelectStatus();
    // Dropping the selection sends UPDATE_TOOL_INFO alone, without a press or RENDER_OK, and the
    // index goes to -1.
    EXPECT_EQ(names(), (std::vector<std::string>{GridViewMediator::UPDATE_TOOL_INFO}));
    EXPECT_FALSE(selected(1));
    EXPECT_EQ(grid->selectedIndex(), -1);

    heard->log.clear();
    grid->refreshGridData(0, Json::array({item(1)}));
    // A refresh announces the detail and the finished drawing but no press, so a listener can tell
    // it from a player's tap.
    EXPECT_EQ(names(), (std::vector<std::string>{GridViewMediator::UPDATE_TOOL_INFO, GameFacade::RENDER_OK}));
}

TEST_F(ItemGridTest, AnItemSlotKeepsItsIconForTheSameClass) {
    auto slot = rt::Assets::instance().createAs<BaseEquipItem>("EquipItem");
    ASSERT_TRUE(slot);
    auto badge = slot->getChildByName("mc_lv");
    auto background = rt::need<rt::MovieClip>(*slot, "mc_bg");
    EXPECT_FALSE(badge->visible());
    EXPECT_FALSE(slot->getChildByName("mc_frame")->visible());

    // The empty slot's picture sits just below the selection frame.
    slot->background("Zbbg3");
    // The background, the badge and the selection frame are there from the start; the picture is
    // the fourth child.
    ASSERT_EQ(slot->numChildren(), 4);
    auto picture = slot->getChildAt(slot->getChildIndex(slot->getChildByName("mc_frame").get()) - 1);
    EXPECT_EQ(picture->className(), "Zbbg3");
    EXPECT_TRUE(picture->visible());

    slot->setItem(item(1, {{"iconid", "tb_tiekui"}, {"xyd", 2}, {"qhcs", 5}}));
    // The picture is hidden, not removed, while an item is in the slot, so the same object can
    // come back in takeOff.
    EXPECT_FALSE(picture->visible());
    auto icon = slot->getChildByName("icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->x(), 6);
    EXPECT_EQ(icon->y(), 7);
    EXPECT_EQ(background->currentFrame(), 3);
    EXPECT_TRUE(badge->visible());
    EXPECT_EQ(rt::need<rt::TextField>(*std::dynamic_pointer_cast<rt::MovieClip>(badge), "txt_lv")->text(),
              "5");

    slot->setItem(item(2, {{"iconid", "tb_tiekui"}, {"xyd", 4}}));
    // An equal iconid keeps the very same icon object while the quality frame and the badge are
    // redrawn. Comparing pointers is sound because the local icon keeps the first object alive, so
    // a later one cannot take its address.
    EXPECT_EQ(slot->getChildByName("icon"), icon);
    EXPECT_EQ(background->currentFrame(), 5);
    EXPECT_FALSE(badge->visible());
    slot->setItem(item(3, {{"iconid", "tb_yaoshi"}}));
    EXPECT_NE(slot->getChildByName("icon"), icon);
    // An icon class of another sort must be accepted without failing; what it looks like is not
    // checked. The unknown class after it must also clear the icon of the record before.
    slot->setItem(item(4, {{"iconid", "Zbbg1"}, {"mc", "no clip class"}}));
    slot->setItem(item(5, {{"iconid", "no_such_icon"}}));
    EXPECT_FALSE(slot->getChildByName("icon")) << "shown without an icon";
    EXPECT_EQ(slot->item()["wid"], 5);

    slot->select();
    // takeOff hands back the record and empties the slot in one step: the item becomes null, the
    // selection frame goes, the background returns to frame 1 and the picture shows again.
    Json held = slot->takeOff();
    EXPECT_EQ(held["wid"], 5);
    EXPECT_TRUE(slot->item().is_null());
    EXPECT_FALSE(slot->getChildByName("mc_frame")->visible());
    EXPECT_EQ(background->currentFrame(), 1);
    EXPECT_TRUE(picture->visible());
    // Given while the slot holds an item, the picture waits for the slot to empty.
    slot->setItem(item(6, {{"iconid", "tb_tiekui"}}));
    slot->background("Zbbg1");
    EXPECT_EQ(slot->numChildren(), 4) << "the icon in, the old picture out, the new one not yet";
    slot->setItem(nullptr);
    // The total stays at 4 because the icon leaves as the waiting picture enters, so the class
    // check below is what proves the change.
    EXPECT_EQ(slot->numChildren(), 4);
    EXPECT_EQ(slot->getChildAt(slot->getChildIndex(slot->getChildByName("mc_frame").get()) - 1)->className(),
              "Zbbg1");
}
