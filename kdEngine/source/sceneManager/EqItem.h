#pragma once

class Inventory;

// Something a character carries in its inventory. Owned by the inventory.
class EqItem
{
public:
    virtual ~EqItem() = default;
    // Makes this the current item of its inventory.
    virtual void select() = 0;
    virtual int getKind() = 0;

    // The per-step work and the mouse buttons of the character that holds it.
    virtual void update() {}
    virtual void onPrimaryPress() {}
    virtual void onSecondaryPress() {}
    virtual void onPrimaryRelease() {}
    virtual void onSecondaryRelease() {}
    // Acts toward the angle (radians from straight up, counter-clockwise) from (x, y), every step
    // while a button is held.
    virtual void use(float x, float y, float angle) = 0;

    Inventory* inventory = nullptr;
};
