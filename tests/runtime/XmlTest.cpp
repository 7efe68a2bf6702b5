/*
 * Checks how small XML documents are read into records, configurations and update information and
 * written back. The parsers return a result that tests false on failure and, for records, carries
 * an error text, so the tests assert success before they look inside. Written text is parsed again
 * to show that escaping survives the round trip. Version numbers are compared as decimals, which
 * decides which of two versions is newer.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "rt/Xml.h"

TEST(SvcXml, StatusRecordReadsItsFieldsByName) {
    auto record =
        rt::parseXmlRecord("<root>\n  <code>0</code>\n  <jcid> 7 </jcid><haslogin>1</haslogin>"
                           "<empty/><msg><![CDATA[a<b]]></msg><esc>&lt;&amp;</esc><jcid>8</jcid></root>");
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(record->root(), "root");
    EXPECT_EQ(record->get("code"), "0");
    EXPECT_EQ(record->get("jcid"), "7"); // trimmed; the first of a repeated name
    EXPECT_EQ(record->get("haslogin"), "1");
    EXPECT_EQ(record->get("msg"), "a<b");
    EXPECT_EQ(record->get("esc"), "<&");
    // An empty element is present with empty text, so the fallback given to get() is not used; it
    // applies only to a name that does not occur.
    EXPECT_TRUE(record->has("empty"));
    EXPECT_EQ(record->get("empty", "x"), "");
    EXPECT_FALSE(record->has("haspay"));
    EXPECT_EQ(record->get("haspay", "none"), "none");
    // Seven elements but six fields, because the repeated jcid counts once.
    EXPECT_EQ(record->fields().size(), 6u);
}

TEST(SvcXml, RecordWritesCompactlyAndReadsBack) {
    rt::XmlRecord record("root");
    record.set("code", "0");
    record.set("message", "SDK初始化失败 <&>\"");
    // Setting a name again replaces its value in place: code stays in front of message and is
    // written only once.
    record.set("code", "-1");
    std::string text = rt::writeXmlRecord(record);
    // rfind with position 0 can only match at the start, so this tests for a prefix. No blanks may
    // stand between the elements.
    EXPECT_EQ(text.rfind("<root><code>-1</code><message>", 0), 0u) << text;
    auto back = rt::parseXmlRecord(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->get("code"), "-1");
    EXPECT_EQ(back->get("message"), "SDK初始化失败 <&>\"");
}

// Empty text, plain text, unclosed or mismatched tags and a lone declaration have to be refused by
// the four parsers alike, with a reason in the record's case.
TEST(SvcXml, DocumentsThatDoNotParseAreFailures) {
    for (const char* bad :
         {"", "   ", "plain text", "<root>", "<a></b>", "<root><x>1</root>", "<?xml version=\"1.0\"?>"}) {
        SCOPED_TRACE(bad);
        auto record = rt::parseXmlRecord(bad);
        EXPECT_FALSE(record);
        EXPECT_FALSE(record.error().empty());
        EXPECT_FALSE(rt::parsePackedConfig(bad));
        EXPECT_FALSE(rt::parseStoredConfig(bad));
        EXPECT_FALSE(rt::parseUpdateInfo(bad));
    }
}

TEST(SvcXml, ConfigurationInBothForms) {
    auto packed =
        rt::parsePackedConfig("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>\n"
                              "  <updateInfoURL>http://h/update/update.php?jcid=10&amp;x=1</updateInfoURL>\n"
                              "  <version>1.34</version>\n</config>\n");
    ASSERT_TRUE(packed) << packed.error();
    EXPECT_EQ(packed->version, "1.34");
    EXPECT_EQ(packed->updateInfoURL, "http://h/update/update.php?jcid=10&x=1");

    // The address contains an ampersand that was read from an entity; writing has to escape it
    // again, or the second parse would fail.
    auto rewritten = rt::parsePackedConfig(rt::writePackedConfig(*packed));
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->updateInfoURL, packed->updateInfoURL);

    std::string stored = rt::writeStoredConfig({"1.4"});
    EXPECT_EQ(stored, "<config><version>1.4</version></config>");
    EXPECT_EQ(rt::parseStoredConfig(stored)->version, "1.4");

    // A missing version is not an error but an empty text.
    auto bare = rt::parseStoredConfig("<config/>");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->version, "");
}

TEST(SvcXml, UpdateInformationWithAndWithoutSignature) {
    auto info =
        rt::parseUpdateInfo("<update><version>1.35</version><downloadURL>http://h/ZantorWeb.so</downloadURL>"
                            "<signature>abcd</signature></update>");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->version, "1.35");
    EXPECT_EQ(info->downloadURL, "http://h/ZantorWeb.so");
    EXPECT_EQ(info->signature, "abcd");

    // The address and signature are optional and come back empty, so a caller has to test for
    // emptiness.
    auto unsigned_ = rt::parseUpdateInfo("<update><version>1.35</version></update>");
    ASSERT_TRUE(unsigned_);
    EXPECT_EQ(unsigned_->downloadURL, "");
    EXPECT_EQ(unsigned_->signature, "");
}

TEST(SvcXml, VersionsAreDecimalNumbers) {
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    // The first element names its type because the compiler could not deduce one from bare braces.
    // An empty optional stands for text that is no version, and it equals only another empty one.
    for (const Case& c : {Case{"1.34", 1.34},
                          {"1.4", 1.4},
                          {"1.100", 1.1},
                          {" 2 ", 2.0},
                          {"0", 0.0},
                          {"", {}},
                          {"   ", {}},
                          {"abc", {}},
                          {"1.2.3", {}},
                          {"1.3x", {}},
                          {"inf", {}},
                          {"nan", {}},
                          {"0x1A", {}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rt::parseVersion(c.text), c.number);
    }
    // 1.4 is newer than 1.34, and 1.100 is just 1.1 and so older than 1.34; reading the parts
    // between the dots as whole numbers would turn both around.
    EXPECT_GT(*rt::parseVersion("1.4"), *rt::parseVersion("1.34"));
    EXPECT_LT(*rt::parseVersion("1.100"), *rt::parseVersion("1.34"));
}
