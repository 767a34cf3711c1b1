#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "companion/utils/OrvexSerialization.hpp"
#include "game/core/LanguageManager.hpp"
#include "game/core/LevelTables.hpp"
#include "host/Resources.hpp"
#include "scenes/menu/MenuScene.hpp"

namespace {

using Orvex::Framework::Utils::JsonValue;
using Orvex::Framework::Utils::OrvexSerialization;

// The shipped files, in the order the language flags offer them.
constexpr std::string_view kLanguages[] = {"Spanish", "English", "Portuguese", "French", "Tzeltal", "Nahuatl"};

std::optional<std::string> rawFile(std::string_view language) {
    std::ifstream in(host::Resources::defaultAssetsRoot() / "languages" / (std::string(language) + ".json"),
                     std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A member that is missing, of the wrong kind or empty would leave a screen label blank (or a
// screen reader silent).
void expectFilled(const JsonValue& file, std::string_view field, bool isList) {
    const JsonValue* member = file.member(field);
    ASSERT_NE(member, nullptr) << field << " is missing";
    if (member->kind == JsonValue::Kind::Object) {
        EXPECT_FALSE(member->members.empty()) << field;
        for (const auto& entry : member->members)
            EXPECT_TRUE(entry.value.kind == JsonValue::Kind::String && !entry.value.text.empty())
                << field << "." << entry.key;
        return;
    }
    if (!isList) {
        ASSERT_EQ(member->kind, JsonValue::Kind::String) << field;
        EXPECT_FALSE(member->text.empty()) << field;
        return;
    }
    ASSERT_EQ(member->kind, JsonValue::Kind::Array) << field;
    EXPECT_FALSE(member->items.empty()) << field;
    for (std::size_t i = 0; i < member->items.size(); ++i) {
        const JsonValue& item = member->items[i];
        EXPECT_TRUE(item.kind == JsonValue::Kind::String && !item.text.empty()) << field << "[" << i << "]";
    }
}

class LanguageFile : public testing::TestWithParam<std::string_view> {};

TEST_P(LanguageFile, FillsEveryTextTheScreensShow) {
    const auto text = rawFile(GetParam());
    ASSERT_TRUE(text.has_value()) << "no file for " << GetParam();
    EXPECT_FALSE(text->starts_with("\xEF\xBB\xBF")) << "byte order mark";

    // The parser refuses malformed UTF-8 as well as malformed JSON.
    JsonValue file;
    ASSERT_NO_THROW(file = OrvexSerialization::parse(*text));
    ASSERT_EQ(file.kind, JsonValue::Kind::Object);
    using Members = boost::describe::describe_members<LanguageManager, boost::describe::mod_public>;
    boost::mp11::mp_for_each<Members>([&](auto member) {
        using Field = std::remove_cvref_t<decltype(std::declval<LanguageManager>().*member.pointer)>;
        expectFilled(file, member.name, !std::is_same_v<Field, std::string>);
    });

    const auto record = OrvexSerialization::FromJson<LanguageManager>(*text);
    ASSERT_TRUE(record.has_value());
    // The intro shows ten lines; the tutorial runs one step per line over its ten steps.
    EXPECT_EQ(record->Welcome.size(), 10u);
    EXPECT_EQ(record->Tutorial.size(), 10u);
    // Four machines pour strawberry, vanilla, chocolate and mint.
    EXPECT_GE(record->Flavors.size(), 4u);
    EXPECT_EQ(std::count(record->GoodBye.begin(), record->GoodBye.end(), '$'), 1) << record->GoodBye;
    // A wrong flavour's hint names it and both amounts; a mark written wrong would show as it is.
    for (const std::string& hint : {record->TooMuch, record->TooLittle}) {
        for (const char* mark : {"{flavor}", "{poured}", "{asked}"})
            EXPECT_NE(hint.find(mark), std::string::npos) << hint;
        EXPECT_EQ(std::count(hint.begin(), hint.end(), '{'), 3) << hint;
    }
    EXPECT_GE(record->FlavorsInHints.size(), 4u);
    // The options name every shipped level table.
    EXPECT_EQ(record->TableNames.size(), LevelTables::kShipped.size());
    // The screen reader tells every screen and control the English file does, and every amount
    // of the sliders' grids: zero to eight, one and many of each of five parts, a litre and more.
    const auto english = OrvexSerialization::FromJson<LanguageManager>(*rawFile("English"));
    ASSERT_TRUE(english.has_value());
    const auto keys = [](const Orvex::Framework::Utils::TextDictionary& words) {
        std::vector<std::string> out;
        for (const auto& entry : words) out.push_back(entry.first);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(keys(record->Screens), keys(english->Screens));
    EXPECT_EQ(keys(record->Controls), keys(english->Controls));
    EXPECT_EQ(record->NumberWords.size(), 9u);
    EXPECT_EQ(record->PartWords.size(), 10u);
    EXPECT_EQ(record->LitreWords.size(), 2u);
    for (const auto& [sentence, marks] : std::initializer_list<std::pair<std::string, std::vector<const char*>>>{
             {record->Amount, {"{count}", "{part}"}},
             {record->OfALitre, {"{amount}"}},
             {record->GlassHolds, {"{amount}"}},
             {record->SliderAt, {"{flavor}", "{amount}"}}})
        for (const char* mark : marks) EXPECT_NE(sentence.find(mark), std::string::npos) << sentence;

    // The menu's flag for this language shows the name the file gives itself.
    const auto at = static_cast<std::size_t>(std::find(std::begin(kLanguages), std::end(kLanguages), GetParam()) -
                                             std::begin(kLanguages));
    EXPECT_EQ(record->Language, MenuScene::kOwnNames.at(at));
}

// The boss speaks to a child of the milkshake and the fractions: the happy boss names the
// fractions, and neither boss names money.
TEST(BossWords, SpeakOfTheFractionsAndNeverOfMoney) {
    struct Words {
        std::string_view language, fraction, money;
    };
    // clang-format off
    constexpr Words kWords[] = {
        {"Spanish", "fracci", "dinero"}, {"English", "fraction", "money"},   {"Portuguese", "fraç", "dinheiro"},
        {"French", "fraction", "argent"}, {"Tzeltal", "xet'", "tak'in"},     {"Nahuatl", "fracción", "tomin"},
    };
    // clang-format on
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    for (const Words& w : kWords) {
        SCOPED_TRACE(w.language);
        const auto text = rawFile(w.language);
        ASSERT_TRUE(text.has_value());
        const auto record = OrvexSerialization::FromJson<LanguageManager>(*text);
        ASSERT_TRUE(record.has_value());
        const std::string happy = lower(record->MoneyMoneyMoney), angry = lower(record->TimeIsMoney);
        EXPECT_NE(happy.find(w.fraction), std::string::npos) << happy;
        EXPECT_EQ(happy.find(w.money), std::string::npos) << happy;
        EXPECT_EQ(angry.find(w.money), std::string::npos) << angry;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFile, testing::ValuesIn(kLanguages),
                         [](const testing::TestParamInfo<std::string_view>& language) {
                             return std::string(language.param);
                         });

}  // namespace
