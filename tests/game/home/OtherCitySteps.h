#pragma once
// Another player's city for screen tests: the home city first, then a visit with
// the visited city's record as the server answers it.
#include "game/home/HomeSteps.h"
#include "view/UserMapOtherMediator.h"

class OtherCitySteps : public HomeSteps {
  public:
    // A visited city: owner 600123 "林冲" at level 20, a friend with nothing to do
    // today, no general guarding it; fields given replace the defaults.
    static rt::Json visited(const rt::Json& with = rt::Json::object()) {
        rt::Json record{{"status", 1002},
                        {"tuid", 600123},
                        {"pid", 600123},
                        {"name", "林冲"},
                        {"level", 20},
                        {"sex", 0},
                        {"vip", 3},
                        {"jw", "都尉"},
                        {"zc", 12},
                        {"ojl", 30},
                        {"ojlsx", 120},
                        {"otq", 9000},
                        {"jzzt", "1,0,0,0,0,0"},
                        {"scdj", 7},
                        {"lddj", 5},
                        {"tjpdj", 6},
                        {"jgdj", 4},
                        {"djtdj", 8},
                        {"gx", 1},
                        {"box", 0},
                        {"is_sl", 0},
                        {"is_sy", 0},
                        {"is_jhy", 0},
                        {"is_dj", 0},
                        {"isly", 1}};
        for (const auto& [key, value] : with.items())
            record[key] = value;
        return record;
    }
    // Held by the general gid 9 of player holder.
    static rt::Json held(uint32_t holder, const rt::Json& with = rt::Json::object()) {
        rt::Json record = visited({{"status", 1001},
                                   {"uid", holder},
                                   {"un", "高俅"},
                                   {"ul", 30},
                                   {"gid", 9},
                                   {"giid", "TX064"},
                                   {"gname", "史文恭"},
                                   {"glevel", 40},
                                   {"gxyd", 4},
                                   {"gxj", 3},
                                   {"gzy", 2},
                                   {"zlxy", "此城归我"},
                                   {"time", 0},
                                   {"dzljtq", 12.5},
                                   {"tqzzl", 0.5},
                                   {"zscl", 2}});
        for (const auto& [key, value] : with.items())
            record[key] = value;
        return record;
    }

  protected:
    // From the home city: a visit of that kind to the city of the record.
    void visit(const rt::Json& record, uint32_t kind = 7, uint32_t owner = 600123) {
        UserMapOtherMediator::tuid = owner;
        UserMapOtherMediator::tuname = "林冲";
        UserMapOtherMediator::type = kind;
        stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Push);
        ASSERT_EQ(task(), "qqwjccxx");
        reply(record);
    }
    // The home city, then the visit.
    void openVisit(const rt::Json& record, uint32_t kind = 7) {
        openHome();
        UserMapOtherMediator::depth = 0;
        visit(record, kind);
        ASSERT_TRUE(other() && other()->built()) << "the other city did not draw";
    }
    static std::shared_ptr<UserMapOtherMediator> other() {
        return facade().retrieveMediatorAs<UserMapOtherMediator>(UserMapOtherMediator::NAME);
    }
    static std::string in(const std::string& path) { return "r.otherhome." + path; }
};
