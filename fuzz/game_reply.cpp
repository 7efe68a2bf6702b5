// The game server's answers on the way in: the first byte picks the request (even:
// the register of the chosen server, odd: the role login after it), the rest up to
// the first step is the reply text. Then the input's steps (GameStory.h) go on from
// there, or the default road to the home city and the generals screen.
#include "GameStory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool roleLogin = data[0] & 1;
    const std::string_view input = fuzz::text(data + 1, size - 1);
    GameStory::run([&](GameStory& game) {
        game.toServerChoice(rt::Json::array({GameStory::server("s1", "h1", 1, 1)}));
        game.tap("r.chooseSrvUi.mc_tj.btn_btn");
        if (game.task() != "register") fuzz::broken("a chosen server is registered with");
        if (roleLogin) {
            game.reply({{"status", 0},
                        {"loginKey", "LK"},
                        {"jsxx", {{{"userId", "R1"}, {"nc", "宋江"}, {"vip", 0}, {"xb", 0}, {"dj", 1}}}}});
            if (game.task() != "login") fuzz::broken("the one role logs in");
        }
        game.answer(std::string(GameStory::head(input)));
        game.play(input);
        game.advance(GameStory::kSettleMs);
    });
    return 0;
}
