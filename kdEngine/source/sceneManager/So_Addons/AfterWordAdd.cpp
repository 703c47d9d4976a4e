/*
 * Holds back the rest of a chain until SceneManager reports the word as fired, then latches heard,
 * which keeps the gate open in later steps and through a save.
 */
#include "sceneManager/So_Addons/AfterWordAdd.h"

#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneStream.h"
#include "sceneManager/So_Addons/ScriptRecord.h"

AfterWordAdd::AfterWordAdd(ScriptWords& words) : CallbackAdd(kType)
{
    // Without both the keyword and its argument the element keeps an empty word and gets no next.
    if (words.size() < 2)
        return;
    checkKeyword(words, "AFTER", "!elems.front().compare(\"AFTER\")");
    words.pop_front();
    word = words.front();
    words.pop_front();
    buildNext(words);
}

void AfterWordAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    scriptRecord::writeText(out, word);
    sceneStream::writeBool(out, heard);
    saveRest(out);
}

void AfterWordAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    // The latch is tested first, so the scene is no longer asked once the word was heard.
    heard = heard || (SceneManager::exists() && SceneManager::getInstance()->hasFired(word));
    if (heard)
        passOn(owner);
}

CallbackAdd* AfterWordAdd::readFields(std::istream& in)
{
    std::string word = scriptRecord::readText(in);
    bool heard = sceneStream::readBool(in);
    return new AfterWordAdd(std::move(word), heard);
}
