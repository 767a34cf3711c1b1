// The headless backend as scenario tests use it: input by element name or tag, the virtual
// clock, and questions about what the last frame drew.
#include "host/headless/HeadlessHost.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Button.hpp"
#include "host/Image.hpp"
#include "host/InputField.hpp"
#include "host/Platform.hpp"
#include "host/Settings.hpp"
#include "host/Slider.hpp"
#include "host/Text.hpp"

namespace {

using host::headless::HeadlessHost;

struct HeadlessTest : ::testing::Test {
    HeadlessHost headless{host::HostOptions{.echoLog = false}};
    // Must stay below headless: members are initialised in the order they are declared, and this
    // reference comes from it.
    host::Host& h = headless.host();
    std::vector<std::string> clicks;

    host::Element& place(std::string name, host::Vec2 at, host::Vec2 size, host::Element* parent = nullptr) {
        auto& e = h.createElement(std::move(name), parent);
        e.setLocalPosition(at);
        e.setSize(size);
        return e;
    }
    host::Element& button(std::string name, host::Vec2 at, std::string label) {
        auto& e = place(name, at, {160, 60});
        e.add<host::Image>();
        // The listener keeps its own copy of the name, because it runs long after this function
        // has returned.
        e.add<host::Button>().onClick.join(this, [this, name] { clicks.push_back(name); });
        place("Label", {0, 0}, {160, 60}, &e).add<host::Text>().setText(std::move(label));
        return e;
    }
};

TEST_F(HeadlessTest, ClicksReachButtonsByNameAndTagAsAPointerWould) {
    button("Play", {640, 360}, "Play!");
    button("Options", {640, 460}, "Options").setTag("OK");
    auto& hidden = button("Hidden", {640, 560}, "Hidden");
    hidden.setActive(false);
    headless.frame();

    EXPECT_TRUE(headless.click("Play"));
    EXPECT_TRUE(headless.clickTag("OK"));
    // An inactive element and an unknown name both give false, and neither adds a click.
    EXPECT_FALSE(headless.click("Hidden"));
    EXPECT_FALSE(headless.click("Nobody"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Options"}));

    // A veil over the play button takes the pointer, as it would take a finger.
    place("Veil", {640, 360}, {1280, 200}).add<host::Image>();
    // Only the list is checked, not the result: Play still exists, but the veil takes the click,
    // so the count stays at two.
    headless.click("Play");
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(HeadlessTest, DragsASliderAndTheSnapOfItsListenerStands) {
    auto& e = place("Amount", {640, 360}, {600, 40});
    auto& slider = e.add<host::Slider>();
    slider.setMaxValue(100);
    // Dragging to 60 gives 60 / 25 = 2.4, which rounds to 2 and so to 50. Dragging to 90 gives
    // 3.6, which rounds to 4 and so to 100.
    slider.onValueChanged.join(this, [&slider](float v) { slider.setValue(std::round(v / 25) * 25); });
    headless.frame();

    ASSERT_TRUE(headless.dragSlider("Amount", 60));
    EXPECT_FLOAT_EQ(slider.value(), 50);
    ASSERT_TRUE(headless.dragSlider("Amount", 90));
    EXPECT_FLOAT_EQ(slider.value(), 100);
    EXPECT_FALSE(headless.dragSlider("Play", 10));  // no such slider
}

TEST_F(HeadlessTest, TypesIntoAFieldAndKeysMoveTheFocus) {
    auto& field = place("Name", {640, 200}, {400, 60});
    auto& input = field.add<host::InputField>();
    auto& shown = place("Text", {0, 0}, {400, 60}, &field);
    shown.add<host::Text>();
    // Connects the field to the element that draws its text; the visibility check below relies on
    // it.
    input.setTextComponent(&shown);
    button("Go", {640, 400}, "Go");
    headless.frame();

    ASSERT_TRUE(headless.type("Name", "Ana"));
    EXPECT_EQ(input.text(), "Ana");
    EXPECT_TRUE(headless.isTextVisible("Ana"));
    // Typing left the focus in the field, so one Tab is enough to reach Go. Without that focus,
    // Tab would only have arrived at the field and Enter would click nothing.
    headless.pressKey(host::Key::Tab);
    headless.pressKey(host::Key::Enter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Go"}));
}

TEST_F(HeadlessTest, ReportsWhatTheLastFrameDrew) {
    button("Play", {640, 360}, "Level: 2");
    auto& faded = button("Faded", {640, 500}, "Invisible");
    // The label is still active and keeps its text, but a fully transparent colour must not count
    // as shown.
    faded.find("Label")->get<host::Text>()->setColor(host::Color::clear());
    headless.frame();

    EXPECT_TRUE(headless.isTextVisible("Level: 2"));
    // isTextVisible wants the whole text, while isTextShown is content with a part: "Level" is
    // only part of "Level: 2".
    EXPECT_FALSE(headless.isTextVisible("Level"));
    EXPECT_TRUE(headless.isTextShown("Level"));
    EXPECT_FALSE(headless.isTextShown("Invisible"));
    EXPECT_TRUE(headless.isVisible("Play"));

    h.findByName("Play")->setActive(false);
    // The questions are about the last frame drawn, so hiding Play needs another frame to show.
    // Its label goes with it.
    headless.frame();
    EXPECT_FALSE(headless.isVisible("Play"));
    EXPECT_FALSE(headless.isTextShown("Level"));
}

TEST_F(HeadlessTest, AdvanceRunsWholeFramesOfVirtualTime) {
    headless.advance(1.0f);
    EXPECT_EQ(h.time().frameCount(), 60u);
    EXPECT_NEAR(h.time().time(), 1.0, 1e-4);
    int frames = 0;
    EXPECT_TRUE(headless.advanceUntil([&] { return ++frames == 10; }, 5.0f));
    EXPECT_FALSE(headless.advanceUntil([] { return false; }, 0.5f));
    // The condition is tested before each frame, so it holds on the tenth test after only 9
    // frames. The second wait runs out after 0.5 seconds, which is 30 frames at 60 per second.
    EXPECT_EQ(h.time().frameCount(), 60u + 9u + 30u);
}

TEST_F(HeadlessTest, FramesOfGivenLengthsComeInTurnAndCountAsTheGameClockDoes) {
    headless.setFrameTimes({0.25f, 0.05f});
    headless.frame();
    EXPECT_FLOAT_EQ(h.time().unscaledDeltaTime(), 0.25f);
    headless.frame();
    EXPECT_FLOAT_EQ(h.time().unscaledDeltaTime(), 0.05f);
    // The two frames above used up the list, so this starts again at 0.25 and needs four frames,
    // six in all.
    headless.advance(0.6f);  // 0.25 + 0.05 + 0.25 + 0.05
    EXPECT_EQ(h.time().frameCount(), 6u);
    // A frame longer than the host takes counts only as long as the host made it.
    headless.setFrameTimes({1.0f});
    EXPECT_FALSE(headless.advanceUntil([] { return false; }, 1.0f));
    // Three more frames covered the second, so each counted for at least about a third of a second
    // but less than a half, not for the full 1.0 asked for.
    EXPECT_EQ(h.time().frameCount(), 9u);
    // A single zero is enough to refuse the list, even beside a valid length.
    EXPECT_THROW(headless.setFrameTimes({0.1f, 0.0f}), std::invalid_argument);
    // An empty list goes back to the fixed frame time.
    headless.setFrameTimes({});
    headless.frame();
    EXPECT_FLOAT_EQ(h.time().unscaledDeltaTime(), HeadlessHost::kFrameTime);
}

TEST_F(HeadlessTest, RecordsTheWebAddressesTheGameOpens) {
    EXPECT_TRUE(h.platform().openUrl("https://example.org/terms"));
    EXPECT_FALSE(h.platform().openUrl("file:///etc/passwd"));
    // The refused address is not recorded, so this list holds only what was really accepted.
    EXPECT_EQ(headless.openedUrls(), (std::vector<std::string>{"https://example.org/terms"}));
}

TEST_F(HeadlessTest, ATemporaryDataFolderGoesAwayButAGivenOneStays) {
    // Declared outside the block so that the path can still be checked after both hosts are gone.
    std::filesystem::path made;
    {
        HeadlessHost own{host::HostOptions{.echoLog = false}};
        made = own.dataFolder();
        EXPECT_TRUE(std::filesystem::is_directory(made));
        own.host().settings().setString("language", "French");
        // Opens the same folder while the first host is still running, so the setting must already
        // be stored there by now. This host is destroyed first, and the folder goes with the one
        // that made it.
        HeadlessHost again{host::HostOptions{.dataFolder = made, .echoLog = false}};
        EXPECT_EQ(again.host().settings().getString("language"), "French");
    }
    EXPECT_FALSE(std::filesystem::exists(made));
}

}  // namespace
