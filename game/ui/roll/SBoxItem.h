#pragma once
// A prize card of the lottery and the treasure hunt: face up, face down, discarded
// or won, with its prize's name and its icon on the quality background.
#include <memory>
#include <string>
#include <string_view>

#include "rt/Display.h"

class SBoxItem : public rt::MovieClip {
  public:
    static constexpr int STATUS_ON = 0;
    static constexpr int STATUS_OFF = 1;
    static constexpr int STATUS_CANCEL = 2;
    static constexpr int STATUS_ON_OVER = 3;

    // A new card lies face down; a tap on any of its parts is a tap on the card.
    void built() {
        setMouseChildren(false);
        setStatus(STATUS_OFF);
    }

    void setStatus(int state);
    int getStatus() const { return status_; }
    // An empty text keeps the one shown.
    void setText(const std::string& text);
    // The icon of that class, shrunk to fit the icon area and centred; the
    // background shows frame quality + 1. An empty name only remembers.
    void setIcon(const std::string& className, int quality);

    const std::string& itemName() const { return itemName_; }
    const std::string& iconName() const { return iconName_; }
    int iconLevel() const { return iconLevel_; }

    int index = 0;
    std::string info;

  private:
    void show(std::string_view child, bool shown) const;

    int status_ = STATUS_OFF;
    std::string itemName_;
    std::string iconName_;
    int iconLevel_ = 0;
};

// Puts the icon into the holder, keeping the holder's first child and dropping the
// others: shrunk to fit the holder when larger (never enlarged, proportions kept)
// and centred in it. A null icon only clears.
void putCardIcon(rt::DisplayObjectContainer& holder, const std::shared_ptr<rt::DisplayObject>& icon);
