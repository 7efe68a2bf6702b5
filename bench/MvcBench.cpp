// Notification delivery: what a send costs with many mediators registered and a
// few, or many, listening to it.
#include <benchmark/benchmark.h>

#include "mvc/Mvc.h"

namespace {

// Counts deliveries in a variable that belongs to the benchmark. It keeps a reference, so that
// variable must still be there at every send.
class Listener : public mvc::Mediator {
  public:
    Listener(std::string name, std::vector<std::string> interests, int64_t& heard)
        : Mediator(std::move(name)), interests_(std::move(interests)), heard_(heard) {}
    std::vector<std::string> listNotificationInterests() const override { return interests_; }
    // The amount depends on the body, so a delivery has to look at the notification and leaves a
    // result behind.
    void handleNotification(const mvc::Notification& n) override { heard_ += n.hasBody() ? 1 : 2; }

  private:
    std::vector<std::string> interests_;
    int64_t& heard_;
};

// `listening` mediators hear "tick"; 100 more listen to other names.
void fill(mvc::Facade& facade, int64_t listening, int64_t& heard) {
    for (int64_t i = 0; i < listening; ++i)
        facade.registerMediator(std::make_shared<Listener>("L" + std::to_string(i),
                                                           std::vector<std::string>{"tick", "other"}, heard));
    // Each of these hears a name of its own that no benchmark sends. They make the facade large
    // without adding deliveries: with 10 listening, 110 mediators are registered.
    for (int i = 0; i < 100; ++i)
        facade.registerMediator(std::make_shared<Listener>(
            "Q" + std::to_string(i), std::vector<std::string>{"name " + std::to_string(i)}, heard));
}

void BM_SendToListeners(benchmark::State& state) {
    mvc::Facade facade;
    int64_t heard = 0;
    fill(facade, state.range(0), heard);
    for (auto _ : state)
        facade.sendNotification("tick", 1);
    benchmark::DoNotOptimize(heard);
    // Counts deliveries, not sends, so the rates for 1, 10 and 100 listeners can be compared for
    // each listener.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SendToListeners)->Arg(1)->Arg(10)->Arg(100);

void BM_SendJsonBody(benchmark::State& state) {
    mvc::Facade facade;
    int64_t heard = 0;
    fill(facade, 10, heard);
    // Built once outside the loop, so the time is that of sending an existing record and not of
    // making one.
    const rt::Json reply = {{"status", 0}, {"list", rt::Json::array({1, 2, 3, 4, 5})}};
    for (auto _ : state)
        facade.sendNotification("tick", reply);
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_SendJsonBody);

void BM_SendUnlisted(benchmark::State& state) {
    mvc::Facade facade;
    int64_t heard = 0;
    fill(facade, 10, heard);
    // No mediator lists this name, so the counter stays at 0 and the time is that of finding
    // nobody to tell.
    for (auto _ : state)
        facade.sendNotification("nobody");
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_SendUnlisted);

// A pop-up opened and closed: registration with its interests, then removal.
void BM_RegisterAndRemove(benchmark::State& state) {
    mvc::Facade facade;
    int64_t heard = 0;
    fill(facade, 10, heard);
    for (auto _ : state) {
        // The name "Popup" is free again after each removal, so every pass registers it anew.
        // "tick" already has ten listeners, while "a" and "b" have none besides the pop-up. Making
        // the mediator and its strings is part of the time.
        facade.registerMediator(
            std::make_shared<Listener>("Popup", std::vector<std::string>{"tick", "a", "b"}, heard));
        facade.removeMediator("Popup");
    }
}
BENCHMARK(BM_RegisterAndRemove);

} // namespace
