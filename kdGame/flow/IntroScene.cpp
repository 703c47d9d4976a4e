/*
 * Builds the scenes behind the chapter intros and changes their glow text by text. Four global
 * references name up to two objects and their emitters; a removal listener clears them when the
 * scene drops an object, so trackIntroObjects has to run before that happens. For the long intros,
 * firstIntroStep and lastIntroStep pick a table row, and makeGlowStepWord turns it into a callback
 * that shows the text and may pass an altered glow to introEmitter. The first pair of references
 * is only read or cleared here, so callers set it, while the ghost and enemy builders fill the
 * second pair themselves.
 */
#include "flow/IntroScene.h"

#include "levels/LevelToolkit.h"
#include "core/Language.h"
#include "graphicsModule/FreeCamera.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/LockedCamera.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/TextureManager.h"
#include "input/InputModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/ObjectDesc.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

SceneObject* introObject = nullptr;
ParticleEmiter* introEmitter = nullptr;
SceneObject* introObject2 = nullptr;
ParticleEmiter* introEmitter2 = nullptr;

namespace {
constexpr float kTipDown = -500.0f;

int textureId(const char* name)
{
    return TextureManager::getInstance()->getTextureId(name);
}

// The flag is added to those the body already has, so a static body stays static. Bullet still
// finds its contacts but pushes nothing apart.
void withoutContactResponse(SceneObject* object)
{
    btRigidBody* body = object->physics->body;
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

} // namespace

// The pointer is looked up here, not followed. Null, or having no scene manager, gives false
// before the lookup.
bool introUsable(const SceneObject* object)
{
    return object && SceneManager::exists() && SceneManager::getInstance()->hasObject(object);
}

// The static flag makes a second call do nothing, so the listener is not registered twice. An
// object and its emitter are forgotten together, because the emitter goes with its object.
void trackIntroObjects()
{
    static bool tracking = false;
    if (tracking)
        return;
    tracking = true;
    SceneManager::addRemovalListener([](SceneObject* object) {
        if (object == introObject)
        {
            introObject = nullptr;
            introEmitter = nullptr;
        }
        if (object == introObject2)
        {
            introObject2 = nullptr;
            introEmitter2 = nullptr;
        }
    });
}

// Fields not named here keep the defaults of ParticleProperties. The step tables override only the
// first three values of endColor, the speed and the rate, so the texture, the size and the fourth
// end value stay as set here in each step made from this block.
ParticleProperties firstIntroGlow()
{
    ParticleProperties glow;
    glow.startSize = 20.0f;
    glow.depth = 3.5f;
    glow.texture = textureId("particle14.tga");
    glow.lifetime = 300.0f;
    glow.fadeTime = 300.0f;
    const float end[4] = {0.1f, 0.1f, 0.1f, 0.0f};
    std::copy(end, end + 4, glow.endColor);
    glow.speed = 2.0f;
    glow.spinRange = 8.0f;
    glow.spread = 3.14f;
    glow.rate = 0.36f;
    glow.additive = 1;
    return glow;
}

// The shape is built around its own centre and the body is moved afterwards, so x and y go into
// the transform and not into the shape.
SceneObject* makeIntroObject(float x, float y, float radius, float alpha, bool contactResponse)
{
    const ObjectDesc desc(true, 0.4f, 0.0f, 0.0f, 1, 1.0f, 0, 0.0f, 1.0f, 1.0f, 1.0f, alpha);
    const ObjectParts parts = makeCircleObject(desc, 0.0f, 0.0f, radius);
    auto* object = new SceneObject(parts.physics, parts.graphics, SceneObject::kKindPlain);
    object->physics->body->getWorldTransform().setOrigin(btVector3(x, y, 0));
    if (!contactResponse)
        withoutContactResponse(object);
    return object;
}

// introEmitter is not set here: a caller whose glow the step words should change has to store the
// result there.
ParticleEmiter* addGlow(SceneObject* object, const ParticleProperties& properties)
{
    auto* emitter = new ParticleEmiter(properties);
    object->addAddition(emitter);
    return emitter;
}

SceneObject* addIntroGhost(float x, float y, float rate)
{
    SceneObject* ghost = createGhost();
    ghost->physics->body->getWorldTransform().setOrigin(btVector3(x, y, 0));
    introEmitter2 = static_cast<ParticleEmiter*>(ghost->getAddition(ParticleEmiter::kType));
    if (introEmitter2)
    {
        // The ghost's own properties are copied and only the rate is replaced, so the rest of its
        // look stays.
        ParticleProperties glow = introEmitter2->properties;
        glow.rate = rate;
        introEmitter2->setProperties(glow);
    }
    introObject2 = ghost;
    SceneManager::getInstance()->addObject(ghost);
    return ghost;
}

// Gravity is cleared after addObject, not before: Bullet gives a dynamic body the world's gravity
// when it joins the world, which would overwrite an earlier value.
SceneObject* addIntroEnemy()
{
    auto* enemy = new EvilPlayer();
    SceneManager::getInstance()->addObject(enemy);
    enemy->physics->body->getWorldTransform().setOrigin(btVector3(0, 1, 0));
    // It floats where it is put.
    enemy->physics->body->setGravity(btVector3(0, 0, 0));
    introObject2 = enemy;
    // Cleared so that an emitter left from an earlier ghost is not paired with this enemy.
    introEmitter2 = nullptr;
    return enemy;
}

// The objects go even without a graphics module. The ambient light and its target get the same
// level, which leaves nothing to fade.
void clearToIntro(float r, float g, float b)
{
    SceneManager::getInstance()->removeAllObjects();
    if (!GraphicsModule::exists())
        return;
    GraphicsModule* graphics = GraphicsModule::getInstance();
    const float level[3] = {r, g, b};
    std::copy(level, level + 3, graphics->ambient);
    std::copy(level, level + 3, graphics->ambientTarget);
}

void useFreeCamera(float zoom)
{
    if (GraphicsModule::exists())
        GraphicsModule::getInstance()->setCamera(new FreeCamera(0.0f, 0.0f, zoom));
}

// The constructor takes the starting zoom and setZoom the goal, so two equal values give a camera
// that does not zoom.
void useLockedCamera(SceneObject* target, float startZoom, float targetZoom)
{
    if (!GraphicsModule::exists())
        return;
    auto* camera = new LockedCamera(target, startZoom);
    camera->setZoom(targetZoom);
    GraphicsModule::getInstance()->setCamera(camera);
}

void showIntroText(unsigned text, bool blackText)
{
    InputModule::getInstance()->showTip(getText(text), 0.0f, kTipDown, true, blackText);
}

namespace {
// Marks a field that a step leaves alone. Only the first colour value is tested, so {kSame} is
// enough although the other two become 0. Zero is a real setting: text 57 sets the speed to 0.
constexpr float kSame = -1.0f;
using Step = IntroGlowStep;
// Chapter 1's texts 55 to 69 over its glow.
const IntroGlowStep kFirstSteps[kGlowStepCount] = {
    {55, Step::kTextThenGlow, {0.1f, 0.1f, 0.1f}, kSame, 0.22f},
    {56, Step::kTextThenGlow, {0.1f, 0.1f, 0.1f}, 40.0f, 0.56f},
    {57, Step::kTextThenGlow, {kSame}, 0.0f, kSame},
    {58, Step::kTextOnly, {kSame}, kSame, kSame},
    {59, Step::kTextThenGlow, {0.5f, 0.5f, 0.12f}, kSame, kSame},
    {60, Step::kTextThenGlow, {0.5f, 0.12f, 0.12f}, kSame, kSame},
    {61, Step::kTextThenGlow, {0.12f, 0.5f, 0.12f}, kSame, kSame},
    {62, Step::kTextThenGlow, {0.12f, 0.12f, 0.5f}, kSame, kSame},
    {63, Step::kTextThenGlow, {0.12f, 0.12f, 0.5f}, 15.0f, 1.0f},
    {64, Step::kTextThenGlow, {kSame}, kSame, 0.0f},
    {65, Step::kTextThenGlow, {0.5f, 0.5f, 0.5f}, 0.0f, 3.0f},
    {66, Step::kTextOnly, {kSame}, kSame, kSame},
    {67, Step::kGlowThenText, {0.5f, 0.5f, 0.5f}, 35.0f, 3.0f},
    {68, Step::kKickTextGlow, {0.9f, 0.9f, 0.9f}, 115.0f, 5.0f},
    {69, Step::kTextOnly, {kSame}, kSame, kSame},
};
// Chapter 15's last four steps; the first eleven are chapter 1's.
constexpr int kSharedSteps = 11;
// Row 0 is step 12, so the texts run 292, 290, 291, 293 and not in numeric order.
const IntroGlowStep kLastSteps[kGlowStepCount - kSharedSteps] = {
    {292, Step::kGlowThenText, {kSame}, kSame, 0.0f},
    {290, Step::kTextOnly, {kSame}, kSame, kSame},
    {291, Step::kTextOnly, {kSame}, kSame, kSame},
    {293, Step::kTextOnly, {kSame}, kSame, kSame},
};

// Edits the caller's block and then sends it whole, so whatever the step skips comes from the
// block. Text 56 sets speed 40 and rate 0.56; text 57 sets speed 0 and keeps the block's rate.
void applyGlow(const IntroGlowStep& step, ParticleProperties& block)
{
    if (step.endColor[0] >= 0.0f)
        std::copy(step.endColor, step.endColor + 3, block.endColor);
    if (step.speed >= 0.0f)
        block.speed = step.speed;
    if (step.rate >= 0.0f)
        block.rate = step.rate;
    // introEmitter is used only once its owner is found in the scene, since the object takes its
    // emitter with it.
    if (introEmitter && introUsable(introObject))
        introEmitter->setProperties(block);
}
} // namespace

// Steps outside the range are held to its ends: 0 gives row 0 and 20 gives row 14.
IntroGlowStep firstIntroStep(int k)
{
    return kFirstSteps[std::clamp(k, 1, kGlowStepCount) - 1];
}

// Up to step 11 the row comes from chapter 1's table. After that the row is k - 12: step 12 gives
// row 0, step 15 gives row 3, and step 20 is first cut to 15.
IntroGlowStep lastIntroStep(int k)
{
    return k <= kSharedSteps ? firstIntroStep(k) : kLastSteps[std::min(k, kGlowStepCount) - kSharedSteps - 1];
}

// Step and block are captured by value, so the callback does not depend on the arguments living
// on. A field marked kSame falls back to the block given here, not to what the previous step sent
// to the emitter.
ScriptCallback makeGlowStepWord(const IntroGlowStep& step, const ParticleProperties& block)
{
    return [step, glow = ParticleProperties(block)](SceneObject*, So_Addition*) mutable {
        switch (step.order)
        {
        case IntroGlowStep::kTextOnly:
            showIntroText(step.text);
            break;
        case IntroGlowStep::kTextThenGlow:
            showIntroText(step.text);
            applyGlow(step, glow);
            break;
        case IntroGlowStep::kGlowThenText:
            applyGlow(step, glow);
            showIntroText(step.text);
            break;
        // Without a sound manager only the kick is left out; the text and the glow still change.
        case IntroGlowStep::kKickTextGlow:
            if (SoundManager::exists())
                SoundManager::getInstance()->play("kick1.wav", 128);
            showIntroText(step.text);
            applyGlow(step, glow);
            break;
        }
    };
}
