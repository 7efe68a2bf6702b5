// The account server's answer to the login: any text, then time runs on.
#include "GameStory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(fuzz::text(data, size));
    GameStory::run([&](GameStory& game) {
        game.bootToLogin();
        game.setText("r.loginUI.txt_zh", "player1");
        game.setText("r.loginUI.txt_mm", "secret1");
        game.tap("r.loginUI.btn_dlyx");
        if (game.task() != "drdyyhfuq") fuzz::broken("the login asks the account server");
        game.answer(reply);
        game.advance(31000);
    });
    return 0;
}
