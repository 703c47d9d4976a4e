#include "chapters/WalkThroughSupport.h"

#include "platform/AchievementService.h"
#include "platform/FileAchievementService.h"
#include "sceneManager/So_Addons/LockAdd.h"

#include <algorithm>

// Each chapter's real map hides its secret where a script fires it once: the player is put there
// and the find lands in the record and, for chapters 1 to 14, in the achievements file.

namespace {
void registerNothing() {}

struct SecretPlace
{
    int chapter;
    void (*registerFlow)();
    // The word the map fires at the secret's place.
    const char* word;
    // Once-only behind a LOCK; chapter 10's condition runs every step instead.
    bool behindLock;
};

const SecretPlace kPlaces[] = {
    {1, registerNothing, "SECRET1", true},
    {2, registerChapter2Callbacks, "SECRET2", true},
    {3, registerChapter3Callbacks, "SECRET3", true},
    {4, registerChapter4Callbacks, "SECRET4", true},
    {5, registerChapter5Callbacks, "SECRET5", true},
    {6, registerChapter6Callbacks, "SECRET6", true},
    {7, registerChapter7Callbacks, "SECRET7", true},
    {8, registerChapter8Callbacks, "SECRET8", true},
    {9, registerChapter9Callbacks, "SECRET9", true},
    {10, registerChapter10Callbacks, "SECRET10CHECK", false},
    {11, registerChapter11Callbacks, "SECRET11", true},
    {12, registerChapter12Callbacks, "SECRET12", true},
    {13, registerChapter13Callbacks, "SECRET13", true},
    {14, registerChapter14Callbacks, "SECRET14", true},
    {15, registerChapter15Callbacks, "CH15CHECKSECRET", true},
};

// Names the row in test output.
void PrintTo(const SecretPlace& place, std::ostream* out)
{
    *out << "chapter " << place.chapter << " (" << place.word << ")";
}

// The words that live on a character of the chapter's map, every step.
const std::pair<int, const char*> kCharacterWords[] = {
    {4, "SECRET4TALK"}, {4, "SECRET4TALK1"}, {4, "SECRET4TALK2"}, {5, "SECRET5TALK"}, {9, "SECRET9TALK"},
    {11, "SECRET11TALK"},
};

// Whether a chain of the object holds the word with a LOCK somewhere in front of it.
bool behindLock(const SceneObject* object, const std::string& word)
{
    for (So_Addition* addition : object->additions)
    {
        bool locked = false;
        for (auto* link = dynamic_cast<CallbackAdd*>(addition); link; link = link->getNext())
        {
            locked = locked || dynamic_cast<LockAdd*>(link) != nullptr;
            if (auto* call = dynamic_cast<CustomCallbackAdd*>(link); call && call->getName() == word)
                return locked;
        }
    }
    return false;
}

// Leaves `most` enemies besides the player.
void cutEnemiesTo(size_t most)
{
    SceneManager* scene = SceneManager::getInstance();
    std::vector<SceneObject*> enemies;
    for (SceneObject* object : scene->sceneObjects)
        if (object->kind == SceneObject::kKindEvilPlayer && object != scene->currentPlayer)
            enemies.push_back(object);
    for (size_t i = most; i < enemies.size(); ++i)
        scene->removeObject(enemies[i]);
}
} // namespace

class FifteenSecretsTest : public WalkThroughTest, public testing::WithParamInterface<SecretPlace>
{
protected:
    void SetUp() override
    {
        WalkThroughTest::SetUp();
        if (IsSkipped())
            return;
        installAchievementService(&achievementFile);
        achievementFile.init();
    }

    void TearDown() override
    {
        installAchievementService(nullptr);
        WalkThroughTest::TearDown();
    }

    FileAchievementService achievementFile;
};

TEST_P(FifteenSecretsTest, TheSecretIsInItsMapAndFoundOnceForGood)
{
    const SecretPlace& place = GetParam();
    const int bit = place.chapter - 1;
    // The final check lets the player on only when the earlier chapters' secrets were found.
    if (place.chapter == 15)
        setModifier("SECRETS", "011111111111111");
    // The game's start-up may have registered the chapter's flow already.
    const bool registered = callbackRegistry.count("CHAPTER" + std::to_string(place.chapter)) != 0;
    startWalk(place.chapter, registered ? registerNothing : place.registerFlow, {});
    ASSERT_FALSE(HasFatalFailure());

    SceneObject* spot = holdingWord(place.word);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(behindLock(spot, place.word), place.behindLock) << place.word;
    for (const auto& [chapter, word] : kCharacterWords)
        if (chapter == place.chapter)
        {
            SceneObject* owner = holdingWord(word);
            ASSERT_NE(owner, nullptr);
            EXPECT_NE(owner->asPlayer(), nullptr) << word << " must sit on a character";
        }
    if (place.chapter == 6)
    {
        EXPECT_NE(named("SECRETSPAWN"), nullptr);
    }
    if (place.chapter == 9)
    {
        EXPECT_NE(holdingWord("SECRET9KILLPLAYER")->physics, nullptr) << "the deadly object has a body";
    }
    EXPECT_FALSE(ProgressBits::fromConfig("SECRETS").test(bit)) << "not found before the player gets there";

    if (place.chapter == 10)
        cutEnemiesTo(10);
    else
        putPlayerOn(spot);
    ASSERT_TRUE(stepUntil([&] { return ProgressBits::fromConfig("SECRETS").test(bit); }, 15 * 59 + 60))
        << "the secret of chapter " << place.chapter << " is found";
    steps(120);
    EXPECT_EQ(TestEnvironment::readFile("achievements.txt"),
              place.chapter <= 14 ? "A" + std::to_string(place.chapter) + "\n" : std::string())
        << "unlocked once, and never for the last secret";
    EXPECT_NE(TestEnvironment::readFile("config.txt").find("SECRETS " + ProgressBits::fromConfig("SECRETS").format()),
              std::string::npos)
        << "kept on disk";
}

INSTANTIATE_TEST_SUITE_P(EveryChapter, FifteenSecretsTest, testing::ValuesIn(kPlaces),
                         [](const testing::TestParamInfo<SecretPlace>& info) {
                             return "Chapter" + std::to_string(info.param.chapter);
                         });
