#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

// What a death costs along a route, counted in physics steps: from each place the game can take the
// player back to (the chapter's start, a save, a load) to the next save, death or end of the chapter;
// and each long hold on the player (a talk or cut scene that keeps it still) with no save soon after,
// which a death would play again. The play fixture feeds it once a frame and at each save and load;
// the routes share one, as they share one game.
class DeathCost
{
public:
    // About a minute of play.
    static constexpr int kMostStepsBetweenSaves = 3600;
    // A hold longer than this (about 10 s) must not play again after a death...
    static constexpr int kLongHold = 600;
    // ...so a save follows within this many steps of its end (a short walk), before the way on can kill.
    static constexpr int kMostStepsFromHoldToSave = 1200;

    // A new route: what the one before left counts no more.
    void begin();
    // After each frame: the physics step it ended on, whether the game held the player still while
    // the world ran, and whether a chapter was in play.
    void frame(int step, bool held, bool inGame);
    // A watched word as it fires: the save written (ISAVEGAME) and the load (LOADLASTSAVE) count.
    void fired(const std::string& word, int step);

    // The failures of a finished route through the chapter; those of a chapter named pending are
    // printed, not failed.
    void expectCheap(int chapter) const;
    // One line per stretch and hold, for a failure message or a look.
    std::string summary() const;

    // Chapters whose saves do not keep to the rule yet, each with the reason.
    static const std::map<int, std::string>& pendingChapters();

private:
    enum class Kind
    {
        Start,
        Save,
        Load,
        Out,
        HoldEnd
    };
    struct Event
    {
        Kind kind;
        int step;
        int length = 0;
    };
    struct Stretch
    {
        int from;
        int to;
        std::string how;
    };

    std::vector<Stretch> stretches() const;
    // Whether a load follows the event: then its way out of play was a death.
    bool followedByLoad(size_t index) const;
    // Long holds with no save soon after: the step each ended on.
    std::vector<Event> unsavedHolds() const;

    std::vector<Event> events;
    bool wasInGame = false;
    int heldSince = -1;
};
