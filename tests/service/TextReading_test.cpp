// How the service reads what a client sends: form bodies, the UTF-8 in them, and the folding
// that makes "  LUNA" and "luna" one user name.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "service/TextFolding.hpp"
#include "service/UrlEncodedForm.hpp"

namespace {

using service::TextFolding;
using service::UrlEncodedForm;

TEST(UrlEncodedForm, ReadsFieldsByNameDecodingEscapesAndPluses) {
    const auto form = UrlEncodedForm::parse("us=Ana+Mar%C3%ADa&ps=a%26b%3Dc&empty=&bare&&us=second");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->field("us"), "Ana María");  // the first of a repeated name
    EXPECT_EQ(form->field("ps"), "a&b=c");
    EXPECT_EQ(form->field("empty"), "");
    EXPECT_EQ(form->field("bare"), "");
    EXPECT_EQ(form->field("missing"), std::nullopt);
    EXPECT_EQ(form->filled("empty"), std::nullopt);
    EXPECT_EQ(form->filled("us"), "Ana María");
    EXPECT_TRUE(UrlEncodedForm::parse(""));
}

TEST(UrlEncodedForm, RefusesABodyThatIsNotAWellFormedForm) {
    const char* const broken[] = {
        "us=%",          // an escape cut short
        "us=%4",         //
        "us=%zz",        // not hexadecimal
        "us=%C3",        // half a UTF-8 letter
        "us=%FF%FE",     // bytes no UTF-8 text holds
        "us=%ED%A0%80",  // a UTF-16 surrogate written as UTF-8
        "%C0%AF=x",      // an overlong slash in a name
    };
    for (const char* body : broken) EXPECT_FALSE(UrlEncodedForm::parse(body)) << body;
}

TEST(TextFolding, FoldsCaseAndTrimsUnicodeSpaceButKeepsEverythingElse) {
    const struct {
        const char* typed;
        const char* folded;
    } cases[] = {
        {"  Luna ", "luna"},
        {"\u00a0\u3000ÉLODIE\t", "élodie"},  // no-break and ideographic spaces
        {"ÇA VA ÑANDÚ", "ça va ñandú"},
        {"ΣΟΦΙΑ", "σοφια"},
        {"Robert'); DROP TABLE players;--", "robert'); drop table players;--"},
        {"dino🦕", "dino🦕"},  // four bytes of UTF-8, unchanged
        {"   ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TextFolding::folded(c.typed), c.folded) << c.typed;
    EXPECT_EQ(TextFolding::trimmed("  Ana  María "), "Ana  María");
}

TEST(TextFolding, TellsWellFormedUtf8) {
    EXPECT_TRUE(TextFolding::isUtf8("añil 🦕 \xF4\x8F\xBF\xBF"));  // U+10FFFF, the last there is
    EXPECT_FALSE(TextFolding::isUtf8("\xF4\x90\x80\x80"));            // past U+10FFFF
    EXPECT_FALSE(TextFolding::isUtf8("\xE2\x82"));                    // cut short
    EXPECT_FALSE(TextFolding::isUtf8("\x80"));                        // a continuation alone
}

}  // namespace
