#pragma once
// What the painter keeps from one frame to the next, so that a frame mostly
// draws: the pango layouts of texts, captions and names (under what they show),
// and the pieces of each text field's lines (under the field's revision, which
// any change to what it shows renews). What two paints in a row did not use is
// dropped. Layouts are set at scale 1 and drawn at any scale: their outlines and
// metrics are not hinted.
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rt/TextField.h"

namespace rt::painter {

using Layout = std::shared_ptr<PangoLayout>;

// A text set in the face, and its extents in pixels from the layout's top left.
struct SetText {
    Layout layout;
    PangoRectangle ink{}, logical{};
};

// A text field's lines as drawn: pieces of one format placed from the line's start.
struct FieldPicture {
    struct Piece {
        double x = 0, width = 0;
        uint32_t color = 0;
        double size = 12;
        bool underline = false;
        Layout layout;            // null for a password
        std::vector<double> dots; // a password: the room of each character
    };
    struct Line {
        double ascent = 0;
        std::vector<Piece> pieces;
    };
    std::vector<Line> lines; // as the field's lines()
    bool fits = false;       // every line lies inside the box: nothing to clip
};

class TextPictures {
  public:
    static TextPictures& shared();
    TextPictures(const TextPictures&) = delete;
    TextPictures& operator=(const TextPictures&) = delete;

    // How a text is set: on one line as it is; centred in a width and cut with an
    // ellipsis (a caption); from the left of a width, cut with an ellipsis (a name).
    enum class Fit { Line, Caption, Name };
    const SetText& text(std::string_view text, double size, bool bold, Fit fit = Fit::Line, double width = 0);
    const FieldPicture& field(const TextField& tf);

    // Ends a paint: drops what neither it nor the paint before used.
    void paintDone();
    // Layouts and field pictures kept now.
    size_t kept() const { return texts_.size() + fields_.size(); }

  private:
    TextPictures();
    ~TextPictures();

    struct Key {
        std::string text;
        double size;
        bool bold;
        Fit fit;
        double width;
    };
    struct KeyView {
        std::string_view text;
        double size;
        bool bold;
        Fit fit;
        double width;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const { return (*this)(view(k)); }
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            return view(a) == view(b);
        }
    };
    static KeyView view(const Key& k) { return {k.text, k.size, k.bold, k.fit, k.width}; }
    static const KeyView& view(const KeyView& k) { return k; }
    friend bool operator==(const KeyView& a, const KeyView& b) {
        return a.text == b.text && a.size == b.size && a.bold == b.bold && a.fit == b.fit &&
               a.width == b.width;
    }

    template <class T> struct Kept {
        T value;
        uint64_t used = 0;
    };

    SetText setText(const KeyView& k) const;
    FieldPicture picture(const TextField& tf);

    PangoContext* context_;
    uint64_t paint_ = 1;
    std::unordered_map<Key, Kept<SetText>, KeyHash, KeyEqual> texts_;
    std::unordered_map<uint64_t, Kept<FieldPicture>> fields_;
};

} // namespace rt::painter
