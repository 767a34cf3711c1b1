#include "support/UnopenableFile.hpp"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace {

struct Capabilities {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

Capabilities current() {
    Capabilities caps;
    if (::syscall(SYS_capget, &caps.header, caps.data) != 0) throw std::runtime_error("capget failed");
    return caps;
}

void setEffective(unsigned effective) {
    Capabilities caps = current();
    caps.data[0].effective = effective;
    if (::syscall(SYS_capset, &caps.header, caps.data) != 0) throw std::runtime_error("capset failed");
}

constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

}  // namespace

UnopenableFile::UnopenableFile(std::filesystem::path path) : path_(std::move(path)) {
    perms_ = std::filesystem::status(path_).permissions();
    std::filesystem::permissions(path_, std::filesystem::perms::none);
    effective_ = current().data[0].effective;
    if (effective_ & kOverrides) setEffective(effective_ & ~kOverrides);
}

UnopenableFile::~UnopenableFile() {
    if (effective_ & kOverrides) setEffective(effective_);
    std::error_code ignored;
    std::filesystem::permissions(path_, perms_, ignored);
}

}  // namespace testsupport
