// The pages' templates and texts: the language a browser asks for, and texts that leave a
// line out refused at start rather than shown blank.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "service/GuardianPages.hpp"
#include "support/TempFolder.hpp"

namespace {

// Weight goes before order: in "nah;q=0.9, es;q=0.95" the later es wins. A region is dropped to
// find a match, so es-MX gives es, and a language the pages lack is passed over, so "de-DE,
// fr;q=0.5, en;q=0.4" gives fr. A weight of 0 rules a language out, and English is used when
// nothing is left.
TEST(GuardianPages, TheLanguageIsTheBrowsersFirstChoiceThePagesHave) {
    const service::GuardianPages pages(FS_SERVICE_PAGES_DIR);
    const struct {
        const char* header;
        const char* language;
    } cases[] = {
        {"", "en"},
        {"es-MX,es;q=0.9,en;q=0.8", "es"},
        {"de-DE, fr;q=0.5, en;q=0.4", "fr"},
        {"en;q=0.4, pt-BR;q=0.6", "pt"},
        {"tzh", "tzh"},
        {"nah;q=0.9, es;q=0.95", "es"},
        {"en;q=0, pt", "pt"},
        {"fr;q=0, de", "en"},
        {"ES", "es"},
        {"*", "en"},
        {"nah;q=1.5", "nah"},
        {";;,,q=", "en"},
    };
    for (const auto& c : cases) EXPECT_EQ(pages.language(c.header), c.language) << c.header;

    const std::string spanish = pages.render("signin", {}, "es");
    EXPECT_NE(spanish.find("<html lang=\"es\">"), std::string::npos);
    EXPECT_NE(spanish.find("Entrar"), std::string::npos);
    for (const char* language : {"en", "es", "pt", "fr", "tzh", "nah"})
        EXPECT_FALSE(pages.text(language, "erase_warning").empty()) << language;
}

// Each case spoils one file in a full copy of the shipped pages, so the refusal comes from that
// file alone.
TEST(GuardianPages, TextsOrTemplatesThatCannotServeEveryPageAreRefused) {
    const testsupport::TempFolder folder("guardian-pages-test");
    // The old copy is removed first, or the file spoiled by the previous case would still be in
    // the way. The stream closes within its statement, so the text is written before the path is
    // returned.
    const auto copyWith = [&](const std::string& file, const std::string& text) {
        const std::filesystem::path pagesCopy = folder.path() / "pages";
        std::filesystem::remove_all(pagesCopy);
        std::filesystem::copy(FS_SERVICE_PAGES_DIR, pagesCopy, std::filesystem::copy_options::recursive);
        std::ofstream(pagesCopy / file) << text;
        return pagesCopy;
    };
    // In the first case es lacks the line "b" that en has; in the last a section is opened and
    // never closed.
    const struct {
        const char* name;
        const char* file;
        const char* text;
    } cases[] = {
        {"a language without a line", "texts.json", R"({"en": {"a": "1", "b": "2"}, "es": {"a": "1"}})"},
        {"no English", "texts.json", R"({"es": {"a": "1"}})"},
        {"a line that is no text", "texts.json", R"({"en": {"a": 1}})"},
        {"broken JSON", "texts.json", R"({"en": )"},
        {"a broken template", "home.mustache", "{{#children}}"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(service::GuardianPages{copyWith(c.file, c.text)}, std::runtime_error) << c.name;
}

}  // namespace
