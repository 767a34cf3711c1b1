#pragma once
// One flavour's slider: snaps the position to the grid of the ordered fraction and writes the
// amount into the current order's values.

#include <array>
#include <vector>

#include "host/Component.hpp"
#include "host/Sprite.hpp"

namespace host {
class Image;
class Slider;
}  // namespace host

class Despachador : public host::Component {
public:
    // The amount a slider position stands for and where the slider is put back.
    struct Snap {
        float amount;
        float position;
    };

    host::Slider* mySlider = nullptr;
    host::Image* myImage = nullptr;
    std::array<host::Sprite, 2> background;  // [0] sixths grid, [1] halves grid
    int numFlavor = 0;
    bool thirds = false;
    bool halfs = false;

    void onStart() override;
    void ajustarCantidad(float cantidadDespachada);

    static Snap SnapSixths(float position);
    static Snap SnapEighths(float position);
    // Every amount the grid can set, from 0 to 1, with the slider position it is set at.
    static std::vector<Snap> Steps(bool sixths);
    // The parts the grid counts in: 6 or 8.
    static int Parts(bool sixths) { return sixths ? 6 : 8; }
};
