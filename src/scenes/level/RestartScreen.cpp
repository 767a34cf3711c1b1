/*
 * Builds the restart board and, on it, two pictures of a failed attempt: the explanation of an
 * order, with four flavour rows and three glasses, and a clock for time run out. Both pictures
 * start hidden and are handed to one OrderExplanation component, while the title, message and
 * button go to PauseMenu. The component hangs beside the board under the pause menu's root, so
 * hiding the board does not switch it off. ExplanationOf finds it again by its element's name.
 */
#include "scenes/level/RestartScreen.hpp"

#include <string>
#include <tuple>

#include "game/flow/OrderExplanation.hpp"
#include "game/flow/PauseMenu.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Resources.hpp"
#include "host/Text.hpp"
#include "scenes/parts/GlassPicture.hpp"
#include "scenes/parts/ScreenParts.hpp"

using host::Element;
using host::Vec2;
using namespace ScreenParts;

namespace {

// Also the size of the explanation's view, which is centred on the board, so positions in the view
// and on the board are the same.
constexpr Vec2 kBoard{1220, 690};
constexpr float kGlassX = -440;
// The glasses stand on this line whatever their height. Since y grows downwards, it lies 45 above
// the board's lower edge at 345.
constexpr float kGlassBottom = 300;
constexpr float kAreaTop = -170;  // the top of what the explanation may draw in
// With the spacing below, the four rows are centred at -82, 18, 118 and 218, and the last ends at
// 268.
constexpr float kFirstRow = -82;
constexpr float kRowSpacing = 100;
constexpr Vec2 kBar{260, 40};

constexpr Lettering kLeft{.align = host::TextAlign::Left};

// The index `n` picks both the flavour's name and the row's height on the board, so it must be a
// valid index of kFlavourNames. The two band sprites are looked up once by the caller and shared
// by the rows.
OrderExplanation::Row buildRow(Element& view, int n, const host::Sprite& bandOver, const host::Sprite& bandGap) {
    const std::string flavour = kFlavourNames[static_cast<std::size_t>(n)];
    OrderExplanation::Row row;
    Element& e = place(view, "Row" + std::to_string(n), {0, kFirstRow + kRowSpacing * static_cast<float>(n)},
                       {kBoard.x, kRowSpacing});
    row.row = &e;
    picture(place(e, "Flavor", {-200, 0}, {64, 64}), "flavor_" + flavour);
    row.asked = &label(e, "Asked", {-40, 0}, {160, 56}, 40, kBold);
    row.poured = &label(e, "Poured", {120, 0}, {160, 56}, 40, kBold);
    // Each tuple pairs a field of the row with the element to make for it. Both marks take the
    // same spot, so they would overlap if shown together.
    for (auto [field, name, sprite] :
         {std::tuple{&row.right, "Right", "mark_served"}, std::tuple{&row.wrong, "Wrong", "mark_fail"}}) {
        Element& mark = place(e, name, {220, 0}, {50, 50});
        picture(mark, sprite);
        *field = &mark;
    }

    Element& bar = place(e, "Bar", {400, 0}, kBar);
    picture(bar, "slider_eighths", Fit::Stretch);
    row.bar = &bar;
    // Leaves a margin of 5 at either end of the bar: 250 wide in a bar of 260.
    row.fill =
        &picture(place(bar, "Fill", {0, 0}, {kBar.x - 10, kBar.y * 2 / 3}), "slider_fill_" + flavour, Fit::Stretch);
    row.fill->setFillMethod(host::FillMethod::Horizontal);
    row.fill->setFillOrigin(0);
    row.ticks = &place(bar, "Ticks", {0, 0}, {kBar.x, kBar.y * 2 / 3});
    // The tuples must have the same type for the braced list to compile, hence two pointers to
    // sprites here.
    for (auto [field, name, sprite] :
         {std::tuple{&row.over, "Over", &bandOver}, std::tuple{&row.gap, "Gap", &bandGap}}) {
        Element& band = place(bar, name, {0, 0}, kBar);
        picture(band, "", Fit::Stretch).setSprite(*sprite);
        band.setActive(false);
        *field = &band;
    }
    // At 62 tall it stands out 11 above and below the bar, so it stays visible over any fill.
    row.askedMark = &place(bar, "AskedMark", {0, 0}, {16, kBar.y + 22});
    picture(*row.askedMark, "amount_goal", Fit::Stretch);

    // The label is placed by its centre, so half its width is added to put its left edge at -232,
    // in line with the flavour picture's edge at -200 - 32.
    row.hint = &label(e, "Hint", {-232 + 370, 44}, {740, 42}, 26, kLeft);
    return row;
}

void buildExplanation(Element& board, OrderExplanation& explanation) {
    Element& view = place(board, "OrderExplanation", {0, 0}, kBoard);
    explanation.view = &view;
    explanation.askedHeader = &label(view, "AskedHeader", {-40, -138}, {170, 44}, 30, kBold);
    explanation.pouredHeader = &label(view, "PouredHeader", {120, -138}, {170, 44}, 30, kBold);

    host::Resources& resources = board.host().resources();
    explanation.tick = resources.sprite("slider_tick");
    const host::Sprite over = resources.sprite("glass_over");
    const host::Sprite gap = resources.sprite("glass_gap");
    // Rows are added in flavour order, so a row's index in the list is its flavour's index.
    for (int n = 0; n < 4; ++n) explanation.rows.push_back(buildRow(view, n, over, gap));

    // One glass per size, all on the same spot and hidden, so that one can be shown at a time. The
    // room is what remains between the glass's top and kAreaTop: a height of 200 would leave 300 -
    // 200 + 170 = 270.
    for (int litres = 1; litres <= 3; ++litres) {
        const float height = GlassPicture::HeightOf(litres);
        const float room = kGlassBottom - height - kAreaTop;
        const GlassPicture glass =
            GlassPicture::Build(view, "Glass" + std::to_string(litres) + "L", {kGlassX, kGlassBottom - height / 2},
                                litres, 4, {.room = room, .badgeOnTheRight = true});
        // Sizes count from 1 and the array from 0, so the 3-litre glass is at index 2.
        explanation.glasses[static_cast<std::size_t>(litres - 1)] = {glass.glass, glass.layers, glass.marks};
        glass.glass->setActive(false);
    }
    view.setActive(false);
}

// A clock whose whole patience has gone, with the mark of a lost order.
void buildTimeUp(Element& board, OrderExplanation& explanation) {
    // A sibling of the explanation's view, so either can be shown without the other.
    Element& clock = place(board, "TimeUp", {-60, 60}, {240, 240});
    picture(place(clock, "Dial", {0, 0}, {220, 220}), "clock_dial");
    picture(place(clock, "Fill", {0, 0}, {220, 220}), "clock_fill").setColor(kWrong);
    picture(place(clock, "Fail", {80, 80}, {110, 110}), "mark_fail");
    clock.setActive(false);
    explanation.timeUp = &clock;
}

}  // namespace

Element& RestartScreen::Build(Element& root, PauseMenu& menu) {
    Element& board = place(root, "RestartScreen", {0, 0}, kBoard);
    picture(board, "panel_board", Fit::Stretch);
    // The button stands at the top right, clear of the flavours' rows below.
    menu.txtRestart = &label(board, "txtRestart", {-60, -290}, {860, 64}, 52, kBold);
    menu.restart = &label(board, "restart", {-60, -222}, {860, 76}, 28);
    host::Button& restart = button(board, "RestartButton", {505, -245}, {140, 140}, "button_restart", "OK");
    restart.onClick.join(&menu, [&menu] { menu.Restart(); });
    restart.setFocusOnAppear(true);

    // ExplanationOf looks for this element by name, so the two names must stay the same.
    auto& explanation = place(root, "Explanation", {0, 0}, {0, 0}).add<OrderExplanation>();
    buildExplanation(board, explanation);
    buildTimeUp(board, explanation);
    board.setActive(false);
    return board;
}

// Null when no element of that name is found, so callers must check the result.
OrderExplanation* RestartScreen::ExplanationOf(const Element& pauseMenu) {
    const Element* holder = pauseMenu.find("Explanation");
    return holder ? holder->get<OrderExplanation>() : nullptr;
}
