/*
 * Turns a scene into text and back, and packs that text with Snappy for the file. The text holds a
 * counted list of objects, a counted list of joints and a tail with the ambient colour and the
 * music name. Joints name their bodies by position in the object list, so objects come first in
 * both directions. Reading collects everything in a SceneData and discards it before passing an
 * error on; the tail takes effect only after the whole text has been read.
 */
#include "sceneManager/SceneFile.h"

#include "core/EngineError.h"
#include "core/Files.h"
#include "graphicsModule/GraphicsRecords.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "physicsModule/SpringSettings.h"
#include "physicsModule/myGeneric6DofSpringConstraint.h"
#include "sceneManager/SceneGraphics.h"
#include "sceneManager/SceneInput.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/SceneOutput.h"
#include "sceneManager/SceneStream.h"
#include "sound/SoundManager.h"

#include <btBulletDynamicsCommon.h>
#include <snappy.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

namespace {
// Type numbers stored in the files, so changing them would make existing scenes unreadable.
constexpr int kHingeType = 4;
constexpr int kSpringType = 9;
constexpr int kWorldIndex = -1;
// The smallest text of one object record and of one joint record.
constexpr size_t kObjectBytes = 8;
// A joint that is neither hinge nor spring is stored as its type number alone: one digit and a
// blank.
constexpr size_t kJointBytes = 2;
constexpr size_t kMaxMusicName = 4096;

// These three are not stored in the file, so each loaded hinge gets them whatever it had when it
// was written.
constexpr float kHingeSoftness = 0.9f;
constexpr float kHingeBias = 0.3f;
constexpr float kHingeRelaxation = 1.0f;
// Not stored either: a loaded spring always gets this damping.
constexpr float kFileSpringDamping = 0.5f;

using sceneStream::readBool;
using sceneStream::readFloat;
using sceneStream::write;
using sceneStream::writeBool;

// Where a body stands in the list being written: its object's index, -1 for a body of no object
// (the world), or -2 when its object is not being written. A second body of no object is looked
// up like any other, so it gets the message of an object that is not there.
int indexOfBody(const btRigidBody& body, const std::vector<SceneObject*>& objects, bool secondBody = false)
{
    auto* owner = static_cast<const SceneObject*>(body.getUserPointer());
    if (!owner)
    {
        if (secondBody)
            std::printf("getNumberOfSceneObject: niema takiego obiektu SceneObject\n");
        return kWorldIndex;
    }
    auto found = std::find(objects.begin(), objects.end(), owner);
    if (found == objects.end())
    {
        std::printf("getNumberOfSceneObject: niema takiego obiektu SceneObject\n");
        return -2;
    }
    return static_cast<int>(found - objects.begin());
}

// Drops z; readXY puts 0 back in its place.
void writeXY(std::ostream& out, const btVector3& v)
{
    write(out, v.x());
    write(out, v.y());
}

// Where a joint's two bodies stand in the list being written. Both ends are looked up once per
// joint, the second as a second body, so each joint prints its messages once.
struct JointEnds
{
    int a;
    int b;
};

JointEnds jointEnds(const btTypedConstraint& joint, const std::vector<SceneObject*>& objects)
{
    // The first body is looked up before the second, which fixes the order of the printed
    // messages.
    int a = indexOfBody(joint.getRigidBodyA(), objects);
    int b = indexOfBody(joint.getRigidBodyB(), objects, true);
    return {a, b};
}

// Whether a joint's ends can be written: a hinge hangs from an object, a spring joins an object to
// another or to the world, and an end on an object that is not being written cannot be stored.
bool isStorable(int type, JointEnds ends)
{
    // Agrees with readHinge, which rejects the world as first body: ends (-1, 3) are refused for a
    // hinge but fine for a spring. An end of -2 fails both tests.
    if (type == HINGE_CONSTRAINT_TYPE)
        return ends.a >= 0 && ends.b >= kWorldIndex;
    return ends.a >= kWorldIndex && ends.b >= kWorldIndex && !(ends.a == kWorldIndex && ends.b == kWorldIndex);
}

void writeHinge(std::ostream& out, btHingeConstraint& hinge, JointEnds ends)
{
    const int a = ends.a;
    const int b = ends.b;
    write(out, kHingeType);
    write(out, a);
    writeXY(out, hinge.getAFrame().getOrigin());
    write(out, hinge.getLowerLimit());
    write(out, hinge.getUpperLimit());
    writeBool(out, hinge.getEnableAngularMotor());
    // The two motor values exist in the record only when the flag before them is set, so the
    // reader must take the flag first.
    if (hinge.getEnableAngularMotor())
    {
        write(out, hinge.getMotorTargetVelocity());
        write(out, hinge.getMaxMotorImpulse());
    }
    write(out, b);
    // A hinge on the world has no second pivot in its record; readHinge rebuilds it from the first
    // pivot alone.
    if (b != kWorldIndex)
        writeXY(out, hinge.getBFrame().getOrigin());
}

void writeSpring(std::ostream& out, btGeneric6DofSpringConstraint& spring, JointEnds ends)
{
    const int a = ends.a;
    const int b = ends.b;
    write(out, kSpringType);
    write(out, a);
    writeXY(out, spring.getFrameOffsetA().getOrigin());
    btVector3 lower, upper;
    spring.getAngularLowerLimit(lower);
    spring.getAngularUpperLimit(upper);
    // Only the turn about z is stored, because the scene moves in the x-y plane; the reader sets
    // the limits for x and y to 0.
    write(out, lower.z());
    write(out, upper.z());
    const btRotationalLimitMotor* turn = spring.getRotationalLimitMotor(2);
    writeBool(out, turn->m_enableMotor);
    if (turn->m_enableMotor)
    {
        write(out, turn->m_targetVelocity);
        write(out, turn->m_maxMotorForce);
    }
    write(out, b);
    // Written even when the second body is the world, unlike in a hinge record, and readSpring
    // expects it in both cases.
    writeXY(out, spring.getFrameOffsetB().getOrigin());
    spring.getLinearLowerLimit(lower);
    spring.getLinearUpperLimit(upper);
    writeXY(out, lower);
    writeXY(out, upper);
    const btTranslationalLimitMotor* slide = spring.getTranslationalLimitMotor();
    writeBool(out, slide->m_enableMotor[0]);
    // The flag of the x axis stands for both slide axes; the reader switches x and y on together.
    if (slide->m_enableMotor[0])
    {
        writeXY(out, slide->m_targetVelocity);
        writeXY(out, slide->m_maxMotorForce);
    }
    // The flag of axis 0 stands for all axes in kSpringAxes. Only their rest points follow, not
    // stiffness or damping.
    writeBool(out, spring.isSpringEnabled(0));
    if (spring.isSpringEnabled(0))
        for (int axis : kSpringAxes)
            write(out, spring.getEquilibriumPoint(axis));
}

// Turns a stored index into a body. With three objects -1, 0, 1 and 2 are accepted; any other
// index, or an object without a body, is treated as a corrupted file, so callers get a usable
// reference.
btRigidBody& bodyAt(int index, const std::vector<SceneObject*>& objects)
{
    if (index == kWorldIndex)
        return *fixedBody();
    if (index < 0 || index >= static_cast<int>(objects.size()) || !objects[index]->physics)
        throw fileCorrupted();
    return *objects[index]->physics->body;
}

btVector3 readXY(std::istream& in)
{
    float x = readFloat(in);
    float y = readFloat(in);
    return btVector3(x, y, 0);
}

btTypedConstraint* readHinge(std::istream& in, const std::vector<SceneObject*>& objects)
{
    int a = sceneStream::read<int>(in);
    if (a == kWorldIndex)
        throw fileCorrupted();
    btRigidBody& bodyA = bodyAt(a, objects);
    btVector3 pivotA = readXY(in);
    float lower = readFloat(in);
    float upper = readFloat(in);
    bool motor = readBool(in);
    float velocity = 0, impulse = 0;
    if (motor)
    {
        velocity = readFloat(in);
        impulse = readFloat(in);
    }
    int b = sceneStream::read<int>(in);
    const btVector3 axis(0, 0, 1);
    std::unique_ptr<btHingeConstraint> hinge;
    // Both forms pass true for Bullet's useReferenceFrameA, so the stored limits are measured the
    // same way with and without a second body.
    if (b == kWorldIndex)
        hinge.reset(new btHingeConstraint(bodyA, pivotA, axis, true));
    else
    {
        btRigidBody& bodyB = bodyAt(b, objects);
        // Two ends with the same index would join a body to itself.
        if (&bodyB == &bodyA)
            throw fileCorrupted();
        btVector3 pivotB = readXY(in);
        hinge.reset(new btHingeConstraint(bodyA, bodyB, pivotA, pivotB, axis, axis, true));
    }
    hinge->setLimit(lower, upper, kHingeSoftness, kHingeBias, kHingeRelaxation);
    if (motor)
        hinge->enableAngularMotor(true, velocity, impulse);
    return hinge.release();
}

btTypedConstraint* readSpring(std::istream& in, const std::vector<SceneObject*>& objects)
{
    int a = sceneStream::read<int>(in);
    btRigidBody& bodyA = bodyAt(a, objects);
    btVector3 frameA = readXY(in);
    float angularLower = readFloat(in);
    float angularUpper = readFloat(in);
    bool turnMotor = readBool(in);
    float turnVelocity = 0, turnForce = 0;
    if (turnMotor)
    {
        turnVelocity = readFloat(in);
        turnForce = readFloat(in);
    }
    int b = sceneStream::read<int>(in);
    btRigidBody& bodyB = bodyAt(b, objects);
    if (&bodyA == &bodyB)
        throw fileCorrupted();
    btVector3 frameB = readXY(in);
    btVector3 linearLower = readXY(in);
    btVector3 linearUpper = readXY(in);
    bool slideMotor = readBool(in);
    btVector3 slideVelocity(0, 0, 0), slideForce(0, 0, 0);
    if (slideMotor)
    {
        slideVelocity = readXY(in);
        slideForce = readXY(in);
    }
    bool springs = readBool(in);
    float equilibrium[3] = {0, 0, 0};
    if (springs)
        for (float& value : equilibrium)
            value = readFloat(in);

    btTransform inA(btMatrix3x3::getIdentity(), frameA);
    btTransform inB(btMatrix3x3::getIdentity(), frameB);
    // Every field has been read by now. Bad input can no longer throw while the spring hangs on a
    // raw pointer, so reads must stay above this line.
    auto* spring = new myGeneric6DofSpringConstraint(bodyA, bodyB, inA, inB);
    // Equal lower and upper limits lock an axis in Bullet, so zeros for x and y leave only the
    // turn about z.
    spring->setAngularLowerLimit(btVector3(0, 0, angularLower));
    spring->setAngularUpperLimit(btVector3(0, 0, angularUpper));
    if (turnMotor)
    {
        btRotationalLimitMotor* turn = spring->getRotationalLimitMotor(2);
        turn->m_enableMotor = true;
        turn->m_targetVelocity = turnVelocity;
        turn->m_maxMotorForce = turnForce;
    }
    spring->setLinearLowerLimit(linearLower);
    spring->setLinearUpperLimit(linearUpper);
    if (slideMotor)
    {
        btTranslationalLimitMotor* slide = spring->getTranslationalLimitMotor();
        slide->m_enableMotor[0] = true;
        slide->m_enableMotor[1] = true;
        slide->m_targetVelocity = slideVelocity;
        slide->m_maxMotorForce = slideForce;
    }
    if (springs)
    {
        for (int i = 0; i < 3; ++i)
        {
            // The rest points are matched to axes by position, so kSpringAxes must keep the order
            // in which writeSpring walked it.
            int axis = kSpringAxes[i];
            spring->enableSpring(axis, true);
            spring->setStiffness(axis, axis == kSpringAngularAxis ? kSpringAngularStiffness : kSpringLinearStiffness);
            spring->setDamping(axis, kFileSpringDamping);
            spring->setEquilibriumPoint(axis, equilibrium[i]);
        }
    }
    // Axes 0 and 1 are the slides along x and y, and 5 is the turn about z.
    for (int axis : {1, 0, 5})
        spring->setParam(BT_CONSTRAINT_STOP_CFM, kSpringStopCfm, axis);
    return spring;
}

// Reads objects first, because each joint record is resolved against the finished list.
SceneData readObjectsAndJoints(std::istream& in)
{
    registerGraphicsRecords();
    SceneData data;
    try
    {
        size_t count = sceneStream::readCount(in, kObjectBytes);
        data.objects.reserve(count);
        for (size_t i = 0; i < count; ++i)
            data.objects.push_back(SceneObject::read(in));
        long long joints = sceneStream::read<long long>(in);
        // Checked before the loop so that a false count fails early: with 100 bytes left at most
        // 50 joints are believed. A negative count passes and simply means no joints.
        if (joints > 0 && static_cast<unsigned long long>(joints) > sceneStream::bytesLeft(in) / kJointBytes)
            throw fileCorrupted();
        for (long long i = 0; i < joints; ++i)
        {
            int type = sceneStream::read<int>(in);
            // Any other type has nothing after its number, as writeScene stores it, so it is
            // skipped and the list may end up shorter than the count.
            if (type == kHingeType)
                data.joints.push_back(readHinge(in, data.objects));
            else if (type == kSpringType)
                data.joints.push_back(readSpring(in, data.objects));
        }
    }
    catch (...)
    {
        // SceneData has no destructor that deletes, so everything built so far would leak without
        // this.
        data.discard();
        throw;
    }
    return data;
}

SceneTail readTail(std::istream& in)
{
    SceneTail tail;
    tail.r = readFloat(in);
    tail.g = readFloat(in);
    tail.b = readFloat(in);
    // The limit keeps a false length from asking for a huge string.
    tail.music = readCountedString(in, kMaxMusicName);
    return tail;
}

SceneData readObjectsJointsAndTail(std::istream& in, SceneTail& tail)
{
    SceneData data = readObjectsAndJoints(in);
    try
    {
        tail = readTail(in);
    }
    catch (...)
    {
        // The objects and joints were complete and already belong to this function, so a bad tail
        // has to release them here.
        data.discard();
        throw;
    }
    return data;
}

// Runs `read` on `in` itself when it reads in place, else on the rest of `in` taken in whole.
template <typename Read> SceneData readInPlace(std::istream& in, Read read)
{
    if (SceneInput::cursorOf(in))
        return read(in);
    // A stream the extractors could not read from fails at once, as it always did.
    if (!in.good())
        throw fileCorrupted();
    // Takes everything left in the stream, so a caller finds nothing after the scene in it.
    SceneInput text(SceneInput::takeRest(in));
    return read(text);
}

void applyTail(const SceneTail& tail)
{
    sceneGraphics::setAmbient(tail.r, tail.g, tail.b);
    if (SoundManager::exists())
        SoundManager::getInstance()->playMusic(tail.music);
}
} // namespace

// Gives the position in the live scene, by linear search, and -1 for an object that is not there.
// This differs from the positions in a written file, which count drawn objects only.
int getNumberOfSceneObject(const SceneObject* object)
{
    const auto& objects = SceneManager::getInstance()->sceneObjects;
    auto found = std::find(objects.begin(), objects.end(), object);
    if (found == objects.end())
    {
        std::printf("getNumberOfSceneObject: niema takiego obiektu SceneObject\n");
        return -1;
    }
    return static_cast<int>(found - objects.begin());
}

void writeScene(std::ostream& out, const std::vector<SceneObject*>& objects,
                const std::vector<btTypedConstraint*>& joints, const SceneTail& tail)
{
    // An object that broke apart in this step has no drawing left, and a record without one would
    // not read back: it is left out, with the joints to it.
    std::vector<SceneObject*> drawn;
    // Joint indices refer to this filtered list. Of A, B and C with B undrawn, C is written as
    // index 1.
    for (SceneObject* object : objects)
        if (object->graphics)
            drawn.push_back(object);
    write(out, static_cast<unsigned>(drawn.size()));
    for (const SceneObject* object : drawn)
        object->save(out);

    // The count comes before the records, so the joints that cannot be stored are known first.
    std::vector<std::pair<btTypedConstraint*, JointEnds>> kept;
    for (btTypedConstraint* joint : joints)
    {
        const int type = joint->getConstraintType();
        // Joints of other types are kept with placeholder ends, which are never written: their
        // record is the bare type number.
        if (type != HINGE_CONSTRAINT_TYPE && type != D6_SPRING_CONSTRAINT_TYPE)
        {
            kept.push_back({joint, {kWorldIndex, kWorldIndex}});
            continue;
        }
        // Looked up in the filtered list, so a joint to an object left out above gets -2 and is
        // dropped.
        JointEnds ends = jointEnds(*joint, drawn);
        if (isStorable(type, ends))
            kept.push_back({joint, ends});
    }
    // Must equal the number of records that follow, since the reader loops by it and then expects
    // the tail.
    write(out, static_cast<int>(kept.size()));
    for (auto& [joint, ends] : kept)
    {
        // The type is checked before each cast, because the list holds only base pointers.
        if (joint->getConstraintType() == HINGE_CONSTRAINT_TYPE)
            writeHinge(out, *static_cast<btHingeConstraint*>(joint), ends);
        else if (joint->getConstraintType() == D6_SPRING_CONSTRAINT_TYPE)
            writeSpring(out, *static_cast<btGeneric6DofSpringConstraint*>(joint), ends);
        else
            write(out, static_cast<int>(joint->getConstraintType()));
    }

    write(out, tail.r);
    write(out, tail.g);
    write(out, tail.b);
    sceneStream::writeCounted(out, tail.music);
}

bool writeSceneFile(const std::string& path, const std::vector<SceneObject*>& objects,
                    const std::vector<btTypedConstraint*>& joints, const SceneTail& tail)
{
    // The whole text is built and compressed in memory first, so an error while writing the
    // records leaves the file at the path untouched.
    SceneOutput text;
    writeScene(text, objects, joints, tail);
    return writeWholeFile(compressScene(text.text()), path);
}

SceneData readSceneWithTail(std::istream& in, SceneTail& tail)
{
    return readInPlace(in, [&](std::istream& text) { return readObjectsJointsAndTail(text, tail); });
}

SceneData readSceneWithTailByExtractors(std::istream& in, SceneTail& tail)
{
    // A stream that reads in place is copied into an ordinary string stream, so that the standard
    // extractors do the parsing.
    if (!SceneInput::cursorOf(in))
        return readObjectsJointsAndTail(in, tail);
    std::istringstream copy(SceneInput::takeRest(in));
    return readObjectsJointsAndTail(copy, tail);
}

SceneData readScene(std::istream& in, bool withTail)
{
    // Without the tail the reading stops after the joints, and the ambient colour and music stay
    // as they are.
    if (!withTail)
        return readInPlace(in, [](std::istream& text) { return readObjectsAndJoints(text); });
    SceneTail tail;
    SceneData data = readSceneWithTail(in, tail);
    // Reached only when the whole scene was read; an exception above leaves the current light and
    // music unchanged.
    applyTail(tail);
    return data;
}

SceneData loadSceneFile(const std::string& path, bool withTail)
{
    // The text is unpacked as a whole before parsing, so a damaged block fails before any object
    // is built.
    SceneInput in(uncompressScene(readWholeFile(path)));
    return readScene(in, withTail);
}

SceneData readCachedScene(std::istream& in)
{
    // An earlier read may have left the stream in a failed state, in which seekg does nothing, so
    // the flags are cleared before rewinding.
    in.clear();
    in.seekg(0);
    return readScene(in, true);
}

std::string compressScene(std::string_view text)
{
    std::string block;
    snappy::Compress(text.data(), text.size(), &block);
    return block;
}

std::string uncompressScene(const std::string& block)
{
    size_t length = 0;
    // Reads only the length the block claims and refuses it above the limit, before memory of that
    // size is requested.
    if (!snappy::GetUncompressedLength(block.data(), block.size(), &length) || length > kMaxSceneTextBytes)
        throw fileCorrupted();
    // Walks the block without writing anything, so a lying header costs no allocation.
    if (!snappy::IsValidCompressedBuffer(block.data(), block.size()))
        throw fileCorrupted();
    std::string text;
    if (!snappy::Uncompress(block.data(), block.size(), &text))
        throw fileCorrupted();
    return text;
}
