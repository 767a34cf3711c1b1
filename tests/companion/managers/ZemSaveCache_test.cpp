/*
 * Checks a per-player store of game sessions and save data, from the size measure up to reporting
 * over the network. The first tests compare the measure and the size-bounded write with slow,
 * plain reference versions. The next work on real files in a temporary folder and cover loading,
 * atomic replacement, damaged or locked files, and claiming the default player's data. The last
 * flush the cache to a fake service and check when sessions may be deleted. The store and the
 * logged-in player are static state, so each run of the fixture resets them before building a new
 * host.
 */
#include "companion/managers/ZemSaveCache.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppConfig.hpp"
#include "companion/support/CompanionState.hpp"
#include "companion/support/FakeZemService.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "companion/utils/OrvexSerialization.hpp"
#include "host/Files.hpp"
#include "host/Log.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "support/TempFolder.hpp"
#include "support/UnopenableFile.hpp"

namespace {

using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Managers::ZemAppConfig;
using Orvex::Framework::Managers::ZemSaveCache;
using Orvex::Framework::Utils::OrvexSerialization;
using Session = ZemApp::GameSessionData;
using Cache = ZemApp::ReportSessionsData;

// A number of UTF-16 bytes, not of UTF-8 bytes or characters, so every size compared with it has
// to come from a UTF-16 measure.
constexpr std::int64_t kLimit = ZemSaveCache::CACHE_SIZE_LIMIT;

// ---- the measure and the bounded write, against plain references ---------------------------------

// UTF-16 bytes of valid UTF-8: one unit per code point, two for those beyond U+FFFF.
std::int64_t referenceUtf16Bytes(const std::string& text) {
    std::int64_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes have the form 10xxxxxx and are skipped, so each code point counts
        // once, at its lead byte.
        if ((byte & 0xC0) != 0x80) ++units;
        // A lead byte from 0xF0 up starts a four-byte sequence, which needs a surrogate pair and
        // so a second unit. For "a", an emoji, "ñ" and "z" that gives 1 + 2 + 1 + 1 = 5 units, or
        // 10 bytes. Malformed input does not fit this rule: a lone 0xFF would count as two units
        // here, while Utf16Size is expected to see one.
        if (byte >= 0xF0) ++units;
    }
    return units * 2;
}

// The loop as the text writes it: drop the oldest, serialize again, measure again.
std::string referenceBoundedWrite(Cache& cache, std::int64_t limit) {
    std::string text = OrvexSerialization::ToJson(cache);
    // The limit must be at least 40, the measure of the 20 characters in {"game_sessions":[]}. An
    // empty cache then always fits, and the loop ends before it could erase from an empty list.
    while (referenceUtf16Bytes(text) > limit) {
        cache.game_sessions.erase(cache.game_sessions.begin());
        text = OrvexSerialization::ToJson(cache);
    }
    return text;
}

// The tag lands in game_info, where tagsOf() finds it again, and gameData sets the size. The other
// fields are constant, so sessions with tags and data of equal length serialize to equal sizes.
// The player id is that of the default player, which lets the claim test see it change.
Session session(const std::string& tag, std::string gameData = {}) {
    Session s;
    s.player_id = "0";
    s.game_id = 7;
    s.game_info = {tag};
    s.game_data = std::move(gameData);
    s.date_start = "2024-05-01 10:00:00";
    s.date_end = "2024-05-01 10:30:00";
    s.user_agent = "Linux test";
    return s;
}

// Sessions of `bytes` UTF-16 bytes each, filled with `fill` (one code point of `unitsPerFill`
// UTF-16 units), the last one grown or shrunk so the whole cache measures `total` bytes.
Cache cacheOfSize(int sessions, std::int64_t total, const std::string& fill = "x", int unitsPerFill = 1) {
    Cache cache;
    for (int i = 0; i < sessions; ++i) cache.game_sessions.push_back(session("s" + std::to_string(i)));
    // Measured with every game_data still empty, so it covers the envelope, separators and fixed
    // fields. The total asked for must be even and no smaller than this.
    const std::int64_t base = referenceUtf16Bytes(OrvexSerialization::ToJson(cache));
    const std::int64_t perFill = 2 * unitsPerFill;
    const std::int64_t fills = (total - base) / perFill;
    for (int i = 0; i < sessions; ++i) {
        // Whole-number division can leave fills over, and the last session takes them. Ten fills
        // over three sessions become 3, 3 and 10 - 3 * 2 = 4.
        const std::int64_t share = i + 1 < sessions ? fills / sessions : fills - (fills / sessions) * (sessions - 1);
        std::string data;
        for (std::int64_t k = 0; k < share; ++k) data += fill;
        cache.game_sessions[static_cast<std::size_t>(i)].game_data = std::move(data);
    }
    // Whatever the fill could not reach is made up in ASCII.
    const std::int64_t rest = total - referenceUtf16Bytes(OrvexSerialization::ToJson(cache));
    // Each 'y' adds two bytes. A surrogate pair fill moves in steps of four bytes, so a gap of two
    // can remain, and one 'y' closes it.
    cache.game_sessions.back().game_data += std::string(static_cast<std::size_t>(rest / 2), 'y');
    return cache;
}

// Reduces a cache to its tags in stored order, so one comparison shows both which sessions
// survived and that their order held.
std::vector<std::string> tagsOf(const Cache& cache) {
    std::vector<std::string> tags;
    for (const auto& s : cache.game_sessions) tags.push_back(s.game_info.at(0));
    return tags;
}

// The expected sizes are written out by hand, because the reference measure holds for valid UTF-8
// only and several of these cases are malformed.
TEST(ZemSaveCacheMeasure, CountsTwoBytesPerUtf16Unit) {
    struct Case {
        std::string text;
        std::int64_t bytes;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 6},
        {"\xC3\xB1", 2},          // ñ: two UTF-8 bytes, one unit
        {"\xE2\x82\xAC", 2},      // €: three UTF-8 bytes, one unit
        {"\xF0\x9F\x98\x80", 4},  // an emoji: a surrogate pair
        {"\xFF", 2},              // a stray byte reads as one replacement character
        {"\xE2\x82", 4},          // a cut sequence: one replacement per byte
        {"\xED\xA0\x80", 6},      // an encoded surrogate is not UTF-8
        {"\xC0\xAF", 4},          // nor is an overlong form
        {"a\xF0\x9F\x98\x80\xC3\xB1z", 10},
    };
    // PrintToString escapes the text, which keeps the failure message readable for bytes that are
    // not valid UTF-8.
    for (const Case& c : cases) EXPECT_EQ(ZemSaveCache::Utf16Size(c.text), c.bytes) << testing::PrintToString(c.text);
}

// Compares both results of the bounded write with the reference loop: the returned text and the
// cache, which is trimmed in place.
TEST(ZemSaveCacheBound, DropsExactlyTheOldestSessionsTheTextsLoopWould) {
    struct Case {
        const char* name;
        int sessions;
        std::int64_t total;
        std::string fill;
        int unitsPerFill;
        int expectDropped;
    };
    // At twice the bound, dropping four of eight sessions is not enough. The sessions halve but
    // the envelope around them does not, so the rest is still slightly over the bound and a fifth
    // has to go.
    const Case cases[] = {
        {"exactly the bound stays whole", 10, kLimit, "x", 1, 0},
        {"one byte pair over drops the oldest", 10, kLimit + 2, "x", 1, 1},
        {"twice the bound drops half and more", 8, 2 * kLimit, "x", 1, 5},
        // 1.5 times the bound in UTF-8, exactly the bound in UTF-16: the measure is UTF-16.
        {"three-byte characters at the bound stay", 4, kLimit, "\xE2\x82\xAC", 1, 0},
        {"surrogate pairs over the bound", 4, kLimit + 4, "\xF0\x9F\x98\x80", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cache mine = cacheOfSize(c.sessions, c.total, c.fill, c.unitsPerFill);
        // Makes sure the builder hit the size exactly, since the cases at and just over the bound
        // would prove nothing if it were a few bytes off.
        ASSERT_EQ(referenceUtf16Bytes(OrvexSerialization::ToJson(mine)), c.total);
        // Both writes erase from the cache they are given, so each needs its own copy.
        Cache reference = mine;
        const std::string expected = referenceBoundedWrite(reference, kLimit);
        const std::string text = ZemSaveCache::BoundedSessionsJson(mine);
        // A plain comparison keeps the two very large texts out of the output when they differ.
        EXPECT_TRUE(text == expected) << "the texts differ";
        EXPECT_EQ(tagsOf(mine), tagsOf(reference));
        EXPECT_EQ(static_cast<int>(c.sessions - mine.game_sessions.size()), c.expectDropped);
        EXPECT_LE(ZemSaveCache::Utf16Size(text), kLimit);
    }
}

TEST(ZemSaveCacheBound, SmallCachesAndSessionsLargerThanTheBound) {
    struct Case {
        const char* name;
        std::vector<std::string> gameData;
        std::int64_t limit;
    };
    // A limit of -1 is a marker, replaced below by the measure of the newest session alone. In the
    // third case 600 characters already take 1200 bytes against a limit of 1000, so even the
    // newest goes and an empty list is written. In the fourth, either of the older sessions takes
    // over 600 bytes against 400, so both go.
    const Case cases[] = {
        {"an empty cache", {}, 40},
        {"one session that fits", {"abc"}, 10000},
        {"the newest alone is too big: all go", {"a", "b", std::string(600, 'z')}, 1000},
        {"the last of three just fits", {std::string(300, 'a'), std::string(300, 'b'), "c"}, 400},
        // The separator before the newest goes with the older one: then the rest is exactly the bound.
        {"the newest alone is exactly the bound", {"older", "newest"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cache mine;
        for (std::size_t i = 0; i < c.gameData.size(); ++i)
            mine.game_sessions.push_back(session("s" + std::to_string(i), c.gameData[i]));
        // For the marked case the limit is the exact size of a cache holding just the newest
        // session. A write that still counted the comma after the dropped session would be two
        // bytes over and would drop the newest as well.
        const std::int64_t limit =
            c.limit >= 0 ? c.limit
                         : referenceUtf16Bytes(OrvexSerialization::ToJson(Cache{{mine.game_sessions.back()}}));
        Cache reference = mine;
        const std::string expected = referenceBoundedWrite(reference, limit);
        EXPECT_EQ(ZemSaveCache::BoundedSessionsJson(mine, limit), expected);
        EXPECT_EQ(tagsOf(mine), tagsOf(reference));
    }
}

// ---- files, claims and reports ----------------------------------------------------------------------

class ZemSaveCacheTest : public testsupport::CompanionTest {
protected:
    // Outlives each run: restart() replaces the host but keeps this folder, so the next run finds
    // the files of the one before.
    testsupport::TempFolder folder{"zemsavecache"};
    std::unique_ptr<host::headless::HeadlessHost> run;
    ZemApp* manager = nullptr;

    void SetUp() override { startRun(); }
    void TearDown() override { run.reset(); }

    // Imitates a fresh process. The caches and the player are static and would otherwise carry
    // over from the previous run or test, hiding whether anything was really read from disk. With
    // no player set, the files are those of player "0".
    void startRun() {
        ZemSaveCache::_sessionsCache.reset();
        ZemSaveCache::_gameSaveData.reset();
        ZemApp::SetPlayerData(std::nullopt);
        run = std::make_unique<host::headless::HeadlessHost>(
            host::HostOptions{.dataFolder = folder.path(), .echoLog = false});
        // Already initialized, so the manager's own start-up stays out of these tests.
        ZemApp::_isInitialized = true;
        // Added only after _isInitialized is set, since the flag has to be in place before the
        // component can start.
        manager = &h().createElement("ZemApp").add<ZemApp>();
        manager->debug = true;
    }
    // The old host is released first. Assigning the new one in startRun() would otherwise build it
    // while the old one was still alive.
    void restart() {
        run.reset();
        startRun();
    }

    host::Host& h() { return run->host(); }
    // File names carry a leading slash, which must go: joining a folder with an absolute path
    // yields the absolute path alone and would leave the temporary folder. The name must not be
    // empty.
    std::filesystem::path path(const std::string& name) const { return folder.path() / name.substr(1); }
    std::optional<std::string> read(const std::string& name) const { return host::Files::readFile(path(name)); }
    // Binary mode puts the bytes on disk unchanged, which the garbage case with its zero byte
    // relies on.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // Empty both when the file is missing and when it does not parse, so tests check the result
    // before using it.
    std::optional<Cache> readCache(const std::string& name) const {
        const auto text = read(name);
        return text ? OrvexSerialization::FromJson<Cache>(*text) : std::nullopt;
    }
    void logIn(const std::string& id) { ZemApp::SetPlayerData(ZemApp::PlayerData(id, "luna")); }
    // The texts of the copies set aside for `name`.
    std::vector<std::string> asideTexts(const std::string& name) const {
        // Matches on the prefix, since the part after "unreadable-" varies. Directory order is
        // unspecified, so comparisons with the result hold only for a single copy; such a
        // comparison also shows that no second copy was made.
        std::vector<std::string> texts;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with(name.substr(1) + ".unreadable-"))
                texts.push_back(*host::Files::readFile(entry.path()));
        return texts;
    }
};

TEST_F(ZemSaveCacheTest, AFirstStartWithoutFilesHasAnEmptyCacheAndNoSave) {
    EXPECT_TRUE(ZemSaveCache::sessionsCache().game_sessions.empty());
    EXPECT_FALSE(ZemSaveCache::gameSaveData());
    EXPECT_TRUE(h().log().contains("No cache found, creating a new one."));
    // Looking for the files must not create them; only a save does.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(ZemSaveCacheTest, PlayerIdsAreMadeSafeForFileNames) {
    struct Case {
        const char* id;
        const char* inName;
    };
    // Letters, digits, '-' and '_' stay, and each other character becomes one underscore. In
    // "../../etc/passwd" the first six characters are dots and slashes, hence six underscores
    // before "etc". An empty id is accepted and leaves nothing between the prefix and ".db".
    const Case cases[] = {
        {"0", "0"},
        {"1234", "1234"},
        {"Ab-_9", "Ab-_9"},
        {"../../etc/passwd", "______etc_passwd"},
        {"a b\\c:d", "a_b_c_d"},
        {"\xC3\xB1o\xC3\xB1o", "_o_o"},  // one mark per character, not per byte
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        logIn(c.id);
        EXPECT_EQ(ZemSaveCache::cacheFileName(), std::string("/sessionsCache_") + c.inName + ".db");
        EXPECT_EQ(ZemSaveCache::gameSaveFileName(), std::string("/gameSave_") + c.inName + ".db");
    }
    logIn("../outside");
    ZemSaveCache::SaveGameData(ZemApp::GameData("progress", "2024-01-01 00:00:00"));
    // "../outside" turns into "___outside", which after "gameSave_" makes four underscores in a
    // row.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "gameSave____outside.db"));
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "outside.db"));
}

TEST_F(ZemSaveCacheTest, SessionsAppendOldestFirstAndComeBackNextRun) {
    ZemSaveCache::SaveGameSession(session("first"));
    ZemSaveCache::SaveGameSession(session("second"));
    const auto onDisk = readCache("/sessionsCache_0.db");
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(tagsOf(*onDisk), (std::vector<std::string>{"first", "second"}));
    // The file must equal the serialized cache byte for byte, so memory and disk agree after each
    // save.
    EXPECT_EQ(read("/sessionsCache_0.db"), OrvexSerialization::ToJson(ZemSaveCache::sessionsCache()));

    restart();
    EXPECT_EQ(tagsOf(ZemSaveCache::sessionsCache()), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(h().log().contains("Sessions cache found with: 2 sessions"));
}

TEST_F(ZemSaveCacheTest, TheSessionFileIsReplacedWholeNeverWrittenInPlace) {
    ZemSaveCache::SaveGameSession(session("first"));
    const auto before = read("/sessionsCache_0.db");
    std::optional<std::string> seenBeforeRename;
    // The hook runs when the new text is ready but has not yet taken the file's name. At that
    // moment a reader must still find the complete old file, so an interruption there loses
    // nothing already saved.
    host::Files::beforeRenameForTests = [&] { seenBeforeRename = read("/sessionsCache_0.db"); };
    ZemSaveCache::SaveGameSession(session("second"));
    // The hook is static and refers to locals of this test, so it has to be cleared before they go
    // out of scope.
    host::Files::beforeRenameForTests = nullptr;
    EXPECT_EQ(seenBeforeRename, before);
    EXPECT_EQ(tagsOf(*readCache("/sessionsCache_0.db")), (std::vector<std::string>{"first", "second"}));
}

TEST_F(ZemSaveCacheTest, TheBoundedWriteLandsInTheFileAndTrimsTheCache) {
    // Six sessions that together stay 2000 bytes below the bound, so none of the saves in the loop
    // trims anything.
    Cache big = cacheOfSize(6, kLimit - 2000);
    for (const auto& s : big.game_sessions) ZemSaveCache::SaveGameSession(s);
    ASSERT_EQ(ZemSaveCache::sessionsCache().game_sessions.size(), 6u);
    // The 5000 characters take 10000 bytes, more than the 2000 left. One old session has to go,
    // and 6 + 1 - 1 leaves six.
    ZemSaveCache::SaveGameSession(session("newest", std::string(5000, 'n')));

    Cache reference = big;
    reference.game_sessions.push_back(session("newest", std::string(5000, 'n')));
    const std::string expected = referenceBoundedWrite(reference, kLimit);
    EXPECT_TRUE(read("/sessionsCache_0.db") == expected);
    EXPECT_EQ(tagsOf(ZemSaveCache::sessionsCache()), tagsOf(reference));
    EXPECT_EQ(reference.game_sessions.size(), 6u) << "the oldest one went";
    EXPECT_TRUE(h().log().contains("Cache size reduced by removing oldest game session, current size is :"));
}

TEST_F(ZemSaveCacheTest, UnreadableFilesAreSetAsideWholeAndTheCachesStartEmpty) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string sessions;
        std::string save;
        const char* why;
    };
    // The zero byte in the garbage case needs the s suffix, as a plain literal would end there
    // when converted to a string. The last case is valid JSON of the wrong shape, so parsing alone
    // is not enough to accept a file.
    const Case cases[] = {
        {"cut short", R"({"game_sessions":[{"player_id":"0","game_id":7,"game_info":["level)",
         R"({"s":0,"m":"","game_data":"{\"BestSc)", "JSON parse error"},
        {"garbage", "\x1F\x8B\0\xFF binary"s, "garbage", "JSON parse error"},
        {"a list", R"([{"player_id":"0","game_id":7}])", R"(["BestScore",900])", "not a JSON object"},
        {"sessions that are not records", R"({"game_sessions":["level 1","level 2"]})", R"("BestScore 900")",
         "game_sessions is not a list of records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies set aside by the previous case would be counted again below, where exactly one is
        // expected.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove(entry);
        // Comes before the files are written, to drop the caches held in memory. It also switches
        // debug back on, so the next line has to follow it.
        restart();
        manager->debug = false;  // said all the same
        write("/sessionsCache_0.db", c.sessions);
        write("/gameSave_0.db", c.save);

        // The first access is what loads the file, so the damaged text is met here and not at
        // start-up.
        EXPECT_TRUE(ZemSaveCache::sessionsCache().game_sessions.empty());
        EXPECT_FALSE(ZemSaveCache::gameSaveData());
        EXPECT_EQ(asideTexts("/sessionsCache_0.db"), std::vector<std::string>{c.sessions});
        EXPECT_EQ(asideTexts("/gameSave_0.db"), std::vector<std::string>{c.save});
        EXPECT_TRUE(h().log().contains(std::string("/sessionsCache_0.db could not be read (") + c.why));
        EXPECT_TRUE(h().log().contains("/gameSave_0.db could not be read ("));

        // New saves must go to the normal file names and leave the copies set aside as they were.
        ZemSaveCache::SaveGameSession(session("fresh"));
        ZemSaveCache::SaveGameData(ZemApp::GameData("fresh progress", "2024-01-01 00:00:00"));
        EXPECT_EQ(tagsOf(*readCache("/sessionsCache_0.db")), std::vector<std::string>{"fresh"});
        EXPECT_EQ(asideTexts("/sessionsCache_0.db"), std::vector<std::string>{c.sessions});
        EXPECT_EQ(asideTexts("/gameSave_0.db"), std::vector<std::string>{c.save});
    }
}

TEST_F(ZemSaveCacheTest, FilesThatCannotBeOpenedAreNeverWrittenOverNorDeleted) {
    logIn("1234");
    ZemSaveCache::SaveGameSession(session("played before"));
    ZemSaveCache::SaveGameData(ZemApp::GameData("progress before", "2024-01-01 00:00:00"));
    const auto sessionsBefore = read("/sessionsCache_1234.db");
    const auto saveBefore = read("/gameSave_1234.db");
    {
        const testsupport::UnopenableFile lockedSessions(path("/sessionsCache_1234.db"));
        const testsupport::UnopenableFile lockedSave(path("/gameSave_1234.db"));
        // The restart empties the caches, so the store has to go to the locked files and cannot
        // answer from memory.
        restart();
        logIn("1234");
        EXPECT_TRUE(ZemSaveCache::sessionsCache().game_sessions.empty());
        EXPECT_FALSE(ZemSaveCache::gameSaveData());
        EXPECT_TRUE(h().log().contains("/sessionsCache_1234.db cannot be opened"));
        ZemSaveCache::SaveGameSession(session("played now"));
        ZemSaveCache::SaveGameData(ZemApp::GameData("progress now", "2024-02-02 00:00:00"));
        EXPECT_TRUE(h().log().contains("Could not write /sessionsCache_1234.db: the file there cannot be opened"));
        EXPECT_TRUE(h().log().contains("Could not write /gameSave_1234.db: the file there cannot be opened"));
        // A result of 1000 is the one that normally deletes the session file. Neither it nor
        // ClearCache may remove a file that could not be read, as it may hold sessions nobody has
        // seen.
        ZemSaveCache::ReportSessionsDelegate(ZemApp::ReportSessionsResultData{.s = 1000}, 0);
        ZemSaveCache::ClearCache();
    }
    // Read after the block, once both files can be opened again, to compare their contents with
    // those from before.
    EXPECT_EQ(read("/sessionsCache_1234.db"), sessionsBefore);
    EXPECT_EQ(read("/gameSave_1234.db"), saveBefore);
}

TEST_F(ZemSaveCacheTest, TheSaveIsWrittenAtOnceAndLookedForAgainWhileThereIsNone) {
    logIn("1234");
    // This first look finds nothing, and that result must not be remembered: the file written next
    // has to be found without a restart.
    EXPECT_FALSE(ZemSaveCache::gameSaveData());
    write("/gameSave_1234.db", R"({"s":0,"m":"","game_data":"{\"BestScore\":5}","date_end":"2024-01-02 03:04:05"})");
    ASSERT_TRUE(ZemSaveCache::gameSaveData()) << "a save that appears later is found";
    EXPECT_EQ(ZemSaveCache::gameSaveData()->game_data, "{\"BestScore\":5}");

    ZemSaveCache::SaveGameData(ZemApp::GameData("{\"BestScore\":9}", "2024-02-02 00:00:00"));
    EXPECT_EQ(read("/gameSave_1234.db"),
              R"({"s":0,"m":"","game_data":"{\"BestScore\":9}","date_end":"2024-02-02 00:00:00"})");
    restart();
    logIn("1234");
    ASSERT_TRUE(ZemSaveCache::gameSaveData());
    EXPECT_EQ(ZemSaveCache::gameSaveData()->date_end, "2024-02-02 00:00:00");
}

TEST_F(ZemSaveCacheTest, ClearCacheRemovesThePlayersFilesAndForgetsThem) {
    logIn("1234");
    ZemSaveCache::SaveGameSession(session("a"));
    ZemSaveCache::SaveGameData(ZemApp::GameData("p", "2024-01-01 00:00:00"));
    // Belongs to the default player while "1234" is logged in, so it has to survive the clearing.
    write("/sessionsCache_0.db", R"({"game_sessions":[]})");
    ZemSaveCache::ClearCache();
    EXPECT_FALSE(read("/sessionsCache_1234.db"));
    EXPECT_FALSE(read("/gameSave_1234.db"));
    EXPECT_TRUE(read("/sessionsCache_0.db")) << "only the current player's files";
    // Checks the field itself, because sessionsCache() would load or create a cache and hide that
    // it was forgotten.
    EXPECT_FALSE(ZemSaveCache::_sessionsCache);
    EXPECT_FALSE(ZemSaveCache::gameSaveData());
}

TEST_F(ZemSaveCacheTest, AClaimMovesTheDefaultPlayersSessionsAndCopiesItsSave) {
    ZemSaveCache::SaveGameSession(session("played offline 1"));
    ZemSaveCache::SaveGameSession(session("played offline 2"));
    ZemSaveCache::SaveGameData(ZemApp::GameData("default progress", "2024-03-03 00:00:00"));
    const auto defaultSave = read("/gameSave_0.db");

    restart();
    logIn("1234");
    // Written before anything touches the cache, so the claim has to load these sessions and
    // append to them, not replace them.
    write("/sessionsCache_1234.db", OrvexSerialization::ToJson(Cache{{session("earlier on this device")}}));
    ZemSaveCache::ClaimDefaultUserSessions("1234");

    const auto claimed = readCache("/sessionsCache_1234.db");
    ASSERT_TRUE(claimed);
    EXPECT_EQ(tagsOf(*claimed),
              (std::vector<std::string>{"earlier on this device", "played offline 1", "played offline 2"}));
    // Starts at 1 because entry 0 was already in the player's own file. Only the two moved
    // sessions are checked for the new owner.
    for (std::size_t i = 1; i < claimed->game_sessions.size(); ++i)
        EXPECT_EQ(claimed->game_sessions[i].player_id, "1234");
    EXPECT_FALSE(read("/sessionsCache_0.db"));
    // Reads the field, not gameSaveData(), to show that the claim itself filled it.
    ASSERT_TRUE(ZemSaveCache::_gameSaveData);
    EXPECT_EQ(ZemSaveCache::_gameSaveData->game_data, "default progress");
    EXPECT_FALSE(read("/gameSave_1234.db")) << "the default save is copied to memory only";
    EXPECT_EQ(read("/gameSave_0.db"), defaultSave);
}

TEST_F(ZemSaveCacheTest, AClaimWithoutADefaultFileDoesNothingAndAnUnreadableOneClaimsNothing) {
    logIn("1234");
    // The default save exists but the default session file does not. The session file alone
    // decides whether a claim runs, so the save must stay unclaimed.
    write("/gameSave_0.db", R"({"game_data":"default progress"})");
    ZemSaveCache::ClaimDefaultUserSessions("1234");
    EXPECT_FALSE(read("/sessionsCache_1234.db"));
    EXPECT_FALSE(ZemSaveCache::_gameSaveData) << "not even the save step";

    write("/sessionsCache_0.db", "not json");
    // An unreadable default file still counts as present: the claim goes through with no sessions,
    // writes an empty list for the player and takes over the save.
    ZemSaveCache::ClaimDefaultUserSessions("1234");
    const auto claimed = readCache("/sessionsCache_1234.db");
    ASSERT_TRUE(claimed);
    EXPECT_TRUE(claimed->game_sessions.empty());
    EXPECT_FALSE(read("/sessionsCache_0.db"));
    EXPECT_EQ(asideTexts("/sessionsCache_0.db"), std::vector<std::string>{"not json"}) << "set aside, not deleted";
    ASSERT_TRUE(ZemSaveCache::_gameSaveData);
    EXPECT_EQ(ZemSaveCache::_gameSaveData->game_data, "default progress");
}

TEST_F(ZemSaveCacheTest, AClaimLeavesADefaultFileItCannotOpenForALaterClaim) {
    ZemSaveCache::SaveGameSession(session("offline"));
    const auto before = read("/sessionsCache_0.db");
    restart();
    logIn("1234");
    {
        const testsupport::UnopenableFile locked(path("/sessionsCache_0.db"));
        ZemSaveCache::ClaimDefaultUserSessions("1234");
    }
    EXPECT_EQ(read("/sessionsCache_0.db"), before);
    EXPECT_TRUE(ZemSaveCache::sessionsCache().game_sessions.empty());

    // Repeated without a restart once the file can be opened, so the failed attempt must not have
    // marked the claim as done.
    ZemSaveCache::ClaimDefaultUserSessions("1234");
    EXPECT_EQ(tagsOf(*readCache("/sessionsCache_1234.db")), std::vector<std::string>{"offline"});
    EXPECT_FALSE(read("/sessionsCache_0.db"));
}

TEST_F(ZemSaveCacheTest, AClaimThatCannotBeWrittenKeepsTheDefaultPlayersFile) {
    ZemSaveCache::SaveGameSession(session("offline"));
    const auto before = read("/sessionsCache_0.db");
    restart();
    logIn("1234");
    // A rename cannot put a file in place of a directory, which makes the write fail at its last
    // step.
    std::filesystem::create_directory(path("/sessionsCache_1234.db"));  // no file can replace it
    ZemSaveCache::ClaimDefaultUserSessions("1234");
    // The default player's file may be deleted only after the claimed sessions are on disk; until
    // then it is their only stored copy.
    EXPECT_EQ(read("/sessionsCache_0.db"), before);
    EXPECT_TRUE(h().log().contains("Could not write /sessionsCache_1234.db"));
}

// Source and target are the same file here. Going through with the claim would append the sessions
// to themselves and then delete the file just written.
TEST_F(ZemSaveCacheTest, TheDefaultPlayerNeverClaimsItsOwnFile) {
    ZemSaveCache::SaveGameSession(session("offline"));
    ZemSaveCache::ClaimDefaultUserSessions("0");
    const auto kept = readCache("/sessionsCache_0.db");
    ASSERT_TRUE(kept);
    EXPECT_EQ(tagsOf(*kept), std::vector<std::string>{"offline"});
}

// Adds what a flush needs to the file tests: a fake service tied to the host's network, a busy
// icon to watch and a logged-in player.
class ZemSaveCacheFlushTest : public ZemSaveCacheTest {
protected:
    testsupport::FakeZemService service;
    host::Element* busyIcon = nullptr;

    void SetUp() override {
        ::setenv(ZemAppConfig::kTokenVariable, testsupport::FakeZemService::kAppToken, 1);
        // Done before the base set-up builds the host, so the service is already in place when the
        // run starts.
        service.useAsService();
        ZemSaveCacheTest::SetUp();
        run->tieNetwork(service.peer());
        auto& ui = h().createElement("ZemAppUI").add<Orvex::Framework::UI::ZemAppUI>();
        busyIcon = &h().createElement("AccessIcon");
        ui.accessIcon = busyIcon;
        // Starts hidden, so seeing it active in flush() can only come from the flush.
        busyIcon->setActive(false);
        // Has to follow the base set-up, which resets the player.
        logIn("1234");
    }
    void TearDown() override {
        // Ends the run while the service still exists. Members of this class are destroyed before
        // those of the base, so otherwise the host would outlive the service it is tied to.
        ZemSaveCacheTest::TearDown();
        ::unsetenv(ZemAppConfig::kTokenVariable);
    }

    // Runs one flush to its end: the report's answer handled, or no report at all.
    void flush() {
        // The work is spread over tasks of both the cache and the manager, so the wait ends only
        // when neither has one running. A failed ASSERT here leaves this helper, not the calling
        // test.
        ZemSaveCache::FlushCache();
        ASSERT_TRUE(busyIcon->activeSelf()) << "busy while the flush runs";
        ASSERT_TRUE(run->advanceUntil(
            [&] { return ZemSaveCache::Instance()->runningTasks() == 0 && manager->runningTasks() == 0; }, 8.0f));
    }
};

TEST_F(ZemSaveCacheFlushTest, AReportAnsweredOkDeletesTheFileWhateverTheServiceProcessed) {
    ZemSaveCache::SaveGameSession(session("a"));
    ZemSaveCache::SaveGameSession(session("b"));
    // Taken before the flush, because a successful report empties the cache it is compared with.
    const std::string sent = OrvexSerialization::ToJson(ZemSaveCache::sessionsCache());
    // One of the two sessions is reported as not processed, yet the file goes: the result 1000
    // decides, not the counts.
    service.answerJson("/game/reportsessions", R"({"s":1000,"m":"OK","processed":1,"noprocessed":1,"trophies":0})");
    flush();

    const auto report = service.lastRequestTo("/game/reportsessions");
    ASSERT_TRUE(report);
    ASSERT_EQ(report->form.size(), 1u);
    EXPECT_EQ(report->form[0].first, "game_sessions");
    EXPECT_EQ(report->form[0].second, sent);
    EXPECT_FALSE(read("/sessionsCache_1234.db"));
    EXPECT_FALSE(ZemSaveCache::_sessionsCache);
    EXPECT_FALSE(busyIcon->activeSelf());
}

TEST_F(ZemSaveCacheFlushTest, ARefusedLostOrUnreadableReportKeepsTheSessions) {
    struct Case {
        const char* name;
        void (*arrange)(testsupport::FakeZemService&);
    };
    // In the last case the body says 1000 but the HTTP status is 500, so a good body alone must
    // not count as success.
    const Case cases[] = {
        {"answered 1001",
         [](testsupport::FakeZemService& s) {
             s.answerJson("/game/reportsessions", R"({"s":1001,"m":"MISSING","processed":0,"noprocessed":0})");
         }},
        {"connection dropped", [](testsupport::FakeZemService& s) { s.dropConnection("/game/reportsessions"); }},
        {"not JSON", [](testsupport::FakeZemService& s) { s.answerNotJson("/game/reportsessions"); }},
        {"server error",
         [](testsupport::FakeZemService& s) {
             s.answer("/game/reportsessions", testsupport::Reply(500, R"({"s":1000})", "application/json"));
         }},
    };
    // Cached once and carried through all the cases, so each failed report must leave it ready for
    // the next flush.
    ZemSaveCache::SaveGameSession(session("a"));
    const auto before = read("/sessionsCache_1234.db");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(service);
        flush();
        EXPECT_EQ(read("/sessionsCache_1234.db"), before);
        EXPECT_EQ(tagsOf(ZemSaveCache::sessionsCache()), std::vector<std::string>{"a"});
        EXPECT_FALSE(busyIcon->activeSelf());
    }
    // One request per case, four in all: a failed report is not repeated until the next flush.
    EXPECT_EQ(service.requestsTo("/game/reportsessions").size(), std::size(cases));
}

TEST_F(ZemSaveCacheFlushTest, WithoutConnectionNothingIsSent) {
    ZemSaveCache::SaveGameSession(session("a"));
    // Only the connection check fails, while the report address would still answer. The missing
    // request shows that the check comes first and stops the flush.
    service.dropConnection(testsupport::FakeZemService::kConnectionCheck);
    flush();
    EXPECT_TRUE(service.requestsTo("/game/reportsessions").empty());
    EXPECT_TRUE(read("/sessionsCache_1234.db"));
    EXPECT_FALSE(busyIcon->activeSelf());
}

TEST_F(ZemSaveCacheFlushTest, AnEmptyCacheIsReportedToo) {
    flush();
    const auto report = service.lastRequestTo("/game/reportsessions");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->form.at(0).second, R"({"game_sessions":[]})");
}

TEST_F(ZemSaveCacheFlushTest, ASessionCachedWhileTheReportIsOnItsWayIsKept) {
    ZemSaveCache::SaveGameSession(session("reported"));
    // Holding the answer opens a gap between sending the report and handling its result, in which
    // another session can be saved.
    service.hold("/game/reportsessions");
    ZemSaveCache::FlushCache();
    ASSERT_TRUE(run->advanceUntil([&] { return !service.requestsTo("/game/reportsessions").empty(); }, 3.0f));
    // Makes sure the answer is really being held before the second session is saved; otherwise the
    // order under test would be left to chance.
    ASSERT_TRUE(service.waitUntilHeld("/game/reportsessions"));
    ZemSaveCache::SaveGameSession(session("cached meanwhile"));
    service.release("/game/reportsessions");
    ASSERT_TRUE(run->advanceUntil([&] { return manager->runningTasks() == 0; }, 4.0f));

    const auto report = service.lastRequestTo("/game/reportsessions");
    ASSERT_TRUE(report);
    EXPECT_EQ(tagsOf(*OrvexSerialization::FromJson<Cache>(report->form.at(0).second)),
              std::vector<std::string>{"reported"});
    // Two sessions were cached and one was reported, so a successful answer may remove only that
    // one. Deleting the whole file would lose a session the service never received.
    const auto left = readCache("/sessionsCache_1234.db");
    ASSERT_TRUE(left);
    EXPECT_EQ(tagsOf(*left), std::vector<std::string>{"cached meanwhile"});
    // Memory has to match the file, or the next save would write the reported session back.
    EXPECT_EQ(tagsOf(ZemSaveCache::sessionsCache()), std::vector<std::string>{"cached meanwhile"});
}

}  // namespace
