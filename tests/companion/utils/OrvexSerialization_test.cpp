#include "companion/utils/OrvexSerialization.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Orvex::Framework::Utils::OrvexSerialization;
using Orvex::Framework::Utils::TextDictionary;

enum class Kind { None = 0, Gold = 3 };

struct Inner {
    std::string id;
    int points = 0;
};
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

TEST(OrvexSerialization, WritesCompactObjectsInDeclarationOrderWithEmptyDefaults) {
    EXPECT_EQ(OrvexSerialization::ToJson(Outer{}),
              R"({"s":0,"m":"","ok":false,"ratio":0,"kind":0,"player_data":{"id":"","points":0},"list":[],"names":[]})");
    Outer o;
    o.s = 1000;
    o.m = "Quote \" and \\ and\nnewline, ñ";
    o.ok = true;
    o.ratio = 0.1f;
    o.kind = Kind::Gold;
    o.player_data = Inner{"42", 7};
    o.list = {{"a", 1}, {"b", 2}};
    o.names = {"x", "y"};
    EXPECT_EQ(OrvexSerialization::ToJson(o),
              R"({"s":1000,"m":"Quote \" and \\ and\nnewline, ñ","ok":true,"ratio":0.1,"kind":3,)"
              R"("player_data":{"id":"42","points":7},"list":[{"id":"a","points":1},{"id":"b","points":2}],)"
              R"("names":["x","y"]})");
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
    EXPECT_EQ(OrvexSerialization::ToJson(*back), OrvexSerialization::ToJson(o));
}

TEST(OrvexSerialization, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    const auto a = OrvexSerialization::FromJson<Answer>(R"({"s":200,"extra":{"deep":[1,2]},"other":"x"})");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->s, 200);
    EXPECT_EQ(a->m, "");
    const auto o = OrvexSerialization::FromJson<Outer>(R"({"s":1})");
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->player_data.has_value());
    EXPECT_TRUE(o->list.empty());
}

TEST(OrvexSerialization, EmptyTextIsNoRecordAndBrokenTextThrows) {
    EXPECT_FALSE(OrvexSerialization::FromJson<Answer>(""));
    EXPECT_FALSE(OrvexSerialization::FromJson<Answer>("  \n"));
    for (const char* broken : {"{", "not json", R"({"s":})", "<html>500</html>"})
        EXPECT_THROW(OrvexSerialization::FromJson<Answer>(broken), OrvexSerialization::Error) << broken;
}

TEST(OrvexSerialization, ADictionaryOfTextsKeepsItsOrder) {
    const TextDictionary d{{"Terms", "{\"s\":1}"}, {"PrivacyPolicy", "b"}, {"SecurityQuestion", ""}};
    const std::string text = OrvexSerialization::ToJson(d);
    EXPECT_EQ(text, R"({"Terms":"{\"s\":1}","PrivacyPolicy":"b","SecurityQuestion":""})");
    EXPECT_EQ(OrvexSerialization::FromJson<TextDictionary>(text), d);
}

TEST(OrvexSerialization, AListOfRecordsIsAnArrayInOrder) {
    const std::vector<Answer> list{{1, "a"}, {2, "b"}};
    EXPECT_EQ(OrvexSerialization::ToJson(list), R"([{"s":1,"m":"a"},{"s":2,"m":"b"}])");
}

}  // namespace
