#pragma once
// A value between minValue and maxValue set by dragging along the element's rectangle or with
// the arrow keys of its axis. onValueChanged is raised on every change, also from code; a
// listener may set the value again (snapping it to a grid) and that value stands.

#include <cstdint>

#include "host/Event.hpp"
#include "host/Widget.hpp"

namespace host {

class Slider : public Widget {
public:
    float minValue() const { return minValue_; }
    void setMinValue(float value);
    float maxValue() const { return maxValue_; }
    void setMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);
    float value() const { return value_; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);
    Direction direction() const { return direction_; }
    void setDirection(Direction direction);
    // How far one arrow key moves the value; 0 (the default) is a tenth of the range, or 1
    // with whole numbers.
    float keyStep() const { return keyStep_; }
    void setKeyStep(float step) { keyStep_ = step; }

    // Optional parts, children of the slider's element: the fill is stretched from the start
    // to the value, the handle's pivot is put at the value.
    void setFillRect(Element* element);
    Element* fillRect() const { return elementFromId(fillRect_); }
    void setHandleRect(Element* element);
    Element* handleRect() const { return elementFromId(handleRect_); }

    Event<float> onValueChanged;
    // The pointer let go of the slider after pressing it.
    Event<> onPointerUp;

    void onEnable() override { refreshParts(); }

protected:
    void handlePointerDown(Vec2 canvasPoint) override { setFromPointer(canvasPoint); }
    void handleDrag(Vec2 canvasPoint) override { setFromPointer(canvasPoint); }
    void handlePointerUp(Vec2 /*canvasPoint*/) override { onPointerUp.raise(); }
    bool handleKey(Key key, bool shift) override;

private:
    // Listeners that set the value again nest raises; past this depth a change is kept quietly.
    static constexpr int kMaxNotifyDepth = 8;

    float clampValue(float value) const;
    void set(float value, bool notify);
    void setFromPointer(Vec2 canvasPoint);
    void stepBy(int sign);
    void refreshParts();

    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
    float keyStep_ = 0;
    Direction direction_ = Direction::LeftToRight;
    std::uint64_t fillRect_ = 0;
    std::uint64_t handleRect_ = 0;
    int notifyDepth_ = 0;
    bool wholeNumbers_ = false;
};

}  // namespace host
