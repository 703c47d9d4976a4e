/*
 * Shows a numbered language text as the tip and rings a bell for it. The state of the scene fade
 * decides the form: over white the tip is placed lower, gets a second text and comes without the
 * bell.
 */
#include "sceneManager/So_Addons/TipMessageAdd.h"

#include "core/Language.h"
#include "graphicsModule/GraphicsModule.h"
#include "input/InputModule.h"
#include "sceneManager/SceneStream.h"
#include "sound/SoundManager.h"

namespace {
// On a white scene the tip goes lower, dark and without its panel, readable on the white.
constexpr float kWhiteSceneDrop = -400.0f;
constexpr int kBellVolume = 128;

void showTip(const std::string& text, bool white)
{
    if (!InputModule::exists())
        return;
    // Empty unless the scene is white, so other tips carry no key hint.
    const std::string goOn = white ? getText(kTipGoOnText) : std::string();
    InputModule::getInstance()->showTip(text, 0.0f, white ? kWhiteSceneDrop : 0.0f, white, white, goOn);
}
} // namespace

void TipMessageAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    sceneStream::write(out, argument);
    saveRest(out);
}

void TipMessageAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    std::string text = getText(argument);
    bool white = GraphicsModule::exists() && GraphicsModule::getInstance()->isSceneFadeWhite();
    // A text of one blank counts as empty: no bell, yet showTip still runs, which is what clears
    // the old tip.
    bool clears = text.empty() || text == " ";
    if (!clears && !white && SoundManager::exists())
        SoundManager::getInstance()->play("minibell.wav", kBellVolume);
    showTip(text, white);
    passOn(owner);
}

CallbackAdd* TipMessageAdd::readFields(std::istream& in)
{
    return new TipMessageAdd(sceneStream::read<uint32_t>(in));
}
