// Passwords and answers kept as argon2id hashes, in libsodium's text form both ways.

#include <gtest/gtest.h>
#include <sodium.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "service/PasswordHasher.hpp"
#include "service/support/ServiceFixture.hpp"

namespace {

using service::PasswordHasher;

constexpr const char* kSecret = "sésamo 🦕";

std::string libsodiumHash(std::string_view secret, PasswordHasher::Cost cost) {
    char out[crypto_pwhash_STRBYTES];
    EXPECT_EQ(crypto_pwhash_str_alg(out, secret.data(), secret.size(), cost.passes, cost.memoryBytes,
                                    crypto_pwhash_ALG_ARGON2ID13),
              0);
    return out;
}

bool libsodiumVerifies(const std::string& stored, std::string_view secret) {
    return crypto_pwhash_str_verify(stored.c_str(), secret.data(), secret.size()) == 0;
}

TEST(PasswordHasher, StoresArgon2idAtTheStandardCostWithASaltOfItsOwn) {
    const PasswordHasher hasher;
    const std::string hash = hasher.hash(kSecret);
    EXPECT_EQ(hash.rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u) << hash;
    EXPECT_NE(hasher.hash(kSecret), hash);
    EXPECT_TRUE(hasher.verify(hash, kSecret));
    EXPECT_FALSE(hasher.verify(hash, "sesamo 🦕"));
    EXPECT_FALSE(hasher.needsRehash(hash));
    // A hash of a weaker cost is found out, to be made again at the next login.
    EXPECT_TRUE(hasher.needsRehash(PasswordHasher(servicetest::kQuickHash).hash(kSecret)));
}

// Accounts made before keep logging in, and a hash made here reads as libsodium's own.
TEST(PasswordHasher, ReadsAndWritesLibsodiumsHashes) {
    const PasswordHasher quick(servicetest::kQuickHash);
    for (const PasswordHasher::Cost cost : {servicetest::kQuickHash, PasswordHasher::kStandard}) {
        const std::string made = libsodiumHash(kSecret, cost);
        EXPECT_TRUE(quick.verify(made, kSecret)) << made;
        EXPECT_FALSE(quick.verify(made, "sésamo")) << made;
    }
    for (const std::string& secret : {std::string(kSecret), std::string(), std::string(2000, 'x')}) {
        const std::string made = quick.hash(secret);
        EXPECT_TRUE(libsodiumVerifies(made, secret)) << made;
        EXPECT_FALSE(libsodiumVerifies(made, secret + "!")) << made;
        EXPECT_TRUE(quick.verify(made, secret)) << made;
    }
    // After a hash of a greater cost than its own, the hasher's memory still serves its own.
    EXPECT_TRUE(quick.verify(quick.hash("luna"), "luna"));
}

TEST(PasswordHasher, RefusesTextsThatAreNoArgon2idHash) {
    const PasswordHasher hasher(servicetest::kQuickHash);
    const std::string good = hasher.hash(kSecret);
    ASSERT_TRUE(hasher.verify(good, kSecret));
    const std::size_t salt = good.find("$", good.find("p=1")), hash = good.rfind('$');
    const std::string cases[] = {
        "",
        "not a hash",
        "$argon2id$v=19$",
        good.substr(0, hash),                                    // no hash
        good.substr(0, hash + 1),                                // an empty hash
        good + "=",                                              // padding libsodium never writes
        good + "$",                                              // a part too many
        good.substr(0, salt + 1) + "!" + good.substr(salt + 2),  // not base64
        "$argon2i$" + good.substr(10),                           // another variant
        "$argon2id$v=16$" + good.substr(15),                     // another version
        std::string(good).replace(good.find("m=8"), 3, "m=+8"),  // not plain digits
        std::string(good).replace(good.find("m=8"), 3, "m=99999999999"),
        std::string(good).replace(good.find("t=1"), 3, "t="),
        std::string(good).replace(good.find("p=1"), 3, "p=0"),
        std::string(good).replace(good.find("m=8"), 3, "m=9"),  // a cost of another hash
    };
    for (const std::string& text : cases) EXPECT_FALSE(hasher.verify(text, kSecret)) << text;
}

// The hashes running at once each have memory of their own.
TEST(PasswordHasher, VerifiesOnManyThreadsAtOnce) {
    const PasswordHasher hasher(servicetest::kQuickHash);
    std::vector<std::string> stored;
    for (int i = 0; i < 8; ++i) stored.push_back(hasher.hash("clave" + std::to_string(i)));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                const int i = (t + round) % 8;
                if (!hasher.verify(stored[i], "clave" + std::to_string(i))) ++wrong;
                if (hasher.verify(stored[i], "clave" + std::to_string(i + 1))) ++wrong;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
