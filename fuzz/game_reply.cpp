// The game server's answers on the way in, on the live game waiting after the
// server choice (GameStory.h): the first byte picks the request (even: the register
// of the chosen server, odd: the role login after it), the rest up to the first
// step is the reply text. Then the input's steps go on from there.
#include "GameStory.h"

namespace {

void toServerChoice(GameStory& game) {
    game.bootToLogin();
    game.logIn("player1", "secret1");
    if (game.task() != "drdyyhfuq") fuzz::broken("the login asks the account server");
    game.reply({{"status", 0},
                {"userId", "A1"},
                {"token", "T1"},
                {"slist", rt::Json::array({GameStory::server("s1", "h1", 1, 1)})}});
}

void chooseServer(GameStory& game) {
    game.tapIfThere("r.chooseSrvUi.mc_tj.btn_btn");
}

const GameStory::Anchor kRegister{"AdSrvMediator", toServerChoice, chooseServer, "register"};
const GameStory::Anchor kRoleLogin{
    "AdSrvMediator",
    toServerChoice,
    [](GameStory& game) {
        if (game.task() != "register") chooseServer(game);
        if (game.task() != "register") return;
        game.reply({{"status", 0},
                    {"loginKey", "LK"},
                    {"jsxx", rt::Json::array({{{"userId", "R1"}, {"nc", "宋江"}, {"vip", 0}, {"xb", 0}, {"dj", 1}}})}});
    },
    "login",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view input = fuzz::text(data + 1, size - 1);
    GameStory::live(data[0] & 1 ? kRoleLogin : kRegister, [&](GameStory& game) { game.play(input); });
    return 0;
}
