#pragma once
// The model-view-notification framework: a facade registry of named proxies and
// mediators; notifications by name with an optional body and type, delivered
// synchronously to every mediator that lists the name among its interests.
//
// Delivery: a send reaches the registered mediators that list its name, in the
// order they were registered, and returns only when every handler (and every send
// they make in turn) has run. A mediator's interests are read when it registers
// and hold from its registration hook on. One registered during a delivery hears
// only later sends; one removed during a delivery hears nothing more, and is kept
// alive until its running handler returns.
//
// A name that is taken: registering a proxy or mediator under a name already
// registered replaces the registered one. The old one is removed first (its
// removal hook runs, it hears nothing more), then the new one registers and comes
// last in the delivery order. So a pop-up opened again, or a model registered
// fresh, always leaves exactly one working instance. Registering the very object
// that holds the name does nothing. Whoever keeps a mediator to remove later
// removes it by instance, so that a newer one under the same name stays.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rt/Display.h"
#include "rt/Value.h"

namespace mvc {

using rt::Json;

class Facade;

class Notification {
  public:
    Notification(std::string name, std::any body = {}, std::string type = {})
        : name_(std::move(name)), body_(std::move(body)), type_(std::move(type)) {}

    const std::string& getName() const { return name_; }
    const std::string& getType() const { return type_; }
    const std::any& getBody() const { return body_; }
    bool hasBody() const { return body_.has_value(); }

    // Typed views of the body; a mismatch gives null or the default.
    template <class T> const T* bodyAs() const { return std::any_cast<T>(&body_); }
    // A Json body as it is; a number, text or bool body as Json; else null.
    Json json() const;
    // Number of the body (Json, int, double, text through the loose conversion); else 0.
    double number() const;
    // Text of the body (Json, text, number); else "".
    std::string text() const;
    // A display object body (any shared_ptr to one), or null.
    std::shared_ptr<rt::DisplayObject> object() const;

  private:
    std::string name_;
    std::any body_;
    std::string type_;
};

class Notifier {
  public:
    virtual ~Notifier() = default;
    void sendNotification(const std::string& name, std::any body = {}, const std::string& type = {});
    Facade& facade() const;
};

class Proxy : public Notifier {
  public:
    explicit Proxy(std::string name) : name_(std::move(name)) {}
    const std::string& getProxyName() const { return name_; }
    virtual void onRegister() {}
    virtual void onRemove() {}

    // Reply handlers by name (the connection calls them by the names of a request).
    using ReplyHandler = std::function<void(const Json&)>;
    void registerHandler(const std::string& name, ReplyHandler h) { handlers_[name] = std::move(h); }
    bool hasHandler(const std::string& name) const { return handlers_.count(name) != 0; }
    // Calls the named handler; false when there is none.
    bool callHandler(const std::string& name, const Json& reply);

  private:
    std::string name_;
    std::map<std::string, ReplyHandler> handlers_;
};

class Mediator : public Notifier {
  public:
    explicit Mediator(std::string name) : name_(std::move(name)) {}
    const std::string& getMediatorName() const { return name_; }
    virtual std::vector<std::string> listNotificationInterests() const { return {}; }
    virtual void handleNotification(const Notification&) {}
    virtual void onRegister() {}
    virtual void onRemove() {}
    // The mediator's view, when it has one on the display tree.
    virtual std::shared_ptr<rt::DisplayObject> getViewComponent() const { return nullptr; }

  private:
    std::string name_;
};

class Facade {
  public:
    // The facade in use (one per loaded module; set by the game's facade).
    static Facade& instance();
    static void setInstance(Facade* f);

    Facade();
    virtual ~Facade();
    Facade(const Facade&) = delete;
    Facade& operator=(const Facade&) = delete;

    void registerProxy(std::shared_ptr<Proxy> proxy);
    std::shared_ptr<Proxy> retrieveProxy(const std::string& name) const;
    template <class T> std::shared_ptr<T> retrieve(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(retrieveProxy(name));
    }
    // The proxy registered under the class's own NAME.
    template <class T> std::shared_ptr<T> retrieve() const { return retrieve<T>(T::NAME); }
    bool hasProxy(const std::string& name) const;
    std::shared_ptr<Proxy> removeProxy(const std::string& name);

    void registerMediator(std::shared_ptr<Mediator> mediator);
    std::shared_ptr<Mediator> retrieveMediator(const std::string& name) const;
    template <class T> std::shared_ptr<T> retrieveMediatorAs(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(retrieveMediator(name));
    }
    bool hasMediator(const std::string& name) const;
    std::shared_ptr<Mediator> removeMediator(const std::string& name);
    // Removes the mediator only while it is the one registered under its name.
    std::shared_ptr<Mediator> removeMediator(const std::shared_ptr<Mediator>& mediator);

    void sendNotification(const std::string& name, std::any body = {}, const std::string& type = {});
    void notifyObservers(const Notification& n);

    // Removes everything (each removal hook runs): mediators, then proxies, each
    // latest first, since later registrations build on earlier ones.
    void clear();

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

} // namespace mvc
