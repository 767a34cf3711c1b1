// Password hashing and application tokens.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "service/AppTokens.hpp"
#include "service/PasswordHasher.hpp"
#include "service/support/ServiceFixture.hpp"

namespace {

using service::PasswordHasher;

TEST(PasswordHasher, StoresArgon2idAtTheStandardCostWithASaltOfItsOwn) {
    const PasswordHasher hasher;
    const std::string hash = hasher.hash("sésamo 🦕");
    // Searching backwards from position 0 can match only at the start, so this checks the prefix:
    // 19456 KiB of memory, 2 passes, 1 lane.
    EXPECT_EQ(hash.rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u) << hash;
    // The same password gives another text because each hash draws a new salt.
    EXPECT_NE(hasher.hash("sésamo 🦕"), hash);
    EXPECT_TRUE(hasher.verify(hash, "sésamo 🦕"));
    EXPECT_FALSE(hasher.verify(hash, "sesamo 🦕"));
    EXPECT_FALSE(hasher.verify("not a hash", "sésamo 🦕"));
    EXPECT_FALSE(hasher.needsRehash(hash));
    // A hash of a weaker cost is found out, to be made again at the next login.
    EXPECT_TRUE(hasher.needsRehash(PasswordHasher(servicetest::kQuickHash).hash("sésamo 🦕")));
}

class AppTokensTest : public servicetest::ServiceFixture {};

TEST_F(AppTokensTest, TellTheGameOfEveryLiveTokenAndNothingOfAnyOtherText) {
    service::AppTokens& tokens = companion.tokens();
    const std::string second = tokens.add(servicetest::kGameId);
    // A second game's token, to show that the answer follows the token and is not simply the
    // fixture's game.
    const std::string other = tokens.add(99);
    for (const std::string& t : {token, second, other}) {
        EXPECT_EQ(t.size(), 40u);
        EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
    }
    EXPECT_EQ(tokens.gameOf(token), servicetest::kGameId);
    EXPECT_EQ(tokens.gameOf(second), servicetest::kGameId);
    EXPECT_EQ(tokens.gameOf(other), 99);

    std::string wrongEnd = token;
    // Swaps the last digit for another valid one, so the text keeps its length, its alphabet and
    // its selector, and only the secret part is wrong.
    wrongEnd.back() = wrongEnd.back() == '0' ? '1' : '0';
    for (const std::string& t : {std::string(), wrongEnd, token.substr(0, 39), token + "0", token.substr(0, 8)})
        EXPECT_EQ(tokens.gameOf(t), std::nullopt) << t;

    // A token is revoked by its selector, its leading characters, without the rest. It tells
    // whether a live token was found: true here, false when repeated below.
    EXPECT_TRUE(tokens.revoke(second.substr(0, service::AppTokens::kSelectorSize)));
    EXPECT_EQ(tokens.gameOf(second), std::nullopt);
    EXPECT_EQ(tokens.gameOf(token), servicetest::kGameId);  // the other of the game stays live
    EXPECT_FALSE(tokens.revoke(second.substr(0, service::AppTokens::kSelectorSize)));

    // Nothing stored would let a token be made again from the database.
    const auto stored = database->read(
        [](service::SqlTransaction& tx) { return tx.run("SELECT selector, verifier_hash FROM app_tokens"); });
    // Column 1 is the verifier's hash; no row may hold a token's full text there, revoked tokens
    // included.
    for (const auto& row : stored)
        for (const std::string& t : {token, second, other}) {
            EXPECT_EQ(row.text(1).find(t), std::string::npos);
            EXPECT_NE(row.text(1), t);
        }
}

}  // namespace
