#pragma once
// The message board and the war-merit log for screen tests: the home city of 宋江
// (500123), board entries and pages, the board opened from the home city with its
// first page answered, and what a row shows as the player reads it.
#include <string>
#include <vector>

#include "game/home/OtherCitySteps.h"
#include "view/LiuyanMediator.h"

class MessageBoardSteps : public OtherCitySteps {
  public:
    static constexpr uint32_t kMe = 500123;

    // A message by that author.
    static rt::Json message(uint32_t pid, const std::string& nc, const std::string& nr, int lyid,
                            const rt::Json& with = rt::Json::object()) {
        rt::Json e{{"pid", pid}, {"nc", nc}, {"nr", nr}, {"lyid", lyid}, {"rq", 0}, {"time", "2024-07-01 10:20"}};
        e.update(with);
        return e;
    }
    static rt::Json byGaoQiu(const rt::Json& with = rt::Json::object()) {
        return message(600777, "高俅", "久仰大名。", 9001, with);
    }
    static rt::Json byMe(const rt::Json& with = rt::Json::object()) {
        return message(kMe, "宋江", "众位兄弟！", 9004, with);
    }
    static rt::Json page(const rt::Json& ly, rt::Json ym = 1, rt::Json ys = 1) {
        return {{"status", 0}, {"ly", ly}, {"ym", ym}, {"ys", ys}};
    }
    static rt::Json blocked(uint32_t pid, const std::string& nc, rt::Json level = 20, rt::Json vip = 0) {
        return {{"pid", pid}, {"nc", nc}, {"level", level}, {"vip", vip}};
    }

  protected:
    void SetUp() override {
        OtherCitySteps::SetUp();
        LiuyanMediator::tuid = 0;
        LiuyanMediator::initPage = 1;
    }

    // The home city (or back to it from a board opened before), then the own board
    // pushed from it with its first page answered.
    void openBoard(const rt::Json& answer) {
        toHome();
        tap(at("btnLY"));
        ASSERT_EQ(stack().back(), LiuyanMediator::NAME);
        ASSERT_EQ(task(), "hqly");
        reply(answer);
        ASSERT_TRUE(find(ly(""))) << "the message view did not come";
    }
    // Another player's board, as that player's city opens it.
    void openBoardOf(uint32_t owner, const rt::Json& answer) {
        toHome();
        LiuyanMediator::tuid = owner;
        stage::switchTo(LiuyanMediator::NAME, stage::ShowLevel::Push);
        ASSERT_EQ(task(), "hqly");
        reply(answer);
        ASSERT_TRUE(find(ly(""))) << "the message view did not come";
    }
    // Opens the home city the first time, later goes back to it.
    void toHome(const rt::Json& cityReply = city()) {
        if (!homeOpened_) {
            openHome(cityReply);
            homeOpened_ = true;
            return;
        }
        for (int i = 0; i < 4 && stack().back() != UserMapMediator::NAME; ++i) {
            stage::switchTo("", stage::ShowLevel::Back);
            settle();
        }
        if (pending() && task() == "getCityInfo") reply(cityReply);
        ASSERT_EQ(stack().back(), UserMapMediator::NAME);
        ASSERT_FALSE(facade().hasMediator(LiuyanMediator::NAME));
    }
    static std::shared_ptr<LiuyanMediator> board() {
        return facade().retrieveMediatorAs<LiuyanMediator>(LiuyanMediator::NAME);
    }

    static std::string ly(const std::string& path) { return "r.LiuyanUI" + (path.empty() ? "" : "." + path); }
    static std::string pb(const std::string& path) { return "r.PingBiUI" + (path.empty() ? "" : "." + path); }
    static std::string row(int i, const std::string& part = "") {
        return ly("item" + std::to_string(i)) + (part.empty() ? "" : "." + part);
    }
    static std::string pbRow(int i, const std::string& part = "") {
        return pb("item" + std::to_string(i)) + (part.empty() ? "" : "." + part);
    }
    // The row's buttons that show: visit, delete, reply, block ("-" for a hidden row).
    std::string buttons(int i) const {
        if (!shown(row(i))) return "-";
        std::string out;
        for (const char* b : {"ccBtn", "scBtn", "hfBtn", "pbBtn"})
            out += shown(row(i, b)) ? "1" : "0";
        return out;
    }
    std::string pageText(const std::string& view) const {
        const std::string pager = view + ".page";
        return shown(pager) ? textOf(pager + "._txt") : "-";
    }
    // The code units of the field drawn in that colour.
    std::string inColour(const std::string& path, uint32_t colour) const {
        auto* f = field(path);
        if (!f) return "?";
        const std::u16string text = rt::toUtf16(f->text());
        std::u16string out;
        for (size_t i = 0; i < text.size(); ++i)
            if (f->runAt(i).color == colour) out += text[i];
        return rt::toUtf8(out);
    }
    std::string lastToast() const {
        for (auto it = pressed->log.rbegin(); it != pressed->log.rend(); ++it)
            if (it->name == GameFacade::CAOZUO_OK) return it->body.is_string() ? it->body.get<std::string>() : "";
        return "";
    }
    size_t sent() const { return http().requests().size(); }

  private:
    bool homeOpened_ = false;
};
