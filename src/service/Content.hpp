#pragma once
// What the service tells the games, from a content folder of ours (service/content/): one JSON
// file, content.json, and the terms and privacy notice as Markdown files in Spanish (shown in
// every language but English and French), English and French. Read whole at start and again
// on request; a folder that cannot be read whole is refused, never half taken.
//
// content.json:
//   "questions": the security questions, in the order of the registration panel's own texts
//     (at most four): {"id", "question", "status" ("1" in use), "choices": the answers offered
//     when the account recovers by that question}
//   "terms", "privacy": {"others", "en", "fr"}: the Markdown files' names
//   "recovery": {"first_year", "youngest_age", "oldest_age"}: the lists of the second method
//   "apps": the maker's apps, as /appinfo answers them; an app whose id is a game's id is that
//     game, and its latest version and store link per platform are what the version check tells

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "companion/protocol/ZemAppProtocol.hpp"

namespace service {

struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Content {
public:
    using Records = Orvex::Framework::Managers::ZemAppProtocol;

    struct Question {
        std::string id;
        std::string question;
        bool inUse = false;
        std::vector<std::string> choices;
    };

    // A text in the client's three variants.
    struct Variants {
        std::string others;
        std::string en;
        std::string fr;
    };

    static constexpr std::string_view kFileName = "content.json";
    static constexpr std::size_t kMostQuestions = 4;

    // Throws ContentError saying what is wrong.
    static Content load(const std::filesystem::path& folder);

    const std::vector<Question>& questions() const { return questions_; }
    // The questions in use, in order: what the recovery's first method offers.
    std::vector<const Question*> questionsInUse() const;
    const Question* question(std::string_view id) const;
    const Variants& terms() const { return terms_; }
    const Variants& privacy() const { return privacy_; }
    const std::vector<Records::AppData>& apps() const { return apps_; }
    const Records::AppData* app(std::string_view id) const;
    int firstYear() const { return firstYear_; }
    int youngestAge() const { return youngestAge_; }
    int oldestAge() const { return oldestAge_; }

private:
    std::vector<Question> questions_;
    Variants terms_;
    Variants privacy_;
    std::vector<Records::AppData> apps_;
    int firstYear_ = 0;
    int youngestAge_ = 0;
    int oldestAge_ = 0;
};

}  // namespace service
