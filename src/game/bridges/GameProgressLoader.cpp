#include "game/bridges/GameProgressLoader.hpp"

#include "companion/utils/OrvexSerialization.hpp"
#include "game/core/GameManager.hpp"
#include "game/languages/ReadLanguage.hpp"
#include "host/Element.hpp"

using Orvex::Framework::Utils::JsonValue;
using Orvex::Framework::Utils::OrvexSerialization;

GameProgressLoader::Loaded GameProgressLoader::Apply(host::Element& gameManager,
                                                     const std::string& serializedGameProgress) {
    Loaded loaded;
    try {
        // The reader forgives JSON that is no object ("42"); a progress record is one.
        const bool isRecord = !serializedGameProgress.empty() &&
                              OrvexSerialization::parse(serializedGameProgress).kind == JsonValue::Kind::Object;
        if (auto read = isRecord ? OrvexSerialization::FromJson<GameProgress>(serializedGameProgress) : std::nullopt) {
            loaded.progress = std::move(*read);
            loaded.languageApplied = true;
        }
    } catch (const OrvexSerialization::Error&) {
        // Unreadable progress counts as none.
    }
    if (auto* language = loaded.languageApplied ? gameManager.get<ReadLanguage>() : nullptr)
        language->SelectedLanguage(loaded.progress.SelectedLanguage);
    if (auto* manager = gameManager.get<GameManager>()) manager->BestScore(loaded.progress.BestScore);
    return loaded;
}
