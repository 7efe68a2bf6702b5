// The shipped catalogue: every file parses, every class it refers to exists, and
// every class can be built.
#include <gtest/gtest.h>

#include "rt/Assets.h"

using namespace rt;

TEST(AsShippedCatalogue, LoadsCleanAndEveryClassBuilds) {
    const std::filesystem::path dir = ZANTOR_SOURCE_DIR "/assets";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no assets folder yet";
    auto problems = Assets::instance().loadDirectory(dir);
    std::string all;
    for (const auto& p : problems)
        all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
    for (const auto& name : Assets::instance().classNames()) {
        auto obj = Assets::instance().create(name);
        ASSERT_TRUE(obj) << name;
        EXPECT_EQ(obj->className(), name);
    }
}
