#pragma once
// Passwords and security answers, kept only as argon2id hashes in libsodium's text form
// ("$argon2id$v=19$m=19456,t=2,p=1$salt$hash"): each with its own salt and its cost written
// inside it, so a stronger cost applies to new hashes at once and to old ones at their next
// successful use.
//
// libargon2, the algorithm's reference library, computes them into memory kept from one hash to
// the next. libsodium maps, faults in and unmaps its memory for every hash, and the threads of one
// process doing that at once wait for each other on the process's one lock of its address space:
// four logins at once got two cores' work done.
//
// Each hash takes its memory cost while it runs, and more hashes at once than the machine has
// cores only share them: the rest wait their turn, so a crowd of logins costs at most a core's
// count of that memory, kept while the crowd lasts; once no hash runs, one hash's memory stays.

#include <cstddef>
#include <memory>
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
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    std::string hash(std::string_view secret) const;
    // False for a text that is no argon2id hash of libsodium's form.
    bool verify(std::string_view stored, std::string_view secret) const;
    // A hash made at another cost than this one's.
    bool needsRehash(std::string_view stored) const;
    // Takes as long as a verify: for a user name nobody has, so the answer's time tells nothing.
    void verifyNothing(std::string_view secret) const;

private:
    class Turns;
    class Turn;

    Cost cost_;
    std::unique_ptr<Turns> turns_;
    std::string decoy_;
};

}  // namespace service
