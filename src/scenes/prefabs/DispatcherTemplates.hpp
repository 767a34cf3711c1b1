#pragma once
// The dispensing scenes "Prefabs/3Dispatchers" and "Prefabs/4Dispatchers": the machines with
// their displays and streams, the glasses of 1, 2 and 3 litres and their track.

#include <string_view>

namespace host {
class Element;
class Host;
}  // namespace host

class DispatcherTemplates {
public:
    static constexpr std::string_view kThree = "Prefabs/3Dispatchers";
    static constexpr std::string_view kFour = "Prefabs/4Dispatchers";
    static constexpr float kTrackY = 150;        // canvas y of the glasses' pouring point
    static constexpr float kGlassStartX = -590;  // relative to the canvas centre

    static void Register(host::Host& host);
    static void Build(host::Element& root, int flavours);
};
