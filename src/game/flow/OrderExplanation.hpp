#pragma once
// What a wrong order did, told on the restart screen that follows it: flavour by flavour what was
// asked and what was poured, as fractions and as a bar with the part over the asked amount or
// the gap left marked, one hint in the child's words each, and the glass against its goal. Beside
// the angry boss, the hint of the first wrong flavour. After a clock ran out, the restart screen
// shows the clock instead. Lives on an element that stays active through the level.

#include <array>
#include <optional>
#include <vector>

#include "game/core/GlassMarks.hpp"
#include "game/core/OrderReview.hpp"
#include "host/Component.hpp"
#include "host/Sprite.hpp"

namespace host {
class Element;
class Image;
class Text;
}  // namespace host

class OrderExplanation : public host::Component {
public:
    struct Row {
        host::Element* row = nullptr;
        host::Text* asked = nullptr;
        host::Text* poured = nullptr;
        host::Text* hint = nullptr;
        host::Element* right = nullptr;  // the mark of a flavour poured right
        host::Element* wrong = nullptr;
        // The amount's box: nothing at its left end, the whole litre at its right.
        host::Element* bar = nullptr;
        host::Image* fill = nullptr;  // filled from the left as far as was poured
        host::Element* ticks = nullptr;
        host::Element* askedMark = nullptr;
        host::Element* over = nullptr;
        host::Element* gap = nullptr;
    };
    struct Glass {
        host::Element* glass = nullptr;
        std::vector<host::Image*> layers;  // one per flavour, each filled to the total so far
        GlassMarks marks;
    };

    // Scene data.
    host::Element* view = nullptr;
    host::Element* timeUp = nullptr;
    host::Text* askedHeader = nullptr;
    host::Text* pouredHeader = nullptr;
    std::vector<Row> rows;           // one per flavour, in flavour order
    std::array<Glass, 3> glasses{};  // for goals of 1, 2 and 3 litres
    host::Sprite tick;
    host::Text* bossHint = nullptr;

    const std::optional<OrderReview>& Review() const { return review_; }

    void onEnable() override;
    void onDisable() override;

    void Record();
    void Explain();
    void TimeUp();
    void Forget();

private:
    void ShowRow(const Row& row, const OrderReview::Flavour& flavour) const;
    void ShowGlass() const;

    std::optional<OrderReview> review_;
};
