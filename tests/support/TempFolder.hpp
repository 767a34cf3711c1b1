#pragma once
// A fresh folder of its own under the system's temporary folder for one test, removed with
// everything in it when the test is done.

#include <filesystem>
#include <string_view>

namespace testsupport {

class TempFolder {
public:
    // The folder is named `prefix` and a unique ending, so a left-over one says which test it
    // came from. Throws std::system_error when it cannot be made.
    explicit TempFolder(std::string_view prefix);
    ~TempFolder();

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
