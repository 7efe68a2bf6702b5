#pragma once
// The launcher application: one view, LoaderView, on a black background at the
// display's 12 frames per second; the back key is the launcher's to handle.
#include <memory>

#include "rt/Shell.h"

class LoaderView;

class ZantorMobile {
  public:
    ZantorMobile();
    ~ZantorMobile();

    // Builds the view and starts it (the SDK, the login button's timer).
    void start();

    rt::shell::Application& application() { return *app_; }
    LoaderView& view() { return *view_; }

  private:
    std::unique_ptr<rt::shell::Application> app_;
    std::shared_ptr<LoaderView> view_;
};
