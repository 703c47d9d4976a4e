#pragma once

class SceneObject;

// The part of the health addition that damage reaches; it breaks its owner when it runs out.
class HitPoints
{
public:
    static constexpr int kType = 2;

    virtual ~HitPoints() = default;
    virtual void loseHitPoints(SceneObject& owner, int amount) = 0;
};
