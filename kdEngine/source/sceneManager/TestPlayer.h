#pragma once
#include "sceneManager/Player.h"
#include "sound/SoundManager.h"

class GraphicsObjecte;

// The character the person controls: a round body drawn as two legs, an umbrella and a hand, with
// the hands as its only item and a light reader through which the dark frightens it. It breathes,
// drowns, groans, bleeds and makes its steps heard. Only one exists at a time; owned by the scene.
class TestPlayer : public Player
{
public:
    static constexpr int kStartX = 500;
    static constexpr int kStartY = 500;
    static constexpr float kBodyRadius = 15.0f;
    // The body's drawn parts, in drawing order.
    enum Part
    {
        kLegPart = 0,
        kBodyPart = 1,
        kSecondLegPart = 2,
        kHandPart = 3,
        kPartCount = 4
    };

    // A new character at the start point with its body, drawing, hands and light reader.
    TestPlayer();
    // The character of a save, over the parts already read (without a drawing, the four parts are made).
    TestPlayer(PhysicsObject* physics, GraphicsObject* graphics);
    ~TestPlayer() override;

    void save(std::ostream& out) const override;
    void update() override;
    bool moveLeft() override;
    bool moveRight() override;
    bool jump() override;
    void die() override;
    void setStatistics(const PlayerStatistics& newStatistics) override;

    // The statistics and the under-water steps; raises "file corrupted".
    static SceneObject* read(std::istream& in, PhysicsObject* physics, GraphicsObject* graphics, int kind);

    float displayedHealth = 100.0f;
    bool facingLeft = true;
    int32_t underWaterSteps = 0;
    bool notDrowning = true;

private:
    void initialise();
    void feelTheLight();
    void breatheAndDrown();
    void feelHurt();
    void landingSounds();
    void footsteps();
    void animate();
    void playHere(const std::string& name, SoundOwner owner, int volume);
    // A drawn part, or null when the drawing is not the four-part group.
    GraphicsObjecte* part(int index) const;
};
