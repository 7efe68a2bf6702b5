#include "rt/Domain.h"

#include <vector>

namespace rt {

namespace {

DomainId current = 0;
DomainId lastIssued = 0;

// Registries add their droppers from static initialisers, so the list must exist first.
std::vector<std::function<void(DomainId)>>& droppers() {
    static std::vector<std::function<void(DomainId)>> list;
    return list;
}

} // namespace

DomainId currentDomain() {
    return current;
}

DomainScope::DomainScope(DomainId id) : previous_(current) {
    current = id;
}

DomainScope::~DomainScope() {
    current = previous_;
}

DomainId newDomain() {
    return ++lastIssued;
}

void addDomainDropper(std::function<void(DomainId)> dropper) {
    if (dropper) droppers().push_back(std::move(dropper));
}

void dropDomain(DomainId id) {
    // A dropper may add another (a registry created on first use); that one is
    // called on the next drop, not this one.
    auto list = droppers();
    for (auto& drop : list)
        drop(id);
}

} // namespace rt
