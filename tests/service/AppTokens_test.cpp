// The application tokens of the games.

#include <gtest/gtest.h>

#include <string>

#include "service/AppTokens.hpp"
#include "service/support/ServiceFixture.hpp"

namespace {

// Checks how an application token is tied to its game: add makes one, gameOf finds the game of a
// live one, and revoke ends one by its leading characters. The fixture's own token and a second
// one share a game, so revoking the second also shows that the first is left alone.
class AppTokensTest : public servicetest::ServiceFixture {};

TEST_F(AppTokensTest, TellTheGameOfEveryLiveTokenAndNothingOfAnyOtherText) {
    service::AppTokens& tokens = companion.tokens();
    const std::string second = tokens.add(servicetest::kGameId);
    const std::string other = tokens.add(99);
    for (const std::string& t : {token, second, other}) {
        EXPECT_EQ(t.size(), 40u);
        EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
    }
    EXPECT_EQ(tokens.gameOf(token), servicetest::kGameId);
    EXPECT_EQ(tokens.gameOf(second), servicetest::kGameId);
    EXPECT_EQ(tokens.gameOf(other), 99);

    std::string wrongEnd = token;
    // Picks a digit that is sure to differ from the last one, so the changed token keeps its
    // length and alphabet and fails only by its value.
    wrongEnd.back() = wrongEnd.back() == '0' ? '1' : '0';
    // Besides that one: empty, one character short, one too long, and the first eight characters
    // alone.
    for (const std::string& t : {std::string(), wrongEnd, token.substr(0, 39), token + "0", token.substr(0, 8)})
        EXPECT_EQ(tokens.gameOf(t), std::nullopt) << t;

    EXPECT_TRUE(tokens.revoke(second.substr(0, service::AppTokens::kSelectorSize)));
    EXPECT_EQ(tokens.gameOf(second), std::nullopt);
    EXPECT_EQ(tokens.gameOf(token), servicetest::kGameId);  // the other of the game stays live
    // Revoking the same token again finds nothing live to end and says so.
    EXPECT_FALSE(tokens.revoke(second.substr(0, service::AppTokens::kSelectorSize)));

    // Nothing stored would let a token be made again from the database.
    const auto stored = database->read(
        [](service::SqlTransaction& tx) { return tx.run("SELECT selector, verifier_hash FROM app_tokens"); });
    for (const auto& row : stored)
        for (const std::string& t : {token, second, other}) {
            // Each stored hash is held against all three tokens, including the revoked one.
            EXPECT_EQ(row.text(1).find(t), std::string::npos);
            EXPECT_NE(row.text(1), t);
        }
}

}  // namespace
