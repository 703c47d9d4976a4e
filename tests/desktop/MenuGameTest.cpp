// The real game under Xvfb: the program runs in a folder of its own beside the generated data,
// xdotool clicks its menus, and the test reads config.txt and the window's picture. Where a word
// stands is worked out here by building the same panel from the same config and language.
#include "core/Config.h"
#include "core/Engine.h"
#include "core/Files.h"
#include "core/Language.h"
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/MultiGraphics.h"
#include "graphicsModule/Text.h"
#include "input/InputFrame.h"
#include "input/InputModule.h"
#include "menus/ChapterSelectMenu.h"
#include "menus/ControlsMenu.h"
#include "menus/KeyBindingMenu.h"
#include "menus/MainMenu.h"
#include "menus/MenuPanel.h"
#include "menus/OptionsMenu.h"
#include "menus/SliderSetButton.h"
#include "platform/FakeGlfwLayer.h"
#include "sceneManager/SceneManager.h"
#include "support/TestEnvironment.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <algorithm>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;
constexpr int kScreenHeight = 800;

bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// A rectangle of the virtual screen (y up), as the game's menus place their words.
struct Area
{
    float left = 0, bottom = 0, right = 0, top = 0;
    bool found = false;
    float centreX() const { return (left + right) / 2; }
    float centreY() const { return (bottom + top) / 2; }
};

Area areaOf(GraphicsObject* g)
{
    return {g->left(), g->bottom(), g->right(), g->top(), true};
}

// The picture of the window: RGB rows from the top, as import writes a PPM.
struct Picture
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // Pixels of an area that pass the test.
    int count(const Area& area, const std::function<bool(int, int, int)>& test) const
    {
        int n = 0;
        for (int y = kScreenHeight - static_cast<int>(area.top); y < kScreenHeight - static_cast<int>(area.bottom); ++y)
            for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); ++x)
            {
                if (x < 0 || y < 0 || x >= width || y >= height)
                    continue;
                const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
                n += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    }
    int white(const Area& area) const
    {
        return count(area, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
    }
    int blue(const Area& area) const
    {
        return count(area, [](int r, int g, int b) { return b > 150 && r < 60 && g < 60; });
    }
    int grey(const Area& area) const
    {
        return count(area, [](int r, int g, int b) {
            return r > 90 && r < 170 && std::abs(r - g) < 12 && std::abs(r - b) < 12;
        });
    }
};

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The game in a folder of its own: config.txt there, everything else linked from the game folder.
class GameRun
{
public:
    explicit GameRun(const std::string& configText)
    {
        char pattern[] = "/tmp/umbrane-game-XXXXXX";
        folder = std::string(mkdtemp(pattern)) + "/";
        const std::string game = TestEnvironment::gameFolder();
        for (const char* item : {"data", "sound", "music", "maps", "lang_eng.txt", "lang_pol.txt"})
            fs::create_symlink(game + item, folder + item);
        std::ofstream(folder + "config.txt", std::ios::binary) << configText;
    }
    ~GameRun()
    {
        stop();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Starts the game and waits for its window to be mapped and viewable.
    bool start()
    {
        // What stands where the window will open, to tell the game's first frame from it.
        before = grab("-window root");
        pid = fork();
        if (pid == 0)
        {
            if (chdir(folder.c_str()) != 0)
                _exit(126);
            const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (!map.empty())
                setenv("UMBRANE_MAP", map.c_str(), 1);
            const std::string program = TestEnvironment::gameFolder() + "umbrane";
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Loading every sound and map before the window opens takes long on a loaded machine.
        for (int i = 0; i < 1200; ++i)
        {
            if (run("xdotool search --onlyvisible --pid " + std::to_string(pid) + " --name '^Umbrane$'"))
                return true;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
            {
                ADD_FAILURE() << "the game ended before its window showed (status " << status << "): " << output();
                pid = -1;
                return false;
            }
            pause(100);
        }
        ADD_FAILURE() << "no window after two minutes; the game said: " << output();
        return false;
    }

    // What the game printed so far.
    std::string output() const { return fileText(folder + "out.txt"); }

    // The first picture the game drew: a newly mapped window shows what stood there until the
    // game's first frame reaches it, so the picture is taken once it differs from that.
    Picture firstFrame(const std::string& name)
    {
        Picture shot;
        for (int i = 0; i < 150; ++i)
        {
            shot = picture();
            if (!shot.rgb.empty() && shot.rgb != before.rgb)
                break;
            pause(100);
        }
        return picture(name);
    }

    // The exit code, or -1000 when the game is still running after the time given.
    int waitExit(int milliseconds)
    {
        for (int waited = 0; waited < milliseconds; waited += 50)
        {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
            {
                waitWindowGone();
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1001;
            }
            pause(50);
        }
        return -1000;
    }

    void stop()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        waitWindowGone();
        pid = -1;
    }

    bool xdotool(const std::string& then) const
    {
        return run("xdotool search --pid " + std::to_string(pid) + " --name '^Umbrane$' windowraise %1 " + then);
    }

    // A press and a release a little apart, so even a check made once per step sees both.
    // A press held until the game has drawn frames after it, then the release, so that even a
    // check made once per frame sees both however slow the frames come.
    bool click(float x, float y) const
    {
        if (!xdotool(pointAt(x, y) + " mousedown 1"))
            return false;
        waitFrames();
        const bool released = run("xdotool mouseup 1");
        waitFrames();
        return released;
    }
    bool click(const Area& area) const { return area.found && click(area.centreX(), area.centreY()); }
    // A quick click, for where one lost now and then does no harm.
    bool tap(float x, float y) const { return xdotool(pointAt(x, y) + " click 1"); }
    bool key(const std::string& name) const { return xdotool("key --delay 150 " + name); }
    bool drag(const Area& from, float toX) const
    {
        if (!xdotool(pointAt(from.centreX(), from.centreY()) + " mousedown 1"))
            return false;
        pause(200);
        for (float x = from.centreX(); x < toX; x += 40)
        {
            xdotool(pointAt(x, from.centreY()));
            pause(50);
        }
        xdotool(pointAt(toX, from.centreY()));
        pause(200);
        return run("xdotool mouseup 1");
    }

    Picture picture(const std::string& name = "") const
    {
        if (!xdotool(""))
            return Picture();
        Picture shot =
            grab("-window \"$(xdotool search --pid " + std::to_string(pid) + " --name '^Umbrane$' | head -1)\"");
        if (!shot.rgb.empty() && !name.empty())
        {
            const std::string screenshots = TestEnvironment::buildFolder() + "screenshots/";
            fs::create_directories(screenshots);
            run("convert '" + folder + "shot.ppm' '" + screenshots + name + ".png'");
        }
        return shot;
    }

    // A picture by import, of the window or of the screen.
    Picture grab(const std::string& what) const
    {
        Picture shot;
        const std::string ppm = folder + "shot.ppm";
        // A window that goes away while import reads it can leave import waiting for ever.
        if (!run("timeout 20 import -depth 8 " + what + " " + ppm))
            return shot;
        std::ifstream in(ppm, std::ios::binary);
        std::string magic;
        int maxValue = 0;
        in >> magic >> shot.width >> shot.height >> maxValue;
        in.get();
        if (magic != "P6" || maxValue != 255)
            return Picture();
        shot.rgb.resize(static_cast<size_t>(shot.width) * shot.height * 3);
        in.read(reinterpret_cast<char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
        return shot;
    }

    std::string config() const { return fileText(folder + "config.txt"); }
    bool configHas(const std::string& line) const
    {
        return ("\n" + config() + "\r\n").find("\n" + line + "\r\n") != std::string::npos;
    }
    // Waits for the line to appear in the config.txt on disk.
    bool waitConfig(const std::string& line) const
    {
        for (int i = 0; i < 300; ++i)
        {
            if (configHas(line))
                return true;
            pause(100);
        }
        return false;
    }

    std::string folder;
    // A map to play at once instead of the intro, when given.
    std::string map;

private:
    // Until the picture has changed twice: a frame that began after the call has been drawn. A
    // picture that stays still (a black screen, a paused scene) is given a few looks only.
    void waitFrames() const
    {
        Picture last = picture();
        int changes = 0;
        for (int look = 0; look < 4 && changes < 2; ++look)
        {
            pause(50);
            Picture now = picture();
            if (now.rgb != last.rgb)
                ++changes;
            last = std::move(now);
        }
    }

    // A killed or ended game's window goes with its connection, which a busy X server closes late;
    // until then it would show through the next game's new window.
    void waitWindowGone() const
    {
        for (int i = 0; i < 200 && run("xdotool search --pid " + std::to_string(pid) + " --name '^Umbrane$'"); ++i)
            pause(50);
    }

    static std::string pointAt(float x, float y)
    {
        return "mousemove --window %1 " + std::to_string(static_cast<int>(x)) + " " +
               std::to_string(kScreenHeight - static_cast<int>(y));
    }

    pid_t pid = -1;
    Picture before;
};

// Waits until the test holds for a picture, at most the given time; the last picture taken.
Picture waitFor(GameRun& game, int milliseconds, const std::function<bool(const Picture&)>& holds)
{
    Picture shot;
    for (int waited = 0; waited <= milliseconds; waited += 250)
    {
        shot = game.picture();
        if (holds(shot))
            return shot;
        pause(250);
    }
    return shot;
}

// Clicks until the picture shows what the click does, waiting the given time for it each time: a
// game slowed down a lot by the machine (or a sanitizer) has been seen to let a click on a row go
// by while it was still settling.
bool clickUntil(GameRun& game, const Area& area, int milliseconds, const std::function<bool(const Picture&)>& holds)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (!game.click(area))
            return false;
        if (holds(waitFor(game, milliseconds, holds)))
            return true;
    }
    return false;
}

// Waits until the measure of the picture stops changing, within a hundredth, over three pictures
// in a row: the fades are done.
void waitSettled(GameRun& game, const std::function<double(const Picture&)>& measure)
{
    double last = -1;
    int steady = 0;
    for (int i = 0; i < 150 && steady < 3; ++i)
    {
        const double now = measure(game.picture());
        steady = last > 0 && std::fabs(now - last) <= last / 100 ? steady + 1 : 0;
        last = now;
        pause(200);
    }
}

void waitSettled(GameRun& game, const Area& area)
{
    waitSettled(game, [&](const Picture& shot) { return static_cast<double>(shot.white(area)); });
}

// The menus built here from the game's config text and language, to know where their words stand.
class Layout
{
public:
    explicit Layout(const std::string& configText)
    {
        Engine::createWithConfig(configText);
        dataPath = TestEnvironment::gameFolder();
        userPath = "/nonexistent/";
        Engine::getInstance()->loadLanguageFile();
        Engine::getInstance()->addModule(InputModule::getInstance());
        buildMainMenu();
    }
    ~Layout()
    {
        SceneManager::destroy();
        Engine::destroy();
        dataPath = "";
        userPath = "";
        mainMenuFrame = nullptr;
        subMenuFrame = nullptr;
    }

    // The n-th word (from 0) of the frame that reads exactly so.
    static Area find(const InputFrame* frame, const std::string& text, int occurrence = 0)
    {
        Area found;
        if (frame)
            search(frame, text, occurrence, found);
        return found;
    }
    // The slider's track (its knob may stand beside it).
    static Area sliderTrack(const InputFrame* frame)
    {
        for (InputObject* child : frame->children)
            if (dynamic_cast<SliderSetButton<float>*>(child))
                return areaOf(static_cast<MultiGraphics*>(child->graphics)->children[0]);
        return Area();
    }

    FakeGlfwLayer window;

private:
    static void search(const InputFrame* frame, const std::string& text, int& occurrence, Area& found)
    {
        for (InputObject* child : frame->children)
        {
            if (found.found)
                return;
            if (auto* nested = dynamic_cast<InputFrame*>(child))
                search(nested, text, occurrence, found);
            else if (auto* shown = dynamic_cast<Text*>(child->graphics); shown && shown->text == text)
            {
                if (occurrence-- == 0)
                    found = areaOf(shown);
            }
        }
    }
};

// The main menu's rows, where they stand whatever the language.
const Area kMainRows = {850, 334, 1250, 550, true};

class MenuGameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(TestEnvironment::gameFolder() + "umbrane") ||
            !fs::exists(TestEnvironment::gameFolder() + "maps/MENU.kdm"))
            GTEST_SKIP() << "the game or its data is missing";
        if (!run("which xdotool") || !run("which import") || !std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display or tools to drive it";
    }

    // From the start text through the intro to the main menu: the click waits for the start text,
    // and is given again should the game have been too busy starting to see it.
    static bool reachMenu(GameRun& game)
    {
        if (!game.start())
            return false;
        const Area startText = {100, 390, 1180, 440, true};
        for (int i = 0; i < 80 && game.picture().white(startText) < 200; ++i)
            pause(100);
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            if (!game.click(640, 400))
                return false;
            // The intro runs its steps at the frame rate, which a sanitized build or a busy
            // machine lowers a lot; the wait is long enough for either.
            for (int i = 0; i < 120; ++i)
            {
                pause(250);
                if (game.picture().white(kMainRows) > 300)
                {
                    waitSettled(game, kMainRows);
                    return true;
                }
            }
        }
        return false;
    }

    static std::string row(unsigned text) { return getText(text); }
    static std::string choice(unsigned text) { return getText(text) + "  "; }
};

TEST_F(MenuGameTest, OptionsChosenInTheMenuPersistAndShowAfterARestart)
{
    GameRun game(kDefaultConfigText);
    ASSERT_TRUE(reachMenu(game)) << "the main menu never showed after the intro";
    game.picture("game_main_menu");

    {
        Layout english(game.config());
        buildOptionsMenu();
        const Area vsyncChoice = Layout::find(subMenuFrame, choice(48), 1);
        buildMainMenu();
        ASSERT_TRUE(clickUntil(game, Layout::find(mainMenuFrame, row(2)), 10000, [&](const Picture& p) {
            return p.white(vsyncChoice) + p.blue(vsyncChoice) > 10;
        })) << "the options panel opens";
        buildOptionsMenu();
        // V-sync's Off is the second such word: the full-screen row stands above it.
        ASSERT_TRUE(game.click(Layout::find(subMenuFrame, choice(48), 1)));
        ASSERT_TRUE(game.waitConfig("V_SYNC 0")) << game.config();
        game.picture("game_options");
        ASSERT_TRUE(game.click(Layout::find(subMenuFrame, choice(51))));
        ASSERT_TRUE(game.waitConfig("LANGUAGE_FILE lang_pol.txt")) << game.config();
    }
    {
        Layout polish(game.config());
        buildOptionsMenu();
        const Area slider = Layout::sliderTrack(subMenuFrame);
        ASSERT_TRUE(slider.found);
        const Area polishChoice = Layout::find(subMenuFrame, choice(51));
        const Area polishLabel = Layout::find(subMenuFrame, getText(213));
        const Picture shot = waitFor(
            game, 15000, [&](const Picture& p) { return p.blue(polishChoice) > 10 && p.white(polishLabel) > 20; });
        game.picture("game_options_polish");
        EXPECT_GT(shot.blue(polishChoice), 10) << "Polish is the language in force";
        EXPECT_GT(shot.white(polishLabel), 20) << "the labels are in Polish";
        ASSERT_TRUE(game.drag(slider, slider.right + 150));

        buildKeyBindingMenu();
        const Area upBinding = Layout::find(subMenuFrame, "W " + getText(390));
        ASSERT_TRUE(clickUntil(game, Layout::find(mainMenuFrame, row(174)), 10000, [&](const Picture& p) {
            return p.white(upBinding) > 20;
        })) << "the key-binding panel opens";
        game.picture("game_key_binding");
        ASSERT_TRUE(game.click(Layout::find(subMenuFrame, "W " + getText(390))));
        ASSERT_TRUE(game.key("k"));
        ASSERT_TRUE(game.waitConfig("KEYUP K")) << game.config();
        buildControlsMenu();
        const Area controls = Layout::find(subMenuFrame, getText(6));
        EXPECT_TRUE(clickUntil(game, Layout::find(mainMenuFrame, row(3)), 10000, [&](const Picture& p) {
            return p.white(controls) > 20;
        })) << "the controls panel shows its words";
        game.picture("game_controls");
        ASSERT_TRUE(game.click(Layout::find(mainMenuFrame, row(4))));
    }
    ASSERT_EQ(game.waitExit(30000), 0) << "Quit ends the game in order";
    EXPECT_TRUE(game.configHas("BRIGHTNESS 1.9")) << game.config();
    EXPECT_TRUE(game.configHas("V_SYNC 0"));
    EXPECT_TRUE(game.configHas("LANGUAGE_FILE lang_pol.txt"));
    EXPECT_TRUE(game.configHas("KEYUP K"));

    // Again, from what the first run saved.
    ASSERT_TRUE(reachMenu(game));
    Layout polish(game.config());
    buildOptionsMenu();
    const Area vsyncOff = Layout::find(subMenuFrame, choice(48), 1);
    buildMainMenu();
    EXPECT_TRUE(clickUntil(game, Layout::find(mainMenuFrame, row(2)), 10000, [&](const Picture& p) {
        return p.white(vsyncOff) + p.blue(vsyncOff) > 10;
    })) << "the options panel opens";
    buildOptionsMenu();
    const Picture options = waitFor(game, 15000, [&](const Picture& p) { return p.blue(vsyncOff) > 10; });
    game.picture("game_options_restarted");
    EXPECT_GT(options.blue(Layout::find(subMenuFrame, choice(48), 1)), 10) << "V-sync off is in force";
    EXPECT_EQ(options.blue(Layout::find(subMenuFrame, choice(47), 1)), 0);
    EXPECT_GT(options.blue(Layout::find(subMenuFrame, choice(51))), 10);
    EXPECT_EQ(options.blue(Layout::find(subMenuFrame, choice(50))), 0);
    buildKeyBindingMenu();
    const Area upKey = Layout::find(subMenuFrame, "K " + getText(390));
    EXPECT_TRUE(clickUntil(game, Layout::find(mainMenuFrame, row(174)), 10000, [&](const Picture& p) {
        return p.white(upKey) > 20;
    })) << "the key-binding panel shows K for up";
    game.stop();
}

TEST_F(MenuGameTest, ChapterSelectOffersTheChaptersReached)
{
    const struct
    {
        const char* progress;
        int available;
        int marked;
    } cases[] = {
        {"", 1, 0},
        {"MAGIC_NUMBER 000000000000011\r\nSECRETS 000000000000100\r\n", 3, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.progress);
        const std::string config = std::string(kDefaultConfigText) + "\r\n" + c.progress;
        GameRun game(config);
        ASSERT_TRUE(reachMenu(game));
        Layout layout(game.config());
        buildChapterSelectMenu();
        const unsigned titles[] = {9, 76, 113, 103, 147, 151, 211, 239, 248, 249, 261, 262, 263, 264, 265};
        // The list is there once its last title is drawn (the panel it replaces has words where the
        // first stands), and settled once its words stop changing.
        const Area firstTitle = Layout::find(subMenuFrame, getText(titles[0]));
        const Area lastTitle = Layout::find(subMenuFrame, getText(titles[14]));
        buildMainMenu();
        ASSERT_TRUE(clickUntil(game, Layout::find(mainMenuFrame, getText(75)), 10000, [&](const Picture& p) {
            return p.white(lastTitle) + p.grey(lastTitle) > 20;
        })) << "the chapter list opens";
        buildChapterSelectMenu();
        Area list = firstTitle;
        for (int chapter = 2; chapter <= 15; ++chapter)
        {
            const Area title =
                Layout::find(subMenuFrame, getText(titles[chapter - 1]) + (chapter == c.marked ? " (S)" : ""));
            if (title.found)
                list = {std::min(list.left, title.left), std::min(list.bottom, title.bottom),
                        std::max(list.right, title.right), std::max(list.top, title.top), true};
        }
        waitSettled(game, [&](const Picture& p) { return static_cast<double>(p.white(list) + p.grey(list)); });
        const Picture shot = game.picture(c.marked ? "game_chapters_reached" : "game_chapters_fresh");
        for (int chapter = 1; chapter <= 15; ++chapter)
        {
            SCOPED_TRACE(chapter);
            const std::string title = getText(titles[chapter - 1]);
            const bool available = chapter <= c.available;
            const Area area = Layout::find(subMenuFrame, title + (chapter == c.marked ? " (S)" : ""));
            ASSERT_TRUE(area.found);
            if (available)
                EXPECT_GT(shot.white(area), 20) << "a chapter to start is white";
            else
            {
                EXPECT_EQ(shot.white(area), 0)
                    << area.left << " " << area.bottom << " " << area.right << " " << area.top;
                EXPECT_GT(shot.grey(area), 20) << "a chapter not reached is grey";
            }
            if (chapter == c.marked)
            {
                const Area mark = {area.right - 40, area.bottom, area.right, area.top, true};
                EXPECT_GT(shot.white(mark), 10) << "the secret's mark is drawn";
            }
        }
        game.stop();
    }
}

// The pause panel at (920, 250), 300 by 300, its title above it.
const Area kPausePanel = {920, 250, 1220, 600, true};

float brightnessOf(const Picture& shot, const Area& area)
{
    long total = 0;
    const int pixels = shot.count(area, [&](int r, int g, int b) {
        total += r + g + b;
        return true;
    });
    return pixels ? static_cast<float>(total) / pixels : 0.0f;
}

TEST_F(MenuGameTest, EscapePausesAGameAndTheWayBackLeadsToTheMainMenu)
{
    GameRun game(kDefaultConfigText);
    game.map = "maps/fixtures/playground.kdm";
    ASSERT_TRUE(game.start());
    const Area scene = {0, 0, 900, 800, true};
    waitFor(game, 15000, [&](const Picture& shot) { return brightnessOf(shot, scene) > 0.0f; });
    waitSettled(game, [&](const Picture& shot) { return brightnessOf(shot, scene); });
    const Picture playing = game.picture("game_playing");
    ASSERT_GT(brightnessOf(playing, scene), 0.0f) << "the map is drawn";

    auto isPaused = [&](const Picture& shot) {
        return shot.white(kPausePanel) > playing.white(kPausePanel) + 200 &&
               brightnessOf(shot, scene) < brightnessOf(playing, scene) * 0.75f;
    };
    ASSERT_TRUE(game.key("Escape"));
    const Picture paused = waitFor(game, 15000, isPaused);
    game.picture("game_paused");
    EXPECT_GT(paused.white(kPausePanel), playing.white(kPausePanel) + 200) << "the pause panel shows";
    EXPECT_LT(brightnessOf(paused, scene), brightnessOf(playing, scene) * 0.75f) << "under a dark veil";

    ASSERT_TRUE(game.key("Escape"));
    const Picture resumed = waitFor(game, 15000, [&](const Picture& shot) {
        return shot.white(kPausePanel) < playing.white(kPausePanel) + 50 &&
               brightnessOf(shot, scene) > brightnessOf(playing, scene) * 0.75f;
    });
    EXPECT_LT(resumed.white(kPausePanel), playing.white(kPausePanel) + 50) << "Escape again resumes";
    EXPECT_GT(brightnessOf(resumed, scene), brightnessOf(playing, scene) * 0.75f) << "the veil is gone at once";

    ASSERT_TRUE(game.key("Escape"));
    ASSERT_TRUE(isPaused(waitFor(game, 15000, isPaused))) << "the pause panel shows again";
    // The third row of the pause panel: rows of letter size 20 are 36 high, centred at x 1070.
    ASSERT_TRUE(game.click(1070, 250 + 300 - 3 * 36 + 18));
    EXPECT_LT(game.picture().white(kMainRows), 300) << "the menu waits for the fade";
    bool menu = false;
    for (int i = 0; i < 60 && !menu; ++i)
    {
        pause(250);
        menu = game.picture().white(kMainRows) > 300;
    }
    EXPECT_TRUE(menu) << "the main menu is built after the way back";
    game.picture("game_back_to_menu");
    game.stop();
}
} // namespace

namespace {
// How far the picture moved between two shots, in pixels along x (or y): the shift that best lines
// up the two brightness profiles, each taken relative to its own mean so that a flickering lamp
// does not count. The profile runs across the whole window.
int shiftBetween(const Picture& a, const Picture& b, bool vertical)
{
    auto profile = [vertical](const Picture& shot) {
        const int length = vertical ? shot.height : shot.width;
        std::vector<double> values(length, 0.0);
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
            {
                const unsigned char* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
                values[vertical ? y : x] += p[0] + p[1] + p[2];
            }
        double mean = 0;
        for (double v : values)
            mean += v / length;
        for (double& v : values)
            v = v / mean - 1.0;
        return values;
    };
    if (a.rgb.empty() || b.rgb.empty() || a.width != b.width || a.height != b.height)
        return 0;
    const std::vector<double> first = profile(a);
    const std::vector<double> second = profile(b);
    const int length = static_cast<int>(first.size());
    int best = 0;
    double bestError = 1e300;
    for (int shift = -length / 3; shift <= length / 3; ++shift)
    {
        double error = 0;
        int used = 0;
        for (int i = 0; i < length; ++i)
            if (i + shift >= 0 && i + shift < length)
            {
                const double d = first[i] - second[i + shift];
                error += d * d;
                ++used;
            }
        if (used && error / used < bestError)
        {
            bestError = error / used;
            best = shift;
        }
    }
    return best;
}

int redOf(const Picture& shot, const Area& area)
{
    return shot.count(area, [](int r, int g, int b) { return r > 150 && g < 80 && b < 80; });
}

} // namespace

// A newcomer's first minutes: the black start, the start text, the menu, New game, chapter 1's
// intro and the chapter itself with its title, walking and jumping, and Quit from the pause panel.
TEST_F(MenuGameTest, ANewGameRunsFromTheStartTextThroughTheIntroIntoChapterOne)
{
    if (!fs::exists(TestEnvironment::gameFolder() + "maps/CHAPTER1.kdm"))
        GTEST_SKIP() << "no chapter 1 map";
    GameRun game(kDefaultConfigText);
    ASSERT_TRUE(game.start());
    const Area screen = {0, 0, 1280, 800, true};
    const Picture first = game.firstFrame("newgame_0_black_start");
    EXPECT_LT(brightnessOf(first, screen), 30.0f) << "the game starts on black";

    const Area startText = {100, 390, 1180, 440, true};
    const Picture text = waitFor(game, 20000, [&](const Picture& shot) { return shot.white(startText) > 200; });
    game.picture("newgame_1_start_text");
    EXPECT_GT(text.white(startText), 200) << "the start text appears";
    EXPECT_GT(redOf(text, startText), 20) << "its first word is red";
    ASSERT_TRUE(game.click(640, 400));
    const Picture menu = waitFor(game, 20000, [&](const Picture& shot) { return shot.white(kMainRows) > 300; });
    ASSERT_GT(menu.white(kMainRows), 300) << "a click leads to the main menu";
    waitSettled(game, kMainRows);
    game.picture("newgame_2_main_menu");

    {
        Layout layout(game.config());
        ASSERT_TRUE(game.click(Layout::find(mainMenuFrame, getText(1))));
    }
    // The intro's texts stand below the middle of the screen, white on black.
    const Area introText = {140, 150, 1140, 320, true};
    const Picture intro = waitFor(
        game, 60000, [&](const Picture& shot) { return shot.white(introText) > 200 && shot.white(kMainRows) < 50; });
    game.picture("newgame_3_intro_text");
    EXPECT_GT(intro.white(introText), 200) << "chapter 1's intro shows its first text";
    EXPECT_LT(intro.white(kMainRows), 50) << "the menu is gone";
    // A click brings the next text sooner; the intro has fifteen.
    for (int click = 0; click < 22; ++click)
    {
        ASSERT_TRUE(game.tap(640, 600));
        pause(350);
        if (click == 6)
            game.picture("newgame_4_intro_later");
    }
    // The chapter: its scene drawn under the player, its title over it for a while.
    const Area title = {200, 380, 1080, 460, true};
    const Picture titled = waitFor(game, 60000, [&](const Picture& shot) { return shot.white(title) > 100; });
    game.picture("newgame_5_chapter_title");
    EXPECT_GT(titled.white(title), 100) << "chapter 1's title shows";
    const Picture untitled = waitFor(game, 60000, [&](const Picture& shot) { return shot.white(title) < 20; });
    game.picture("newgame_6_chapter_one");
    EXPECT_LT(untitled.white(title), 20) << "and goes";
    EXPECT_GT(brightnessOf(untitled, screen), 2.0f) << "the chapter's scene is drawn";

    // The controls are the player's once the opening has been said (about half a minute of the
    // game's time in, minutes when a loaded machine slows the game down): while the player speaks
    // it is not, and after D is tried again and again, for as long as a slow opening may take.
    const Area speech = {200, 300, 1080, 360, true};
    waitFor(game, 120000, [&](const Picture& shot) { return shot.white(speech) < 20; });
    int walkShift = 0;
    const auto walkTried = std::chrono::steady_clock::now();
    while (walkShift > -20 && std::chrono::steady_clock::now() - walkTried < std::chrono::minutes(5))
    {
        const Picture still = game.picture("newgame_7_before_walk");
        ASSERT_TRUE(game.xdotool("keydown d"));
        pause(1500);
        ASSERT_TRUE(game.xdotool("keyup d"));
        // The camera follows the player to the right, so the world moves left on the screen.
        walkShift = shiftBetween(still, game.picture("newgame_8_walked"), false);
    }
    EXPECT_LT(walkShift, -20) << "D walks";
    // Back under the lamp, where the picture has something to line up.
    ASSERT_TRUE(game.xdotool("keydown a"));
    pause(1500);
    ASSERT_TRUE(game.xdotool("keyup a"));
    int jumpShift = 0;
    for (int attempt = 0; attempt < 5 && jumpShift <= 5; ++attempt)
    {
        // Landed and still, and no line of speech over the player, which stays where it is on the
        // screen and would hold the pictures together.
        waitSettled(game, [&](const Picture& shot) { return brightnessOf(shot, screen); });
        waitFor(game, 30000, [&](const Picture& shot) { return shot.white(speech) < 20; });
        const Picture standing = game.picture();
        ASSERT_TRUE(game.xdotool("keydown w"));
        // Rising, the view goes up with the player: the world moves down the screen (rows count
        // down). The top of the jump comes sooner or later with the frame rate, so several
        // pictures are taken through it.
        for (int shot = 0; shot < 6 && jumpShift <= 5; ++shot)
        {
            pause(150);
            jumpShift = std::max(jumpShift, shiftBetween(standing, game.picture("newgame_9_jump"), true));
        }
        ASSERT_TRUE(game.xdotool("keyup w"));
    }
    EXPECT_GT(jumpShift, 5) << "W jumps";

    const Area pausePanel = kPausePanel;
    const int before = game.picture().white(pausePanel);
    // Escape is given again while the panel does not show: the opening may still hold it back.
    bool paused = false;
    for (int attempt = 0; attempt < 6 && !paused; ++attempt)
    {
        ASSERT_TRUE(game.key("Escape"));
        paused = waitFor(game, 15000, [&](const Picture& shot) {
                     return shot.white(pausePanel) > before + 200;
                 }).white(pausePanel) > before + 200;
    }
    ASSERT_TRUE(paused) << "Escape opens the pause panel";
    game.picture("newgame_10_pause");
    // The fourth row of the pause panel: Quit.
    ASSERT_TRUE(game.click(1070, 250 + 300 - 4 * 36 + 18));
    EXPECT_EQ(game.waitExit(30000), 0) << "Quit ends the game in order";
    EXPECT_TRUE(game.config().find("BRIGHTNESS") != std::string::npos);
}

TEST_F(MenuGameTest, WithoutTheMenuMapTheGameSaysSoAndEndsInOrder)
{
    GameRun game(kDefaultConfigText);
    // The maps without the menu's.
    fs::remove(game.folder + "maps");
    fs::create_directories(game.folder + "maps");
    fs::create_symlink(TestEnvironment::gameFolder() + "maps/CHAPTER2.kdm", game.folder + "maps/CHAPTER2.kdm");
    ASSERT_TRUE(game.start());
    int code = -1000;
    for (int attempt = 0; attempt < 20 && code == -1000; ++attempt)
    {
        game.tap(640, 400);
        code = game.waitExit(3000);
    }
    EXPECT_EQ(code, 0);
    std::ifstream in(game.folder + "out.txt", std::ios::binary);
    std::ostringstream printed;
    printed << in.rdbuf();
    EXPECT_NE(printed.str().find("maps\\MENU.kdm - no such file or directory"), std::string::npos) << printed.str();
    EXPECT_TRUE(game.config().find("BRIGHTNESS") != std::string::npos) << game.config();
}
