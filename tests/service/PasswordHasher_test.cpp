// Passwords and answers kept as argon2id hashes.

#include <gtest/gtest.h>

#include <string>

#include "service/PasswordHasher.hpp"
#include "service/support/ServiceFixture.hpp"

namespace {

using service::PasswordHasher;

TEST(PasswordHasher, StoresArgon2idAtTheStandardCostWithASaltOfItsOwn) {
    const PasswordHasher hasher;
    const std::string hash = hasher.hash("sésamo 🦕");
    EXPECT_EQ(hash.rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u) << hash;
    EXPECT_NE(hasher.hash("sésamo 🦕"), hash);
    EXPECT_TRUE(hasher.verify(hash, "sésamo 🦕"));
    EXPECT_FALSE(hasher.verify(hash, "sesamo 🦕"));
    EXPECT_FALSE(hasher.verify("not a hash", "sésamo 🦕"));
    EXPECT_FALSE(hasher.needsRehash(hash));
    // A hash of a weaker cost is found out, to be made again at the next login.
    EXPECT_TRUE(hasher.needsRehash(PasswordHasher(servicetest::kQuickHash).hash("sésamo 🦕")));
}

}  // namespace
