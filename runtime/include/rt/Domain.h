#pragma once
// Code domains: everything a loaded module registers with the runtime (listeners,
// timers, tweens, requests, display objects) is tagged with the domain that was
// current when it was registered, so that unloading the module can drop it all
// before its code goes away. Domain 0 is the runtime's and the launcher's own.
#include <functional>

namespace rt {

using DomainId = int;

DomainId currentDomain();

// Makes a domain current for the scope; callbacks into a domain run inside one.
class DomainScope {
  public:
    explicit DomainScope(DomainId id);
    ~DomainScope();
    DomainScope(const DomainScope&) = delete;
    DomainScope& operator=(const DomainScope&) = delete;

  private:
    DomainId previous_;
};

// A new domain id for a module about to be loaded.
DomainId newDomain();

// Registries of per-domain resources add a dropper here; dropDomain calls each.
void addDomainDropper(std::function<void(DomainId)> dropper);
void dropDomain(DomainId id);

} // namespace rt
