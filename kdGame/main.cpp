#include "flow/GameStartup.h"

// Asks hybrid-graphics drivers for the discrete GPU; harmless where there is none.
extern "C"
{
__attribute__((visibility("default"), used)) int NvOptimusEnablement = 1;
}

int main() { return runGame(); }
