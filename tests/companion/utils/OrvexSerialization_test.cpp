/*
 * Pins down the JSON text that described structs are written as and what is accepted when it is
 * read back. The records declared here go through ToJson and FromJson, where a read ends in one of
 * three ways: a record, no record for blank text, or a thrown Error. TryFromJson turns the refusal
 * into an empty result, so it is checked together with the host's log. The structs have no
 * operator==, so records are compared by writing both and comparing the texts.
 */
#include "companion/utils/OrvexSerialization.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using Orvex::Framework::Utils::OrvexSerialization;
using Orvex::Framework::Utils::TextDictionary;

// The gap between 0 and 3 shows that the enumerator's value is what gets written, not its
// position: Gold becomes 3, where its position would give 1.
enum class Kind { None = 0, Gold = 3 };

struct Inner {
    std::string id;
    int points = 0;
};
// Boost.Describe knows only the members named in this list, so a field added to the struct must be
// added here as well, in the struct's order.
BOOST_DESCRIBE_STRUCT(Inner, (), (id, points))

struct Outer {
    int s = 0;
    std::string m;
    bool ok = false;
    float ratio = 0;
    Kind kind = Kind::None;
    std::optional<Inner> player_data;
    std::vector<Inner> list;
    std::vector<std::string> names;
};
BOOST_DESCRIBE_STRUCT(Outer, (), (s, m, ok, ratio, kind, player_data, list, names))

struct Answer {
    int s = 0;
    std::string m;
};
BOOST_DESCRIBE_STRUCT(Answer, (), (s, m))

struct Numbers {
    int s = 0;
    // The 64-bit fields reach past 2^53, above which a double no longer holds every whole number,
    // so their limits can only be read back exactly if the digits do not pass through a double.
    std::int64_t game_id = 0;
    unsigned count = 0;
    std::uint64_t big = 0;
    float ratio = 0;
    double real = 0;
    Kind kind = Kind::None;
    std::vector<Inner> list;
};
BOOST_DESCRIBE_STRUCT(Numbers, (), (s, game_id, count, big, ratio, real, kind, list))

TEST(OrvexSerialization, WritesCompactObjectsInDeclarationOrderWithEmptyDefaults) {
    // An empty player_data is written as an object of defaults, neither as null nor left out.
    EXPECT_EQ(
        OrvexSerialization::ToJson(Outer{}),
        R"({"s":0,"m":"","ok":false,"ratio":0,"kind":0,"player_data":{"id":"","points":0},"list":[],"names":[]})");
    Outer o;
    o.s = 1000;
    o.m = "Quote \" and \\ and\nnewline, ñ";
    o.ok = true;
    // As a double, 0.1f is 0.10000000149..., so the expected 0.1 holds only if the number is
    // written with the digits a float needs.
    o.ratio = 0.1f;
    o.kind = Kind::Gold;
    o.player_data = Inner{"42", 7};
    o.list = {{"a", 1}, {"b", 2}};
    o.names = {"x", "y"};
    EXPECT_EQ(OrvexSerialization::ToJson(o),
              R"({"s":1000,"m":"Quote \" and \\ and\nnewline, ñ","ok":true,"ratio":0.1,"kind":3,)"
              R"("player_data":{"id":"42","points":7},"list":[{"id":"a","points":1},{"id":"b","points":2}],)"
              R"("names":["x","y"]})");
    // At the top level an empty optional gives empty text, unlike the empty player_data member
    // above.
    EXPECT_EQ(OrvexSerialization::ToJson(std::optional<Outer>{}), "");
}

TEST(OrvexSerialization, ReadsBackWhatItWrote) {
    Outer o;
    o.s = -5;
    o.m = "mañana \u00e9 \U0001F600";
    o.ratio = 2.5f;
    o.player_data = Inner{"7", 3};
    o.list = {{"a", 1}};
    const auto back = OrvexSerialization::FromJson<Outer>(OrvexSerialization::ToJson(o));
    ASSERT_TRUE(back);
    // Comparing texts cannot tell an empty player_data from one that holds a default Inner, since
    // both are written alike; that is why the record above fills it.
    EXPECT_EQ(OrvexSerialization::ToJson(*back), OrvexSerialization::ToJson(o));
}

TEST(OrvexSerialization, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    const auto a = OrvexSerialization::FromJson<Answer>(R"({"s":200,"extra":{"deep":[1,2]},"other":"x"})");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->s, 200);
    EXPECT_EQ(a->m, "");
    const auto o = OrvexSerialization::FromJson<Outer>(R"({"s":1})");
    ASSERT_TRUE(o);
    // An absent key leaves the optional empty, although writing this record again would produce an
    // object for it.
    EXPECT_FALSE(o->player_data.has_value());
    EXPECT_TRUE(o->list.empty());
}

TEST(OrvexSerialization, EmptyTextIsNoRecordAndBrokenTextThrows) {
    EXPECT_FALSE(OrvexSerialization::FromJson<Answer>(""));
    // Text of nothing but whitespace counts as empty, so it gives no record instead of an error.
    EXPECT_FALSE(OrvexSerialization::FromJson<Answer>("  \n"));
    for (const char* broken : {"{", "not json", R"({"s":})", "<html>500</html>"})
        EXPECT_THROW(OrvexSerialization::FromJson<Answer>(broken), OrvexSerialization::Error) << broken;
}

// The read that does not throw: a refused text is no record and, when asked, one log line.
TEST(OrvexSerialization, TryFromJsonGivesNoRecordForARefusedTextAndLogsItOnceWhenAsked) {
    // TryFromJson is not handed a host, yet its line is expected in this one's log, so the host is
    // created before the first read.
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    const host::Log& log = headless.host().log();
    const OrvexSerialization::Reading told{.failureLine = "unreadable answer", .level = host::LogLevel::Warning};
    struct Case {
        const char* text;
        OrvexSerialization::Reading reading;
        std::optional<int> s;  // the record's s, none for no record
        std::size_t lines;
    } cases[] = {
        {R"({"s":7,"m":"x"})", told, 7, 0},
        {"", told, std::nullopt, 0},
        {"{", told, std::nullopt, 1},
        {R"({"s":1e300})", {}, std::nullopt, 0},
        {"42", {}, 0, 0},  // the reader forgives any JSON as a record of defaults...
        {"42", {.failureLine = "not a record", .objectOnly = true}, std::nullopt, 1},  // ...unless told not to
        {"[]", {.objectOnly = true}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // All the cases share one log, so each is judged by how many lines it adds, not by the
        // total.
        const std::size_t before = log.lines().size();
        const auto read = OrvexSerialization::TryFromJson<Answer>(c.text, c.reading);
        // Comparing optionals keeps a record whose s is 0 apart from no record: the first "42"
        // case expects 0, the second nullopt.
        EXPECT_EQ(read ? std::optional<int>(read->s) : std::nullopt, c.s);
        // A wrong count ends the test here, before back() could pick up a line from an earlier
        // case or read an empty log.
        ASSERT_EQ(log.lines().size() - before, c.lines);
        if (c.lines) {
            EXPECT_EQ(log.lines().back().text, c.reading.failureLine);
            EXPECT_EQ(log.lines().back().level, c.reading.level);
        }
    }
}

TEST(OrvexSerialization, ADictionaryOfTextsKeepsItsOrder) {
    // The keys are not in alphabetical order, so a container that sorts them would fail. The first
    // value is itself JSON text and must stay an escaped string, not become a nested object.
    const TextDictionary d{{"Terms", "{\"s\":1}"}, {"PrivacyPolicy", "b"}, {"SecurityQuestion", ""}};
    const std::string text = OrvexSerialization::ToJson(d);
    EXPECT_EQ(text, R"({"Terms":"{\"s\":1}","PrivacyPolicy":"b","SecurityQuestion":""})");
    EXPECT_EQ(OrvexSerialization::FromJson<TextDictionary>(text), d);
}

TEST(OrvexSerialization, AListOfRecordsIsAnArrayInOrder) {
    const std::vector<Answer> list{{1, "a"}, {2, "b"}};
    EXPECT_EQ(OrvexSerialization::ToJson(list), R"([{"s":1,"m":"a"},{"s":2,"m":"b"}])");
}

// A number either fits its field exactly or the text is unreadable, as broken text is.
TEST(OrvexSerialization, ANumberThatDoesNotFitItsFieldMakesTheTextUnreadable) {
    struct Case {
        const char* text;
        std::optional<Numbers> read;  // none: refused
    };
    // The rows sit on both sides of each limit: 2147483647 fits an int and 2147483648 does not.
    // Some refused values would look harmless if merely cut down: 4294967296 is 2^32, whose low 32
    // bits are 0, so kind would silently become None. The last row shows that one bad number deep
    // in a list refuses the whole text.
    const Case cases[] = {
        {R"({"s":1e300})", std::nullopt},
        {R"({"s":2.5})", std::nullopt},
        {R"({"s":-0.5})", std::nullopt},
        {R"({"s":2147483648})", std::nullopt},
        {R"({"s":-2147483649})", std::nullopt},
        {R"({"s":9223372036854775807})", std::nullopt},
        {R"({"s":2147483647,"count":4294967295})", Numbers{.s = 2147483647, .count = 4294967295u}},
        {R"({"s":-2147483648})", Numbers{.s = -2147483647 - 1}},
        // A whole number is whole however it is written.
        {R"({"s":3.0,"count":1e2})", Numbers{.s = 3, .count = 100}},
        {R"({"s":-0.0})", Numbers{}},
        {R"({"game_id":1e19})", std::nullopt},
        {R"({"game_id":10000000000000000000})", std::nullopt},
        {R"({"game_id":9223372036854775808})", std::nullopt},
        {R"({"game_id":-9223372036854775809})", std::nullopt},  // a double would round it to -2^63
        {R"({"game_id":9223372036854775807})", Numbers{.game_id = INT64_MAX}},
        {R"({"game_id":-9223372036854775808})", Numbers{.game_id = INT64_MIN}},
        {R"({"count":-1})", std::nullopt},
        {R"({"big":-1})", std::nullopt},
        {R"({"big":18446744073709551616})", std::nullopt},
        {R"({"big":18446744073709551615})", Numbers{.big = UINT64_MAX}},
        {R"({"ratio":1e300})", std::nullopt},
        {R"({"ratio":-1e39})", std::nullopt},
        {R"({"real":1e400})", std::nullopt},  // the parser's infinity
        {R"({"ratio":3,"real":1e300})", Numbers{.ratio = 3, .real = 1e300}},
        {R"({"ratio":1e-50})", Numbers{}},  // too small for a float: zero, not out of range
        {R"({"kind":3})", Numbers{.kind = Kind::Gold}},
        {R"({"kind":4294967296})", std::nullopt},
        {R"({"kind":0.5})", std::nullopt},
        {R"({"list":[{"points":1},{"points":1e10}]})", std::nullopt},
    };
    for (const Case& c : cases) {
        if (!c.read) {
            EXPECT_THROW(OrvexSerialization::FromJson<Numbers>(c.text), OrvexSerialization::Error) << c.text;
            // A refused case has no expected record, so going on would dereference an empty
            // optional.
            continue;
        }
        // Declared outside the macro because ASSERT_NO_THROW runs its statement in a block of its
        // own, and the value is needed after it.
        std::optional<Numbers> read;
        ASSERT_NO_THROW(read = OrvexSerialization::FromJson<Numbers>(c.text)) << c.text;
        ASSERT_TRUE(read) << c.text;
        // The whole record is compared, so a number that spilled into a neighbouring field would
        // show up as well.
        EXPECT_EQ(OrvexSerialization::ToJson(*read), OrvexSerialization::ToJson(*c.read)) << c.text;
    }
}

}  // namespace
