// Pointer routing, canvas groups, drawing and the widgets' own behaviour, played through the
// host's input queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "host/CanvasGroup.hpp"
#include "host/Dropdown.hpp"
#include "host/InputField.hpp"
#include "host/PointerHandler.hpp"
#include "host/Scrollbar.hpp"
#include "host/Slider.hpp"
#include "host/SpriteRenderer.hpp"
#include "host/Toggle.hpp"

namespace {

using host::Element;
using host::Vec2;
using uitest::UiFixture;

// Writes "down" and "up" to a vector owned by the test. The handlers use the pointer without
// checking it, so the journal must be set before a press or release reaches the element.
struct PressJournal : host::Component, host::PointerHandler {
    std::vector<std::string>* journal = nullptr;
    void onPointerDown() override { journal->push_back("down"); }
    void onPointerUp() override { journal->push_back("up"); }
};

using UiTest = UiFixture;

// ---- pointer routing ----------------------------------------------------------------------

struct RoutingScene {
    // Handed to a case's arrange step so that it can change either button or the group before the
    // first frame.
    host::Button& below;
    host::Button& above;  // overlaps `below`, drawn after it, under the element "Group"
    host::CanvasGroup& group;
};

// One row of the routing table: a change to the scene and the clicks expected afterwards at two
// points. An empty list means that no button hears the click. A row that leaves out the last
// member gets {"Below"} from its default, so only rows that alter the second point need to give
// it.
struct RoutingCase {
    const char* name;
    std::function<void(UiFixture&, RoutingScene&)> arrange;
    std::vector<std::string> clicked;          // at a point where both buttons lie
    std::vector<std::string> beside{"Below"};  // where only `below` lies
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Failures then show the case's name instead of a dump of its bytes.
void PrintTo(const RoutingCase& c, std::ostream* out) { *out << c.name; }

class PointerRoutingTest : public UiFixture, public ::testing::WithParamInterface<RoutingCase> {};

// Positions are centres: `below` covers x 200 to 400 and `above` x 250 to 450. So x 320 lies on
// both, and x 220 on `below` alone.
TEST_P(PointerRoutingTest, ReachesTheTopMostWidgetThatTakesIt) {
    std::vector<std::string> clicks;
    auto& below = button("Below", {300, 300}, &clicks, nullptr, {200, 100});
    // The group element has no size, so it covers neither click point and can affect routing only
    // through its CanvasGroup.
    Element& groupElement = box("Group", {640, 360}, {0, 0});
    auto& group = groupElement.add<host::CanvasGroup>();
    auto& above = button("Above", {350, 300}, &clicks, &groupElement, {200, 100});
    RoutingScene scene{below, above, group};
    // Runs before the first frame, so the clicks meet the scene as already changed.
    GetParam().arrange(*this, scene);
    frame();

    click({320, 300});
    EXPECT_EQ(clicks, GetParam().clicked);
    clicks.clear();
    click({220, 300});
    EXPECT_EQ(clicks, GetParam().beside);
}

// The rows separate two ideas. A widget that may not act still swallows the click while its image
// is hit, which gives {}. A widget that is inactive or does not block the pointer lets the click
// through to "Below".
const RoutingCase kRoutingCases[] = {
    {"Plain", [](UiFixture&, RoutingScene&) {}, {"Above"}},
    {"AboveNotInteractable", [](UiFixture&, RoutingScene& s) { s.above.setInteractable(false); }, {}},
    {"GroupNotInteractable", [](UiFixture&, RoutingScene& s) { s.group.setInteractable(false); }, {}},
    {"GroupLetsThePointerThrough", [](UiFixture&, RoutingScene& s) { s.group.setBlocksRaycasts(false); }, {"Below"}},
    {"HiddenPanelPattern",
     [](UiFixture&, RoutingScene& s) {
         // Both flags are needed to hide a panel from the pointer: with this one alone, as in
         // GroupNotInteractable, the click is still swallowed and "Below" hears nothing.
         s.group.setInteractable(false);
         s.group.setBlocksRaycasts(false);
     },
     {"Below"}},
    {"DisabledGroupHasNoSay",
     [](UiFixture&, RoutingScene& s) {
         // Set first to show that a disabled group's flags are ignored: "Above" is clicked
         // although the flag stays false.
         s.group.setInteractable(false);
         s.group.setEnabled(false);
     },
     {"Above"}},
    {"AboveInactive", [](UiFixture&, RoutingScene& s) { s.above.element().setActive(false); }, {"Below"}},
    {"AboveButtonDisabledItsImageStillBlocks", [](UiFixture&, RoutingScene& s) { s.above.setEnabled(false); }, {}},
    {"FullScreenVeil",
     [](UiFixture& f, RoutingScene&) {
         // Centred at (640, 360) with size 1280 by 720, the veil spans x 0 to 1280 and y 0 to 720
         // and so covers both click points. Its clear colour does not matter: being invisible does
         // not stop an image from taking the pointer.
         f.box("Veil", {640, 360}, {1280, 720}).add<host::Image>().setColor(host::Color::clear());
     },
     {},
     {}},
    {"VeilThatIsNoRaycastTarget",
     [](UiFixture& f, RoutingScene&) {
         // The same cover in its default colour, but no longer a raycast target, so both clicks go
         // through it.
         f.box("Veil", {640, 360}, {1280, 720}).add<host::Image>().setRaycastTarget(false);
     },
     {"Above"}},
    {"LabelThatStopsThePointerPassesItToItsButton",
     [](UiFixture&, RoutingScene& s) { s.above.element().find("Label")->get<host::Text>()->setRaycastTarget(true); },
     {"Above"}},
    {"BelowMovedOnTop", [](UiFixture&, RoutingScene& s) { s.below.element().setAsLastSibling(); }, {"Below"}},
};

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, PointerRoutingTest, ::testing::ValuesIn(kRoutingCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameWidget) {
    std::vector<std::string> clicks, journal;
    auto& a = button("A", {200, 200}, &clicks);
    button("B", {500, 200}, &clicks);
    // The journal sits on the same element as button A, so it hears the press that the button
    // takes, whether or not a click follows.
    a.element().add<PressJournal>().journal = &journal;
    frame();

    press({200, 200});
    release({500, 200});
    EXPECT_TRUE(clicks.empty()) << "released on another widget";
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "up"})) << "the pressed element hears its release anywhere";

    // Leaving the widget while held does not cancel the press; what decides is where the pointer
    // is at the release.
    press({200, 200});
    move({500, 200});
    move({210, 205});
    release({210, 205});
    EXPECT_EQ(clicks, std::vector<std::string>{"A"}) << "dragged out and back in";

    clicks.clear();
    press({800, 600});
    release({200, 200});
    EXPECT_TRUE(clicks.empty()) << "pressed on nothing";

    press({200, 200});
    // Changed between press and release, which shows that being interactable at the press is not
    // enough for a click.
    a.setInteractable(false);
    release({200, 200});
    EXPECT_TRUE(clicks.empty()) << "stopped being interactable while held";

    click({500, 200});
    EXPECT_EQ(clicks, std::vector<std::string>{"B"}) << "press and release in one frame";
}

// Puts widgets of each kind one or two levels below a group and compares the whole set with the
// group's flag. The one exception is a button under a nested group that ignores its parents.
TEST_F(UiTest, ACanvasGroupsInteractableFlagReachesEveryWidgetBelowIt) {
    Element& panel = box("Panel", {640, 360}, {0, 0});
    auto& group = panel.add<host::CanvasGroup>();
    Element& row = box("Row", {640, 360}, {0, 0}, &panel);
    std::vector<std::string> clicks;
    button("Deep", {200, 100}, &clicks, &row);
    auto& toggle = box("Toggle", {400, 100}, {40, 40}, &row).add<host::Toggle>();
    box("Slider", {640, 200}, {300, 30}, &row).add<host::Slider>();
    box("Field", {640, 300}, {300, 40}, &panel).add<host::InputField>();
    box("Dropdown", {640, 400}, {300, 40}, &row).add<host::Dropdown>().setOptions({"x", "y"});
    box("Scrollbar", {640, 500}, {300, 30}, &row).add<host::Scrollbar>();
    Element& own = box("Own", {0, 0}, {0, 0}, &row);
    // This nested group cuts the chain, so "Independent" answers to it alone and keeps working
    // while the panel's group is switched off.
    own.add<host::CanvasGroup>().setIgnoreParentGroups(true);
    auto& independent = button("Independent", {900, 100}, &clicks, &own);
    frame();

    const auto widgets = panel.getAllInChildren<host::Widget>();
    // The two buttons, toggle, slider, field, dropdown and scroll bar. A widget added to the panel
    // must be counted here too; without this check the loops below would pass even on an empty
    // list.
    ASSERT_EQ(widgets.size(), 7u);
    group.setInteractable(false);
    for (host::Widget* w : widgets) EXPECT_EQ(w->isInteractable(), w == &independent) << w->element().name();
    click({200, 100});
    click({400, 100});
    click({900, 100});
    // "Deep" was clicked as well but is missing here, and the toggle keeps its state: the flag
    // stops real input and does more than change what isInteractable() reports.
    EXPECT_EQ(clicks, std::vector<std::string>{"Independent"});
    EXPECT_FALSE(toggle.isOn());

    group.setInteractable(true);
    for (host::Widget* w : widgets) EXPECT_TRUE(w->isInteractable()) << w->element().name();
    click({200, 100});
    EXPECT_EQ(clicks.back(), "Deep");
}

// ---- drawing ------------------------------------------------------------------------------

TEST_F(UiTest, CanvasGroupAlphaMultipliesWhatIsDrawnBelowIt) {
    // Drawn alpha is the colour's own alpha times that of each enabled group above it, up to a
    // group that ignores its parents. For the picture that is 0.5 * 0.4 * 0.5 = 0.1, for the
    // caption 1 * 0.5 = 0.5.
    Element& outer = box("Outer", {640, 360}, {0, 0});
    auto& outerGroup = outer.add<host::CanvasGroup>();
    outerGroup.setAlpha(0.5f);
    auto& caption = box("Caption", {640, 100}, {200, 40}, &outer).add<host::Text>();
    caption.setText("Level: 2");
    Element& inner = box("Inner", {640, 360}, {0, 0}, &outer);
    auto& innerGroup = inner.add<host::CanvasGroup>();
    innerGroup.setAlpha(0.4f);
    Element& picture = box("Picture", {640, 360}, {100, 100}, &inner);
    picture.add<host::Image>().setColor({1, 0, 0, 0.5f});

    // A step changes the scene, then a frame is drawn and both alphas are compared with the
    // numbers given.
    struct Step {
        const char* when;
        std::function<void()> change;
        float captionAlpha, pictureAlpha;
    };
    // The steps build on each other, so their order matters. The inner group ignoring its parents
    // takes 0.5 out of the picture's product, leaving 0.4 * 0.5 = 0.2, while the caption, which is
    // not below it, stays at 0.5.
    const Step steps[] = {
        {"nested groups", [] {}, 0.5f, 0.1f},
        {"inner ignores its parents", [&] { innerGroup.setIgnoreParentGroups(true); }, 0.5f, 0.2f},
        {"outer disabled",
         [&] {
             // Undone first, because otherwise the picture would give 0.2 whether or not the outer
             // group was disabled, and the last step could not bring it down to 0.
             innerGroup.setIgnoreParentGroups(false);
             outerGroup.setEnabled(false);
         },
         1.0f, 0.2f},
        {"outer clear",
         [&] {
             outerGroup.setEnabled(true);
             // A negative alpha counts as 0. Unclamped, -3 would turn up in both products.
             outerGroup.setAlpha(-3);
         },
         0.0f, 0.0f},
    };
    for (const Step& s : steps) {
        s.change();
        frame();
        const host::DrawItem* text = drawnItemOf(caption.element());
        const host::DrawItem* image = drawnItemOf(picture);
        // Also holds in the last step: items with alpha 0 stay in the draw list instead of being
        // left out.
        ASSERT_TRUE(text && image) << s.when;
        EXPECT_EQ(text->text, "Level: 2");
        EXPECT_NEAR(text->color.a, s.captionAlpha, 1e-6) << s.when;
        EXPECT_NEAR(image->color.a, s.pictureAlpha, 1e-6) << s.when;
        EXPECT_EQ(image->color.r, 1.0f) << "the colour itself is kept";
    }
}

TEST_F(UiTest, ImagesAndSpritesCarryWhatTheRendererNeeds) {
    auto& glass = box("Glass", {200, 200}, {100, 200}).add<host::Image>();
    glass.setSprite(host::Sprite{"glass_layer"});
    glass.setFillMethod(host::FillMethod::Vertical);
    glass.setFillAmount(1.3f);  // poured past the brim
    auto& plain = box("Plain", {400, 200}).add<host::Image>();
    // Below the range, as 1.3 above is beyond it: fill amounts are held within 0 and 1.
    plain.setFillAmount(-0.2f);
    Element& customer = box("Customer", {0, 0}, {100, 50});
    // With the pivot at its corner, the element's position is that corner, so the sprite spans
    // (300, 400) to (400, 450).
    customer.setPivot({0, 0});
    customer.setLocalPosition({300, 400});
    auto& sprite = customer.add<host::SpriteRenderer>();
    sprite.setSprite(host::Sprite{"customer"});
    frame();

    const host::DrawItem* g = drawnItemOf(glass.element());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->kind, host::DrawItem::Kind::Sprite);
    EXPECT_EQ(g->fillMethod, host::FillMethod::Vertical);
    EXPECT_EQ(g->fillAmount, 1.0f);
    const host::DrawItem* p = drawnItemOf(plain.element());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->kind, host::DrawItem::Kind::Rectangle) << "no sprite: a rectangle of its colour";
    EXPECT_EQ(p->fillAmount, 0.0f);

    // Mirrored, the sprite covers the same area, its left edge drawn on the right.
    const host::DrawItem* s = drawnItemOf(customer);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->transform.apply({s->rect.x, s->rect.y}), (Vec2{300, 400}));
    sprite.setFlipX(true);
    frame();
    // Looked up again after the new frame, so that the checks read the item drawn with the flip.
    s = drawnItemOf(customer);
    ASSERT_TRUE(s);
    // The item's rectangle is in the element's own space and its transform takes it to the screen.
    // Flipped, the rectangle's left edge lands at x 400 and its right edge at 300, while the
    // bottom stays at y 450: only x is mirrored.
    const Vec2 from = s->transform.apply({s->rect.x, s->rect.y});
    const Vec2 to = s->transform.apply({s->rect.x + s->rect.w, s->rect.y + s->rect.h});
    EXPECT_NEAR(from.x, 400, 1e-4);
    EXPECT_NEAR(to.x, 300, 1e-4);
    EXPECT_NEAR(to.y, 450, 1e-4);
}

// ---- slider -------------------------------------------------------------------------------

struct SliderCase {
    // One drag and the value it must end on. The track is 400 px long, from 440 to 840 across or
    // from 160 to 560 down, so 4 px make one unit. RightToLeft at x 540 gives (840 - 540) / 4 =
    // 75.
    const char* name;
    host::Direction direction;
    Vec2 target;  // where the drag ends
    float value;  // on a 0..100 slider centred at (640, 360)
};
void PrintTo(const SliderCase& c, std::ostream* out) { *out << c.name; }

class SliderDragTest : public UiFixture, public ::testing::WithParamInterface<SliderCase> {};

// Presses in the middle, wanders, then goes to the case's target, and compares value, handle and
// fill with that last position.
TEST_P(SliderDragTest, MapsThePointerAlongItsDirection) {
    const SliderCase& c = GetParam();
    const bool horizontal = c.direction == host::Direction::LeftToRight || c.direction == host::Direction::RightToLeft;
    // The long side follows the slider's direction, which keeps the track at 400 px in each case.
    Element& e = box("Slider", {640, 360}, horizontal ? Vec2{400, 40} : Vec2{40, 400});
    auto& slider = e.add<host::Slider>();
    slider.setDirection(c.direction);
    slider.setMaxValue(100);
    // Starts with no length along the track, since the slider is to stretch it. The 20 px across
    // are left alone, as the last check confirms through the fill's centre.
    Element& fill = box("Fill", {640, 360}, horizontal ? Vec2{0, 20} : Vec2{20, 0}, &e);
    Element& handle = box("Handle", {640, 360}, {20, 20}, &e);
    slider.setFillRect(&fill);
    slider.setHandleRect(&handle);
    int released = 0;
    slider.onPointerUp.join(this, [&] { ++released; });
    frame();

    press({640, 360});
    // A detour on both axes: the final value must depend on where the pointer ends and not on the
    // way there.
    move({640 + 37, 360 - 23});
    move(c.target);
    // Some targets lie off the track, such as y 300 on one that spans y 340 to 380. The drag keeps
    // following the pointer there, and just the coordinate along the track counts.
    EXPECT_NEAR(slider.value(), c.value, 1e-3);
    EXPECT_EQ(released, 0);
    release(c.target);
    EXPECT_EQ(released, 1);

    // The handle sits under the pointer (within the track); the fill runs from the start to it.
    const Vec2 h = handle.worldPosition();
    const host::Rect f = fill.worldRect();
    switch (c.direction) {
        case host::Direction::LeftToRight:
            EXPECT_NEAR(h.x, std::clamp(c.target.x, 440.0f, 840.0f), 1e-3);
            EXPECT_NEAR(f.x, 440, 1e-3);
            EXPECT_NEAR(f.x + f.w, h.x, 1e-3);
            break;
        case host::Direction::RightToLeft:
            EXPECT_NEAR(h.x, std::clamp(c.target.x, 440.0f, 840.0f), 1e-3);
            EXPECT_NEAR(f.x, h.x, 1e-3);
            EXPECT_NEAR(f.x + f.w, 840, 1e-3);
            break;
        // Screen y grows downwards, so this direction starts at the larger end, 560, and the fill
        // reaches up from there to the handle. A target at y 460 gives (560 - 460) / 4 = 25.
        case host::Direction::BottomToTop:
            EXPECT_NEAR(h.y, std::clamp(c.target.y, 160.0f, 560.0f), 1e-3);
            EXPECT_NEAR(f.y, h.y, 1e-3);
            EXPECT_NEAR(f.y + f.h, 560, 1e-3);
            break;
        case host::Direction::TopToBottom:
            EXPECT_NEAR(h.y, std::clamp(c.target.y, 160.0f, 560.0f), 1e-3);
            EXPECT_NEAR(f.y, 160, 1e-3);
            EXPECT_NEAR(f.y + f.h, h.y, 1e-3);
            break;
    }
    EXPECT_NEAR(horizontal ? f.y + f.h / 2 : f.x + f.w / 2, horizontal ? 360.0f : 640.0f, 1e-3)
        << "the fill keeps its place across the track";
}

const SliderCase kSliderCases[] = {
    {"LeftToRight", host::Direction::LeftToRight, {540, 300}, 25},
    {"LeftToRightPastTheEnd", host::Direction::LeftToRight, {1000, 360}, 100},
    {"LeftToRightBeforeTheStart", host::Direction::LeftToRight, {10, 360}, 0},
    {"RightToLeft", host::Direction::RightToLeft, {540, 360}, 75},
    {"BottomToTop", host::Direction::BottomToTop, {640, 460}, 25},
    {"TopToBottom", host::Direction::TopToBottom, {600, 460}, 75},
};

INSTANTIATE_TEST_SUITE_P(Cases, SliderDragTest, ::testing::ValuesIn(kSliderCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(UiTest, SliderListenerThatSnapsTheValueHasTheLastWord) {
    constexpr float kSixth = 100.0f / 6.0f;
    auto& slider = box("Slider", {640, 360}, {400, 40}).add<host::Slider>();
    slider.setMaxValue(100);
    std::vector<float> heard;
    slider.onValueChanged.join(this, [&](float v) {
        heard.push_back(v);
        // Sets the value from inside its own notification, which raises the event again. It
        // settles because rounding a sixth gives the same sixth, and setting an unchanged value
        // raises nothing.
        slider.setValue(std::round(v / kSixth) * kSixth);
    });
    frame();

    // 24.49 / 16.667 is about 1.47, which rounds to 1, so the slider ends on 16.667 and not where
    // the pointer is.
    press({440 + 0.2449f * 400, 360});  // 24.49: nearest sixth is 1/6
    EXPECT_NEAR(slider.value(), kSixth, 1e-4);
    ASSERT_EQ(heard.size(), 2u) << "the raw value, then the snapped one; the snapped one is a fixed point";
    EXPECT_NEAR(heard[0], 24.49f, 1e-2);
    // 90 / 16.667 is 5.4, which rounds to 5, so the value becomes 83.33.
    move({440 + 0.9f * 400, 360});
    release({440 + 0.9f * 400, 360});
    EXPECT_NEAR(slider.value(), 5 * kSixth, 1e-4);

    // Listeners that never agree (each undoes the other) still end, on one of their values.
    host::Slider& torn = box("Torn", {640, 600}, {400, 40}).add<host::Slider>();
    torn.setMaxValue(100);
    int raises = 0;
    torn.onValueChanged.join(this, [&](float v) {
        ++raises;
        // Answers 10 with 20 and anything else with 10, so there is no value at which it comes to
        // rest. The slider itself has to break the chain.
        torn.setValue(v == 10 ? 20 : 10);
    });
    torn.setValue(10);
    EXPECT_TRUE(torn.value() == 10 || torn.value() == 20) << torn.value();
    EXPECT_LT(raises, 100);
}

// ---- scroll bar ---------------------------------------------------------------------------

TEST_F(UiTest, ScrollbarHandleFollowsTheDrag) {
    // The track runs from x 440 to 840. A size of 0.25 makes the handle 100 px long, which leaves
    // 300 px of travel, and the value is the handle's left edge measured over that travel.
    Element& e = box("Bar", {640, 360}, {400, 30});
    auto& bar = e.add<host::Scrollbar>();
    bar.setSize(0.25f);
    // The 10 px width is replaced by the bar, which sets the handle's length from its size: 0.25 *
    // 400 = 100.
    Element& handle = box("Handle", {640, 360}, {10, 30}, &e);
    bar.setHandleRect(&handle);
    std::vector<float> heard;
    bar.onValueChanged.join(this, [&](float v) { heard.push_back(v); });
    frame();
    EXPECT_NEAR(handle.worldRect().x, 440, 1e-3);
    EXPECT_NEAR(handle.worldRect().w, 100, 1e-3);

    // Takes the handle 40 px from its left edge, and that offset is kept during the drag. With the
    // pointer at 630 the edge is at 590, so the value is (590 - 440) / 300 = 0.5.
    press({480, 360});  // on the handle: it does not jump
    EXPECT_TRUE(heard.empty());
    move({630, 360});  // 150 px of the 300 it can travel
    release({630, 360});
    EXPECT_NEAR(bar.value(), 0.5f, 1e-4);
    EXPECT_NEAR(handle.worldRect().x, 590, 1e-3);

    // The handle now covers 590 to 690. Centred on 830 its left edge would be at 780, but the last
    // place it fits is 740, which is value 1.
    press({830, 360});  // beside the handle: its middle comes under the pointer, clamped
    release({830, 360});
    EXPECT_EQ(bar.value(), 1.0f);
    EXPECT_NEAR(handle.worldRect().x + handle.worldRect().w, 840, 1e-3);
    EXPECT_EQ(heard.back(), 1.0f);
}

// ---- input field --------------------------------------------------------------------------

struct FieldScene {
    // The members are unpacked by position in the tests, so their order here must match the names
    // in each structured binding.
    host::InputField& field;
    host::Text& shown;
    host::Text& placeholder;
};

class InputFieldTest : public UiFixture {
protected:
    // Builds a field with its text and placeholder as children and wires both events to the
    // fixture's vectors. Fields made in the same test share those vectors.
    FieldScene makeField(host::Vec2 at = {640, 300}) {
        Element& e = box("Field", at, {300, 50});
        e.add<host::Image>();
        auto& field = e.add<host::InputField>();
        auto& shown = box("Text", at, {280, 40}, &e).add<host::Text>();
        auto& placeholder = box("Placeholder", at, {280, 40}, &e).add<host::Text>();
        placeholder.setText("Your name");
        field.setTextComponent(&shown.element());
        field.setPlaceholder(&placeholder.element());
        field.onValueChanged.join(this, [this](std::string s) { changes.push_back(std::move(s)); });
        field.onEndEdit.join(this, [this](std::string s) { ends.push_back(std::move(s)); });
        return {field, shown, placeholder};
    }
    // Looks for an item whose whole text matches; a longer text that merely contains it does not
    // count.
    bool drawn(std::string_view text) const {
        for (const auto& t : drawnTexts())
            if (t == text) return true;
        return false;
    }

    std::vector<std::string> changes, ends;
};

// The characters take one to four bytes in UTF-8, so a Backspace that removed a byte would leave
// broken text behind. Three of them must take "añ€😀" back to "a".
TEST_F(InputFieldTest, TypingEditsTheTextOneCodePointAtATime) {
    auto [field, shown, placeholder] = makeField();
    frame();
    EXPECT_TRUE(drawn("Your name"));

    type("ignored");
    EXPECT_EQ(field.text(), "") << "not focused yet";
    click({640, 300});
    ASSERT_TRUE(field.isFocused());
    type("añ");
    type("€😀");
    EXPECT_TRUE(drawn("añ€😀"));
    EXPECT_FALSE(drawn("Your name"));
    key(host::Key::Backspace);
    key(host::Key::Backspace);
    key(host::Key::Backspace);
    EXPECT_EQ(field.text(), "a");
    // One change for each call to type(), however many characters it brings, and one for each
    // Backspace that removes something.
    EXPECT_EQ(changes, (std::vector<std::string>{"añ", "añ€😀", "añ€", "añ", "a"}));
    key(host::Key::Backspace);
    key(host::Key::Backspace);  // nothing left: no change
    EXPECT_EQ(changes.size(), 6u);
    EXPECT_TRUE(drawn("Your name"));

    type("Ana");
    // Enter ends the edit but the field keeps the focus, which is why " Luz" is still added to
    // "Ana".
    key(host::Key::Enter);
    EXPECT_EQ(ends, std::vector<std::string>{"Ana"});
    type(" Luz");
    click({100, 650});  // elsewhere: the field loses the focus, which ends the edit
    EXPECT_EQ(ends, (std::vector<std::string>{"Ana", "Ana Luz"}));
    EXPECT_FALSE(field.isFocused());
    type("x");
    EXPECT_EQ(field.text(), "Ana Luz");
}

// The field keeps the real text and gives its text component one asterisk per character. After the
// Backspace and "t!" there are seven characters, though eight bytes.
TEST_F(InputFieldTest, PasswordNeverReachesTheDrawList) {
    auto [field, shown, placeholder] = makeField();
    field.setContentType(host::InputField::ContentType::Password);
    field.select();
    type("sécret");
    key(host::Key::Backspace);
    type("t!");
    EXPECT_EQ(field.text(), "sécret!");
    EXPECT_TRUE(drawn("*******"));
    // Goes through every drawn item, whichever element it came from, looking for fragments so that
    // a partly masked text would be caught too.
    for (const auto& item : h().drawList().items()) {
        EXPECT_EQ(item.text.find("cre"), std::string::npos) << item.text;
        EXPECT_EQ(item.text.find("é"), std::string::npos) << item.text;
    }
    EXPECT_EQ(shown.text(), "*******");
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    auto [field, shown, placeholder] = makeField();
    field.setCharacterLimit(3);
    field.select();
    // Cut after three characters, which are four bytes here as ñ takes two. The part that fits is
    // kept and reported as a single change.
    type("ñandú");
    EXPECT_EQ(field.text(), "ñan");
    key(host::Key::Backspace);
    // One place is free after the Backspace, so "x" goes in and "y" is dropped.
    type("xy");
    EXPECT_EQ(field.text(), "ñax");
    EXPECT_EQ(changes, (std::vector<std::string>{"ñan", "ña", "ñax"}));
    // The limit applies to text set from code as well as to typed text.
    field.setText("abcdef");
    EXPECT_EQ(field.text(), "abc");
}

TEST_F(InputFieldTest, ContentTypeFiltersWhatIsTyped) {
    using Type = host::InputField::ContentType;
    // Typed in chunks because some rules depend on what the field already holds, such as a second
    // decimal point or a second @ that arrives later.
    struct Case {
        Type type;
        std::vector<std::string> typed;
        std::string text, shown;
    };
    // Unwanted characters are dropped one by one and the rest of the chunk is kept: a minus counts
    // only at the start, so "-12-3" then "a4" gives "-1234". Alphanumeric takes neither ñ nor the
    // space. Pin filters to digits and is also shown masked.
    const Case cases[] = {
        {Type::Standard, {"a\tb", "\nc d"}, "abc d", "abc d"},
        {Type::IntegerNumber, {"-12-3", "a4"}, "-1234", "-1234"},
        {Type::DecimalNumber, {"-1.2", ".3x"}, "-1.23", "-1.23"},
        {Type::Alphanumeric, {"ab c-1", "ñZ"}, "abc1Z", "abc1Z"},
        {Type::EmailAddress, {"ana..b@", "@x.org"}, "ana.b@x.org", "ana.b@x.org"},
        {Type::Pin, {"12a", "34"}, "1234", "****"},
    };
    float y = 40;
    for (const Case& c : cases) {
        auto [field, shown, placeholder] = makeField({640, y});
        // Steps of 60 px keep the 50 px high fields from overlapping.
        y += 60;
        field.setContentType(c.type);
        field.select();
        for (const auto& chunk : c.typed) type(chunk);
        EXPECT_EQ(field.text(), c.text);
        EXPECT_EQ(shown.text(), c.shown);
    }
}

// ---- dropdown -----------------------------------------------------------------------------

TEST_F(UiTest, DropdownOpensOverEverythingAndChooses) {
    Element& e = box("Dropdown", {300, 200}, {200, 40});
    e.add<host::Image>();
    auto& dropdown = e.add<host::Dropdown>();
    auto& caption = box("Caption", {300, 200}, {180, 40}, &e).add<host::Text>();
    dropdown.setCaptionText(&caption.element());
    dropdown.setOptions({"Uno", "Dos", "Tres"});
    std::vector<int> heard;
    dropdown.onValueChanged.join(this, [&](int v) { heard.push_back(v); });
    std::vector<std::string> clicks;
    // Created after the dropdown, so as a later sibling it would normally be drawn above it and
    // take the click. The list has to beat it on both counts.
    button("Behind", {300, 320}, &clicks, nullptr, {200, 40});  // where the list's last row opens
    button("Far", {900, 600}, &clicks);
    frame();
    EXPECT_EQ(caption.text(), "Uno");

    click({300, 200});
    ASSERT_TRUE(dropdown.isExpanded());
    const auto texts = drawnTexts();
    // "Uno" is left out because the caption already draws it, so finding it would not prove that
    // the list is open.
    for (const char* option : {"Dos", "Tres"}) EXPECT_NE(std::find(texts.begin(), texts.end(), option), texts.end());
    const Element* list = h().findByName("Dropdown List");
    ASSERT_TRUE(list);
    EXPECT_GT(drawIndexOf(*list), drawIndexOf(*h().findByName("Behind"))) << "the list is drawn over later siblings";

    // The rows cover y 220 to 260, 260 to 300 and 300 to 340, so y 320 is the middle of the third,
    // index 2.
    click({300, 320});  // row "Tres" (rows of 40 px start below the box, at y 220)
    frame();
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_EQ(caption.text(), "Tres");
    EXPECT_TRUE(clicks.empty()) << "the row took the click, not the button under it";

    click({300, 200});
    ASSERT_TRUE(dropdown.isExpanded());
    // Closes the list without choosing: the value and the list of heard changes are compared
    // further down and still show one choice.
    key(host::Key::Escape);
    EXPECT_FALSE(dropdown.isExpanded());
    click({300, 200});
    click({900, 600});  // beside the list: closes it, and nothing under it hears the click
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(heard, std::vector<int>{2});
    // The same click again, now with the list closed, reaches the button. The one before was used
    // up by closing the list.
    click({900, 600});
    EXPECT_EQ(clicks, std::vector<std::string>{"Far"});
}

// With a placeholder the value -1 means nothing chosen, and the prompt shows instead of an option.
TEST_F(UiTest, DropdownWithPlaceholderWaitsForAChoice) {
    Element& e = box("Dropdown", {300, 200}, {200, 40});
    e.add<host::Image>();
    auto& dropdown = e.add<host::Dropdown>();
    auto& caption = box("Caption", {300, 200}, {180, 40}, &e).add<host::Text>();
    auto& prompt = box("Prompt", {300, 200}, {180, 40}, &e).add<host::Text>();
    prompt.setText("Pick one");
    dropdown.setCaptionText(&caption.element());
    dropdown.setPlaceholder(&prompt.element());
    std::vector<int> heard;
    dropdown.onValueChanged.join(this, [&](int v) { heard.push_back(v); });
    // The three signs of an empty choice have to agree: value -1, an empty caption and a visible
    // prompt.
    auto nothingChosen = [&] { return dropdown.value() == -1 && caption.text().empty() && prompt.enabled(); };
    // Already true before there are options or a frame: setting the placeholder is enough to take
    // the value to -1.
    EXPECT_TRUE(nothingChosen());

    dropdown.addOptions({"Uno", "Dos"});
    frame();
    EXPECT_TRUE(nothingChosen()) << "options alone choose nothing";
    const auto texts = drawnTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Pick one"), texts.end());

    click({300, 200});
    ASSERT_TRUE(dropdown.isExpanded());
    key(host::Key::Enter);  // no row highlighted yet
    EXPECT_TRUE(nothingChosen());
    EXPECT_TRUE(heard.empty());

    click({300, 200});
    // The first Down highlights the first row, so Enter now picks index 0, whereas the Enter
    // before it had nothing to pick.
    key(host::Key::Down);
    key(host::Key::Enter);
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_EQ(caption.text(), "Uno");
    EXPECT_FALSE(prompt.enabled());
    EXPECT_EQ(heard, std::vector<int>{0});

    // The choice is kept by index and not by text: 0 is still valid in a list of one, although
    // "Uno" is gone.
    dropdown.setOptions({"Tres"});
    EXPECT_EQ(dropdown.value(), 0) << "a choice still among the options stays";
    // With no options left, index 0 is out of range and the value falls back to -1 without raising
    // the event.
    dropdown.clearOptions();
    EXPECT_TRUE(nothingChosen());
    EXPECT_EQ(heard, std::vector<int>{0}) << "quietly";
    dropdown.setOptions({"Cuatro"});
    dropdown.setValue(-5);
    EXPECT_TRUE(nothingChosen()) << "kept at -1";

    auto& plain = box("Plain", {300, 400}, {200, 40}).add<host::Dropdown>();
    // The lowest value depends on the placeholder: here -1 becomes 0, and it stays 0 even when the
    // option list is empty.
    plain.setValue(-1);
    plain.clearOptions();
    EXPECT_EQ(plain.value(), 0) << "without a placeholder something is always chosen";
}

}  // namespace
