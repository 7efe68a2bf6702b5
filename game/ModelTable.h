#pragma once
// Where the game's models (and its root mediator) are made: one table, in the
// order they are registered. Each entry says when it is made:
//   Core    by GameFacade::startup, in order, before STARTUP;
//   WayIn   by the stage on STARTUP (the models of the way into the game);
//   OnDemand only by ensure(), by the feature that first needs it.
// An entry is made only while nothing of its name is registered. A model that a
// Part has not built yet is simply not listed. Tests replace or forget entries.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mvc/Mvc.h"
#include "rt/Display.h"

class ModelTable {
  public:
    enum class When { Core, WayIn, OnDemand };
    using Root = std::shared_ptr<rt::MovieClip>;
    using ProxyMaker = std::function<std::shared_ptr<mvc::Proxy>(const Root& root)>;
    using MediatorMaker = std::function<std::shared_ptr<mvc::Mediator>(const Root& root)>;

    // The names made at that moment, in order.
    static std::vector<std::string> names(When when);
    // Makes and registers the entries of that moment, in order; a maker that gives
    // null leaves its entry out.
    static void registerAll(When when, const Root& root);
    // The registered model of that name, made and registered first from its entry
    // when there is none (with the game root); null when the table has no maker.
    static std::shared_ptr<mvc::Proxy> ensure(const std::string& name);
    template <class T> static std::shared_ptr<T> ensure() {
        return std::dynamic_pointer_cast<T>(ensure(T::NAME));
    }

    // Replaces the maker of the entry of that name (which keeps its place and its
    // moment), or adds an entry at the end.
    static void setProxy(const std::string& name, ProxyMaker maker, When when = When::OnDemand);
    static void setMediator(const std::string& name, MediatorMaker maker, When when = When::OnDemand);
    // Drops the entry (tests).
    static void forget(const std::string& name);

    struct Entry;

  private:
    static std::vector<Entry>& entries();
};
