/*
 * Owns the registered scene objects and takes each one through its life: addObject hands its
 * drawing and body to their modules, and removeObject takes them back, tells the listeners and
 * frees it. Removal asked for at an awkward moment is queued by deleteLater and carried out by
 * flushDeleted. Debris is held in a list of its own, which is not saved or searched by name. Scene
 * texts are cached by path, and saving a path drops its cached text first.
 */
#include "sceneManager/SceneManager.h"

#include "core/EngineError.h"
#include "core/Files.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "platform/Paths.h"
#include "sceneManager/NamedAddition.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/SceneGraphics.h"
#include "sceneManager/SceneObject.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

SceneManager* SceneManager::instance = nullptr;
std::function<void()> SceneManager::registerCallbacks;

namespace {
template <typename T> bool contains(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <typename T> void eraseFrom(std::vector<T*>& list, const T* item)
{
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        list.erase(found);
}

// An object without a body counts as not moving.
bool isMoving(const SceneObject* object)
{
    return object->physics && !object->physics->isStatic();
}

struct Listener
{
    int id;
    SceneManager::RemovalListener tell;
};

// Lives as long as the process: objects that listen may outlive any one manager.
std::vector<Listener>& listeners()
{
    static std::vector<Listener> all;
    return all;
}

// Takes an object's parts out of the modules and deletes everything.
void destroyPiece(SceneObject* object)
{
    // Listeners are told first, while the object still has its drawing and body.
    SceneManager::tellRemoved(object);
    sceneGraphics::remove(object->graphics);
    object->graphics = nullptr;
    if (physicsModule)
        physicsModule->removeObject(object->physics);
    else
        delete object->physics;
    object->physics = nullptr;
    delete object;
}
} // namespace

SceneManager* SceneManager::getInstance()
{
    // The constructor stores the pointer itself, so the result of new is not needed here.
    if (!instance)
        new SceneManager();
    return instance;
}

void SceneManager::destroy()
{
    delete instance;
}

SceneManager::SceneManager()
{
    // Set before the callbacks run: one that calls getInstance gets this manager instead of
    // starting to build a second.
    instance = this;
    if (registerCallbacks)
        registerCallbacks();
}

SceneManager::~SceneManager()
{
    while (!sceneObjects.empty())
        removeObject(sceneObjects.front());
    for (SceneObject* piece : debris)
        destroyPiece(piece);
    debris.clear();
    pendingDeletes.clear();
    sceneCache.clear();
    // Cleared last, so a getInstance call made during the teardown still finds this manager.
    if (instance == this)
        instance = nullptr;
}

void SceneManager::addObject(SceneObject* object)
{
    if (contains(sceneObjects, object))
    {
        std::printf("jest juz taki obiekt SceneObject\n");
        return;
    }
    sceneGraphics::add(object->graphics);
    PhysicsModule::getInstance()->addObject(object->physics);
    sceneObjects.push_back(object);
    // Decided once, from the body as it is now; a body that stops being static later is not added
    // by this.
    if (isMoving(object))
        movingObjects.push_back(object);
}

void SceneManager::removeObject(SceneObject* object)
{
    // Only addresses are compared, so nothing is read through the pointer until it is known to be
    // registered.
    if (!contains(sceneObjects, object))
    {
        std::printf("niema takiego obiektu SceneObject\n");
        return;
    }
    tellRemoved(object);
    sceneGraphics::releaseCamera(object);
    // Whatever its body is now: one made static after it was added is still listed.
    eraseFrom(movingObjects, object);
    sceneGraphics::remove(object->graphics);
    object->graphics = nullptr;
    if (physicsModule)
        physicsModule->removeObject(object->physics);
    else
        delete object->physics;
    // Both part pointers are cleared because the object may live on until its step ends, and it
    // must not reach for parts that are gone.
    object->physics = nullptr;
    // Nothing may keep pointing at it once it is gone.
    eraseFrom(pendingDeletes, object);
    if (currentPlayer == object)
        currentPlayer = nullptr;
    eraseFrom(sceneObjects, object);
    // An object removed from within its own update is still on the call stack. It is only marked,
    // and SceneObject::step deletes it once the outermost pass is over.
    if (object->isUpdating())
        object->markRemoved();
    else
        delete object;
}

int SceneManager::addRemovalListener(RemovalListener listener)
{
    static int lastId = 0;
    // Ids count up from 1, so 0 can stand for no listener.
    listeners().push_back({++lastId, std::move(listener)});
    return lastId;
}

void SceneManager::removeRemovalListener(int id)
{
    std::vector<Listener>& all = listeners();
    all.erase(std::remove_if(all.begin(), all.end(), [id](const Listener& l) { return l.id == id; }), all.end());
}

void SceneManager::tellRemoved(SceneObject* object)
{
    for (const Listener& listener : listeners())
        listener.tell(object);
}

void SceneManager::removeAllObjects()
{
    // removeObject shortens the list, so the front is taken again each time. Debris is left alone.
    while (!sceneObjects.empty())
        removeObject(sceneObjects.front());
    firedWords.clear();
}

void SceneManager::deleteLater(SceneObject* object)
{
    if (object && !contains(pendingDeletes, object))
        pendingDeletes.push_back(object);
}

void SceneManager::flushDeleted()
{
    std::vector<SceneObject*> queued;
    // Swapped out first, because removeObject edits pendingDeletes. Anything queued during the
    // removals waits for the next flush.
    queued.swap(pendingDeletes);
    for (SceneObject* object : queued)
        if (contains(sceneObjects, object))
            removeObject(object);
}

const std::string* SceneManager::objectName(const SceneObject* object)
{
    return object->name();
}

SceneObject* SceneManager::getObject(const std::string& name) const
{
    auto found = findObjectByName(sceneObjects.begin(), sceneObjects.end(), name);
    return found == sceneObjects.end() ? nullptr : *found;
}

bool SceneManager::hasObject(const SceneObject* object) const
{
    // Compares addresses without reading the object, so it may be asked about one that has already
    // been deleted.
    return object && (contains(sceneObjects, object) || contains(debris, object));
}

void SceneManager::addObjects(SceneData& data)
{
    for (SceneObject* object : data.objects)
        addObject(object);
    // Joints follow the objects because the bodies they tie together have to be in the world
    // first.
    addJoints(data.joints);
    // The manager and the physics module hold everything now; emptying the lists keeps data from
    // referring to it too.
    data.objects.clear();
    data.joints.clear();
}

void SceneManager::addJoints(const std::vector<btTypedConstraint*>& joints)
{
    for (btTypedConstraint* joint : joints)
        PhysicsModule::getInstance()->addJoint(joint);
}

bool SceneManager::cacheSceneFile(const std::string& path)
{
    // A block that does not uncompress raises its error here, before the cache is touched.
    std::string text = uncompressScene(readWholeFile(path));
    if (!sceneCache.count(path))
        sceneCache[path].reset(new std::stringstream(text));
    return true;
}

std::stringstream* SceneManager::cachedScene(const std::string& path)
{
    auto found = sceneCache.find(path);
    // The cache keeps ownership: the pointer is good until the path is evicted or the manager
    // goes. All callers share one read position, which readCachedScene rewinds.
    return found == sceneCache.end() ? nullptr : found->second.get();
}

void SceneManager::evictCachedScene(const std::string& path)
{
    sceneCache.erase(path);
}

bool SceneManager::saveSceneFile(const std::string& path)
{
    // A cached copy of this path would hide the new save from the next continue.
    evictCachedScene(path);
    SceneTail tail;
    // The target is saved, not the colour of the moment, so a change still under way is stored as
    // finished.
    sceneGraphics::getAmbientTarget(tail.r, tail.g, tail.b);
    if (SoundManager::exists())
        tail.music = SoundManager::getInstance()->currentPendingMusic();
    std::error_code ignored;
    std::filesystem::path folder = std::filesystem::path(toNativePath(path)).parent_path();
    // A folder that cannot be made is not reported here; the write that needs it then fails and
    // gives the result.
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);
    try
    {
        return writeSceneFile(path, sceneObjects,
                              physicsModule ? physicsModule->joints : std::vector<btTypedConstraint*>(), tail);
    }
    catch (const EngineError& error)
    {
        std::printf("%s\n", error.what());
        return false;
    }
}
