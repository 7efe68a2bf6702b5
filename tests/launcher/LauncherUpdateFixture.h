#pragma once
// The launcher asked for an update by its running module, with a fake HTTP
// transport the test answers: a good cached update to start from and the
// update information and module bytes to answer with.
#include "LauncherFixture.h"

class LauncherUpdate : public LauncherTest {
  protected:
    // Starts a shown module and asks for an update from inside it.
    void askForUpdate() {
        installModule();
        bootWithoutLogin();
        ASSERT_TRUE(view().moduleShown());
        gameRoot()->dispatch(rt::StatusEvent("test:newVersion", ""));
    }
    // Starts from a good cached update 1.4 of the module, then asks for another.
    void askForUpdateOverAGoodOne() {
        storeModule(good, "1.4");
        askForUpdate();
        ASSERT_EQ(view().moduleFile(), goodFile());
    }
    fs::path goodFile() const { return ModuleCache::moduleFile(sha256Hex(good)); }

    const rt::FakeHttpTransport::Request* open() const {
        auto list = http->openRequests();
        return list.empty() ? nullptr : list.back();
    }
    void answer(const std::string& body, bool lengthKnown = true) {
        ASSERT_NE(open(), nullptr);
        auto reply = rt::FakeHttpReply::text(body);
        reply.lengthKnown = lengthKnown;
        http->answer(open()->id, reply);
        settle();
    }
    void answer(const rt::Bytes& bytes, bool lengthKnown = true) {
        answer(std::string(bytes.begin(), bytes.end()), lengthKnown);
    }
    std::string configVersion() {
        auto stored = ModuleCache::storedManifest();
        return stored ? stored->version : "(none)";
    }
    // The same module with a tag after its end: other bytes that still load.
    static rt::Bytes variant(rt::Bytes bytes, const std::string& tag) {
        bytes.insert(bytes.end(), tag.begin(), tag.end());
        return bytes;
    }
    // Asks for an update again from the module shown now.
    void askAgain() {
        ASSERT_NE(gameRoot(), nullptr);
        gameRoot()->dispatch(rt::StatusEvent("test:newVersion", ""));
    }
    // Whether any request went for a module download.
    bool downloaded() const {
        for (const auto* request : http->openRequests())
            if (request->url.find("cdn.test") != std::string::npos) return true;
        return false;
    }

    rt::Bytes module = fileBytes(ZANTOR_TEST_MODULE);
    rt::Bytes good = variant(module, "good 1.4");
};
