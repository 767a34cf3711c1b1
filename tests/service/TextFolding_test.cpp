// The folding that makes "  LUNA" and "luna" one user name, and the UTF-8 the service takes.

#include <gtest/gtest.h>

#include <string>

#include "service/TextFolding.hpp"

namespace {

using service::TextFolding;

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
