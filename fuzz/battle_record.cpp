// A battle record as a letter, a hero board or the arena hands it back for a
// replay: the input is the record's JSON text. It must parse into a record the
// field can play (every id a unit id of the field, every unit once, hit points
// from 0, every list within its bound), and the battle screen must play it to its
// end, in full and skipped part way, and leave.
#include <set>

#include "GameStory.h"
#include "ModelTable.h"
#include "model/AttackMonsterProxy.h"
#include "rt/JsonParse.h"
#include "view/StageBodies.h"
#include "view/ZhanDouMediator.h"

namespace {

void checkPlayable(const AttackMonsterProxy& am) {
    std::set<int32_t> ids;
    for (const auto& unit : am.beginArray) {
        fuzz::expect(battle::validHid(unit.hid), "units carry unit ids");
        fuzz::expect(ids.insert(unit.hid).second, "each unit once");
        fuzz::expect(unit.sac >= 0 && unit.hpmax >= 0, "hit points from 0");
    }
    fuzz::expect(am.beginArray.size() <= battle::kMaxUnits, "units bounded");
    fuzz::expect(am.roundArray.size() <= battle::kMaxRounds, "rounds bounded");
    size_t actions = 0;
    for (const auto& round : am.roundArray)
        for (const auto& action : round) {
            ++actions;
            fuzz::expect(action && battle::validHid(action->hid), "actions name unit ids");
            for (const auto* list : {&action->dfxg, &action->jfxg, &action->zdfxg}) {
                fuzz::expect(list->size() <= battle::kMaxTargets, "targets bounded");
                for (const auto& t : *list)
                    fuzz::expect(battle::validHid(t.hid) && (!t.sac || *t.sac >= 0), "targets are units");
            }
        }
    fuzz::expect(actions <= battle::kMaxActions, "actions bounded");
}

// The replay on the battle screen, skipped after skipAfterMs of play (negative:
// played in full); it must end and go back within the time any bounded record
// takes.
void replay(GameStory& game, const rt::Json& record, double skipAfterMs) {
    game.bootToLogin();
    ZhanDouMediator::fightMode = 3;
    ZhanDouMediator::attackTarget = record;
    stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Push);
    game.advance(0);
    auto onBattle = [&] { return mvc::Facade::instance().hasMediator(ZhanDouMediator::NAME); };
    double played = 0;
    for (; played < 4.0e6 && onBattle(); played += 1000) {
        if (skipAfterMs >= 0 && played >= skipAfterMs)
            if (auto screen =
                    mvc::Facade::instance().retrieveMediatorAs<ZhanDouMediator>(ZhanDouMediator::NAME))
                screen->skip();
        game.advance(1000);
    }
    fuzz::expect(!onBattle(), "the replay ends and goes back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const rt::Json record = rt::parseJson(fuzz::text(data, size));
    if (record.is_discarded()) return 0;
    GameStory::run([&](GameStory& game) {
        game.bootToLogin();
        ZhanDouMediator::fightMode = 3;
        auto am = ModelTable::ensure<AttackMonsterProxy>();
        fuzz::expect(am != nullptr, "the battle model is made");
        am->attack_MonsterHandler(record);
        checkPlayable(*am);
    });
    GameStory::run([&](GameStory& game) { replay(game, record, -1); });
    GameStory::run(
        [&](GameStory& game) { replay(game, record, 2000.0 + static_cast<double>(size % 7) * 1000); });
    return 0;
}
