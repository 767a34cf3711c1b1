// Every text of every screen of the tour, in each of the game's languages, drawn as the player
// sees it: inside its box once fitted, and legible against what is drawn behind it; and among
// those screens, the ones with the language's longest texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/ScreenshotTour.hpp"
#include "companion/localization/OrvexLanguage.hpp"
#include "companion/utils/OrvexSerialization.hpp"
#include "game/core/LanguageManager.hpp"
#include "game/support/GameState.hpp"
#include "host/DrawList.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/sdl/OffscreenCanvas.hpp"
#include "host/sdl/SdlLibraries.hpp"
#include "host/sdl/TextFit.hpp"
#include "support/TempFolder.hpp"

namespace {

using host::DrawItem;
using host::DrawList;
using host::sdl::OffscreenCanvas;

struct Language {
    const char* name;
    const char* sheets;  // the companion's code for it
};
constexpr Language kLanguages[] = {{"English", "EN"}, {"Spanish", "ES"},  {"Portuguese", "PT"},
                                   {"French", "FR"},  {"Tzeltal", "TZH"}, {"Nahuatl", "NAH"}};
// The accessibility guidelines' least contrast for text.
constexpr double kLeastContrast = 4.5;

// The relative luminance of a pixel's colour.
double luminance(Uint8 r, Uint8 g, Uint8 b) {
    const auto linear = [](Uint8 c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrastOf(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

std::vector<SDL_Color> pixelsOf(SDL_Surface* s) {
    std::vector<SDL_Color> out(static_cast<std::size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 value = 0;
            SDL_memcpy(&value, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
            SDL_Color& c = out[static_cast<std::size_t>(y) * s->w + x];
            SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
        }
    return out;
}

// What the list draws without its `index`th item.
std::vector<SDL_Color> drawnWithout(OffscreenCanvas& canvas, const DrawList& list, std::size_t index) {
    DrawList others;
    for (std::size_t i = 0; i < list.items().size(); ++i)
        if (i != index) others.add(list.items()[i].kind) = list.items()[i];
    canvas.render(others);
    return pixelsOf(canvas.surface());
}

// The text's ink against what lies under it, as the player sees the screen (`shown`): of the
// pixels the text changes, the half it changes most, its own colour where it is drawn whole,
// beside the same pixels without it. None when the text is all covered.
std::optional<double> contrastOfText(OffscreenCanvas& canvas, const DrawList& list, std::size_t index,
                                     const std::vector<SDL_Color>& shown) {
    const auto under = drawnWithout(canvas, list, index);
    std::vector<std::pair<int, std::size_t>> changed;
    for (std::size_t p = 0; p < under.size(); ++p) {
        const int d =
            std::abs(under[p].r - shown[p].r) + std::abs(under[p].g - shown[p].g) + std::abs(under[p].b - shown[p].b);
        if (d > 0) changed.emplace_back(d, p);
    }
    if (changed.empty()) return std::nullopt;
    std::sort(changed.begin(), changed.end(), std::greater<>());
    changed.resize(std::max<std::size_t>(1, changed.size() / 2));
    double ink = 0, ground = 0;
    for (const auto& [d, p] : changed) {
        ink += luminance(shown[p].r, shown[p].g, shown[p].b);
        ground += luminance(under[p].r, under[p].g, under[p].b);
    }
    const auto n = static_cast<double>(changed.size());
    return contrastOf(ink / n, ground / n);
}

struct Finding {
    std::string screen, text, element;
    std::string what;
};

std::string table(const std::vector<Finding>& findings) {
    std::ostringstream s;
    for (const auto& f : findings)
        s << f.screen << " | " << f.element << " | \"" << f.text << "\" | " << f.what << "\n";
    return s.str();
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<LanguageManager> languageFile(const Language& language) {
    return Orvex::Framework::Utils::OrvexSerialization::FromJson<LanguageManager>(
        fileText(std::filesystem::path(FS_ASSETS) / "languages" / (std::string(language.name) + ".json")));
}

std::size_t letters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string longestOf(const std::vector<std::string>& texts) {
    std::string best;
    for (const std::string& t : texts)
        if (letters(t) > letters(best)) best = t;
    return best;
}

// Whether `drawn` is `text` with its marks ("$", "{flavor}") filled in: its other pieces, in order.
bool filledIn(std::string_view drawn, std::string_view text) {
    std::size_t at = 0;
    while (!text.empty()) {
        const std::size_t mark = std::min(text.find('$'), text.find('{'));
        const std::string_view piece = text.substr(0, mark);
        if (const auto found = drawn.find(piece, at); found == std::string_view::npos)
            return false;
        else
            at = found + piece.size();
        if (mark == std::string_view::npos) break;
        const std::size_t end = text[mark] == '{' ? text.find('}', mark) : mark;
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return true;
}

// The texts of a language the tour must show, each as its file has it: the longest ones, and
// the menu's word for the version, which once stayed English.
std::vector<std::string> textsToShow(const Language& language) {
    const auto record = languageFile(language);
    EXPECT_TRUE(record.has_value()) << language.name;
    if (!record) return {};
    // Of the texts a screen shows whole (the screen reader's are spoken, not drawn).
    std::vector<std::string> single;
    using Members = boost::describe::describe_members<LanguageManager, boost::describe::mod_public>;
    boost::mp11::mp_for_each<Members>([&](auto member) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype((*record).*member.pointer)>, std::string>)
            single.push_back((*record).*member.pointer);
    });
    std::vector<std::string> sheetTexts;
    for (const char* title : {"LOGIN_PANEL", "REGISTER_PANEL", "PASSWORD_RESET_PANEL"}) {
        std::string error;
        const auto sheet = Orvex::Framework::Localization::OrvexLanguage::ReadSheet(
            fileText(std::filesystem::path(FS_ASSETS) / "sheets" /
                     (std::string(language.sheets) + "_" + title + ".xml")),
            error);
        EXPECT_TRUE(sheet.has_value()) << error;
        if (sheet)
            for (const auto& [key, text] : *sheet) sheetTexts.push_back(text);
    }
    return {longestOf(record->Welcome), longestOf(record->Tutorial), longestOf(single),    record->GameOver,
            record->CreditsLine,        longestOf(sheetTexts),       record->Version + " "};
}

// The restart's longest hint: the longer of the two with the flavour of the longest name.
bool showsLongestHint(const Language& language, const std::set<std::string>& drawn) {
    const auto record = languageFile(language);
    if (!record) return false;
    const std::string hint = longestOf({record->TooMuch, record->TooLittle});
    const std::string flavour = longestOf(record->FlavorsInHints);
    return std::any_of(drawn.begin(), drawn.end(), [&](const std::string& text) {
        return filledIn(text, hint) && text.find(flavour) != std::string::npos;
    });
}

void PrintTo(const Language& language, std::ostream* os) { *os << language.name; }

class TourTexts : public ::testing::TestWithParam<Language> {
protected:
    TourTexts() : sdl(false, false), out("tour-texts") { log.setEcho(false); }
    ~TourTexts() override { testsupport::resetGameState(); }

    host::sdl::SdlLibraries sdl;
    testsupport::TempFolder out;
    host::Log log;
};

// One tour in the language: each text of each screen for its fit and its contrast.
TEST_P(TourTexts, EveryTextOfEveryScreenFitsItsBoxAndStandsOutFromWhatIsBehindIt) {
    const Language& language = GetParam();
    testsupport::resetGameState();
    OffscreenCanvas ground(static_cast<int>(host::Host::kCanvasWidth), static_cast<int>(host::Host::kCanvasHeight),
                           FS_ASSETS "/art", log);
    std::vector<Finding> overflowing, faint;
    std::set<std::string> drawn;
    std::size_t screens = 0, fitted = 0, seen = 0;

    std::ostringstream report;
    ScreenshotTour::Options options;
    options.language = language.name;
    options.look = [&](const ScreenshotTour::Visit& visit) {
        ++screens;
        // Drawn again on the canvas the texts are taken away on, until every sprite has its
        // texture of its exact size, so that only the text differs.
        for (int i = 0; i <= host::sdl::SpriteCache::kSteadyFrames; ++i) ground.render(visit.list);
        const std::vector<SDL_Color> shown = pixelsOf(ground.surface());
        for (std::size_t i = 0; i < visit.list.items().size(); ++i) {
            const DrawItem& item = visit.list.items()[i];
            if (item.kind != DrawItem::Kind::Text || item.color.a <= 0 || item.text.empty()) continue;
            drawn.insert(item.text);
            const std::string element = item.element ? item.element->name() : "";
            if (const auto key = visit.canvas.drawer().textKey(item, 1)) {
                ++fitted;
                const host::sdl::FittedText fit = host::sdl::TextFit::fit(visit.canvas.drawer().fonts(), *key);
                ASSERT_NE(fit.font, nullptr) << "no typeface";
                if (!fit.fits) {
                    std::ostringstream what;
                    what << fit.width << "x" << fit.inkHeight << " px at " << fit.pixelSize << " px in a box of "
                         << key->boxWidth << "x" << key->boxHeight;
                    overflowing.push_back({visit.screen, item.text, element, what.str()});
                }
            }
            const std::optional<double> contrast = contrastOfText(ground, visit.list, i, shown);
            if (!contrast) continue;
            ++seen;
            if (*contrast >= kLeastContrast) continue;
            std::ostringstream what;
            what.precision(2);
            what << std::fixed << "contrast " << *contrast << ":1";
            faint.push_back({visit.screen, item.text, element, what.str()});
        }
    };
    const auto missed = ScreenshotTour::run(out.path() / language.name, report, options);
    EXPECT_TRUE(missed.empty()) << report.str();
    EXPECT_EQ(screens, ScreenshotTour::stops().size());

    EXPECT_GT(fitted, 150u) << "the tour shows texts";
    EXPECT_GT(seen, 150u) << "the tour shows texts";
    EXPECT_TRUE(overflowing.empty()) << "screen | element | text | drawn\n" << table(overflowing);
    EXPECT_TRUE(faint.empty()) << "screen | element | text | drawn\n" << table(faint);

    for (const std::string& text : textsToShow(language))
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const std::string& d) { return filledIn(d, text); }))
            << "no screen shows \"" << text << "\"";
    EXPECT_TRUE(showsLongestHint(language, drawn)) << "no screen shows the longest hint";
}

INSTANTIATE_TEST_SUITE_P(Tour, TourTexts, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& param) { return std::string(param.param.name); });

}  // namespace
