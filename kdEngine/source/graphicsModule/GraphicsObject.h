#pragma once
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <iosfwd>

static_assert(sizeof(btScalar) == 4, "the engine stores transforms in single precision");

class PhysicsObject;
struct ShadowLight;

// Record tags of the graphics records in map and save files; also each object's `type`.
enum GraphicsType : int
{
    kGraphicsInterface = 0,
    kGraphicsTransform = 1,
    kGraphicsPhysics = 2,
    kGraphicsMulti = 3,
    kGraphicsTriangleMesh = 4,
    kGraphicsWater = 5,
    kGraphicsStaticWater = 6,
};

// Bounds that mean "not computed yet" or "never cull": they contain every drawn point.
constexpr float kUnboundedLow = -1e18f;
constexpr float kUnboundedHigh = 1e18f;

// Everything that is drawn. Owned by the graphics module's lists, by a MultiGraphics or by the scene
// object that carries it; transforms are in the physics library's layout with the depth in origin z.
// The virtual operations keep this order: the draw list and the record readers rely on the whole set.
class GraphicsObject
{
public:
    int type = kGraphicsInterface;

    virtual ~GraphicsObject() = default;
    virtual void render() = 0;
    virtual void drawShadow(const ShadowLight& light);
    virtual void setCastsShadow(int flag);
    virtual float getDepth() = 0;
    virtual void setDepth(float depth) = 0;
    virtual void setPosition(float x, float y);
    virtual void move(float dx, float dy);
    virtual void rotate(float angle);
    virtual void transform(const btTransform& t);
    virtual bool containsPoint(float x, float y);
    virtual float left();
    virtual float right();
    virtual float bottom();
    virtual float top();
    virtual float width();
    virtual float height();
    virtual int texture();
    virtual float parallax();
    virtual btTransform getMatrix() = 0;
    virtual btTransform& getOrigin() = 0;
    virtual void setPhysicsObject(PhysicsObject* body);
    // Writes this object's graphics record; an object without a record writes nothing.
    virtual void save(std::ostream& out);
    virtual void getBounds(float& minX, float& minY, float& maxX, float& maxY);
    virtual void updateBounds();
    virtual void localBounds();
    virtual void syncWithBody();
    virtual void mapTextureToWorld();
    virtual void mapTextureToBounds();
    virtual void mapTextureMixed();
    virtual void updateTexcoords();
    virtual void centerVertices();
    virtual btVector3 getCenter();
    virtual void setOutline(bool flag);
    virtual void setColor(float r, float g, float b, float a);
    virtual void getColor(float& r, float& g, float& b, float& a);

    // Reads one graphics record (any registered tag) and returns the new object, owned by the caller.
    // Raises "file corrupted" on bad input; nothing read is left behind.
    static GraphicsObject* read(std::istream& in);
};
