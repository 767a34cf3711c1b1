#pragma once
// Makes a file that this process cannot open, for as long as the object lives: no permission
// bits, and, when the tests run as root, without root's power to read and write past them
// (dropped from this thread's effective capabilities, and given back at the end).

#include <filesystem>

namespace testsupport {

class UnopenableFile {
public:
    explicit UnopenableFile(std::filesystem::path path);
    ~UnopenableFile();  // the file's permissions and the thread's capabilities as they were

    UnopenableFile(const UnopenableFile&) = delete;
    UnopenableFile& operator=(const UnopenableFile&) = delete;

private:
    std::filesystem::path path_;
    std::filesystem::perms perms_;
    unsigned effective_ = 0;  // the first word of the effective capabilities before
};

}  // namespace testsupport
