/*
 * Reads a progress text into a record and hands its language and best score to whichever receivers
 * the element carries.
 */
#include "game/bridges/GameProgressLoader.hpp"

#include "companion/utils/OrvexSerialization.hpp"
#include "game/core/GameManager.hpp"
#include "game/languages/ReadLanguage.hpp"
#include "host/Element.hpp"

using Orvex::Framework::Utils::OrvexSerialization;

GameProgressLoader::Loaded GameProgressLoader::Apply(host::Element& gameManager,
                                                     const std::string& serializedGameProgress) {
    Loaded loaded;
    // Unreadable progress counts as none.
    if (auto read = OrvexSerialization::TryFromJson<GameProgress>(serializedGameProgress, {.objectOnly = true})) {
        loaded.progress = std::move(*read);
        loaded.languageApplied = true;
    }
    // Without a readable record the language loader is left alone.
    if (auto* language = loaded.languageApplied ? gameManager.get<ReadLanguage>() : nullptr)
        language->SelectedLanguage(loaded.progress.SelectedLanguage);
    // The score is handed over in either case; without a record it is the default one.
    if (auto* manager = gameManager.get<GameManager>()) manager->BestScore(loaded.progress.BestScore);
    return loaded;
}
