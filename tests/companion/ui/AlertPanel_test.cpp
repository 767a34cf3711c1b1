/*
 * Plays the message box on a small element tree in a headless host and checks what is shown, what
 * sounds and what can be pressed. The fixture builds the tree and hands its parts to AlertPanel
 * directly. Each test runs one frame first, then calls Show, SetMessage or Hide and steps time
 * forward where the result needs it. Groups, labels and clips are arrays that share one index, the
 * numeric value of the alert type.
 */
#include "companion/ui/AlertPanel.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "companion/support/CompanionState.hpp"
#include "host/AudioClip.hpp"
#include "host/AudioSource.hpp"
#include "host/Button.hpp"
#include "host/CanvasGroup.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Text.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using Orvex::Framework::UI::AlertPanel;
using Orvex::Framework::UI::EAlertType;
using Clip = std::shared_ptr<const host::AudioClip>;

// Every sample has the same value, as only the length matters here: 0.5 seconds gives half of
// kDefaultSampleRate samples.
Clip tone(std::string name, double seconds) {
    return std::make_shared<const host::AudioClip>(
        std::move(name),
        std::vector<float>(static_cast<std::size_t>(seconds * host::AudioClip::kDefaultSampleRate), 0.1f));
}

// The index into clips, groups and labels, which have four entries each, so the values of the
// types used here must stay within 0 to 3.
std::size_t at(EAlertType type) { return static_cast<std::size_t>(type); }

// The companion's root with a login panel, a hidden recovery panel and the message box.
struct AlertTest : testsupport::CompanionTest {
    // Has to stay the first member: h and root are initialised from it, in the order of
    // declaration.
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& h = headless.host();
    host::Element& root = h.createElement("CompanionUI");
    host::Element* login = nullptr;
    host::CanvasGroup* loginGroup = nullptr;
    host::CanvasGroup* resetGroup = nullptr;
    host::Element* reset = nullptr;
    AlertPanel* alert = nullptr;
    // In the order of at(). The tests count on the lengths: progress is short enough to repeat
    // within 2 seconds, and the success and error clips end within 0.4 seconds.
    std::array<Clip, 4> clips{tone("none", 0.2), tone("progress", 0.5), tone("success", 0.3), tone("error", 0.3)};
    // At a full second it would still be playing one frame after Show if the type's clip had not
    // taken its place.
    Clip showClip = tone("show", 1.0);
    int clicks = 0;

    AlertTest() {
        host::Host::BuildScope build(h);
        login = &root.addChild("LoginPanel");
        loginGroup = &login->add<host::CanvasGroup>();
        host::Element& button = login->addChild("LoginButton");
        button.setLocalPosition({640, 360});
        button.setSize({200, 80});
        button.add<host::Image>();
        // Counts only the presses that get through, which is how the tests tell a blocked button
        // from a free one.
        button.add<host::Button>().onClick.join(this, [this] { ++clicks; });

        reset = &root.addChild("PasswordReset");
        resetGroup = &reset->add<host::CanvasGroup>();
        resetGroup->setInteractable(false);  // as a panel blocks itself while it waits
        // Hidden from the start, so that the tests can show that groups on inactive elements are
        // reached as well.
        reset->setActive(false);

        host::Element& box = root.addChild("Alert");
        alert = &box.add<AlertPanel>();
        alert->audioClips = clips;
        alert->showAudioCLip = showClip;
        alert->panelAlert = &box.addChild("PanelAlert");
        alert->panelAlert->setActive(false);
        for (std::size_t i = 0; i < 4; ++i) {
            host::Element& group = box.addChild("Group" + std::to_string(i));
            alert->groups[i] = &group;
            alert->labels[i] = &group.addChild("Label").add<host::Text>();
            alert->labels[i]->setText("old " + std::to_string(i));
        }
        alert->progressIcon = &box.addChild("Spinner");
        alert->titlePR = &reset->addChild("Title");
        alert->closePR = &reset->addChild("Close");
        alert->userNFPR = &reset->addChild("User");
        alert->continuePR = &reset->addChild("Continue");
    }

    std::vector<host::CanvasGroup*> groups() const { return {loginGroup, resetGroup}; }
    host::AudioSource& source() { return alert->cachedAudioSource(); }
};

TEST_F(AlertTest, SetMessageShowsOnlyItsTypesDecorationAndWritesOnlyItsLabel) {
    headless.frame();
    // The types follow one another on the same box, so a decoration left on by the one before
    // makes the next round fail.
    for (EAlertType type : {EAlertType::Error, EAlertType::Progress, EAlertType::Success, EAlertType::None}) {
        // Sets all four labels back, so that a write to a wrong label can be seen in every round.
        for (std::size_t i = 0; i < 4; ++i) alert->labels[i]->setText("old");
        alert->SetMessage("new", type, false);
        EXPECT_EQ(alert->curretAlertType, type);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(alert->groups[i]->activeSelf(), i == at(type)) << at(type) << " " << i;
            EXPECT_EQ(alert->labels[i]->text(), i == at(type) ? "new" : "old") << at(type) << " " << i;
        }
    }
    EXPECT_FALSE(source().isPlaying());  // no sound was asked for
}

TEST_F(AlertTest, ShowWritesTheMessageAtOnceAndReplacesTheShowSoundWithTheTypesLoopingOnlyForProgress) {
    headless.frame();
    alert->Show("Sending", EAlertType::Progress, 0);
    // Read before the next frame, because the text must be there as soon as Show returns.
    EXPECT_EQ(alert->labels[at(EAlertType::Progress)]->text(), "Sending");
    headless.frame();
    EXPECT_EQ(source().clip(), clips[at(EAlertType::Progress)]);
    EXPECT_TRUE(source().loop());
    headless.advance(2.0f);  // four times the clip
    EXPECT_TRUE(source().isPlaying());

    struct Case {
        EAlertType type;
        const char* text;
    };
    for (const Case c : {Case{EAlertType::Success, "Welcome"}, Case{EAlertType::Error, "Wrong password"}}) {
        // Each round starts from the looping sound. If the loop flag stayed on, the 0.3 second
        // clip would still be playing after 0.4 seconds.
        alert->SetMessage("Sending", EAlertType::Progress, true);
        EXPECT_TRUE(source().loop());
        alert->SetMessage(c.text, c.type, true);
        EXPECT_EQ(source().clip(), clips[at(c.type)]);
        EXPECT_FALSE(source().loop());
        EXPECT_TRUE(source().isPlaying());
        // The new clip starts at its beginning and does not take over the position of the progress
        // clip.
        EXPECT_EQ(source().playbackPosition(), 0.0);
        headless.advance(0.4f);
        EXPECT_FALSE(source().isPlaying()) << c.text;  // once, then silence
        EXPECT_TRUE(alert->element().activeSelf());    // the box stays up
    }
}

TEST_F(AlertTest, WhileUpEveryGroupUnderTheRootIsBlockedAndAfterwardsAllAreFree) {
    headless.frame();
    reset->setActive(true);
    // Made visible first, so that finding them inactive later proves that Show hid them.
    for (host::Element* w : {alert->titlePR, alert->closePR, alert->userNFPR, alert->continuePR}) w->setActive(true);
    // Proves that the button works while no box is up; without this, an unchanged count later on
    // would say nothing.
    headless.click("LoginButton");
    ASSERT_EQ(clicks, 1);

    alert->Show("Sending", EAlertType::Progress, 0);
    headless.frame();
    for (host::CanvasGroup* g : groups()) EXPECT_FALSE(g->interactable());
    EXPECT_TRUE(alert->panelAlert->activeSelf());
    for (host::Element* w : {alert->titlePR, alert->closePR, alert->userNFPR, alert->continuePR})
        EXPECT_FALSE(w->activeSelf()) << w->name();
    headless.click("LoginButton");
    EXPECT_EQ(clicks, 1);

    alert->Hide();
    // The two steps lie on either side of the end of the pop-out: after 0.3 seconds it still runs
    // and the groups stay blocked, after 0.6 it is over and they are free.
    headless.advance(0.3f);
    EXPECT_FALSE(loginGroup->interactable());  // still popping out
    headless.advance(0.3f);
    EXPECT_FALSE(alert->element().activeSelf());
    EXPECT_FALSE(alert->panelAlert->activeSelf());
    for (host::CanvasGroup* g : groups()) EXPECT_TRUE(g->interactable());  // the recovery panel's too
    headless.click("LoginButton");
    EXPECT_EQ(clicks, 2);
}

TEST_F(AlertTest, InactiveGroupsAreBlockedTooAndTheSetterTakesAnyList) {
    headless.frame();
    // The fixture leaves this group blocked, so it is freed first; otherwise the check below would
    // hold even if Show had skipped it.
    resetGroup->setInteractable(true);
    alert->Show("Sending", EAlertType::Progress, 0);
    headless.frame();
    EXPECT_FALSE(reset->activeSelf());
    EXPECT_FALSE(resetGroup->interactable());

    // Only the groups in the list change, so the recovery group stays blocked although the box is
    // still up.
    AlertPanel::SetInteractableOnCanvasGroups({loginGroup}, true);
    EXPECT_TRUE(loginGroup->interactable());
    EXPECT_FALSE(resetGroup->interactable());
    AlertPanel::SetInteractableOnCanvasGroups({}, true);  // nothing to do
}

TEST_F(AlertTest, TheSpinnerTurnsAHundredDegreesASecondWhileShown) {
    headless.frame();
    alert->Show("Sending", EAlertType::Progress, 0);
    headless.frame();
    // Taken after a frame, so a turn made during that frame is not counted.
    const float from = alert->progressIcon->localRotation();
    headless.advance(0.5f);
    // Half a second at 100 degrees a second is 50 degrees. The margin of 2 degrees stands for 0.02
    // seconds of turning, which leaves room for the frame steps.
    EXPECT_NEAR(alert->progressIcon->localRotation() - from, 50.0f, 2.0f);

    alert->progressIcon->setActive(false);
    const float stopped = alert->progressIcon->localRotation();
    headless.advance(0.5f);
    // Compared exactly, since a hidden spinner may not turn at all.
    EXPECT_EQ(alert->progressIcon->localRotation(), stopped);

    alert->progressIcon->setActive(true);
    // Four seconds add 400 degrees to the roughly 50 already turned, so the angle passes 360 and
    // has to come out near 90.
    headless.advance(4.0f);  // kept within a turn
    EXPECT_GE(alert->progressIcon->localRotation(), 0.0f);
    EXPECT_LT(alert->progressIcon->localRotation(), 360.0f);
}

}  // namespace
