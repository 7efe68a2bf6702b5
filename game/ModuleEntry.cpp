#include "ModuleEntry.h"
#include "PackedCatalogue.h"

#include <cstdio>
#include <string>

#include "model/GameProxy.h"
#include "model/ServerConnectProxy.h"
#include "rt/Assets.h"
#include "rt/JsonParse.h"
#include "rt/Settings.h"
#include "ui/UiClasses.h"
#include "view/AdFindPwMediator.h"
#include "zantor_main.h"

namespace {

constexpr double kDesignHeight = 480;

// The launcher's settings override the built-in server addresses.
void takeSettings() {
    if (auto domain = rt::Settings::find(rt::Settings::keyDomain); domain && !domain->empty())
        GameProxy::domain = *domain;
    if (auto account = rt::Settings::find(rt::Settings::keyAccountServer); account && !account->empty())
        ServerConnectProxy::accountDomain = *account;
    if (auto phone = rt::Settings::find(rt::Settings::keyServicePhone))
        AdFindPwMediator::servicePhone = *phone;
    if (auto cap = rt::Settings::find(rt::Settings::keyReplyMaxBytes)) {
        const double bytes = rt::toNumber(std::string_view(*cap));
        // A cap that is no number, or none at all, keeps the built-in one.
        if (bytes >= 1 && bytes <= 9.0e15) ServerConnectProxy::maxReplyBytes = static_cast<int64_t>(bytes);
    }
}

// The catalogue packed in this module replaces whatever an earlier module left;
// a module packed without one reads the host's directory.
void loadCatalogue(const char* directory) {
    auto& assets = rt::Assets::instance();
    assets.clear();
    std::vector<std::string> problems;
    if (packedCatalogue().empty()) {
        problems = assets.loadDirectory(directory ? directory : "");
    } else {
        rt::Json classes = rt::Json::object();
        for (const auto& file : packedCatalogue()) {
            auto doc = rt::parseJson(file.text, rt::JsonComments::Allowed);
            if (doc.is_discarded() || !doc.contains("classes") || !doc["classes"].is_object()) {
                problems.push_back(std::string(file.name) + ": not a catalogue");
                continue;
            }
            for (auto& [name, entry] : doc["classes"].items())
                classes[name] = entry;
        }
        auto loaded = assets.loadJson({{"classes", classes}}, "packed catalogue");
        problems.insert(problems.end(), loaded.begin(), loaded.end());
    }
    for (const auto& problem : problems)
        std::fprintf(stderr, "assets: %s\n", problem.c_str());
}

void bindUiClassesOnce() {
    static bool bound = false;
    if (bound) return;
    bound = true;
    registerUiClasses();
}

} // namespace

extern "C" uint32_t zantor_module_create(const rt::ModuleHost* host, rt::ModuleExports* out) {
    if (!host || !out || host->interfaceVersion != rt::MODULE_INTERFACE) return rt::MODULE_INTERFACE;
    try {
        takeSettings();
        bindUiClassesOnce();
        loadCatalogue(host->assetDirectory);
        out->root = std::make_shared<zantor_main>();
        out->width = GameProxy::gameWidth;
        out->height = kDesignHeight;
    } catch (...) {
        // Nothing may cross the module boundary: no root is a failed load.
        out->root.reset();
    }
    return rt::MODULE_INTERFACE;
}
