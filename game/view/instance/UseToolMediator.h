#pragma once
// The item picker: the bag's general cards or skill books, three a page, on the
// pop-up layer. A tap on an item answers the opener through ALERT_OK and closes
// the picker: a card as "sywjk" with its entry id as the type, a book as
// {tag "syjns", djid its kind id}.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "rt/Event.h"
#include "view/PopUpMediator.h"

class UseToolMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "UseToolMediator";
    static constexpr uint32_t GENERAL_CARDS = 1;
    static constexpr uint32_t SKILL_BOOKS = 2;
    // The prosperity a tavern refresh adds by the card's quality 2 to 5.
    static inline const std::array<int32_t, 4> FRD{5, 10, 15, 30};

    explicit UseToolMediator(uint32_t kind);

    int32_t page() const { return page_; }
    int32_t pages() const { return pages_; }

  private:
    void onShow() override;
    void draw();
    void drawSlot(int k);
    void turn(int32_t step, const char* button);
    void choose(size_t index, const std::shared_ptr<rt::DisplayObject>& slot);
    void close();

    uint32_t kind_;
    Json list_ = Json::array();
    int32_t page_ = 1;
    int32_t pages_ = 0;
    std::array<rt::Listeners, 3> slotListeners_;
};
