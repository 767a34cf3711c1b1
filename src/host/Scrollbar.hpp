#pragma once
// A value from 0 to 1 shown by a handle whose length is `size` of the bar. Dragging the
// handle moves it; pressing the bar elsewhere brings the handle's middle under the pointer.

#include <cstdint>

#include "host/Event.hpp"
#include "host/Widget.hpp"

namespace host {

class Scrollbar : public Widget {
public:
    float value() const { return value_; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // The handle's share of the bar, 0 to 1.
    float size() const { return size_; }
    void setSize(float size);
    Direction direction() const { return direction_; }
    void setDirection(Direction direction);
    // How far one arrow key moves the value.
    float keyStep() const { return keyStep_; }
    void setKeyStep(float step) { keyStep_ = step; }
    // A child of the bar's element, laid over its span of the bar.
    void setHandleRect(Element* element);
    Element* handleRect() const { return elementFromId(handleRect_); }

    Event<float> onValueChanged;

    void onEnable() override { refreshHandle(); }

protected:
    void handlePointerDown(Vec2 canvasPoint) override;
    void handleDrag(Vec2 canvasPoint) override;
    bool handleKey(Key key, bool shift) override;

private:
    void set(float value, bool notify);
    void dragTo(Vec2 canvasPoint);
    void refreshHandle();

    float value_ = 0;
    float size_ = 0.2f;
    float keyStep_ = 0.1f;
    float grabOffset_ = 0;  // where along the handle the pointer holds it, as a bar fraction
    Direction direction_ = Direction::LeftToRight;
    std::uint64_t handleRect_ = 0;
};

}  // namespace host
