/*
 * Checks the program's doors to the operating system: opening addresses, quitting and the system's
 * name. Handlers set by a test stand in for the desktop, so no browser or mail program starts.
 * Without a quit handler, quitting goes to the loop, which hands the code back from run.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include "rt/Loop.h"
#include "rt/System.h"
#include "rt/testing/VirtualClock.h"

TEST(SvcSystem, OnlyWebAndMailAddressesAreOpened) {
    std::vector<std::string> opened;
    rt::System::setUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* url;
        bool opens;
    };
    // Naming the type on the first entry lets the braced list deduce its element type for the
    // rest.
    for (const Case& c : {Case{"http://h/help.html", true},
                          {"https://pay.example/order?id=1&x=%E4", true},
                          {"HTTPS://H/", true},
                          {"mailto:kefu@example.com?subject=fk", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"http", false},
                          {"http//h", false},
                          {"https:", false},
                          {"http://", false},
                          {"mailto:", false},
                          {"", false},
                          {"ftp://h/", false},
                          {"-http://h", false},
                          {" http://h", false},
                          {"http://h/\nx", false},
                          {"data:text/html,hi", false}}) {
        SCOPED_TRACE(c.url);
        opened.clear();
        EXPECT_EQ(rt::System::openURL(c.url), c.opens);
        // A refused address must not reach the handler at all; a false result alone would not show
        // that.
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(opened[0], c.url);
        }
    }
}

TEST(SvcSystem, HandlerDecidesTheResult) {
    // The address itself is acceptable, so the false can only come from the handler.
    rt::System::setUrlHandler([](const std::string&) { return false; });
    EXPECT_FALSE(rt::System::openURL("http://h/"));
}

TEST(SvcSystem, QuitGoesToTheHandler) {
    std::vector<int> codes;
    rt::System::setQuitHandler([&](int code) { codes.push_back(code); });
    rt::System::quit(1);
    rt::System::quit(0);
    EXPECT_EQ(codes, (std::vector<int>{1, 0}));
}

TEST(SvcSystem, DefaultQuitAsksTheLoop) {
    rt::VirtualClockScope clock;
    rt::System::quit(3);
    EXPECT_TRUE(rt::Loop::instance().quitting());
    // Quitting was asked for before the loop runs, so run returns with that code.
    EXPECT_EQ(rt::Loop::instance().run(), 3);
}

TEST(SvcSystem, TheOperatingSystemNameIsTheKernelsUnlessATestSetsOne) {
    struct utsname system {};
    ASSERT_EQ(::uname(&system), 0);
    const std::string own = std::string(system.sysname) + " " + system.release;
    EXPECT_EQ(rt::System::osName(), own);
    rt::System::setOsName("iPhone OS 6.1");
    EXPECT_EQ(rt::System::osName(), "iPhone OS 6.1");
    // An empty name counts as a set name; only nullopt brings the kernel's back.
    rt::System::setOsName("");
    EXPECT_EQ(rt::System::osName(), "");
    rt::System::setOsName(std::nullopt);
    EXPECT_EQ(rt::System::osName(), own);
}
