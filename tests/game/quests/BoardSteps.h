#pragma once
// The quest board pushed from the home city: the player's level, activity and
// boxes set first, readers of the board's parts, and the replies it waits for.
#include <string>
#include <vector>

#include "game/home/HomeSteps.h"
#include "view/RenwuListMediator.h"

using rt::Json;

class BoardSteps : public HomeSteps {
  public:
    static Json quest(int id, const std::string& name, int state) {
        return {{"id", id},
                {"name", name},
                {"rwjd", std::to_string(id % 10) + "/5"},
                {"status", state},
                {"rwjl", Json::array({Json{{"mc", "铜钱"}, {"sl", 100 * id}, {"iid", "icon_tq"}, {"xyd", 1}}})}};
    }
    // Row 0 under way, row 1 new, row 2 finished.
    static Json threeQuests() {
        return Json::array({quest(3001, "剿灭山贼", 3), quest(3002, "巡视城防", 1), quest(3003, "招募新兵", 2)});
    }

  protected:
    void SetUp() override {
        HomeSteps::SetUp();
        RenwuListMediator::type = 0;
    }
    void TearDown() override {
        RenwuListMediator::type = 0;
        HomeSteps::TearDown();
    }

    // The home city of a player of that level, ready to push the board.
    void homeAt(uint32_t level) {
        bootHome();
        user->level = level;
        user->yb = 260;
        quests->dqhyd = 35;
        quests->djhyd = Json::array({10, 30, 60, 100, 150});
        quests->bxzt = Json::array({"1", "0", "0", "0", "0"});
        enterHome();
    }
    void pushBoard() {
        tap(at("btnRW"));
        ASSERT_TRUE(facade().hasMediator(RenwuListMediator::NAME)) << ::testing::PrintToString(stack());
    }
    // Back under the board the home city asks for its city again when due.
    void homeAgain() {
        if (task() == "getCityInfo") reply(city());
    }
    // The board of a level-12 player with the quests given (three by default).
    void openBoard(const Json& rows = threeQuests(), double page = 1) {
        homeAt(12);
        pushBoard();
        ASSERT_EQ(task(), "getRWList");
        reply({{"status", 0}, {"curPage", page}, {"totalPage", 3}, {"rw", rows}});
    }

    static std::string board(const std::string& path = "") { return path.empty() ? "r.rwlist" : "r.rwlist." + path; }
    static std::string row(int i, const std::string& path = "") {
        return board("mcItem" + std::to_string(i) + (path.empty() ? "" : "." + path));
    }
    static std::string box(int n) { return board("mcBoxHYD.box" + std::to_string(n)); }
    std::vector<int> boxFrames() const {
        std::vector<int> out;
        for (int n = 1; n <= 5; ++n)
            out.push_back(frameOf(box(n)));
        return out;
    }
    // Which of its two buttons a row offers: "claim", "finish" or "" (or both).
    std::string offer(int i) const {
        const bool claim = shown(row(i, "btnLJ")), finish = shown(row(i, "btnLJWC"));
        return claim && finish ? "both" : claim ? "claim" : finish ? "finish" : "";
    }
    std::string message() const { return shown(board("mcSM")) ? textOf(board("mcSM.txtSM")) : ""; }
    size_t sent() const { return http().requests().size(); }
    rt::Json lastTagOf() const {
        const rt::Json body = lastAlert();
        return body.is_object() && body.contains("tag") ? body["tag"] : rt::Json();
    }
};
