#include "graphicsModule/LockedCamera.h"

#include "core/Config.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "platform/Glfw2.h"
#include "sceneManager/SceneObject.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <GL/gl.h>
#include <algorithm>

namespace {
// Each frame the view closes this share of the way to its goal, and of the zoom difference.
constexpr float kEasing = 0.1f;

const float kIdentityBasis[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

// Rows of four floats, as the physics module stores the world's orientation.
const float* worldBasis()
{
    return physicsModule ? physicsModule->orientation : kIdentityBasis;
}

PhysicsObject* bodyOf(SceneObject* object)
{
    return object ? object->physics : nullptr;
}
} // namespace

LockedCamera::LockedCamera(SceneObject* newTarget, float startZoom)
    : target(newTarget), targetZoom(startZoom), zoom(startZoom)
{
    followedObject = target;
    if (PhysicsObject* body = bodyOf(target))
    {
        btVector3 origin = body->body ? body->body->getWorldTransform().getOrigin() : body->getMatrix().getOrigin();
        position[0] = origin.x();
        position[1] = origin.y();
    }
}

void LockedCamera::lock(SceneObject* newTarget, float newTargetZoom)
{
    target = newTarget;
    followedObject = newTarget;
    targetZoom = newTargetZoom;
}

void LockedCamera::update()
{
    PhysicsObject* body = bodyOf(target);
    // Without a body to follow the view holds its place and only the zoom eases.
    btVector3 followed = body ? body->getMatrix().getOrigin() : btVector3(position[0], position[1], position[2]);

    int mx = 0;
    int my = 0;
    glfw().getMousePos(mx, my);
    const double z = zoom;
    const double width = std::max(1, windowWidth);
    const double height = std::max(1, windowHeight);
    const double dx = (mx * kVirtualWidth / width) / z - kVirtualWidth / 2 / z;
    const double dy = (kVirtualHeight - my * kVirtualHeight / height) / z - kVirtualHeight / 2 / z;

    const float* basis = worldBasis();
    float goal[3];
    for (int row = 0; row < 3; ++row)
    {
        double lead = mouseLead * (basis[row * 4] * dx + basis[row * 4 + 1] * dy);
        goal[row] = followed[row] + static_cast<float>(lead);
    }
    for (int i = 0; i < 3; ++i)
        position[i] += (goal[i] - position[i]) * kEasing;
    zoom = (1 - kEasing) * zoom + kEasing * targetZoom;
}

bool LockedCamera::isUpright()
{
    const float* b = worldBasis();
    return b[0] == 1.0f && b[1] == 0.0f && b[4] == 0.0f && b[5] == 1.0f;
}

void LockedCamera::applyTransform(float parallax)
{
    glTranslatef(static_cast<float>(kVirtualWidth / 2), static_cast<float>(kVirtualHeight / 2), 0.0f);
    // The inverse of the world's rotation is its transpose: the stored rows become the matrix's columns.
    const float* b = worldBasis();
    const float inverse[16] = {b[0], b[1], b[2], 0, b[4], b[5], b[6], 0, b[8], b[9], b[10], 0, 0, 0, 0, 1};
    glMultMatrixf(inverse);
    const float z = getZoom();
    glScalef(z, z, 1.0f);
    glTranslatef(-position[0] * parallax, -position[1] * parallax, 0.0f);
}
