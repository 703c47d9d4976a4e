#pragma once
#include <string>
#include <vector>

class SceneObject;

// The drawing settings in force where a water line stands.
struct WaterStyle
{
    int textureId;
    const float* colour;
    float depth;
    float parallax;
    int textureMode;
};

// The scene source's lines for lights, light readers, particle emitters and water:
//   light SIZE R G B FLICKER SHADOWS ORIGIN_X ORIGIN_Y OFFSET_X OFFSET_Y TEXTURE   (on the object above)
//   reader                                                                          (on the object above)
//   emitter START_SIZE DEPTH TEXTURE LIFETIME R G B A FADE END_SIZE R G B A SPEED AX AY SPIN SPREAD RATE ADDITIVE
//   water LEFT BOTTOM RIGHT SURFACE [still]                   (a new object in the current drawing settings)
// The values are those of the records, in their order. Returns false for a line of another command;
// raises std::runtime_error for a bad one.
bool parseGraphicsLine(const std::vector<std::string>& words, std::vector<SceneObject*>& objects,
                       const WaterStyle& style);
