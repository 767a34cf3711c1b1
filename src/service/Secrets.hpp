#pragma once
// Random values and digests from libsodium, for tokens, ids and the sessions' identities.

#include <cstdint>
#include <string>
#include <string_view>

namespace service {

class Secrets {
public:
    // Once before any other use; safe to call again. Throws std::runtime_error when the
    // library cannot start (no source of randomness).
    static void initialize();

    // BLAKE2b of 32 bytes, as 64 lowercase hexadecimal digits.
    static std::string digest(std::string_view text);
    // `bytes` random bytes as lowercase hexadecimal digits.
    static std::string randomHex(std::size_t bytes);
    // A player's id: random, at least ten digits, exact in a double (as JSON readers keep numbers).
    static std::int64_t randomId();
    // Equal texts, in a time that depends on their length only.
    static bool sameInConstantTime(std::string_view a, std::string_view b);
};

}  // namespace service
