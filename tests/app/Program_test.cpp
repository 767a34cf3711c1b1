// The program as it is started: in a window on a virtual X server, without a window, with no
// display at all, and drawing its screenshot tour.

#include <SDL_image.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ProgramOptions.hpp"
#include "app/ScreenshotTour.hpp"
#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppConfig.hpp"
#include "companion/support/FakeZemService.hpp"
#include "companion/utils/OrvexSerialization.hpp"
#include "host/Files.hpp"
#include "host/sdl/DesktopHost.hpp"
#include "host/sdl/SdlLibraries.hpp"
#include "support/StartedProgram.hpp"
#include "support/TempFolder.hpp"

namespace {

// What a program run to its end leaves to check. The exit code stays -1 when it could not be
// started or did not exit by itself.
struct Finished {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs a shell command and waits for it to end. Callers quote paths themselves, and a program that
// hangs would hang the test, which is why the callers bound their runs or rely on the demo's end.
Finished run(const std::string& command) {
    Finished r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    // Lines longer than the buffer arrive in pieces and are joined again by appending.
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) r.output += buffer.data();
    const int status = ::pclose(pipe);
    // After an end by a signal there is no exit code to read; -1 keeps it from looking like a
    // success.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// In single quotes, so that a path with spaces stays one word for the shell.
std::string program() { return std::string("'") + FS_PROGRAM + "'"; }

// The output is searched as well as the exit code, because the undefined behaviour sanitizer by
// default prints its "runtime error" and lets the program go on to exit with 0.
void expectCleanEnd(const Finished& r) {
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
}

// Without a GPU the program draws with SDL's software renderer straight to the window, as it
// should. With one, the test asks for that renderer too: Mesa's GL driver, unloaded before the
// end, leaves a one-time allocation the leak check cannot name.
const std::string kWindowEnvironment =
    std::string(host::sdl::DesktopHost::hasGpu() ? "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 " : "") +
    "LSAN_OPTIONS=suppressions=" + FS_WINDOW_LEAKS + " ";

// xvfb-run starts a virtual X server, with -a on a free display number, and passes on the
// environment set before it. The data folder is new, hence a best score of 0.
TEST(Program, StartsInAWindowPlaysToTheMenuAndQuitsOnItsOwnAfterTheGivenTime) {
    testsupport::TempFolder data("program-window");
    const Finished r = run(kWindowEnvironment + "xvfb-run -a " + program() +
                           " --windowed --demo --quit-after 30 --data-dir '" + data.path().string() + "'");
    expectCleanEnd(r);
    EXPECT_NE(r.output.find("Drawing with SDL's software renderer"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Demo: the menu shows the best score 0."), std::string::npos) << r.output;
    // The companion's first session was closed by the pause that quitting reports.
    EXPECT_TRUE(std::filesystem::exists(data.path() / "sessionsCache_0.db")) << r.output;
}

// The same end as in a window, without a display: quitting must leave the session cache behind
// here too.
TEST(Program, RunsWithoutAWindowOnTheVirtualClock) {
    testsupport::TempFolder data("program-headless");
    const Finished r = run(program() + " --headless --quit-after 20 --data-dir '" + data.path().string() + "'");
    expectCleanEnd(r);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "sessionsCache_0.db")) << r.output;
}

// The last number after `prefix` in the output, or -1.
int numberAfter(const std::string& output, const std::string& prefix) {
    // Searches from the end, so of several saves the latest counts. atoi stops at the first
    // character that is no digit: "8." reads as 8.
    const auto at = output.rfind(prefix);
    return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + prefix.size());
}

// Two runs share one data folder: the first plays to its end and saves, the second must show at
// its menu what the first saved.
TEST(Program, TheHeadlessDemoPlaysToTheGameOverAndTheNextStartShowsItsBestScore) {
    testsupport::TempFolder data("program-demo");
    const std::string folder = " --data-dir '" + data.path().string() + "'";
    const Finished r = run(program() + " --headless --demo" + folder);
    expectCleanEnd(r);
    const int level = numberAfter(r.output, "orders, at level ");
    EXPECT_GE(level, 7) << r.output;
    int saves = 0;
    // Each search starts one past the last find, so every save line is counted once.
    for (auto at = r.output.find("BestScore to DB: "); at != std::string::npos;
         at = r.output.find("BestScore to DB: ", at + 1))
        ++saves;
    // Exact, unlike the in-process test's lower bound: a game over at level 7 follows six
    // completed levels, so six saves and no more.
    EXPECT_EQ(saves, level - 1) << "one save at every completed level";
    EXPECT_TRUE(std::filesystem::exists(data.path() / "gameSave_0.db"));
    EXPECT_TRUE(std::filesystem::exists(data.path() / "sessionsCache_0.db"));

    // The score of the last save, which is the one the next start should find.
    const int best = numberAfter(r.output, "BestScore to DB: ");
    ASSERT_GT(best, 0) << r.output;
    // Forty seconds are enough here, as the menu's line is all this run is asked for.
    const Finished again = run(program() + " --headless --demo --quit-after 40" + folder);
    expectCleanEnd(again);
    EXPECT_NE(again.output.find("Demo: the menu shows the best score " + std::to_string(best) + "."), std::string::npos)
        << again.output;
}

// How often `fragment` occurs in `text`.
int occurrences(const std::string& text, const std::string& fragment) {
    // Overlapping matches count too, since the search moves on by one character; the messages
    // looked for here do not overlap themselves.
    int n = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

// The headless demo against the fake service on 127.0.0.1: the program reads a copy of the
// assets whose companion configuration names the service, and keeps the device's remembered
// user, its settings and its data in folders of the test, so nobody is remembered.
class ProgramWithService : public ::testing::Test {
protected:
    static constexpr const char* kToken = "e8f1a9b27d05c3e6f4b8a2d91c7e05f3b6a4d8e2";
    // Distinct enough to search for: the tests look for this text in the output and in the
    // remembered user's file.
    static constexpr const char* kPassword = "pw-never-shown";

    // The assets are copied before companion.json is overwritten, so the source folder stays
    // untouched. The service is a member and is therefore constructed by now, which its
    // configuration needs.
    void SetUp() override {
        std::filesystem::copy(FS_ASSETS, assets(), std::filesystem::copy_options::recursive);
        std::ofstream(assets() / "companion.json")
            << Orvex::Framework::Utils::OrvexSerialization::ToJson(service.config());
    }

    std::filesystem::path assets() const { return folder.path() / "assets"; }

    // `environment` goes before the program, `arguments` after --headless --demo.
    Finished demo(const std::string& environment, const std::string& arguments = "") {
        // string() returns a new string; bound to a const reference it lives until the end of the
        // function.
        const std::string& root = folder.path().string();
        // env removes both variables inherited from the caller before it applies the assignments
        // that follow, so a token or account in `environment` still reaches the program, while one
        // from the developer's shell does not.
        return run("env -u " + std::string(Orvex::Framework::Managers::ZemAppConfig::kTokenVariable) + " -u " +
                   DemoAccount::kVariable + " FRACTION_SHAKE_ASSETS='" + assets().string() + "' XDG_DATA_HOME='" +
                   root + "/share' XDG_CONFIG_HOME='" + root + "/config' " + environment + " " + program() +
                   " --headless --demo --data-dir '" + root + "/data' " + arguments);
    }
    static std::string withToken() {
        return std::string(Orvex::Framework::Managers::ZemAppConfig::kTokenVariable) + "=" + kToken;
    }
    // Writes the account file and returns the option that names it, quoted for the shell. The
    // temporary stream is closed before the return, so the program finds the whole line.
    std::string accountFile() {
        const auto file = folder.path() / "account";
        std::ofstream(file) << testsupport::FakeZemService::kPlayerName << ":" << kPassword << "\n";
        return "--demo-account '" + file.string() + "'";
    }

    testsupport::TempFolder folder{"program-service"};
    testsupport::FakeZemService service;
};

// Here the account comes from the environment variable; the other tests of this fixture that log
// in use the file. One run is checked from three sides: the output, the request the service
// received and the file left for other games.
TEST_F(ProgramWithService, TheDemoLogsInWithItsAccountAndPlaysOnlineToTheGameOver) {
    const Finished r = demo(withToken() + " " + DemoAccount::kVariable + "=luna:" + kPassword);
    expectCleanEnd(r);
    EXPECT_NE(r.output.find("Demo: logging in as luna."), std::string::npos) << r.output;
    // The service's save of the player: the program plays as the one logged in.
    EXPECT_NE(r.output.find("Demo: the menu shows the best score 120."), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Demo: game over after"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(kPassword), std::string::npos) << "the password is never shown";
    const auto login = service.lastRequestTo("/user/session");
    ASSERT_TRUE(login);
    // The whole form is compared, so an extra field would fail the test as well as a missing one.
    EXPECT_EQ(login->form, (testsupport::Fields{{"us", "luna"}, {"ps", kPassword}}));
    // The user the maker's other games will find on the device, never with the password.
    std::ifstream shared(folder.path() / "share" / "orvex" / "zemapp" / "logged-user.json");
    // A missing file reads as an empty string, so the search for "luna" below fails instead of the
    // password check passing on nothing.
    const std::string remembered{std::istreambuf_iterator<char>(shared), {}};
    EXPECT_NE(remembered.find("luna"), std::string::npos);
    EXPECT_EQ(remembered.find(kPassword), std::string::npos);
}

// The canned answer is replaced before the program starts, so the first request for trophies
// already gets it. One request and one press show that the panel is neither asked for nor closed
// twice.
TEST_F(ProgramWithService, TheDemoClosesTheTrophiesPanelAndPlaysOn) {
    service.answerJson("/game/trophies", R"({"s":200,"m":"OK","trophies":5})");
    const Finished r = demo(withToken(), accountFile());
    // The start-up ends only once the trophies panel is closed.
    expectCleanEnd(r);
    EXPECT_EQ(service.requestsTo("/game/trophies").size(), 1u) << r.output;
    EXPECT_EQ(occurrences(r.output, "Demo: presses the companion's Trophies Close Button."), 1) << r.output;
    EXPECT_NE(r.output.find("Demo: game over after"), std::string::npos) << r.output;
}

// Where the demo cannot go on it says why and fails, rather than wait for ever.
struct Stop {
    // One reason to stop, with the set-up that brings it about. A null endpoint leaves the fake
    // service's answers as they are, and the name becomes part of the test's name.
    const char* name;
    bool withAccount;
    const char* endpoint;  // answered with `json` instead of the canned answer
    const char* json;
    const char* why;
};

// Takes the parameter through WithParamInterface, as the fixture already derives from Test and
// TestWithParam would bring in a second one.
class ProgramDemoStops : public ProgramWithService, public ::testing::WithParamInterface<Stop> {};

TEST_P(ProgramDemoStops, WithAClearMessageAndAFailure) {
    const Stop& c = GetParam();
    // Replaced before the program starts, so no request can still get the usual answer.
    if (c.endpoint) service.answerJson(c.endpoint, c.json);
    const Finished r = demo(withToken(), c.withAccount ? accountFile() : "");
    // Exactly 1: the command line was good and the run failed. A malformed line ends with 2, as
    // the tests further down check.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(occurrences(r.output, "Demo: cannot go on: "), 1) << r.output;
    EXPECT_NE(r.output.find(c.why), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Demo: game over"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
}

// The first case has nobody remembered because each test gets new XDG folders; without an account
// the demo then stands before the login panel. The other two have a good account and are stopped
// by what the service answers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramDemoStops,
    ::testing::Values(
        Stop{"NobodyRememberedAndNoAccount", false, nullptr, nullptr,
             "the companion's login panel asks for an account, and none was given"},
        Stop{"RefusedLogin", true, "/user/session", R"({"s":203,"m":"LOGIN_NOT_ENOUGH_DATA"})",
             "the companion service refused the login of luna"},
        Stop{
            "NewerVersion", true, "/game/validate_version",
            R"({"s":200,"m":"Hay version nueva","version":[{"googleplay":"https://play.example.com/fs","android_version":"2.0"}]})",
            "a newer version of the game must be installed"}),
    [](const auto& test) { return std::string(test.param.name); });

// An account is given and the service is up, so the absent token alone must keep the program from
// sending anything, the login included.
TEST_F(ProgramWithService, WithoutATokenNothingGoesToTheServiceAndTheGamePlaysOffline) {
    const Finished r = demo("", accountFile());
    expectCleanEnd(r);
    EXPECT_NE(r.output.find("Demo: game over after"), std::string::npos) << r.output;
    // The message is built when the expectation fails, that is when there is at least one request,
    // so front() is not reached on an empty list.
    EXPECT_TRUE(service.requests().empty()) << service.requests().front().path;
    EXPECT_EQ(occurrences(r.output, "No application token set"), 1) << r.output;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "data" / "sessionsCache_0.db")) << "the default player's";
}

// ---- the player's data through crashes and damaged files ----------------------------------------------

using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Utils::OrvexSerialization;

// Empty both for a file that cannot be read and for a text that is not such a report; the tests
// assert on it before looking inside.
std::optional<ZemApp::ReportSessionsData> sessionsIn(const std::filesystem::path& file) {
    const auto text = host::Files::readFile(file);
    return text ? OrvexSerialization::FromJson<ZemApp::ReportSessionsData>(*text) : std::nullopt;
}

// The names in `folder` that start with `prefix`.
std::vector<std::string> namesIn(const std::filesystem::path& folder, const std::string& prefix) {
    // A directory is listed in no fixed order, so callers check the count before they rely on an
    // entry.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix)) names.push_back(entry.path().filename().string());
    return names;
}

// Plays, cuts the session cache in half, marks the save, and plays again in the same folder. The
// second run must set the damaged file aside, start a new cache, and go on with the score and
// settings of the first.
TEST(Program, ADamagedSessionCacheIsKeptAsideWholeAndTheNextPlayLosesNothingElse) {
    testsupport::TempFolder data("program-damaged");
    const std::string folder = " --data-dir '" + data.path().string() + "'";
    // Some levels played and saved, then a normal end.
    const std::string playSomeLevels = " --headless --demo --quit-after 150";
    // Stopped by the clock and not by a game over, but late enough to have saved a level, which
    // the check on the best score confirms.
    const Finished first = run(program() + playSomeLevels + folder);
    expectCleanEnd(first);
    const int best = numberAfter(first.output, "BestScore to DB: ");
    ASSERT_GT(best, 0) << first.output;

    // Half the session cache is lost, as a failing card or a full disk would leave it.
    const auto cacheFile = data.path() / "sessionsCache_0.db";
    const auto whole = host::Files::readFile(cacheFile);
    ASSERT_TRUE(whole);
    // The expected bytes are taken from the text in memory, and the file is cut to the same
    // length; resize_file keeps the front, so both hold the same half.
    const std::string damaged = whole->substr(0, whole->size() / 2);
    std::filesystem::resize_file(cacheFile, damaged.size());
    // The save dated long ago, so that the new run's saves tell themselves apart by their date.
    const auto saveFile = data.path() / "gameSave_0.db";
    auto save = host::Files::readFile(saveFile);
    ASSERT_TRUE(save);
    const std::string dated = R"("date_end":")";
    const auto date = save->find(dated);
    ASSERT_NE(date, std::string::npos) << *save;
    // 19 is the length of the date written, "2001-02-03 04:05:06": ten for the day, one space,
    // eight for the time. The text around it keeps its place.
    save->replace(date + dated.size(), 19, "2001-02-03 04:05:06");
    ASSERT_TRUE(host::Files(data.path()).writeText("gameSave_0.db", *save));
    // Read before the second run, to be compared after it. As optionals, a file absent now would
    // have to be absent then too.
    const auto settings = host::Files::readFile(data.path() / "settings.json");

    const Finished second = run(program() + playSomeLevels + folder);
    expectCleanEnd(second);
    // Looked up by prefix, as the end of the name is chosen by the program; the log must then give
    // the same name.
    const auto aside = namesIn(data.path(), "sessionsCache_0.db.unreadable-");
    ASSERT_EQ(aside.size(), 1u) << second.output;
    EXPECT_EQ(host::Files::readFile(data.path() / aside[0]), damaged) << "byte for byte";
    EXPECT_NE(second.output.find("Warning: /sessionsCache_0.db could not be read (JSON parse error"), std::string::npos)
        << second.output;
    EXPECT_NE(second.output.find("it is kept whole as " + aside[0]), std::string::npos) << second.output;

    const auto cached = sessionsIn(cacheFile);
    ASSERT_TRUE(cached) << "a cache the next start can read";
    // One session, the second run's own: those in the damaged half are not brought back into the
    // new cache but stay in the file set aside.
    ASSERT_EQ(cached->game_sessions.size(), 1u);
    EXPECT_FALSE(cached->game_sessions[0].game_info.empty()) << "the new run's session, with its levels";
    // The progress and the settings were there for the new run, which went on from them.
    const std::string bestShown = "Demo: the menu shows the best score " + std::to_string(best) + ".";
    EXPECT_NE(second.output.find(bestShown), std::string::npos) << second.output;
    // Equal is allowed, because the best score may stand unbeaten in this run.
    EXPECT_GE(numberAfter(second.output, "BestScore to DB: "), best);
    EXPECT_NE(host::Files::readFile(saveFile), save) << "the new run saved its levels";
    EXPECT_EQ(host::Files::readFile(data.path() / "settings.json"), settings);
}

// A killed program has no chance to close its session, so the session can survive only through
// what was written while playing. The next start must move it to the cache, once, ahead of its
// own.
TEST(Program, KilledInTheMiddleOfALevelTheNextStartCachesTheSessionOnce) {
    testsupport::TempFolder data("program-killed");
    {
        // The arguments go in as separate strings, without the quotes that run() needs for its
        // shell. The block ends this object before the files are read.
        testsupport::StartedProgram playing({FS_PROGRAM, "--headless", "--demo", "--data-dir", data.path().string()});
        // The first level is saved, the next one begins: the middle of the game.
        ASSERT_TRUE(playing.waitForLine("Datos enviados a BD")) << playing.seen();
        // Asserted, since a program that had already ended would have closed its session in the
        // normal way and the rest would prove nothing about a kill.
        ASSERT_TRUE(playing.kill()) << "the program was still playing";
    }
    const auto runningText = host::Files::readFile(data.path() / "runningSession_0.db");
    ASSERT_TRUE(runningText) << "the session being played is on the device";
    const auto running = OrvexSerialization::FromJson<ZemApp::GameSessionData>(*runningText);
    ASSERT_TRUE(running);
    // The finished level is already in the running session, so it is not an empty one that gets
    // rescued.
    EXPECT_FALSE(running->game_info.empty());
    EXPECT_FALSE(std::filesystem::exists(data.path() / "sessionsCache_0.db")) << "nothing cached it before the kill";

    // Without --demo: starting up and quitting is enough to cache the session left behind.
    const Finished again = run(program() + " --headless --quit-after 20 --data-dir '" + data.path().string() + "'");
    expectCleanEnd(again);
    const auto cached = sessionsIn(data.path() / "sessionsCache_0.db");
    ASSERT_TRUE(cached) << again.output;
    int found = 0;
    // Adds 1 for each session whose JSON is the very text found after the kill, so a session that
    // was altered on its way to the cache would not count.
    for (const auto& s : cached->game_sessions) found += OrvexSerialization::ToJson(s) == *runningText;
    EXPECT_EQ(found, 1) << again.output;
    ASSERT_EQ(cached->game_sessions.size(), 2u) << "the killed run's and the new run's";
    EXPECT_EQ(OrvexSerialization::ToJson(cached->game_sessions[0]), *runningText) << "the older first";
    // Gone after the normal end, so no later start finds a session to cache a second time.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "runningSession_0.db"));
}

// Both display variables are removed and SDL is held to its x11 driver, so it cannot turn to
// another one and open a window on the developer's desktop.
TEST(Program, WithoutADisplayPointsToTheHeadlessRun) {
    const Finished r = run("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + program() + " --quit-after 1");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

// Exit code 2 sets a wrong command line apart from a run that failed, which ends with 1.
TEST(Program, AMalformedLineShowsTheUsage) {
    const Finished r = run(program() + " --quit-after never");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("Usage: fraction-shake"), std::string::npos) << r.output;
}

// The message must name the variable, so the user knows what to mend, but not repeat its value,
// which may hold a password.
TEST(Program, AMalformedDemoAccountIsRefusedWithoutShowingIt) {
    const Finished r = run(std::string("env ") + DemoAccount::kVariable + "=no-colon-secret " + program() +
                           " --headless --demo --quit-after 1");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(DemoAccount::kVariable), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("no-colon-secret"), std::string::npos) << r.output;
}

// Checks the tour in two ways: five screens by their pixels, for size, content and difference, and
// then every stop by the words written to the .txt file beside its picture.
TEST(Program, TheScreenshotTourDrawsEachScreenToItsOwnPicture) {
    testsupport::TempFolder out("program-screenshots");
    const Finished r = run(program() + " --screenshots '" + out.path().string() + "'");
    expectCleanEnd(r);

    const host::sdl::SdlLibraries sdl(false, false);
    std::vector<std::vector<Uint32>> pictures;
    for (const char* screen : {"splash", "intro", "menu", "login", "alert"}) {
        const auto file = out.path() / (std::string(screen) + ".png");
        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_NE(loaded, nullptr) << file << ": " << IMG_GetError() << "\n" << r.output;
        // Converted to one fixed format, so that a pixel is one Uint32 and pictures compare alike
        // however their PNG files store colour.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        // Freed before the assertion on the converted surface, so a failed conversion does not
        // leak it.
        SDL_FreeSurface(loaded);
        ASSERT_NE(argb, nullptr);
        EXPECT_EQ(argb->w, 1280) << screen;
        EXPECT_EQ(argb->h, 720) << screen;
        std::vector<Uint32> pixels;
        for (int y = 0; y < argb->h; ++y) {
            // Row by row, because pitch, the bytes from one row to the next, may be more than four
            // times the width; padding would otherwise end up among the pixels.
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            pixels.insert(pixels.end(), row, row + argb->w);
        }
        SDL_FreeSurface(argb);
        std::size_t unlikeFirst = 0;
        for (Uint32 p : pixels) unlikeFirst += p != pixels.front();
        // More than one pixel in a hundred must differ from the first: of 1280 x 720 = 921600,
        // more than 9216. A single-colour picture has none.
        EXPECT_GT(unlikeFirst, pixels.size() / 100) << screen << " is blank";
        // Compared with the pictures already kept, so each pair is compared once.
        for (std::size_t i = 0; i < pictures.size(); ++i)
            EXPECT_NE(pictures[i], pixels) << screen << " repeats screen " << i;
        pictures.push_back(std::move(pixels));
    }

    // Every screen of the tour is told in words beside its picture, as the screen it is (the
    // tutorial with its line after "How to play. ").
    // clang-format off
    const std::pair<const char*, std::vector<const char*>> told[] = {
        {"splash",               {"The game is starting."}},
        {"intro",                {"says hello"}},
        {"intro-longest",        {"says hello"}},
        {"levels-refused",       {"cannot be played"}},
        {"menu",                 {"Main menu."}},
        {"credits",              {"Credits:"}},
        {"options",              {"Options:"}},
        {"level-tables",         {"Choose which fractions"}},
        {"tutorial-customer",    {"How to play. "}},
        {"tutorial-clocks",      {"How to play. "}},
        {"tutorial-sliders",     {"How to play. "}},
        {"tutorial-glass-right", {"The boss is happy."}},
        {"tutorial-glass-wrong", {"The boss is angry."}},
        {"tutorial-last",        {"How to play. "}},
        {"bar",                  {"The milkshake bar."}},
        {"order",                {"A customer's order.", "Strawberry ", ", vanilla ", "the glass holds ", "litre"}},
        {"sliders",              {"The machines' sliders", "Strawberry ", "the glass holds "}},
        {"sliders-set",          {"The machines' sliders", "Strawberry "}},
        {"dispensing",           {"fills up"}},
        {"boss-happy",           {"The boss is happy."}},
        {"boss-angry",           {"The boss is angry."}},
        {"restart-wrong-order",  {"The level starts again.", "Oops!"}},
        {"summary",              {"Level finished"}},
        {"restart-time-up",      {"The level starts again."}},
        {"restart-longest-hint", {"The level starts again."}},
        {"game-over",            {"Game over."}},
        {"level-map",            {"Main menu."}},
        {"login",                {"Log in"}},
        {"alert",                {"A message."}},
        {"register",             {"Create an account: choose a user name"}},
        {"password-reset",       {"Get a new password: write your user name"}},
        {"recovery-question",    {"pick your secret question and its answer"}},
        {"recovery-lists",       {"the right answer in each list"}},
        {"new-password",         {"Choose a new password", "write it twice"}},
        {"active-session",       {"Welcome back!", "another one"}},
        {"alert-longest",        {"A message. "}},
    };
    // clang-format on
    const auto wordsOf = [&](const std::string& screen) {
        // A screen without its file gives an empty string, and the expectations below then fail
        // with the screen's name.
        std::ifstream in(out.path() / (screen + ".txt"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Fragments and not whole texts, so the wording around them may change. Their order within the
    // text is not checked.
    for (const auto& [screen, fragments] : told) {
        const std::string words = wordsOf(screen);
        for (const char* fragment : fragments)
            EXPECT_NE(words.find(fragment), std::string::npos) << screen << ": \"" << words << "\" lacks " << fragment;
    }

    // A screen the reader does not know falls through to the menu beneath it: only the menu's own
    // stops may say the menu's words, and no two of the companion's panels are told alike.
    const std::string menu = wordsOf("menu");
    // With an empty menu text, every screen that has words would differ from it and the comparison
    // below would prove nothing.
    ASSERT_FALSE(menu.empty());
    std::vector<std::string> companion;
    for (const ScreenshotTour::Stop& stop : ScreenshotTour::stops()) {
        const std::string words = wordsOf(stop.screen);
        EXPECT_FALSE(words.empty()) << stop.screen << " has no words";
        // These two are exempt because the table above expects "Main menu." of both.
        if (stop.screen != "menu" && stop.screen != "level-map") {
            EXPECT_NE(words, menu) << stop.screen << " is told as the main menu";
        }
        // Collects "login" and every stop after it, since the list is no longer empty from then
        // on. This relies on the companion's panels standing last in the tour: a game screen added
        // behind them would be compared as one of them.
        if (stop.screen == "login" || !companion.empty()) companion.push_back(stop.screen);
    }
    // Guards the loops below: were "login" renamed, the list would stay empty and they would pass
    // without comparing anything.
    ASSERT_GT(companion.size(), 6u) << "the tour ends in the companion's panels";
    // Starting j after i takes each pair once and no panel with itself; seven panels make 21
    // comparisons.
    for (std::size_t i = 0; i < companion.size(); ++i)
        for (std::size_t j = i + 1; j < companion.size(); ++j)
            EXPECT_NE(wordsOf(companion[i]), wordsOf(companion[j]))
                << companion[i] << " and " << companion[j] << " are told alike";
}

}  // namespace
