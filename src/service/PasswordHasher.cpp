#include "service/PasswordHasher.hpp"

#include <argon2.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <semaphore>
#include <stdexcept>
#include <thread>
#include <vector>

#include "service/Secrets.hpp"

namespace service {

namespace {

using Memory = std::vector<std::uint8_t>;

constexpr std::string_view kPrefix = "$argon2id$v=19$";
constexpr std::size_t kHashBytes = 32;  // libsodium's, as every stored hash has it
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL_NO_PADDING;

// The memory of the hash running on this thread: libargon2 asks for it through a callback that
// carries nothing of its caller's.
thread_local Memory* running = nullptr;

int useRunning(std::uint8_t** memory, std::size_t bytes) {
    *memory = nullptr;  // libargon2 fails the hash without memory
    try {
        if (running->size() < bytes) {
            *running = Memory();
            running->resize(bytes);
        }
        *memory = running->data();
    } catch (const std::bad_alloc&) {
        return ARGON2_MEMORY_ALLOCATION_ERROR;
    }
    return ARGON2_OK;
}

// libargon2 has wiped it already: it stays for the next hash.
void keepRunning(std::uint8_t*, std::size_t) {}

// A stored hash's parts.
struct Stored {
    std::uint32_t memoryKib = 0;
    std::uint32_t passes = 0;
    std::uint32_t lanes = 0;
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> hash;
};

// "name=digits" up to `end` at the front of `text`, which loses them and `end`.
std::optional<std::uint32_t> takeNumber(std::string_view& text, std::string_view name, char end) {
    if (!text.starts_with(name) || text.size() <= name.size() || text[name.size()] != '=') return std::nullopt;
    text.remove_prefix(name.size() + 1);
    const std::size_t stop = text.find(end);
    if (stop == std::string_view::npos || stop == 0) return std::nullopt;
    std::uint32_t value = 0;
    const auto [last, error] = std::from_chars(text.data(), text.data() + stop, value);
    if (error != std::errc() || last != text.data() + stop) return std::nullopt;
    text.remove_prefix(stop + 1);
    return value;
}

std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
    std::vector<std::uint8_t> out(text.size() * 3 / 4 + 1);
    std::size_t size = 0;
    const char* end = nullptr;
    if (text.empty() ||
        sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &size, &end, kBase64) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    out.resize(size);
    return out;
}

std::string toBase64(const std::uint8_t* bytes, std::size_t size) {
    std::string out(sodium_base64_ENCODED_LEN(size, kBase64), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes, size, kBase64);
    out.resize(out.size() - 1);  // its terminating zero
    return out;
}

std::optional<Stored> read(std::string_view text) {
    if (!text.starts_with(kPrefix)) return std::nullopt;
    text.remove_prefix(kPrefix.size());
    const auto memory = takeNumber(text, "m", ',');
    const auto passes = takeNumber(text, "t", ',');
    const auto lanes = takeNumber(text, "p", '$');
    const std::size_t split = text.find('$');
    if (!memory || !passes || !lanes || split == std::string_view::npos) return std::nullopt;
    auto salt = fromBase64(text.substr(0, split)), hash = fromBase64(text.substr(split + 1));
    if (!salt || !hash) return std::nullopt;
    return Stored{*memory, *passes, *lanes, std::move(*salt), std::move(*hash)};
}

// Argon2id of `secret` into `out`, in the running memory.
bool compute(const Stored& cost, std::string_view secret, std::uint8_t* out, std::size_t outSize) {
    if (secret.size() > std::numeric_limits<std::uint32_t>::max()) return false;
    argon2_context context{};
    context.out = out;
    context.outlen = static_cast<std::uint32_t>(outSize);
    // Read only: the flags ask for no wiping of the password.
    context.pwd = reinterpret_cast<std::uint8_t*>(const_cast<char*>(secret.data()));
    context.pwdlen = static_cast<std::uint32_t>(secret.size());
    context.salt = const_cast<std::uint8_t*>(cost.salt.data());
    context.saltlen = static_cast<std::uint32_t>(cost.salt.size());
    context.t_cost = cost.passes;
    context.m_cost = cost.memoryKib;
    context.lanes = cost.lanes;
    context.threads = 1;
    context.version = ARGON2_VERSION_13;
    context.allocate_cbk = useRunning;
    context.free_cbk = keepRunning;
    context.flags = ARGON2_DEFAULT_FLAGS;
    return argon2id_ctx(&context) == ARGON2_OK;
}

}  // namespace

// The turns of the hashes, and the memory of those not running now. Once none runs, one hash's
// memory stays for the next and the rest goes back: a crowd's memory is kept while it lasts.
class PasswordHasher::Turns {
public:
    explicit Turns(std::ptrdiff_t count) : free_(count) {}

    std::counting_semaphore<4096>& free() { return free_; }

    Memory take() {
        const std::lock_guard lock(mutex_);
        ++running_;
        if (kept_.empty()) return {};
        Memory out = std::move(kept_.back());
        kept_.pop_back();
        return out;
    }

    void giveBack(Memory memory, bool keep) {
        std::vector<Memory> spare;  // let go of after the lock, which others' turns wait for
        const std::lock_guard lock(mutex_);
        if (keep) kept_.push_back(std::move(memory));
        if (--running_ == 0 && kept_.size() > 1) {
            spare.assign(std::make_move_iterator(kept_.begin() + 1), std::make_move_iterator(kept_.end()));
            kept_.resize(1);
        }
    }

private:
    std::counting_semaphore<4096> free_;
    std::mutex mutex_;
    std::vector<Memory> kept_;
    int running_ = 0;
};

// A turn to hash on this thread, with its memory. A hash stored at a greater cost than this
// hasher's gives its memory back at the end: the next one would not need it.
class PasswordHasher::Turn {
public:
    Turn(Turns& turns, std::size_t keptBytes) : turns_(turns), keptBytes_(keptBytes) {
        turns_.free().acquire();
        memory_ = turns_.take();
        running = &memory_;
    }
    ~Turn() {
        running = nullptr;
        const bool keep = memory_.size() <= keptBytes_;
        turns_.giveBack(std::move(memory_), keep);
        turns_.free().release();
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

private:
    Turns& turns_;
    std::size_t keptBytes_;
    Memory memory_;
};

PasswordHasher::PasswordHasher(Cost cost)
    : cost_(cost),
      turns_(std::make_unique<Turns>(std::clamp<std::ptrdiff_t>(std::thread::hardware_concurrency(), 1, 4096))) {
    Secrets::initialize();
    if (cost.passes < crypto_pwhash_OPSLIMIT_MIN || cost.passes > crypto_pwhash_OPSLIMIT_MAX ||
        cost.memoryBytes < crypto_pwhash_MEMLIMIT_MIN || cost.memoryBytes > crypto_pwhash_MEMLIMIT_MAX)
        throw std::invalid_argument("argon2id cost outside libsodium's bounds");
    decoy_ = hash(Secrets::randomHex(16));
}

PasswordHasher::~PasswordHasher() = default;

std::string PasswordHasher::hash(std::string_view secret) const {
    // libsodium's own: memory in whole KiB, one lane, a salt of its size.
    Stored made{static_cast<std::uint32_t>(cost_.memoryBytes / 1024),
                static_cast<std::uint32_t>(cost_.passes),
                1,
                std::vector<std::uint8_t>(crypto_pwhash_SALTBYTES),
                {}};
    randombytes_buf(made.salt.data(), made.salt.size());
    std::array<std::uint8_t, kHashBytes> out{};
    {
        const Turn turn(*turns_, cost_.memoryBytes);
        if (!compute(made, secret, out.data(), out.size()))
            throw std::runtime_error("not enough memory for an argon2id hash");
    }
    return std::string(kPrefix) + "m=" + std::to_string(made.memoryKib) + ",t=" + std::to_string(made.passes) +
           ",p=1$" + toBase64(made.salt.data(), made.salt.size()) + "$" + toBase64(out.data(), out.size());
}

bool PasswordHasher::verify(std::string_view stored, std::string_view secret) const {
    const std::optional<Stored> found = read(stored);
    if (!found) return false;
    std::vector<std::uint8_t> out(found->hash.size());
    const Turn turn(*turns_, cost_.memoryBytes);
    return compute(*found, secret, out.data(), out.size()) &&
           sodium_memcmp(out.data(), found->hash.data(), out.size()) == 0;
}

bool PasswordHasher::needsRehash(std::string_view stored) const {
    const std::string terminated(stored);
    return crypto_pwhash_str_needs_rehash(terminated.c_str(), cost_.passes, cost_.memoryBytes) != 0;
}

void PasswordHasher::verifyNothing(std::string_view secret) const { verify(decoy_, secret); }

}  // namespace service
