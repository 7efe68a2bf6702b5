/*
 * Builds simple widgets from filled rectangles and text fields. A widget sets its box at its own
 * origin, apart from the pattern, which takes the area it is given. Changing a caption, value,
 * colour or size updates the field or redraws the rectangle at once, so no separate refresh call
 * is needed.
 */
#include <algorithm>

#include "rt/Shell.h"

namespace rt::shell {
namespace {

std::shared_ptr<TextField> makeField(std::string name, double width, double height) {
    auto field = std::make_shared<TextField>();
    field->setName(std::move(name));
    field->setBox({0, 0, width, height});
    field->setSelectable(false);
    // With the mouse off, a press on the text falls through to what lies behind it, such as a
    // button's own rectangle.
    field->setMouseEnabled(false);
    return field;
}

} // namespace

Picture::Picture(std::string source, double width, double height) : source_(std::move(source)) {
    setClassName(source_);
    setSize(width, height);
}

void Picture::setSize(double width, double height) {
    setBox({0, 0, width, height});
    markChanged();
}

// The tile is raised to at least 1 below, since a zero or negative step would keep the loops from
// ending.
Pattern::Pattern(std::string source, Rect area, double tile) : source_(std::move(source)), area_(area) {
    setClassName(source_);
    setBox(area);
    // Two shades in a chequer stand for the tiled picture.
    tile = std::max(tile, 1.0);
    for (double y = area.y; y < area.y + area.height; y += tile) {
        for (double x = area.x; x < area.x + area.width; x += tile) {
            // Column plus row gives the shade: the third tile of the second row has 2 + 1 = 3,
            // which is odd, so it is the lighter one.
            bool dark = static_cast<long>((x - area.x) / tile + (y - area.y) / tile) % 2 == 0;
            graphics.beginFill(dark ? 0x1A1A1A : 0x262626);
            // Tiles at the far edges are cut to the area: 25 wide with tiles of 10 ends in a
            // column 5 wide.
            graphics.drawRect(x, y, std::min(tile, area.x + area.width - x),
                              std::min(tile, area.y + area.height - y));
        }
    }
}

Label::Label(std::string text, double width, double height) {
    field_ = makeField("labelDisplay", width, height);
    field_->setTextColor(0xFFFFFF);
    field_->setText(std::move(text));
    addChild(field_);
}

void Label::setText(std::string text) {
    field_->setText(std::move(text));
}

Button::Button(std::string label, double width, double height) {
    setBox({0, 0, width, height});
    graphics.beginFill(0x3A3A3A);
    graphics.drawRect(0, 0, width, height);
    field_ = makeField("labelDisplay", width, height);
    field_->setAlign(TextAlign::Center);
    field_->setTextColor(0xFFFFFF);
    addChild(field_);
    setButtonMode(true);
    // Comes last because setCaption() writes to the field and measures it against the box.
    setCaption(std::move(label));
}

void Button::setCaption(std::string label) {
    setLabel(label);
    field_->setText(std::move(label));
    // Centred vertically on one line.
    field_->setY(std::max(0.0, (box().height - field_->textHeight() - 4) / 2));
}

ProgressBar::ProgressBar(double width, double height, double maximum)
    : barWidth_(width), barHeight_(height), maximum_(maximum > 0 ? maximum : 100) {
    // A maximum that is not above zero has become 100, so filled() never divides by zero.
    setBox({0, 0, width, height});
    graphics.beginFill(0x333333);
    graphics.drawRect(0, 0, width, height);
    bar_ = std::make_shared<Shape>();
    bar_->setName("bar");
    addChild(bar_);
    redraw();
}

void ProgressBar::setValue(double value) {
    // Clamping keeps the bar inside its track: with a width of 200 and a maximum of 100, a value
    // of 25 fills 50 and a value of 150 fills 200.
    value_ = std::clamp(value, 0.0, maximum_);
    redraw();
}

double ProgressBar::filled() const {
    return barWidth_ * value_ / maximum_;
}

void ProgressBar::redraw() {
    bar_->graphics.clear();
    bar_->graphics.beginFill(0x33AA33);
    if (filled() > 0) bar_->graphics.drawRect(0, 0, filled(), barHeight_);
    markChanged();
}

// Nothing is drawn until a size or a background colour is set.
View::View(std::string title) : title_(std::move(title)) {}

void View::setBackgroundColor(uint32_t c) {
    background_ = c;
    redraw();
}

void View::setSize(double width, double height) {
    setBox({0, 0, width, height});
    redraw();
}

void View::redraw() {
    graphics.clear();
    graphics.beginFill(background_);
    graphics.drawRect(0, 0, box().width, box().height);
    markChanged();
}

} // namespace rt::shell
