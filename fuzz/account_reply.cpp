// The account server's answer to the login: any text up to the first step. Then
// the input's steps (GameStory.h) go on from there, or the default road through
// the recommended server to the home city and the generals screen.
#include "GameStory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::text(data, size);
    GameStory::run([&](GameStory& game) {
        game.bootToLogin();
        game.setText("r.loginUI.txt_zh", "player1");
        game.setText("r.loginUI.txt_mm", "secret1");
        game.tap("r.loginUI.btn_dlyx");
        if (game.task() != "drdyyhfuq") fuzz::broken("the login asks the account server");
        game.answer(std::string(GameStory::head(input)));
        game.play(input);
        game.advance(GameStory::kSettleMs);
    });
    return 0;
}
