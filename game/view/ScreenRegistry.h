#pragma once
// Makes screens and pop-ups by class name. The screen stack holds class names, so
// a switch (and a back switch) constructs its screen here; the stage's services
// open the pop-ups of other features the same way, so that a feature that is not
// built yet is simply absent. Models are made from ModelTable.
//
// The game's own classes are listed in ScreenRegistry.cpp (builtIns); a feature
// adds its line there. Tests add stand-ins with add*() or start from clear().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mvc/Mvc.h"
#include "rt/Display.h"

class FullScreenMediator;

class ScreenRegistry {
  public:
    // A full screen, given the screens layer as its view.
    using ScreenMaker = std::function<std::shared_ptr<FullScreenMediator>(
        const std::shared_ptr<rt::DisplayObjectContainer>& view)>;
    // A pop-up or other mediator: its view (may be null) and its few arguments
    // (a record; each class reads its own keys).
    struct PopUpArgs {
        std::shared_ptr<rt::DisplayObjectContainer> view;
        rt::Json params;
    };
    using PopUpMaker = std::function<std::shared_ptr<mvc::Mediator>(const PopUpArgs& args)>;

    static void addScreen(const std::string& name, ScreenMaker maker);
    template <class T> static void addScreen() {
        addScreen(T::NAME, [](const std::shared_ptr<rt::DisplayObjectContainer>& view) {
            return std::make_shared<T>(view);
        });
    }
    static bool hasScreen(const std::string& name);
    // A new screen of the class, or null when no such class is known.
    static std::shared_ptr<FullScreenMediator>
    makeScreen(const std::string& name, const std::shared_ptr<rt::DisplayObjectContainer>& view);

    static void addPopUp(const std::string& name, PopUpMaker maker);
    static bool hasPopUp(const std::string& name);
    static std::shared_ptr<mvc::Mediator> makePopUp(const std::string& name, const PopUpArgs& args = {});

    // Names known, for tests and diagnostics.
    static std::vector<std::string> screenNames();
    // Forgets every class, the game's own included (tests).
    static void clear();
    // Forgets one screen class (tests: a screen not built).
    static void removeScreen(const std::string& name);

    struct Tables;

  private:
    static Tables& tables();
};
