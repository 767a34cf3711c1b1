// The game's own records: a language file, the saved progress, the availability file and a
// level's statistics.

#include "FuzzSupport.hpp"
#include "game/core/DataBD.hpp"
#include "game/core/GameProgress.hpp"
#include "game/core/LanguageManager.hpp"
#include "game/languages/AvailableLanguage.hpp"
#include "game/languages/ReadLanguage.hpp"

using Orvex::Framework::Utils::OrvexSerialization;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::textOf(data, size);
    fuzz::checkRecords<GameProgress, _AvailableLanguages, DataBD>(input);

    // The language loader takes a file whole or leaves its texts as they were.
    ReadLanguage loader;
    loader.LanguageRead.Language = "before";
    const auto file = fuzz::checkRecord<LanguageManager>(input);
    const bool taken = loader.deserializeTextData(std::string(input));
    fuzz::expect(taken == file.has_value(), "the loader and the reader disagree on a language file", input);
    fuzz::expect(OrvexSerialization::ToJson(loader.LanguageRead) ==
                     (taken ? OrvexSerialization::ToJson(*file)
                            : OrvexSerialization::ToJson(LanguageManager{.Language = "before"})),
                 "the loader kept other texts than the file's, or changed them for a refused one", input);
    return 0;
}
