/*
 * Keeps one ordered, changeable table of makers and turns its entries into registered proxies and
 * mediators. Startup code registers a whole group by its moment, while ensure makes a single proxy
 * when it is first asked for. Both go through the same helper, which runs the maker and hands the
 * result to the facade. Replacing or forgetting an entry changes only the table, so a model that
 * is already registered stays as it is.
 */
#include "ModelTable.h"

#include <algorithm>
#include <type_traits>

#include "GameFacade.h"
#include "model/AttackMonsterProxy.h"
#include "model/BackageProxy.h"
#include "model/ChuangGuanProxy.h"
#include "model/CityInfoProxy.h"
#include "model/FriendAndEnemyListProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingLiLianProxy.h"
#include "model/JiangLingProxy.h"
#include "model/LoginProxy.h"
#include "model/RenwuProxy.h"
#include "model/SceneChatProxy.h"
#include "model/ResProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/StatusProxy.h"
#include "model/StoreProxy.h"
#include "model/UserInfoProxy.h"
#include "model/WJXLProxy.h"
#include "model/ZuoCiProxy.h"
#include "plus/android/ChongzhiProxy.h"
#include "view/StageMediator.h"

// The name must equal the NAME the made object registers under, because lookups and the check
// against making it twice go by this string.
struct ModelTable::Entry {
    std::string name;
    When when;
    ProxyMaker proxy;       // one of the two
    MediatorMaker mediator; //
};

namespace {

using Root = ModelTable::Root;
using When = ModelTable::When;

// The choice falls at compile time: a type whose constructor accepts the root gets it, and any
// other is default-constructed, so both kinds can be listed alike.
template <class T> auto make(const Root& root) {
    if constexpr (std::is_constructible_v<T, const Root&>)
        return std::make_shared<T>(root);
    else
        return std::make_shared<T>();
}
template <class T> ModelTable::Entry proxy(When when) {
    return {T::NAME, when, [](const Root& root) { return std::shared_ptr<mvc::Proxy>(make<T>(root)); },
            nullptr};
}
template <class T> ModelTable::Entry mediator(When when) {
    return {T::NAME, when, nullptr,
            [](const Root& root) { return std::shared_ptr<mvc::Mediator>(make<T>(root)); }};
}

// The game's models in the order they are registered: each takes the ones before
// it when it is made.
std::vector<ModelTable::Entry> builtIns() {
    // To add a model, place it after those its constructor looks up. For Core and WayIn entries
    // the position sets the order of making; OnDemand entries are made singly, by name.
    return {
        proxy<GameProxy>(When::Core),
        proxy<StatusProxy>(When::Core),
        proxy<UserInfoProxy>(When::Core),
        proxy<ServerConnectProxy>(When::Core),
        proxy<BackageProxy>(When::Core),
        proxy<CityInfoProxy>(When::Core),
        proxy<JiangLingProxy>(When::Core),
        proxy<RenwuProxy>(When::Core),
        mediator<StageMediator>(When::Core),
        proxy<LoginProxy>(When::WayIn),
        proxy<FriendAndEnemyListProxy>(When::OnDemand),
        proxy<ChongzhiProxy>(When::OnDemand),
        proxy<StoreProxy>(When::OnDemand),
        proxy<AttackMonsterProxy>(When::OnDemand),
        proxy<ChuangGuanProxy>(When::OnDemand),
        proxy<ZuoCiProxy>(When::OnDemand),
        proxy<JiangLingLiLianProxy>(When::OnDemand),
        proxy<WJXLProxy>(When::OnDemand),
        proxy<SceneChatProxy>(When::OnDemand),
        proxy<ResProxy>(When::OnDemand),
    };
}

// Proxies and mediators share one set of names here, so a registered object of either kind keeps
// registerAll from making an entry of that name.
bool registered(const mvc::Facade& facade, const std::string& name) {
    return facade.hasProxy(name) || facade.hasMediator(name);
}

// The proxy maker is tried first, so an entry holding both would never reach its mediator maker. A
// null result registers nothing.
void make(mvc::Facade& facade, const ModelTable::Entry& entry, const Root& root) {
    if (entry.proxy) {
        if (auto made = entry.proxy(root)) facade.registerProxy(made);
    } else if (entry.mediator) {
        if (auto made = entry.mediator(root)) facade.registerMediator(made);
    }
}

} // namespace

std::vector<ModelTable::Entry>& ModelTable::entries() {
    // Built on first use and then shared by every caller; the setters and forget edit this same
    // vector.
    static std::vector<Entry> table = builtIns();
    return table;
}

std::vector<std::string> ModelTable::names(When when) {
    std::vector<std::string> out;
    for (const auto& entry : entries())
        if (entry.when == when) out.push_back(entry.name);
    return out;
}

void ModelTable::registerAll(When when, const Root& root) {
    auto& facade = GameFacade::getInstance();
    // A copy: what a maker registers may change the table.
    const std::vector<Entry> table = entries();
    // The check runs just before each entry, so a model that an earlier maker has registered in
    // the meantime is not made twice.
    for (const auto& entry : table)
        if (entry.when == when && !registered(facade, entry.name)) make(facade, entry, root);
}

std::shared_ptr<mvc::Proxy> ModelTable::ensure(const std::string& name) {
    auto& facade = GameFacade::getInstance();
    // The usual path: a registered proxy comes back without a look at the table.
    if (auto proxy = facade.retrieveProxy(name)) return proxy;
    auto it =
        std::find_if(entries().begin(), entries().end(), [&](const Entry& e) { return e.name == name; });
    // An entry with only a mediator maker counts as no maker here, since the result must be a
    // proxy.
    if (it == entries().end() || !it->proxy) return nullptr;
    // The root comes from the registered GameProxy; before there is one, the maker is handed a
    // null root.
    auto game = facade.retrieve<GameProxy>(GameProxy::NAME);
    // A copy, because the maker may add or drop entries while it runs, which would leave the
    // iterator dangling.
    const Entry entry = *it;
    make(facade, entry, game ? game->theStage : nullptr);
    // Asking the facade again gives null when the maker gave null.
    return facade.retrieveProxy(name);
}

void ModelTable::setProxy(const std::string& name, ProxyMaker maker, When when) {
    auto it =
        std::find_if(entries().begin(), entries().end(), [&](const Entry& e) { return e.name == name; });
    if (it == entries().end()) {
        // The moment passed in counts only for a new entry; an existing one keeps its own.
        entries().push_back({name, when, std::move(maker), nullptr});
        return;
    }
    it->proxy = std::move(maker);
    it->mediator = nullptr;
}

void ModelTable::setMediator(const std::string& name, MediatorMaker maker, When when) {
    auto it =
        std::find_if(entries().begin(), entries().end(), [&](const Entry& e) { return e.name == name; });
    if (it == entries().end()) {
        entries().push_back({name, when, nullptr, std::move(maker)});
        return;
    }
    // Clearing this is needed for the change of kind to take effect, as make would otherwise still
    // pick the old proxy maker.
    it->proxy = nullptr;
    it->mediator = std::move(maker);
}

void ModelTable::forget(const std::string& name) {
    // A name the table lacks is no error; nothing is erased.
    std::erase_if(entries(), [&](const Entry& e) { return e.name == name; });
}
