#pragma once
// The order scenes: the order clouds "Prefabs/Cloud_3Flavors" and "Prefabs/Cloud_4Flavors"
// and the sliders scenes "Prefabs/3Sliders" and "Prefabs/4Sliders".

#include <string_view>

namespace host {
class Element;
class Host;
}  // namespace host

class OrderTemplates {
public:
    static constexpr std::string_view kCloud3 = "Prefabs/Cloud_3Flavors";
    static constexpr std::string_view kCloud4 = "Prefabs/Cloud_4Flavors";
    static constexpr std::string_view kSliders3 = "Prefabs/3Sliders";
    static constexpr std::string_view kSliders4 = "Prefabs/4Sliders";

    static void Register(host::Host& host);
    static void BuildCloud(host::Element& root, int flavours);
    static void BuildSliders(host::Element& root, int flavours);
};
