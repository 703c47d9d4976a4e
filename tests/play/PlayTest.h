#pragma once
#include "DeathCost.h"
#include "PlayWindow.h"

#include "sceneManager/So_Addons/CallbackRegistry.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class EvilPlayer;
class GraphicsModule;
class GraphicsObject;
class Hands;
class InputFrame;
class InputModule;
class PhysicsModule;
class Player;
class SceneObject;

// The game as a person plays it: started as the program starts (start text, menu), a chapter
// begun from the menu, then only keys, the pointer and the two buttons, and time passing one frame
// of the game's own loop at a time (input, physics, a drawn picture). What a test may read changes
// nothing; nothing here moves a body, changes a value or fires a word.
//
// A route is held to a person's pace (the window's PersonsPace) and decides from what a person
// has: the looks below. A wait (waitUntil) of a held route that reads hidden state (a fired word,
// the count of enemies, the place of a thing out of view or in the dark) fails. The checks after the
// fact read anything, outside the waits.
class PlayTest : public testing::Test
{
public:
    // Keys as GLFW 3 reports them.
    static constexpr int kKeyLeft = 'A';
    static constexpr int kKeyRight = 'D';
    static constexpr int kKeyUp = 'W';
    static constexpr int kKeyDown = 'S';
    static constexpr int kKeySpace = ' ';

    void SetUp() override;
    void TearDown() override;

    // Config keys that a player's progress holds, set before the game starts.
    void setProgress(const std::string& key, const std::string& value) { progress[key] = value; }
    // The program starts and its menu comes up; false (with a failure) when it does not.
    bool startGame();
    // New game, through chapter 1's intro, until the controls are the player's.
    bool newGame();
    // The program ends and starts again on the folder a player keeps (the config and the saves),
    // as a player who quits and comes back; the menu comes up. The watched words stay watched.
    bool restartGame();
    // Continue on the menu: the last save loads, until the controls are the player's.
    bool continueGame();
    // Chapter n from the chapter list, through its intro and title, until the controls are free;
    // the progress is a player's who has reached it, unless one was set. On a game taken over from
    // the route before (continueFrom), which left it at this chapter's intro: only the wait.
    bool chapterFromList(int chapter);
    // This fixture takes over the running game from the one before, whose route ended at this
    // chapter's intro: the window, the modules, the logs and the watched words (this fixture's own
    // added), so that one route goes on where the other stopped. The one before no longer tears the
    // game down. Call after SetUp.
    void continueFrom(PlayTest& before);
    // The progress (MAGIC_NUMBER) of a player who has reached the chapter: every earlier one finished.
    static std::string progressReaching(int chapter);
    // Whether the chapter's routes play at a person's pace and from a person's looks; the chapters
    // whose routes are not yet held to them keep the old, unpaced window.
    static bool heldToAPersonsPace(int chapter);
    // At a route's end, where the next chapter's route takes over: the config on disk holds the
    // progress that route starts from and this chapter's secret, and every save made reads back
    // byte for byte. The routes run side by side, and these joins make them one game.
    void expectJoinsTheNext(int chapter);
    // After a route: each save it made, loaded as a death loads it, leaves the player standing
    // still unharmed and untouched for 5 s.
    void expectEverySaveHoldsStill();
    // The player left standing still for a number of frames, as after a load: what came near it
    // and what it lost. With a name, the picture at lookFrame is kept under it.
    struct StoodStill
    {
        float nearestEnemy = 1e9f;
        int lowestHealth = 0;
        int diedAt = -1;   // frame of the death, or -1
        int bittenAt = -1; // first frame with less health than at the start, or -1
    };
    StoodStill standStill(int frames, int lookFrame = -1, const std::string& lookName = "");

    // --- what a person does
    void press(int key);
    void release(int key);
    // The pointer to a window pixel (rows counted downward).
    void pointAt(int x, int y);
    // The pointer to where the world point is drawn now.
    void pointAtWorld(float x, float y);
    void pressButton(int button);
    void releaseButton(int button);
    // The same, once the hand may: a key just let go is pressed again only after the gap a hand
    // needs, a key just pressed let go only after the shortest hold (frames pass meanwhile).
    void pressWhenAble(int key);
    void releaseWhenAble(int key);
    void pressButtonWhenAble(int button);
    void releaseButtonWhenAble(int button);
    // A press held `hold` frames and let go.
    void tap(int key, int hold = PlayWindow::PersonsPace::kShortestHold + 1);
    void frame();
    void frames(int count);
    // Frames until the condition holds, at most `most`; whether it came to hold. On a route held to
    // a person's pace the condition may read only what a person sees and hears.
    bool waitUntil(const std::function<bool()>& done, int most);

    // --- helpers on top of those
    // Holds the walking key that leads a distance dx (negative: left), none within `near`; the key
    // changes only when the way does, as a person keeps it down. Whether a key is held.
    bool walkToward(float dx, float near);
    void stopWalking();
    // Walks (with whatever the hands hold) until the player's x is within `near` of x.
    bool walkTo(float x, int most = 1200, float near = 6.0f);
    // Holds the jump key for a full jump and lets go.
    void jump();
    // Walks toward x, jumps as the player passes `edge`, keeps walking until x; lands where it lands.
    bool jumpAtEdge(float edge, float x, int most = 600);
    // Jumps straight up and steers toward x near the top of the jump: onto a ledge whose edge is
    // right before the player, or under which a running jump would slip.
    bool jumpUpThenAcross(float x, int most = 120);
    // From against a step's face: a jump straight up, the way pressed near its top (pushed against
    // the face on the way up, the player rubs off height), let go over x; then a short walk onto
    // x unless it came down within `near`. Whether the player stands there.
    bool jumpUpThenOnto(float x, float near = 16.0f);
    // In the air near a jump's top, the way (`key`) pressed and let go over x, so that the air brake
    // stops the player there; once landed, a short walk onto x unless it came down within `near`.
    bool steerOverOnto(float x, int key, float near);
    // Points at the object and holds the left button until the hands hold it.
    bool grab(SceneObject* object, int most = 60);
    // Walks to x with the held body, keeping the pointer `ahead` of the player and a little over it,
    // so it is carried before the player (none: straight overhead, clear of the walls of a drop);
    // false when the hands lost it.
    bool carryTo(float x, int most = 900, float ahead = 60.0f);
    // Walks with the held body until the body itself is over x, the pointer `lift` over the
    // player's middle and a little ahead (high to carry over things, low to set it down), or until
    // `done` (what is seen or heard) holds, and stops.
    bool carryBodyTo(float x, float lift = 90.0f, int most = 900, const std::function<bool()>& done = nullptr);
    // Walks toward x until the thing comes into sight (whether it did), and stops.
    bool walkUntilSeen(const SceneObject* thing, float x, int most = 900);
    // A save as a person sees it through: the whisper heard (more often than `whispers`, the times
    // before) within `most` frames, then the white flashes until the picture has stayed clear a
    // moment and the world goes on. Whether it was.
    bool waitOutTheSave(int whispers, int most);
    // Lets the held body go.
    void drop();
    // Points at the world point and throws what the hands hold (right button).
    void throwAt(float x, float y);
    // Keeps the pointer on the world point for the next frames (the aim a hand keeps on screen).
    void aimFrames(float x, float y, int count);
    // Stands at the foot of the lamp at x while enemies are about, until `done` (checked before each
    // frame): when the nearest stands off out of its sight, a few steps toward it; once it is near,
    // back toward the lamp, and held where it still sees the player, so that it follows into the
    // light, where it dies. Whether `done` came within `most` frames.
    // With `scout`, while none is seen the player goes to look there, at the edge of the dark where
    // a pack heard coming would see the player, and at the first one seen runs back to the lamp.
    bool lureIntoTheLight(float lamp, const std::function<bool()>& done, int most, float scout = NAN);
    // A tip stops the world until a key: the player reads it, presses space and waits for the
    // world to go on.
    void readTip();
    // A jump toward x, begun once the player passes `from` (none: at once; where a ledge overhead
    // no longer stands in the way, as a jump still works a moment after walking off an edge),
    // letting go of the direction key near x so that the air brake stops it there; then a short
    // walk onto it. Whether the player stands there.
    bool hopTo(float x, float from = NAN);
    // The jump of such a hop, the walking key already down: let go near x so that the air brake
    // stops the player there, until it lands. Whether it landed in time.
    bool jumpLettingGoNear(float x, int key);

    // Holds the walking key toward x, none within `near`; the key changes at most every few frames,
    // as a person's hand does. Call once a frame; `halt` lets go.
    void steerToward(float x, float near);
    void halt();

    // While a talk holds the player still, a person tries the key now and then: a short step every
    // second until the player moves. Whether it moved within `most` frames.
    bool walkOnceFree(int key, int most);

    // --- looks: what a person has
    SceneObject* player() const;
    Player* character() const;
    // The object of the name: which thing on screen is meant (its place is a look of its own).
    SceneObject* find(const std::string& name) const;
    // Where the thing is drawn, while a person sees it: drawn (a clear body by the glow it gives
    // off), in the view, not under a veil or a fade; an enemy only while it stands in light or its
    // eyes are lit. Nothing otherwise.
    std::optional<btVector3> seen(const SceneObject* object) const;
    // Where the thing is seen across; a failure, and the player's x, when it is not seen.
    float seenX(const SceneObject* object) const;
    // How steeply the thing's long side is drawn: radians from level, counter-clockwise, within a
    // half turn either way (a plank turned end over end looks the same). Only while some piece of
    // its length is drawn in the view, not under a veil or a fade: a long plank shows its slope
    // from any piece of it, its middle out of view.
    std::optional<float> seenSlope(const SceneObject* object) const;
    // The middles of the bodiless marks (plaques, signs) drawn in the thing's own colour that a
    // person sees now: in the view, not under a fade, nothing opaque drawn over them.
    std::vector<btVector3> seenMarksColouredAs(const SceneObject* thing) const;
    // The enemy a person sees nearest the player across, or none.
    EvilPlayer* enemyInView() const;
    // The x of the nearest enemy a person sees, or a far one when none is seen.
    float nearestSeenEnemy() const;
    btVector3 playerAt() const;
    SceneObject* held() const;
    bool onGround() const;
    int health() const;
    int armour() const;
    std::string tipShown() const;
    std::string titleShown() const;
    std::vector<std::string> speech() const;
    // Whether the line over the player's head now is language text n.
    bool thinking(int text) const;
    // Whether the point is drawn in the window now.
    bool inView(const btVector3& at) const;
    // Whether the picture is clear of fades.
    bool fadeClear() const;
    bool hasPlayed(const std::string& sound) const;
    int timesPlayed(const std::string& sound) const;
    // Enemies' death cries heard in the chapter so far (any of their variants).
    int cries() const;
    // The lowest health the player had at the end of any frame so far (a bite shows here even when
    // something healed it later).
    int lowestHealth() const { return lowest; }
    int frameCount() const { return framesRun - routeStart.frames; }

    // --- checks after the fact: anything, never a held route's decision (a wait that reads one
    // fails). Those that count mean "in this chapter" also when the game runs on from the route
    // before: fired words and frames from the route's start (New game or the chapter list).
    // Where a thing is and how fast it moves, seen or not (in a held route's wait: only one seen).
    static btVector3 where(const SceneObject* object);
    static btVector3 speed(const SceneObject* object);
    // How many enemies the scene holds.
    int enemies() const;
    // The nearest enemy's x anywhere, or a far one when none is left.
    float nearestEnemy() const;
    // Whether an enemy runs across the floor: one that has seen the player and comes.
    bool anEnemyRunning() const;
    // The first object with a script that holds the word (the triggers of a map have no names).
    static SceneObject* holding(const std::string& word);
    // The unnamed loose body nearest the point, within 40; none when there is none.
    static SceneObject* bodyNear(float x, float y);
    int timesFired(const std::string& word) const;
    int deaths() const { return timesFired("LOADLASTSAVE"); }
    // Frames in which the game held the player still (movement locked): a talk that began and ended
    // while the player walked shows here too.
    int lockedFrames() const;
    // Writes build/screenshots/NAME.png of the next frame; its path.
    std::string screenshot(const std::string& name);
    // One line of where the player is, for a failure message.
    std::string state() const;
    // A read of hidden state by the static looks: a failure when a held route's wait makes it.
    void checkLook(const std::string& what) const { hiddenRead(what); }

    InputModule* input = nullptr;
    PhysicsModule* physics = nullptr;
    GraphicsModule* graphics = nullptr;

protected:
    static constexpr int kShortestSteer = 6;
    int steering = 0;
    int sinceSteered = 0;
    bool paced() const { return PlayWindow::instance().heldToAPersonsPace(); }
    // The player's x when what a hand asks now reaches the game (as a person leads a moving
    // thing); and that, and the short slide to a stop once a walking key is up. Now, unpaced.
    float reactionAhead() const;
    float aheadX() const;
    // Steps the player slides on after a walking key is let go.
    static constexpr int kStopFrames = 4;
    // The shortest tap of a walking key moves the player this far: a hand that keeps turning back
    // over its mark stops no nearer.
    static constexpr float kNearestAHandStops = 8.0f;
    static constexpr int kTurnsBeforeSettling = 4;
    float nearEnough(float near) const;
    // The chapter's end as a person sees it: the picture fades, then the next intro's first line.
    bool nextIntroShows(int most = 4000);

    // Words whose firing is logged (the callable runs as before); set before a start.
    std::vector<std::string> watchedWords = {"LOADLASTSAVE", "SAVEGAME",         "CH1ER",         "CH1OBSCURO",
                                             "CH1KO",        "CH1END",           "CHAPTER2INTRO", "CH2MOVE1",
                                             "CH2COLORS",    "CH2SPAWNMONSTERS", "CH2END",        "CHAPTER3INTRO",
                                             "CH3END",       "CHAPTER4INTRO",    "CH4END",        "CHAPTER5INTRO",
                                             "CH5END",       "CHAPTER6INTRO",    "ISAVEGAME"};

private:
    // Whether something opaque drawn over `at`, in front of `own`, hides it: a veil, and with
    // `wallHides` also the lit far wall.
    bool drawnOver(GraphicsObject* own, const btVector3& at, bool wallHides) const;
    // Whether a fade over the whole picture or the scene hides everything in it.
    bool fadedOut() const;
    // Whether `at` lies in the part of the world the view shows.
    bool inVisibleRect(const btVector3& at) const;
    // What the game did, shared by the fixtures that play it in turn: the watched words and the
    // sound recorder write here, never into a fixture that may be gone.
    struct Logs
    {
        std::vector<std::string> fired;
        std::vector<std::string> played;
        DeathCost cost;
    };
    struct Mark
    {
        size_t fired = 0;
        size_t played = 0;
        int frames = 0;
        int locked = 0;
    };

    void beginRoute();
    // The window's pace for a route of the chapter, set before the route asks for anything.
    void paceFor(int chapter);
    // A held route's wait read what no person has: it fails, once for each such read.
    void hiddenRead(const std::string& what) const;
    // Whether a wait of a held route is being decided now.
    bool deciding() const;
    // As a person takes over from an intro: the player shown, nothing over it for a moment.
    bool waitForTheChapterToShow(bool afterTitle);
    // The start-up on the config and folders in place: window, modules, words, start text, menu.
    bool startProgram();
    bool clickText(const InputFrame* frame, const std::string& text, bool prefix);
    bool controlsFree() const;
    // Through an intro (and its title, when `afterTitle`) until the chapter is the player's.
    bool waitForControls(bool afterTitle = true);
    void watchWords();

    std::shared_ptr<Logs> logs = std::make_shared<Logs>();
    Mark routeStart;
    std::map<std::string, std::string> progress;
    // Each watched word: whether it was registered, and its callable before the watch.
    std::map<std::string, std::pair<bool, ScriptCallback>> originals;
    int walkKey = 0;
    // The walk under way (walkTo, carryTo): the key last held and how often it changed way.
    int lastWalkKey = 0;
    int walkTurns = 0;
    int framesRun = 0;
    int framesLocked = 0;
    int lowest = 1 << 30;
    int decidingDepth = 0;
    mutable std::set<std::string> reported;
    bool started = false;
    // Taken over from the route before, which left the game at this chapter's intro.
    bool continued = false;
    // Handed over to the route after, which tears the game down in its turn.
    bool handedOver = false;
};

// The whole game in one run: each chapter's file adds its main route, and one test plays them in
// turn on one game. A route in the row takes over the game the one before left (none: the program
// starts afresh) and returns its fixture, which holds the game for the route after.
using RouteInTheRow = std::function<std::unique_ptr<PlayTest>(PlayTest* before)>;
bool addToTheWholeGame(int chapter, RouteInTheRow route);
// The route added for the chapter; an empty one when none was.
RouteInTheRow wholeGameRoute(int chapter);

// The chapter's fixture made outside its own tests: set up, given the game, its route
// (playByTheControls) played, and torn down when it goes.
template <typename Fixture> std::unique_ptr<PlayTest> playInTheRow(PlayTest* before)
{
    class InTheRow : public Fixture
    {
    public:
        ~InTheRow() override { this->TearDown(); }
        void play(PlayTest* before)
        {
            this->SetUp();
            if (before)
                this->continueFrom(*before);
            this->playByTheControls();
        }

    private:
        void TestBody() override {}
    };
    auto fixture = std::make_unique<InTheRow>();
    fixture->play(before);
    return fixture;
}
