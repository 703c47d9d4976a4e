/*
 * Puts up chapter titles, builds glowing ghost bodies, dims lights and plays crackles placed in
 * space. For a timed title, the chapter becomes a text number, the frame goes up and is kept in
 * chapterTitleFrame, and a removal script then goes to the physics module. The three ghost
 * builders share makeGhostBody and differ in contact behaviour or radius. The title, light and
 * sound functions quietly do nothing when the object or module they need is absent.
 */
#include "levels/LevelToolkit.h"

#include "core/EngineRandom.h"
#include "core/Language.h"
#include "flow/GameFlags.h"
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/TextureManager.h"
#include "input/FrameBuilders.h"
#include "input/InputFrame.h"
#include "input/InputModule.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/ObjectDesc.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/So_Addons/CustomCallbackAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sceneManager/SpeechLayout.h"
#include "sound/SoundManager.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <string>

int32_t levelState[kLevelStateCells] = {};

namespace {
constexpr float kTitleWidth = 1000.0f;
constexpr float kScreenCentreX = 640.0f;
constexpr float kTitleY = 400.0f;
const char* const kTitleRemoval = "LOCK DELAY 300 ENDCHAPTER REMOVESCRIPT";

constexpr float kGhostRadius = 20.0f;
constexpr float kGhostDepth = 1.6f;
constexpr int kTextureFitBounds = 1;
constexpr int kGhostPhysicsKind = 2;

constexpr float kLightFade = 0.95f;
constexpr int kElectroSounds = 4;

int textureId(const char* name)
{
    return TextureManager::getInstance()->getTextureId(name);
}

// The glow's particles: additive, so their alpha of 0 still adds blue to the picture.
ParticleProperties ghostGlow()
{
    ParticleProperties p;
    p.startSize = 10;
    p.depth = kGhostDepth;
    p.texture = textureId("particle14.tga");
    p.lifetime = 100;
    const float start[4] = {0.3f, 0.3f, 1.0f, 0.0f};
    const float end[4] = {0.3f, 0.3f, 5.0f, 0.0f};
    for (int i = 0; i < 4; ++i)
    {
        p.startColor[i] = start[i];
        p.endColor[i] = end[i];
    }
    p.fadeTime = 100;
    p.endSize = 0;
    p.speed = 0;
    p.spinRange = 14;
    p.spread = 3.14f;
    p.rate = 2.36f;
    p.additive = 1;
    return p;
}

// The radius shapes the collision circle, not the glow: ghostGlow gives a body of radius 20 or 60
// the same particles. The body itself carries null.tga, so the emitter supplies what is seen.
Player* makeGhostBody(float radius = kGhostRadius)
{
    ObjectDesc desc(true, 1.0f, 1.0f, 0.0f, kTextureFitBounds, 1.0f, textureId("null.tga"), kGhostDepth, 0, 0, 0, 0);
    ObjectParts parts = makeCircleObject(desc, 0, 0, radius);
    auto* ghost = new Player(parts.physics, parts.graphics, SceneObject::kKindPlayer);
    ghost->contactSounds = false;
    ghost->addAddition(new ParticleEmiter(ghostGlow()));
    return ghost;
}
} // namespace

bool showChapterTitle(unsigned textNumber)
{
    if (!SceneManager::exists() || !SceneManager::getInstance()->currentPlayer || !InputModule::exists())
        return false;
    InputFrame* frame = makeTextFrame(getText(textNumber), kTitleWidth, 0, 0, 1, 1, 1);
    // Menus and the flow take every frame away at once; the title must not outlive its frame.
    InputModule::trackFrameReference(&chapterTitleFrame);
    chapterTitleFrame = frame;
    // Lines said while the title shows climb over it rather than print under it.
    SpeechLayout::keepClearOf(&chapterTitleFrame);
    // Stays 0 when the frame has no graphics, which puts its left edge at 640. A frame 600 wide
    // starts at 640 - 300 = 340 and so is centred.
    float width = 0;
    if (frame->graphics)
    {
        frame->graphics->setColor(0, 0, 0, 0);
        width = frame->graphics->width();
    }
    InputModule::getInstance()->addFrame(frame, kScreenCentreX - width * 0.5f, kTitleY);
    return true;
}

unsigned chapterTitleText(int chapter)
{
    // Chapter 3's number is above chapter 4's: the texts were written in that order.
    static const unsigned kTitleTexts[] = {9, 76, 113, 103, 147, 151, 211, 239, 248, 249, 261, 262, 263, 264, 265};
    constexpr int kChapters = sizeof(kTitleTexts) / sizeof(kTitleTexts[0]);
    // Chapter 1 reads index 0 and chapter 15 index 14; chapters 0 and 16 give 0 without touching
    // the table.
    return chapter >= 1 && chapter <= kChapters ? kTitleTexts[chapter - 1] : 0;
}

void showTimedChapterTitle(int chapter)
{
    // The title must be up before its removal is scheduled, so a title that was not shown leaves
    // no script behind.
    if (showChapterTitle(chapterTitleText(chapter)) && physicsModule)
        physicsModule->addScript(parseScript(kTitleRemoval));
}

SceneObject* createGhost()
{
    Player* ghost = makeGhostBody();
    btRigidBody* body = ghost->physics->body;
    // Adding the flag with | keeps the flags the body already has. Bullet then still reports the
    // contacts but does not resolve them.
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    return ghost;
}

SceneObject* createGhost2()
{
    Player* ghost = makeGhostBody();
    ghost->physics->kind = kGhostPhysicsKind;
    return ghost;
}

void decreaseLights(SceneObject* object)
{
    if (!object)
        return;
    for (So_Addition* addition : object->additions)
    {
        if (addition->type != LightAdd::kType)
            continue;
        auto* light = static_cast<LightAdd*>(addition);
        // Changed as a copy and handed back through setProperties. The factor compounds, so the
        // fade slows as it goes: a red of 1.0 becomes 0.95, then 0.9025, and about half after 14
        // calls.
        LightProperties dimmed = light->properties;
        dimmed.red *= kLightFade;
        dimmed.green *= kLightFade;
        dimmed.blue *= kLightFade;
        light->setProperties(dimmed);
    }
}

void playElectroSound(SceneObject* object)
{
    if (!object || !object->physics || !object->physics->body)
        return;
    // A draw of 6 leaves remainder 2, so n is 3 and electro3.wav is chosen. Drawing before the
    // SoundManager test keeps the random sequence the same with or without sound.
    const int n = engineRandom() % kElectroSounds + 1;
    if (!SoundManager::exists())
        return;
    const btVector3& at = object->physics->body->getWorldTransform().getOrigin();
    SoundManager* sound = SoundManager::getInstance();
    const int volume = sound->volumeAt(at.x(), at.y(), at.z());
    if (volume > 0)
        sound->play("electro" + std::to_string(n) + ".wav", volume);
}

bool scriptHoldsWord(const So_Addition* head, const std::string& word)
{
    // A null head, or one that is not a CallbackAdd, ends the loop at once and gives false. Links
    // without a name of their own are stepped over.
    for (auto* link = dynamic_cast<const CallbackAdd*>(head); link; link = link->getNext())
        if (auto* call = dynamic_cast<const CustomCallbackAdd*>(link); call && call->getName() == word)
            return true;
    return false;
}

SceneObject* createGlowingOrb(float radius)
{
    return makeGhostBody(radius);
}
