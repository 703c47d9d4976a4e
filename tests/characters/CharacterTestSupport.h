#pragma once
#include "sceneManager/Hands.h"
#include "sceneManager/Inventory.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneTestSupport.h"

#include <btBulletDynamicsCommon.h>

// A scene with a floor and characters built on round bodies as the game builds them.
class CharacterTest : public SceneTest
{
public:
    static constexpr float kFloorTop = 10.0f;
    static constexpr float kRadius = 15.0f;

protected:
    // A static floor whose top is at kFloorTop, from x = -1000 to 1000 unless told.
    static SceneObject* addFloor(float centreX = 0, float halfWidth = 1000)
    {
        return addBox(centreX, 0, halfWidth, kFloorTop, 0);
    }

    // A plain character of mass 1 standing (once settled) on the floor at x.
    static Player* addPlayer(float x, float y = kFloorTop + kRadius + 0.5f)
    {
        PhysicsObject* body = PhysicsObject::makeCircleBody(x, y, kRadius, 0, 1, 1);
        body->body->setDamping(0.5f, 0);
        auto* drawing = new PhysicsGraphicsObject(makeCirclePolygon(kRadius, -1, -0.4f, 1, 0, 1, 1, 1, 1), body);
        auto* player = new Player(body, drawing, SceneObject::kKindPlayer);
        SceneManager::getInstance()->addObject(player);
        return player;
    }

    // Gives a plain character hands as its current item.
    static Hands* giveHands(Player* player)
    {
        auto* hands = new Hands();
        player->inventory->add(hands);
        hands->select();
        return hands;
    }

    static btVector3 velocityOf(const SceneObject* object) { return object->physics->body->getLinearVelocity(); }
};
