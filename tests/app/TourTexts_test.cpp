// Every text of every screen of the tour, in each of the game's languages, drawn as the player
// sees it: inside its box once fitted, and legible against what is drawn behind it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScreenshotTour.hpp"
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

constexpr const char* kLanguages[] = {"English", "Spanish", "Portuguese", "French", "Tzeltal", "Nahuatl"};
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
    std::string language, screen, text, element;
    std::string what;
};

class TourTextsTest : public ::testing::Test {
protected:
    TourTextsTest() : sdl(false, false), out("tour-texts") { log.setEcho(false); }
    ~TourTextsTest() override { testsupport::resetGameState(); }

    // Runs the tour in every language, asking `check` of each text item of each screen.
    void visitAll(const std::function<void(const ScreenshotTour::Visit&, std::size_t, const std::string&)>& check) {
        for (const char* language : kLanguages) {
            testsupport::resetGameState();  // each tour as a fresh program
            std::ostringstream report;
            ScreenshotTour::Options options;
            options.language = language;
            options.look = [&](const ScreenshotTour::Visit& visit) {
                ++screens[language];
                for (std::size_t i = 0; i < visit.list.items().size(); ++i) {
                    const DrawItem& item = visit.list.items()[i];
                    if (item.kind == DrawItem::Kind::Text && item.color.a > 0 && !item.text.empty())
                        check(visit, i, language);
                }
            };
            const auto missed = ScreenshotTour::run(out.path() / language, report, options);
            EXPECT_TRUE(missed.empty()) << language << ":\n" << report.str();
        }
        for (const char* language : kLanguages)
            EXPECT_EQ(screens[language], ScreenshotTour::stops().size()) << language;
    }

    static std::string table(const std::vector<Finding>& findings) {
        std::ostringstream s;
        for (const auto& f : findings)
            s << f.language << " | " << f.screen << " | " << f.element << " | \"" << f.text << "\" | " << f.what
              << "\n";
        return s.str();
    }

    host::sdl::SdlLibraries sdl;
    testsupport::TempFolder out;
    host::Log log;
    std::map<std::string, std::size_t> screens;
};

TEST_F(TourTextsTest, EveryTextOfEveryScreenFitsItsBoxInEveryLanguage) {
    std::vector<Finding> overflowing;
    std::size_t texts = 0;
    visitAll([&](const ScreenshotTour::Visit& visit, std::size_t index, const std::string& language) {
        const DrawItem& item = visit.list.items()[index];
        const auto key = visit.canvas.drawer().textKey(item, 1);
        if (!key) return;
        ++texts;
        const host::sdl::FittedText fitted = host::sdl::TextFit::fit(visit.canvas.drawer().fonts(), *key);
        ASSERT_NE(fitted.font, nullptr) << "no typeface";
        if (fitted.fits) return;
        std::ostringstream what;
        what << fitted.width << "x" << fitted.inkHeight << " px at " << fitted.pixelSize << " px in a box of "
             << key->boxWidth << "x" << key->boxHeight;
        overflowing.push_back(
            {language, visit.screen, item.text, item.element ? item.element->name() : "", what.str()});
    });
    EXPECT_GT(texts, 6u * 100u) << "the tour shows texts";
    EXPECT_TRUE(overflowing.empty()) << "language | screen | element | text | drawn\n" << table(overflowing);
}

TEST_F(TourTextsTest, EveryTextOfEveryScreenStandsOutFromWhatIsBehindIt) {
    OffscreenCanvas ground(static_cast<int>(host::Host::kCanvasWidth), static_cast<int>(host::Host::kCanvasHeight),
                           FS_ASSETS "/art", log);
    std::vector<Finding> faint;
    std::string screenShown;
    std::vector<SDL_Color> shown;
    std::size_t seen = 0;
    visitAll([&](const ScreenshotTour::Visit& visit, std::size_t index, const std::string& language) {
        if (screenShown != language + visit.screen) {
            screenShown = language + visit.screen;
            // Drawn again on the canvas the texts are taken away on, until every sprite has its
            // texture of its exact size, so that only the text differs.
            for (int i = 0; i <= host::sdl::SpriteCache::kSteadyFrames; ++i) ground.render(visit.list);
            shown = pixelsOf(ground.surface());
        }
        const DrawItem& item = visit.list.items()[index];
        const std::optional<double> contrast = contrastOfText(ground, visit.list, index, shown);
        if (!contrast) return;
        ++seen;
        if (*contrast >= kLeastContrast) return;
        std::ostringstream what;
        what.precision(2);
        what << std::fixed << "contrast " << *contrast << ":1";
        faint.push_back({language, visit.screen, item.text, item.element ? item.element->name() : "", what.str()});
    });
    EXPECT_GT(seen, 6u * 100u) << "the tour shows texts";
    EXPECT_TRUE(faint.empty()) << "language | screen | element | text | drawn\n" << table(faint);
}

}  // namespace
