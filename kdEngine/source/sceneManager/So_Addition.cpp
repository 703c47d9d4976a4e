/*
 * Writes the type code that opens a record and hands reading to the factory.
 */
#include "sceneManager/So_Addition.h"

#include "sceneManager/AdditionFactory.h"
#include "sceneManager/SceneStream.h"

void So_Addition::save(std::ostream& out) const
{
    sceneStream::write(out, type);
}

So_Addition* So_Addition::read(std::istream& in)
{
    return AdditionFactory::read(in);
}
