#pragma once
#include "sceneManager/SceneData.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class SceneObject;
class btTypedConstraint;

// The map and save format: objects, joints and (for chapters and saves) a tail of ambient colour
// and music, as text of blank-separated values in one raw snappy block.

// Uncompressed scene text above this is refused before anything is allocated.
constexpr size_t kMaxSceneTextBytes = 64u << 20;

// The ambient colour and music a scene file ends with.
struct SceneTail
{
    float r = 0.2f, g = 0.2f, b = 0.2f;
    std::string music;
};

// The position of an object among the registered ones, or -1 (reported) when it is not there.
int getNumberOfSceneObject(const SceneObject* object);

// Writes the objects that have a drawing, the joints between their bodies and the tail. A joint to a
// body of an object that is not written (not among `objects`, or without a drawing) cannot be stored
// (its index would read back as the world) and is left out.
void writeScene(std::ostream& out, const std::vector<SceneObject*>& objects,
                const std::vector<btTypedConstraint*>& joints, const SceneTail& tail);
// Compresses the written scene and stores it atomically (writeWholeFile); false when it could not.
bool writeSceneFile(const std::string& path, const std::vector<SceneObject*>& objects,
                    const std::vector<btTypedConstraint*>& joints, const SceneTail& tail);
// Reads a whole scene, in place (the rest of any other stream is taken in first); with the tail it
// also sets the ambient colour and the music. On any error nothing read is left behind and "file
// corrupted" is raised.
SceneData readScene(std::istream& in, bool withTail);
// Reads a scene without applying the tail, which it returns.
SceneData readSceneWithTail(std::istream& in, SceneTail& tail);
// The same, value by value through the standard extractors: slower, and kept as the reference the
// in-place reader must agree with to the bit.
SceneData readSceneWithTailByExtractors(std::istream& in, SceneTail& tail);
// readWholeFile, uncompress, readScene.
SceneData loadSceneFile(const std::string& path, bool withTail);
// Rewinds a cached scene text and reads it with its tail.
SceneData readCachedScene(std::istream& in);

std::string compressScene(std::string_view text);
// Raises "file corrupted" for a block that does not uncompress or claims too much.
std::string uncompressScene(const std::string& block);
