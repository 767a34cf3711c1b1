/*
 * Builds a Content from a folder in one pass: the index file is parsed into plain records that
 * mirror its JSON, each part is checked, and what passes is moved or copied into the object
 * returned. Any failed check throws ContentError naming the file at fault, so a caller gets a
 * complete Content or none. The lookups afterwards search the loaded lists in file order and hand
 * out pointers into them, which stay good as long as that Content does.
 */
#include "service/Content.hpp"

#include <boost/describe.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "companion/protocol/JsonRecords.hpp"
#include "service/MarkdownText.hpp"
#include "service/TextFolding.hpp"

namespace service {

namespace {

using Orvex::Framework::Utils::JsonRecords;

// Mirrors one element of "questions"; the described member names are the JSON keys, so renaming a
// member changes the file format.
struct QuestionEntry {
    std::string id;
    std::string question;
    std::string status;
    std::vector<std::string> choices;
};
BOOST_DESCRIBE_STRUCT(QuestionEntry, (), (id, question, status, choices))

struct TextFiles {
    std::string others;
    std::string en;
    std::string fr;
};
BOOST_DESCRIBE_STRUCT(TextFiles, (), (others, en, fr))

struct RecoveryEntry {
    // Left at these zeros, the entry fails the checks in load, so recovery cannot be left out
    // unnoticed.
    int first_year = 0;
    int youngest_age = 0;
    int oldest_age = 0;
};
BOOST_DESCRIBE_STRUCT(RecoveryEntry, (), (first_year, youngest_age, oldest_age))

struct ContentFile {
    std::vector<QuestionEntry> questions;
    TextFiles terms;
    TextFiles privacy;
    RecoveryEntry recovery;
    std::vector<Content::Records::AppData> apps;
};
BOOST_DESCRIBE_STRUCT(ContentFile, (), (questions, terms, privacy, recovery, apps))

[[noreturn]] void refuse(const std::filesystem::path& file, const std::string& why) {
    throw ContentError(file.string() + ": " + why);
}

// Binary mode keeps the bytes as they are on disk, so the UTF-8 check judges the file itself and
// not a translated copy.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) refuse(file, "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) refuse(file, "cannot be read");
    std::string out = std::move(text).str();
    if (!TextFolding::isUtf8(out)) refuse(file, "is not UTF-8");
    return out;
}

// The returned list fills Variants by position, so its order must stay others, en, fr as that
// struct declares them.
Content::Variants variantsFrom(const std::filesystem::path& folder, const TextFiles& files,
                               const std::filesystem::path& index, std::string_view what) {
    if (files.others.empty() || files.en.empty() || files.fr.empty())
        refuse(index, std::string(what) + " needs its three files: others, en and fr");
    const auto plain = [&](const std::string& name) {
        std::string text = MarkdownText::plain(readText(folder / name));
        // Tested after the Markdown is turned into plain text, so a file whose content comes out
        // as nothing is refused too.
        if (text.empty()) refuse(folder / name, "is empty");
        return text;
    };
    return {plain(files.others), plain(files.en), plain(files.fr)};
}

}  // namespace

Content Content::load(const std::filesystem::path& folder) {
    const std::filesystem::path index = folder / kFileName;
    ContentFile file;
    try {
        const std::string text = readText(index);
        // The kind is looked at first so that, say, a top-level array gets a message of its own.
        // The ContentError thrown here is not a JsonRecords::Error, so it passes the handler below
        // unchanged.
        if (JsonRecords::parse(text).kind != Orvex::Framework::Utils::JsonValue::Kind::Object)
            refuse(index, "is not a JSON object");
        // A result without a value becomes an empty ContentFile, which the question count below
        // then refuses.
        file = JsonRecords::FromJson<ContentFile>(text).value_or(ContentFile{});
    } catch (const JsonRecords::Error& e) {
        refuse(index, e.what());
    }

    Content content;
    if (file.questions.empty() || file.questions.size() > kMostQuestions)
        refuse(index, "needs one to four security questions");
    std::set<std::string> ids;
    for (QuestionEntry& entry : file.questions) {
        // insert reports false for an id already in the set: with ids "1", "2", "1" the third
        // entry is refused.
        if (entry.id.empty() || entry.question.empty() || !ids.insert(entry.id).second)
            refuse(index, "every question needs an id of its own and a text");
        if (entry.status != "0" && entry.status != "1") refuse(index, "a question's status is \"0\" or \"1\"");
        if (std::any_of(entry.choices.begin(), entry.choices.end(),
                        [](const std::string& c) { return TextFolding::trimmed(c).empty(); }))
            refuse(index, "an answer offered for question " + entry.id + " is empty");
        // The choices are moved out of the entry, so the checks that read them have to come before
        // this.
        content.questions_.push_back({entry.id, entry.question, entry.status == "1", std::move(entry.choices)});
    }
    if (content.questionsInUse().empty()) refuse(index, "no security question is in use");

    const RecoveryEntry& recovery = file.recovery;
    // Equal ages pass (6 to 6), a reversed pair (12 to 6) does not.
    if (recovery.first_year < 2000 || recovery.youngest_age < 1 || recovery.oldest_age < recovery.youngest_age)
        refuse(index, "recovery needs a first_year from 2000 and youngest_age up to oldest_age");
    content.firstYear_ = recovery.first_year;
    content.youngestAge_ = recovery.youngest_age;
    content.oldestAge_ = recovery.oldest_age;

    content.terms_ = variantsFrom(folder, file.terms, index, "terms");
    content.privacy_ = variantsFrom(folder, file.privacy, index, "privacy");

    std::set<std::string> appIds;
    // An empty list of apps passes, unlike an empty list of questions.
    for (const Records::AppData& app : file.apps)
        if (app.id.empty() || !appIds.insert(app.id).second) refuse(index, "every app needs an id of its own");
    content.apps_ = std::move(file.apps);
    return content;
}

// The pointers lead into questions_, so whoever holds them must keep this Content alive, for
// instance through the shared_ptr it came from.
std::vector<const Content::Question*> Content::questionsInUse() const {
    std::vector<const Question*> out;
    for (const Question& q : questions_)
        if (q.inUse) out.push_back(&q);
    return out;
}

// Finds questions that are not in use as well; a caller that minds must look at inUse. An unknown
// id gives null.
const Content::Question* Content::question(std::string_view id) const {
    const auto found =
        std::find_if(questions_.begin(), questions_.end(), [&](const Question& q) { return q.id == id; });
    return found == questions_.end() ? nullptr : &*found;
}

const Content::Records::AppData* Content::app(std::string_view id) const {
    const auto found = std::find_if(apps_.begin(), apps_.end(), [&](const Records::AppData& a) { return a.id == id; });
    return found == apps_.end() ? nullptr : &*found;
}

}  // namespace service
