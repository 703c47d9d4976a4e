/*
 * Registers the script words that carry the game from the end of one chapter through the next
 * intro to its map, for chapters 2 to 15. registerChapter ties the words to handlers: CH3END fades
 * out and runs CHAPTER4INTRO, buildIntro sets up that scene from its kIntros row and starts its
 * scripts, and the main script ends with CHAPTER4, which starts the map. The step words in between
 * work on the shared introObject, introEmitter, introObject2 and introEmitter2, so they depend on
 * buildIntro having run first.
 */
#include "flow/ChapterSequence.h"

#include "core/EngineRandom.h"
#include "flow/ChapterSetup.h"
#include "flow/GameFlow.h"
#include "flow/IntroScene.h"
#include "flow/PlayerSetup.h"
#include "graphicsModule/Camera.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/TextureManager.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {
using Block = ParticleProperties;
using Word = ScriptCallback;
// Shared by the ghosts built with a lit glow and by the words of chapters 7 and 8 that set the
// rate later, so both give the same brightness of glow.
constexpr float kGhostGlowRate = 2.36f;
constexpr float kIntroZoomIn = 1.002f;

void addScript(const std::string& text)
{
    PhysicsModule::getInstance()->addScript(parseScript(text));
}

// An empty tail gives the word that starts the map: (4, "INTRO") makes CHAPTER4INTRO and (4, "")
// makes CHAPTER4. The scripts in kIntros spell these names by hand, so the two must agree.
std::string chapterWord(int chapter, const char* tail)
{
    return "CHAPTER" + std::to_string(chapter) + tail;
}

// The intro glow of each chapter, from which its words start every time.
Block introBlock(int chapter)
{
    if (chapter == 15)
        return firstIntroGlow();
    // Chapter 14 keeps the default properties: its row has radius 0, so buildIntro makes no first
    // object to carry this glow.
    Block block;
    if (chapter == 14)
        return block;
    const bool small = chapter >= 9;
    block.startSize = small ? 2.0f : 20.0f;
    block.depth = chapter == 10 ? 1.6f : 3.5f;
    block.texture = TextureManager::getInstance()->getTextureId("particle14.tga");
    block.lifetime = chapter == 10 ? 100.0f : 300.0f;
    block.fadeTime = block.lifetime;
    const float grey = chapter == 13 ? 0.7f : 0.5f;
    // Fills only the first three components of the end colour; the fourth keeps its default.
    std::fill(block.endColor, block.endColor + 3, grey);
    block.speed = chapter == 10 ? 20.0f : chapter == 13 ? 10.0f : 0.0f;
    block.spinRange = 8.0f;
    block.spread = 3.14f;
    // Read from left to right: chapters 2 to 8 get 3.0, chapter 10 gets 0, chapter 13 gets 2.9,
    // and 9, 11 and 12 get 1.5. The 0 matters to flashOrDarken, which takes it as the dark state
    // and so begins with a flash.
    block.rate = !small ? 3.0f : chapter == 10 ? 0.0f : chapter == 13 ? 2.9f : 1.5f;
    block.additive = 1;
    return block;
}

// Takes the block by value and changes its colours alone, so the second glow shares size, rate and
// lifetime with the chapter's first glow and the caller's block stays as it was.
Block redGlow(Block block, float endRed, float endGreenBlue)
{
    const float start[4] = {0.1f, 0.01f, 0.01f, 1.0f};
    std::copy(start, start + 4, block.startColor);
    const float end[4] = {endRed, endGreenBlue, endGreenBlue, 0.0f};
    std::copy(end, end + 4, block.endColor);
    return block;
}

// Goes through a copy and setProperties so that everything but the rate is kept. The owner is
// tested before the emitter is read, so each emitter must be passed with the object that carries
// it.
void setRate(ParticleEmiter* emitter, const SceneObject* owner, float rate)
{
    if (!emitter || !introUsable(owner))
        return;
    Block changed = emitter->properties;
    changed.rate = rate;
    emitter->setProperties(changed);
}

// The cast is unchecked: pass only an intro object that was made as a Player, such as the enemy of
// chapters 9, 10 and 11, never a plain glow.
void lightEyes(SceneObject* object)
{
    if (introUsable(object))
        static_cast<Player*>(object)->eyesOn();
}

void zoomBy(float factor)
{
    if (!GraphicsModule::exists() || !GraphicsModule::getInstance()->camera)
        return;
    Camera* camera = GraphicsModule::getInstance()->camera;
    // Scales the target zoom rather than the zoom currently shown, so repeated calls build on each
    // other even while the camera is still catching up.
    camera->setZoom(camera->getTargetZoom() * factor);
}

// An object that can't be used counts as arrived. Without that, a mover whose object is gone would
// never report its end and its script would run on.
bool moveIntro(SceneObject* object, float x, float y, float step)
{
    return !introUsable(object) || object->physics->moveTowards(x, y, step);
}

// ---- intro scenes ----

struct IntroShape
{
    int chapter;
    // Red, green and blue, handed to clearToIntro before anything is built.
    float ambient[3];
    // Radius 0: no first object.
    float radius, x, y;
    // What the second object is when the builder makes it.
    enum Second
    {
        kNone,
        kRed,
        kGhost,
        // The same ghost as kGhost but built with glow rate 0; in chapter 8 the word CH8T2 raises
        // the rate later.
        kDarkGhost,
        kEnemy,
        // The same enemy as kEnemy, with its eyes lit from the start.
        kWatchingEnemy
    } second;
    // Used for the red glow and the ghosts only; the enemy kinds ignore it, since addIntroEnemy
    // takes no position.
    float secondX, secondY;
    enum View
    {
        // The following views lock the camera on the first object, so a row that uses them needs a
        // radius above 0.
        kFixed,
        kFollowing,
        kFollowingEased
    } view;
    float zoom;
    // Null when nothing has to move. A mover gets a script of its own because it removes that
    // script on arrival, which must not cut off the texts in the main script.
    const char* stepScript;
    // Has to end by running the chapter's own word, as CHAPTER2, or the map never starts. A word
    // placed before LOCK, as CH9T7, is one that acts on every step.
    const char* script;
};

// One row per chapter from 2 to 15, in order and without gaps, because introShape finds a row by
// position and doesn't look at the chapter field.
const IntroShape kIntros[] = {
    {2, {0, 0, 0}, 30, 0, 400, IntroShape::kNone, 0, 0, IntroShape::kFixed, 1.3f, "CH2T4",
     "LOCK FADENORMAL DELAY 300 CH2T1 DELAY 200 CH2T2 DELAY 200 CH2T3 DELAY 200 FADEALLTOWHITE DELAY 200 TIP -1 "
     "FADENORMAL CHAPTER2 REMOVESCRIPT"},
    {3, {0, 0, 0}, 30, -200, 0, IntroShape::kRed, -700, 0, IntroShape::kFixed, 1.3f, "CH3T5",
     "LOCK FADENORMAL DELAY 200 CH3T1 DELAY 200 CH3T2 DELAY 200 CH3T3 DELAY 200 CH3T4 DELAY 200 FADEALLTOWHITE DELAY "
     "200 TIP -1 FADENORMAL CHAPTER3 REMOVESCRIPT"},
    {4, {0, 0, 0}, 30, 300, 0, IntroShape::kRed, -600, 0, IntroShape::kFixed, 1.3f, "CH4T6",
     "LOCK FADENORMAL DELAY 200 CH4T1 DELAY 200 CH4T2 DELAY 200 CH4T3 DELAY 300 CH4T5 DELAY 150 CH4T4 DELAY 400 "
     "FADEALLTOWHITE DELAY 200 TIP -1 FADENORMAL CHAPTER4 REMOVESCRIPT"},
    {5, {0, 0, 0}, 30, -400, 0, IntroShape::kNone, 0, 0, IntroShape::kFollowing, 1.3f, nullptr,
     "LOCK FADENORMAL DELAY 200 CH5T1 DELAY 200 CH5T2 DELAY 200 CH5T3 DELAY 300 CH5T4 DELAY 350 CH5T5 DELAY 300 "
     "FADEALLTOWHITE DELAY 200 TIP -1 FADENORMAL CHAPTER5 REMOVESCRIPT"},
    {6, {0, 0, 0}, 30, -300, 0, IntroShape::kNone, 0, 0, IntroShape::kFollowing, 1.3f, nullptr,
     "LOCK FADENORMAL DELAY 200 CH6T1 DELAY 200 CH6T2 DELAY 200 CH6T3 DELAY 300 CH6T4 DELAY 150 CH6T5 DELAY 300 CH6T6 "
     "DELAY 300 FADEALLTOWHITE DELAY 200 TIP -1 FADENORMAL CHAPTER6 REMOVESCRIPT"},
    {7, {0, 0, 0}, 30, -400, 0, IntroShape::kGhost, -350, 0, IntroShape::kFollowing, 1.3f, nullptr,
     "LOCK FADENORMAL DELAY 200 CH7T1 DELAY 200 CH7T2 DELAY 200 CH7T3 DELAY 300 CH7T4 DELAY 300 FADEALLTOWHITE DELAY "
     "200 TIP -1 FADENORMAL CHAPTER7 REMOVESCRIPT"},
    {8, {0, 0, 0}, 30, -400, 0, IntroShape::kDarkGhost, -400, 25, IntroShape::kFixed, 1.3f, "CH8T6",
     "LOCK FADENORMAL DELAY 200 CH8T1 DELAY 200 CH8T2 DELAY 200 CH8T3 DELAY 300 FADEALLTOWHITE DELAY 200 TIP -1 "
     "FADENORMAL CHAPTER8 REMOVESCRIPT"},
    {9, {0.02f, 0.02f, 0.02f}, 2, 0, 50, IntroShape::kEnemy, 0, 0, IntroShape::kFixed, 4.3f, "CH9T6",
     "CH9T7 LOCK FADENORMAL DELAY 200 CH9T1 DELAY 200 CH9T2 DELAY 200 CH9T3 DELAY 300 FADEALLTOWHITE DELAY 200 TIP -1 "
     "FADENORMAL CHAPTER9 REMOVESCRIPT"},
    {10, {0.02f, 0.02f, 0.02f}, 2, 0, 5, IntroShape::kWatchingEnemy, 0, 0, IntroShape::kFixed, 4.3f, nullptr,
     "CH10T7 LOCK FADENORMAL DELAY 200 CH10T1 DELAY 200 CH10T2 DELAY 200 CH10T3 DELAY 300 FADEALLTOWHITE DELAY 200 "
     "TIP -1 FADENORMAL CHAPTER10 REMOVESCRIPT"},
    {11, {0.07f, 0.07f, 0.07f}, 0, 0, 0, IntroShape::kWatchingEnemy, 0, 0, IntroShape::kFixed, 5.3f, nullptr,
     "CH11T7 LOCK FADENORMAL DELAY 200 CH11T1 DELAY 200 CH11T2 DELAY 200 CH11T3 DELAY 200 CH11T4 DELAY 110 "
     "FADEALLTOWHITE DELAY 200 TIP -1 FADENORMAL CHAPTER11 REMOVESCRIPT"},
    {12, {0.02f, 0.02f, 0.02f}, 2, 0, 0, IntroShape::kNone, 0, 0, IntroShape::kFixed, 4.3f, nullptr,
     "CH12T7 LOCK FADENORMAL DELAY 200 CH12T1 DELAY 200 CH12T2 DELAY 300 FADEALLTOWHITE DELAY 200 TIP -1 FADENORMAL "
     "CHAPTER12 REMOVESCRIPT"},
    {13, {0, 0, 0}, 2, 0, 0, IntroShape::kNone, 0, 0, IntroShape::kFixed, 4.3f, nullptr,
     "CH13T7 LOCK FADENORMAL DELAY 200 CH13T1 DELAY 200 CH13T2 DELAY 200 CH13T3 DELAY 300 FADEALLTOWHITE DELAY 200 "
     "TIP -1 FADENORMAL CHAPTER13 REMOVESCRIPT"},
    {14, {0.5f, 0, 0}, 0, 0, 0, IntroShape::kGhost, 0, 0, IntroShape::kFixed, 5.0f, nullptr,
     "CH14T6 LOCK FADENORMAL DELAY 200 CH14T1 DELAY 300 CH14T2 DELAY 300 FADEALLTOWHITE DELAY 200 TIP -1 FADENORMAL "
     "CHAPTER14 REMOVESCRIPT"},
    {15, {0, 0, 0}, 30, 0, 0, IntroShape::kNone, 0, 0, IntroShape::kFollowingEased, 1.3f, nullptr,
     "LOCK FADENORMAL DELAY 300 CH15T1 DELAY 10 DELAYORKEY 190 CH15T2 DELAY 10 DELAYORKEY 190 CH15T3 CH15T4 DELAY 10 "
     "DELAYORKEY 190 CH15T5 DELAY 10 DELAYORKEY 190 CH15T6 DELAY 10 DELAYORKEY 190 CH15T7 DELAY 10 DELAYORKEY 190 "
     "CH15T8 DELAY 10 DELAYORKEY 190 CH15T9 DELAY 10 DELAYORKEY 190 CH15T10 DELAY 10 DELAYORKEY 190 CH15T11 DELAY 300 "
     "CH15T12 DELAY 300 CH15T13 DELAY 300 CH15T14 DELAY 300 CH15T15 DELAY 300 FADEALLTOWHITE DELAY 200 TIP -1 "
     "FADENORMAL CHAPTER15 REMOVESCRIPT"},
};

// Chapter 2 gives index 0 and chapter 15 gives 13. Numbers outside the range are clamped to the
// nearest end, so the index stays inside the table.
const IntroShape& introShape(int chapter)
{
    return kIntros[std::clamp(chapter, 2, 15) - 2];
}

// The intro objects are bright in these chapters and invisible bodies elsewhere.
float introAlpha(int chapter)
{
    return chapter == 2 || chapter == 3 || chapter == 15 ? 1.0f : 0.0f;
}

// The order matters: the old scene is cleared first, then the objects are made, then the camera is
// set, since a following view needs introObject, and the scripts come last, because their words
// act on what was built.
void buildIntro(int chapter, const Block& block)
{
    const IntroShape& shape = introShape(chapter);
    clearToIntro(shape.ambient[0], shape.ambient[1], shape.ambient[2]);
    SceneManager* scene = SceneManager::getInstance();
    // Drops the pointers of the previous intro. A row without a first or second object leaves its
    // pair null, as chapters 11 and 14 do with the first.
    introObject = nullptr;
    introEmitter = nullptr;
    introObject2 = nullptr;
    introEmitter2 = nullptr;
    if (shape.radius > 0)
    {
        // The small glows of the dark chapters pass through everything.
        introObject = makeIntroObject(shape.x, shape.y, shape.radius, introAlpha(chapter), shape.radius > 2);
        introEmitter = addGlow(introObject, block);
        scene->addObject(introObject);
    }
    switch (shape.second)
    {
    case IntroShape::kNone:
        break;
    case IntroShape::kRed:
        introObject2 = makeIntroObject(shape.secondX, shape.secondY, 30, introAlpha(chapter));
        // Takes the chapter's own glow with red colours, so the two glows of chapters 3 and 4
        // differ in colour and place but not in rate or size.
        introEmitter2 = addGlow(introObject2, redGlow(block, 0.1f, 0.0f));
        scene->addObject(introObject2);
        break;
    case IntroShape::kGhost:
        addIntroGhost(shape.secondX, shape.secondY, kGhostGlowRate);
        break;
    case IntroShape::kDarkGhost:
        addIntroGhost(shape.secondX, shape.secondY, 0.0f);
        break;
    case IntroShape::kEnemy:
    case IntroShape::kWatchingEnemy:
        addIntroEnemy();
        if (shape.second == IntroShape::kWatchingEnemy)
            lightEyes(introObject2);
        break;
    }
    switch (shape.view)
    {
    case IntroShape::kFixed:
        useFreeCamera(shape.zoom);
        break;
    case IntroShape::kFollowing:
        // Passes the row's zoom twice; the eased view below differs only in passing 1.0 first.
        useLockedCamera(introObject, shape.zoom, shape.zoom);
        break;
    case IntroShape::kFollowingEased:
        useLockedCamera(introObject, 1.0f, shape.zoom);
        break;
    }
    if (shape.stepScript)
        addScript(shape.stepScript);
    addScript(shape.script);
}

// ---- text and step words ----

struct IntroText
{
    int chapter;
    int step;
    unsigned text;
};

// Looked up by chapter and step, so row order is free. Step 5 of chapter 4 repeats text 134 of
// step 3 on purpose of its word, which shows it in black.
const IntroText kIntroTexts[] = {
    {2, 1, 85},   {2, 2, 86},   {2, 3, 87},   {3, 1, 128},  {3, 2, 129},  {3, 3, 130},  {3, 4, 131},
    {4, 1, 132},  {4, 2, 133},  {4, 3, 134},  {4, 4, 135},  {4, 5, 134},  {5, 1, 188},  {5, 2, 189},
    {5, 3, 190},  {5, 4, 191},  {5, 5, 192},  {6, 1, 182},  {6, 2, 183},  {6, 3, 184},  {6, 4, 185},
    {6, 5, 186},  {6, 6, 187},  {7, 1, 243},  {7, 2, 244},  {7, 3, 245},  {7, 4, 246},  {8, 1, 240},
    {8, 2, 241},  {8, 3, 242},  {9, 1, 250},  {9, 2, 251},  {9, 3, 252},  {10, 1, 253}, {10, 2, 254},
    {10, 3, 255}, {11, 1, 279}, {11, 2, 280}, {11, 3, 281}, {11, 4, 282}, {12, 1, 283}, {12, 2, 284},
    {13, 1, 285}, {13, 2, 286}, {13, 3, 287}, {14, 1, 288}, {14, 2, 289},
};

// Returns 0 when the pair has no row, as for steps that only move or zoom; a new text step
// therefore needs a row here as well as a place in registeredSteps and in the script.
unsigned introText(int chapter, int step)
{
    for (const IntroText& entry : kIntroTexts)
        if (entry.chapter == chapter && entry.step == step)
            return entry.text;
    return 0;
}

// For example (3, 5) makes CH3T5. The keys in specialWords and the words in kIntros must match
// this form exactly, or registerChapter won't pair them.
std::string stepName(int chapter, int step)
{
    return "CH" + std::to_string(chapter) + "T" + std::to_string(step);
}

// Words that run every step while their one-word script (or their intro script) lives.
Word moveWord(std::function<bool()> arrived, std::function<void()> then = nullptr)
{
    // Both functions are captured by value, because the word is called long after moveWord has
    // returned.
    return [arrived, then](SceneObject*, So_Addition* element) {
        if (!arrived())
            return;
        if (then)
            then();
        // Removes the script that holds the firing element, after the closing action has run, so
        // that action happens once.
        PhysicsModule::getInstance()->removeScript(element);
    };
}

// Has no end of its own: the zoom goes on for as long as the script that holds the word is alive.
Word zoomWord(float factor)
{
    return [factor](SceneObject*, So_Addition*) { zoomBy(factor); };
}

// Chapter 10's intro: dark turns with the enemy's eyes lit and flash turns of crackling light.
void flashOrDarken()
{
    zoomBy(kIntroZoomIn);
    // Zooming happens on every call, but the switch between dark and flash only when the step
    // count is a multiple of 120, so a full cycle takes 240 steps.
    if (PhysicsModule::getInstance()->stepCount % 120 != 0 || !introUsable(introObject))
        return;
    // An exact comparison is fine here, as the rate is only ever set to the literals 0.0f and 0.1f
    // in this intro. The rate doubles as the state: not 0 means a flash turn is ending.
    if (introEmitter->properties.rate != 0.0f)
    {
        setRate(introEmitter, introObject, 0.0f);
        if (introUsable(introObject2))
        {
            static_cast<Player*>(introObject2)->eyesOn();
            static_cast<Player*>(introObject2)->groan();
        }
        return;
    }
    // Gives 1 to 4: a draw of 7 leaves 3 and plays electro4.wav. The draw is made even without
    // sound, so the random sequence doesn't depend on it.
    const int k = 1 + engineRandom() % 4;
    if (SoundManager::exists())
        SoundManager::getInstance()->play("electro" + std::to_string(k) + ".wav", 55);
    if (introUsable(introObject2))
        static_cast<Player*>(introObject2)->eyesOff();
    setRate(introEmitter, introObject, 0.1f);
    // The flash itself comes from this addition, which releases about a hundred particles at once;
    // the rate of 0.1 mainly marks the flash state for the next turn.
    introEmitter->accumulator += 100.0f;
}

// Chapter 12's intro: a burst of about a hundred particles every hundred steps.
void burst()
{
    if (PhysicsModule::getInstance()->stepCount % 100 == 0 && introUsable(introObject))
    {
        // The speed is raised only around the forced update, so the burst flies outwards while the
        // particles emitted at the normal rate keep the chapter's speed of 0. Resetting it before
        // the update would leave the burst standing still.
        introEmitter->properties.speed = 10.0f;
        introEmitter->accumulator += 100.0f;
        introEmitter->randomSpeed = true;
        introEmitter->update(introObject);
        introEmitter->properties.speed = 0.0f;
    }
    zoomBy(kIntroZoomIn);
}

// The words of one chapter that do more than show their text, by name.
std::map<std::string, Word> specialWords(int chapter, const Block& block)
{
    // Captures the chapter by value, and the words below copy this helper, so they stay valid
    // after the function returns.
    auto text = [chapter](int step, bool black = false) { showIntroText(introText(chapter, step), black); };
    auto ambientTarget = [](float level) {
        if (GraphicsModule::exists())
            std::fill(GraphicsModule::getInstance()->ambientTarget, GraphicsModule::getInstance()->ambientTarget + 3,
                      level);
    };
    std::map<std::string, Word> words;
    switch (chapter)
    {
    case 2:
        // Runs from y 400 down to y -600: 1000 units at 1 per step.
        words["CH2T4"] = moveWord([] { return moveIntro(introObject, 0, -600, 1); });
        break;
    case 3:
        words["CH3T5"] = moveWord([] {
            // Both moves are stored before they are combined; writing them straight into the ||
            // would skip the second object's move once the first had arrived. The script ends as
            // soon as either one is there.
            const bool first = moveIntro(introObject, 700, 0, 1);
            const bool second = moveIntro(introObject2, 700, 0, 1.5f);
            return first || second;
        });
        break;
    case 4:
        // Runs before CH4T4 in the script, despite the numbers: it raises the ambient light to 1
        // and shows its text in black, then CH4T4 takes the light back to 0 and stops the second
        // glow.
        words["CH4T5"] = [text, ambientTarget](SceneObject*, So_Addition*) {
            ambientTarget(1.0f);
            text(5, true);
        };
        words["CH4T4"] = [text, ambientTarget](SceneObject*, So_Addition*) {
            text(4);
            ambientTarget(0.0f);
            setRate(introEmitter2, introObject2, 0.0f);
        };
        words["CH4T6"] = moveWord([] { return moveIntro(introObject2, 300, 0, 0.7f); });
        break;
    case 5:
        // The second object is made here and not by buildIntro, so it appears only with the fourth
        // text. It is an invisible body of radius 300 at the first object's starting point, with a
        // stronger red than in chapters 3 and 4.
        words["CH5T4"] = [text, block](SceneObject*, So_Addition*) {
            text(4);
            introObject2 = makeIntroObject(-400, 0, 300, 0.0f);
            introEmitter2 = addGlow(introObject2, redGlow(block, 0.4f, 0.1f));
            SceneManager::getInstance()->addObject(introObject2);
        };
        break;
    case 6:
        words["CH6T3"] = [text](SceneObject*, So_Addition*) {
            addIntroGhost(200, 0, kGhostGlowRate);
            text(3);
        };
        break;
    case 7:
    case 8:
        // In chapter 8 this lights the ghost that was built with rate 0; in chapter 7 it sets the
        // rate the ghost already had.
        words[stepName(chapter, 2)] = [text](SceneObject*, So_Addition*) {
            setRate(introEmitter2, introObject2, kGhostGlowRate);
            text(2);
        };
        if (chapter == 8)
            words["CH8T6"] = moveWord([] {
                // Here both have to arrive before the script ends, and both are moved before the
                // test for the same reason as in chapter 3.
                const bool ghost = moveIntro(introObject2, 300, 25, 0.7f);
                const bool glow = moveIntro(introObject, 300, 0, 0.7f);
                return ghost && glow;
            });
        break;
    case 9:
        words["CH9T3"] = [text](SceneObject*, So_Addition*) {
            text(3);
            lightEyes(introObject2);
            addScript("LOCK SOUND clunk2.wav REMOVESCRIPT");
        };
        // From y 50 to y 5 at 0.1 per step takes about 450 steps; on arrival the glow stops and
        // the script is removed.
        words["CH9T6"] = moveWord([] { return moveIntro(introObject, 0, 5, 0.1f); },
                                  [] { setRate(introEmitter, introObject, 0.0f); });
        words["CH9T7"] = zoomWord(kIntroZoomIn);
        break;
    case 10:
        words["CH10T7"] = [](SceneObject*, So_Addition*) { flashOrDarken(); };
        break;
    case 11:
        for (int step = 1; step <= 4; ++step)
            words[stepName(11, step)] = [text, step](SceneObject*, So_Addition*) {
                text(step);
                lightEyes(introObject2);
            };
        // Below 1, so the view draws back: a hundred steps leave 0.998^100, about 0.82 of the
        // zoom.
        words["CH11T7"] = zoomWord(0.998f);
        break;
    case 12:
        words["CH12T7"] = [](SceneObject*, So_Addition*) { burst(); };
        break;
    case 13:
        words["CH13T7"] = zoomWord(kIntroZoomIn);
        break;
    case 14:
        words["CH14T6"] = zoomWord(0.9945f);
        break;
    case 15:
        // The words are built from the chapter's first glow; any registered step above
        // kGlowStepCount would fall back to the plain text word in registerChapter.
        for (int step = 1; step <= kGlowStepCount; ++step)
            words[stepName(15, step)] = makeGlowStepWord(lastIntroStep(step), block);
        break;
    }
    return words;
}

// The steps each chapter registers, in registration order, between its end and its intro.
const std::vector<int>& registeredSteps(int chapter)
{
    // Built once and kept for the whole run, which makes it valid to return a reference into it. A
    // chapter without an entry makes at() throw std::out_of_range, unlike introShape, which
    // clamps.
    static const std::map<int, std::vector<int>> steps = {
        {2, {1, 2, 3, 4}},
        {3, {1, 2, 3, 4, 5}},
        {4, {1, 2, 3, 4, 5, 6}},
        {5, {1, 2, 3, 4, 5}},
        {6, {1, 2, 3, 4, 5, 6}},
        {7, {1, 2, 3, 4}},
        {8, {1, 2, 3, 6}},
        {9, {1, 2, 3, 6, 7}},
        {10, {1, 2, 3, 7}},
        {11, {1, 2, 3, 4, 7}},
        {12, {1, 2, 7}},
        {13, {1, 2, 3, 7}},
        {14, {1, 2, 6}},
        {15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 12, 15}},
    };
    return steps.at(chapter);
}

void endChapter(int chapter)
{
    inGame = false;
    markChapterFinished(chapter);
    // The delay lets the fade run before the next intro clears the scene. Ending chapter 3 runs
    // CHAPTER4INTRO, so the link to the next chapter is made here by number.
    addScript("LOCK FADEALLTOBLACK DELAY 100 " + chapterWord(chapter + 1, "INTRO") + " REMOVESCRIPT");
}

void registerChapter(int chapter)
{
    registerCallback("CH" + std::to_string(chapter) + "END",
                     [chapter](SceneObject*, So_Addition*) { endChapter(chapter); });
    const Block block = introBlock(chapter);
    std::map<std::string, Word> special = specialWords(chapter, block);
    // This list decides what is registered: a special word whose step is missing from it is built
    // but never becomes callable.
    for (int step : registeredSteps(chapter))
    {
        const std::string name = stepName(chapter, step);
        auto found = special.find(name);
        if (found != special.end())
        {
            registerCallback(name, found->second);
            continue;
        }
        const unsigned text = introText(chapter, step);
        registerCallback(name, [text](SceneObject*, So_Addition*) { showIntroText(text); });
    }
    // The glow is copied into the handler, so each replay of the intro starts from the same
    // settings whatever the step words changed on the emitter.
    registerCallback(chapterWord(chapter, "INTRO"),
                     [chapter, block](SceneObject*, So_Addition*) { buildIntro(chapter, block); });
    registerCallback(chapterWord(chapter, ""), [chapter](SceneObject*, So_Addition*) { startChapterMap(chapter); });
}
} // namespace

// The numbers passed by these functions must have an entry in registeredSteps and a row in
// kIntros; a new chapter needs both, along with its own function here.
void registerChapter2Callbacks() { registerChapter(2); }
void registerChapter3Callbacks() { registerChapter(3); }
void registerChapter4Callbacks() { registerChapter(4); }
void registerChapter5Callbacks() { registerChapter(5); }
void registerChapter6Callbacks() { registerChapter(6); }
void registerChapter7Callbacks() { registerChapter(7); }
void registerChapter8Callbacks() { registerChapter(8); }
void registerChapter9Callbacks() { registerChapter(9); }
void registerChapter10Callbacks() { registerChapter(10); }
void registerChapter11Callbacks() { registerChapter(11); }
void registerChapter12Callbacks() { registerChapter(12); }
void registerChapter13Callbacks() { registerChapter(13); }
void registerChapter14Callbacks() { registerChapter(14); }
void registerChapter15Callbacks() { registerChapter(15); }
