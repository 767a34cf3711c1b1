#pragma once
// The template "Prefabs/LevelManager": the level catalogue, tagged "LevelManager", with the
// level table of assets/levels.json.

#include <string_view>

namespace host {
class Host;
}

class LevelManagerTemplate {
public:
    static constexpr std::string_view kPath = "Prefabs/LevelManager";
    static constexpr std::string_view kTag = "LevelManager";

    static void Register(host::Host& host);
};
