/*
 * Drives an enemy that hunts or patrols. Each update checks for deadly light, lets think or patrol
 * steer the walk, bites what it touches, may groan and ends in Player::update. think follows the
 * target and, on search steps, has findTarget rebuild the nearby list, from which alert calls
 * other enemies. The target is null, a real object or one of two marker addresses that must not be
 * dereferenced, so the markers are ruled out before it is followed. A removal listener swaps a
 * target that left the scene for a marker.
 */
#include "sceneManager/EvilPlayer.h"

#include "core/EngineRandom.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/LightReaderAdd.h"
#include "graphicsModule/MultiGraphics.h"
#include "graphicsModule/PhysicsGraphicsObject.h"
#include "graphicsModule/PolygonData.h"
#include "graphicsModule/TextureManager.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/EvilHands.h"
#include "sceneManager/Inventory.h"
#include "sceneManager/SceneGraphics.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneStream.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"
#include "sound/SoundManager.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>

namespace {
// Only their addresses are used.
char alertMarkerTag;
char lostMarkerTag;

constexpr float kRestitution = 0.1f;
constexpr float kFriction = 1.0f;
constexpr float kMass = 1.0f;
constexpr float kLinearDamping = 0.5f;
constexpr float kDepth = -0.4f;
constexpr int kTextureMode = 1;
constexpr int kLapVolume = 128;
constexpr int kGroanVolume = 64;
constexpr int kGroanChance = 200;
constexpr int kDeathVolume = 128;
constexpr unsigned kDeathDust = 10;
// A chasing enemy slower than this is stuck and jumps.
constexpr float kStuckSpeed = 10.0f;
// The up flag of a chase is let go once a jump is this many steps old.
constexpr int kJumpRest = 20;
// The smallest text of one waypoint: "0 0 ".
constexpr size_t kWaypointBytes = 4;

// The drawing: body, two eyes and two horns, each a rectangle bound to the body.
struct Part
{
    float halfWidth, halfHeight;
    float r, g, b;
    float angle;
    float dx, dy;
};
// Rows two and three are the eyes, 5 by 5, five to either side and five up. The last two are the
// horns, 2 by 10, tilted 30 degrees (0.5235988 radians) in opposite directions.
const Part kParts[] = {
    {10, 10, 0, 0, 0, 0, 0, 0},
    {2.5f, 2.5f, 0.8f, 0, 0, 0, -5, 5},
    {2.5f, 2.5f, 0.8f, 0, 0, 0, 5, 5},
    {1, 5, 0, 0, 0, -0.5235988f, -6, 13},
    {1, 5, 0, 0, 0, 0.5235988f, 6, 13},
};

PhysicsObject* makeEnemyBody()
{
    return PhysicsObject::makeCircleBody(0, 0, EvilPlayer::kBodyRadius, kRestitution, kFriction, kMass);
}

GraphicsObject* makeEnemyDrawing(PhysicsObject* body)
{
    const int texture = TextureManager::getInstance()->getTextureId("null.tga");
    auto* group = new MultiGraphics();
    for (const Part& part : kParts)
    {
        auto* piece = new PhysicsGraphicsObject(
            makeRectPolygon(part.halfWidth, part.halfHeight, texture, kDepth, 1, kTextureMode, part.r, part.g, part.b, 1),
            body);
        // The turn comes first, while the rectangle still sits at the body origin, and the shift
        // second.
        if (part.angle != 0)
            piece->rotate(part.angle);
        if (part.dx != 0 || part.dy != 0)
            piece->move(part.dx, part.dy);
        group->add(piece);
    }
    return group;
}

// A white eye without shadows, shifted from the body origin.
LightAdd* makeEye(float offsetX)
{
    LightProperties eye;
    eye.size = 2.5f;
    eye.red = eye.green = eye.blue = 1;
    eye.flicker = 0;
    eye.castsShadows = false;
    eye.polygonOffsetX = offsetX;
    eye.polygonOffsetY = 5;
    eye.texture = TextureManager::getInstance()->getTextureId("null.tga");
    return new LightAdd(eye);
}

bool inScene(const SceneObject* object)
{
    return object && SceneManager::exists() && SceneManager::getInstance()->hasObject(object);
}

btVector3 originOf(const SceneObject* object)
{
    return object->physics ? object->physics->body->getWorldTransform().getOrigin() : btVector3(0, 0, 0);
}
} // namespace

// Addresses of two private bytes, so they are not null and equal no scene object. The first stands
// for walking to a point another enemy called out, the second for a target that left the scene.
// Both count as having a target, so think neither chases nor patrols until the next search.
SceneObject* const EvilPlayer::kAlertMarker = reinterpret_cast<SceneObject*>(&alertMarkerTag);
SceneObject* const EvilPlayer::kLostMarker = reinterpret_cast<SceneObject*>(&lostMarkerTag);

EvilPlayer::EvilPlayer() : Player(makeEnemyBody(), nullptr, kKindEvilPlayer)
{
    // Made here and not in the base call, because the pieces are bound to the body, which exists
    // only once the base is built.
    graphics = makeEnemyDrawing(physics);
    graphics->setCastsShadow(0);
    initialise();
    state = kHunting;
    addAddition(new SoundSourceAdd("lap.wav", kLapVolume));
    addAddition(new LightReaderAdd());
}

EvilPlayer::EvilPlayer(PhysicsObject* physics, GraphicsObject* graphics)
    : Player(physics, graphics, kKindEvilPlayer)
{
    // read uses this constructor and then overwrites the state and the other saved fields.
    initialise();
    state = 0;
}

void EvilPlayer::initialise()
{
    kind = kKindEvilPlayer;
    auto* hands = new EvilHands();
    inventory->add(hands);
    // select does nothing for an item its inventory does not hold, so the hands are added first.
    hands->select();
    if (physics)
    {
        physics->body->setDamping(kLinearDamping, 0);
        // Friction counts along the body's own x axis and is scaled to zero along y and z.
        physics->body->setAnisotropicFriction(btVector3(1, 0, 0));
    }
    // The lambda keeps a bare this, so the destructor must take the listener out again.
    removalListener = SceneManager::addRemovalListener([this](SceneObject* gone) { forget(gone); });
}

EvilPlayer::~EvilPlayer()
{
    SceneManager::removeRemovalListener(removalListener);
}

void EvilPlayer::forget(SceneObject* gone)
{
    // The marker and not null, so the enemy does not turn to its patrol before the next search.
    if (target == gone)
        target = kLostMarker;
    // The list holds plain pointers that alert follows later, so a removed object may not stay in
    // it.
    nearby.erase(std::remove(nearby.begin(), nearby.end(), gone), nearby.end());
}

void EvilPlayer::save(std::ostream& out) const
{
    // The fields below go out in the order read takes them. A waypoint's z is not written and
    // comes back as 0; the target is not written either, so a loaded enemy has to search again.
    Player::save(out);
    sceneStream::writeBool(out, eyesAreLit);
    sceneStream::write(out, state);
    sceneStream::write(out, static_cast<unsigned>(waypoints.size()));
    for (const btVector3& point : waypoints)
    {
        sceneStream::write(out, point.x());
        sceneStream::write(out, point.y());
    }
    sceneStream::write(out, static_cast<unsigned>(waypointIndex));
}

SceneObject* EvilPlayer::read(std::istream& in, PhysicsObject* physics, GraphicsObject* graphics, int)
{
    PlayerStatistics statistics = PlayerStatistics::read(in);
    const bool lit = sceneStream::readBool(in);
    const int32_t state = sceneStream::read<int32_t>(in);
    const size_t count = sceneStream::readCount(in, kWaypointBytes);
    std::vector<btVector3> points;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const float x = sceneStream::readFloat(in);
        const float y = sceneStream::readFloat(in);
        points.emplace_back(x, y, 0);
    }
    // Signed, so that the test below can see a negative value: with three waypoints 0 to 2 pass,
    // while -1 and 3 are refused.
    const long long index = sceneStream::read<long long>(in);
    // The walk must point at one of its waypoints (or, without any, at the first that may come).
    if (index < 0 || (count > 0 && static_cast<size_t>(index) >= count) || (count == 0 && index != 0))
        throw fileCorrupted();
    // A body is what the enemy walks, bites and dies with.
    if (!physics)
        throw fileCorrupted();
    // Built only after everything has been read and checked, so a throw above leaves no
    // half-filled enemy with a registered listener.
    auto* enemy = new EvilPlayer(physics, graphics);
    enemy->setStatistics(statistics);
    // Only the flag is restored; eyesOn would add two lights.
    enemy->eyesAreLit = lit;
    enemy->state = state;
    enemy->waypoints = std::move(points);
    enemy->waypointIndex = static_cast<int32_t>(index);
    return enemy;
}

void EvilPlayer::move(float dx, float dy)
{
    SceneObject::move(dx, dy);
    // Waypoints are scene positions, not offsets from the enemy, so the route has to shift along
    // with it.
    for (btVector3& point : waypoints)
        point += btVector3(dx, dy, 0);
}

void EvilPlayer::setWaypoints(std::vector<btVector3> points)
{
    waypoints = std::move(points);
    waypointIndex = 0;
}

void EvilPlayer::playAt(const std::string& name, SoundOwner owner, int volume)
{
    if (!SoundManager::exists())
        return;
    const btVector3 at = origin();
    SoundManager::getInstance()->playFor(name, at.x(), at.y(), at.z(), owner, volume, true);
}

void EvilPlayer::groan()
{
    // Drawn even when nothing can be heard, so every run draws alike.
    const int variant = engineRandom() % 4;
    playAt("zom" + std::to_string(variant) + ".wav", soundOwnerOf(this), kGroanVolume);
}

void EvilPlayer::eyesOn()
{
    if (eyesAreLit)
        return;
    // Placed at the front because eyesOff looks for them there. The flag test above keeps a second
    // pair from being added.
    addAdditionAtFront(makeEye(-5));
    addAdditionAtFront(makeEye(5));
    stepsUnseen = 0;
    eyesAreLit = true;
}

void EvilPlayer::eyesOff()
{
    if (!eyesAreLit)
        return;
    // Takes at most two additions off the front and leaves anything there that is not a light.
    for (int eye = 0; eye < 2; ++eye)
        if (!additions.empty() && additions.front()->type == LightAdd::kType)
            removeAddition(additions.front());
    eyesAreLit = false;
}

void EvilPlayer::followAlert(const btVector3& point)
{
    walkTo(point);
    target = kAlertMarker;
}

void EvilPlayer::searchTarget()
{
    findTarget();
}

bool EvilPlayer::killedByLight() const
{
    auto* reader = dynamic_cast<LightReaderAdd*>(getAddition(LightReaderAdd::kType));
    // The mean of the three channels decides: 0.9, 0.3 and 0.3 count as 0.5. An enemy without a
    // light reader cannot be killed this way.
    return reader && (reader->red + reader->green + reader->blue) / 3 > kDeadlyLight;
}

void EvilPlayer::update()
{
    // chase and bite use the body without testing it, so without one only the base step runs.
    if (!physics)
    {
        Player::update();
        return;
    }
    // Only the health is set here; hunting and biting still run in this step.
    if (killedByLight())
        statistics.health = -1;
    if (state == kHunting)
        think();
    else if (state == kPatrolling)
        patrol();

    if (SoundManager::exists() && SceneManager::getInstance()->currentPlayer == target && target)
    {
        // A hunted player hears its heart at full volume.
        SoundManager* sound = SoundManager::getInstance();
        sound->heartbeatSources += 1;
        sound->heartVolume = std::clamp(sound->heartVolume + 128.0f, 0.0f, 128.0f);
    }
    bite();
    // stepsUnseen stays 0 from the sighting until patrol counts again, so an enemy on the hunt
    // groans about once in 200 steps.
    if (stepsUnseen == 0 && state != kInert)
    {
        const int draw = engineRandom() % kGroanChance;
        if (draw == 0)
            groan();
    }
    Player::update();
}

void EvilPlayer::think()
{
    if (target)
    {
        // The markers are not chased; an alerted enemy walks on by itself.
        if (target != kAlertMarker && target != kLostMarker && inScene(target))
            chase(originOf(target));
    }
    else
        patrol();

    // Between searches the target is only followed, not looked for.
    if (now() % kSearchInterval != 0)
        return;
    SceneObject* found = findTarget();
    if (!found)
    {
        // This also clears either marker, so the next step goes back to patrolling.
        target = nullptr;
        return;
    }
    stepsUnseen = 0;
    eyesOn();
    // Tested before target is overwritten, so the groan marks a first sighting and not a renewed
    // one.
    if (!target)
        groan();
    target = found;
    chase(originOf(found));
    // Comes last because it needs the target just set and the list findTarget filled.
    alert();
}

SceneObject* EvilPlayer::findTarget()
{
    const btVector3 here = origin();
    // Refilled as a side effect for alert and the enemy's hands. It is cleared before the early
    // return, so a search without physics leaves it empty.
    nearby.clear();
    SceneObject* found = nullptr;
    if (!physicsModule)
        return nullptr;
    for (btRigidBody* body : physicsModule->queryBox(here.x(), here.y(), kSearchHalfWidth, kSearchHalfHeight))
    {
        auto* object = static_cast<SceneObject*>(body->getUserPointer());
        if (!object)
            continue;
        nearby.push_back(object);
        // With several players in the box, the last one the query returns is taken.
        if (object->kind == kKindTestPlayer)
            found = object;
    }
    return found;
}

void EvilPlayer::alert()
{
    // originOf would dereference a marker, so only a real target gets past here.
    if (!target || target == kAlertMarker || target == kLostMarker)
        return;
    const btVector3 seen = originOf(target);
    for (SceneObject* object : nearby)
    {
        if (object == this || object->kind != kKindEvilPlayer || !inScene(object))
            continue;
        auto* other = static_cast<EvilPlayer*>(object);
        // Any target counts, markers included, so an enemy already chasing or answering a call
        // keeps its course.
        if (!other->target && other->state != kInert)
            other->followAlert(seen);
    }
}

void EvilPlayer::chase(const btVector3& point)
{
    // The scripted walk's step, except that a jump under way is kept while the target is not
    // higher, until it is older than the rest between jumps.
    const bool keepUp = (flags & kUp) && now() - lastJumpTick <= kJumpRest;
    // On arrival walkTo still runs, but the jump rules after it are skipped.
    const bool arrived = origin().distance(point) < kArrival;
    walkTo(point);
    if (arrived)
        return;
    // With the target level and a jump 12 steps old the flag is raised again; at 21 steps it stays
    // as walkTo left it.
    if (!(point.y() > origin().y()) && keepUp)
        flags |= kUp;
    // A stuck enemy jumps.
    if (physics->body->getLinearVelocity().length() < kStuckSpeed && !(flags & kUp))
        flags |= kUp;
}

void EvilPlayer::patrol()
{
    // Counts steps without prey; a sighting or eyesOn sets it back to 0.
    ++stepsUnseen;
    if (stepsUnseen > kEyesOutAfter && eyesAreLit)
        eyesOff();
    // Comes after the eyes are dealt with, so an enemy without a route still goes dark.
    if (waypoints.empty())
        return;
    if (waypointIndex < 0 || static_cast<size_t>(waypointIndex) >= waypoints.size())
        waypointIndex = 0;
    // The route is a loop: of three waypoints, index 2 is followed by 0.
    if (origin().distance(waypoints[static_cast<size_t>(waypointIndex)]) < kArrival)
        waypointIndex = (waypointIndex + 1) % static_cast<int32_t>(waypoints.size());
    walkTo(waypoints[static_cast<size_t>(waypointIndex)]);
}

void EvilPlayer::bite()
{
    if (now() - lastBiteTick <= kBiteInterval || !target || target == kAlertMarker || target == kLostMarker)
        return;
    btRigidBody* mine = physics->body;
    for (const btPersistentManifold* manifold : physics->contacts)
    {
        // A manifold may list the two bodies in either order, so the one that is not this enemy's
        // is picked.
        const btCollisionObject* other = manifold->getBody0() == mine ? manifold->getBody1() : manifold->getBody0();
        // An emptied manifold the library keeps for a while is no touch.
        if (other->getUserPointer() != target || manifold->getNumContacts() == 0)
            continue;
        // An attack damage of 0 means the default bite, not a harmless one.
        const int bite = statistics.attackDamage == 0 ? kDefaultBite : static_cast<int>(statistics.attackDamage);
        target->damage(bite);
        if (SoundManager::exists())
        {
            const btVector3 at = origin();
            SoundManager* sound = SoundManager::getInstance();
            const int volume = sound->volumeAt(at.x(), at.y(), at.z());
            if (volume > 0)
                sound->play("chomp.wav", volume);
        }
        // Returning after the first touch keeps it to one bite an interval, even with several
        // contacts on the same target.
        lastBiteTick = now();
        return;
    }
}

void EvilPlayer::die()
{
    dying = true;
    removeSpeech();
    // Copied before the body is broken up, since the sounds and the dust need the place
    // afterwards.
    const btVector3 at = origin();
    breakApart();
    SceneManager::getInstance()->deleteLater(this);
    // Both numbers are drawn outside the sound test, so the random sequence is the same with and
    // without sound.
    const int cry = engineRandom() % 4;
    const int hiss = engineRandom() % 5;
    if (SoundManager::exists())
    {
        SoundManager* sound = SoundManager::getInstance();
        // Played for the manager and not for this enemy, which is about to be deleted.
        sound->playFor("evildie" + std::to_string(cry) + ".wav", at.x(), at.y(), at.z(), kManagerOwner, kDeathVolume,
                       true);
        sound->playFor("syk" + std::to_string(hiss) + ".wav", at.x(), at.y(), at.z(), kManagerOwner, kDeathVolume,
                       true);
    }
    sceneGraphics::emitDust(at, kDeathDust);
}
