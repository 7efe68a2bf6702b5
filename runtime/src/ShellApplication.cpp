#include "rt/Shell.h"

namespace rt::shell {

Application::Application() {
    // Keys reach the stage first (the window sends them there); the application
    // hands them on to its own listeners and passes a prevented default back.
    stageKeys_ = Stage::instance().listen(ev::KEY_DOWN, [this](Event& e) {
        auto* key = dynamic_cast<KeyboardEvent*>(&e);
        if (key && !keyDown(key->keyCode)) e.preventDefault();
    });
}

Application::~Application() = default;

void Application::setFirstView(std::shared_ptr<View> view) {
    if (view_) view_->removeFromParent();
    view_ = std::move(view);
    if (!view_) return;
    Stage& stage = Stage::instance();
    view_->setSize(stage.stageWidth(), stage.stageHeight());
    stage.addChildAt(view_, 0);
}

bool Application::keyDown(int keyCode) {
    KeyboardEvent e(ev::KEY_DOWN, keyCode);
    return dispatch(e);
}

} // namespace rt::shell
