/*
 * Runs single script words against small scenes and compares the state they leave: config text in
 * memory and on disk, the achievements file, tips, spoken lines, sounds, health and the random
 * state. The fixture adds a file-backed achievement service and a sound recorder to the base
 * set-up. A word goes in either through fireInStep, which runs one step and returns its number as
 * the base for later deadlines, or through a direct fire call, which some tests follow with steps
 * of their own. Tests that loop over cases reset whatever the previous case left, because the
 * scene, config and recordings last for the whole test.
 */
#include "chapters/ChapterObjects.h"

#include "platform/AchievementService.h"
#include "platform/FileAchievementService.h"
#include "platform/MissingAchievementService.h"

#include "physicsModule/btFixedWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

// The secret words on hand-built scenes: the record in config.txt and the achievements file, the
// bell and the tip, chapter 6's scene and ambush, the muttering characters, chapter 9's deadly
// object and the condition that reveals chapter 10's secret.

namespace {
std::string storedSecrets()
{
    try
    {
        // An EngineError from the lookup reads as empty text; an exception of another type still
        // gets out and fails the test.
        return getModifier("SECRETS");
    }
    catch (const EngineError&)
    {
        return std::string();
    }
}

size_t enemiesInScene()
{
    const auto& all = SceneManager::getInstance()->sceneObjects;
    // Counts by the kind tag alone and never looks at currentPlayer, so a player of that kind
    // would be counted too.
    return static_cast<size_t>(std::count_if(all.begin(), all.end(), [](const SceneObject* object) {
        return object->kind == SceneObject::kKindEvilPlayer;
    }));
}

// The next number engineRandom gives from this state, and the state after it.
int drawFrom(uint32_t& state)
{
    // The multiplication must wrap at 32 bits, and the result is bits 16 to 30 of the new state.
    // From state 1 the new state is 1103527590 and the number returned is 16838. The tests predict
    // draws with this, so it has to stay in step with the engine's own generator.
    state = state * 1103515245u + 12345u;
    return static_cast<int>(state >> 16 & 0x7fff);
}
} // namespace

class SecretLogicTest : public ChapterObjectsTest
{
protected:
    void SetUp() override
    {
        ChapterObjectsTest::SetUp();
        // A skip in the base set-up returns only from that function, so it has to be checked again
        // here before anything is installed.
        if (IsSkipped())
            return;
        installAchievementService(&achievementFile);
        achievementFile.init();
        SoundManager::recorder = [this](const SoundEvent& event) {
            if (event.kind == SoundEvent::Play)
            {
                played.push_back(event.name);
                sounds.push_back(event);
                // Counted as the step counter reads once the step is over.
                heardAt.push_back(physics->stepCount + 1);
            }
        };
    }

    void TearDown() override
    {
        // Uninstalled before the base tears down, so nothing can reach achievementFile through the
        // service pointer once the fixture is destroyed.
        installAchievementService(nullptr);
        ChapterObjectsTest::TearDown();
    }

    // The config text in memory, with or without a SECRETS line.
    static void storeConfig(const std::string& secretsLine)
    {
        // Replaces the whole text, so nothing from an earlier case survives. The extra line must
        // bring its own leading line break, as the callers that add SECRETS do.
        Engine::getInstance()->config.replaceContent(std::string(kDefaultConfigText) + secretsLine);
    }

    // Fires the word from a global script inside one step; the step it fired in.
    int fireInStep(const std::string& word)
    {
        physics->addScript(parseScript("LOCK " + word + " REMOVESCRIPT"));
        steps(1);
        // Read after the step, so it is the number of the step the word ran in. The recorder adds
        // one for the same reason: a sound started by the word itself is stored under this very
        // number.
        return physics->stepCount;
    }

    static std::string fileText(const std::string& name) { return TestEnvironment::readFile(name); }

    // The line of config.txt on disk that holds the key, without its line end; empty for none.
    static std::string lineOnDisk(const std::string& key)
    {
        // The space after the key keeps a longer key that begins the same way from matching.
        const std::string text = fileText("config.txt");
        const size_t at = text.find(key + " ");
        if (at == std::string::npos)
            return std::string();
        // On a last line without a line end the search gives npos; npos - at is still more than
        // what remains, so substr stops at the end of the text.
        return text.substr(at, text.find_first_of("\r\n", at) - at);
    }

    // The step each start of the sound was heard in.
    std::vector<int> stepsOf(const std::string& name) const
    {
        std::vector<int> found;
        // sounds[i] and heardAt[i] describe the same start, so a test that clears one list must
        // clear the other before it asks for steps.
        for (size_t i = 0; i < sounds.size(); ++i)
            if (sounds[i].name == name)
                found.push_back(heardAt[i]);
        return found;
    }

    using Lines = std::vector<std::pair<std::string, int>>;
    static Lines linesOf(const Player* who) { return Lines(who->lines.begin(), who->lines.end()); }

    FileAchievementService achievementFile;
    std::vector<int> heardAt;
};

TEST_F(SecretLogicTest, AFindIsRecordedForGoodWithItsBellAchievementAndCount)
{
    // Secret n is the nth digit from the right of a fifteen-digit record. "101" is padded on the
    // left, and secret 2 makes it end in 111, a count of 3. Of the twenty-digit text only the
    // first fifteen digits are kept: they hold secret 2, and secret 1 brings the count to 2. In
    // "1x1?" the odd characters hold their places as zeros, leaving secrets 4 and 2 beside the new
    // 14. A secret found before still rings and shows its tip, and 15 has no achievement.
    struct Case
    {
        const char* stored; // null: no SECRETS line
        int secret;
        const char* written;
        int count;
        const char* achievements;
    } cases[] = {
        {nullptr, 1, "000000000000001", 1, "A1\n"},
        {nullptr, 15, "100000000000000", 1, ""},
        {"", 4, "000000000001000", 1, "A4\n"},
        {"101", 2, "000000000000111", 3, "A2\n"},
        {"00000000000001011111", 1, "000000000000011", 2, "A1\n"},
        {"000000000000001", 1, "000000000000001", 1, "A1\n"},
        {"11111111111111", 15, "111111111111111", 15, ""},
        {"1x1?", 14, "010000000001010", 3, "A14\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.secret);
        storeConfig(c.stored ? std::string("\r\nSECRETS ") + c.stored : std::string());
        TestEnvironment::writeFile("achievements.txt", "");
        // The service is started again on the emptied file, so that an unlock from an earlier case
        // cannot carry over; A1 is expected in three of the cases.
        achievementFile.init();
        played.clear();
        sounds.clear();
        fireInStep("SECRET" + std::to_string(c.secret));
        EXPECT_EQ(storedSecrets(), c.written);
        EXPECT_EQ(lineOnDisk("SECRETS"), std::string("SECRETS ") + c.written) << "saved at once";
        EXPECT_EQ(fileText("achievements.txt"), c.achievements);
        EXPECT_EQ(timesPlayed("minibell.wav"), 1);
        EXPECT_EQ(volumeOf("minibell.wav"), 128);
        // Secrets 1 to 14 take texts 334 to 347. Text 348 is already the first muttered line of
        // SECRET4TALK, so secret 15 jumps to 333 + 15 + 29 = 377.
        EXPECT_EQ(tipShown(), getText(333 + c.secret + (c.secret == 15 ? 29 : 0)) + " (" + std::to_string(c.count) +
                                  "/15)");
        physics->removeAllScripts();
    }
    // Looks for a second SECRETS after the first. With none at all npos + 1 wraps to 0 and this
    // would pass as well, so it relies on the check of the line on disk in each case above.
    EXPECT_EQ(fileText("config.txt").find("SECRETS", fileText("config.txt").find("SECRETS") + 1), std::string::npos)
        << "one SECRETS line, rewritten in place";
}

TEST_F(SecretLogicTest, WithoutTheAchievementServiceTheFindIsStillRecorded)
{
    MissingAchievementService missing;
    installAchievementService(&missing);
    testing::internal::CaptureStdout();
    fireInStep("SECRET3");
    // The whole captured output is compared, so any other print to stdout during that step would
    // fail the test too.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "SteamUserStats fail\n");
    EXPECT_EQ(lineOnDisk("SECRETS"), "SECRETS 000000000000100");
    EXPECT_EQ(tipShown(), getText(336) + " (1/15)");
    EXPECT_EQ(timesPlayed("minibell.wav"), 1);
}

TEST_F(SecretLogicTest, TheTipOfSecretsOneToFourteenGoesAfterThreeHundredAndFiftySteps)
{
    for (int secret : {1, 15})
    {
        SCOPED_TRACE(secret);
        const int found = fireInStep("SECRET" + std::to_string(secret));
        const std::string tip = tipShown();
        ASSERT_NE(tip, "");
        // Steps already taken are subtracted, which pins the deadline to found + 348 whatever ran
        // in between.
        steps(348 - (physics->stepCount - found));
        EXPECT_EQ(tipShown(), tip) << "up at 348 steps";
        steps(1);
        EXPECT_EQ(tipShown(), secret == 15 ? tip : "") << "gone at 349 steps, except the last secret's";
        physics->removeAllScripts();
        input->showTip("");
    }
}

TEST_F(SecretLogicTest, SecretSixTalksFreezesAndSendsAnEnemyLater)
{
    // The second pass has no current player: the spoken lines drop out, but the lock, its release
    // and the ambush must keep the same timing.
    for (bool withPlayer : {true, false})
    {
        SCOPED_TRACE(withPlayer);
        SceneManager::getInstance()->removeAllObjects();
        physics->removeAllScripts();
        movementLocked = false;
        if (withPlayer)
            person(0, 100);
        else
            SceneManager::getInstance()->currentPlayer = nullptr;
        box("SECRETSPAWN", 400, 100, 5, 0, false);
        sounds.clear();
        heardAt.clear();
        const int s = fireInStep("SECRET6");
        EXPECT_EQ(storedSecrets(), "000000000100000");
        EXPECT_EQ(tipShown(), getText(339) + " (1/15)");
        if (withPlayer)
        {
            const Lines expected = {{" ", 200}, {getText(381), 100}, {" ", 200}, {getText(382), 200}};
            EXPECT_EQ(linesOf(character()), expected);
        }
        EXPECT_TRUE(movementLocked);
        // Deadlines are counted from s, not from the last check. Movement is locked through s +
        // 298 and free at s + 299; the enemy is missing at s + 597 and there at s + 598.
        steps(s + 298 - physics->stepCount);
        EXPECT_TRUE(movementLocked);
        steps(1);
        EXPECT_FALSE(movementLocked);
        steps(s + 597 - physics->stepCount);
        EXPECT_EQ(enemiesInScene(), 0u);
        steps(1);
        ASSERT_EQ(enemiesInScene(), 1u);
        // Comparing the full list proves two things at once: the sound started in the step the
        // enemy appeared, and it started only once.
        EXPECT_EQ(stepsOf("kick2.wav"), std::vector<int>{s + 598});
        EXPECT_EQ(stepsOf("anxiety1.wav"), std::vector<int>{s + 598});
        for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
            if (auto* enemy = dynamic_cast<EvilPlayer*>(object))
            {
                EXPECT_FLOAT_EQ(enemy->statistics.speed, 160);
                EXPECT_LT(distance(enemy, 400, 100), 5.0f) << "placed at SECRETSPAWN, then free to move";
            }
    }
}

TEST_F(SecretLogicTest, TheAmbushWithoutItsSpawnPlaceStillSounds)
{
    // Fires the delayed half of secret 6 directly, in a scene that has no SECRETSPAWN object.
    fire("SECRET6SPAWN");
    steps(1);
    EXPECT_EQ(enemiesInScene(), 0u);
    EXPECT_EQ(timesPlayed("kick2.wav"), 1);
    EXPECT_EQ(timesPlayed("anxiety1.wav"), 1);
}

TEST_F(SecretLogicTest, MutterersDrawInOrderAndGroanWhateverKindOfCharacterTheyAre)
{
    // A word speaks when its first draw is a multiple of divisor. The line is then text first +
    // draw % count, so a draw of 7 for SECRET4TALK gives 348 + 2 = 350. A word with a single line
    // makes no draw for it.
    struct Case
    {
        const char* word;
        int divisor;
        bool groans;
        unsigned first;
        unsigned count;
    } cases[] = {
        {"SECRET4TALK", 300, true, 348, 5},  {"SECRET4TALK1", 200, true, 354, 3}, {"SECRET4TALK2", 200, true, 353, 1},
        {"SECRET5TALK", 200, true, 357, 3},  {"SECRET9TALK", 200, true, 360, 3},  {"SECRET11TALK", 200, false, 363, 1},
    };
    person(0, 0);
    Player* plain = talker("PLAIN", 20, 0);
    auto* enemy = new EvilPlayer();
    SceneManager::getInstance()->addObject(enemy);
    putAt(enemy, -20, 0);
    for (const Case& c : cases)
        for (Player* who : {plain, static_cast<Player*>(enemy)})
        {
            SCOPED_TRACE(std::string(c.word) + (who == plain ? " plain" : " enemy"));
            who->stopTalk();
            // A groan still playing for its owner would only have its volume set.
            SoundManager::getInstance()->haltOwner(soundOwnerOf(who));
            // A state whose next draw passes the chance.
            uint32_t start = 1;
            // Drawing changes probe, so each round raises start and copies it back into probe. The
            // loop ends with start still undrawn and its first draw a multiple of the divisor.
            for (uint32_t probe = start; drawFrom(probe) % c.divisor != 0; probe = start)
                ++start;
            engineRandomState = start;
            uint32_t expect = start;
            drawFrom(expect);
            // The draws must be taken in the engine's order, since each one depends on the state
            // the last one left. Groans pick one of zom0 to zom3 by the draw modulo 4.
            const int groanDraw = c.groans ? drawFrom(expect) : 0;
            const int lineDraw = c.count > 1 ? drawFrom(expect) : 0;
            played.clear();
            fire(c.word, who);
            EXPECT_EQ(engineRandomState, expect) << "the chance, the groan's own draw, the line";
            EXPECT_EQ(played, c.groans ? std::vector<std::string>{"zom" + std::to_string(groanDraw % 4) + ".wav"}
                                       : std::vector<std::string>{});
            const Lines said = {{getText(c.first + lineDraw % c.count), 200}, {" ", 100}};
            EXPECT_EQ(linesOf(who), said);

            // Talking (timer 0 or more) draws nothing; a failed chance draws once and says nothing.
            who->textTimer = 0;
            const uint32_t busy = engineRandomState;
            fire(c.word, who);
            EXPECT_EQ(engineRandomState, busy);
            who->stopTalk();
            uint32_t miss = 1;
            for (uint32_t probe = miss; drawFrom(probe) % c.divisor == 0; probe = miss)
                ++miss;
            // The engine gets the undrawn state first; only then is miss moved on by one draw, to
            // become the state expected after a failed chance.
            engineRandomState = miss;
            drawFrom(miss);
            fire(c.word, who);
            EXPECT_EQ(engineRandomState, miss);
            EXPECT_TRUE(who->lines.empty());
        }
    // Not a character, or no owner: nothing at all, not even a draw.
    SceneObject* stone = box("STONE", 300, 0);
    const uint32_t before = engineRandomState;
    fire("SECRET5TALK", stone);
    fire("SECRET5TALK");
    EXPECT_EQ(engineRandomState, before);
}

TEST_F(SecretLogicTest, TheDeadlyObjectHitsOnceForEveryPointOfTouch)
{
    TestPlayer* who = person(0, 0);
    SceneObject* deadly = box("DEADLY", 0, -30);
    SceneObject* other = box("OTHER", 100, -30);
    struct Case
    {
        SceneObject* touching;
        int points;
        int health;
    } cases[] = {{who, 2, 100 - 202}, {who, 1, 100 - 101}, {who, 0, 100}, {other, 2, 100}};
    // Each point costs 101 health, so a single one takes a full 100 to -1 and two leave -102, with
    // no stop at zero. A manifold without points does no harm, and neither does one that touches
    // another object.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.points);
        who->statistics.health = 100;
        btPersistentManifold manifold(deadly->physics->body, c.touching->physics->body, 0, 0.04f, 0.04f);
        // The points lie one unit apart and stay separate. A Bullet manifold holds at most four,
        // so a case with more would not add up.
        for (int i = 0; i < c.points; ++i)
            manifold.addManifoldPoint(btManifoldPoint(btVector3(float(i), 0, 0), btVector3(float(i), 0, 0),
                                                      btVector3(0, 1, 0), 0));
        deadly->physics->contacts = {&manifold};
        fire("SECRET9KILLPLAYER", deadly);
        // The list holds the address of a manifold local to this pass, so it must be emptied
        // before the pass ends.
        deadly->physics->contacts.clear();
        EXPECT_EQ(who->statistics.health, c.health);
    }
    // Without an owner, or with an owner that has no body, there is nothing to compare: the calls
    // only have to return.
    fire("SECRET9KILLPLAYER");
    fire("SECRET9KILLPLAYER", named(new SceneObject(nullptr, nullptr, SceneObject::kKindPlain), "BODYLESS"));
}

TEST_F(SecretLogicTest, TheDeadlyObjectKillsThePlayerStandingOnIt)
{
    SceneObject* deadly = box("DEADLY", 0, -10, 10, 0);
    script(deadly, "SECRET9KILLPLAYER");
    TestPlayer* who = person(0, 16);
    who->physics->body->setGravity(physicsModule->getWorld()->getGravity());
    // The identity check comes first because who may no longer exist once another player has taken
    // its place. The failure message reads who only when the condition never held, so who is still
    // the player then.
    ASSERT_TRUE(stepUntil([&] { return player() != who || who->statistics.health < 0; }, 120))
        << who->statistics.health << " at " << positionOf(who).y();
}

TEST_F(SecretLogicTest, TheChapterTenConditionFiresItsSecretOnceWhereverItStands)
{
    watch("SECRET10");
    // The condition is tried alone, behind a delay and doubled in one script; the doubled one must
    // still fire the secret only once.
    for (const char* text : {"SECRET10CHECK", "DELAY 3 SECRET10CHECK", "SECRET10CHECK SECRET10CHECK"})
    {
        SCOPED_TRACE(text);
        SceneManager::getInstance()->removeAllObjects();
        physics->removeAllScripts();
        fired.clear();
        storeConfig("");
        // The player is an EvilPlayer itself, so the scene holds twelve of them and the condition
        // has to leave the player out. Eleven others keep it waiting; removing one leaves ten and
        // lets it fire.
        auto* self = new EvilPlayer();
        SceneManager::getInstance()->addObject(self);
        SceneManager::getInstance()->currentPlayer = self;
        std::vector<EvilPlayer*> enemies;
        for (int i = 0; i < 11; ++i)
        {
            enemies.push_back(new EvilPlayer());
            SceneManager::getInstance()->addObject(enemies.back());
            putAt(enemies.back(), 100.0f * i, 1000);
            enemies.back()->state = EvilPlayer::kInert;
        }
        SceneObject* owner = box("CHECK", -500, 0);
        script(owner, text);
        // Six steps are enough for the variant with DELAY 3 to get past its wait and reach the
        // condition.
        steps(6);
        EXPECT_EQ(timesFired("SECRET10"), 0) << "eleven enemies besides the player";
        EXPECT_FALSE(owner->additions.empty());
        SceneManager::getInstance()->removeObject(enemies.back());
        steps(6);
        EXPECT_EQ(timesFired("SECRET10"), 1);
        EXPECT_EQ(storedSecrets(), "000001000000000");
        EXPECT_TRUE(owner->additions.empty()) << "its name and its own script go too";
    }
}
