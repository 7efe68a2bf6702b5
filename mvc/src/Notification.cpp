/*
 * Reads a notification's untyped body as JSON, a number, text or a display object, whichever type
 * the sender stored. The first three readers try Json, then bool, then the numeric types, then the
 * string types, and fall back to null, 0 or "" when none matches. An int body of 5 thus reads as
 * 5, 5.0 and "5".
 */
#include <cstdint>

#include "mvc/Mvc.h"
#include "rt/TextField.h"

namespace mvc {

namespace {

// Arithmetic bodies senders use: whole numbers of every width, floating numbers.
template <class F> bool visitNumber(const std::any& body, F&& f) {
    auto as = [&]<class T>() {
        if (const T* v = std::any_cast<T>(&body)) {
            f(*v);
            return true;
        }
        return false;
    };
    // any_cast matches the stored type exactly, with no conversion, so each type needs its own
    // try; || stops at the first match, so f runs at most once.
    return as.template operator()<int>() || as.template operator()<unsigned>() ||
           as.template operator()<long>() || as.template operator()<unsigned long>() ||
           as.template operator()<long long>() || as.template operator()<unsigned long long>() ||
           as.template operator()<short>() || as.template operator()<unsigned short>() ||
           as.template operator()<double>() || as.template operator()<float>();
}

// The result points into body or storage, so both must outlive it. A string_view need not end in a
// null character, hence the copy. A null char pointer counts as empty text, while a nullptr result
// means the body is not text.
const char* textBody(const std::any& body, std::string& storage) {
    if (const auto* s = std::any_cast<std::string>(&body)) return s->c_str();
    if (const auto* s = std::any_cast<std::string_view>(&body)) {
        storage.assign(*s);
        return storage.c_str();
    }
    if (const auto* s = std::any_cast<const char*>(&body)) return *s ? *s : "";
    if (const auto* s = std::any_cast<char*>(&body)) return *s ? *s : "";
    return nullptr;
}

template <class T> std::string numberText(T v) {
    if constexpr (std::is_floating_point_v<T>)
        return rt::toText(static_cast<double>(v));
    else
        return std::to_string(v);
}

template <class... Ts> std::shared_ptr<rt::DisplayObject> anyObject(const std::any& body) {
    std::shared_ptr<rt::DisplayObject> found;
    auto as = [&]<class T>() {
        if (const auto* p = std::any_cast<std::shared_ptr<T>>(&body)) found = *p;
        return found != nullptr;
    };
    (as.template operator()<Ts>() || ...);
    return found;
}

} // namespace

Json Notification::json() const {
    if (const auto* j = bodyAs<Json>()) return *j;
    if (const auto* b = bodyAs<bool>()) return *b;
    Json out;
    if (visitNumber(body_, [&](auto v) { out = v; })) return out;
    std::string storage;
    if (const char* s = textBody(body_, storage)) return s;
    return nullptr;
}

double Notification::number() const {
    if (const auto* j = bodyAs<Json>()) return rt::toNumber(*j);
    if (const auto* b = bodyAs<bool>()) return *b ? 1 : 0;
    double out = 0;
    if (visitNumber(body_, [&](auto v) { out = static_cast<double>(v); })) return out;
    std::string storage;
    if (const char* s = textBody(body_, storage)) return rt::toNumber(std::string_view(s));
    return 0;
}

std::string Notification::text() const {
    if (const auto* j = bodyAs<Json>()) return rt::toText(*j);
    if (const auto* b = bodyAs<bool>()) return *b ? "true" : "false";
    std::string out;
    if (visitNumber(body_, [&](auto v) { out = numberText(v); })) return out;
    std::string storage;
    if (const char* s = textBody(body_, storage)) return s;
    return "";
}

std::shared_ptr<rt::DisplayObject> Notification::object() const {
    // The body must hold a shared_ptr to exactly one of these types; a pointer stored as some
    // other subclass reads as null.
    return anyObject<rt::DisplayObject, rt::DisplayObjectContainer, rt::Sprite, rt::MovieClip,
                     rt::SimpleButton, rt::Shape, rt::Bitmap, rt::TextField, rt::Stage>(body_);
}

} // namespace mvc
