// The desktop's application entries of the maker's games: an entry taken names a game and a
// package; nothing else is asked of it.

#include "FuzzSupport.hpp"
#include "companion/managers/DesktopGames.hpp"
#include "host/Files.hpp"

using Orvex::Framework::Managers::DesktopGames;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::textOf(data, size);
    fuzz::clearDataFolder();
    fuzz::putDataFile("game.desktop", input);
    const auto game = DesktopGames::ReadEntry(fuzz::dataFiles().pathOf("game.desktop"));
    if (!game) return 0;
    fuzz::expect(!game->name.empty() && !game->packageName.empty(), "an entry was taken without a name or a package",
                 input);
    fuzz::expect(input.find("X-Orvex-Game") != std::string_view::npos, "an entry was taken without the maker's key",
                 input);
    return 0;
}
