/*
 * Covers the current domain id, which DomainScope sets and puts back, the numbering of new domains
 * and the callbacks run when one is dropped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rt/Domain.h"

TEST(DomainRegistry, ScopesNestAndRestore) {
    EXPECT_EQ(0, rt::currentDomain());
    {
        rt::DomainScope outer(3);
        EXPECT_EQ(3, rt::currentDomain());
        {
            rt::DomainScope inner(5);
            EXPECT_EQ(5, rt::currentDomain());
        }
        EXPECT_EQ(3, rt::currentDomain());
    }
    EXPECT_EQ(0, rt::currentDomain());
}

TEST(DomainRegistry, NewDomainsCountFromOne) {
    EXPECT_EQ(1, rt::newDomain());
    EXPECT_EQ(2, rt::newDomain());
}

TEST(DomainRegistry, DropCallsEveryDropperInOrder) {
    std::vector<std::string> calls;
    rt::addDomainDropper([&](rt::DomainId id) {
        calls.push_back("a" + std::to_string(id));
        // Added while dropping: heard from the next drop on.
        rt::addDomainDropper([&](rt::DomainId id2) { calls.push_back("late" + std::to_string(id2)); });
    });
    rt::addDomainDropper([&](rt::DomainId id) { calls.push_back("b" + std::to_string(id)); });

    rt::dropDomain(4);
    EXPECT_EQ((std::vector<std::string>{"a4", "b4"}), calls);

    // The first drop added one late dropper, which now runs last. This second drop adds another,
    // which waits in its turn.
    calls.clear();
    rt::dropDomain(5);
    EXPECT_EQ((std::vector<std::string>{"a5", "b5", "late5"}), calls);
}
