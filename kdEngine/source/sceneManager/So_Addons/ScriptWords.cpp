/*
 * Builds chains of script elements from two sources, script text and saved records, through one
 * table of words. For text, the first word selects a row whose constructor takes its own words off
 * the list and builds what follows from the rest. For records, the type code selects the row, and
 * a loop links the elements one after another. registerScriptReaders has to run before the
 * addition factory can read these types through this table.
 */
#include "sceneManager/So_Addons/ScriptWords.h"

#include "core/EngineError.h"
#include "sceneManager/AdditionFactory.h"
#include "sceneManager/SceneStream.h"
#include "sceneManager/So_Addons/AfterWordAdd.h"
#include "sceneManager/So_Addons/AmbientSetAdd.h"
#include "sceneManager/So_Addons/CreakAdd.h"
#include "sceneManager/So_Addons/CustomCallbackAdd.h"
#include "sceneManager/So_Addons/DamageCallAdd.h"
#include "sceneManager/So_Addons/DelayAdd.h"
#include "sceneManager/So_Addons/DelayOrKeyAdd.h"
#include "sceneManager/So_Addons/EvilDamageCallAdd.h"
#include "sceneManager/So_Addons/LockAdd.h"
#include "sceneManager/So_Addons/LookAtAdd.h"
#include "sceneManager/So_Addons/MovSoundAdd.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sceneManager/So_Addons/ObscuredAdd.h"
#include "sceneManager/So_Addons/RemoveJointAdd.h"
#include "sceneManager/So_Addons/ReverseMotorAdd.h"
#include "sceneManager/So_Addons/ScratchAdd.h"
#include "sceneManager/So_Addons/SetLockAdd.h"
#include "sceneManager/So_Addons/SoundAdd.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"
#include "sceneManager/So_Addons/SqueakAdd.h"
#include "sceneManager/So_Addons/StickyTriggerAdd.h"
#include "sceneManager/So_Addons/TipMessageAdd.h"
#include "sceneManager/So_Addons/TriggerAdd.h"
#include "sceneManager/So_Addons/UnLockAdd.h"
#include "sceneManager/So_Addons/UpCallbackAdd.h"
#include "sceneManager/So_Addons/VSoundAdd.h"

#include <iterator>
#include <memory>
#include <sstream>

namespace {
// One row ties a keyword to its type code and to both ways of making the element, so a new row
// serves text, records and reader registration together.
struct ScriptWord
{
    const char* keyword; // null for the callback element, which any other word builds
    // Must be unique in the table, since wordOfType returns the first match.
    int type;
    CallbackAdd* (*build)(ScriptWords& words);
    // The element of a record after its type code, without its continuation flag.
    CallbackAdd* (*read)(std::istream& in);
};

// Gives the constructors a common function signature, as a constructor's address cannot be stored
// in the table.
template <typename T> CallbackAdd* build(ScriptWords& words)
{
    return new T(words);
}

// The 25 keywords, then the callback element.
const ScriptWord kScriptWords[] = {
    {"TRIGGER", TriggerAdd::kType, build<TriggerAdd>, TriggerAdd::readFields},
    {"STRIGGER", StickyTriggerAdd::kType, build<StickyTriggerAdd>, StickyTriggerAdd::readFields},
    {"NAME", ObjectNameAdd::kType, build<ObjectNameAdd>, ObjectNameAdd::readFields},
    {"UP", UpCallbackAdd::kType, build<UpCallbackAdd>, UpCallbackAdd::readFields},
    {"REVERSE", ReverseMotorAdd::kType, build<ReverseMotorAdd>, ReverseMotorAdd::readFields},
    {"LOCK", LockAdd::kType, build<LockAdd>, LockAdd::readFields},
    {"DELAY", DelayAdd::kType, build<DelayAdd>, DelayAdd::readFields},
    {"UNLOCK", UnLockAdd::kType, build<UnLockAdd>, UnLockAdd::readFields},
    {"MOVSOUND", MovSoundAdd::kType, build<MovSoundAdd>, MovSoundAdd::readFields},
    {"SOUNDSOURCE", SoundSourceAdd::kType, build<SoundSourceAdd>, SoundSourceAdd::readFields},
    {"OBSCURED", ObscuredAdd::kType, build<ObscuredAdd>, ObscuredAdd::readFields},
    {"SOUND", SoundAdd::kType, build<SoundAdd>, SoundAdd::readFields},
    {"SQUEAK", SqueakAdd::kType, build<SqueakAdd>, SqueakAdd::readFields},
    {"CREAK", CreakAdd::kType, build<CreakAdd>, CreakAdd::readFields},
    {"AMBIENT", AmbientSetAdd::kType, build<AmbientSetAdd>, AmbientSetAdd::readFields},
    {"TIP", TipMessageAdd::kType, build<TipMessageAdd>, TipMessageAdd::readFields},
    {"DELAYORKEY", DelayOrKeyAdd::kType, build<DelayOrKeyAdd>, DelayOrKeyAdd::readFields},
    {"VSOUND", VSoundAdd::kType, build<VSoundAdd>, VSoundAdd::readFields},
    {"SCRATCH", ScratchAdd::kType, build<ScratchAdd>, ScratchAdd::readFields},
    {"LOOKAT", LookAtAdd::kType, build<LookAtAdd>, LookAtAdd::readFields},
    {"SETLOCK", SetLockAdd::kType, build<SetLockAdd>, SetLockAdd::readFields},
    {"DAMAGE", DamageCallAdd::kType, build<DamageCallAdd>, DamageCallAdd::readFields},
    {"EVILDAMAGE", EvilDamageCallAdd::kType, build<EvilDamageCallAdd>, EvilDamageCallAdd::readFields},
    {"REMOVEJOINTAT", RemoveJointAdd::kType, build<RemoveJointAdd>, RemoveJointAdd::readFields},
    {"AFTER", AfterWordAdd::kType, build<AfterWordAdd>, AfterWordAdd::readFields},
    {nullptr, CustomCallbackAdd::kType, build<CustomCallbackAdd>, CustomCallbackAdd::readFields},
};

// Returns null for an unknown code, which readChain treats as a corrupted file and isScriptType as
// a plain no.
const ScriptWord* wordOfType(int type)
{
    for (const ScriptWord& word : kScriptWords)
        if (word.type == type)
            return &word;
    return nullptr;
}

const ScriptWord& wordOfText(const std::string& text)
{
    // The null check keeps the string from being compared with the callback row's null keyword.
    // Matching is case-sensitive, so "lock" is not LOCK.
    for (const ScriptWord& word : kScriptWords)
        if (word.keyword && text == word.keyword)
            return word;
    // The fallback is found by position, so the callback row must stay last.
    return kScriptWords[std::size(kScriptWords) - 1];
}

// A whole chain, read element by element rather than by recursion, so its length can be capped
// and only script records may follow a continuation flag. A failure deletes what was read.
So_Addition* readChain(std::istream& in, int type)
{
    const ScriptWord* word = wordOfType(type);
    if (!word)
        throw fileCorrupted();
    // The head owns the chain while it is read, so an exception further down frees it.
    std::unique_ptr<CallbackAdd> head(word->read(in));
    CallbackAdd* tail = head.get();
    int length = 1;
    // hasContinuation is asked first because an element that ends its chain has no flag in the
    // record; reading one would shift all that follows. For LOCK then NAME the stream holds the
    // latch, true, NAME's type code and the name, with no flag after it.
    while (tail->hasContinuation() && sceneStream::readBool(in))
    {
        // The count starts at 1 for the head and is checked before the element is read, so a chain
        // of exactly kMaxChainLength elements passes and one more throws.
        if (++length > CallbackAdd::kMaxChainLength)
            throw fileCorrupted();
        word = wordOfType(sceneStream::read<int>(in));
        if (!word)
            throw fileCorrupted();
        CallbackAdd* element = word->read(in);
        // Linked before the next read, so that a later failure finds the element in the chain and
        // not loose.
        tail->setNext(element);
        tail = element;
    }
    return head.release();
}
} // namespace

// Builds the element for the first word and, through its constructor, the rest of the chain. The
// list is consumed on the way: from "LOCK UP", LockAdd removes "LOCK" and hands "UP" to buildNext.
CallbackAdd* createCallbackAdd(ScriptWords& words)
{
    if (words.empty())
    {
        scriptAssertFailed("!elems.empty()");
        return nullptr;
    }
    return wordOfText(words.front()).build(words);
}

CallbackAdd* parseScript(const std::string& text)
{
    std::istringstream in(text);
    ScriptWords words;
    std::string word;
    // Only single spaces separate words. "LOCK  UP" with two spaces gives an empty word in the
    // middle, which matches no keyword and becomes a callback element; tabs and line breaks stay
    // inside their word.
    while (std::getline(in, word, ' '))
        words.push_back(word);
    // Empty text gives no words, so the null returned for it is replaced by a callback element
    // with an empty string.
    CallbackAdd* head = createCallbackAdd(words);
    // Never handed out as null: the holders of chains keep whatever they are given.
    return head ? head : new CustomCallbackAdd(std::string());
}

bool isScriptType(int type)
{
    return wordOfType(type) != nullptr;
}

void registerScriptReaders()
{
    // All types share one reader because a chain may start with any word; readChain receives the
    // type code and finds the row itself.
    for (const ScriptWord& word : kScriptWords)
        AdditionFactory::registerReader(word.type, readChain);
}
