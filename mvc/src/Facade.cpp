/*
 * Keeps proxies and mediators in tables by name and passes notifications to mediators through a
 * second index from notification name to listeners. Registering a mediator puts one shared entry
 * in both tables; removing it takes the entry out of both and marks it, so a delivery already
 * under way can tell. A send looks up the name's listeners and calls them in turn on the caller's
 * stack. Both kinds draw their order numbers from one counter, which the full teardown uses to go
 * backwards.
 */
#include <algorithm>
#include <cstdint>

#include "mvc/Mvc.h"

namespace mvc {

// A mediator's registration. Deliveries hold it while they run, so that a
// mediator removed meanwhile is skipped and stays alive until its handler returns.
struct MediatorEntry {
    std::shared_ptr<Mediator> mediator;
    // Kept as read at registration, so that removal leaves exactly the lists the entry joined even
    // if the mediator would now answer differently.
    std::vector<std::string> interests;
    uint64_t order = 0;
    bool registered = true;
};

struct ProxyEntry {
    std::shared_ptr<Proxy> proxy;
    uint64_t order = 0;
};

struct Facade::Impl {
    std::map<std::string, ProxyEntry> proxies;
    std::map<std::string, std::shared_ptr<MediatorEntry>> mediators;
    // For each notification name, its listeners in registration order.
    std::map<std::string, std::vector<std::shared_ptr<MediatorEntry>>> observers;
    // The maps iterate by name, so these numbers are the only record of registration order across
    // names.
    uint64_t nextOrder = 0;
};

namespace {

// Not owned: whoever installs a facade keeps it alive, and its destructor withdraws it.
Facade* installed = nullptr;

// Keeps the first of each name: {a, b, a} gives {a, b}. A repeated interest would put the entry in
// one list twice, and its handler would run twice for each send.
std::vector<std::string> distinct(std::vector<std::string> names) {
    std::vector<std::string> out;
    for (auto& n : names)
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(std::move(n));
    return out;
}

} // namespace

// With none installed, callers share an empty fallback built on first use, so the reference is
// valid either way.
Facade& Facade::instance() {
    if (installed) return *installed;
    static Facade fallback;
    return fallback;
}

void Facade::setInstance(Facade* f) {
    installed = f;
}

Facade::Facade() : impl_(std::make_unique<Impl>()) {}

Facade::~Facade() {
    // Only its own installation is withdrawn; a facade installed since then stays in use.
    if (installed == this) installed = nullptr;
    // Destructors of what is registered may still look at the facade: let them
    // find it empty rather than half destroyed. No hooks run here.
    Impl doomed;
    std::swap(doomed, *impl_);
}

void Facade::registerProxy(std::shared_ptr<Proxy> proxy) {
    if (!proxy) return;
    const std::string name = proxy->getProxyName();
    auto it = impl_->proxies.find(name);
    if (it != impl_->proxies.end() && it->second.proxy == proxy) return;
    // A loop, since the removal hook may itself register another proxy under this name; the name
    // must be free before the new one goes in.
    while (impl_->proxies.count(name))
        removeProxy(name);
    // Stored before the hook runs, so the proxy can already be retrieved by name from inside it.
    impl_->proxies[name] = ProxyEntry{proxy, impl_->nextOrder++};
    proxy->onRegister();
}

std::shared_ptr<Proxy> Facade::retrieveProxy(const std::string& name) const {
    auto it = impl_->proxies.find(name);
    return it == impl_->proxies.end() ? nullptr : it->second.proxy;
}

bool Facade::hasProxy(const std::string& name) const {
    return impl_->proxies.count(name) != 0;
}

std::shared_ptr<Proxy> Facade::removeProxy(const std::string& name) {
    auto it = impl_->proxies.find(name);
    if (it == impl_->proxies.end()) return nullptr;
    // Moved out before the erase, which would otherwise drop what may be the last reference before
    // the hook has run.
    auto proxy = std::move(it->second.proxy);
    impl_->proxies.erase(it);
    proxy->onRemove();
    return proxy;
}

void Facade::registerMediator(std::shared_ptr<Mediator> mediator) {
    if (!mediator) return;
    const std::string name = mediator->getMediatorName();
    auto it = impl_->mediators.find(name);
    // Going on would remove and register the same object again, running both hooks and moving it
    // to the end of the delivery order.
    if (it != impl_->mediators.end() && it->second->mediator == mediator) return;
    while (impl_->mediators.count(name))
        removeMediator(name);

    auto entry = std::make_shared<MediatorEntry>();
    entry->mediator = mediator;
    entry->interests = distinct(mediator->listNotificationInterests());
    entry->order = impl_->nextOrder++;
    for (const auto& interest : entry->interests)
        impl_->observers[interest].push_back(entry);
    impl_->mediators[name] = entry;
    mediator->onRegister();
}

std::shared_ptr<Mediator> Facade::retrieveMediator(const std::string& name) const {
    auto it = impl_->mediators.find(name);
    return it == impl_->mediators.end() ? nullptr : it->second->mediator;
}

bool Facade::hasMediator(const std::string& name) const {
    return impl_->mediators.count(name) != 0;
}

std::shared_ptr<Mediator> Facade::removeMediator(const std::string& name) {
    auto it = impl_->mediators.find(name);
    if (it == impl_->mediators.end()) return nullptr;
    auto entry = it->second;
    impl_->mediators.erase(it);
    // Running deliveries hold their own copies of the listener list, so erasing from the index
    // can't reach them; this flag does.
    entry->registered = false;
    for (const auto& interest : entry->interests) {
        auto list = impl_->observers.find(interest);
        if (list == impl_->observers.end()) continue;
        std::erase(list->second, entry);
        if (list->second.empty()) impl_->observers.erase(list);
    }
    // Unregistered first, so that what its removal hook sends does not reach it.
    auto mediator = entry->mediator;
    mediator->onRemove();
    return mediator;
}

std::shared_ptr<Mediator> Facade::removeMediator(const std::shared_ptr<Mediator>& mediator) {
    if (!mediator || retrieveMediator(mediator->getMediatorName()) != mediator) return nullptr;
    return removeMediator(mediator->getMediatorName());
}

void Facade::sendNotification(const std::string& name, std::any body, const std::string& type) {
    notifyObservers(Notification(name, std::move(body), type));
}

// Nested sends run depth first. If A and B both listen to X and Y, and A sends Y while handling X,
// B hears Y before X.
void Facade::notifyObservers(const Notification& n) {
    auto it = impl_->observers.find(n.getName());
    if (it == impl_->observers.end()) return;
    // Handlers register and remove mediators; the copy fixes who is asked.
    const auto listeners = it->second;
    for (const auto& entry : listeners) {
        if (!entry->registered) continue;
        auto keep = entry->mediator;
        keep->handleNotification(n);
    }
}

void Facade::clear() {
    std::vector<std::pair<uint64_t, std::string>> mediators;
    for (const auto& [name, entry] : impl_->mediators)
        mediators.emplace_back(entry->order, name);
    // Sorting through reverse iterators leaves the vector descending: orders 3, 7, 5 become 7, 5,
    // 3. Names are collected first because removal changes the map.
    std::sort(mediators.rbegin(), mediators.rend());
    for (const auto& m : mediators)
        removeMediator(m.second);

    std::vector<std::pair<uint64_t, std::string>> proxies;
    for (const auto& [name, entry] : impl_->proxies)
        proxies.emplace_back(entry.order, name);
    std::sort(proxies.rbegin(), proxies.rend());
    for (const auto& p : proxies)
        removeProxy(p.second);
}

} // namespace mvc
