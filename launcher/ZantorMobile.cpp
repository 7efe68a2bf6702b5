#include "ZantorMobile.h"

#include "rt/Loop.h"
#include "views/LoaderView.h"

ZantorMobile::ZantorMobile() : app_(std::make_unique<rt::shell::Application>()) {
    app_->setApplicationDPI(160);
    app_->setBackgroundColor(0x000000);
    // The shell would go back one view on the back key's release; the view
    // handles the key itself when it is pressed.
    app_->setBackKeyNavigation(false);
}

ZantorMobile::~ZantorMobile() {
    if (view_) view_->removeFromParent();
    view_.reset();
}

void ZantorMobile::start() {
    view_ = std::make_shared<LoaderView>(*app_);
    app_->setFirstView(view_);
    view_->creationCompleteHandler();
    // Once the application is complete the display runs at 12 frames per second.
    rt::Loop::instance().setFrameTicking(true);
}
