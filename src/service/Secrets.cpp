/*
 * Draws random values and computes digests with libsodium, handing them out as hexadecimal text
 * or, for ids, as a whole number. It keeps no state of its own, but libsodium has to be
 * initialized before the rest is used.
 */
#include "service/Secrets.hpp"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace service {

namespace {

std::string hexOf(const unsigned char* bytes, std::size_t size) {
    // One char more than the digits, because sodium_bin2hex also writes a closing NUL, which
    // pop_back takes off again.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

}  // namespace

void Secrets::initialize() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

std::string Secrets::digest(std::string_view text) {
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr, 0);
    return hexOf(out, sizeof out);
}

std::string Secrets::randomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    randombytes_buf(buffer.data(), buffer.size());
    return hexOf(buffer.data(), buffer.size());
}

std::int64_t Secrets::randomId() {
    constexpr std::uint64_t kExactInDouble = (std::uint64_t{1} << 53) - 1;
    constexpr std::uint64_t kTenDigits = 1000000000;
    for (;;) {
        std::uint64_t value = 0;
        randombytes_buf(&value, sizeof value);
        value &= kExactInDouble;
        // A smaller value is drawn again rather than raised, so the ids in the range stay equally
        // likely.
        if (value >= kTenDigits) return static_cast<std::int64_t>(value);
    }
}

bool Secrets::sameInConstantTime(std::string_view a, std::string_view b) {
    // sodium_memcmp takes one length for both texts, so the sizes have to match before it reads
    // them.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace service
