/*
 * Exercises an on-screen log console through a headless host: text goes in through the static Log
 * call or the host's own log and comes out as Text elements under the content parent. The fixture
 * gives each test a fresh host, template and console, and runs one frame before the test body.
 * Tests alternate calls with frames, so that key events and destroyed elements take effect, and
 * then read the element tree. The static instance ties Log to a single console even when a second
 * one exists.
 */
#include "companion/managers/ZemDebug.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "companion/support/CompanionState.hpp"
#include "host/Log.hpp"
#include "host/Text.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using Orvex::Framework::Managers::ZemDebug;

// The console as the companion template has it: the component beside a scroll view that holds
// the lines' parent.
struct ZemDebugTest : testsupport::CompanionTest {
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& h = headless.host();
    ZemDebug* console = nullptr;
    host::Element* scrollView = nullptr;
    host::Element* content = nullptr;

    void SetUp() override {
        h.registerTemplate("Prefabs/DebugText", [](host::Element& root) {
            root.setSize({600, 20});
            root.setLocalScale({0.5f, 0.5f});  // the copy is placed at scale 1 whatever it was made with
            root.addChild("Label").add<host::Text>();
        });
        host::Element& element = h.createElement("ZemDebug");
        scrollView = &element.addChild("Scroll View");
        content = &scrollView->addChild("Content");
        console = &element.add<ZemDebug>();
        console->deugTextPrefab = "Prefabs/DebugText";
        console->scrollView = scrollView;
        console->content = content;
        headless.frame();
    }

    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < content->childCount(); ++i) {
            const host::Element& line = content->child(i);
            // A destroyed line can still be listed under its parent, so only live ones count. Each
            // live line must have a Text below it, because the pointer is used directly.
            if (!line.isDestroyed()) out.push_back(line.getInChildren<host::Text>(true)->text());
        }
        return out;
    }
};

TEST_F(ZemDebugTest, HiddenUntilTheUpArrowIsReleasedThenToggledByIt) {
    // Logged while the console is still hidden. The same text is expected after the toggle below,
    // so lines are collected whether or not they can be seen.
    ZemDebug::Log("Session started: 2024-05-01 10:20:30");
    headless.frame();
    EXPECT_FALSE(console->visible);
    EXPECT_FALSE(scrollView->activeSelf());
    EXPECT_FALSE(headless.isTextShown("Session started"));

    // Only the release counts, and only of the Up Arrow.
    host::InputEvent down{.kind = host::InputEvent::Kind::KeyDown, .key = host::Key::Up};
    h.input().push(down);
    headless.frame();
    headless.pressKey(host::Key::Down);
    EXPECT_FALSE(scrollView->activeSelf());

    host::InputEvent up{.kind = host::InputEvent::Kind::KeyUp, .key = host::Key::Up};
    h.input().push(up);
    headless.frame();
    headless.frame();
    EXPECT_TRUE(console->visible);
    EXPECT_TRUE(scrollView->activeSelf());
    EXPECT_TRUE(headless.isTextVisible("Session started: 2024-05-01 10:20:30"));

    headless.pressKey(host::Key::Up);
    headless.frame();
    EXPECT_FALSE(console->visible);
    EXPECT_FALSE(scrollView->activeSelf());
    EXPECT_FALSE(headless.isTextShown("Session started"));
}

TEST_F(ZemDebugTest, KeepsTheFirstMaxLinesAndDropsLaterOnes) {
    for (int i = 1; i <= 30; ++i) ZemDebug::Log("line " + std::to_string(i));
    headless.frame();
    const auto kept = lines();
    ASSERT_EQ(kept.size(), 25u);
    EXPECT_EQ(kept.front(), "line 1");
    EXPECT_EQ(kept.back(), "line 25");
    // Unlike lines(), this counts destroyed children too, so a dropped line must not leave an
    // element behind.
    EXPECT_EQ(content->childCount(), 25u);

    const host::Element& line = content->child(3);
    EXPECT_EQ(line.localScale().x, 1.0f);
    EXPECT_EQ(line.localScale().y, 1.0f);
    EXPECT_TRUE(line.getInChildren<host::Text>(true)->richText());

    // A smaller console holds fewer.
    console->maxLines = 2;
    // The pointers are gathered before the first destroy, so the walk by index does not depend on
    // when the child list shrinks.
    std::vector<host::Element*> old;
    for (std::size_t i = 0; i < content->childCount(); ++i) old.push_back(&content->child(i));
    for (host::Element* e : old) e->destroy();
    headless.frame();
    for (const char* text : {"a", "b", "c"}) ZemDebug::Log(text);
    // With a limit of 2, "a" and "b" fill the emptied console and "c" is dropped. The limit
    // therefore applies as lines are logged and is not fixed at set-up.
    EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ZemDebugTest, TheHostLogsLinesReachTheConsoleWhileItIsEnabled) {
    h.log().info("<color=cyan>Application pause True</color>");
    h.log().error("Wrong string coming from the server");
    EXPECT_EQ(lines(), (std::vector<std::string>{"<color=cyan>Application pause True</color>",
                                                 "Wrong string coming from the server"}));

    console->setEnabled(false);
    h.log().info("while disabled");
    console->setEnabled(true);
    h.log().info("again");
    EXPECT_EQ(lines().back(), "again");
    // Two lines from before plus "again" make three: what was logged while disabled is not
    // replayed on enabling.
    EXPECT_EQ(lines().size(), 3u);

    // A second console neither takes over nor doubles the lines.
    auto& other = h.createElement("Other").add<ZemDebug>();
    // The second console gets its own parent and template, so an empty parent means that no line
    // was routed to it, not that it had no means to show one.
    other.content = &h.createElement("OtherContent");
    other.deugTextPrefab = "Prefabs/DebugText";
    h.log().info("once");
    const auto shown = lines();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "once"), 1);
    EXPECT_EQ(other.content->childCount(), 0u);
}

TEST_F(ZemDebugTest, WithoutATemplateOrAConsoleNothingBreaks) {
    console->deugTextPrefab = "Prefabs/Missing";
    ZemDebug::Log("lost");  // the host's own complaint about the template comes back through the log
    EXPECT_TRUE(h.log().contains("There is no template \"Prefabs/Missing\""));
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(ZemDebug::GetNewText("x"), nullptr);

    console->element().destroy();
    // The frame lets the destruction finish. After it the static instance must be null, and Log
    // must cope with having no console to write to.
    headless.frame();
    ZemDebug::Log("no console");
    EXPECT_EQ(ZemDebug::GetNewText("no console"), nullptr);
    EXPECT_EQ(ZemDebug::instance, nullptr);
}

}  // namespace
