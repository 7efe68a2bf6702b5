/*
 * Drives the whole game in a test through the ways in that a player, launcher and server have.
 * SetUp puts test settings and hooks in place of the process-wide ones, boot creates the root and
 * plays the launcher, and TearDown undoes both. Input helpers turn a display path into an object
 * or point and act on the shared stage; reply helpers answer a request open on the fake transport.
 * These helpers end in settle(), so whatever is due has run before the test looks at the result.
 * Path lookups find nothing until boot has run.
 */
#include "support/GameHarness.h"

#include <algorithm>
#include <cctype>

#include "GameFacade.h"
#include "model/GameProxy.h"
#include "model/ServerConnectProxy.h"
#include "rt/Assets.h"
#include "rt/Loop.h"
#include "rt/System.h"
#include "ui/UiClasses.h"
#include "view/stage/ScreenStack.h"
#include "zantor_main.h"

// The entry is stored before the callback runs, so onHear can already find it in the log.
void NotificationLog::handleNotification(const mvc::Notification& n) {
    log.push_back({n.getName(), n.json(), n.getType()});
    if (onHear) onHear(n);
}

std::vector<std::string> NotificationLog::names() const {
    std::vector<std::string> out;
    for (const auto& h : log)
        out.push_back(h.name);
    return out;
}

bool NotificationLog::heard(std::string_view name) const {
    return count(name) > 0;
}

size_t NotificationLog::count(std::string_view name) const {
    size_t n = 0;
    for (const auto& h : log)
        if (h.name == name) ++n;
    return n;
}

// Searches from the newest entry back. A notification whose body is null gives the same result as
// none at all; heard() tells the two apart.
rt::Json NotificationLog::last(std::string_view name) const {
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->name == name) return it->body;
    return nullptr;
}

namespace {
// Turns a request code into the code of its answer, for example "askForQV" into "askforqv". The
// cast matters because tolower is undefined for negative char values.
std::string lowerAnswer(const std::string& code) {
    std::string out = code;
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

void GameHarness::SetUp() {
    // A fixed offset and seed keep local times and random draws the same from run to run.
    rt::Loop::instance().setTimeZoneOffset(8 * 60);
    rt::Loop::instance().seedRandom(1);
    http_ = rt::FakeHttpTransport::install();
    // These settings are static and outlive the fixture, so their values are saved before a test
    // can change them.
    maxReplyBytes_ = ServerConnectProxy::maxReplyBytes;
    accountDomain_ = ServerConnectProxy::accountDomain;
    gameDomain_ = GameProxy::domain;
    registerUiClasses();
    ServerConnectProxy::setUnknownHandler([](const std::string& proxyName, const std::string& handlerName) {
        ADD_FAILURE() << "a reply for handler \"" << handlerName << "\" of proxy \"" << proxyName
                      << "\", which no proxy registered";
    });
    // The connection keeps the game running when a reply's handling throws; a test
    // must still fail loudly.
    ServerConnectProxy::setHandlerFault([](const std::string& where, const std::string& what) {
        ADD_FAILURE() << "handling a reply (" << where << ") threw: " << what;
    });
    rt::System::setUrlHandler([this](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The name is recorded even when it is allowed. The allowed list is read at the moment of the
    // switch, so allowMissingScreen must be called before it.
    ScreenStack::setMissingScreenHandler([this](const std::string& name) {
        missingScreens.push_back(name);
        if (std::find(allowedMissing_.begin(), allowedMissing_.end(), name) == allowedMissing_.end())
            ADD_FAILURE() << "a switch to the screen \"" << name
                          << "\", which is not built: register a stand-in for it";
    });
}

// The facade is cleared first, while the root, the stage and the hooks still exist. The hooks that
// capture this fixture must be gone before it is destroyed. The root is null when a test never
// called boot.
void GameHarness::TearDown() {
    facade().clear();
    launcherListeners_.clear();
    if (root) root->removeFromParent();
    root.reset();
    rt::System::setUrlHandler(nullptr);
    ServerConnectProxy::setUnknownHandler(nullptr);
    ServerConnectProxy::setHandlerFault(nullptr);
    ScreenStack::setMissingScreenHandler(nullptr);
    rt::Stage::instance().reset();
    rt::Http::setTransport(nullptr);
    ServerConnectProxy::maxReplyBytes = maxReplyBytes_;
    ServerConnectProxy::accountDomain = accountDomain_;
    GameProxy::domain = gameDomain_;
}

void GameHarness::boot(const LauncherFacts& f) {
    facts = f;
    root = std::make_shared<zantor_main>();
    // A plain pointer, because a shared one captured by a listener on the root would let the root
    // keep itself alive.
    auto* r = root.get();
    auto answer = [r](const std::string& code, const std::string& level) {
        r->dispatch(rt::StatusEvent(code, level));
    };
    // The answers are status events on the same root, so this listener hears them as well. Their
    // codes, such as "askforqv" or "run", match no branch and return, which stops an endless
    // exchange. With hascenter set, "askForQV" is answered by "askforqv" with level "1";
    // "askForRun" is answered by "run" with an empty level.
    launcherListeners_.push_back(root->listen(rt::ev::STATUS, [this, answer](rt::Event& e) {
        auto& s = static_cast<rt::StatusEvent&>(e);
        const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
        std::string code = s.code, level;
        if (code == "askForQV")
            level = flag(facts.hascenter);
        else if (code == "askForPay")
            level = flag(facts.haspay);
        else if (code == "askForLogin")
            level = flag(facts.haslogin);
        else if (code != "askForRun")
            return;
        // Recorded before answering, since the answer may make the game send its next request from
        // inside this call, and the lists must keep the order of sending.
        toLauncher.push_back(code);
        toLauncherLevels.push_back(s.level);
        // Answered at once, inside the game's own dispatch, as the launcher does.
        answer(code == "askForRun" ? "run" : lowerAnswer(code), level);
    }));
    for (const char* plain : {"extNewVersionFound", "extReloadGame", "extQuit"})
        launcherListeners_.push_back(root->listen(plain, [this](rt::Event& e) {
            toLauncher.push_back(e.type());
            // An empty level keeps both lists the same length, so one index fits both.
            toLauncherLevels.emplace_back();
        }));
    // The game's other requests (sdkBackToLogin, sdkPay, sdkUserCenter) are recorded too.
    launcherListeners_.push_back(root->listen(rt::ev::STATUS, [this](rt::Event& e) {
        auto& s = static_cast<rt::StatusEvent&>(e);
        // The listener above returns on these codes, so they are recorded once, and they get no
        // answer.
        if (s.code == "sdkBackToLogin" || s.code == "sdkPay" || s.code == "sdkUserCenter") {
            toLauncher.push_back(s.code);
            toLauncherLevels.push_back(s.level);
        }
    }));
    // The listeners are already attached, so a request sent while the root joins the stage is
    // heard too.
    rt::Stage::instance().addChild(root);
    answer("passjcid", std::to_string(f.jcid));
    answer("passapkvs", "0");
    // Without haslogin the sid is not sent, whatever the facts hold.
    if (f.haslogin) answer("passSid", f.sid);
    answer("passQd", f.qd);
    settle();
}

void GameHarness::advance(double ms) {
    rt::Loop::instance().advance(ms);
}

void GameHarness::settle() {
    rt::Loop::instance().runPending();
}

rt::DisplayObject* GameHarness::find(std::string_view path) const {
    if (!root) return nullptr;
    return rt::findByPath(*root, path);
}

// The failure is recorded but the test goes on, so callers must still check for null.
rt::DisplayObject* GameHarness::need(std::string_view path) const {
    auto* obj = find(path);
    if (!obj) ADD_FAILURE() << "nothing at \"" << path << "\"";
    return obj;
}

rt::TextField* GameHarness::field(std::string_view path) const {
    auto* tf = dynamic_cast<rt::TextField*>(need(path));
    if (!tf) ADD_FAILURE() << "no text field at \"" << path << "\"";
    return tf;
}

void GameHarness::tap(std::string_view path) {
    auto* obj = need(path);
    if (!obj) return;
    // Keeps the object alive through the tap, whose handlers may take it off the stage.
    auto keep = obj->self();
    // A real tap at the control's centre: a hidden or covered control fails the test.
    const auto bounds = obj->getBounds(nullptr);
    const double x = bounds.x + bounds.width / 2, y = bounds.y + bounds.height / 2;
    auto& stage = rt::Stage::instance();
    auto* hit = stage.objectUnderPoint(x, y);
    auto* asContainer = dynamic_cast<rt::DisplayObjectContainer*>(obj);
    // A hit on something inside the container counts as a hit on the container; anything else
    // means the control is covered or out of reach.
    if (hit != obj && !(asContainer && hit && asContainer->contains(hit))) {
        ADD_FAILURE() << "a tap at the centre of \"" << path << "\" reaches "
                      << (hit ? (hit->name().empty() ? hit->className() : hit->name())
                              : std::string("nothing"));
        return;
    }
    stage.tap(x, y);
    settle();
}

rt::Point GameHarness::centreOf(std::string_view path) const {
    auto* obj = need(path);
    if (!obj) return {};
    const rt::Rect b = obj->getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
}

void GameHarness::press(std::string_view path) {
    // Stops a missing path from becoming a press at the default point. Unlike tap, nothing checks
    // that the object is uncovered.
    if (!need(path)) return;
    pressAt(centreOf(path));
}

void GameHarness::pressAt(rt::Point at) {
    rt::Stage::instance().press(at.x, at.y);
    settle();
}

void GameHarness::moveTo(rt::Point at) {
    rt::Stage::instance().move(at.x, at.y);
    settle();
}

void GameHarness::releaseAt(rt::Point at) {
    rt::Stage::instance().release(at.x, at.y);
    settle();
}

void GameHarness::closeAlert() {
    // Layer "e" is tried before "a", and only the first alert found is answered. A missing or
    // hidden close button means the ok button is tapped.
    for (const std::string layer : {"e", "a"}) {
        const auto alert = layer + ".alert";
        if (!find(alert)) continue;
        auto* close = find(alert + ".close_btn");
        tap(alert + (close && close->visible() ? ".close_btn" : ".ok_btn"));
        return;
    }
    ADD_FAILURE() << "no alert is shown";
}

void GameHarness::type(std::string_view path, std::string_view text) {
    auto* tf = field(path);
    if (!tf) return;
    auto keep = tf->self();
    rt::Stage::instance().setFocus(tf);
    tf->typeText(text);
    settle();
}

void GameHarness::setText(std::string_view path, std::string_view text) {
    auto* tf = field(path);
    if (!tf) return;
    auto keep = tf->self();
    rt::Stage::instance().setFocus(tf);
    // Emptied by backspaces, as a player would, so the new text is typed into an empty field.
    while (tf->length() > 0)
        tf->backspace();
    tf->typeText(text);
    settle();
}

// With several requests open, this is the last in the transport's list; the helpers below all work
// on that one.
const rt::FakeHttpTransport::Request* GameHarness::pending() const {
    auto open = http_->openRequests();
    return open.empty() ? nullptr : open.back();
}

std::string GameHarness::param(std::string_view key) const {
    auto* p = pending();
    return p ? p->param(key) : std::string();
}

// A wanted value of "" also passes when the field is missing, because param gives "" for both.
// Fields that must not be sent belong in absent, which is checked by presence.
void GameHarness::expectRequest(const Expected& expected) const {
    auto* p = pending();
    if (!p) {
        ADD_FAILURE() << "no request for task " << expected.task;
        return;
    }
    EXPECT_EQ(param("option"), expected.option) << expected.task;
    EXPECT_EQ(task(), expected.task);
    for (const auto& [key, want] : expected.fields)
        EXPECT_EQ(param(key), want) << expected.task << " " << key;
    for (const auto& key : expected.absent)
        EXPECT_FALSE(p->has(key)) << expected.task << " " << key;
}

void GameHarness::reply(rt::Json record) {
    auto* p = pending();
    if (!p) {
        ADD_FAILURE() << "no request is waiting for a reply";
        return;
    }
    // A request with ssn "7" gets rsn 7 as a number. An rsn set by the test is kept, so a
    // mismatched reply can be sent; one without any rsn needs replyText.
    if (record.is_object() && !record.contains("rsn") && p->has("ssn"))
        record["rsn"] = rt::toNumber(std::string_view(p->param("ssn")));
    http_->answer(p->id, rt::FakeHttpReply::text(record.dump()));
    settle();
}

void GameHarness::replyText(std::string text) {
    auto* p = pending();
    if (!p) {
        ADD_FAILURE() << "no request is waiting for a reply";
        return;
    }
    http_->answer(p->id, rt::FakeHttpReply::text(std::move(text)));
    settle();
}

void GameHarness::failTransport(std::string message) {
    auto* p = pending();
    if (!p) {
        ADD_FAILURE() << "no request is waiting for a reply";
        return;
    }
    http_->answer(p->id, rt::FakeHttpReply::failure(rt::HttpErrorKind::Io, std::move(message)));
    settle();
}

mvc::Facade& GameHarness::facade() {
    return GameFacade::getInstance();
}

// Hears only what is sent after this call, so it belongs before the step under test.
std::shared_ptr<NotificationLog> GameHarness::listen(std::vector<std::string> names, std::string as) {
    auto log = std::make_shared<NotificationLog>(std::move(as), std::move(names));
    facade().registerMediator(log);
    return log;
}

std::vector<std::string> GameHarness::stack() const {
    std::vector<std::string> out;
    auto gp = facade().retrieve<GameProxy>(GameProxy::NAME);
    if (!gp) return out;
    for (const auto& e : gp->MODEL_STACK)
        out.push_back(e.mediator);
    return out;
}

// A layer that does not exist gives an empty list, just like one without children. Children
// without a name appear under their class name.
std::vector<std::string> GameHarness::layer(std::string_view name) const {
    std::vector<std::string> out;
    if (!root) return out;
    auto l = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(root->getChildByName(name));
    if (!l) return out;
    for (const auto& c : l->children())
        out.push_back(c->name().empty() ? c->className() : c->name());
    return out;
}
