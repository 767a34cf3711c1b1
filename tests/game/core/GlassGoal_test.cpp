// The dispensing glass measures its goal: marks in the order's own parts, a line at the goal, and
// once at the end of the track the part poured over the goal or the gap left, told as a fraction.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/core/GameManager.hpp"
#include "game/core/GlassController.hpp"
#include "game/core/LevelManager.hpp"
#include "game/core/ServedOrder.hpp"
#include "game/support/GameState.hpp"
#include "host/Element.hpp"
#include "host/Text.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/prefabs/DispatcherTemplates.hpp"

namespace {

class GlassGoalTest : public testsupport::GameTest {
protected:
    host::headless::HeadlessHost headless;
    host::Host& host = headless.host();
    host::Element* root = nullptr;
    host::Element* glass = nullptr;
    int owner = 0;

    void SetUp() override { DispatcherTemplates::Register(host); }

    // A fresh dispensing scene for each case.
    void open(float goal, std::vector<float> order, std::array<float, 4> values) {
        if (root) root->destroy();
        glass = nullptr;
        headless.frame();
        LevelManager::goalValue = goal;
        LevelManager::n_machines = 3;
        GameManager::order = std::move(order);
        GameManager::values = values;
        root = host.instantiate(DispatcherTemplates::kThree);
        ASSERT_NE(root, nullptr);
        headless.frame();
        headless.frame();
        for (const char* name : {"Glass1L", "Glass2L", "Glass3L"})
            if (host::Element* e = root->find(name); e && e->activeSelf()) glass = e;
        ASSERT_NE(glass, nullptr);
    }

    // Lets the glass run to the end of its track; true when it got there.
    bool pourToTheEnd() {
        bool arrived = false;
        GlassController::showMessage.join(&owner, [&arrived] { arrived = true; });
        headless.advanceUntil([&arrived] { return arrived; }, 30.0f);
        GlassController::showMessage.leaveAll(&owner);
        headless.frame();
        return arrived;
    }

    // The liquid's box on the canvas: where the layers fill.
    host::Rect liquid() const { return glass->find("Layer0")->worldRect(); }
    std::vector<const host::Element*> marks() const {
        std::vector<const host::Element*> out;
        const host::Element* holder = glass->find("Measure/Marks");
        for (std::size_t i = 0; i < holder->childCount(); ++i)
            if (holder->child(i).activeInHierarchy()) out.push_back(&holder->child(i));
        return out;
    }
    bool shown(const char* name) const { return glass->find(name)->activeInHierarchy(); }
    std::string badge() const { return glass->find("Difference/Text")->get<host::Text>()->text(); }
};

struct MarksCase {
    const char* what;
    float goal;
    std::vector<float> order;
    int litres;     // of the glass the goal picks
    int partsPerL;  // marks per litre
    // The order's fractions as its cloud wrote them, when the sliders screen kept them.
    std::vector<LevelManager::Fraction> written = {};
};

TEST_F(GlassGoalTest, TheGlassIsMarkedInTheOrdersOwnPartsWithTheGoalLineAtTheGoal) {
    const MarksCase cases[] = {
        {"sixths", 1.0f, {0.5f, 1.0f / 3.0f, 1.0f / 6.0f}, 1, 6},
        {"eighths", 1.0f, {0.5f, 0.25f, 0.125f}, 1, 8},
        {"quarters", 1.0f, {0.5f, 0.25f, 0.25f}, 1, 4},
        {"quarters in two litres", 1.5f, {0.5f, 0.75f, 0.25f}, 2, 4},
        {"a half written in sixths", 1.0f, {0.5f, 0.25f, 0.25f}, 1, 12, {{3, 6}, {1, 4}, {1, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.written.empty()) {
            // The sliders screen of the order keeps it as written, before a right order takes its set.
            LevelManager::selectedFractionsList = {c.written};
            GameManager::index = 0;
            GameManager::order = c.order;
            host.createElement("Sliders").add<ServedOrder>();
            headless.frame();
            LevelManager::selectedFractionsList.clear();
        } else {
            ServedOrder::Forget();
        }
        open(c.goal, c.order, {});
        if (HasFatalFailure()) return;
        ASSERT_EQ(glass->name(), "Glass" + std::to_string(c.litres) + "L");
        const host::Rect box = liquid();
        const auto found = marks();
        const int parts = c.partsPerL * c.litres;
        ASSERT_EQ(found.size(), static_cast<std::size_t>(parts - 1)) << "every part but the rim";
        // Evenly spread up the liquid, one part apart; the whole litres longer.
        for (std::size_t k = 0; k < found.size(); ++k) {
            EXPECT_NEAR(box.y + box.h - found[k]->worldRect().center().y,
                        box.h * static_cast<float>(k + 1) / static_cast<float>(parts), 0.05f);
            const bool whole = (k + 1) % static_cast<std::size_t>(c.partsPerL) == 0;
            EXPECT_EQ(found[k]->size().x > found.front()->size().x, whole && k > 0) << k;
        }
        const host::Element* line = glass->find("Measure/GoalLine");
        ASSERT_TRUE(line->activeInHierarchy());
        EXPECT_NEAR(box.y + box.h - line->worldRect().center().y, box.h * c.goal / static_cast<float>(c.litres), 0.05f);
        EXPECT_FALSE(shown("glass_over"));
        EXPECT_FALSE(shown("Difference"));
    }
}

struct PourCase {
    const char* what;
    std::array<float, 4> values;
    const char* over;  // the band shown, or none
    std::string badge;
    float bandShare;  // the band's height as a share of the glass's liquid
};

TEST_F(GlassGoalTest, AtTheEndOfTheTrackThePartOverTheGoalOrTheGapLeftIsMarkedAndTold) {
    const PourCase cases[] = {
        {"right", {0.5f, 0.25f, 0.25f, 0}, nullptr, "", 0},
        {"too much", {0.5f, 0.5f, 0.25f, 0}, "glass_over", "+1/4", 0.25f},
        {"too little", {0.25f, 0.25f, 0.25f, 0}, "glass_gap", "\u22121/4", 0.25f},
        {"too much in eighths", {0.5f, 0.25f, 0.375f, 0}, "glass_over", "+1/8", 0.125f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ServedOrder::Forget();
        open(1.0f, {0.5f, 0.25f, 0.25f}, c.values);
        if (HasFatalFailure()) return;
        EXPECT_FALSE(shown("glass_over"));
        EXPECT_FALSE(shown("glass_gap"));
        ASSERT_TRUE(pourToTheEnd());
        EXPECT_EQ(shown("glass_over"), c.over && std::string(c.over) == "glass_over");
        EXPECT_EQ(shown("glass_gap"), c.over && std::string(c.over) == "glass_gap");
        EXPECT_EQ(shown("Difference"), c.over != nullptr);
        if (!c.over) continue;
        EXPECT_EQ(badge(), c.badge);
        EXPECT_TRUE(headless.isTextVisible(c.badge));
        const host::Rect box = liquid();
        const host::Rect band = glass->find(c.over)->worldRect();
        EXPECT_NEAR(band.h, box.h * c.bandShare, 0.05f);
        // What went over stands on the rim; the gap hangs from it.
        const bool over = std::string(c.over) == "glass_over";
        EXPECT_NEAR(over ? band.y + band.h : band.y, box.y, 0.05f);
    }
}

}  // namespace
