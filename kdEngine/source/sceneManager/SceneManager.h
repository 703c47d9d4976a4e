#pragma once
#include "sceneManager/SceneData.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

class SceneObject;
class btTypedConstraint;

// The registry of the scene: the objects in the game, those to remove at the end of the physics
// step, the debris, the player and the cache of scene files. It keeps the graphics module's draw
// list and the physics world in step with its lists. A singleton; main deletes it after the loop.
class SceneManager
{
public:
    static SceneManager* getInstance();
    // Deletes the manager if there is one.
    static void destroy();
    static bool exists() { return instance != nullptr; }

    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void addObject(SceneObject* object);
    void removeObject(SceneObject* object);
    void removeAllObjects();
    void deleteLater(SceneObject* object);
    void flushDeleted();
    SceneObject* getObject(const std::string& name) const;
    bool hasObject(const SceneObject* object) const;
    // Adds the objects in file order, then the joints.
    void addObjects(SceneData& data);
    void addJoints(const std::vector<btTypedConstraint*>& joints);

    // Reads and uncompresses a scene file once; a path already cached keeps its first text.
    bool cacheSceneFile(const std::string& path);
    std::stringstream* cachedScene(const std::string& path);
    void evictCachedScene(const std::string& path);
    // Writes the registered scene; false (and the old file kept) when the write fails.
    bool saveSceneFile(const std::string& path);

    std::vector<SceneObject*> movingObjects;
    std::vector<SceneObject*> sceneObjects;
    // Kept in the order queued, each object once, so removals happen in the same order every run.
    std::vector<SceneObject*> pendingDeletes;
    std::map<std::string, std::unique_ptr<std::stringstream>> sceneCache;
    std::vector<SceneObject*> debris;
    SceneObject* currentPlayer = nullptr;

    // The words fired since the scene was last emptied, for the scripts that wait on one.
    void noteFired(const std::string& word) { firedWords.insert(word); }
    bool hasFired(const std::string& word) const { return firedWords.count(word) > 0; }

    // The first object of a range whose first name addition holds exactly the name; end when none.
    template <typename Iterator> static Iterator findObjectByName(Iterator begin, Iterator end, const std::string& name)
    {
        for (; begin != end; ++begin)
            if (const std::string* found = objectName(*begin); found && *found == name)
                return begin;
        return end;
    }

    // Told of every object and piece of debris as it leaves the scene, before it is deleted, so
    // that references kept elsewhere are dropped: a new object may later be made at the same
    // address, and a reference kept past this would take it for the old one. A listener only
    // forgets; it adds or drops no listener while it is told.
    using RemovalListener = std::function<void(SceneObject*)>;
    static int addRemovalListener(RemovalListener listener);
    static void removeRemovalListener(int id);
    static void tellRemoved(SceneObject* object);

    // Fills the table of named callbacks; the game installs it before the manager is first used.
    static std::function<void()> registerCallbacks;

private:
    SceneManager();
    static const std::string* objectName(const SceneObject* object);
    static SceneManager* instance;
    std::set<std::string> firedWords;
};
