/*
 * Delivers events to registered handlers and lets handlers be withdrawn one by one or by code
 * domain. Each dispatcher shares ownership of a table of entries, and a Listener refers to that
 * table weakly by id, so either may go first. Delivery works on a copy of the matching entries and
 * checks their live flag, which keeps it valid while handlers add or remove listeners. A registry
 * of tables lets a dropped domain be cleared from every living dispatcher.
 */
#include "rt/Event.h"

#include <algorithm>

#include "rt/Display.h"

namespace rt {

struct Listener::Table {
    struct Entry {
        uint64_t id;
        std::string type;
        Handler handler;
        DomainId domain;
        bool live = true;
    };
    // Entries are shared so that a dispatch in progress keeps a removed handler
    // alive until it returns.
    std::vector<std::shared_ptr<Entry>> entries;
    // Ids start at 1, leaving 0 for a Listener that holds nothing.
    uint64_t nextId = 1;

    void remove(uint64_t id) {
        auto it = std::find_if(entries.begin(), entries.end(), [id](const auto& e) { return e->id == id; });
        if (it == entries.end()) return;
        (*it)->live = false;
        entries.erase(it);
    }
    void removeDomain(DomainId domain) {
        // Keeps the handlers alive until the list is consistent again: destroying one may destroy
        // a Listener it captured, which could call remove on this same table.
        std::vector<std::shared_ptr<Entry>> dropped;
        for (auto& e : entries) {
            if (e->domain != domain) continue;
            e->live = false;
            dropped.push_back(e);
        }
        std::erase_if(entries, [](const auto& e) { return !e->live; });
    }
};

namespace {

// Every live listener table, so that unloading a code domain reaches them all.
// Never destroyed: dispatchers may die during static destruction.
struct TableRegistry {
    std::vector<std::weak_ptr<Listener::Table>> tables;
    size_t compactAt = 64;

    void add(const std::shared_ptr<Listener::Table>& t) {
        // Dead tables are swept only when the list reaches its limit, which is then doubled from
        // what is left: 50 survivors set it to 100. This keeps the average cost of adding low.
        if (tables.size() >= compactAt) {
            std::erase_if(tables, [](const auto& w) { return w.expired(); });
            compactAt = std::max<size_t>(64, tables.size() * 2);
        }
        tables.push_back(t);
    }
    void dropDomain(DomainId domain) {
        // Destroying handlers can create dispatchers, which add to tables, so the loop walks a
        // copy.
        auto snapshot = tables;
        for (auto& w : snapshot)
            if (auto t = w.lock()) t->removeDomain(domain);
    }
};

TableRegistry& registry() {
    // The dropper is added once, on first use, so a domain drop reaches these tables without
    // separate setup.
    static auto* r = new TableRegistry;
    static bool dropperAdded = [] {
        addDomainDropper([](DomainId d) { registry().dropDomain(d); });
        return true;
    }();
    (void)dropperAdded;
    return *r;
}

} // namespace

DisplayObject* Event::targetObject() const {
    return dynamic_cast<DisplayObject*>(target_);
}
DisplayObject* Event::currentTargetObject() const {
    return dynamic_cast<DisplayObject*>(currentTarget_);
}

Listener::Listener(Listener&& o) noexcept : table_(std::move(o.table_)), id_(o.id_) {
    o.table_.reset();
    o.id_ = 0;
}

Listener& Listener::operator=(Listener&& o) noexcept {
    if (this == &o) return *this;
    // The old subscription is removed first; otherwise its handler would stay in the table with no
    // handle to withdraw it.
    reset();
    table_ = std::move(o.table_);
    id_ = o.id_;
    o.table_.reset();
    o.id_ = 0;
    return *this;
}

// Can be repeated freely, and does nothing to the table if the dispatcher has already gone.
void Listener::reset() {
    if (auto t = table_.lock()) t->remove(id_);
    table_.reset();
    id_ = 0;
}

bool Listener::active() const {
    auto t = table_.lock();
    if (!t) return false;
    return std::any_of(t->entries.begin(), t->entries.end(), [this](const auto& e) { return e->id == id_; });
}

EventDispatcher::EventDispatcher() : table_(std::make_shared<Listener::Table>()) {
    registry().add(table_);
}

EventDispatcher::~EventDispatcher() = default;

// Records the current domain with the handler, so dropDomain can find it later. An empty handler
// yields an inactive Listener.
Listener EventDispatcher::listen(const std::string& type, Handler handler) {
    if (!handler) return {};
    auto id = table_->nextId++;
    table_->entries.push_back(std::make_shared<Listener::Table::Entry>(
        Listener::Table::Entry{id, type, std::move(handler), currentDomain()}));
    // Called after the entry is stored, so an override already sees it through hasListener.
    listenerAdded(type);
    return Listener(table_, id);
}

bool EventDispatcher::hasListener(const std::string& type) const {
    return std::any_of(table_->entries.begin(), table_->entries.end(),
                       [&](const auto& e) { return e->type == type; });
}

bool EventDispatcher::dispatch(Event& e) {
    e.setTarget(this);
    deliver(e);
    return !e.defaultPrevented();
}

// Runs the handlers of this one dispatcher in the order they were added; DisplayObject calls it
// for each object on the bubbling path.
void EventDispatcher::deliver(Event& e) {
    // Listeners added from here on do not hear this dispatch; removed ones stop.
    auto table = table_;
    e.setCurrentTarget(this);
    std::vector<std::shared_ptr<Listener::Table::Entry>> heard;
    for (auto& entry : table->entries)
        if (entry->type == e.type()) heard.push_back(entry);
    for (auto& entry : heard) {
        if (e.immediatePropagationStopped()) return;
        if (!entry->live) continue;
        // Listeners that the handler registers are thereby credited to the handler's own domain,
        // not the sender's.
        DomainScope scope(entry->domain);
        entry->handler(e);
    }
}

} // namespace rt
