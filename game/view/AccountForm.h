#pragma once
// The typed fields of the account screens (registration, password change and
// recovery): found in the screen's clip, passwords masked, cleaned in place and
// emptied together; a refused check shows its text.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"

class AccountForm {
  public:
    using Field = std::shared_ptr<rt::TextField>;

    // A typed field of the clip; a password is shown masked.
    static Field field(const rt::DisplayObjectContainer& clip, std::string_view name) {
        return rt::need<rt::TextField>(clip, name);
    }
    static Field password(const rt::DisplayObjectContainer& clip, std::string_view name) {
        auto f = field(clip, name);
        if (f) f->setDisplayAsPassword(true);
        return f;
    }

    // Every space and line break taken out of the field's text, in the field too.
    static std::string clean(const Field& f) {
        if (!f) return {};
        f->setText(TimeFormater::trim(f->text()));
        return f->text();
    }
    static std::string text(const Field& f) { return f ? f->text() : std::string(); }
    static void empty(std::initializer_list<const Field*> fields) {
        for (const Field* f : fields)
            if (*f) (*f)->setText("");
    }

    // Shows the text of a refused check (a notice) and gives false, so that in a
    // function telling whether the form passes a check reads
    //   if (zh.empty()) return AccountForm::refuse(Lang::msg2);
    static bool refuse(const std::string& msg) {
        tell(msg);
        return false;
    }
    // A notice.
    static void tell(const std::string& msg) { stage::showAlert({.msg = msg}); }

    // A value the form needs, and the text that refuses it when it is empty.
    struct Required {
        const std::string& value;
        const std::string& refusal;
    };
    // The first empty value, in order, is refused.
    static bool filled(std::initializer_list<Required> values) {
        for (const auto& v : values)
            if (v.value.empty()) return refuse(v.refusal);
        return true;
    }
    // A password typed twice: both must be the same, and keep the account rule; a
    // refusal empties both.
    static bool twice(const Field& password, const Field& again, const std::string& differ,
                      const std::string& broken) {
        const bool same = text(password) == text(again);
        if (same && TimeFormater::ckChinese(text(password))) return true;
        empty({&password, &again});
        return refuse(same ? broken : differ);
    }
};
