#pragma once
#include "chapters/WalkThroughSupport.h"

#include "graphicsModule/LightAdd.h"
#include "graphicsModule/LightReaderAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/Hands.h"
#include "sceneManager/ObjectDesc.h"
#include "sceneManager/So_Addons/DamageAdd.h"
#include "sceneManager/So_Addons/LockAdd.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"

#include "core/EngineRandom.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include <cmath>

// Hand-built pieces for tests of single chapter words, over the chapter harness's modules: named
// boxes and characters, a person's character as the current player (the walk-through helpers record
// every sound with its volume).
class ChapterObjectsTest : public WalkThroughTest
{
protected:
    using ChapterTest::named;

    // An emitter's settings at that rate, its particles short-lived so that tests stay light.
    static ParticleProperties emitterAtRate(float rate)
    {
        ParticleProperties properties;
        properties.rate = rate;
        properties.lifetime = 10;
        return properties;
    }

    static ObjectDesc plainDesc(float mass)
    {
        return ObjectDesc(true, 0.5f, 0.0f, mass, 1, 1.0f, -1, 0.0f, 1, 1, 1, 1);
    }

    static SceneObject* named(SceneObject* object, const std::string& name)
    {
        object->addAddition(new ObjectNameAdd(name));
        return object;
    }

    // A box in the scene; mass 0 makes it static, an empty name leaves it unnamed.
    static SceneObject* box(const std::string& name, float x, float y, float half = 10, float mass = 0,
                            bool contactResponse = true)
    {
        ObjectParts parts = makeBoxObject(plainDesc(mass), x, y, half, half);
        auto* object = new SceneObject(parts.physics, parts.graphics, SceneObject::kKindPlain);
        if (!contactResponse)
            parts.physics->body->setCollisionFlags(parts.physics->body->getCollisionFlags() |
                                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (!name.empty())
            named(object, name);
        SceneManager::getInstance()->addObject(object);
        return object;
    }

    // A talking character with a static body (mass 0) or a loose one, and optionally a light.
    static Player* talker(const std::string& name, float x, float y, float mass = 0, bool lit = true)
    {
        ObjectParts parts = makeCircleObject(plainDesc(mass), x, y, 20);
        auto* who = new Player(parts.physics, parts.graphics, SceneObject::kKindPlayer);
        parts.physics->body->setCollisionFlags(parts.physics->body->getCollisionFlags() |
                                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
        named(who, name);
        if (lit)
        {
            LightProperties light;
            light.size = 400;
            light.red = light.green = light.blue = 1;
            light.flicker = 2;
            who->addAddition(new LightAdd(light));
        }
        SceneManager::getInstance()->addObject(who);
        return who;
    }

    // The person's character as the current player, standing still in the air at (x, y).
    TestPlayer* person(float x, float y)
    {
        auto* who = new TestPlayer();
        SceneManager::getInstance()->addObject(who);
        putAt(who, x, y);
        who->physics->body->setGravity(btVector3(0, 0, 0));
        SceneManager::getInstance()->currentPlayer = who;
        return who;
    }

    // A script chain on the object.
    static void script(SceneObject* object, const std::string& text) { object->addAddition(parseScript(text)); }

    static void fire(const std::string& word, SceneObject* owner = nullptr, So_Addition* element = nullptr)
    {
        callbackRegistry.at(word)(owner, element);
    }
};
