#include "game/core/Despachador.hpp"

#include <cstddef>
#include <span>

#include "game/core/GameManager.hpp"
#include "host/Image.hpp"
#include "host/Slider.hpp"

namespace {

struct Row {
    float upTo;  // first position of the next row
    float amount;
    float position;
};

// Amounts are the single-precision fraction values, so they equal an ordered num/den exactly.
constexpr Row kSixths[] = {
    {8.0f, 0.0f, 0.0f},    {24.5f, 1.0f / 6.0f, 16.0f}, {41.5f, 1.0f / 3.0f, 33.0f},
    {58.75f, 0.5f, 50.0f}, {76.0f, 2.0f / 3.0f, 67.5f}, {92.25f, 5.0f / 6.0f, 84.5f},
};

constexpr Row kEighths[] = {
    {6.25f, 0.0f, 0.0f},   {18.75f, 0.125f, 11.86f}, {31.25f, 0.25f, 24.82f}, {43.75f, 0.375f, 37.4f},
    {56.25f, 0.5f, 50.2f}, {68.75f, 0.625f, 62.9f},  {81.25f, 0.75f, 75.7f},  {93.75f, 0.875f, 88.6f},
};

}  // namespace

Despachador::Snap Despachador::SnapSixths(float position) {
    for (const Row& row : kSixths)
        if (position < row.upTo) return {row.amount, row.position};
    return {1.0f, 100.0f};
}

Despachador::Snap Despachador::SnapEighths(float position) {
    for (const Row& row : kEighths)
        if (position < row.upTo) return {row.amount, row.position};
    if (position <= 100.0f) return {1.0f, 100.0f};
    // Beyond the slider's range the position itself is the amount in hundredths.
    return {position / 100.0f, position};
}

std::vector<Despachador::Snap> Despachador::Steps(bool sixths) {
    std::vector<Snap> steps;
    for (const Row& row : sixths ? std::span<const Row>(kSixths) : std::span<const Row>(kEighths))
        steps.push_back({row.amount, row.position});
    steps.push_back({1.0f, 100.0f});
    return steps;
}

void Despachador::onStart() {
    thirds = false;
    halfs = false;
    for (std::size_t i = 0; i < GameManager::quantities.size(); ++i) {
        if (static_cast<int>(i) != numFlavor) continue;
        if (GameManager::quantities[i] == 1) thirds = true;
        if (GameManager::quantities[i] == 2) halfs = true;
    }
    if (myImage) {
        if (thirds) myImage->setSprite(background[0]);
        if (halfs) myImage->setSprite(background[1]);
    }
}

void Despachador::ajustarCantidad(float cantidadDespachada) {
    const Snap snap = thirds ? SnapSixths(cantidadDespachada) : SnapEighths(cantidadDespachada);
    // The snap position lies in its own row, so the nested change this causes ends here.
    if (mySlider && mySlider->value() != snap.position) mySlider->setValue(snap.position);
    if (numFlavor >= 0 && numFlavor < 4 && static_cast<std::size_t>(numFlavor) < GameManager::values.size())
        GameManager::values[static_cast<std::size_t>(numFlavor)] = snap.amount;
}
