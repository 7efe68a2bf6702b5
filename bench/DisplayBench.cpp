/*
 * Times name lookup in a display tree in both directions: from a dotted path to the object, and
 * from an object back to its path. Each benchmark builds the same tree before its timed loop, so
 * the building is not measured. The tree owns its sprites and the lookups hand out plain pointers
 * into it, so it has to outlive them. It holds 7,134 sprites, counting the unnamed root that paths
 * leave out.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "rt/Display.h"

namespace {

// A tree shaped like a screen stack: layers, each screen with panels of rows of
// named buttons, and the lookups a guide script makes into it.
struct ScreenTree {
    std::shared_ptr<rt::Sprite> root = std::make_shared<rt::Sprite>();
    std::vector<std::string> paths;

    static std::shared_ptr<rt::Sprite> node(const std::string& name) {
        auto s = std::make_shared<rt::Sprite>();
        s->setName(name);
        return s;
    }

    ScreenTree() {
        auto r = node("r");
        root->addChild(r);
        for (int layer = 0; layer < 4; ++layer) {
            auto l = node("layer" + std::to_string(layer));
            r->addChild(l);
            for (int screen = 0; screen < 6; ++screen) {
                auto sc = node("screen" + std::to_string(screen));
                l->addChild(sc);
                for (int panel = 0; panel < 8; ++panel) {
                    auto p = node("panel" + std::to_string(panel));
                    sc->addChild(p);
                    for (int btn = 0; btn < 12; ++btn) {
                        auto b = node("btn" + std::to_string(btn));
                        b->addChild(node("txtLabel"));
                        b->addChild(node("icon"));
                        p->addChild(b);
                    }
                }
            }
        }
        // Each index is taken modulo its level's size, so all 64 paths exist: 13 gives
        // r.layer1.screen1.panel5.btn1.icon. The pattern repeats after 24.
        for (int i = 0; i < 64; ++i) {
            paths.push_back("r.layer" + std::to_string(i % 4) + ".screen" + std::to_string(i % 6) + ".panel" +
                            std::to_string(i % 8) + ".btn" + std::to_string(i % 12) + ".icon");
        }
        // The one miss: its first four names exist, but the panel has no child of the fifth.
        paths.push_back("r.layer3.screen5.panel7.nope.icon");
    }
};

void BM_FindByPath(benchmark::State& state) {
    ScreenTree tree;
    size_t i = 0;
    for (auto _ : state) {
        auto* found = rt::findByPath(*tree.root, tree.paths[i]);
        benchmark::DoNotOptimize(found);
        i = (i + 1) % tree.paths.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindByPath);

void BM_PathOf(benchmark::State& state) {
    ScreenTree tree;
    // Entry 5 is r.layer1.screen5.panel5.btn5.icon, which the tree holds, so the result can be
    // dereferenced.
    auto* leaf = rt::findByPath(*tree.root, tree.paths[5]);
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::pathOf(*tree.root, *leaf));
}
BENCHMARK(BM_PathOf);

} // namespace
