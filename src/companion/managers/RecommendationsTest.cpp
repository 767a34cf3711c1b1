/*
 * Connects a developer's panel to ZemApp's static entry points: two methods forward a tap, two
 * write a state into a label. Each query runs even without its label, and asking for availability
 * can itself start a search or request.
 */
#include "companion/managers/RecommendationsTest.hpp"

#include "companion/managers/ZemApp.hpp"

namespace Orvex::Framework::Managers {

void RecommendationsTest::ShowRecommendatios() { ZemApp::ShowRecommendations(); }

void RecommendationsTest::ShowTrophies() { ZemApp::ShowTrophies(); }

void RecommendationsTest::IsActive() {
    const bool showing = ZemApp::ishowingRecommendations();
    if (estaActivo) estaActivo->setText(showing ? "Esta Activo el panel" : "No esta activo el panel");
}

void RecommendationsTest::Recommendations() {
    const bool available = ZemApp::RecommendationsAvailable();
    if (hayRecomendaciones)
        hayRecomendaciones->setText(available ? "Si hay recomendaciones" : "No hay recomendaciones");
}

}  // namespace Orvex::Framework::Managers
