#pragma once
// A scripted game and account server on 127.0.0.1 for tests and for trying the
// client by hand. It answers "/app.php", "/authserver/index.php" and the recharge
// address "/chongzhi.php" from fixture files, one per task ("<task>.json"; the
// server-list request, which has no task, reads "serverList.json"). A fixture is
// the reply record itself, or a list of cases {"when": {query field: value, ...},
// "reply": record} of which the first whose fields all match the request is used;
// a case with "after": {fields} holds only once an earlier request matched those.
// The reply to "login" is a record {"main": ..., "generals": [...], "bag": {...}}
// sent as the three JSON texts joined by "__". Every reply record gets `rsn` equal
// to the request's `ssn`, and every text "{{host}}" in a fixture becomes
// "127.0.0.1:<port>", so the server list can point back here.
//
// The account server keeps an account book, seeded from "accounts.json" (name,
// password, ids, bound phone): it checks the account login against it, adds the
// accounts it registers, changes passwords and phones, hands out the validation
// code kValidationCode to accounts with a phone and resets passwords with it. The
// replies of a login and a registration come from their fixtures, in which
// "{{userId}}" and "{{token}}" stand for the account's own.
//
// Told to, it answers with hostile replies, as a broken or malicious server would:
// entries that are no records among every list of records, a login reply whose
// bag piece is cut off in the middle, replies larger than any client takes, or
// range-end numbers (-2147483648, 2147483647, 2147483648, 4294967295, 2^53 + 1,
// 1e300, -1e300, "NaN", numbers as text) in every numeric field.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

class TestGameServer {
  public:
    // One request as it arrived: its endpoint and decoded query fields, in order.
    struct Hit {
        std::string path;
        std::vector<std::pair<std::string, std::string>> query;
        std::string param(const std::string& key) const;
    };

    enum class Hostile {
        None,
        NonRecordEntry, // a number and a text among the entries of every list of records
        CutBagPiece,    // the login reply's bag piece ends halfway
        Oversized,      // every reply carries a field of oversizedBytes (17 MB, above the client's cap)
        RangeEnd,       // every number but `status` and `rsn` a range-end value, some as text
    };
    // The mode of a name ("none", "non-record", "cut-bag", "oversized", "range-end"),
    // or nothing.
    static std::optional<Hostile> hostileNamed(std::string_view name);

    // The code every validation-code request "sends" to the bound phone.
    static constexpr const char* kValidationCode = "246810";

    explicit TestGameServer(std::filesystem::path fixtures);
    ~TestGameServer();
    TestGameServer(const TestGameServer&) = delete;
    TestGameServer& operator=(const TestGameServer&) = delete;

    // Binds 127.0.0.1 on port (0: any free one); gives the port, or 0 on failure.
    int bind(int port = 0);
    // Serves on a thread of its own until stop().
    bool start(int port = 0);
    // Serves on the calling thread until stop() (the program's main).
    void serve();
    void stop();
    int port() const { return port_; }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

    // How the replies from now on are spoilt; `oversizedBytes` is the size of the
    // field an oversized reply carries.
    void setHostile(Hostile mode, size_t oversizedBytes = 17 * 1024 * 1024);

    // What the server has answered so far (copied under its lock).
    std::vector<Hit> hits() const;
    // The answer a request gets: the reply text (also used without HTTP); the
    // request is then among the hits.
    std::string answer(const std::string& path,
                       const std::vector<std::pair<std::string, std::string>>& query);

    // An account of the book, as it stands now.
    struct Account {
        std::string mm, userId, token, sjhm;
    };
    std::optional<Account> account(const std::string& zh) const;

  private:
    // The book's answer to an account task: a reply of its own, or nothing with
    // the ids of the account the fixture's reply is about.
    struct BookAnswer {
        std::optional<std::string> reply;
        std::vector<std::pair<std::string, std::string>> fill;
    };
    std::optional<BookAnswer> accountTask(const std::string& task,
                                          const std::vector<std::pair<std::string, std::string>>& query);
    void seedAccounts();
    std::optional<std::string> loadFixture(const std::string& name) const;
    using Query = std::vector<std::pair<std::string, std::string>>;
    std::vector<Query> earlierQueries() const;
    std::string compose(const std::string& path, const Query& query);
    std::filesystem::path fixtures_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Hit> hits_;
    Hostile hostile_ = Hostile::None;
    size_t oversizedBytes_ = 0;
    size_t spoilt_ = 0; // replies given range-end numbers, so each starts elsewhere in the list
    std::map<std::string, Account> accounts_;
    int registered_ = 0;
};
