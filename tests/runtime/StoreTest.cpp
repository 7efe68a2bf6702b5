/*
 * Checks that named values and protected secrets survive a restart, stay private to the owner and
 * fail in a controlled way. A restart is played by making a second store object on the same file
 * or key. Secrets need a key, which lives either in a file or in a desktop secret service; the
 * in-memory service here can be told to be away or to refuse, which drives the choice between the
 * two. Each test gets its own fixture and with it its own temporary directory object.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ServiceTestDir.h"
#include "rt/Files.h"
#include "rt/KeyValueStore.h"
#include "rt/SecretStore.h"

#include <map>

namespace fs = std::filesystem;

namespace {

// The directory is a member, so it exists before the test body opens a store and outlives every
// store that is local to the body.
class SvcStore : public ::testing::Test {
  protected:
    ServiceTestDir dir;
    // Gives the tests the path behind the store named "zantor", so they can damage the file or
    // inspect its mode without going through the store.
    fs::path storeFile() const { return rt::Files::storageFile(rt::KeyValueStore::fileName("zantor")); }
};

class SvcSecret : public ::testing::Test {
  protected:
    ServiceTestDir dir;
};

// A desktop secret service in memory: it can be away (no answer) or refuse to file.
class FakeSecretService : public rt::SecretService {
  public:
    // Has three outcomes that callers must tell apart: a failure when the service is away, an
    // empty optional when nothing is filed under the id, and the secret itself.
    rt::Result<std::optional<std::string>> lookup(std::string_view id) override {
        if (!answers) return rt::Failure{"no secret service"};
        // The map compares plain strings only, so the view has to be copied into a string for the
        // search.
        auto it = kept.find(std::string(id));
        return it == kept.end() ? std::optional<std::string>() : std::optional<std::string>(it->second);
    }
    rt::Result<void> store(std::string_view id, std::string_view secret) override {
        // Being away fails both calls, while refusing fails only this one, so an older secret can
        // still be looked up when a new one is turned down.
        if (!answers || !takes) return rt::Failure{"refused"};
        kept[std::string(id)] = secret;
        return {};
    }
    bool answers = true;
    bool takes = true;
    std::map<std::string, std::string> kept;
};

class SvcSecretService : public SvcSecret {
  protected:
    // Built from the base fixture's directory, which is ready because base members are initialised
    // before those of the derived class.
    fs::path key = dir.path / "storage" / "secret.key";
    // One service shared by several secret stores plays the desktop that stays the same while the
    // program restarts.
    std::shared_ptr<FakeSecretService> service = std::make_shared<FakeSecretService>();
};

} // namespace

TEST_F(SvcStore, ValuesSurviveReopening) {
    {
        rt::KeyValueStore store("zantor");
        EXPECT_TRUE(store.keys().empty());
        store.set("zh", "玩家01");
        store.set("mm", "sb1:abc");
        store.set("zh", "player");
        // Written out before the scope ends; the second store has only the file to read from.
        ASSERT_TRUE(store.flush());
    }
    rt::KeyValueStore reopened("zantor");
    EXPECT_EQ(reopened.value("zh"), "player");
    EXPECT_EQ(reopened.get("mm"), "sb1:abc");
    // An absent key is nullopt through get but an empty string through value, so only get and has
    // can tell it from a key set to "".
    EXPECT_EQ(reopened.get("other"), std::nullopt);
    EXPECT_EQ(reopened.value("other"), "");

    reopened.remove("mm");
    // Setting an empty text is not a removal: "zh" must still be listed after the next reopening.
    reopened.set("zh", "");
    ASSERT_TRUE(reopened.flush());
    rt::KeyValueStore again("zantor");
    EXPECT_FALSE(again.has("mm"));
    EXPECT_TRUE(again.has("zh"));
    EXPECT_EQ(again.keys(), std::vector<std::string>{"zh"});
    // The store file must be the only entry, so a flush may leave no helper file behind.
    EXPECT_EQ(ServiceTestDir::names(rt::Files::storageDirectory()), std::vector<std::string>{"zantor.store"});
}

TEST_F(SvcStore, StoreFileIsOwnerOnlyEvenWhenItWasLoose) {
    // Keeps only the permission bits, so the comparison with the owner's read and write is exact.
    auto mode = [&] { return fs::status(storeFile()).permissions() & fs::perms::all; };
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    rt::KeyValueStore store("zantor");
    store.set("zh", "player");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(mode(), ownerOnly);

    // Loosens the mode behind the store's back; the next flush has to tighten it again, not merely
    // keep the mode it finds.
    ASSERT_EQ(::chmod(storeFile().c_str(), 0644), 0);
    store.set("mm", "sb1:abc");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(mode(), ownerOnly);
    EXPECT_EQ(rt::KeyValueStore("zantor").value("mm"), "sb1:abc");
}

TEST_F(SvcStore, StoresAreSeparateByName) {
    rt::KeyValueStore a("zantor");
    a.set("zh", "a");
    // Flushed before the second store opens, so a file shared between the names would show up as
    // "zh" in the other one.
    ASSERT_TRUE(a.flush());
    rt::KeyValueStore b("other");
    EXPECT_FALSE(b.has("zh"));
}

TEST_F(SvcStore, CorruptFileReadsAsEmpty) {
    // Covers an empty file, an object cut short, an array in place of an object, bytes that are no
    // text, and a valid value that holds no keys.
    for (const char* content : {"", "{\"zh\":", "[\"zh\",\"mm\"]", "\x89PNG\r\n", "null"}) {
        SCOPED_TRACE(content);
        ASSERT_TRUE(rt::saveFile(storeFile(), std::string_view(content)));
        rt::KeyValueStore store("zantor");
        EXPECT_TRUE(store.keys().empty());
    }
    // Only text values count; a stray number does not spoil the rest.
    ASSERT_TRUE(rt::saveFile(storeFile(), std::string_view("{\"zh\":\"p\",\"mm\":12}")));
    rt::KeyValueStore store("zantor");
    EXPECT_EQ(store.keys(), std::vector<std::string>{"zh"});

    // A corrupt store is replaced whole by the next flush.
    store.set("mm", "x");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(rt::KeyValueStore("zantor").value("mm"), "x");
}

TEST_F(SvcStore, FlushFailureIsReportedAndKeepsMemory) {
    // A plain file stands where a parent directory is needed, so the directory below it cannot be
    // made and the system's own message comes back through the flush.
    ASSERT_TRUE(rt::saveFile(dir.path / "file", std::string_view("")));
    rt::Files::setStorageDirectory(dir.path / "file" / "x");
    rt::KeyValueStore store("zantor");
    store.set("zh", "p");
    auto flushed = store.flush();
    ASSERT_FALSE(flushed);
    EXPECT_EQ(flushed.error(), "Not a directory");
    EXPECT_EQ(store.value("zh"), "p");
}

TEST_F(SvcStore, NamesCannotLeaveTheStorageDirectory) {
    for (const char* name : {"", "../zantor", "a/b", ".hidden", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        rt::KeyValueStore store(name);
        store.set("k", "v");
        EXPECT_FALSE(store.flush());
    }
    // One level above the storage directory is where "../zantor" would have put its file.
    EXPECT_FALSE(fs::exists(dir.path / "zantor.store"));
    // Not even the directory may appear, so a bad name is refused before anything is created.
    EXPECT_FALSE(fs::exists(rt::Files::storageDirectory()));
}

TEST_F(SvcSecret, ProtectedValuesOpenAndHideTheText) {
    rt::SecretStore secrets;
    for (std::string text : {"hunter2", "", "密码 with spaces and \"quotes\""}) {
        SCOPED_TRACE(text);
        auto stored = secrets.protect(text);
        ASSERT_TRUE(stored) << stored.error();
        EXPECT_TRUE(rt::SecretStore::isProtected(*stored));
        // An empty text is found at position 0 of every string, so the search says nothing for
        // that case and is left out.
        if (!text.empty()) {
            EXPECT_EQ(stored->find(text), std::string::npos);
        }
        EXPECT_EQ(secrets.open(*stored), text);
    }
    // A fresh nonce each time.
    EXPECT_NE(*secrets.protect("same"), *secrets.protect("same"));

    // Another store on the same key file (the next start) opens them too.
    auto stored = secrets.protect("hunter2");
    rt::SecretStore nextStart;
    EXPECT_EQ(nextStart.open(*stored), "hunter2");
}

TEST_F(SvcSecret, KeyFileIsMadeOnFirstProtectWithOwnerOnlyMode) {
    rt::SecretStore secrets;
    fs::path key = rt::Files::storageFile("secret.key");
    EXPECT_EQ(secrets.keyFile(), key);
    // With no key there is nothing to open the value with, and the answer is nullopt.
    EXPECT_EQ(secrets.open("sb1:AAAA"), std::nullopt);
    EXPECT_FALSE(fs::exists(key)); // opening makes no key

    ASSERT_TRUE(secrets.protect("x"));
    // The keyword is needed because stat is also the name of the function called below.
    struct stat st {};
    ASSERT_EQ(::stat(key.c_str(), &st), 0);
    // The mode also holds the file type, which the mask removes before the comparison.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
}

TEST_F(SvcSecret, KeyFileOthersCanReadIsClosedWhenUsed) {
    fs::path key = dir.path / "loose.key";
    std::string stored;
    {
        rt::SecretStore first(key);
        stored = first.protect("hunter2").value();
    }
    // Opens the key to group and others after use; merely opening a value, with no protect, must
    // close it again.
    ASSERT_EQ(::chmod(key.c_str(), 0644), 0);
    rt::SecretStore next(key);
    EXPECT_EQ(next.open(stored), "hunter2");
    EXPECT_EQ(fs::status(key).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SvcSecret, ValuesThatDoNotOpenReadAsAbsent) {
    rt::SecretStore mine(dir.path / "mine.key");
    rt::SecretStore other(dir.path / "other.key");
    auto stored = mine.protect("hunter2");
    ASSERT_TRUE(stored);
    ASSERT_TRUE(other.protect("y"));
    EXPECT_EQ(other.open(*stored), std::nullopt); // wrong key

    std::string tampered = *stored;
    // Puts in a different letter whatever stood there: an A becomes B and anything else becomes A,
    // so the value is sure to change.
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
    EXPECT_EQ(mine.open(tampered), std::nullopt);
    // Four characters are one whole base64 group, so the shortened text keeps its grouping and has
    // to be rejected for its content.
    EXPECT_EQ(mine.open(stored->substr(0, stored->size() - 4)), std::nullopt);

    // The prefix alone does not make a value protected: it must match in case and be followed by a
    // body that is valid base64 and long enough.
    for (const char* plain : {"hunter2", "", "sb1:", "sb1:!!!!", "sb1:aGk=", "SB1:aGk="}) {
        SCOPED_TRACE(plain);
        EXPECT_FALSE(rt::SecretStore::isProtected(plain));
        EXPECT_EQ(mine.open(plain), std::nullopt);
    }
}

TEST_F(SvcSecret, DamagedKeyIsReplacedButAnUnreadableOneIsKept) {
    fs::path key = dir.path / "damaged.key";
    // Five bytes cannot be a key of 32, and the loose mode checks that the replacement does not
    // inherit it.
    ASSERT_TRUE(rt::saveFile(key, std::string_view("short"), 0644));
    rt::SecretStore damaged(key);
    auto stored = damaged.protect("x");
    ASSERT_TRUE(stored);
    EXPECT_EQ(damaged.open(*stored), "x");
    EXPECT_EQ(fs::file_size(key), 32u);
    EXPECT_EQ(fs::status(key).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    fs::path blocked = dir.path / "blocked.key";
    // A directory at the key's path exists but cannot be read as a file. It might be something of
    // value, so protect reports the error and leaves it and its content alone.
    fs::create_directories(blocked / "inside");
    rt::SecretStore unreadable(blocked);
    auto refused = unreadable.protect("x");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Is a directory");
    EXPECT_TRUE(fs::exists(blocked / "inside"));

    rt::Files::setStorageDirectory(dir.path / "file" / "x");
    // Turns the parent of the storage directory into a plain file, so the default key file can be
    // neither read nor made.
    ASSERT_TRUE(rt::saveFile(dir.path / "file", std::string_view("")));
    rt::SecretStore nowhere;
    EXPECT_FALSE(nowhere.protect("x"));
}

TEST_F(SvcSecretService, KeyIsKeptInTheServiceWhenOneAnswers) {
    std::string stored;
    {
        rt::SecretStore secrets(key, service);
        stored = secrets.protect("hunter2").value();
    }
    EXPECT_FALSE(fs::exists(key));
    ASSERT_EQ(service->kept.size(), 1u);
    // The key is filed under the path of the key file it replaces, so stores with different key
    // paths do not share a key.
    EXPECT_EQ(service->kept.begin()->first, key.string());
    // Base64 turns each started group of 3 bytes into 4 characters: 32 bytes make 11 groups, hence
    // 44.
    EXPECT_EQ(service->kept.begin()->second.size(), 44u); // 32 bytes in base64

    EXPECT_EQ(rt::SecretStore(key, service).open(stored), "hunter2");
    EXPECT_EQ(rt::SecretStore(key).open(stored), std::nullopt); // nothing beside the store opens it
    EXPECT_EQ(rt::SecretStore(dir.path / "other.key", service).open(stored), std::nullopt);

    // A damaged key in the service opens nothing and is replaced by the next protect.
    service->kept.begin()->second = "not a key";
    rt::SecretStore damaged(key, service);
    EXPECT_EQ(damaged.open(stored), std::nullopt);
    auto again = damaged.protect("x");
    ASSERT_TRUE(again);
    EXPECT_EQ(rt::SecretStore(key, service).open(*again), "x");
    EXPECT_FALSE(fs::exists(key));
}

TEST_F(SvcSecretService, FileKeyWhenNoServiceTakesIt) {
    // Two cases are enough, because a service that is away fails to store whatever the second flag
    // says.
    const struct { bool answers, takes; } cases[] = {{false, false}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.answers) + std::to_string(c.takes));
        // Removes the key left by the previous case, so each case has to create its own.
        fs::remove(key);
        service->answers = c.answers;
        service->takes = c.takes;
        rt::SecretStore secrets(key, service);
        auto stored = secrets.protect("hunter2");
        ASSERT_TRUE(stored) << stored.error();
        EXPECT_TRUE(service->kept.empty());
        ASSERT_TRUE(fs::exists(key));
        EXPECT_EQ(fs::status(key).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(rt::SecretStore(key, service).open(*stored), "hunter2");
        EXPECT_TRUE(fs::exists(key)); // still no service to move it to
    }
    // An empty bus address, as the tests run with, means no desktop service.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
    EXPECT_EQ(rt::SecretService::desktop(), nullptr);
}

TEST_F(SvcSecretService, FileKeyMovesIntoTheServiceAtFirstUse) {
    // Made without a service, so the key can only be in the file.
    std::string stored = rt::SecretStore(key).protect("hunter2").value();
    ASSERT_TRUE(fs::exists(key));
    // A key the service held before (an earlier desktop run) gives way to the file's.
    service->kept[key.string()] = std::string(44, 'A');

    service->takes = false;
    // The service answers with its older entry here, so opening the value proves that the file's
    // key is preferred.
    EXPECT_EQ(rt::SecretStore(key, service).open(stored), "hunter2");
    EXPECT_TRUE(fs::exists(key)); // refused: the file stays in use

    service->takes = true;
    EXPECT_EQ(rt::SecretStore(key, service).open(stored), "hunter2");
    // The file goes only once the service has accepted the key; deleting it after a refusal would
    // lose every stored secret.
    EXPECT_FALSE(fs::exists(key));
    EXPECT_NE(service->kept[key.string()], std::string(44, 'A'));
    // With the file gone, this store can get the key from the service alone.
    EXPECT_EQ(rt::SecretStore(key, service).open(stored), "hunter2");
    EXPECT_EQ(rt::SecretStore(key).open(stored), std::nullopt);
}
