/*
 * Checks what Platform reports about the system, how it derives a language from a locale name, and
 * which addresses it agrees to open. Locale and opener tests change environment variables through
 * a fixture that restores them afterwards. Address rules are tried with a callback in place of the
 * opener; starting a real process is tried with a script placed on PATH.
 */
#include "host/Platform.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "host/Files.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using host::Platform;
using host::PlatformKind;

// Saves the variables a test changes and puts them back, so cases do not leak into each other.
class EnvironmentTest : public testing::Test {
protected:
    // An entry without a value means the variable was not set before, so it is removed and not set
    // to an empty string.
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void set(const std::string& name, const char* value) {
        // Saves on the first change only. Tests set the same variable several times, and a later
        // save would record a test's own value as the original.
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name.c_str());
            // Copied into a string at once, because the pointer from getenv may not survive the
            // setenv below.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(PlatformTest, DescribesTheBuildAndTheSystem) {
    Platform platform;
#if defined(__linux__) && !defined(__ANDROID__)
    EXPECT_EQ(Platform::current(), PlatformKind::LinuxDesktop);
#endif
    EXPECT_EQ(platform.kind(), Platform::current());
    // Replaces the kind for this object, so code can be run as if on another platform.
    platform.setKind(PlatformKind::Editor);
    EXPECT_EQ(platform.kind(), PlatformKind::Editor);

    EXPECT_TRUE(std::regex_match(platform.versionText(), std::regex(R"(\d+\.\d+\.\d+)"))) << platform.versionText();

    utsname names{};
    ASSERT_EQ(::uname(&names), 0);
    const std::string kernel = std::string(names.sysname) + " " + names.release + " " + names.machine;
    // Compares the beginning only, so further text may follow the kernel's name, release and
    // machine.
    EXPECT_TRUE(platform.osDescription().starts_with(kernel)) << platform.osDescription();
}

// The parser is given text and not a path, so the cases need no files. They cover double, single
// and missing quotes, a Windows line ending and backslash escapes; a commented line or a missing
// key gives an empty name.
TEST(PlatformTest, ReadsThePrettyNameOfAnOsReleaseFile) {
    struct Case {
        const char* text;
        const char* name;
    };
    const Case cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME=Alpine", "Alpine"},
        {"PRETTY_NAME='Single Quoted'\r\n", "Single Quoted"},
        {"PRETTY_NAME=\"A \\\"quoted\\\" \\$name\\\\\"", "A \"quoted\" $name\\"},
        {"# PRETTY_NAME=\"Commented\"\nNAME=Other\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Platform::prettyNameOf(c.text), c.name);
    }
}

// The culture is the part before _, . or @, in lower case, so ES_es gives es. It is kept even when
// the language is unknown, as with xx_YY, but C, POSIX, "english" and "e1" give none. Different
// codes can share a language: nah, nhe and ncl are all Nahuatl.
TEST(PlatformTest, TellsTheLanguageAndCultureOfALocaleName) {
    struct Case {
        const char* locale;
        const char* language;
        const char* culture;
    };
    const Case cases[] = {
        {"es_MX.UTF-8", "Spanish", "es"},
        {"pt_BR", "Portuguese", "pt"},
        {"fr_CA.UTF-8@euro", "French", "fr"},
        {"de_DE@euro", "German", "de"},
        {"en", "English", "en"},
        {"it_IT.ISO-8859-1", "Italian", "it"},
        {"ES_es", "Spanish", "es"},
        {"zh_CN.GB18030", "Chinese", "zh"},
        {"tzh_MX", "Tzeltal", "tzh"},
        {"nah", "Nahuatl", "nah"},
        {"nhe_MX.UTF-8", "Nahuatl", "nhe"},
        {"ncl_MX", "Nahuatl", "ncl"},
        {"xx_YY", "Unknown", "xx"},
        {"C", "Unknown", ""},
        {"C.UTF-8", "Unknown", ""},
        {"POSIX", "Unknown", ""},
        {"", "Unknown", ""},
        {"english", "Unknown", ""},
        {"e1_US", "Unknown", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        Platform platform;
        platform.setLocaleName(c.locale);
        EXPECT_EQ(platform.systemLanguage(), c.language);
        EXPECT_EQ(platform.systemCulture(), c.culture);
    }
}

using PlatformLocaleTest = EnvironmentTest;

// LC_ALL comes before LC_MESSAGES, and that before LANG. A null in the table means unset, and an
// empty value is passed over as well. C is a real setting, though: it ends the search, so the
// language is Unknown even with a Spanish LANG.
TEST_F(PlatformLocaleTest, TakesTheFirstSetLocaleVariable) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
    };
    const Case cases[] = {
        {nullptr, nullptr, "es_MX.UTF-8", "Spanish"},
        {nullptr, "fr_FR.UTF-8", "es_MX.UTF-8", "French"},
        {"pt_BR.UTF-8", "fr_FR.UTF-8", "es_MX.UTF-8", "Portuguese"},
        {"", "", "de_DE.UTF-8", "German"},
        {"C", nullptr, "es_MX.UTF-8", "Unknown"},
        {nullptr, nullptr, nullptr, "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-")
                                        << " " << (c.lang ? c.lang : "-"));
        set("LC_ALL", c.lcAll);
        set("LC_MESSAGES", c.lcMessages);
        set("LANG", c.lang);
        EXPECT_EQ(Platform().systemLanguage(), c.language);
    }

    set("LC_ALL", "fr_FR.UTF-8");
    Platform overridden;
    // A name set by hand wins over the environment, which still says French here.
    overridden.setLocaleName("tzh_MX");
    EXPECT_EQ(overridden.systemLanguage(), "Tzeltal");
    EXPECT_EQ(overridden.systemCulture(), "tzh");
}

TEST(PlatformUrlTest, OpensOnlyWebAddressesAndPassesThemUnchanged) {
    Platform platform;
    std::vector<std::string> opened;
    // Records instead of opening, so the test can tell both that refused addresses never get this
    // far and that accepted ones arrive unaltered.
    platform.setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });

    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-https://example.com", "--help", "",
                            "https://", "http:/example.com", "ftp://example.com/", " https://example.com",
                            "https://example.com/a b", "https://example.com/\n--version", "https://example.com/\x7F"}) {
        SCOPED_TRACE(testing::PrintToString(url));
        EXPECT_FALSE(platform.openUrl(url));
    }
    EXPECT_TRUE(opened.empty());

    // The scheme may be in capitals, and characters special to a shell are allowed and must not be
    // escaped or removed.
    const std::vector<std::string> accepted{"https://play.example.com/store?id=fraction.shake&lang=es#top",
                                            "http://127.0.0.1:8080/", "HTTPS://Example.com/$(x);`y`'\"|"};
    for (const auto& url : accepted) EXPECT_TRUE(platform.openUrl(url)) << url;
    EXPECT_EQ(opened, accepted);

    // The opener's own answer is passed on as the result.
    platform.setUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(platform.openUrl("https://example.com/"));
}

// No desktop here, so a stand-in xdg-open on PATH records what it was started with.
class PlatformSystemOpenerTest : public EnvironmentTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_directory(folder_));
        fs::create_directory(folder_ / "bin");
    }

    // The script writes its argument count and first argument to a .part file and then renames it,
    // so the waiting test cannot read a half-written record.
    void installOpener() {
        const auto script = folder_ / "bin" / "xdg-open";
        const auto out = (folder_ / "opened").string();
        // The unnamed stream is closed at the end of this statement, so the script is complete on
        // disk before it is made executable and run.
        std::ofstream(script) << "#!/bin/sh\n"
                              << "printf '%s\\n%s' \"$#\" \"$1\" > '" << out << ".part' && mv '" << out << ".part' '"
                              << out << "'\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    // The opener runs on its own; wait for its record (it fails the test if it never comes).
    std::optional<std::string> waitForRecord() const {
        // A thousand tries 10 ms apart, so it gives up after ten seconds or a little more.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            if (auto text = host::Files::readFile(folder_ / "opened")) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

    // Must stay above folder_, which is initialised from it.
    testsupport::TempFolder temp_{"fs-platform"};
    fs::path folder_ = temp_.path();
};

TEST_F(PlatformSystemOpenerTest, StartsXdgOpenWithTheAddressAsOneArgumentAndNoShell) {
    installOpener();
    const char* path = std::getenv("PATH");
    set("PATH", ((folder_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")).c_str());
    const auto marker = folder_ / "shell-ran";
    // A shell would run the touch and create the marker. ${IFS} stands in for the space, which
    // openUrl would refuse.
    const std::string url = "https://example.com/?q=$(touch${IFS}" + marker.string() + ")&b=`id`;x";

    ASSERT_TRUE(Platform().openUrl(url));
    // The leading 1 is the argument count: the address arrived whole, not split at & or ;.
    EXPECT_EQ(waitForRecord(), "1\n" + url) << "the opener never ran";
    EXPECT_FALSE(fs::exists(marker));
}

// PATH holds nothing but the empty bin folder, so no opener can be found, and that has to show in
// the result.
TEST_F(PlatformSystemOpenerTest, FailsWhenTheSystemHasNoOpener) {
    set("PATH", (folder_ / "bin").c_str());
    EXPECT_FALSE(Platform().openUrl("https://example.com/"));
}

}  // namespace
