#pragma once
#include <iosfwd>

class So_Addition;

// The table from addition type code to the reader of that type's record. Each kind of addition
// registers its reader when the program starts; a code that nobody registered makes the whole file
// "file corrupted". Script elements read the rest of their chain through read(), so the nesting is
// counted and capped here.
class AdditionFactory
{
public:
    // Reads the record after its type code; may return null for a record that yields nothing.
    using Reader = So_Addition* (*)(std::istream& in, int type);

    static constexpr int kFirstCode = 0;
    static constexpr int kLastCode = 33;
    // Deeper chains are refused, so a crafted file cannot exhaust the stack.
    static constexpr int kMaxNesting = 1024;

    static void registerReader(int type, Reader reader);
    static void unregisterReader(int type);
    static bool hasReader(int type);
    // A type code and its record; raises "file corrupted" for an unknown code or a bad record.
    static So_Addition* read(std::istream& in);
};
