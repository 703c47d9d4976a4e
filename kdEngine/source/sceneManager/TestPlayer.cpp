#include "sceneManager/TestPlayer.h"

#include "core/EngineRandom.h"
#include "core/Language.h"
#include "graphicsModule/GraphicsObjecte.h"
#include "graphicsModule/LightReaderAdd.h"
#include "graphicsModule/MultiGraphics.h"
#include "graphicsModule/PhysicsGraphicsObject.h"
#include "graphicsModule/PolygonData.h"
#include "graphicsModule/Text.h"
#include "graphicsModule/TextureManager.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Hands.h"
#include "sceneManager/Inventory.h"
#include "sceneManager/ObjectDesc.h"
#include "sceneManager/SceneGraphics.h"
#include "sceneManager/SceneStream.h"
#include "sound/SoundManager.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
constexpr float kLinearDamping = 0.5f;
constexpr float kPartDepth = -0.4f;
constexpr float kHandLift = 9.0f;

struct PartShape
{
    const char* texture;
    float halfWidth;
    float halfHeight;
};
const PartShape kParts[TestPlayer::kPartCount] = {
    {"leg.tga", 15, 15},
    {"umbr.tga", 16, 16},
    {"leg2.tga", 15, 15},
    {"han.tga", 3.5f, 9},
};

// Fear: below this mean light the dark frightens; above it the light calms by light / 500 a step.
constexpr float kDarkLight = 30.0f;
constexpr float kCalmPerLight = 1.0f / 500.0f;
constexpr float kDarkCalmLoss = -0.1f;
constexpr float kHeartStep = 0.2f;
constexpr float kMaxVolume = 128.0f;

// Water: a breath on surfacing after 11 steps or more, louder the longer it was held.
constexpr int kSurfacingMinimum = 11;
constexpr float kSurfacingQuiet = 100.0f;
constexpr float kSurfacingSpan = 400.0f;
constexpr int kSurfacingLoudest = 100;
constexpr int kGulpsFrom = 400;
constexpr int kGulpPeriod = 60;
constexpr int kDrowningFrom = 650;
constexpr int kDrowningDamage = 30;
// The air running out is heard as gulps only: the player also says so, once when the breath runs
// short and once just before the water starts to hurt, each line held until the next is due.
constexpr int kAirShortAt = 300;
constexpr int kAirGoneAt = 600;
constexpr unsigned kAirShortText = 446;
constexpr unsigned kAirGoneText = 447;
constexpr int kAirLineSteps = kAirGoneAt - kAirShortAt;
constexpr int kSilenceBreaths = -100;

constexpr int kLoudest = 128;
constexpr int kDeathBlood = 40;
constexpr int kBloodPerParticle = 4;
constexpr float kLandingThreshold = 50.0f;
constexpr float kLandingPerVolume = 10.0f;
constexpr int kLandingLoudest = 80;
constexpr int kJumpVolume = 60;
constexpr int kStepPeriod = 40;
constexpr float kStepVolumeAtFullSpeed = 34.0f;
constexpr int kStepLoudest = 100;

// Animation.
constexpr float kTuckPerStep = -0.35f;
constexpr float kBobPeriod = 11.309733f;
constexpr float kBobHeight = 1.4f;
constexpr float kStridePeriod = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kFacingLeftU = 0.055f;
constexpr float kTexLow = 0.025f;
constexpr float kTexHigh = 0.975f;

GraphicsObject* makeBodyDrawing(PhysicsObject* body)
{
    auto* group = new MultiGraphics();
    for (const PartShape& shape : kParts)
    {
        int texture = TextureManager::getInstance()->getTextureId(shape.texture);
        PolygonData data =
            makeRectPolygon(shape.halfWidth, shape.halfHeight, texture, kPartDepth, 1, kTextureFitBounds, 1, 1, 1, 1);
        data.texcoords = {0, 0, 0, 1, 1, 1, 1, 0};
        auto* piece = new PhysicsGraphicsObject(data, body);
        group->add(piece);
    }
    group->children[TestPlayer::kHandPart]->move(0, kHandLift);
    return group;
}

PhysicsObject* makeBody()
{
    // The circle drawing made with the body is thrown away, but fitting it to a texture the game
    // lacks would still report a missing texture at every new player: it takes the figure's own.
    const int figure = TextureManager::getInstance()->getTextureId(kParts[TestPlayer::kBodyPart].texture);
    ObjectDesc desc(true, 1, 1, 1, kTextureFitBounds, 1, figure, kPartDepth, 1, 1, 1, 1);
    ObjectParts parts = makeCircleObject(desc, TestPlayer::kStartX, TestPlayer::kStartY, TestPlayer::kBodyRadius);
    // Only the body is used; the character draws itself with its own parts.
    delete parts.graphics;
    return parts.physics;
}
} // namespace

TestPlayer::TestPlayer() : TestPlayer(makeBody(), nullptr)
{
    facingLeft = true;
    addAddition(new LightReaderAdd());
}

TestPlayer::TestPlayer(PhysicsObject* physics, GraphicsObject* graphics)
    : Player(physics, graphics ? graphics : makeBodyDrawing(physics), kKindTestPlayer)
{
    initialise();
}

void TestPlayer::initialise()
{
    kind = kKindTestPlayer;
    displayedHealth = static_cast<float>(statistics.health);
    auto* hands = new Hands();
    inventory->add(hands);
    hands->select();
    if (physics)
    {
        physics->body->setDamping(kLinearDamping, 0);
        physics->body->setAnisotropicFriction(btVector3(1, 0, 0));
    }
    GraphicsObjecte* first = part(kLegPart);
    facingLeft = !first || first->polygon.texcoords.empty() || first->polygon.texcoords[0] <= kFacingLeftU;
}

TestPlayer::~TestPlayer()
{
    if (SoundManager::exists())
    {
        SoundManager* sound = SoundManager::getInstance();
        sound->calm = 300.0f;
        sound->breathVolume = 0;
    }
}

GraphicsObjecte* TestPlayer::part(int index) const
{
    if (!graphics || graphics->type != kGraphicsMulti)
        return nullptr;
    auto* group = static_cast<MultiGraphics*>(graphics);
    if (static_cast<int>(group->children.size()) <= index || group->children[index]->type != kGraphicsPhysics)
        return nullptr;
    return static_cast<GraphicsObjecte*>(group->children[index]);
}

void TestPlayer::save(std::ostream& out) const
{
    Player::save(out);
    sceneStream::write(out, underWaterSteps);
}

SceneObject* TestPlayer::read(std::istream& in, PhysicsObject* physics, GraphicsObject* graphics, int)
{
    PlayerStatistics statistics = PlayerStatistics::read(in);
    int32_t steps = sceneStream::read<int32_t>(in);
    if (!physics)
        throw fileCorrupted();
    auto* player = new TestPlayer(physics, graphics);
    player->setStatistics(statistics);
    player->underWaterSteps = steps;
    return player;
}

void TestPlayer::setStatistics(const PlayerStatistics& newStatistics)
{
    Player::setStatistics(newStatistics);
    displayedHealth = static_cast<float>(statistics.health);
}

void TestPlayer::playHere(const std::string& name, SoundOwner owner, int volume)
{
    if (!SoundManager::exists())
        return;
    btVector3 at = origin();
    SoundManager::getInstance()->playFor(name, at.x(), at.y(), at.z(), owner, volume, true);
}

void TestPlayer::update()
{
    notDrowning = true;
    feelTheLight();
    animate();
    breatheAndDrown();
    feelHurt();
    displayedHealth = static_cast<float>(statistics.health);
    Player::update();
    if (!isRemoved() && !dying)
        landingSounds();
}

void TestPlayer::feelTheLight()
{
    auto* reader = static_cast<LightReaderAdd*>(getAddition(LightReaderAdd::kType));
    if (!reader || !SoundManager::exists())
        return;
    SoundManager* sound = SoundManager::getInstance();
    const float light = (reader->red + reader->green + reader->blue) / 3.0f;
    if (light < kDarkLight)
    {
        sound->adjustHeartAndBreath(kDarkCalmLoss, 1);
        sound->heartVolume += kHeartStep;
    }
    else
    {
        sound->adjustHeartAndBreath(light * kCalmPerLight, 0);
        sound->heartVolume -= kHeartStep;
    }
    sound->heartbeatSources += 1;
    sound->heartVolume = std::max(0.0f, std::min(kMaxVolume, sound->heartVolume));
}

void TestPlayer::takeSurfacingBreath()
{
    if (underWaterSteps >= kSurfacingMinimum)
    {
        int volume =
            static_cast<int>((underWaterSteps - kSurfacingQuiet) / kSurfacingSpan * static_cast<float>(kLoudest));
        playHere("breath.wav", kManagerOwner, std::max(0, std::min(kSurfacingLoudest, volume)));
    }
    // Air again: a warning still over the head is over.
    if (underWaterSteps >= kAirShortAt && speechText &&
        (speechText->text == getText(kAirShortText) || speechText->text == getText(kAirGoneText)))
        textTimer = 0;
    underWaterSteps = 0;
}

void TestPlayer::breatheAndDrown()
{
    if (waterCounter != 0)
    {
        if (SoundManager::exists())
            SoundManager::getInstance()->adjustHeartAndBreath(0, kSilenceBreaths);
        ++underWaterSteps;
        if (underWaterSteps == kAirShortAt)
            talkNow(getText(kAirShortText), kAirLineSteps);
        else if (underWaterSteps == kAirGoneAt)
            talkNow(getText(kAirGoneText), kAirLineSteps);
    }
    else
        takeSurfacingBreath();
    if (underWaterSteps > kGulpsFrom && underWaterSteps % kGulpPeriod == 0)
    {
        if (underWaterSteps > kDrowningFrom)
        {
            statistics.health -= kDrowningDamage;
            notDrowning = false;
        }
        const int variant = engineRandom() % 3;
        playHere("gulp" + std::to_string(variant) + ".wav", kManagerOwner, kLoudest / (2 - (notDrowning ? 1 : 0)));
    }
}

void TestPlayer::feelHurt()
{
    const float health = static_cast<float>(statistics.health);
    if (!(health < displayedHealth) || statistics.health < 0 || !notDrowning)
        return;
    const int variant = engineRandom() % 3;
    playHere("uh" + std::to_string(variant) + ".wav", kManagerOwner, kLoudest);
    const float lost = displayedHealth - health;
    const unsigned particles = static_cast<unsigned>(lost < kBloodPerParticle ? lost : lost / kBloodPerParticle);
    sceneGraphics::emitBlood(origin(), particles);
}

void TestPlayer::landingSounds()
{
    const float impulse = getLandingImpulse();
    if (impulse <= kLandingThreshold)
        return;
    const int volume =
        static_cast<int>(std::max(0.0f, std::min(static_cast<float>(kLandingLoudest), impulse / kLandingPerVolume)));
    playHere("foot0.wav", soundOwnerOf(this), volume);
    playHere("foot1.wav", soundOwnerOf(this), volume);
}

void TestPlayer::footsteps()
{
    if (!groundObject || !physics)
        return;
    const int tick = now();
    const char* name = tick % kStepPeriod == 0                 ? "foot0.wav"
                       : tick % kStepPeriod == kStepPeriod / 2 ? "foot1.wav"
                                                               : nullptr;
    if (!name)
        return;
    const float slip = std::fabs(physics->body->getLinearVelocity().x() - groundVelocity.x());
    const int volume = std::min(kStepLoudest, static_cast<int>(slip / statistics.speed * kStepVolumeAtFullSpeed));
    playHere(name, soundOwnerOf(this), volume);
}

bool TestPlayer::moveLeft()
{
    bool moved = Player::moveLeft();
    footsteps();
    return moved;
}

bool TestPlayer::moveRight()
{
    bool moved = Player::moveRight();
    footsteps();
    return moved;
}

bool TestPlayer::jump()
{
    if (!Player::jump())
        return false;
    playHere("foot0.wav", soundOwnerOf(this), kJumpVolume);
    playHere("foot1.wav", soundOwnerOf(this), kJumpVolume);
    return true;
}

void TestPlayer::die()
{
    // Taken before the body breaks, which takes the drawing with it.
    const btVector3 at = origin();
    Player::die();
    std::string scream = "diewater.wav";
    if (notDrowning)
    {
        const int variant = engineRandom() % 3;
        scream = "dying" + std::to_string(variant) + ".wav";
    }
    if (SoundManager::exists())
        SoundManager::getInstance()->playFor(scream, at.x(), at.y(), at.z(), kManagerOwner, kLoudest, true);
    if (notDrowning)
        sceneGraphics::emitBlood(at, kDeathBlood);
}

void TestPlayer::animate()
{
    GraphicsObjecte* parts[kPartCount];
    for (int i = 0; i < kPartCount; ++i)
        if (!(parts[i] = part(i)))
            return;
    const int tick = now();
    bool nowLeft = facingLeft;
    if (flags & kLeft)
        nowLeft = true;
    else if (flags & kRight)
        nowLeft = false;
    const float c = nowLeft ? 1.0f : -1.0f;

    float tuck = 0.0f;
    if (tick < lastJumpTick + kJumpSteps && !swimmingDown)
        tuck = kTuckPerStep * static_cast<float>(lastJumpTick + kJumpSteps - tick);
    float bob = groundObject ? kBobHeight * std::sin(static_cast<float>(tick) / kBobPeriod) : 0.0f;
    float handAngle = -kHalfPi * c;
    btVector3 leg1(-1, tuck, 0), leg2(1, tuck, 0);
    if (flags & (kLeft | kRight))
    {
        const float w = static_cast<float>(tick % 40 - 20) / kStridePeriod;
        leg1 += btVector3(-2 * std::cos(w) * c, -3 * std::sin(w), 0);
        leg2 += btVector3(2 * std::cos(w) * c, 3 * std::sin(w), 0);
        handAngle += 0.2f * std::cos(static_cast<float>(tick % 80 - 20) / kStridePeriod);
        bob = 2 * std::cos(static_cast<float>(2 * (tick % 40) - 20) / kStridePeriod);
    }
    parts[kLegPart]->centerVertices();
    parts[kLegPart]->move(leg1.x(), leg1.y());
    parts[kSecondLegPart]->centerVertices();
    parts[kSecondLegPart]->move(leg2.x(), leg2.y());

    if (nowLeft != facingLeft)
    {
        const float a = nowLeft ? kTexLow : kTexHigh;
        const float b = nowLeft ? kTexHigh : kTexLow;
        for (int i : {kLegPart, kBodyPart, kSecondLegPart})
            parts[i]->polygon.texcoords = {a, kTexLow, a, kTexHigh, b, kTexHigh, b, kTexLow};
        facingLeft = nowLeft;
    }

    if (Hands* held = hands())
    {
        float carried = 0.0f;
        if (held->carryAngle(carried))
            handAngle = carried;
        else if (held->pickRequested && !held->heldObject && !held->joint)
            handAngle = angleFromUp(aimPoint - origin());
    }
    btTransform handPlace(btQuaternion(btVector3(0, 0, 1), handAngle), btVector3(0, bob, 0));
    static_cast<PhysicsGraphicsObject*>(parts[kHandPart])->setTransform(handPlace);
    btTransform bodyPlace = btTransform::getIdentity();
    bodyPlace.setOrigin(btVector3(0, bob, 0));
    static_cast<PhysicsGraphicsObject*>(parts[kBodyPart])->setTransform(bodyPlace);
}
