#pragma once
// Passwords and security answers, kept only as argon2id hashes (libsodium's crypto_pwhash):
// each with its own salt and its cost written inside it, so a stronger cost applies to new
// hashes at once and to old ones at their next successful use.
//
// Each hash takes its memory cost while it runs, and more hashes at once than the machine has
// cores only share them: the rest wait their turn, so a crowd of logins costs at most a core's
// count of that memory.

#include <cstddef>
#include <memory>
#include <semaphore>
#include <string>
#include <string_view>

namespace service {

class PasswordHasher {
public:
    struct Cost {
        unsigned long long passes;
        std::size_t memoryBytes;
    };
    // The current guidance for password storage: 19 MiB and two passes.
    static constexpr Cost kStandard{2, std::size_t{19} << 20};

    // Throws std::invalid_argument for a cost libsodium refuses.
    explicit PasswordHasher(Cost cost = kStandard);

    std::string hash(std::string_view secret) const;
    bool verify(std::string_view stored, std::string_view secret) const;
    // A hash made at another cost than this one's.
    bool needsRehash(std::string_view stored) const;
    // Takes as long as a verify: for a user name nobody has, so the answer's time tells nothing.
    void verifyNothing(std::string_view secret) const;

private:
    using Turns = std::counting_semaphore<4096>;
    class Turn;

    Cost cost_;
    std::unique_ptr<Turns> turns_;
    std::string decoy_;
};

}  // namespace service
