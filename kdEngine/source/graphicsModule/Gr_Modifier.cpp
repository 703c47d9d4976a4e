/*
 * Saves a modifier's type code and, on loading, uses that code to find the registered reader that
 * builds the object.
 */
#include "graphicsModule/Gr_Modifier.h"

#include "sceneManager/SceneStream.h"

#include <map>
#include <ostream>

namespace {
std::map<int, Gr_Modifier::Reader>& modifierReaders()
{
    // Built on the first call, so registering during static initialisation works in any file
    // order.
    static std::map<int, Gr_Modifier::Reader> readers;
    return readers;
}
} // namespace

void Gr_Modifier::save(std::ostream& out)
{
    sceneStream::write(out, type());
}

void Gr_Modifier::registerReader(int code, Reader reader)
{
    modifierReaders()[code] = reader;
}

void Gr_Modifier::unregisterReader(int code)
{
    modifierReaders().erase(code);
}

Gr_Modifier* Gr_Modifier::read(std::istream& in)
{
    int code = sceneStream::read<int>(in);
    auto found = modifierReaders().find(code);
    // A null reader counts as unregistered.
    if (found == modifierReaders().end() || !found->second)
        throw fileCorrupted();
    Gr_Modifier* modifier = found->second(in);
    if (!modifier)
        throw fileCorrupted();
    return modifier;
}
