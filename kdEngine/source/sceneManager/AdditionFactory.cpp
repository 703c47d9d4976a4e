/*
 * Reads the type code from the stream and hands the record to the function in that slot, while a
 * guard object counts the reads open inside one another.
 */
#include "sceneManager/AdditionFactory.h"

#include "sceneManager/SceneStream.h"
#include "sceneManager/So_Addition.h"

namespace {
AdditionFactory::Reader readers[AdditionFactory::kLastCode + 1] = {};
int nesting = 0;

struct NestingGuard
{
    NestingGuard()
    {
        if (++nesting > AdditionFactory::kMaxNesting)
        {
            // No destructor runs when the constructor throws, so the count is taken back here;
            // otherwise each refusal would leave it one too high.
            --nesting;
            throw fileCorrupted();
        }
    }
    ~NestingGuard() { --nesting; }
};

bool validCode(int type)
{
    return type >= AdditionFactory::kFirstCode && type <= AdditionFactory::kLastCode;
}
} // namespace

void AdditionFactory::registerReader(int type, Reader reader)
{
    if (validCode(type))
        readers[type] = reader;
}

void AdditionFactory::unregisterReader(int type)
{
    if (validCode(type))
        readers[type] = nullptr;
}

bool AdditionFactory::hasReader(int type)
{
    return validCode(type) && readers[type];
}

So_Addition* AdditionFactory::read(std::istream& in)
{
    NestingGuard guard;
    int type = sceneStream::read<int>(in);
    if (!hasReader(type))
        throw fileCorrupted();
    return readers[type](in, type);
}
