// The recommendations panel and its online entries: the service's list, the pictures the fake
// service serves, the store links a tap opens, and the refresh after every close.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "companion/managers/DesktopGames.hpp"
#include "companion/managers/PluginWrapper.hpp"
#include "companion/ui/CompanionPanelFixture.hpp"
#include "companion/ui/GameRecommendationsPanel.hpp"
#include "companion/ui/GameRecommendationsReceived.hpp"
#include "companion/utils/OrvexSerialization.hpp"
#include "host/RawImage.hpp"
#include "host/Text.hpp"

namespace companiontest {
namespace {

using Orvex::Framework::Managers::DesktopGames;
using Orvex::Framework::Managers::PluginWrapper;
using Orvex::Framework::UI::GameRecommendationsPanel;
using Orvex::Framework::UI::GameRecommendationsReceived;

constexpr const char* kRecommendations = "/game/recomendations";
constexpr const char* kCloseButton = "Recommendations Close Button";

// Round and index go into every title, link and picture, so anything left over from an earlier
// list shows up as a mismatch.
std::string title(int round, int i) { return "Game " + std::to_string(round) + "-" + std::to_string(i); }
std::string link(int round, int i) {
    return "https://store.example.com/" + std::to_string(round) + "/" + std::to_string(i);
}
std::string picturePath(int round, int i) {
    return "/pictures/" + std::to_string(round) + "-" + std::to_string(i) + ".png";
}
std::string pictureBytes(int round, int i) {
    // The PNG signature is followed by a zero byte, so the length 9 is given explicitly; without
    // it the string would end at that zero. The text after it makes each picture's bytes unique.
    return std::string("\x89PNG\r\n\x1a\n\0", 9) + "picture " + std::to_string(round) + "-" + std::to_string(i);
}
// An image without a picture gives an empty string, so a comparison fails instead of dereferencing
// null.
std::string bytesOf(const host::RawImage& image) {
    return image.picture() ? std::string(image.picture()->bytes.begin(), image.picture()->bytes.end()) : std::string();
}

class GameRecommendationsTest : public CompanionPanelFixture {
protected:
    // The base set-up comes first because it creates the host on which startPanelsOnly builds the
    // template.
    void SetUp() override {
        CompanionPanelFixture::SetUp();
        service.useAsService();
        startPanelsOnly();
    }

    GameRecommendationsReceived& received() { return *ui().gameRecommendationsReceived; }
    GameRecommendationsPanel& panel() { return *ui().gameRecommendationsPanel; }
    host::Element& pictureOf(std::size_t i) { return received().game.at(i).button->element(); }

    // The service's list for `round`: `count` games, each picture served by the fake service.
    ZemApp::RecommendationsOnlineData list(int round, int count) {
        ZemApp::RecommendationsOnlineData data;
        data.s = 700;
        data.m = "OK";
        for (int i = 0; i < count; ++i) {
            // Building the list also registers its pictures with the fake service, so even a list
            // handed straight to GetRecommendations can be downloaded.
            service.answerFile(picturePath(round, i), pictureBytes(round, i));
            data.list_recom.push_back({"i.png", std::to_string(i), service.url(picturePath(round, i)), link(round, i),
                                       "m.png", title(round, i)});
        }
        return data;
    }
    void serveList(int round, int count) {
        service.answerJson(kRecommendations, Orvex::Framework::Utils::OrvexSerialization::ToJson(list(round, count)));
    }
    // The manager's request and every picture download have ended.
    bool settled() { return ZemApp::Instance()->runningTasks() == 0 && received().runningTasks() == 0; }
    void showPanel() {
        ZemApp::ShowRecommendations();
        // Waits until the panel stands at its full size, so that later clicks don't meet it in the
        // middle of its pop-in.
        ASSERT_TRUE(runUntil([&] { return isUp(&panel()); }, 1.0f));
    }
    void closePanel() {
        ASSERT_TRUE(click(kCloseButton));
        ASSERT_TRUE(runUntil([&] { return isGone(&panel()); }, 1.0f));
    }
};

// Three rounds reuse the same three entries with new games. Round 0 asks for the list directly;
// later rounds get theirs from the refresh that follows closing the panel.
TEST_F(GameRecommendationsTest, EachEntryShowsItsGameAndOpensItsOwnLinkOnceAfterEveryRefill) {
    std::vector<std::string> expectedLinks;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        serveList(round, 3);
        // Counted before the request is triggered, so the wait below can recognise a new one.
        const std::size_t asked = service.requestsTo(kRecommendations).size();
        if (round == 0) {
            received().UploadRecommendations();  // as after the trophies
        } else {
            closePanel();  // the refresh fetches the round's list
        }
        // settled() alone would already be true while the refresh is still waiting out its delay,
        // and the test would go on with the old list. Asking for one more request first rules that
        // out.
        ASSERT_TRUE(runUntil([&] { return service.requestsTo(kRecommendations).size() > asked && settled(); }, 5.0f));
        ASSERT_TRUE(received().AvailableRecommendationsOnline());

        showPanel();
        for (std::size_t i = 0; i < 3; ++i) {
            const int n = static_cast<int>(i);
            const host::RawImage& image = *received().game[i].image;
            EXPECT_TRUE(headless->isTextVisible(title(round, n)));
            EXPECT_EQ(bytesOf(image), pictureBytes(round, n));
            EXPECT_EQ(image.color(), host::Color::white());
            EXPECT_EQ(received().downloadLink[i], link(round, n));
            ASSERT_TRUE(headless->clickElement(pictureOf(i)));
            // The expected links pile up over the rounds: 3, then 6, then 9. If a refill added a
            // second click handler to an entry, one tap would open two links and the lists would
            // differ.
            expectedLinks.push_back(link(round, n));
        }
        EXPECT_EQ(headless->openedUrls(), expectedLinks);
    }
}

TEST_F(GameRecommendationsTest, EntriesBeyondAShortListAreHiddenAndOpenNothing) {
    // Handing over the list directly skips the request, so only the picture downloads have to end.
    received().GetRecommendations(list(0, 3));
    ASSERT_TRUE(runUntil([&] { return settled(); }, 5.0f));
    showPanel();
    ASSERT_TRUE(headless->isTextVisible(title(0, 2)));

    // The three entries are filled and on screen when a list of one game replaces them, so entries
    // 1 and 2 have old content to lose.
    received().GetRecommendations(list(1, 1));
    EXPECT_FALSE(received().game[2].go->activeSelf()) << "an entry without a game goes at once";
    ASSERT_TRUE(runUntil([&] { return settled(); }, 5.0f));
    ASSERT_TRUE(received().available);
    showPanel();
    EXPECT_TRUE(headless->isTextVisible(title(1, 0)));
    EXPECT_TRUE(pictureOf(0).activeInHierarchy());
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_FALSE(received().game[i].go->activeSelf());
        // The title looked for is from the previous list, since the new one has no game at this
        // index.
        EXPECT_FALSE(headless->isTextVisible(title(0, static_cast<int>(i))));
        EXPECT_EQ(received().downloadLink[i], "");
        EXPECT_FALSE(headless->clickElement(pictureOf(i)));
    }
    received().OpenLink(2);  // a stray call for an empty entry
    EXPECT_TRUE(headless->openedUrls().empty());
}

TEST_F(GameRecommendationsTest, APictureThatTakesElevenSecondsIsCancelledAfterTenSecondsOfFrames) {
    received().GetRecommendations(list(0, 3));
    ASSERT_TRUE(runUntil([&] { return settled(); }, 5.0f));

    // The list is built first because that registers the picture answers; the delay is then put on
    // the middle picture alone.
    auto slow = list(1, 3);
    service.delay(picturePath(1, 1), std::chrono::seconds(11));
    // Host time, which advances with the frames, is what the timeout is measured against below.
    const double filled = host().time().time();
    received().GetRecommendations(slow);
    // Both quick pictures in before the frames stop waiting for the network.
    ASSERT_TRUE(runUntil(
        [&] {
            return bytesOf(*received().game[0].image) == pictureBytes(1, 0) &&
                   bytesOf(*received().game[2].image) == pictureBytes(1, 2);
        },
        5.0f));
    // One picture is still pending here, yet the entries stay available; only the cancelled
    // download changes that.
    EXPECT_TRUE(received().available);
    ASSERT_TRUE(runUntil([&] { return received().runningTasks() == 0; }, 11.0f));

    const double waited = host().time().time() - filled;
    EXPECT_GT(waited, GameRecommendationsReceived::TIME_OUT_IMAGES);
    // The upper bound shows that the wait ended at the timeout and not when the slow answer
    // arrived.
    EXPECT_LT(waited, GameRecommendationsReceived::TIME_OUT_IMAGES + 0.1);
    EXPECT_FALSE(received().available) << "a cancelled download is a failure";
    EXPECT_EQ(bytesOf(*received().game[1].image), pictureBytes(0, 1)) << "the entry keeps its previous picture";
    EXPECT_EQ(bytesOf(*received().game[0].image), pictureBytes(1, 0));
}

TEST_F(GameRecommendationsTest, ClosingChangesNothingAtOnceAndAsksAgainTwoSecondsLater) {
    serveList(0, 3);
    received().UploadRecommendations();
    ASSERT_TRUE(runUntil([&] { return received().available && settled(); }, 5.0f));
    showPanel();
    const std::size_t asked = service.requestsTo(kRecommendations).size();

    ASSERT_TRUE(click(kCloseButton));
    const double closed = host().time().time();
    EXPECT_TRUE(received().available);
    // The wait before the refresh is not counted among the manager's tasks, so zero here means
    // that no request has started.
    EXPECT_EQ(ZemApp::Instance()->runningTasks(), 0u);
    EXPECT_EQ(received().downloadLink[0], link(0, 0));
    // Stops just short of the refresh delay, when the old list must still stand and no new request
    // may have been sent.
    headless->advance(1.9f);
    EXPECT_TRUE(received().available);
    EXPECT_EQ(service.requestsTo(kRecommendations).size(), asked);
    EXPECT_TRUE(isGone(&panel()));

    // The entries stop being available when the refresh begins, before its answer is in, so this
    // moment marks the end of the delay.
    ASSERT_TRUE(runUntil([&] { return !received().available; }, 0.5f));
    EXPECT_NEAR(host().time().time() - closed, GameRecommendationsReceived::kRefreshDelay, 0.05);
    EXPECT_GT(ZemApp::Instance()->runningTasks(), 0u) << "the request is under way";
    // The service may see the request some frames after the task starts, hence a separate wait.
    ASSERT_TRUE(runUntil([&] { return service.requestsTo(kRecommendations).size() > asked; }, 3.0f));
}

// The device's games and the service's share the panel; a showing of one never shows the other.
TEST_F(GameRecommendationsTest, TheOnlineEntriesAndTheDevicesGamesNeverShowTogether) {
    testsupport::TempFolder temp("recommendations-desktop");
    const auto apps = temp.path() / "share" / "applications";
    std::filesystem::create_directories(apps);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it. The two variables set next make this folder the only source of
    // desktop entries, which keeps games installed on the machine out of the test.
    std::ofstream(apps / "mathbar.desktop")
        << "[Desktop Entry]\nType=Application\nName=Math Bar\nX-Orvex-Game=mx.orvex.mathbar\n";
    ::setenv("XDG_DATA_HOME", (temp.path() / "share").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (temp.path() / "none").c_str(), 1);
    DesktopGames::ownPackageName = "mx.orvex.fractionshake";
    // The wrapper for the device's games sits on the same element as the online entries.
    const PluginWrapper& offline = *received().element().get<PluginWrapper>();

    serveList(0, 3);
    received().UploadRecommendations();
    ASSERT_TRUE(runUntil([&] { return received().available && settled(); }, 5.0f));
    showPanel();
    EXPECT_TRUE(headless->isTextVisible(title(0, 0)));
    EXPECT_FALSE(headless->isTextVisible("Math Bar"));

    // The refresh fails, so the next showing is the device's.
    service.dropConnection(kRecommendations);
    // The close starts the refresh that meets the dropped connection. Availability already falls
    // when the request starts, so settled() is needed to wait for its failure as well.
    closePanel();
    ASSERT_TRUE(runUntil([&] { return !received().available && settled(); }, 5.0f));
    showPanel();
    EXPECT_TRUE(offline.recommendationsAvailable);
    EXPECT_TRUE(headless->isTextVisible("Math Bar"));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(headless->isTextVisible(title(0, i)));

    serveList(1, 3);
    closePanel();
    // The failed refresh left the entries unavailable, so their becoming available again is enough
    // to show that the new list arrived; no request count is needed.
    ASSERT_TRUE(runUntil([&] { return received().available && settled(); }, 5.0f));
    showPanel();
    EXPECT_TRUE(headless->isTextVisible(title(1, 2)));
    EXPECT_FALSE(headless->isTextVisible("Math Bar"));
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_DIRS");
}

}  // namespace
}  // namespace companiontest
