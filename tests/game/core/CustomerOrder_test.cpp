/*
 * Follows a customer's order from the tap, through the cloud that states it and the sliders that
 * fill it, to the event that has it checked. The tap draws one set from
 * LevelManager::selectedFractionsList, and the draw leaves its index, amounts, slider grids and
 * hidden position in static GameManager fields. The cloud and sliders show those fields, and
 * moving a slider writes to GameManager::values. Because this state and the events are static,
 * tests clear what they compare and leave the events they joined. Further tests cover a timeout, a
 * double tap and a level whose sets have run out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/CheckOrder.hpp"
#include "game/core/Cloud.hpp"
#include "game/core/CustomerButton.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GeneradorPedidos.hpp"
#include "game/core/LevelManager.hpp"
#include "game/core/UpdateGoal.hpp"
#include "game/flow/Timer.hpp"
#include "game/support/GameState.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Random.hpp"
#include "host/Text.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/prefabs/OrderTemplates.hpp"

namespace {

using Set = std::vector<LevelManager::Fraction>;

// Writes the fraction as it was ordered, without reducing it: {2, 8} gives "2/8", not "1/4".
std::string fractionText(const LevelManager::Fraction& f) {
    return std::to_string(f.num) + "/" + std::to_string(f.den);
}

class CustomerOrder : public testsupport::GameTest {
protected:
    host::headless::HeadlessHost headless;
    host::Host& host = headless.host();
    // Only its address matters: it is the key under which a test joins events and later leaves
    // them all.
    int owner = 0;
    // Each set adds up to the goal of 1, for example 1/6 + 1/6 + 4/6. Between them they cover
    // denominators 2, 3, 4, 6 and 8, and so all three grid codes.
    std::vector<Set> sets{{{1, 3}, {1, 3}, {1, 3}}, {{1, 6}, {1, 6}, {4, 6}}, {{1, 2}, {1, 4}, {2, 8}}};

    void SetUp() override {
        OrderTemplates::Register(host);
        // Has to agree with the three fractions in each set and with the three-machine cloud and
        // sliders the tests use.
        LevelManager::n_machines = 3;
        LevelManager::goalValue = 1.0f;
        LevelManager::selectedFractionsList = sets;
        GameManager::Language.Flavors = {"Fresa", "Vainilla", "Chocolate", "Menta"};
        GameManager::Language.Goal = "Meta";
        // A stand-alone element that exists so that sending an order can be seen to remove it.
        host.createElement("pauseButton");
    }

    // A waiting customer 2 with its tap area.
    void customer() {
        // The 2 in the tag matches the customer_ID given below. Tests tap this area by its tag,
        // while the CustomerButton sits on a separate element.
        host::Element& tap = host.createElement("Customer2Tap");
        tap.setTag("buttonC2");
        tap.setLocalPosition({200, 400});
        tap.setSize({150, 150});
        tap.add<host::Image>();
        tap.add<host::Button>();
        host.createElement("Customer2Button").add<CustomerButton>().customer_ID = 2;
        headless.frame();
    }

    // Collects the texts of the three children named prefix0 to prefix2 under the root, in machine
    // order. The root and the children must exist, because nothing is checked for null.
    std::vector<std::string> linesOf(std::string_view root, std::string_view prefix) {
        std::vector<std::string> out;
        host::Element* e = host.findByName(root);
        for (int j = 0; j < 3; ++j)
            out.push_back(e->find(std::string(prefix) + std::to_string(j))->get<host::Text>()->text());
        return out;
    }
};

TEST_F(CustomerOrder, TheTapDrawsASetHidesOneAmountAndShowsItWithTheGoal) {
    // The set and the hidden amount are random, so twelve seeds give varied draws, and each seed
    // repeats the same draw on every run.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Emptied so that the sizes and contents compared below come from this draw alone.
        GameManager::order.clear();
        GameManager::quantities.clear();
        host.random().seed(seed);
        std::vector<int> opened;
        CustomerButton::barTime.join(&owner, [&](int id) { opened.push_back(id); });
        customer();
        ASSERT_TRUE(headless.clickTag("buttonC2"));
        headless.frame();
        // The handler refers to the local list of opened ids, which ends with this pass of the
        // loop, so it must leave before then.
        CustomerButton::barTime.leaveAll(&owner);
        EXPECT_EQ(opened, std::vector<int>{2});
        EXPECT_EQ(host.findByName("Customer2Button"), nullptr);
        host::Element* cloud = host.findByTag("Cloud");
        ASSERT_NE(cloud, nullptr);

        // The range is asserted, not just expected, because the index is used on the sets right
        // after.
        ASSERT_GE(GameManager::index, 0);
        ASSERT_LT(GameManager::index, 3);
        const Set& set = sets[static_cast<std::size_t>(GameManager::index)];
        ASSERT_EQ(GameManager::order.size(), 3u);
        std::vector<int> grids;
        for (std::size_t j = 0; j < 3; ++j) {
            // Exact equality is right here: both sides come from the same float division of the
            // same numbers.
            EXPECT_EQ(GameManager::order[j], static_cast<float>(set[j].num) / static_cast<float>(set[j].den));
            // Works out the expected grid code from the denominator: 3 or 6 gives 1, 2 gives 2,
            // and the rest give 0. The set 1/2, 1/4, 2/8 therefore expects 2, 0, 0.
            grids.push_back(set[j].den == 3 || set[j].den == 6 ? 1 : set[j].den == 2 ? 2 : 0);
        }
        EXPECT_EQ(GameManager::quantities, grids);
        ASSERT_GE(GameManager::unknown, 0);
        ASSERT_LT(GameManager::unknown, 3);
        const auto lines = linesOf("CloudBody", "Order");
        for (std::size_t j = 0; j < 3; ++j) {
            const std::string name = GameManager::Language.Flavors[j];
            EXPECT_EQ(lines[j],
                      static_cast<int>(j) == GameManager::unknown ? name + "   ?" : name + " " + fractionText(set[j]));
        }
        EXPECT_TRUE(headless.isTextVisible("1L"));
        EXPECT_TRUE(headless.isTextVisible("Meta"));
        // The cloud and the tap area are removed, and a frame run, so that the next seed's lookups
        // by tag find its own elements.
        cloud->destroy();
        host.findByTag("buttonC2")->destroy();
        headless.frame();
    }
}

TEST_F(CustomerOrder, AttendingBringsTheSlidersAndSendingRaisesTheCheckWithTheAmountsSet) {
    host.random().seed(7);
    int shown = 0;
    int attended = 0;
    std::vector<std::array<float, 4>> checked;
    Cloud::cloudIsShown.join(&owner, [&] { ++shown; });
    Cloud::destroyedCloud.join(&owner, [&] { ++attended; });
    CheckOrder::checkCustomerOrder.join(&owner, [&] {
        // Copies the amounts at the moment the event is raised, which shows that they are already
        // in place when a listener looks.
        checked.push_back(
            {GameManager::values[0], GameManager::values[1], GameManager::values[2], GameManager::values[3]});
    });
    customer();
    ASSERT_TRUE(headless.clickTag("buttonC2"));
    headless.frame();
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(headless.click("AttendButton"));
    headless.frame();
    EXPECT_EQ(attended, 1);
    EXPECT_EQ(host.findByTag("Cloud"), nullptr);
    ASSERT_NE(host.findByTag("Sliders"), nullptr);

    // Read after the tap, since the draw is what sets the index.
    const Set& set = sets[static_cast<std::size_t>(GameManager::index)];
    const auto labels = linesOf("Orders", "OrderLabel");
    for (std::size_t j = 0; j < 3; ++j)
        EXPECT_EQ(labels[j], static_cast<int>(j) == GameManager::unknown ? "?" : fractionText(set[j]));

    ASSERT_TRUE(headless.dragSlider("Slider0", 50));
    ASSERT_TRUE(headless.dragSlider("Slider1", 30));
    ASSERT_TRUE(headless.dragSlider("Slider2", 100));
    // The first two amounts are read back because the snapped value depends on the grid of the
    // drawn set: 24.49, for one, gives 1/6 on sixths but 0.25 on eighths. A full slider is 1 on
    // either grid, and the fourth value stays 0 with three machines.
    const std::array<float, 4> expected{GameManager::values[0], GameManager::values[1], 1.0f, 0.0f};
    // Time is stopped first so that a scale of 1 afterwards can only come from sending the order.
    host.time().setTimeScale(0);
    ASSERT_TRUE(headless.click("SendButton"));
    headless.frame();
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0], expected);
    EXPECT_EQ(host.findByTag("Sliders"), nullptr);
    EXPECT_EQ(host.findByName("pauseButton"), nullptr);
    EXPECT_EQ(host.time().timeScale(), 1.0f);
    Cloud::cloudIsShown.leaveAll(&owner);
    Cloud::destroyedCloud.leaveAll(&owner);
    CheckOrder::checkCustomerOrder.leaveAll(&owner);
}

TEST_F(CustomerOrder, TheGoalLabelShowsItsTableTextOrKeepsItsOwn) {
    struct Case {
        float goal;
        const char* shown;
    };
    // The last goal has no entry in the label's table, so the label keeps the text it was built
    // with, which is empty.
    const Case cases[] = {{1.5f, "3/2L"}, {2.0f, "2L"}, {1.0f / 3.0f, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goal);
        LevelManager::goalValue = c.goal;
        host::Element* cloud = host.instantiate(OrderTemplates::kCloud3);
        headless.frame();
        EXPECT_EQ(cloud->find("CloudBody/Goal/GoalAmount")->get<host::Text>()->text(), c.shown);
        cloud->destroy();
        headless.frame();
    }
}

TEST_F(CustomerOrder, AnOrderIsStillDrawnWhenTheLevelsSetsRanOut) {
    {
        // The level and the current level number are filled in while the scope is open. The first
        // frame runs only after it has closed.
        host::Host::BuildScope scope(host);
        auto& catalogue = host.createElement("LevelManager").add<LevelManager>();
        LevelManager::Level level;
        level.NumberOfMachines = 3;
        level.LevelFractions = {{1, 2}, {1, 4}};
        level.goal = {1, 1};
        catalogue.level = {level};
        LevelManager::currentLevel = 0;
    }
    headless.frame();
    // A copy, not a reference: the static list is cleared next and this must keep its contents for
    // the comparison.
    const auto levelSets = LevelManager::selectedFractionsList;
    ASSERT_FALSE(levelSets.empty());

    LevelManager::selectedFractionsList.clear();
    GameManager::order.clear();
    // The cloud is created directly, with no tap before it. An empty list makes it bring back the
    // level's sets before drawing, and the draw takes none of them out.
    host.instantiate(OrderTemplates::kCloud3);
    headless.frame();
    EXPECT_EQ(LevelManager::selectedFractionsList, levelSets);
    ASSERT_EQ(GameManager::order.size(), 3u);
    const Set& set = levelSets[static_cast<std::size_t>(GameManager::index)];
    for (std::size_t j = 0; j < 3; ++j)
        EXPECT_EQ(GameManager::order[j], static_cast<float>(set[j].num) / static_cast<float>(set[j].den));
}

TEST_F(CustomerOrder, ALateOrderRemovesTheOpenCloudTheSlidersAndTheCustomersButtons) {
    customer();
    ASSERT_TRUE(headless.clickTag("buttonC2"));
    headless.frame();
    host::Element& other = host.createElement("Customer3Button");
    // This customer is never tapped, so its button can only go because of the timeout. The button
    // of customer 2 is already removed by the tap.
    other.add<CustomerButton>().customer_ID = 3;
    // Only the id is kept, so the check after the timeout doesn't touch a destroyed element.
    const std::uint64_t sliders = host.instantiate(OrderTemplates::kSliders3)->id();
    headless.frame();
    ASSERT_NE(host.findByTag("Cloud"), nullptr);
    Timer::timeOut.raise();
    headless.frame();
    EXPECT_EQ(host.findByTag("Cloud"), nullptr);
    EXPECT_EQ(host.findByName("Customer3Button"), nullptr);
    EXPECT_FALSE(host.isAlive(sliders));
}

TEST_F(CustomerOrder, TappingTheSameCustomerTwiceOpensOneCloud) {
    customer();
    host::Element* tap = host.findByTag("buttonC2");
    // Raised directly, twice with no frame between, so the second tap arrives before the first
    // one's changes have had a frame to settle.
    tap->get<host::Button>()->onClick.raise();
    tap->get<host::Button>()->onClick.raise();
    headless.frame();
    EXPECT_EQ(host.findAllByTag("Cloud").size(), 1u);
}

}  // namespace
