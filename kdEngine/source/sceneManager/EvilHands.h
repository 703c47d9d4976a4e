#pragma once
#include "sceneManager/EqWeapon.h"

// The enemy's hands: they pick nothing up, but a character that plays as an enemy commands the
// enemies around it and lights or darkens its eyes with them.
class EvilHands : public EqWeapon
{
public:
    static constexpr int kKind = 3;

    EvilHands();

    int getKind() override { return kKind; }
    void use(float, float, float) override {}
    SceneObject* createProjectile(float, float, float, float, float) override { return nullptr; }
    // Groans, looks around and calls the enemies it sees toward the aim point.
    void onPrimaryPress() override;
    void onSecondaryPress() override;
    void onSecondaryRelease() override;

private:
    // The owner when it is an enemy, else null.
    Player* enemyOwner() const;
};
