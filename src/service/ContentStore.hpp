#pragma once
// The content in use, shared by the requests running; a reload replaces it whole, or keeps it
// when the folder cannot be read.

#include <filesystem>
#include <memory>
#include <mutex>

#include "service/Content.hpp"

namespace service {

class ContentStore {
public:
    explicit ContentStore(std::filesystem::path folder);  // throws ContentError

    std::shared_ptr<const Content> current() const;
    void reload();  // throws ContentError, keeping what was there

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    std::shared_ptr<const Content> current_;
};

}  // namespace service
