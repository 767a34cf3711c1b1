/*
 * Checks the three things Log does with a line: keeping it, echoing it to standard error and
 * telling listeners. A line is kept before listeners hear of it, and the oldest lines go once
 * kKeptLines is passed. Turning the echo off leaves keeping and telling as they were.
 */
#include "host/Log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using host::Log;
using host::LogLevel;

TEST(LogTest, KeepsEachLineWithItsLevelAndTellsListenersAfterKeepingIt) {
    Log log;
    log.setEcho(false);
    std::vector<std::pair<LogLevel, std::string>> heard;
    bool alreadyKept = true;
    log.onLine.join(&heard, [&](LogLevel level, const std::string& text) {
        heard.emplace_back(level, text);
        // The last kept line must already be this one while the listener runs. The && makes a
        // single miss stick until the check at the end.
        alreadyKept = alreadyKept && log.lines().back().text == text;
    });

    log.info("ready");
    log.warning("slow answer");
    log.error("first\nsecond");
    log.write(LogLevel::Warning, "written");

    const std::vector<std::pair<LogLevel, std::string>> expected{{LogLevel::Info, "ready"},
                                                                 {LogLevel::Warning, "slow answer"},
                                                                 {LogLevel::Error, "first\nsecond"},
                                                                 {LogLevel::Warning, "written"}};
    ASSERT_EQ(log.lines().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.lines()[i].level, expected[i].first);
        EXPECT_EQ(log.lines()[i].text, expected[i].second);
    }
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(alreadyKept);
    EXPECT_TRUE(log.contains("slow"));
    // Matches across the line break inside "first\nsecond", which shows that the text is kept as
    // one line and not split.
    EXPECT_TRUE(log.contains("t\ns"));
    EXPECT_FALSE(log.contains("absent"));
}

TEST(LogTest, EchoesToStandardErrorWithPrefixesOnlyForWarningsAndErrors) {
    // The echo is on from the start, as nothing turns it on here.
    Log log;
    testing::internal::CaptureStderr();
    log.info("plain");
    log.warning("careful");
    log.error("broken");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "plain\nWarning: careful\nError: broken\n");

    log.setEcho(false);
    testing::internal::CaptureStderr();
    log.error("quiet");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(log.contains("quiet"));
}

TEST(LogTest, KeepsOnlyTheMostRecentLines) {
    Log log;
    log.setEcho(false);
    const std::size_t written = Log::kKeptLines + 5;
    for (std::size_t i = 0; i < written; ++i) log.info("line " + std::to_string(i));

    ASSERT_EQ(log.lines().size(), Log::kKeptLines);
    EXPECT_EQ(log.lines().front().text, "line 5");
    EXPECT_EQ(log.lines().back().text, "line " + std::to_string(written - 1));
}

// A listener that logs enough to push the line out of memory must not pull it away from the
// listeners still to be told.
TEST(LogTest, ListenersStillGetTheLineWhenAnEarlierListenerFloodsTheLog) {
    Log log;
    log.setEcho(false);
    bool flooding = false;
    log.onLine.join(&log, [&](LogLevel, const std::string&) {
        // Each info call below comes back into this listener, so without the flag it would recurse
        // without end.
        if (flooding) return;
        flooding = true;
        // Writes kKeptLines + 1 lines, enough to push out the original while it is still being
        // told.
        for (std::size_t i = 0; i <= Log::kKeptLines; ++i) log.info("flood");
    });
    std::vector<std::string> heard;
    log.onLine.join(&heard, [&](LogLevel, const std::string& text) { heard.push_back(text); });

    log.error("the original line");

    ASSERT_FALSE(heard.empty());
    // The flood reaches this second listener from inside the first one's call, so the original
    // comes last.
    EXPECT_EQ(heard.back(), "the original line");
    EXPECT_FALSE(log.contains("the original line"));
}

}  // namespace
