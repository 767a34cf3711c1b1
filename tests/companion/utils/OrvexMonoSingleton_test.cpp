/*
 * Tests two kinds of singleton: one whose instance is a component in the host's scene, and one
 * that holds a plain object. A lookup of the first kind returns the registered instance, or else
 * searches the scene, or else makes an element. Instance pointers and quit flags are static and
 * outlive a single host, so the tests also cover destruction, quitting and the reset of all
 * classes at once.
 */
#include "companion/utils/OrvexMonoSingleton.hpp"

#include <gtest/gtest.h>

#include "companion/support/CompanionState.hpp"
#include "host/Log.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using Orvex::Framework::Utils::OrvexMonoSingleton;
using Orvex::Framework::Utils::OrvexSingleton;

// Counts its Init calls, so the tests can tell a registered instance, with 1, from one that was
// merely added, with 0.
struct Manager : OrvexMonoSingleton<Manager> {
    int inits = 0;
    void Init() override { ++inits; }
};

// A second class, used to show that quitting is kept per class while ResetAll reaches both.
struct Other : OrvexMonoSingleton<Other> {};

// No component, so it needs no host. The default of 7 tells a fresh object from one a test has
// changed to 9.
struct Plain {
    int value = 7;
};

struct SingletonTest : testsupport::CompanionTest {
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& h = headless.host();
};

TEST_F(SingletonTest, TheComponentAlreadyInTheSceneIsTheInstance) {
    auto& placed = h.createElement("ZemApp").add<Manager>();
    EXPECT_EQ(Manager::Instance(), &placed);
    EXPECT_EQ(placed.inits, 1);
    EXPECT_EQ(h.findAllByTag("").size(), 1u);  // no second element was made
}

TEST_F(SingletonTest, WithoutOneAnElementIsMadeAndItsInitRuns) {
    Manager* made = Manager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->inits, 1);
    const std::string& name = made->element().name();
    EXPECT_EQ(name.rfind("Instance of ", 0), 0u);
    // Only the presence of the class name is required, not the exact spelling of the whole name.
    EXPECT_NE(name.find("Manager"), std::string::npos);
    EXPECT_EQ(Manager::Instance(), made);
}

TEST_F(SingletonTest, ANewcomerIsNeitherRegisteredNorRemovedAndTwoFoundIsAnError) {
    auto& first = h.createElement("a").add<Manager>();
    auto& second = h.createElement("b").add<Manager>();
    EXPECT_EQ(Manager::Instance(), &first);
    // Init comes with becoming the instance, not with being added to the scene.
    EXPECT_EQ(second.inits, 0);
    EXPECT_FALSE(second.isDestroyed());

    // Clearing the pointer forces a new search of the scene. Finding two is logged, yet the lookup
    // still returns the first.
    Manager::instance = nullptr;  // as after the first one was destroyed, with two left
    EXPECT_EQ(Manager::Instance(), &first);
    EXPECT_TRUE(h.log().contains("more than 1 instance found!"));
}

TEST_F(SingletonTest, DestroyingTheInstanceClearsItAndTheNextLookupMakesAnother) {
    // The id is kept, not the pointer, because a new element could be given the address of the
    // destroyed one.
    const auto firstElement = Manager::Instance()->element().id();
    Manager::Instance()->element().destroy();
    EXPECT_EQ(Manager::instance, nullptr);
    Manager* again = Manager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->element().id(), firstElement);
    EXPECT_EQ(again->inits, 1);
}

TEST_F(SingletonTest, AfterQuitNothingIsFoundEvenIfTheComponentStillExists) {
    auto& placed = h.createElement("ZemApp").add<Manager>();
    Other::Instance();
    // Only the quit hook is called; the component stays in the scene, and the lookup must refuse
    // it all the same.
    placed.onQuit();
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_TRUE(h.log().contains("already destroyed on application quit"));
    EXPECT_NE(Other::Instance(), nullptr);  // each class has its own quitting flag
}

// A new start in the same process: every class used so far forgets its instance and the quit.
TEST_F(SingletonTest, ResettingAllForgetsEveryInstanceAndTheQuit) {
    auto& placed = h.createElement("ZemApp").add<Manager>();
    Other::Instance();
    OrvexSingleton<Plain>::Instance()->value = 9;
    placed.onQuit();
    // Makes sure the quit is in force, since otherwise the lookup after the reset would prove
    // nothing.
    ASSERT_EQ(Manager::Instance(), nullptr);

    Orvex::Framework::Utils::OrvexSingletons::ResetAll();
    EXPECT_EQ(Manager::instance, nullptr);
    EXPECT_EQ(Other::instance, nullptr);
    EXPECT_EQ(OrvexSingleton<Plain>::Instance()->value, 7);
    // The reset drops pointers and flags but leaves the scene alone, so the search finds the same
    // component.
    EXPECT_EQ(Manager::Instance(), &placed) << "the one in the scene is found again";
}

TEST(OrvexSingleton, MakesOneAndForgetsItOnDestroy) {
    Plain* first = OrvexSingleton<Plain>::Instance();
    EXPECT_EQ(first->value, 7);
    EXPECT_EQ(OrvexSingleton<Plain>::Instance(), first);
    first->value = 9;
    OrvexSingleton<Plain>::Destroy();
    // The value is compared, not the address, which the new object might share with the old one.
    EXPECT_EQ(OrvexSingleton<Plain>::Instance()->value, 7);
}

}  // namespace
