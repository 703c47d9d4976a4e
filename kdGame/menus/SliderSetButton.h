#pragma once
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "graphicsModule/MultiGraphics.h"
#include "input/InputModule.h"
#include "input/InputObject.h"

// A horizontal slider that sets the value it is bound to, between a minimum and a maximum: a
// press on the track sets the value under the pointer and holds the pointer until the release, so
// a drag past either end stops at that end. The knob follows the value every frame. Does not own
// the value.
template <typename T> class SliderSetButton : public InputObject
{
public:
    static constexpr float kTrackWidth = 100.0f;
    static constexpr float kTrackHeight = 25.0f;
    static constexpr float kKnobWidth = 5.0f;

    SliderSetButton(T* bound, T minimum, T maximum)
        : InputObject(makeGraphics()), bound(bound), minimum(minimum), maximum(maximum), range(maximum - minimum),
          initial(*bound)
    {
        update();
    }

    void update() override
    {
        GraphicsObject* track = part(0);
        GraphicsObject* knob = part(1);
        const float knobLeft =
            track->left() + static_cast<float>((*bound - minimum) / range) * track->width() - knob->width() / 2;
        knob->move(knobLeft - knob->left(), track->bottom() - knob->bottom());
    }

    void onMouse(float px, float py, int button, int action) override
    {
        InputObject::onMouse(px, py, button, action);
        InputModule* input = InputModule::getInstance();
        if (action == GLFW2_PRESS)
        {
            if (input->dragState != 1)
            {
                input->captureObject = this;
                input->dragState = 1;
            }
            setFromPointer(px);
        }
        else if (action == kMouseActionMove && input->dragState == 1)
            setFromPointer(px);
    }

    T* bound;
    T minimum;
    T maximum;
    T range;
    T initial;

private:
    static MultiGraphics* makeGraphics()
    {
        auto* group = new MultiGraphics();
        group->add(new InterfaceGraphicsObject(0.0f, 0.0f, kTrackWidth, kTrackHeight, "slider.tga"));
        group->add(new InterfaceGraphicsObject(0.0f, 0.0f, kKnobWidth, kTrackHeight, "null.tga"));
        return group;
    }

    GraphicsObject* part(size_t index) const { return static_cast<MultiGraphics*>(graphics)->children[index]; }

    void setFromPointer(float px)
    {
        GraphicsObject* track = part(0);
        T value = minimum + static_cast<T>((px - track->left()) / track->width()) * range;
        if (value > maximum)
            value = maximum;
        if (value < minimum)
            value = minimum;
        *bound = value;
        InputModule::getInstance()->captureObject = this;
    }
};
