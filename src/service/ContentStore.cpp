/*
 * Hands out the current Content as a shared_ptr, so a request keeps the one it took while a reload
 * swaps in another.
 */
#include "service/ContentStore.hpp"

namespace service {

// folder_ is declared before current_, so it is already set when load reads it.
ContentStore::ContentStore(std::filesystem::path folder)
    : folder_(std::move(folder)), current_(std::make_shared<const Content>(Content::load(folder_))) {}

std::shared_ptr<const Content> ContentStore::current() const {
    const std::lock_guard lock(mutex_);
    return current_;
}

void ContentStore::reload() {
    // Loaded before the lock is taken: readers don't wait for the disk, and a throw leaves
    // current_ untouched.
    auto fresh = std::make_shared<const Content>(Content::load(folder_));
    const std::lock_guard lock(mutex_);
    current_ = std::move(fresh);
}

}  // namespace service
