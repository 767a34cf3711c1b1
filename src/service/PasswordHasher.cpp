#include "service/PasswordHasher.hpp"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "service/Secrets.hpp"

namespace service {

class PasswordHasher::Turn {
public:
    explicit Turn(Turns& turns) : turns_(turns) { turns_.acquire(); }
    ~Turn() { turns_.release(); }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

private:
    Turns& turns_;
};

PasswordHasher::PasswordHasher(Cost cost)
    : cost_(cost),
      turns_(std::make_unique<Turns>(std::clamp<std::ptrdiff_t>(std::thread::hardware_concurrency(), 1, 4096))) {
    Secrets::initialize();
    if (cost.passes < crypto_pwhash_OPSLIMIT_MIN || cost.memoryBytes < crypto_pwhash_MEMLIMIT_MIN)
        throw std::invalid_argument("argon2id cost below libsodium's minimum");
    decoy_ = hash(Secrets::randomHex(16));
}

std::string PasswordHasher::hash(std::string_view secret) const {
    char out[crypto_pwhash_STRBYTES];
    const Turn turn(*turns_);
    if (crypto_pwhash_str_alg(out, secret.data(), secret.size(), cost_.passes, cost_.memoryBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("not enough memory for an argon2id hash");
    return out;
}

bool PasswordHasher::verify(std::string_view stored, std::string_view secret) const {
    // The library reads the stored text up to its terminating zero.
    const std::string terminated(stored);
    const Turn turn(*turns_);
    return crypto_pwhash_str_verify(terminated.c_str(), secret.data(), secret.size()) == 0;
}

bool PasswordHasher::needsRehash(std::string_view stored) const {
    const std::string terminated(stored);
    return crypto_pwhash_str_needs_rehash(terminated.c_str(), cost_.passes, cost_.memoryBytes) != 0;
}

void PasswordHasher::verifyNothing(std::string_view secret) const { verify(decoy_, secret); }

}  // namespace service
