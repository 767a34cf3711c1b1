// The art the game draws: every catalogued sprite has its SVG file, which SDL_image draws at the
// catalogued size with something visible in it, and every sprite name of the scene code is catalogued.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "SpriteCatalogue.hpp"
#include "SpriteReferences.hpp"

namespace art {
namespace {

namespace fs = std::filesystem;
using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A file that cannot be opened gives an empty string rather than an error, so a caller that must
// tell a missing file from an empty one has to check first, as problemsOf does.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loaded on the first call and kept for the tests that follow. An exception from the load would
// thus surface inside the test that asked, not before the tests start, and the parsing tests below
// do not need the file at all.
const SpriteCatalogue& catalogue() {
    static const SpriteCatalogue c = SpriteCatalogue::load(FS_ART_DIR "/CATALOGUE.md");
    return c;
}

// What is wrong with one sprite's file, empty when nothing is.
std::string problemsOf(const CatalogueEntry& entry) {
    const fs::path file = fs::path(FS_ART_DIR) / (entry.name + ".svg");
    if (!fs::exists(file)) return "no file";
    const std::string text = readFile(file);
    // SDL_image's SVG reader skips these without a word, so the picture would silently lose parts.
    static const std::regex kUnsupported(R"re(<(text|filter|use|pattern|clipPath|mask|style|image)\b|\bclass=)re");
    std::smatch unsupported;
    // Checked before loading, because a picture with lost parts could still pass the size and
    // opacity checks. The message quotes only the first match as it stands in the file, such as
    // "<text" or "class=".
    if (std::regex_search(text, unsupported, kUnsupported)) return "uses " + unsupported.str() + ", which is not drawn";

    SurfacePtr loaded(IMG_Load(file.string().c_str()), SDL_FreeSurface);
    if (!loaded) return std::string("does not load: ") + IMG_GetError();
    std::ostringstream problems;
    // A size the catalogue leaves open is not compared: "100×…" checks the width alone, and
    // "64–220" checks neither side.
    if ((entry.width && loaded->w != *entry.width) || (entry.height && loaded->h != *entry.height))
        problems << "drawn at " << loaded->w << "x" << loaded->h << "; ";
    static const std::regex kViewBox(R"re(viewBox="0 0 (\d+) (\d+)")re");
    std::smatch box;
    // Compared with the loaded size, not the catalogue's, so sprites of open size are held to it
    // too. The search must come first, since the captured numbers exist only after a match. The
    // pattern takes whole numbers from a 0 0 origin, so a box of "0 0 90.5 90" counts as a
    // mismatch.
    if (!std::regex_search(text, box, kViewBox) || std::stoi(box[1]) != loaded->w || std::stoi(box[2]) != loaded->h)
        problems << "its viewBox is not its drawn size; ";

    // RGBA32 lays the bytes out as red, green, blue, alpha on any byte order, which is what lets
    // the loop read alpha at offset 3.
    SurfacePtr pixels(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!pixels) return std::string("cannot read its pixels: ") + SDL_GetError();
    bool visible = false;
    const auto* bytes = static_cast<const Uint8*>(pixels->pixels);
    // One pixel at least half opaque is enough, and both loops stop there. Rows are stepped by
    // pitch because they may be padded: with a pitch of 360, pixel x=2, y=1 has its alpha at 360 +
    // 8 + 3 = 371.
    for (int y = 0; y < pixels->h && !visible; ++y)
        for (int x = 0; x < pixels->w && !visible; ++x) visible = bytes[y * pixels->pitch + x * 4 + 3] >= 128;
    if (!visible) problems << "nothing in it is opaque; ";
    return problems.str();
}

TEST(SpriteCatalogueTest, ReadsEveryFormOfNameAndSize) {
    // The prose line holds a bar but does not start with one, so it must yield no entry, like the
    // header and the dashes. "120×(150/230)" deals its heights out to the names in turn, and
    // "same" repeats the sizes of the row above, name by name.
    const auto parsed = SpriteCatalogue::parse(R"(# Sprites
Some prose with | no table start.
| name | size | what |
|---|---|---|
| bar_backdrop | 1280×720 | the bar |
| flavor_<f> | 90×90 | badge |
| customer<k>_<l>_face | 90×90 | face |
| glass_1l, glass_2l | 120×(150/230) | glasses |
| glass_marks_1l, glass_marks_2l | same | their marks |
| layer_<f> | 100×… | a layer |
| icon_ok, icon_busy | 64–220 | icons |
)");
    using E = CatalogueEntry;
    // <k> runs over 0 to 3 and <l> over 0 to 4, with <l> changing fastest: 20 faces.
    std::vector<E> faces;
    for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 5; ++l)
            faces.push_back({"customer" + std::to_string(k) + "_" + std::to_string(l) + "_face", 90, 90});
    std::vector<E> expected{{"bar_backdrop", 1280, 720},   {"flavor_strawberry", 90, 90}, {"flavor_vanilla", 90, 90},
                            {"flavor_chocolate", 90, 90},  {"flavor_mint", 90, 90},       {"glass_1l", 120, 150},
                            {"glass_2l", 120, 230},        {"glass_marks_1l", 120, 150},  {"glass_marks_2l", 120, 230},
                            {"layer_strawberry", 100, {}}, {"layer_vanilla", 100, {}},    {"layer_chocolate", 100, {}},
                            {"layer_mint", 100, {}},       {"icon_ok", {}, {}},           {"icon_busy", {}, {}}};
    // The faces' row comes after the backdrop and the four flavors, hence position 5. The
    // comparison is by order, so entries must keep that of the table.
    expected.insert(expected.begin() + 5, faces.begin(), faces.end());
    EXPECT_EQ(parsed.entries(), expected);
}

// Three names cannot share two heights, and "same" in a first row has nothing to repeat.
TEST(SpriteCatalogueTest, RefusesSizesThatDoNotFitTheirNames) {
    EXPECT_THROW(SpriteCatalogue::parse("| a, b, c | 10×(1/2) | x |\n"), std::runtime_error);
    EXPECT_THROW(SpriteCatalogue::parse("| a | same | x |\n"), std::runtime_error);
}

// "#" stands for digits only, "*" for other text as well. "customer#_face" fails because a name
// such as customer0_1_face has "0_1" there, while "customer#_#_face" fits. A pattern without
// either must be a whole name, so "machine_" fails.
TEST(SpriteCatalogueTest, MatchesPatternsOfNamesMadeAtRunTime) {
    const auto parsed = SpriteCatalogue::parse("| customer<k>_<l>_face, machine_<f> | 90×90 | x |\n");
    for (const auto& [pattern, matches] : std::vector<std::pair<std::string, bool>>{{"machine_*", true},
                                                                                    {"machine_mint", true},
                                                                                    {"machine_", false},
                                                                                    {"customer*_face", true},
                                                                                    {"customer#_#_face", true},
                                                                                    {"customer#_face", false},
                                                                                    {"machine_#", false},
                                                                                    {"customer*_normal", false},
                                                                                    {"*_mint", true},
                                                                                    {"*_normal", false}})
        EXPECT_EQ(parsed.hasNameMatching(pattern), matches) << pattern;
}

// Pieces joined at run time become a pattern: std::to_string gives "#", any other expression "*",
// so the customer line yields "customer#_*_face". Tags, animation names, commented-out calls and
// the url must not be reported, and the results come in the order they appear.
TEST(SpriteReferencesTest, FindsSpriteNamesWhereverTheyStand) {
    const auto refs = SpriteReferences::scan(R"(
        picture(body, "cloud");
        picture(place(content, "Avatar", {0, -115}, {140, 140}), "icon_player");
        picture(e, "machine_" + flavour);
        picture(e, "customer" + std::to_string(k) + "_" + look(k, l) + "_face");
        picture(person, look + "_normal");
        flags.push_back(host.resources().sprite(std::string("flag_") + flagName(name)));
        picture(e, "glass_" + std::to_string(litres) + "l");
        image.setSprite(host.resources().sprite("star_full"));
        const Look looks[] = {{"None Group", ""}, {"Progress Group", "icon_spinner"}};
        for (auto [name, sprite] : {std::pair{"Fail", "mark_fail"}}) picture(place(clock, name), sprite);
        button(content, kStore, {0, 70}, {240, 240}, "game_icon", {});
        e.setTag("Customer" + std::to_string(k));
        pour.setTag("flavor" + std::to_string(n));
        host::AnimationClip clip("enter_customer" + std::to_string(k));
        anim.play("leave_customer" + std::to_string(k));
        // picture(e, "button_old") is gone
        /* sprite("icon_gone") */ auto url = "https://example.org/icon_x";
    )");
    const std::vector<std::string> expected{"cloud",        "icon_player", "machine_*", "customer#_*_face",
                                            "*_normal",     "flag_*",      "glass_#l",  "star_full",
                                            "icon_spinner", "mark_fail",   "game_icon"};
    EXPECT_EQ(refs, expected);
}

// The block comment leaves one space, which with the spaces around it makes three, and the line
// comment leaves its newline.
TEST(SpriteReferencesTest, KeepsLiteralsWhenDroppingComments) {
    EXPECT_EQ(SpriteReferences::withoutComments("a(\"x//y\"); // note\nb('/'); /* c */ d"),
              "a(\"x//y\"); \nb('/');   d");
}

TEST(ArtTest, EveryCataloguedSpriteIsDrawnAtItsSize) {
    // Without entries the loop below would check nothing and pass.
    ASSERT_FALSE(catalogue().entries().empty());
    // Problems are gathered for the whole catalogue, so one run names every sprite to mend.
    std::ostringstream problems;
    for (const auto& entry : catalogue().entries())
        if (const auto p = problemsOf(entry); !p.empty()) problems << entry.name << ": " << p << "\n";
    EXPECT_EQ(problems.str(), "");
}

TEST(ArtTest, EverySpriteTheScenesReferToIsCatalogued) {
    std::ostringstream missing;
    std::size_t sources = 0;
    for (const char* folder : {"scenes", "companion/ui"}) {
        // A missing folder makes the iterator throw, which fails the test.
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(FS_SOURCE_DIR) / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".hpp") continue;
            ++sources;
            // The scanned name may be a pattern, for which one fitting catalogue entry is enough.
            for (const auto& name : SpriteReferences::scan(readFile(entry.path())))
                if (!catalogue().hasNameMatching(name))
                    missing << entry.path().filename().string() << ": \"" << name << "\" is not in CATALOGUE.md\n";
        }
    }
    // Guards against folders without sources, where nothing would be missing because nothing was
    // read.
    EXPECT_GT(sources, 0u);
    EXPECT_EQ(missing.str(), "");
}

}  // namespace
}  // namespace art
