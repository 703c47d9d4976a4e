/*
 * Makes a touched character speak the stored lines, and saves and reads them with the two flags.
 * An update looks through the owner's contacts for a test player, and the first touching point
 * sends all lines to it through say, which turns language references into text. The used flag
 * silences the dialog: a once-only one sets it after speaking, lock sets it for either sort and
 * unlock clears it.
 */
#include "sceneManager/So_Addons/DialogAdd.h"

#include "core/Files.h"
#include "core/Language.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneStream.h"
#include "sceneManager/So_Addons/ScriptContacts.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {
// The smallest text of one line: "0  0 ".
constexpr size_t kLineBytes = 5;
} // namespace

std::string DialogAdd::spokenText(const std::string& line)
{
    // A bare "qq" is ordinary text and is returned as it stands.
    if (line.size() <= 2 || line.compare(0, 2, "qq") != 0)
        return line;
    const char* digits = line.c_str() + 2;
    char* end = nullptr;
    errno = 0;
    // Parsing stops at the first character that is no digit, so "qq12" and "qq12x" both give text
    // 12, while "qqx" has no digits and falls to the blank text.
    const long number = std::strtol(digits, &end, 10);
    // What does not parse stands for -1, which no language text has: the blank text.
    if (end == digits || errno == ERANGE || number < 0 || number > INT_MAX)
        return getText(static_cast<unsigned>(-1));
    return getText(static_cast<unsigned>(number));
}

void DialogAdd::save(std::ostream& out) const
{
    So_Addition::save(out);
    // The count and both flags come before the lines, and readRecord must take them in this same
    // order.
    sceneStream::write(out, static_cast<unsigned>(lines.size()));
    sceneStream::writeBool(out, once);
    sceneStream::writeBool(out, used);
    for (const Line& line : lines)
    {
        sceneStream::writeCounted(out, line.first);
        sceneStream::write(out, line.second);
    }
}

So_Addition* DialogAdd::readRecord(std::istream& in, int)
{
    const size_t count = sceneStream::readCount(in, kLineBytes);
    const bool once = sceneStream::readBool(in);
    const bool used = sceneStream::readBool(in);
    std::vector<Line> lines;
    lines.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        std::string text = readCountedString(in, kMaxLine);
        const int duration = sceneStream::read<int>(in);
        lines.emplace_back(std::move(text), duration);
    }
    // Tested only after the whole record is consumed, so the stream stands at the next record even
    // when null is returned.
    if (lines.empty())
        return nullptr;
    return new DialogAdd(std::move(lines), once, used);
}

void DialogAdd::say(Player& listener) const
{
    for (const Line& line : lines)
        listener.talk(spokenText(line.first), line.second);
}

void DialogAdd::update(SceneObject* owner)
{
    if (used)
        return;
    btRigidBody* mine = scriptContacts::bodyOf(owner);
    if (!mine)
        return;
    for (const btPersistentManifold* manifold : owner->physics->contacts)
    {
        SceneObject* other = scriptContacts::objectOf(scriptContacts::otherBody(manifold, mine));
        // The kind alone is not enough: asPlayer must also give a player, since it is dereferenced
        // below.
        if (!other || other->kind != SceneObject::kKindTestPlayer || !other->asPlayer())
            continue;
        Player& listener = *other->asPlayer();
        // A repeating dialog waits until the character has finished speaking.
        if (!once && listener.textTimer >= 0)
            return;
        for (int i = 0; i < manifold->getNumContacts(); ++i)
        {
            // Only real contact or overlap counts here; no margin is added, unlike in the damage
            // additions.
            if (manifold->getContactPoint(i).getDistance() <= 0)
            {
                say(listener);
                if (once)
                    used = true;
                // Ends the whole update, or further touching points and manifolds would queue the
                // same lines again in this step.
                return;
            }
        }
    }
}
