#pragma once
// A small fixture for the game core: virtual clock, an empty stage, the catalogue
// of the source tree, recorded web addresses, and mediators that record what they
// hear. A missing clip class or child fails the test.
#include <gtest/gtest.h>

#include "support/TestStage.h"

#include <functional>
#include <string>
#include <vector>

#include "GameFacade.h"
#include "rt/Assets.h"
#include "rt/Display.h"
#include "rt/Loop.h"
#include "rt/System.h"

// Hears the names it is given and keeps each notification's name and body.
class Recorder : public mvc::Mediator {
  public:
    struct Heard {
        std::string name;
        rt::Json body;
    };

    Recorder(std::string name, std::vector<std::string> interests)
        : mvc::Mediator(std::move(name)), interests_(std::move(interests)) {}
    std::vector<std::string> listNotificationInterests() const override { return interests_; }
    void handleNotification(const mvc::Notification& n) override {
        heard.push_back({n.getName(), n.json()});
        if (onHear) onHear(n);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& h : heard)
            out.push_back(h.name);
        return out;
    }

    std::vector<Heard> heard;
    std::function<void(const mvc::Notification&)> onHear;

  private:
    std::vector<std::string> interests_;
};

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::System::setUrlHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }

    void TearDown() override {
        rt::System::setUrlHandler(nullptr);
        rt::Stage::instance().reset();
    }

    static GameFacade& facade() { return GameFacade::getInstance(); }

    // A recorder registered with the facade.
    static std::shared_ptr<Recorder> record(std::vector<std::string> names, std::string as = "Recorder") {
        auto r = std::make_shared<Recorder>(std::move(as), std::move(names));
        facade().registerMediator(r);
        return r;
    }

    std::vector<std::string> opened;

  private:
    TestStage testStage_;
};
