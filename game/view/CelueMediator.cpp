/*
 * Turns a random draw into one of three strategies, passes it to the city record or sends it out
 * as an ALERT_OK notification, and looks up a strategy's display name.
 */
#include "view/CelueMediator.h"

#include "GameFacade.h"
#include "lang/view/CelueMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "rt/Loop.h"

int32_t CelueMediator::strategyOf(double r) {
    if (r < 0.33) return 3;
    if (r > 0.33 && r < 0.67) return 1;
    return 2;
}

int32_t CelueMediator::judgeCelue(int32_t kind, int32_t tuid) {
    const int32_t strategy = strategyOf(rt::Loop::instance().random());
    auto& facade = GameFacade::getInstance();
    if (kind == FS) {
        if (auto city = facade.retrieve<CityInfoProxy>()) city->szgfcl(strategy, tuid);
    } else if (kind == JG) {
        facade.sendNotification(GameFacade::ALERT_OK, rt::Json(strategy), "jingong");
    }
    return strategy;
}

std::string CelueMediator::name(int32_t kind, int32_t strategy) {
    // Both values index the table below, so the check must come first: kind 3 or strategy 0 gets
    // the fallback text.
    if (kind < 1 || kind > 2 || strategy < 1 || strategy > 3) return CelueMediatorLang::wu;
    return CelueMediatorLang::celue[static_cast<size_t>(kind)][static_cast<size_t>(strategy)];
}
