/*
 * Plays the game's server on the loopback address, answering HTTP requests from JSON fixtures and
 * a small account book held in memory. A request's query is parsed and passed through answer() to
 * compose(), which asks the account book first, then loads a fixture, picks the fitting case,
 * distorts the reply if a hostile mode is set and writes it as text. Answered requests are kept,
 * and later cases can depend on them. The mutex guards the book, the kept requests and the hostile
 * settings, because handlers run on the server's threads. A port must be bound before listening,
 * which start() does itself and serve() leaves to the caller.
 */
#include "server/TestGameServer.h"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;
using Query = std::vector<std::pair<std::string, std::string>>;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding as the client encodes; a malformed escape stays as written.
std::string decode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Both digits must lie inside the text, so a "%4" at the end is copied as it stands. A
        // full escape such as %e4 gives 14 * 16 + 4 = 228; the loop's own step then passes the
        // second digit. A plus is not turned into a space.
        if (s[i] == '%' && i + 2 < s.size()) {
            const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

// The query of a request target, in the order it was written.
Query parseQuery(std::string_view target) {
    // "?a=1&&b" gives a with "1" and b with an empty value; the empty part between the ampersands
    // is skipped. A target without a question mark gives an empty list.
    Query out;
    const auto q = target.find('?');
    if (q == std::string_view::npos) return out;
    std::string_view rest = target.substr(q + 1);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const auto part = rest.substr(0, amp);
        if (!part.empty()) {
            // Splitting comes before decoding, so an escaped = or & inside a value does not split
            // it. Further equals signs stay in the value.
            const auto eq = part.find('=');
            if (eq == std::string_view::npos)
                out.emplace_back(decode(part), "");
            else
                out.emplace_back(decode(part.substr(0, eq)), decode(part.substr(eq + 1)));
        }
        if (amp == std::string_view::npos) break;
        rest = rest.substr(amp + 1);
    }
    return out;
}

// The first of repeated keys wins. A missing key gives the same empty text as a key without a
// value.
std::string valueOf(const Query& query, const std::string& key) {
    for (const auto& [k, v] : query)
        if (k == key) return v;
    return {};
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the pattern does
    // not loop. The pattern itself must not be empty.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A case matches when each of its fields equals the request's (compared as text).
bool matches(const Json& when, const Query& query) {
    if (!when.is_object()) return true;
    for (const auto& [key, value] : when.items()) {
        // Strings are taken without quotes, which dump() would add, and other values by their JSON
        // text: a 5 in the fixture matches "5" in the query. An empty string also matches a field
        // the request does not have.
        const std::string want = value.is_string() ? value.get<std::string>() : value.dump();
        if (valueOf(query, key) != want) return false;
    }
    return true;
}

// A case with "after" holds only once an earlier request matched those fields.
Json pickReply(const Json& fixture, const Query& query, const std::vector<Query>& earlier) {
    // A fixture that is not an array is itself the reply, whatever the request says.
    if (!fixture.is_array()) return fixture;
    auto seen = [&earlier](const Json& after) {
        return std::any_of(earlier.begin(), earlier.end(), [&](const Query& q) { return matches(after, q); });
    };
    // The first case that fits wins, so special cases have to stand before general ones. Without
    // "when" a case fits whatever was asked.
    for (const auto& c : fixture)
        if (c.is_object() && matches(c.value("when", Json::object()), query) &&
            (!c.contains("after") || seen(c["after"])))
            return c.value("reply", Json::object());
    return Json{{"status", 1}, {"message", "no case matches"}};
}

Json sequenceOf(const Query& query) {
    const std::string ssn = valueOf(query, "ssn");
    if (ssn.empty()) return nullptr;
    // Up to nine digits go back as a number, longer ones and other texts unchanged as text. Null
    // means that the request had no ssn, and then no rsn is added.
    if (ssn.find_first_not_of("0123456789") == std::string::npos && ssn.size() < 10) return std::stoll(ssn);
    return ssn;
}

// Every list that holds records gets entries that are none; every object of
// records (the bag) a member that is none.
void addNonRecords(Json& value) {
    if (value.is_array()) {
        bool records = false;
        // The entries are visited before the new ones are added, so the additions are not treated
        // themselves, and the list does not grow while it is being walked. One object among the
        // entries is enough.
        for (auto& entry : value) {
            addNonRecords(entry);
            records = records || entry.is_object();
        }
        if (records) {
            value.push_back(7);
            value.push_back("hostile");
        }
    } else if (value.is_object()) {
        // Stricter than for lists: each member has to be an object, and an empty object does not
        // count. {"a":{},"b":{}} gets the extra member, {"a":{},"b":1} does not.
        bool records = !value.empty();
        for (auto& [key, member] : value.items()) {
            addNonRecords(member);
            records = records && member.is_object();
        }
        if (records) value["hostile"] = 7;
    }
}

// The numbers at the ends of the ranges a client reads them into, and as texts.
const Json& rangeEnds() {
    static const Json values =
        Json::array({-2147483648LL, 2147483647LL, 2147483648LL, 4294967295LL, 9007199254740993ULL, 1e300,
                     -1e300, "NaN", "2147483648", "-1e300"});
    return values;
}

bool numericText(const Json& v) {
    if (!v.is_string()) return false;
    const std::string& t = v.get_ref<const std::string&>();
    // Signs, dots and digits with at least one digit; the order is not checked, so "1.2.3" counts
    // as well.
    return !t.empty() && t.find_first_not_of("-.0123456789") == std::string::npos &&
           t.find_first_of("0123456789") != std::string::npos;
}

// Every number, and every text that is one, takes the next range-end value in turn;
// `status` and `rsn` stay, so that the reply is still acted on.
void spoilNumbers(Json& value, size_t& next) {
    if (value.is_object()) {
        for (auto& [key, member] : value.items())
            if (key != "status" && key != "rsn") spoilNumbers(member, next);
    } else if (value.is_array()) {
        for (auto& entry : value)
            spoilNumbers(entry, next);
    } else if ((value.is_number() && !value.is_boolean()) || numericText(value)) {
        // The counter is shared through the recursion, so neighbouring numbers get neighbouring
        // values, starting over after the last one. A replaced number may become a text and the
        // other way round.
        value = rangeEnds()[next++ % rangeEnds().size()];
    }
}

} // namespace

std::optional<TestGameServer::Hostile> TestGameServer::hostileNamed(std::string_view name) {
    if (name == "none") return Hostile::None;
    if (name == "non-record") return Hostile::NonRecordEntry;
    if (name == "cut-bag") return Hostile::CutBagPiece;
    if (name == "oversized") return Hostile::Oversized;
    if (name == "range-end") return Hostile::RangeEnd;
    return std::nullopt;
}

void TestGameServer::setHostile(Hostile mode, size_t oversizedBytes) {
    // Mode and size change under one lock, so a reply being composed never sees the one without
    // the other.
    std::lock_guard lock(mutex_);
    hostile_ = mode;
    oversizedBytes_ = oversizedBytes;
}

std::string TestGameServer::Hit::param(const std::string& key) const {
    return valueOf(query, key);
}

TestGameServer::TestGameServer(std::filesystem::path fixtures)
    : fixtures_(std::move(fixtures)), server_(std::make_unique<httplib::Server>()) {
    // The book is filled before the routes exist, so no request can meet it half seeded.
    seedAccounts();
    // One handler serves the three paths. It captures this, so the object must stay in place while
    // the server runs. The raw target is parsed here to keep the order of the query.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        res.set_content(answer(req.path, parseQuery(req.target)), "text/plain; charset=utf-8");
    };
    // Replies go out at once: with Nagle's algorithm a kept-alive connection's next
    // reply would wait for the delayed acknowledgement of the last one.
    server_->set_tcp_nodelay(true);
    server_->Get("/app.php", handler);
    server_->Get("/authserver/index.php", handler);
    // The recharge address that the register reply names.
    server_->Get("/chongzhi.php", handler);
}

TestGameServer::~TestGameServer() {
    // The thread uses members of this object and has to be joined before they go; destroying a
    // joinable std::thread would end the process.
    stop();
}

int TestGameServer::bind(int port) {
    // Port 0 asks for whichever port is free. Failure is reported as 0 in both branches, since a
    // negative result is turned into 0 below.
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                      : (server_->bind_to_port("127.0.0.1", port) ? port : 0);
    if (port_ < 0) port_ = 0;
    return port_;
}

bool TestGameServer::start(int port) {
    if (bind(port) == 0) return false;
    // Binding was done on the calling thread, so the port is known before this thread begins to
    // listen.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop() that comes before the server runs would be lost.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    return server_->is_running();
}

// Blocks the caller until the server is stopped, and needs a successful bind() before it.
void TestGameServer::serve() {
    server_->listen_after_bind();
}

void TestGameServer::stop() {
    // The server stops first, because that makes the thread's listening call return; joining first
    // would wait forever. Calling this again is harmless, as the thread is then no longer
    // joinable.
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::vector<TestGameServer::Hit> TestGameServer::hits() const {
    std::lock_guard lock(mutex_);
    return hits_;
}

// The queries of the requests answered so far.
std::vector<TestGameServer::Query> TestGameServer::earlierQueries() const {
    std::lock_guard lock(mutex_);
    // The queries are copied out, so that picking a case can go through them without holding the
    // lock.
    std::vector<Query> out;
    for (const auto& hit : hits_)
        out.push_back(hit.query);
    return out;
}

void TestGameServer::seedAccounts() {
    auto text = loadFixture("accounts");
    if (!text) return;
    // Comments are allowed in the fixture and exceptions are off: broken JSON gives a discarded
    // value, which is no array, and the book stays empty.
    const Json seeds = Json::parse(*text, nullptr, false, true);
    if (!seeds.is_array()) return;
    // Missing fields become empty texts, and a later entry with the same zh replaces the earlier
    // one.
    for (const auto& a : seeds)
        if (a.is_object())
            accounts_[a.value("zh", "")] = {a.value("mm", ""), a.value("userId", ""), a.value("token", ""),
                                            a.value("sjhm", "")};
}

std::optional<TestGameServer::Account> TestGameServer::account(const std::string& zh) const {
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(zh);
    if (it == accounts_.end()) return std::nullopt;
    return it->second;
}

std::optional<TestGameServer::BookAnswer> TestGameServer::accountTask(const std::string& task,
                                                                      const Query& query) {
    // There are three outcomes. Nothing means that the task does not concern accounts, a reply is
    // sent as it is, and a list of fills asks the caller to load the task's fixture and put these
    // values in for its marks.
    static const std::string kAccountTasks[] = {"drdyyhfuq", "zcdyyhfuw", "xgmm", "xgsjhm", "hqyzm", "zhmm"};
    if (std::find(std::begin(kAccountTasks), std::end(kAccountTasks), task) == std::end(kAccountTasks))
        return std::nullopt;
    const std::string zh = valueOf(query, "zh");
    // Held to the end, so that checking a password and changing the account are one step.
    // account() takes the same lock, which is why the map is searched directly here.
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(zh);
    Account* known = it == accounts_.end() ? nullptr : &it->second;
    // An unknown account counts as a wrong password, so the replies do not tell the two apart.
    const bool passwordRight = known && known->mm == valueOf(query, "mm");
    auto own = [](Json reply) { return BookAnswer{reply.dump(), {}}; };
    auto about = [](const Account& a) {
        return BookAnswer{std::nullopt, {{"{{userId}}", a.userId}, {"{{token}}", a.token}}};
    };
    if (task == "drdyyhfuq") {
        if (!passwordRight) return own({{"status", 1021}, {"message", "账号或密码错误"}});
        return about(*known);
    }
    if (task == "zcdyyhfuw") {
        if (known) return own({{"status", 1030}, {"message", "该帐户已经存在"}});
        // When the counter reaches 1, the new account gets the id A101 and the token T-A101.
        const std::string n = std::to_string(100 + ++registered_);
        Account& made = accounts_[zh];
        made = {valueOf(query, "mm"), "A" + n, "T-A" + n, valueOf(query, "e")};
        return about(made);
    }
    if (task == "xgmm") {
        if (!passwordRight) return own({{"status", 1021}, {"message", "账号或原密码错误"}});
        known->mm = valueOf(query, "xmm");
        // bdsj says whether the account has a sjhm: 0 when it is empty, otherwise 1.
        return own({{"status", 0}, {"bdsj", known->sjhm.empty() ? 0 : 1}});
    }
    if (task == "xgsjhm") {
        if (!passwordRight) return own({{"status", 1021}, {"message", "账号或密码错误"}});
        known->sjhm = valueOf(query, "sjhm");
        return own({{"status", 0}});
    }
    if (task == "hqyzm") {
        // The account is tested before its number, so an unknown account gives 1002 and a known
        // one without a number gives 1001.
        if (!known) return own({{"status", 1002}, {"message", "账号不存在"}});
        if (known->sjhm.empty()) return own({{"status", 1001}, {"message", "该账号没有绑定手机号码"}});
        return own({{"status", 0}});
    }
    // zhmm: a new password with the code sent.
    if (!known || known->sjhm.empty() || valueOf(query, "yzm") != kValidationCode)
        return own({{"status", 1003}, {"message", "验证码错误"}});
    // The code takes the place of the old password, which is not asked for. An account without a
    // number never gets this far, whatever code it sends.
    known->mm = valueOf(query, "xmm");
    return own({{"status", 0}});
}

std::optional<std::string> TestGameServer::loadFixture(const std::string& name) const {
    std::ifstream in(fixtures_ / (name + ".json"), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The request is kept once answered: the answer may look at the ones before it.
std::string TestGameServer::answer(const std::string& path, const Query& query) {
    // compose() takes the lock itself, so it must run before the lock below is taken. A request
    // therefore never finds itself among the earlier ones.
    std::string text = compose(path, query);
    std::lock_guard lock(mutex_);
    hits_.push_back({path, query});
    return text;
}

std::string TestGameServer::compose(const std::string& path, const Query& query) {
    const std::string task = valueOf(query, "task");
    const std::string name = task.empty() ? "serverList" : task;
    const Json rsn = sequenceOf(query);
    // This runs before the fixture is looked for, so a registration is entered in the book even
    // when no fixture exists for it.
    const auto book = accountTask(task, query);
    // A reply from the book goes before a fixture file. Both then take the same way through marks,
    // parsing and hostile changes.
    auto text = book && book->reply ? book->reply : loadFixture(name);
    if (book && text)
        for (const auto& [mark, value] : book->fill)
            replaceAll(*text, mark, value);
    Json reply;
    if (!text) {
        reply = Json{{"status", 1}, {"message", "no fixture for " + name + " at " + path}};
    } else {
        // The marks are replaced in the text before it is parsed, so they work anywhere in the
        // fixture.
        replaceAll(*text, "{{host}}", host());
        const Json fixture = Json::parse(*text, nullptr, false, true);
        reply = fixture.is_discarded() ? Json{{"status", 1}, {"message", "broken fixture " + name}}
                                       : pickReply(fixture, query, earlierQueries());
    }
    Hostile hostile;
    size_t oversized;
    size_t next = 0;
    {
        std::lock_guard lock(mutex_);
        hostile = hostile_;
        oversized = oversizedBytes_;
        // The starting value moves on by one with each spoilt reply, so the same field meets the
        // next range end when it is asked for again. The lock keeps two requests from taking the
        // same start.
        if (hostile == Hostile::RangeEnd) next = spoilt_++;
    }
    if (hostile == Hostile::NonRecordEntry) addNonRecords(reply);
    if (hostile == Hostile::RangeEnd) spoilNumbers(reply, next);
    if (hostile == Hostile::Oversized && reply.is_object()) {
        // The padding goes into main when there is one, because a login writes out only main,
        // generals and bag and would drop a member beside them.
        Json& target = reply.contains("main") ? reply["main"] : reply;
        if (target.is_object()) target["pad"] = std::string(oversized, ' ');
    }
    // A login is not one JSON document but three joined by "__": main, generals and bag. The
    // sequence number goes into main here, while other replies carry it at the top. A failed login
    // has no main and takes the ordinary way below.
    if (task == "login" && reply.is_object() && reply.contains("main")) {
        Json main = reply["main"];
        if (!rsn.is_null()) main["rsn"] = rsn;
        std::string bag = reply.value("bag", Json::object()).dump();
        // Cutting the text in half leaves a piece that is no longer JSON: {"a":{}} has eight
        // characters and becomes {"a". The other two pieces stay whole.
        if (hostile == Hostile::CutBagPiece) bag.resize(bag.size() / 2);
        return main.dump() + "__" + reply.value("generals", Json::array()).dump() + "__" + bag;
    }
    if (reply.is_object() && !rsn.is_null()) reply["rsn"] = rsn;
    return reply.dump();
}
