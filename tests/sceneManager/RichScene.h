/*
 * Builds one scene by hand and turns scenes into text, for tests that write, read and compare
 * scene files. makeRichScene hands its objects and joints to the caller and does not itself add
 * them to the SceneManager; richTail supplies the part that follows them. sceneText and
 * exactSceneText pass both to writeScene and differ only in the digits printed. Joints refer to
 * the bodies of the scene's objects, so the two have to live together.
 */
#pragma once
#include "graphicsModule/MultiGraphics.h"
#include "graphicsModule/PhysicsGraphicsObject.h"
#include "graphicsModule/PolygonData.h"
#include "graphicsModule/TextureManager.h"
#include "graphicsModule/TransformGraphicsObject.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "physicsModule/myGeneric6DofSpringConstraint.h"
#include "sceneManager/DestructionObject.h"
#include "sceneManager/Forcefield.h"
#include "sceneManager/SceneData.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/So_Addons/DamageAdd.h"
#include "sceneManager/So_Addons/DialogAdd.h"
#include "sceneManager/So_Addons/ForcefieldAdd.h"
#include "sceneManager/So_Addons/WaterAddition.h"
#include "sceneManager/TestAdditions.h"

#include <btBulletDynamicsCommon.h>

#include <limits>
#include <sstream>

// A scene with a record of every kind the scene files hold: each graphics tag of polygons and
// groups, each body shape and none, each object kind of the engine, additions, both joints in
// all their variants, and a tail.
inline SceneData makeRichScene()
{
    TextureManager::Record stone;
    stone.width = stone.height = 64;
    // The record's place in the list serves as its glName: with three records already there, the
    // stone gets 3. It stays in the list after the call, so a second call adds another and that
    // crate refers to a different number.
    stone.glName = static_cast<int>(TextureManager::getInstance()->records.size());
    stone.fileName = "stone.tga";
    TextureManager::getInstance()->records.push_back(stone);

    auto polygon = [&](float hw, float hh, int texture = -1) {
        return makeRectPolygon(hw, hh, texture, 0.5f, 1, 1, 0.25f, 0.5f, 0.75f, 1);
    };
    SceneData data;

    PhysicsObject* crateBody = PhysicsObject::makeBoxBody(10, 20, 8, 8, 0.1f, 0.6f, 2);
    auto* crate = new SceneObject(crateBody, new PhysicsGraphicsObject(polygon(8, 8, stone.glName), crateBody), 0);
    crate->addAddition(new NameAdd("crate one"));
    crate->addAddition(new WordAdd(3, "TRIGGER"));
    crate->addAddition(new CountedHealthAdd(30));
    data.objects.push_back(crate);

    auto* backdrop = new TransformGraphicsObject(polygon(100, 50), 12, -4);
    backdrop->ownTransform.setRotation(btQuaternion(btVector3(0, 0, 1), 0.3f));
    data.objects.push_back(new SceneObject(nullptr, backdrop, SceneObject::kKindBodyless));

    PhysicsObject* wheelBody = PhysicsObject::makeCircleBody(-30, 5, 6.5f, 0, 1, 0);
    data.objects.push_back(new SceneObject(
        wheelBody, new PhysicsGraphicsObject(makeCirclePolygon(6.5f, -1, 0, 1, 1, 1, 1, 1, 1), wheelBody), 0));

    PhysicsObject* cartBody = PhysicsObject::makePolygonBody({-10, -5, 10, -5, 12, 5, -12, 5}, 40, 0, 0, 0.5f, 4);
    auto* cart = new MultiGraphics();
    cart->add(new PhysicsGraphicsObject(polygon(10, 5), cartBody));
    cart->add(new PhysicsGraphicsObject(polygon(2, 2), cartBody));
    auto* nested = new MultiGraphics();
    nested->add(new PhysicsGraphicsObject(polygon(1, 3), cartBody));
    cart->add(nested);
    data.objects.push_back(new SceneObject(cartBody, cart, 0));

    // The three children are turned and shifted, left in place, and only shifted, so a child
    // transform that is lost or swapped shows.
    auto* compound = new btCompoundShape(true);
    compound->addChildShape(btTransform(btQuaternion(btVector3(0, 0, 1), 0.25f), btVector3(3, 0, 0)),
                            makeBoxShape(2, 1));
    compound->addChildShape(btTransform::getIdentity(), makeCircleShape(1.5f));
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 4, 0)),
                            makePolygonShape({0, 0, 2, 0, 1, 2}));
    PhysicsObject* lumpBody = PhysicsObject::makeBody(compound, 70, 30, 0.3f, 0.2f, 1.5f);
    lumpBody->body->setLinearVelocity(btVector3(-3.5f, 12, 0));
    lumpBody->kind = 4;
    lumpBody->buoyancy = 0.2f;
    data.objects.push_back(new SceneObject(lumpBody, new PhysicsGraphicsObject(polygon(3, 3), lumpBody), 0));

    PhysicsObject* fieldBody = PhysicsObject::makeBoxBody(0, 100, 50, 20, 0, 0, 0);
    data.objects.push_back(new Forcefield(0, 1.5f, fieldBody, new PhysicsGraphicsObject(polygon(50, 20), fieldBody),
                                          SceneObject::kKindForcefield));

    PhysicsObject* wallBody = PhysicsObject::makeBoxBody(-100, 0, 5, 60, 0, 0.8f, 0);
    // The second pair, 1099511627776 and -34359738368, does not fit in 32 bits, so a narrower type
    // on the way to or from a file would change it.
    auto* wall = new DestructionObject(wallBody, new PhysicsGraphicsObject(polygon(5, 60), wallBody),
                                       {{1, -2}, {1LL << 40, -(1LL << 35)}});
    wall->addAddition(new DamageAdd(7, 0.5f));
    wall->addAddition(new ForcefieldAdd(-2.5f));
    wall->addAddition(new WaterAddition(0.25f));
    // The comma and the blanks belong to the line's text and must not be taken for separators.
    wall->addAddition(new DialogAdd({{"qq12", 200}, {"a line, with blanks", 100}}, true, true));
    data.objects.push_back(wall);

    auto* enemy = new EvilPlayer();
    enemy->move(-60, 30);
    enemy->setWaypoints({btVector3(-80, 30, 0), btVector3(-40.5f, 31, 0)});
    enemy->waypointIndex = 1;
    enemy->state = EvilPlayer::kPatrolling;
    enemy->eyesOn();
    data.objects.push_back(enemy);

    // Without a body like the backdrop, but of kind 0, so the kind alone does not tell whether a
    // body exists.
    auto* marker = new SceneObject(nullptr, new TransformGraphicsObject(polygon(1, 1), 5, 5), 0);
    marker->addAddition(new WordAdd(3, "a word with blanks"));
    data.objects.push_back(marker);

    // Given one body, the hinge pins the crate to the world; the axle below joins two bodies and
    // is given neither limit nor motor.
    auto* swing = new btHingeConstraint(*crateBody->body, btVector3(0, 8, 0), btVector3(0, 0, 1), true);
    swing->setLimit(-0.5f, 0.75f, 0.9f, 0.3f, 1.0f);
    swing->enableAngularMotor(true, 1.5f, 20);
    data.joints.push_back(swing);
    auto* axle = new btHingeConstraint(*cartBody->body, *wheelBody->body, btVector3(-8, -5, 0), btVector3(0, 0, 0),
                                       btVector3(0, 0, 1), btVector3(0, 0, 1), true);
    data.joints.push_back(axle);
    auto* spring = new myGeneric6DofSpringConstraint(*cartBody->body, *lumpBody->body,
                                                     btTransform(btMatrix3x3::getIdentity(), btVector3(1, 2, 0)),
                                                     btTransform(btMatrix3x3::getIdentity(), btVector3(-3, 4, 0)));
    // Equal lower and upper limits lock an axis, so rotation about x and y and movement along z
    // are shut off, which keeps the pair in the plane. Rotation about z is free from -0.25 to 0.5.
    spring->setAngularLowerLimit(btVector3(0, 0, -0.25f));
    spring->setAngularUpperLimit(btVector3(0, 0, 0.5f));
    spring->getRotationalLimitMotor(2)->m_enableMotor = true;
    spring->getRotationalLimitMotor(2)->m_targetVelocity = 2;
    spring->getRotationalLimitMotor(2)->m_maxMotorForce = 50;
    spring->setLinearLowerLimit(btVector3(-5, -1, 0));
    spring->setLinearUpperLimit(btVector3(5, 1, 0));
    // Only x is switched on, yet y gets a speed and a force too, so the scene also holds motor
    // values for an idle axis.
    spring->getTranslationalLimitMotor()->m_enableMotor[0] = true;
    spring->getTranslationalLimitMotor()->m_targetVelocity = btVector3(3, -1, 0);
    spring->getTranslationalLimitMotor()->m_maxMotorForce = btVector3(40, 30, 0);
    // Axes 0 to 2 are movement and 3 to 5 rotation, so these are x, y and the turn about z. Their
    // equilibrium points come to 0.25, 0.75 and 2.75, so a swap between them shows.
    for (int axis : {0, 1, 5})
    {
        spring->enableSpring(axis, true);
        spring->setEquilibriumPoint(axis, axis * 0.5f + 0.25f);
    }
    data.joints.push_back(spring);
    data.joints.push_back(
        new myGeneric6DofSpringConstraint(*fixedBody(), *lumpBody->body, btTransform::getIdentity(),
                                          btTransform(btMatrix3x3::getIdentity(), btVector3(0, 9, 0))));
    return data;
}

inline SceneTail richTail()
{
    SceneTail tail;
    // The three colours differ, so swapped channels show, and the music name has a blank at which
    // a reader that stops at blanks would cut it.
    tail.r = 0.1f;
    tail.g = 0.2f;
    tail.b = 0.3f;
    tail.music = "dark theme.ogg";
    return tail;
}

inline std::string sceneText(const SceneData& data, const SceneTail& tail)
{
    std::ostringstream out;
    // The stream keeps its default of six significant digits, so floats that differ only beyond
    // those can give the same text.
    writeScene(out, data.objects, data.joints, tail);
    return out.str();
}

// A scene's every value, floats with all the digits that tell one float from the next.
inline std::string exactSceneText(const SceneData& data, const SceneTail& tail)
{
    std::ostringstream out;
    // That is nine digits for a float: 0.1 is written as 0.100000001.
    out.precision(std::numeric_limits<float>::max_digits10);
    writeScene(out, data.objects, data.joints, tail);
    return out.str();
}
