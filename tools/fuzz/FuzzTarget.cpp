// One libFuzzer entry over one of the FuzzInputs handlers, chosen when the target is built: any
// broken promise the handler reports ends the run as a finding, as a crash would.
#include "FuzzInputs.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem = FuzzInputs::UMBRANE_FUZZ_HANDLER(std::string(reinterpret_cast<const char*>(data), size));
    if (!problem.empty())
    {
        std::fprintf(stderr, "finding: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
