#include "chapters/ChapterHarness.h"
#include "chapters/PictureMeasure.h"

#include "flow/ChapterSequence.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/LightReaderAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "sceneManager/So_Addons/DamageAdd.h"
#include "physicsModule/btFixedWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <cmath>
#include <cstdio>
#include <list>
#include <set>
#include <sstream>
#include <string>

// Every chapter seen as a person plays it, at the shipped brightness: at its start and at places
// along its way, the player standing there. Each picture goes to build/screenshots/ and must show
// the player against what is around it, the top of every surface near it, the objects of the
// puzzle at hand and the colours it asks to tell apart; not blown out, not black.
namespace {
constexpr int kPlayerContrast = 40;
// In total darkness the figure is black against the wall's dim tone.
constexpr int kPlayerContrastInTheDark = 25;
constexpr int kEdgeContrast = 20;
constexpr int kObjectContrast = 20;
constexpr double kHueApart = 30;
constexpr int kLumaApart = 40;
constexpr double kMostBlown = 0.10;
constexpr int kBlownLevel = 250;
constexpr double kDarkestMean = 15;
constexpr double kBrightestMean = 100;
// Surfaces further than this from the player on the screen are not asked about.
constexpr double kSurfaceReach = 300;
// A surface's top more than a jump above the feet is a ceiling or a far ledge, not the next step.
constexpr float kJumpReach = 110;
constexpr float kStandHeight = 15.5f;
// The wall around the player: where it reads no light, within this of the wall's dark tone; where it
// reads this much more than the ambient alone gives, at least that much above the ambient-lit wall.
constexpr int kDarkToneSlack = 8;
constexpr int kReadingRise = 30;
constexpr int kWallRise = 15;
constexpr int kStrongReadingRise = 128;
constexpr int kStrongWallRise = 40;
// A steady lamp whose light at half its size reads this much lifts the wall under it by kLampRise.
constexpr double kLampReading = 30;
constexpr int kLampRise = 30;
// The light texture's falloff at half the lamp's size.
constexpr double kFalloffAtHalfSize = 0.467;
// A wall lit by the ambient colour alone is this much above the dark tone where it takes light, and
// light is asked of it where this share of it does (not where it is cut away for a puzzle).
constexpr int kAmbientLift = 2;
// The ring of wall around the player's figure that the light measures take, in world units.
constexpr double kWallRingGap = 6;
constexpr double kWallRingWidth = 16;
constexpr double kLitWallShare = 0.4;
// The patch of wall under a lamp: this share of its size around its centre.
constexpr double kLampPatch = 0.2;
// What hurts stands out from what lies around it: by luma, or by a hue of some saturation.
constexpr int kHurtLumaApart = 30;
// The lit wall's face is opaque: where no lamp reaches it, it is only as bright as the ambient colour
// makes it (9 to 38 of 255 in the chapters), and no figure can stand out from it by more. There a
// figure, a surface, an object or what hurts is asked to be a silhouette: at least this share of the
// brighter tone of the two apart from the other. The frame is asked for a mean of at least this share of
// what the ambient gives a white wall, where that is below the darkest mean.
constexpr double kSilhouetteShare = 0.7;
constexpr double kAmbientMeanShare = 0.25;
constexpr double kHurtHueApart = 30;
constexpr double kHurtSaturation = 0.3;
// The chapters whose far wall takes the lamps' light and the bodies' shadows, where whatever hurts is
// made to stand out; a chapter left out keeps its wall behind the light map, in one tone.
const std::set<int> kWallTakesLight = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
// Chapter 4's lamp, held over the player's head at the dark gates, lifts the wall within this many
// units of it by kLampRise over the ambient-lit wall.
constexpr double kCarriedLampReach = 100;
constexpr float kHeldAbove = 30;
// What hurts by the chapter's logic rather than by a damage of its own.
const std::set<std::string> kHurtByLogic = {"KOLCE"};
// The camera eases a tenth of the way each frame: this many frames bring it within a few units.
constexpr int kSettleFrames = 60;
// A save's flashes are over within this many frames.
constexpr int kFlashFrames = 150;

// A place the player stands: beside an anchor (an object's name, a word one of its scripts holds,
// or none for where the chapter put it), dropped onto the floor under that point.
struct Place
{
    const char* name;
    // "" for the chapter's start, "=" for the world point (dx, dy), "@WORD" for a word's holder, else a name
    const char* anchor;
    float dx, dy;
    std::vector<const char*> objects;                          // what must be seen there
    std::vector<std::pair<const char*, const char*>> apart;    // colours told apart there
};

struct ChapterPictures
{
    int chapter;
    void (*registerCallbacks)();
    std::vector<Place> places;
};

void noRegistration() {}

const std::vector<ChapterPictures>& chapterTable()
{
    static const std::vector<ChapterPictures> table = {
        {1,
         noRegistration,
         {{"start", "", 0, 0, {}, {}},
          {"crates", "", 180, 0, {}, {}},
          {"save", "@SAVEGAME", -60, 0, {}, {}},
          {"sleepers", "EN1", 120, 40, {"EN1", "EN2"}, {}},
          {"ledge", "EN3", 150, 0, {"EN3"}, {}},
          {"refuge", "@CH1ER", 0, 0, {}, {}},
          {"weight", "ZAP", -60, 0, {"ZAP"}, {}},
          {"secret", "@SECRET1", 40, 0, {}, {}}}},
        {2,
         registerChapter2Callbacks,
         {{"start", "", 0, 0, {}, {}},
          {"first lift", "LIA1", 150, 40, {"LIA1"}, {}},
          {"second lift", "LIA2", -60, 40, {"LIA2"}, {}},
          {"move", "MOVE", -60, 40, {"MOVE"}, {}},
          {"colour pit", "RED", -160, 60, {"RED", "YELLOW", "REDC", "YELLOWC"}, {{"RED", "YELLOW"}, {"REDC", "YELLOWC"}}},
          {"red side", "RED", -65, 60, {"REDC"}, {}},
          {"lowest ledge", "=", 2430, -1150, {}, {}},
          {"third", "TH3", -250, 40, {}, {}},
          {"end", "@CH2END", -400, 40, {}, {}}}},
        {3,
         registerChapter3Callbacks,
         {{"start", "", 0, 0, {}, {}},
          {"gate", "WGATE", -80, 40, {"WGATE"}, {}},
          {"switches", "SW1", -40, 40, {"SW1"}, {}},
          {"tones", "FORPAR", 0, -60, {},
           {{"TONE1", "TONE2"}, {"TONE1", "TONE3"}, {"TONE1", "TONE4"}, {"TONE1", "TONE5"}, {"TONE2", "TONE3"},
            {"TONE2", "TONE4"}, {"TONE2", "TONE5"}, {"TONE3", "TONE4"}, {"TONE3", "TONE5"}, {"TONE4", "TONE5"}}},
          {"under the veil", "OBSCUR", 10, -40, {}, {}},
          {"weights", "WCI1", -60, 40, {"WCI1"}, {}},
          {"lift", "WINDA", 0, 60, {"WINDA"}, {}},
          {"end", "@CH3END", -220, 40, {}, {}}}},
        {4,
         registerChapter4Callbacks,
         {{"start", "", 0, 0, {}, {}},
          {"platform", "PLAT", -60, 40, {"PLAT"}, {}},
          {"weights", "G1", -120, 40, {"G1"}, {}},
          {"lock", "GREENB", -60, 40, {"GREENB", "BLUEB", "GREENC", "BLUEC"}, {{"GREENB", "BLUEB"}, {"GREENC", "BLUEC"}}},
          {"cauldron", "KOC", 80, 40, {"KOC"}, {}},
          {"gates", "GATES", -80, 40, {"GATES"}, {}},
          {"end", "@CH4END", -220, 40, {}, {}}}},
        {5,
         registerChapter5Callbacks,
         {{"start", "", 0, 0, {}, {}},
          {"machine", "PCRYS", 60, 40, {"PCRYS", "SOCK"}, {}},
          {"wheel", "KOLO", -60, 40, {"KOLO"}, {}},
          {"pipe", "RURA", -60, 40, {}, {}},
          {"funnel", "LEJ1", -60, 40, {"LEJ1"}, {}},
          {"gas", "GAS1", -60, 40, {}, {}},
          {"tank", "=", 4200, -300, {}, {}},
          {"end", "@CH5END", -220, 40, {}, {}}}},
        {6,
         registerChapter6Callbacks,
         {{"start", "", 0, 0, {}, {}},
          {"hint", "DAM", -80, 40, {}, {}},
          {"save", "@SAVEGAME", -40, 40, {}, {}},
          {"wall", "STR", -80, 20, {"STR"}, {}},
          {"ball", "KULW", -80, 40, {"KULW", "TOCZ"}, {{"TOCZ", "KULW"}}},
          {"end light", "ENDLIG", -80, 40, {}, {}},
          {"end", "@CH6END", -220, 40, {}, {}}}},
        {7,
         registerChapter7Callbacks,
         {{"start", "", 0, 0, {}, {}},
          {"sweets", "SWEET1", -60, 40, {"SWEET1"},
           {{"SWEET1", "SWEET2"}, {"SWEET1", "SWEET3"}, {"SWEET1", "SWEET4"}, {"SWEET2", "SWEET3"},
            {"SWEET2", "SWEET4"}, {"SWEET3", "SWEET4"}}},
          {"owl", "ZSOWA", -80, 40, {}, {}},
          {"bridge", "ZAMK", -150, 40, {"ZAMK"}, {}},
          {"slides", "SLID1", -80, 40, {"SLID1"}, {}},
          {"trap", "SPADAJ", -80, 40, {"SPADAJ"}, {}},
          {"end", "@CH7END", -220, 40, {}, {}}}},
        {8,
         registerChapter8Callbacks,
         {{"start", "", 0, 0, {}, {}},
          {"relay", "REL", -60, 40, {"REL"}, {}},
          {"light box", "LIGHTBOX", -60, 40, {"LIGHTBOX"}, {}},
          {"shield", "SHIELD", -80, 40, {"SHIELD"}, {}},
          {"save", "@SAVEGAME", -40, 40, {}, {}},
          {"last save", "=", 1208, 40, {}, {}},
          {"quiet room", "THINGPOS", 80, 40, {}, {}},
          {"wave", "SPAWN", -80, 40, {}, {}},
          {"doorway", "=", 1950, 40, {}, {}}}},
        {9,
         registerChapter9Callbacks,
         {{"start", "", 0, 0, {}, {}},
          {"shaft", "=", 1500, -60, {}, {}},
          {"under water", "=", 1500, -600, {}, {}},
          {"spout", "TRYSK", -60, 40, {}, {}},
          {"cells", "C1", -60, 40, {"C1", "R1", "G1", "B1"},
           {{"R1", "G1"}, {"G1", "B1"}, {"R1", "B1"}, {"C1", "C3"}, {"C3", "C4"}, {"C1", "C4"}}},
          {"door", "DOOR", -80, 40, {"DOOR"}, {}},
          {"bars", "REDBALL", -60, 40, {"REDBALL", "GREENBALL", "YELLOWBALL"},
           {{"REDBALL", "GREENBALL"}, {"REDBALL", "YELLOWBALL"}, {"GREENBALL", "YELLOWBALL"}}},
          {"last hall", "=", 900, 660, {}, {}}}},
        {10,
         registerChapter10Callbacks,
         {{"start", "", 0, 0, {}, {}},
          {"scales", "SKALY", -80, 40, {"SKALY"}, {}},
          {"plate", "SWITCH", 60, 40, {"SWITCH"}, {}},
          {"gates", "A2A", -80, 40, {}, {}},
          {"save", "@SAVEGAME", -40, 40, {}, {}},
          {"lamps", "@CH10FLICK", 150, 40, {}, {}},
          {"eli", "ELI", -200, 40, {"ELI"}, {}}}},
        {11,
         registerChapter11Callbacks,
         {{"start", "", 0, 0, {}, {}},
          {"wheel", "KOLO", -80, 40, {"KOLO"}, {}},
          {"spikes", "KOLCE", -80, 40, {"KOLCE"}, {}},
          {"cart", "WOZ", -260, 40, {"WOZ"}, {}},
          {"plate", "LAT", -40, 40, {}, {}},
          {"holder", "TRZYM", -80, 40, {}, {}},
          {"end", "@CH11END", -220, 40, {}, {}}}},
        {12,
         registerChapter12Callbacks,
         {{"start", "", 0, 0, {}, {}},
          {"lid", "@CH12PRET", -200, 40, {}, {}},
          {"save", "SAVE", -60, 40, {}, {}},
          {"lock", "ZAMK", -100, 40, {"ZAMK"}, {}},
          {"arena", "FLASH", -100, 40, {}, {}},
          {"gravity", "GRAVITY", -80, 40, {}, {}},
          {"altar", "@CH12ALTAR", -80, 40, {}, {}}}},
        {13,
         registerChapter13Callbacks,
         {{"start", "", 0, 0, {}, {}},
          {"lifts", "@CH13R3", 0, 30, {}, {}},
          {"save", "SAVE", -60, 40, {}, {}},
          {"ship", "STATEK", -60, 28, {"STATEK"}, {}},
          {"basket", "KOSZ", -60, 40, {"KOSZ"}, {}},
          {"burning floor", "@CH13BAJO", -260, 40, {"BAJO"}, {}},
          {"arena", "B1", 0, 40, {}, {}}}},
        {14,
         registerChapter14Callbacks,
         {{"start", "", 0, 0, {}, {}},
          {"bar", "BAR", -120, 40, {"BAR"}, {}},
          {"second device", "DZIW2", -300, 40, {"DZIW2"}, {}},
          {"devices", "DZIW1", -260, 40, {"DZIW1"}, {}},
          {"passage", "", -560, 40, {}, {}},
          {"save", "@SAVEGAME", -40, 40, {}, {}},
          {"door", "KOK1", 150, 40, {}, {}}}},
        {15,
         registerChapter15Callbacks,
         {{"start", "", 0, 0, {}, {}},
          {"first text", "@CH15TE1", 0, 40, {}, {}},
          {"second text", "@CH15TE2", 0, 40, {}, {}},
          {"third text", "@CH15TE3", 0, 40, {}, {}},
          {"gate", "BRAMA1", -80, 40, {"BRAMA1"}, {}},
          {"check", "@CH15CHECKSECRET", 0, 40, {}, {}},
          {"old man's place", "CHARDEST", -80, 40, {}, {}}}},
    };
    return table;
}

// One picture's figures, for the table printed at the end of each chapter.
struct Figures
{
    double mean = 0, blown = 0, player = 999, edge = 999;
};

class ChapterScreenshotTest : public ChapterTest, public testing::WithParamInterface<int>
{
protected:
    void start(const ChapterPictures& pictures)
    {
        if (pictures.chapter != 1 && !callbackRegistry.count("CHAPTER" + std::to_string(pictures.chapter)))
            pictures.registerCallbacks();
        if (pictures.chapter == 15)
            setModifier("SECRETS", "011111111111111");
        ASSERT_TRUE(startChapter(pictures.chapter));
        // The shipped BRIGHTNESS 0: the boost takes only the part above a whole number, so the
        // frames are measured exactly as the scene draws them.
        ASSERT_EQ(std::fmod(brightness, 1.0f), 0.0f) << "the pictures are measured at the shipped brightness";
        character()->statistics.armour = 100;
        startX = positionOf(player()).x();
        startY = positionOf(player()).y();
        // Past the title, then until the fades have cleared.
        stepsInLight(300);
        stepUntil([this] { return graphics->isFadeClear(); }, 600);
    }

    // The frame as drawn, into `shot`, and the same frame again with the emitter's particles left
    // out: what the particles alone change.
    Screenshot drawWithAndWithout(ParticleEmiter& emitter)
    {
        graphics->beforeSwap = [this] { shot = Screenshot::capture(); };
        graphics->update();
        std::list<Particle> hidden;
        hidden.swap(emitter.particles);
        Screenshot without;
        graphics->beforeSwap = [&without] { without = Screenshot::capture(); };
        graphics->update();
        graphics->beforeSwap = nullptr;
        emitter.particles.swap(hidden);
        return without;
    }

    SceneObject* anchorOf(const Place& place) const
    {
        const std::string anchor = place.anchor;
        if (anchor.empty() || anchor == "=")
            return nullptr;
        if (anchor[0] == '@')
            return holdingWord(anchor.substr(1));
        return named(anchor);
    }

    // The first solid surface under the point, or the point itself when there is none.
    float floorUnder(float x, float y) const
    {
        const btVector3 from(x, y, 0), to(x, y - 3000, 0);
        btCollisionWorld::AllHitsRayResultCallback hits(from, to);
        physics->getWorld()->rayTest(from, to, hits);
        float best = -1;
        for (int i = 0; i < hits.m_collisionObjects.size(); ++i)
        {
            const btCollisionObject* hit = hits.m_collisionObjects[i];
            if (hit->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
                continue;
            if (hit == player()->physics->body)
                continue;
            const SceneObject* owner = static_cast<const SceneObject*>(hit->getUserPointer());
            if (owner && (owner->kind == SceneObject::kKindEvilPlayer || owner->kind == SceneObject::kKindPlayer))
                continue;
            const float fraction = hits.m_hitFractions[i];
            if (best < 0 || fraction < best)
                best = fraction;
        }
        return best < 0 ? y : y - 3000 * best;
    }

    // Puts the player at the place, lets the camera settle with frames drawn between steps, and
    // draws the picture to measure.
    bool standAt(const Place& place)
    {
        float x = startX + place.dx, y = startY + place.dy;
        if (std::string(place.anchor) == "=")
        {
            x = place.dx;
            y = place.dy;
        }
        else if (*place.anchor)
        {
            SceneObject* anchor = anchorOf(place);
            if (!anchor || !anchor->physics)
                return false;
            const btVector3 at = positionOf(anchor);
            x = at.x() + place.dx;
            y = at.y() + place.dy;
        }
        if (*place.anchor || place.dx != 0 || place.dy != 0)
            putPlayerAt(x, floorUnder(x, y) + kStandHeight);
        for (int i = 0; i < kSettleFrames; ++i)
        {
            steps(2);
            graphics->update();
        }
        // A save flashes the frame white a few times: the picture is what the player sees once it is over.
        for (int i = 0; i < kFlashFrames && !graphics->isFadeClear(); ++i)
        {
            steps(2);
            graphics->update();
        }
        return true;
    }

    void measure(int chapter, const Place& place, Figures& figures)
    {
        const std::string where = "chapter " + std::to_string(chapter) + " at the " + place.name;
        SCOPED_TRACE(where);
        // The wall's tones without the lights: where the light map holds nothing (its dark tone) and
        // lit by the ambient colour alone. The frame measured after them sets the readers again.
        darkShot = frameWithoutLights(true);
        ambientShot = frameWithoutLights(false);
        graphics->beforeSwap = [this] { shot = Screenshot::capture(); };
        graphics->update();
        graphics->beforeSwap = nullptr;
        char file[96];
        std::snprintf(file, sizeof file, "chapter%02d_%s", chapter, place.name);
        std::string name = file;
        std::replace(name.begin(), name.end(), ' ', '_');
        shot.save(name);

        PictureMeasure picture(shot, *graphics);
        litWall = kWallTakesLight.count(chapter) > 0;
        figures.mean = picture.meanLuma();
        figures.blown = picture.shareAtLeast(kBlownLevel);
        const bool whiteFade = !graphics->isFadeClear() && graphics->isSceneFadeWhite();
        if (!whiteFade)
        {
            EXPECT_LE(figures.blown, kMostBlown) << where << ": " << figures.blown * 100 << " % of the frame is blown";
            const double darkest = litWall ? std::min(kDarkestMean, kAmbientMeanShare * ambientLuma()) : kDarkestMean;
            EXPECT_GE(figures.mean, darkest) << where << ": mean luma " << figures.mean;
            EXPECT_LE(figures.mean, kBrightestMean) << where << ": mean luma " << figures.mean;
        }
        const PictureMeasure dark(darkShot, *graphics), ambient(ambientShot, *graphics);
        checkPlayer(picture, where, figures, litWall);
        if (litWall)
        {
            checkWallAroundPlayer(picture, dark, ambient, where);
            checkLamps(picture, dark, ambient, where);
            checkSwitchedLamps(picture, dark, ambient, where);
            checkWhatHurts(picture, where);
        }
        checkSurfaces(picture, where, figures);
        for (const char* object : place.objects)
            checkObject(picture, where, object);
        for (const auto& [a, b] : place.apart)
            checkApart(picture, where, a, b);
    }

    // The figure's interior against the ring around it, solids (the floor under it) left out.
    PictureMeasure::Rect playerRect(const PictureMeasure& picture) const
    {
        const btVector3 at = player()->physics->getMatrix().getOrigin();
        double sx, sy;
        picture.toScreen(at.x(), at.y(), sx, sy);
        const double unit = picture.pixelsPerUnit();
        return {static_cast<int>(sx - 7 * unit), static_cast<int>(sy - 6 * unit), static_cast<int>(sx + 7 * unit),
                static_cast<int>(sy + 8 * unit)};
    }

    // A lit wall is patterned (bricks over the unlit wall): the figure is seen against its mean tone.
    // A wall of one tone is taken by its median, so a lamp or an edge in the ring does not count.
    void checkPlayer(const PictureMeasure& picture, const std::string& where, Figures& figures, bool litWall)
    {
        const PictureMeasure::Rect figure = playerRect(picture);
        const double unit = picture.pixelsPerUnit();
        const double inside = PictureMeasure::median(picture.lumas(figure));
        const std::vector<int> ring = picture.ring(figure, static_cast<int>(16 * unit), static_cast<int>(8 * unit),
                                                   [&](int x, int y) { return !picture.inSolid(x, y, player()); });
        const double around = litWall ? PictureMeasure::mean(ring) : PictureMeasure::median(ring);
        ASSERT_GE(inside, 0) << where << ": the player is off the screen";
        ASSERT_GE(around, 0) << where << ": nothing of the ring around the player is seen";
        figures.player = std::fabs(inside - around);
        const double wanted =
            contrastWanted(playerReading() == 0 ? kPlayerContrastInTheDark : kPlayerContrast, std::max(inside, around));
        EXPECT_GE(figures.player, wanted)
            << where << ": the player's figure " << inside << " against the ring around it " << around;
    }

    // A frame drawn with no light in the light map but the ambient colour (or none), captured.
    Screenshot frameWithoutLights(bool noAmbient)
    {
        std::vector<LightSource*> lights;
        lights.swap(graphics->lights);
        float ambient[3];
        std::copy(graphics->ambient, graphics->ambient + 3, ambient);
        if (noAmbient)
            std::fill(graphics->ambient, graphics->ambient + 3, 0.0f);
        Screenshot captured;
        graphics->beforeSwap = [&captured] { captured = Screenshot::capture(); };
        graphics->update();
        graphics->beforeSwap = nullptr;
        std::copy(ambient, ambient + 3, graphics->ambient);
        graphics->lights.swap(lights);
        return captured;
    }

    // The share of a region's pixels that the ambient light lifts: the wall's face in the lit band.
    static double litShare(const PictureMeasure& dark, const PictureMeasure& ambient, const PictureMeasure::Rect& region,
                           const std::function<bool(int, int)>& keep)
    {
        long all = 0, lit = 0;
        for (int y = region.y0; y < region.y1; ++y)
            for (int x = region.x0; x < region.x1; ++x)
                if (dark.onScreen(x, y) && keep(x, y))
                {
                    ++all;
                    lit += ambient.luma(x, y) - dark.luma(x, y) >= kAmbientLift ? 1 : 0;
                }
        return all ? static_cast<double>(lit) / all : 0;
    }

    // The mean of the player's light reader's three bytes, as its fear takes it.
    double playerReading() const
    {
        auto* reader = static_cast<LightReaderAdd*>(player()->getAddition(LightReaderAdd::kType));
        if (!reader)
            return -1;
        return (reader->red + reader->green + reader->blue) / 3.0;
    }

    // What the ambient colour alone makes of a white wall, in luma.
    double ambientLuma() const
    {
        const float* a = graphics->ambient;
        return 255 * (0.299 * a[0] + 0.587 * a[1] + 0.114 * a[2]);
    }

    // The contrast asked of two tones: on a lit wall it is no more than the brighter tone allows.
    double contrastWanted(double nominal, double brighter) const
    {
        return litWall ? std::min(nominal, kSilhouetteShare * brighter) : nominal;
    }

    double ambientReading() const
    {
        double sum = 0;
        for (int i = 0; i < 3; ++i)
            sum += static_cast<int>(graphics->ambient[i] * 255);
        return sum / 3;
    }

    // What a person reads of the light where the player stands: the wall around it is dark where
    // the reading is none and visibly lit where the reading rises above the ambient's.
    void checkWallAroundPlayer(const PictureMeasure& picture, const PictureMeasure& dark, const PictureMeasure& ambient,
                               const std::string& where)
    {
        const double reading = playerReading();
        ASSERT_GE(reading, 0) << where << ": the player has no light reader";
        const PictureMeasure::Rect figure = playerRect(picture);
        const double unit = picture.pixelsPerUnit();
        // Close around the figure, where the light is nearly what the reader takes.
        const int gap = static_cast<int>(kWallRingGap * unit), width = static_cast<int>(kWallRingWidth * unit);
        auto wall = [&](const PictureMeasure& frame) {
            return PictureMeasure::mean(frame.ring(figure, gap, width, [&](int x, int y) { return !picture.inSolid(x, y); }));
        };
        const double lit = wall(picture), black = wall(dark), ambientLit = wall(ambient);
        ASSERT_GE(lit, 0) << where << ": no wall is seen around the player";
        // Where the lit wall is cut away (behind a colour puzzle, water) the far wall keeps its own
        // colour: there is no light on it to see.
        const PictureMeasure::Rect hole = figure.grown(gap);
        if (litShare(dark, ambient, hole.grown(width), [&](int x, int y) {
                return !hole.contains(x, y) && !picture.inSolid(x, y);
            }) < kLitWallShare)
            return;
        if (reading == 0)
            EXPECT_LE(std::fabs(lit - black), kDarkToneSlack)
                << where << ": the player reads no light, yet the wall around it is " << lit << " against its dark tone "
                << black;
        const double rise = reading - ambientReading();
        const int wanted = rise >= kStrongReadingRise ? kStrongWallRise : (rise >= kReadingRise ? kWallRise : 0);
        if (wanted > 0)
            EXPECT_GE(lit - ambientLit, wanted) << where << ": the player reads " << rise
                                             << " above the ambient, the wall around it is " << lit
                                             << " against " << ambientLit << " in the ambient light alone";
    }

    // Every steady lamp in view bright enough to count lifts the wall under it above its dark tone.
    void checkLamps(const PictureMeasure& picture, const PictureMeasure& dark, const PictureMeasure& ambient,
                    const std::string& where)
    {
        for (LightSource* source : graphics->lights)
        {
            auto* lamp = dynamic_cast<LightAdd*>(source);
            if (!lamp || !countsAsLamp(*lamp))
                continue;
            // A lamp behind the rock or off the screen lights no wall a person sees.
            const std::vector<std::pair<int, int>> pixels = lampPatch(*lamp, picture, dark, ambient);
            if (pixels.empty())
                continue;
            double sum = 0;
            for (const auto& [x, y] : pixels)
                sum += picture.luma(x, y) - dark.luma(x, y);
            const double rise = sum / static_cast<double>(pixels.size());
            float x0, y0, x1, y1;
            lamp->getBounds(x0, y0, x1, y1);
            EXPECT_GE(rise, kLampRise) << where << ": the wall under the lamp at (" << (x0 + x1) / 2 << ", "
                                       << (y0 + y1) / 2 << ") is only " << rise << " above its dark tone";
        }
    }

    // A steady lamp that is on and whose light at half its size reads enough to count.
    static bool countsAsLamp(LightAdd& lamp)
    {
        if (lamp.on != 1 || lamp.properties.flicker >= 2)
            return false;
        float r, g, b, a;
        lamp.getColor(r, g, b, a);
        return (r + g + b) / 3 * kFalloffAtHalfSize * 255 >= kLampReading;
    }

    // The patch of wall under a lamp that a person sees: the pixels of a disc of kLampPatch of its size
    // around its centre that no solid or veil covers, or none when too little of it is lit wall.
    std::vector<std::pair<int, int>> lampPatch(LightAdd& lamp, const PictureMeasure& picture, const PictureMeasure& dark,
                                               const PictureMeasure& ambient) const
    {
        float x0, y0, x1, y1;
        lamp.getBounds(x0, y0, x1, y1);
        double cx, cy;
        picture.toScreen((x0 + x1) / 2, (y0 + y1) / 2, cx, cy);
        const double radius = kLampPatch * lamp.properties.size * picture.pixelsPerUnit();
        const PictureMeasure::Rect box{static_cast<int>(cx - radius), static_cast<int>(cy - radius),
                                       static_cast<int>(cx + radius), static_cast<int>(cy + radius)};
        auto seen = [&](int x, int y) {
            return picture.onScreen(x, y) && std::hypot(x - cx, y - cy) <= radius && !picture.inSolid(x, y) &&
                   !picture.inVeil(x, y);
        };
        std::vector<std::pair<int, int>> pixels;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x)
                if (seen(x, y))
                    pixels.emplace_back(x, y);
        if (pixels.size() < 50 || litShare(dark, ambient, box, seen) < kLitWallShare)
            pixels.clear();
        return pixels;
    }

    // Any lamp can be put out by the logic: each shows where it hangs, the wall under it differing by
    // kLampRise between the lamp on and the same frame with it put out.
    void checkSwitchedLamps(const PictureMeasure& picture, const PictureMeasure& dark, const PictureMeasure& ambient,
                            const std::string& where)
    {
        for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        {
            auto* lamp = static_cast<LightAdd*>(object->getAddition(LightAdd::kType));
            if (!lamp || !countsAsLamp(*lamp))
                continue;
            const std::vector<std::pair<int, int>> pixels = lampPatch(*lamp, picture, dark, ambient);
            if (pixels.empty())
                continue;
            lamp->on = 0;
            Screenshot out;
            graphics->beforeSwap = [&out] { out = Screenshot::capture(); };
            graphics->update();
            graphics->beforeSwap = nullptr;
            lamp->on = 1;
            const PictureMeasure off(out, *graphics);
            double sum = 0;
            for (const auto& [x, y] : pixels)
                sum += picture.luma(x, y) - off.luma(x, y);
            const double rise = sum / static_cast<double>(pixels.size());
            const btVector3 at = positionOf(object);
            EXPECT_GE(rise, kLampRise) << where << ": the wall under the lamp at (" << at.x() << ", " << at.y()
                                       << ") differs by only " << rise << " between on and off";
        }
    }

    void checkSurfaces(const PictureMeasure& picture, const std::string& where, Figures& figures)
    {
        const PictureMeasure::Rect figure = playerRect(picture).grown(static_cast<int>(26 * picture.pixelsPerUnit()));
        const btVector3 at = player()->physics->getMatrix().getOrigin();
        double px, py;
        picture.toScreen(at.x(), at.y(), px, py);
        const float feet = at.y() - 15;
        // A moving floor the player stands on (a trapdoor, a lift, a cart) is a surface too.
        const SceneObject* ground = character()->groundObject;
        const SceneObject* measuring = nullptr;
        auto excluded = [&](int x, int y) {
            if (figure.contains(x, y))
                return true;
            // Other characters and movable bodies stand in front of the surface's edge.
            for (const PictureMeasure::Solid& solid : picture.solids)
                if (solid.object != measuring && solid.screen.contains(x, y) &&
                    (solid.object->asPlayer() || !solid.object->physics->isStatic()))
                    return true;
            return false;
        };
        int measured = 0;
        for (const PictureMeasure::Solid& surface : picture.solids)
        {
            if ((!surface.object->physics->isStatic() && surface.object != ground) || surface.object->asPlayer())
                continue;
            measuring = surface.object;
            if (surface.worldMax.y() > feet + kJumpReach)
                continue;
            const PictureMeasure::Rect& r = surface.screen;
            const double dx = px < r.x0 ? r.x0 - px : (px > r.x1 ? px - r.x1 : 0);
            const double dy = py - r.y1;
            if (std::hypot(dx, dy) > kSurfaceReach)
                continue;
            const PictureMeasure::Edge edge = picture.topEdge(surface, excluded);
            if (edge.columns < 3)
                continue;
            ++measured;
            const double contrast = std::fabs(edge.inside - edge.above);
            figures.edge = std::min(figures.edge, contrast);
            const btVector3 centre = (surface.worldMin + surface.worldMax) * 0.5f;
            const std::string* label = surface.object->name();
            EXPECT_GE(contrast, contrastWanted(kEdgeContrast, std::max(edge.inside, edge.above)))
                << where << ": the top of the surface " << (label ? *label + " " : std::string()) << "at (" << centre.x() << ", " << surface.worldMax.y() << ") reads "
                << edge.inside << " under " << edge.above << " above it";
        }
        // Under water every surface is seen through the water, which is no surface's edge.
        if (player()->waterCounter == 0)
            EXPECT_GE(measured, 1) << where << ": no surface near the player was measured";
    }

    // Every enemy and every body that deals damage wholly in the picture, against the ring around it.
    void checkWhatHurts(const PictureMeasure& picture, const std::string& where)
    {
        const PictureMeasure::Rect frame{0, 0, shot.width, shot.height};
        for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        {
            const bool enemy = object->kind == SceneObject::kKindEvilPlayer;
            const std::string* name = object->name();
            const bool hurts = object->getAddition(DamageAdd::kType) || (name && kHurtByLogic.count(*name) > 0);
            // Where the player is one of them, its own figure is the player's check.
            if (!object->physics || !object->graphics || (!enemy && !hurts) || object == player())
                continue;
            float r = 0, g = 0, b = 0, a = 1;
            object->graphics->getColor(r, g, b, a);
            if (!enemy && a < 0.05f)
                continue;
            const PictureMeasure::Rect full = picture.screenRectOf(object);
            const int width = std::max(4, static_cast<int>(6 * picture.pixelsPerUnit()));
            // Behind a veil it is hidden on purpose until the player walks in.
            if (picture.inVeil((full.x0 + full.x1) / 2, (full.y0 + full.y1) / 2))
                continue;
            if (full.empty() || full.x0 < width || full.y0 < width || full.x1 > frame.x1 - width ||
                full.y1 > frame.y1 - width)
                continue;
            const int margin = std::max(1, std::min(full.x1 - full.x0, full.y1 - full.y0) / 5);
            const PictureMeasure::Rect inner = full.grown(-margin).empty() ? full : full.grown(-margin);
            const PictureMeasure::Colour figure = picture.meanColourWhere(inner, nullptr);
            const PictureMeasure::Rect hole = full.grown(2);
            const PictureMeasure::Colour around = picture.meanColourWhere(
                full.grown(2 + width), [&](int x, int y) { return !hole.contains(x, y); });
            const double luma = std::fabs(figure.luma() - around.luma());
            const double hue = PictureMeasure::hueDistance(figure.hue(), around.hue());
            const std::string* label = object->name();
            const double lumaWanted = contrastWanted(kHurtLumaApart, std::max(figure.luma(), around.luma()));
            EXPECT_TRUE(luma >= lumaWanted || (hue >= kHurtHueApart && figure.saturation() >= kHurtSaturation))
                << where << ": " << (enemy ? "the enemy " : "what hurts ") << (label ? *label + " " : std::string())
                << "at (" << positionOf(object).x() << ", " << positionOf(object).y() << ") is " << luma
                << " levels and " << hue << " degrees from what is around it (saturation " << figure.saturation()
                << ")";
        }
    }

    void checkObject(const PictureMeasure& picture, const std::string& where, const char* name)
    {
        SceneObject* object = named(name);
        ASSERT_NE(object, nullptr) << where << ": no object " << name;
        const PictureMeasure::Rect full = picture.screenRectOf(object);
        const int margin = std::max(1, std::min(full.x1 - full.x0, full.y1 - full.y0) / 5);
        const PictureMeasure::Rect inner = full.grown(-margin);
        const double inside = PictureMeasure::median(picture.lumas(inner.empty() ? full : inner));
        const int width = std::max(4, static_cast<int>(6 * picture.pixelsPerUnit()));
        double around = PictureMeasure::mean(
            picture.ring(full, 2, width, [&](int x, int y) { return !picture.inSolid(x, y, object); }));
        // Set into the rock all round, it is seen against the rock.
        if (around < 0)
            around = PictureMeasure::mean(picture.ring(full, 2, width));
        ASSERT_GE(inside, 0) << where << ": " << name << " is off the screen";
        ASSERT_GE(around, 0) << where << ": nothing around " << name << " is seen";
        EXPECT_GE(std::fabs(inside - around), contrastWanted(kObjectContrast, std::max(inside, around)))
            << where << ": " << name << " reads " << inside << " against " << around << " around it";
    }

    void checkApart(const PictureMeasure& picture, const std::string& where, const char* a, const char* b)
    {
        SceneObject* first = named(a);
        SceneObject* second = named(b);
        ASSERT_TRUE(first && second) << where << ": no " << (first ? b : a) << " to tell apart";
        auto colourOf = [&](SceneObject* object) {
            const PictureMeasure::Rect full = picture.screenRectOf(object);
            const int margin = std::max(1, std::min(full.x1 - full.x0, full.y1 - full.y0) / 5);
            const PictureMeasure::Rect inner = full.grown(-margin);
            return picture.meanColour(inner.empty() ? full : inner);
        };
        const PictureMeasure::Colour ca = colourOf(first), cb = colourOf(second);
        const double hue = PictureMeasure::hueDistance(ca.hue(), cb.hue());
        const double luma = std::fabs(ca.luma() - cb.luma());
        EXPECT_TRUE(hue >= kHueApart || luma >= kLumaApart)
            << where << ": " << a << " and " << b << " are " << hue << " degrees and " << luma << " levels apart";
    }

    // The lamp a player carries lights the wall around it wherever it goes: held over the head at
    // the gates, far from the lamps that hang, the wall near it is lit well above the ambient's tone.
    void checkCarriedLamp(const char* lampName, const char* anchor, float dx)
    {
        SceneObject* lamp = named(lampName);
        SceneObject* at = named(anchor);
        ASSERT_TRUE(lamp && at) << "no " << (lamp ? anchor : lampName);
        const float x = positionOf(at).x() + dx;
        const float y = floorUnder(x, positionOf(at).y() + 40) + kStandHeight;
        for (int i = 0; i < kSettleFrames; ++i)
        {
            putPlayerAt(x, y);
            putAt(lamp, x, y + kHeldAbove);
            steps(2);
            graphics->update();
        }
        putAt(lamp, x, y + kHeldAbove);
        // Against the wall in the ambient light alone: the lift is the lamp's own.
        ambientShot = frameWithoutLights(false);
        graphics->beforeSwap = [this] { shot = Screenshot::capture(); };
        graphics->update();
        graphics->beforeSwap = nullptr;
        shot.save("chapter04_carried_lamp");
        const PictureMeasure picture(shot, *graphics), ambient(ambientShot, *graphics);
        double cx, cy;
        const btVector3 centre = positionOf(lamp);
        picture.toScreen(centre.x(), centre.y(), cx, cy);
        const double radius = kCarriedLampReach * picture.pixelsPerUnit();
        const PictureMeasure::Rect box{static_cast<int>(cx - radius), static_cast<int>(cy - radius),
                                       static_cast<int>(cx + radius), static_cast<int>(cy + radius)};
        auto wall = [&](const PictureMeasure& frame) {
            return PictureMeasure::mean(frame.lumas(
                box, [&](int px, int py) { return std::hypot(px - cx, py - cy) <= radius && !picture.inSolid(px, py); }));
        };
        const double lit = wall(picture), unlit = wall(ambient);
        ASSERT_GE(lit, 0) << "no wall is seen around the carried lamp";
        EXPECT_GE(lit - unlit, kLampRise) << "the wall within " << kCarriedLampReach << " of the carried lamp "
                                          << lampName << " is " << lit << " against " << unlit
                                          << " in the ambient light alone";
    }

    // Each socket's dot is what tells a person the switch under it is pressed: its middle shows while
    // the socket is empty or its piece is held just beyond the lock's reach, and is hidden under a
    // piece the lock counts as seated.
    void checkSeatDots()
    {
        struct Case
        {
            int socket;
            bool moved;    // false: left where it lies
            float dy;      // held this far over its switch
            bool pressed;
        };
        // Seated; held just within the lock's reach; held over the cup just beyond it; far off.
        const Case cases[] = {{1, true, 0, true}, {2, true, 9, true}, {3, true, 14, false}, {4, false, 0, false}};
        putPlayerAt(300, floorUnder(300, 40) + kStandHeight);
        for (int i = 0; i < kSettleFrames; ++i)
        {
            for (const Case& c : cases)
                if (c.moved)
                {
                    const btVector3 at = positionOf(named("SW" + std::to_string(c.socket)));
                    putAt(named("SWEET" + std::to_string(c.socket)), at.x(), at.y() + c.dy);
                }
            steps(2);
            graphics->update();
        }
        graphics->beforeSwap = [this] { shot = Screenshot::capture(); };
        graphics->update();
        graphics->beforeSwap = nullptr;
        shot.save("chapter07_seat_dots");
        const PictureMeasure picture(shot, *graphics);
        for (const Case& c : cases)
        {
            const std::string switchName = "SW" + std::to_string(c.socket);
            const float apart = positionOf(named(switchName)).distance(positionOf(named("SWEET" + std::to_string(c.socket))));
            ASSERT_EQ(apart < 10.0f, c.pressed) << switchName << " with its piece " << apart << " from it";
            double sx, sy;
            picture.toScreen(positionOf(named(switchName)).x(), positionOf(named(switchName)).y(), sx, sy);
            const PictureMeasure::Rect dot{static_cast<int>(sx) - 1, static_cast<int>(sy) - 1, static_cast<int>(sx) + 1,
                                           static_cast<int>(sy) + 1};
            const double luma = picture.meanColour(dot).luma();
            if (c.pressed)
                EXPECT_LT(luma, 170) << switchName << ": its dot shows under a seated piece";
            else
                EXPECT_GT(luma, 200) << switchName << ": its dot is hidden though the switch is not pressed";
        }
    }

    // What the tone room's hints show to a person standing in the room off the plates: each tone
    // of the room's tune bursts over the plates in the tone's own colour, in the tune's order, with
    // no colour in the rest between loops; once the first tune has lifted the veil, the second tune
    // shows behind it in its colours. The burst is what the frame gains over the same frame drawn
    // without the hint's particles, around the hint's owner.
    void checkToneHints()
    {
        struct Case
        {
            const char* word; // the hint's word at its owner
            int period;       // the hint's loop, in steps
            int at;           // the step of the loop the frame is drawn at
            int tone;         // 0: a rest, nothing may show
        };
        // A few steps after each tone of the first tune (1 3 5 2 4), and in its rest; the second
        // tune's first tones (3 1) once the veil is gone.
        const Case cases[] = {{"CH3PLAY", 600, 86, 1},  {"CH3PLAY", 600, 166, 3}, {"CH3PLAY", 600, 246, 5},
                              {"CH3PLAY", 600, 326, 2}, {"CH3PLAY", 600, 406, 4}, {"CH3PLAY", 600, 540, 0},
                              {"CH3PLAY2", 700, 56, 3}, {"CH3PLAY2", 700, 106, 1}};
        // Red, green, blue, yellow, cyan.
        const double hues[] = {0, 120, 240, 60, 180};
        constexpr double kHintRadius = 12;
        constexpr double kHintRise = 80;
        constexpr double kRestRise = 8;
        constexpr double kHintHueSlack = 30;
        constexpr double kHintSaturation = 0.5;
        constexpr float kStandX = 1800;
        putPlayerAt(kStandX, floorUnder(kStandX, 640) + kStandHeight);
        for (int i = 0; i < kSettleFrames; ++i)
        {
            steps(2);
            graphics->update();
        }
        bool veilLifted = false;
        for (const Case& c : cases)
        {
            const std::string what = std::string(c.word) + " at step " + std::to_string(c.at);
            if (std::string(c.word) == "CH3PLAY2" && !veilLifted)
            {
                // The first tune played on the plates lifts the veil; the save the weight's fall
                // makes flashes, and then the veil has faded out.
                for (const char* tone : {"CH3TON1", "CH3TON3", "CH3TON5", "CH3TON2", "CH3TON4"})
                    callbackRegistry.at(tone)(nullptr, nullptr);
                SceneObject* veil = named("OBSCUR");
                ASSERT_NE(veil, nullptr);
                float r, g, b, alpha = 1;
                for (int i = 0; i < 200 && (alpha > 0 || !graphics->isFadeClear()); ++i)
                {
                    steps(2);
                    graphics->update();
                    veil->graphics->getColor(r, g, b, alpha);
                }
                ASSERT_LE(alpha, 0.0f) << "the first tune lifts the veil";
                putPlayerAt(kStandX, floorUnder(kStandX, 640) + kStandHeight);
                veilLifted = true;
            }
            SceneObject* owner = holdingWord(c.word);
            ASSERT_NE(owner, nullptr);
            auto* emitter = static_cast<ParticleEmiter*>(owner->getAddition(ParticleEmiter::kType));
            ASSERT_NE(emitter, nullptr) << c.word << " has no emitter";
            ASSERT_TRUE(stepUntil([&] { return physicsModule->stepCount % c.period == c.at; }, c.period + 1));
            const Screenshot without = drawWithAndWithout(*emitter);
            if (c.tone)
                shot.save("chapter03_hint_" + std::string(c.word) + "_tone" + std::to_string(c.tone));
            const PictureMeasure picture(shot, *graphics), plain(without, *graphics);
            double cx, cy;
            picture.toScreen(positionOf(owner).x(), positionOf(owner).y(), cx, cy);
            const double radius = kHintRadius * picture.pixelsPerUnit();
            const PictureMeasure::Rect disc{static_cast<int>(cx - radius), static_cast<int>(cy - radius),
                                            static_cast<int>(cx + radius), static_cast<int>(cy + radius)};
            ASSERT_TRUE(picture.onScreen(disc.x0, disc.y0) && picture.onScreen(disc.x1, disc.y1))
                << what << ": the hint at (" << positionOf(owner).x() << ", " << positionOf(owner).y()
                << ") is out of the view of a person at " << kStandX;
            auto inDisc = [&](int x, int y) { return std::hypot(x - cx, y - cy) <= radius; };
            const PictureMeasure::Colour with = picture.meanColourWhere(disc, inDisc);
            const PictureMeasure::Colour base = plain.meanColourWhere(disc, inDisc);
            PictureMeasure::Colour gained;
            gained.r = std::max(0.0, with.r - base.r);
            gained.g = std::max(0.0, with.g - base.g);
            gained.b = std::max(0.0, with.b - base.b);
            const double rise = std::max({gained.r, gained.g, gained.b});
            if (c.tone == 0)
            {
                EXPECT_LE(rise, kRestRise) << what << ": the hint shows a colour in its rest";
                continue;
            }
            EXPECT_GE(rise, kHintRise) << what << ": tone " << c.tone << " gains only " << rise
                                       << " levels around the hint";
            EXPECT_GE(gained.saturation(), kHintSaturation) << what << ": tone " << c.tone << " shows no colour";
            EXPECT_LE(PictureMeasure::hueDistance(gained.hue(), hues[c.tone - 1]), kHintHueSlack)
                << what << ": tone " << c.tone << " shows the hue " << gained.hue() << " (gained " << gained.r << " "
                << gained.g << " " << gained.b << ")";
        }
    }

    // Chapter 5's machine set right up to the funnel by hand, as its walk-through sets it: the
    // plug in, the wedges off, the piece welded, the crate away and the valve turned back, the
    // funnel on its marks. Whether the first two spouts pour.
    bool setMachineToTheSpouts()
    {
        // Past the machine the logic runs it as if it were right: the player waits by the spouts.
        putPlayerAt(1640, floorUnder(1640, 200) + kStandHeight);
        putAt(named("SOCK"), -200, 80);
        float x = 200;
        for (const char* wedge : {"PRZ1", "PRZ2", "PRZ3"})
        {
            putAt(named(wedge), x, 70);
            x += 20;
        }
        putAt(named("PRZER1"), 700, 83.9f);
        if (!stepUntil([&] { return named("PRZER1")->physics->body->getNumConstraintRefs() == 1; }, 60))
            return false;
        putAt(named("KEEP"), 800, 75);
        putAt(named("LEJ1"), 1500, 151.9f);
        return stepUntil([&] { return pouring("SIK1") && pouring("SIK2") && !pouring("SIK3"); }, 900);
    }

    ParticleEmiter* spray(const char* name) const
    {
        return static_cast<ParticleEmiter*>(named(name)->getAddition(ParticleEmiter::kType));
    }

    bool pouring(const char* name) const { return spray(name) && spray(name)->properties.rate > 0; }

    // Where the machine lets its water out is all that tells a person which part is still wrong:
    // each spout that pours is seen pouring, its drops plainly changing the frame from the same
    // frame drawn without them, wherever they fall before the lit wall or the dark.
    void checkSprays()
    {
        constexpr double kFewestDropsSeen = 10;
        constexpr double kDropChange = 40;
        ASSERT_TRUE(setMachineToTheSpouts()) << "the first two spouts pour";
        struct Case
        {
            const char* spout;
            float standX;
        };
        const Case cases[] = {{"SIK1", 1380}, {"SIK2", 1640}, {"SIK3", 1940}};
        for (const Case& c : cases)
        {
            if (std::string(c.spout) == "SIK3")
            {
                btRigidBody* second = named("SIK2")->physics->body;
                second->getWorldTransform().setRotation(btQuaternion(btVector3(0, 0, 1), -0.7f));
                second->setAngularVelocity(btVector3(0, 0, 0));
                ASSERT_TRUE(stepUntil([&] { return pouring("SIK3"); }, 30)) << "the second spout tilted";
            }
            putPlayerAt(c.standX, floorUnder(c.standX, 200) + kStandHeight);
            for (int i = 0; i < kSettleFrames || (i < kSettleFrames + kFlashFrames && !graphics->isFadeClear()); ++i)
            {
                steps(2);
                graphics->update();
            }
            ParticleEmiter* emitter = spray(c.spout);
            ASSERT_TRUE(pouring(c.spout)) << c.spout;
            const Screenshot without = drawWithAndWithout(*emitter);
            shot.save("chapter05_spray_" + std::string(c.spout));
            const PictureMeasure picture(shot, *graphics), plain(without, *graphics);
            int seen = 0;
            double change = 0;
            for (const Particle& drop : emitter->particles)
            {
                double cx, cy;
                picture.toScreen(drop.transform.getOrigin().x(), drop.transform.getOrigin().y(), cx, cy);
                const double radius = std::max(1.0, drop.size / 2 * picture.pixelsPerUnit());
                const PictureMeasure::Rect disc{static_cast<int>(cx - radius), static_cast<int>(cy - radius),
                                                static_cast<int>(cx + radius), static_cast<int>(cy + radius)};
                if (!picture.onScreen(disc.x0, disc.y0) || !picture.onScreen(disc.x1, disc.y1))
                    continue;
                auto inDisc = [&](int x, int y) { return std::hypot(x - cx, y - cy) <= radius; };
                const PictureMeasure::Colour with = picture.meanColourWhere(disc, inDisc);
                const PictureMeasure::Colour base = plain.meanColourWhere(disc, inDisc);
                change += std::max({std::fabs(with.r - base.r), std::fabs(with.g - base.g), std::fabs(with.b - base.b)});
                ++seen;
            }
            EXPECT_GE(seen, kFewestDropsSeen) << c.spout << ": its drops are off the screen of a person at " << c.standX;
            if (seen > 0)
                EXPECT_GE(change / seen, kDropChange)
                    << c.spout << ": its drops change the frame by only " << change / seen << " levels";
        }
    }

    float startX = 0, startY = 0;
    bool litWall = false;
    Screenshot shot, darkShot, ambientShot;
};

TEST_P(ChapterScreenshotTest, EveryPlaceShowsThePlayerTheWayAndThePuzzle)
{
    const ChapterPictures& pictures = chapterTable()[GetParam()];
    start(pictures);
    ASSERT_FALSE(HasFatalFailure());
    std::ostringstream table;
    for (const Place& place : pictures.places)
    {
        if (!standAt(place))
            continue;
        // A place's word may end the chapter and take the scene with it.
        ASSERT_NE(player(), nullptr) << "chapter " << pictures.chapter << " lost its player at the " << place.name;
        Figures figures;
        measure(pictures.chapter, place, figures);
        char line[160];
        std::snprintf(line, sizeof line, "  chapter %2d %-14s mean %5.1f blown %4.1f%% player %5.1f edge %5.1f\n",
                      pictures.chapter, place.name, figures.mean, figures.blown * 100, figures.player,
                      figures.edge);
        table << line;
    }
    std::printf("%s", table.str().c_str());
    if (pictures.chapter == 4 && player())
        checkCarriedLamp("LIGHTB", "GATES", -80);
    if (pictures.chapter == 7 && player())
        checkSeatDots();
    if (pictures.chapter == 3 && player())
        checkToneHints();
    if (pictures.chapter == 5 && player())
        checkSprays();
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChapterScreenshotTest, testing::Range(0, 15),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Chapter" + std::to_string(chapterTable()[info.param].chapter);
                         });
} // namespace
