#include "companion/ui/AgeFieldBehaviour.hpp"

#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/InputField.hpp"
#include "host/Platform.hpp"

namespace Orvex::Framework::UI {

namespace {

// Moves the element's right edge to `right` (in its parent's space), keeping its left edge and
// its height; what it shows inside (its children) widens with it.
void stretchRightEdgeTo(host::Element& e, float right) {
    const float left = e.localPosition().x + e.localRect().x;
    const float width = right - left;
    const float grown = width - e.size().x;
    if (width <= 0 || grown == 0) return;
    e.setSize({width, e.size().y});
    e.setLocalPosition({left + e.pivot().x * width, e.localPosition().y});
    for (std::size_t i = 0; i < e.childCount(); ++i) {
        host::Element& inside = e.child(i);
        inside.setSize({inside.size().x + grown, inside.size().y});
    }
}

}  // namespace

void AgeFieldBehaviour::onEnable() {
    if (host().platform().kind() != host::PlatformKind::IPhone) return;
    if (recoverPasswordAnswerField)
        if (host::Element* parent = recoverPasswordAnswerField->element().parent()) {
            const host::Rect area = parent->localRect();
            stretchRightEdgeTo(recoverPasswordAnswerField->element(), area.x + area.w - kRightMargin);
        }
    if (ageField) {
        ageField->setText("0");
        ageField->element().setActive(false);
    }
}

}  // namespace Orvex::Framework::UI
