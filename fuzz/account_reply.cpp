// The account server's answer to the login: any text up to the first step, on the
// live game waiting at the login screen (GameStory.h). Then the input's steps go
// on from there.
#include "GameStory.h"

namespace {

const GameStory::Anchor kLogin{
    "AdLoginMediator",
    [](GameStory& game) { game.bootToLogin(); },
    [](GameStory& game) { game.logIn("player1", "secret1"); },
    "drdyyhfuq",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::text(data, size);
    GameStory::live(kLogin, [&](GameStory& game) { game.play(input); });
    return 0;
}
