// The equipment strip: five pieces a page, worn pieces first in body mode, and the
// five notifications by which its host keeps it in step.
#include "EquipmentSteps.h"
#include "model/GameProxy.h"
#include "view/instance/EquipListMediator.h"

using Strip = EquipListMediator;

// Puts the strip on a bare clip instead of a real screen, so the tests themselves play the host
// and send its notifications.
class EquipListTest : public EquipmentSteps {
  protected:
    // The host is named and added to the root before any strip opens, because the paths below look
    // it up as r.host.
    void SetUp() override {
        EquipmentSteps::SetUp();
        host = std::make_shared<rt::MovieClip>();
        host->setName("host");
        facade().retrieve<GameProxy>()->rootMC->addChild(host);
    }
    // The bag and roster must be set before this call, as the strip builds its first page on
    // registering. Without an argument it lists the bag alone.
    void open(bool body = false) {
        strip = std::make_shared<Strip>(host, body);
        facade().registerMediator(strip);
    }
    void close() { facade().removeMediator(std::static_pointer_cast<mvc::Mediator>(strip)); }
    // Ids run upwards from the given start, so helmets(7) holds 1 to 7 and piece n lies at index n
    // - 1.
    static Json helmets(int n, int from = 1) {
        Json list = Json::array();
        for (int i = 0; i < n; ++i)
            list.push_back(piece(from + i, 1));
        return list;
    }
    // The number is the cell's place on the visible page, 0 to 4, not its place in the list: with
    // helmets(7), piece 7 is cell 1 of the second page.
    static std::string cell(int n) { return "r.host.zhuangBeiListMc.grid.grid" + std::to_string(n); }
    static std::string at(const std::string& path) { return "r.host.zhuangBeiListMc." + path; }
    // Counts announcements, including those that clear the choice with null, so a silent change
    // can be told from an announced one.
    size_t choices() const { return bodies(GridViewMediator::UPDATE_TOOL_INFO).size(); }
    void send(const std::string& name, Json body) { facade().sendNotification(name, std::move(body)); }

    std::shared_ptr<rt::MovieClip> host;
    std::shared_ptr<Strip> strip;
};

TEST_F(EquipListTest, FivePiecesAPageWithTheButtonsThatLeadOn) {
    struct Row {
        int count;
        const char* pageInfo;
        bool up, down;
    };
    // An empty list still counts as one page, and the sixth piece opens a second one. Capacity
    // follows in whole pages: 6 pieces give 2 x 5 = 10 cells.
    for (const Row& row :
         {Row{0, "1/1", false, false}, Row{5, "1/1", false, false}, Row{6, "1/2", false, true}}) {
        SCOPED_TRACE(row.count);
        bag->setList(helmets(row.count));
        open();
        EXPECT_EQ(text(at("txt_pageInfo")), row.pageInfo);
        EXPECT_EQ(shown(at("btn_pageUp")), row.up);
        EXPECT_EQ(shown(at("btn_pageDown")), row.down);
        EXPECT_EQ(strip->grid->capacity(), row.count > 5 ? 10 : 5) << "whole pages of open cells";
        for (int n = 0; n < 5; ++n) {
            EXPECT_EQ(cellIcon(cell(n)), n < row.count ? "tb_tiekui" : "") << "blank, never locked";
            EXPECT_FALSE(selected(cell(n)));
        }
        EXPECT_EQ(lastChoice(), Json()) << "nothing is chosen";
        // Each strip is removed before the next row opens its own under the same host and the same
        // names.
        close();
        EXPECT_FALSE(facade().hasMediator(GridViewMediator::NAME)) << "the grid goes with the strip";
    }

    bag->setList(helmets(6));
    open();
    EXPECT_EQ(frame(at("tab_helm")), 2);
    EXPECT_EQ(frame(at("tab_weapon")), 1);
    tap(at("btn_pageDown"));
    EXPECT_EQ(text(at("txt_pageInfo")), "2/2");
    // curPage counts from 0 while the page text counts from 1, so page 1 reads 2/2. It holds the
    // sixth helmet alone, in cell 0.
    EXPECT_EQ(strip->curPage, 1);
    EXPECT_EQ(cellIcon(cell(0)), "tb_tiekui");
    EXPECT_EQ(cellIcon(cell(1)), "");
    EXPECT_TRUE(shown(at("btn_pageUp")));
    EXPECT_FALSE(shown(at("btn_pageDown")));
    EXPECT_EQ(lastChoice(), Json());
    EXPECT_EQ(heard->log.back().name, GameFacade::RENDER_OK);
    tap(at("btn_pageUp"));
    EXPECT_EQ(text(at("txt_pageInfo")), "1/2");
}

TEST_F(EquipListTest, BodyModeListsTheWornPiecesFirstWithTheirWearer) {
    roster(Json::array({general(1, "林冲", {{"zb1", piece(91, 1)}}), general(2, "武松"),
                        general(3, "鲁智深", {{"zb1", piece(92, 1)}, {"zb3", piece(93, 3)}})}));
    bag->setList(Json::array({piece(1, 1), piece(2, 3)}));
    open(true);
    // Worn helmets come in roster order and the bag's follow. Pieces 93 and 2 are weapons, so the
    // helmet tab leaves them out.
    EXPECT_EQ(wids(strip->backageArray()), (std::vector<std::string>{"91", "92", "1"}));
    EXPECT_EQ(strip->backageArray()[0]["gname"], "林冲");
    EXPECT_EQ(strip->backageArray()[1]["gname"], "鲁智深");
    EXPECT_FALSE(strip->backageArray()[2].contains("gname"));
    // The wearer's name is added to the general's own record, not just to the list's entry, so it
    // remains there after the strip is closed.
    EXPECT_EQ((*generals->getGenById(1))["zb1"]["gname"], "林冲") << "written into the worn record";
    EXPECT_EQ(text(at("txt_pageInfo")), "1/1");
    close();

    open();
    EXPECT_EQ(wids(strip->backageArray()), std::vector<std::string>{"1"}) << "plain mode: the bag alone";
}

TEST_F(EquipListTest, TheHostsNotifications) {
    Json list = helmets(7);
    // The single weapon gives the weapon tab something to show, while the seven helmets fill one
    // page and two cells of the next.
    list.push_back(piece(21, 3));
    bag->setList(list);
    open();
    tap(at("tab_weapon"));
    EXPECT_EQ(strip->curTab, 3);
    EXPECT_EQ(frame(at("tab_weapon")), 2);
    EXPECT_EQ(frame(at("tab_helm")), 1);

    // Taken off: its tab at the last page, the piece chosen when it lies there.
    send(Strip::TAKEN_OFF, piece(7, 1));
    // The tab number is the piece's type, so a helmet leads from tab 3 to tab 1. Seven helmets end
    // on page 1, where piece 7 is second, in cell 1.
    EXPECT_EQ(strip->curTab, 1);
    EXPECT_EQ(strip->curPage, 1);
    EXPECT_TRUE(selected(cell(1)));
    EXPECT_EQ(lastChoice()["wid"], 7);
    // A piece the bag keeps on an earlier page: nothing is chosen.
    send(Strip::TAKEN_OFF, piece(2, 1));
    // Piece 2 is on page 0, but the strip stays on the last page. The earlier mark in cell 1 has
    // to go, or piece 7 would still look chosen.
    EXPECT_EQ(strip->curPage, 1);
    EXPECT_FALSE(selected(cell(1)));
    EXPECT_EQ(lastChoice(), Json());

    // Put on: its tab from page 0.
    send(Strip::PUT_ON, piece(21, 3));
    EXPECT_EQ(strip->curTab, 3);
    EXPECT_EQ(strip->curPage, 0);

    // A slot tapped on the general: the same tab is not built again, but the choice
    // is cleared all the same.
    tap(cell(0));
    EXPECT_EQ(lastChoice()["wid"], 21);
    // Emptying the bag makes a rebuild visible: had the strip built its list again, piece 21 would
    // be gone.
    bag->setList(Json::array());
    send(Strip::SLOT_TAPPED, 3);
    EXPECT_EQ(wids(strip->backageArray()), std::vector<std::string>{"21"});
    EXPECT_FALSE(selected(cell(0)));
    EXPECT_EQ(lastChoice(), Json());
    // The bag is refilled first, because a slot of another type does build the list again, and the
    // seven helmets must be there to be found.
    bag->setList(list);
    send(Strip::SLOT_TAPPED, 1);
    EXPECT_EQ(strip->curTab, 1);
    EXPECT_EQ(wids(strip->backageArray()).size(), 7u);

    // Enhanced: the list again on the same page, the piece marked without a word.
    tap(at("btn_pageDown"));
    // Taken after the page turn, so that what the turn itself announces is not counted.
    const size_t before = choices();
    // The body is the piece's id, not the whole piece. Piece 6 is at index 5, the first cell of
    // page 1.
    send(Strip::ENHANCED, 6);
    EXPECT_EQ(strip->curPage, 1);
    EXPECT_TRUE(selected(cell(0)));
    EXPECT_EQ(choices(), before) << "nothing announced";
    // A list that became shorter than the page shows its last page.
    bag->setList(helmets(3));
    // Three helmets leave page 0 alone, so the page drops from 1 to 0 and piece 3 is marked at
    // index 2.
    send(Strip::ENHANCED, 3);
    EXPECT_EQ(strip->curPage, 0);
    EXPECT_EQ(text(at("txt_pageInfo")), "1/1");
    EXPECT_TRUE(selected(cell(2)));
    EXPECT_EQ(choices(), before);

    // Forged: the list again, and the choice cleared aloud.
    send(Strip::FORGED, 3);
    EXPECT_FALSE(selected(cell(2)));
    // The count taken before the two ENHANCED calls still holds, so this is exactly one
    // announcement, and its body is null.
    EXPECT_EQ(choices(), before + 1);
    EXPECT_EQ(lastChoice(), Json());
}

TEST_F(EquipListTest, ReSelectAnnouncesTheChoiceAgainInItsNewHost) {
    bag->setList(helmets(2));
    open(true);
    strip->reSelect();
    EXPECT_EQ(lastChoice(), Json()) << "nothing was chosen";

    tap(cell(1));
    auto other = std::make_shared<rt::MovieClip>();
    other->setName("other");
    facade().retrieve<GameProxy>()->rootMC->addChild(other);
    // The position is relative to the parent, so keeping the same x and y puts the strip at the
    // same place within the new host.
    const double x = strip->thisMc->x(), y = strip->thisMc->y();
    strip->changeParent(other);
    EXPECT_EQ(strip->thisMc->parent(), other.get());
    EXPECT_EQ(strip->thisMc->x(), x);
    EXPECT_EQ(strip->thisMc->y(), y);
    // Cleared after the move, so the three entries below come from reSelect alone.
    heard->log.clear();
    strip->reSelect();
    // An ASSERT, because the lines below index the log and would read past its end if it were
    // shorter.
    ASSERT_EQ(heard->log.size(), 3u);
    EXPECT_EQ(heard->log[0].name, GameFacade::ON_PRESS);
    // The announcement carries the whole piece, between the same press and render notices that
    // frame a tap, so a new host can treat it as a fresh choice.
    EXPECT_EQ(heard->log[1].name, GridViewMediator::UPDATE_TOOL_INFO);
    EXPECT_EQ(heard->log[1].body["wid"], 2);
    EXPECT_EQ(heard->log[2].name, GameFacade::RENDER_OK);
    EXPECT_TRUE(selected("r.other.zhuangBeiListMc.grid.grid1"));
}
