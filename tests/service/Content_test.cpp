// The content folder: the shipped one is whole and sensible, a broken one is refused with its
// reason, and a reload that fails keeps what was in use.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "service/Content.hpp"
#include "service/ContentStore.hpp"
#include "service/support/ServiceFixture.hpp"
#include "support/TempFolder.hpp"

namespace {

using service::Content;
using service::ContentError;
using service::ContentStore;

// Loads the very folder that FS_SERVICE_CONTENT_DIR names, not a copy, so an edit to the shipped
// questions, texts or apps can fail here.
TEST(ShippedContent, HoldsTheQuestionsOfTheRegistrationPanelAndTextsInThreeLanguages) {
    const Content content = Content::load(FS_SERVICE_CONTENT_DIR);
    ASSERT_EQ(content.questions().size(), 4u);
    for (const Content::Question& q : content.questions()) {
        EXPECT_TRUE(q.inUse) << q.id;
        EXPECT_GE(q.choices.size(), 10u) << q.id;
    }
    // Pointers let one loop run over both sets of texts without copying them. Texts that are equal
    // in two languages would mean that one was never translated.
    for (const Content::Variants* texts : {&content.terms(), &content.privacy()}) {
        EXPECT_NE(texts->others, texts->en);
        EXPECT_NE(texts->en, texts->fr);
        EXPECT_EQ(texts->en.find('#'), std::string::npos) << "Markdown left in the text";
    }
    // The privacy notice tells a parent how the child's data is erased.
    EXPECT_NE(content.privacy().en.find("erase"), std::string::npos);
    // Stems rather than whole words, so that any ending matches: "effac" is found in both
    // "effacer" and "effacées".
    EXPECT_NE(content.privacy().others.find("borr"), std::string::npos);
    EXPECT_NE(content.privacy().fr.find("effac"), std::string::npos);
    // app() answers with a pointer, so a missing id has to stop the test here, before the next
    // line reads through it.
    ASSERT_NE(content.app("12"), nullptr);
    EXPECT_EQ(content.app("12")->title, "Fraction Shake");
}

// Each test breaks a copy of the content folder of its own: write() replaces a whole file, edit()
// changes one part of content.json, and refusal() loads the result and tells why it was turned
// down.
class BrokenContent : public ::testing::Test {
public:  // for the table of cases
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next load reads it. What the file held before is lost.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    // Parses content.json, lets the change work on the root object in place and writes it back.
    // The file must still hold a JSON object, so this cannot follow a write() that broke it.
    void edit(const std::function<void(boost::json::object&)>& change) {
        std::ifstream in(folder / "content.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        boost::json::value json = boost::json::parse(text);
        change(json.as_object());
        write("content.json", boost::json::serialize(json));
    }
    // A load that succeeds gives "accepted", which holds none of the expected reasons and so fails
    // the search for them. An exception other than ContentError passes through.
    std::string refusal() {
        try {
            Content::load(folder);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "accepted";
    }

    // Must stay declared before the folder, whose initializer asks for its path.
    testsupport::TempFolder temp{"service-content"};
    std::filesystem::path folder = servicetest::copiedContent(temp.path() / "content");
};

TEST_F(BrokenContent, IsRefusedSayingWhy) {
    using Object = boost::json::object;
    // Each breakage gets the fixture as a parameter, and a protected member could not be reached
    // through a BrokenContent& from the test's derived class.
    const struct {
        const char* name;
        std::function<void(BrokenContent&)> breakIt;
        const char* reason;
    } cases[] = {
        {"no questions", [](BrokenContent& c) { c.edit([](Object& o) { o["questions"] = boost::json::array(); }); },
         "one to four security questions"},
        {"five questions",
         [](BrokenContent& c) {
             // The fifth question is a copy of the first with a new id, so that only the number of
             // questions is wrong and not a repeated id.
             c.edit([](Object& o) {
                 auto& questions = o["questions"].as_array();
                 boost::json::value fifth = questions[0];
                 fifth.as_object()["id"] = "5";
                 questions.push_back(fifth);
             });
         },
         "one to four security questions"},
        {"two questions with one id",
         [](BrokenContent& c) { c.edit([](Object& o) { o["questions"].as_array()[1].as_object()["id"] = "1"; }); },
         "an id of its own"},
        {"none in use",
         [](BrokenContent& c) {
             c.edit([](Object& o) {
                 for (auto& q : o["questions"].as_array()) q.as_object()["status"] = "0";
             });
         },
         "no security question is in use"},
        {"a terms file missing", [](BrokenContent& c) { std::filesystem::remove(c.folder / "terms.fr.md"); },
         "terms.fr.md: cannot be read"},
        {"a text that is not UTF-8", [](BrokenContent& c) { c.write("privacy.en.md", "caf\xE9"); }, "not UTF-8"},
        {"not JSON", [](BrokenContent& c) { c.write("content.json", "{\"questions\": ["); }, "content.json"},
        {"JSON but no object", [](BrokenContent& c) { c.write("content.json", "[1, 2]"); }, "not a JSON object"},
        {"no recovery years",
         [](BrokenContent& c) { c.edit([](Object& o) { o["recovery"].as_object()["first_year"] = 0; }); },
         "first_year"},
        {"two apps with one id",
         [](BrokenContent& c) {
             c.edit([](Object& o) {
                 auto& apps = o["apps"].as_array();
                 apps.push_back(apps[0]);
             });
         },
         "an id of its own"},
    };
    for (const auto& c : cases) {
        // An earlier case may have removed or overwritten any file, so each one starts from a
        // fresh copy and shows its own fault only.
        std::filesystem::remove_all(folder);
        servicetest::copiedContent(folder);
        c.breakIt(*this);
        EXPECT_NE(refusal().find(c.reason), std::string::npos) << c.name << ": " << refusal();
    }
}

TEST_F(BrokenContent, AFailedReloadKeepsTheContentInUseAndALaterOneTakesTheNew) {
    ContentStore store(folder);
    const auto before = store.current();
    write("content.json", "not json");
    EXPECT_THROW(store.reload(), ContentError);
    EXPECT_EQ(store.current(), before);

    // The whole copy is made anew because edit() parses the file it changes, and "not json" would
    // not parse.
    std::filesystem::remove_all(folder);
    servicetest::copiedContent(folder);
    edit([](boost::json::object& o) { o["questions"].as_array()[0].as_object()["question"] = "¿Tu color favorito?"; });
    store.reload();
    EXPECT_EQ(store.current()->questions().front().question, "¿Tu color favorito?");
    EXPECT_EQ(before->questions().front().question, "¿Cuál es el nombre de tu mamá?");  // still whole for its readers
}

}  // namespace
