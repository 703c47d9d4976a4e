#pragma once
#include <LinearMath/btVector3.h>

class GraphicsObject;
class SceneObject;

// What the scene asks of the graphics module. Without one (the map builder, the reader's fuzz
// target, physics tests without a window) drawing simply does not happen: lists are not kept,
// and removal only deletes.
namespace sceneGraphics {
bool available();
void add(GraphicsObject* object);
// Removes from the draw list and deletes; null is ignored.
void remove(GraphicsObject* object);
// Takes out of the draw list without deleting.
void detach(GraphicsObject* object);
void emitDust(const btVector3& position, unsigned count);
void emitBlood(const btVector3& position, unsigned count);
void stepAmbientAndFades();
// When the camera follows the object, a free camera takes its place where the view is now.
void releaseCamera(SceneObject* object);
void getAmbientTarget(float& r, float& g, float& b);
// Sets both the current and the target ambient colour.
void setAmbient(float r, float g, float b);
} // namespace sceneGraphics
