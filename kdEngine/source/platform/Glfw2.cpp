/*
 * The first glfw() call builds the real layer even when another is installed.
 */
#include "platform/Glfw2.h"

#include "platform/RealGlfwLayer.h"

namespace
{
GlfwLayer* installed = nullptr;
}

GlfwLayer& glfw()
{
    static RealGlfwLayer real;
    return installed ? *installed : real;
}

void installGlfwLayer(GlfwLayer* layer) { installed = layer; }
