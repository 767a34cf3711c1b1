/*
 * Gives the fuzz targets one process-wide host on a temporary folder, ways to empty and fill that
 * folder, and a failure exit that prints the input. The folder and host come into being together
 * the first time a function here needs them, and later calls share them. On a normal exit the
 * destructor removes the folder; on a failed check `fail` must do it, using the path noted in
 * `madeFolder`.
 */
#include "FuzzSupport.hpp"

#include <boost/core/demangle.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "host/Files.hpp"
#include "host/Host.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace fuzz {

namespace {

std::filesystem::path madeFolder;  // once there is one

std::filesystem::path makeDataFolder() {
    std::error_code error;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, error)) base = std::filesystem::temp_directory_path();
    // mkdtemp overwrites the six X characters in place, so `pattern` must be a writable string and
    // afterwards holds the real folder's name.
    std::string pattern = (base / "fraction-shake-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("fuzz: no data folder");
        std::abort();
    }
    madeFolder = pattern;
    return pattern;
}

struct Run {
    // Declared before `headless` because members are initialized in that order and the host's
    // options take this path.
    std::filesystem::path folder = makeDataFolder();
    host::headless::HeadlessHost headless{host::HostOptions{.dataFolder = folder, .echoLog = false}};
    ~Run() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
};

Run& run() {
    static Run instance;
    return instance;
}

}  // namespace

void fail(std::string_view what, std::string_view input) {
    std::fprintf(stderr, "\n== fuzz check failed: %.*s\n== input (%zu bytes): \"", static_cast<int>(what.size()),
                 what.data(), input.size());
    for (const char c : input.substr(0, 2000)) {
        // Without the unsigned cast a byte such as 0xC3 could be negative and print as \xFFFFFFC3
        // instead of \xC3.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02X", byte);
    }
    std::fprintf(stderr, "%s\"\n", input.size() > 2000 ? "..." : "");
    std::error_code error;
    // Empty when a check fails before a target has used the folder.
    if (!madeFolder.empty()) std::filesystem::remove_all(madeFolder, error);  // abort() runs no destructor
    std::abort();
}

host::Files& dataFiles() { return run().headless.host().files(); }

void clearDataFolder() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(run().folder, error))
        std::filesystem::remove_all(entry.path(), error);
}

void putDataFile(std::string_view name, std::string_view text) {
    std::ofstream out(run().folder / name, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) fail("fuzz: cannot write the data file " + std::string(name), text);
}

std::string typeName(const char* mangled) { return boost::core::demangle(mangled); }

}  // namespace fuzz
