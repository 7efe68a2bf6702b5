#pragma once
// The stage's toast (CAOZUO_OK): one short text at a time on top of the game,
// rising and fading in over 1.2 s, then removed; a new toast removes the old one.
#include <memory>
#include <string>

#include "rt/Display.h"
#include "rt/Tween.h"

class Toast {
  public:
    // The toast sits on the game root, above every layer.
    explicit Toast(std::shared_ptr<rt::MovieClip> root) : root_(std::move(root)) {}
    ~Toast() { drop(); }
    Toast(const Toast&) = delete;
    Toast& operator=(const Toast&) = delete;

    void show(const std::string& text);
    // Takes the toast away now, its tween with it (REMOVE_ALL_TWEEN, removal).
    void drop();

    // The text shown, "" when no toast is up.
    std::string text() const;
    const std::shared_ptr<rt::MovieClip>& clip() const { return clip_; }

  private:
    std::shared_ptr<rt::MovieClip> root_;
    std::shared_ptr<rt::MovieClip> clip_;
    std::shared_ptr<rt::Tween> tween_;
};
