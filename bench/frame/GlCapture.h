#pragma once
#include <functional>
#include <vector>

// Records the OpenGL calls of one engine frame so that they can be played back as plain OpenGL, with
// none of the engine's own work between them. The program links with the linker's --wrap for each
// recorded function (see bench/CMakeLists.txt): the engine's calls reach the wrappers, which pass
// every call on and keep a copy while a capture is open.
class GlCapture
{
public:
    using Call = std::function<void()>;

    static void begin();
    // The calls made since begin(), in order.
    static std::vector<Call> end();
    // How many calls the open capture holds so far.
    static size_t recorded();
    static void replay(const std::vector<Call>& calls);
};
