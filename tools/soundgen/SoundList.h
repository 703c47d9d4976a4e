#pragma once
// Every sound and music file the game plays, with the recipe that synthesises it. The generator
// renders from these rows and the data tests check the game folder against the same rows, so a
// name cannot be added to one and forgotten in the other.

// The families of sounds the synthesiser knows; each has one render function.
enum class Voice
{
    Click,
    Heartbeat,
    Breath,
    Gasp,
    Footstep,
    Gulp,
    Grunt,
    Dying,
    DrownDeath,
    Thud,
    Roll,
    Pick,
    Put,
    Chomp,
    Lap,
    Groan,
    Screech,
    Hiss,
    Splash,
    Drip,
    Underwater,
    Switch,
    Whisper,
    Bell,
    Kick,
    Buzz,
    PowerDown,
    Explosion,
    Quake,
    Clunk,
    Growl,
    Tone,
    Whoosh,
    Anxiety,
    Mystery,
    MysteryLoop,
    Bubbling,
    Waterfall,
    Stomp,
    Pebbles,
    Squeak,
    Creak,
    Slam,
};

// What a sound is for in the game, which sets how loud its file is made.
enum class Role
{
    Interface,     // menu clicks, switches and the tip bell, at full volume
    Footstep,      // steps at 34 of 128 when walking, jumps at 60, landings up to 80
    Heartbeat,     // the fear loop, up to full volume; low, so it needs more level to be felt
    Body,          // the player's gulps, groans and deaths at full volume; surfacing near 64
    FearBreath,    // breaths in the dark, at 40 of 128 at most
    Handling,      // picking up and putting down, at 64
    Impact,        // bodies knocking and rolling, as loud as the hit
    Heavy,         // kicks, stomps, slams, explosions; the quake plays at 40 and 64
    Debris,        // stones trickling after a blast
    EnemyVoice,    // groans at 64, death cries, bites and growls at full volume
    EnemyPresence, // the loop an enemy carries, heard near it
    Splash,        // entering and leaving water, as loud as the speed
    WaterLoop,     // under water (at 64), bubbling and falling water
    Machine,       // electric buzzes, power failing, creaks and squeaks
    Stinger,       // the scripted moments of dread and the passing whooshes
    Drone,         // long scripted hums
    PuzzleTone,    // the tones a puzzle is solved by ear with
    Whisper,       // the save whisper
};

// loudnessDb is where the loudest 50 ms of a file sits (its RMS, in dB of full scale). A role the
// game plays quietly gets a louder file, so that at the volume it is played it is still heard:
// a fear breath at 40 of 128 is heard 10 dB under its file. Low sounds (hearts, booms, growls)
// sit higher than bright ones, as the ear hears less of them at the same level. No file's peak
// passes kPeakCeilingDb, which leaves the mixer room when several sounds meet.
struct RoleLevel
{
    Role role;
    float loudnessDb;
};

// clang-format off
inline constexpr RoleLevel kRoleLevels[] = {
    {Role::Interface,     -24},
    {Role::Footstep,      -17},
    {Role::Heartbeat,     -13},
    {Role::Body,          -19},
    {Role::FearBreath,    -18},
    {Role::Handling,      -18},
    {Role::Impact,        -13},
    {Role::Heavy,         -12},
    {Role::Debris,        -18},
    {Role::EnemyVoice,    -16},
    {Role::EnemyPresence, -26},
    {Role::Splash,        -17},
    {Role::WaterLoop,     -20},
    {Role::Machine,       -17},
    {Role::Stinger,       -19},
    {Role::Drone,         -20},
    {Role::PuzzleTone,    -14},
    {Role::Whisper,       -25},
};
// clang-format on

inline constexpr float kPeakCeilingDb = -1.0f;

// What each number means depends on the voice: pitch and pitchEnd are the main frequency at the
// start and end of the sound, colour is its brightness from 0 (dull) to 1 (bright). A looping
// sound is exactly seconds long and wraps without a click.
struct SoundRecipe
{
    const char* name;
    Voice voice;
    float seconds;
    float pitch;
    float pitchEnd;
    float colour;
    Role role;
    unsigned seed;
    bool loops;
};

// clang-format off
inline constexpr SoundRecipe kSoundRecipes[] = {
    // name              voice                 secs   pitch  pitchEnd colour  role                  seed loops
    {"click.wav",        Voice::Click,         0.06f, 2400,  1800,    0.7f,  Role::Interface,      1,   false},
    {"heart.wav",        Voice::Heartbeat,     0.90f, 65,    45,      0.35f, Role::Heartbeat,      2,   true},
    {"breath.wav",       Voice::Gasp,          1.30f, 900,   1500,    0.5f,  Role::Body,           3,   false},
    {"breath0.wav",      Voice::Breath,        1.10f, 700,   900,     0.40f, Role::FearBreath,     10,  false},
    {"breath1.wav",      Voice::Breath,        0.90f, 800,   1100,    0.45f, Role::FearBreath,     11,  false},
    {"breath2.wav",      Voice::Breath,        1.30f, 650,   800,     0.35f, Role::FearBreath,     12,  false},
    {"breath3.wav",      Voice::Breath,        0.80f, 900,   1200,    0.50f, Role::FearBreath,     13,  false},
    {"breath4.wav",      Voice::Breath,        1.20f, 750,   950,     0.40f, Role::FearBreath,     14,  false},
    {"breath5.wav",      Voice::Breath,        1.00f, 600,   1000,    0.38f, Role::FearBreath,     15,  false},
    {"breath6.wav",      Voice::Breath,        1.40f, 700,   750,     0.32f, Role::FearBreath,     16,  false},
    {"breath7.wav",      Voice::Breath,        0.70f, 1000,  1300,    0.55f, Role::FearBreath,     17,  false},
    {"breath8.wav",      Voice::Breath,        1.10f, 850,   1050,    0.42f, Role::FearBreath,     18,  false},
    {"breath9.wav",      Voice::Breath,        0.95f, 720,   1150,    0.46f, Role::FearBreath,     19,  false},
    {"breath10.wav",     Voice::Breath,        1.25f, 680,   880,     0.36f, Role::FearBreath,     20,  false},
    {"foot0.wav",        Voice::Footstep,      0.12f, 90,    60,      0.35f, Role::Footstep,       21,  false},
    {"foot1.wav",        Voice::Footstep,      0.11f, 110,   70,      0.40f, Role::Footstep,       22,  false},
    {"gulp0.wav",        Voice::Gulp,          0.45f, 300,   700,     0.3f,  Role::Body,           23,  false},
    {"gulp1.wav",        Voice::Gulp,          0.55f, 250,   600,     0.3f,  Role::Body,           24,  false},
    {"gulp2.wav",        Voice::Gulp,          0.40f, 350,   800,     0.3f,  Role::Body,           25,  false},
    {"uh0.wav",          Voice::Grunt,         0.35f, 150,   110,     0.5f,  Role::Body,           26,  false},
    {"uh1.wav",          Voice::Grunt,         0.30f, 170,   125,     0.55f, Role::Body,           27,  false},
    {"uh2.wav",          Voice::Grunt,         0.40f, 135,   100,     0.45f, Role::Body,           28,  false},
    {"dying0.wav",       Voice::Dying,         1.60f, 160,   70,      0.5f,  Role::Body,           29,  false},
    {"dying1.wav",       Voice::Dying,         1.40f, 180,   80,      0.55f, Role::Body,           30,  false},
    {"dying2.wav",       Voice::Dying,         1.80f, 145,   60,      0.45f, Role::Body,           31,  false},
    {"diewater.wav",     Voice::DrownDeath,    2.00f, 140,   60,      0.3f,  Role::Body,           32,  false},
    {"thud.wav",         Voice::Thud,          0.40f, 75,    40,      0.35f, Role::Impact,         33,  false},
    {"roll.wav",         Voice::Roll,          1.20f, 180,   180,     0.3f,  Role::Impact,         34,  true},
    {"pick.wav",         Voice::Pick,          0.12f, 500,   900,     0.5f,  Role::Handling,       35,  false},
    {"put.wav",          Voice::Put,           0.15f, 300,   160,     0.4f,  Role::Handling,       36,  false},
    {"chomp.wav",        Voice::Chomp,         0.35f, 200,   120,     0.6f,  Role::EnemyVoice,     37,  false},
    {"lap.wav",          Voice::Lap,           2.40f, 60,    60,      0.3f,  Role::EnemyPresence,  38,  true},
    {"zom0.wav",         Voice::Groan,         1.30f, 85,    70,      0.40f, Role::EnemyVoice,     39,  false},
    {"zom1.wav",         Voice::Groan,         1.10f, 95,    80,      0.45f, Role::EnemyVoice,     40,  false},
    {"zom2.wav",         Voice::Groan,         1.50f, 75,    60,      0.35f, Role::EnemyVoice,     41,  false},
    {"zom3.wav",         Voice::Groan,         1.20f, 105,   75,      0.50f, Role::EnemyVoice,     42,  false},
    {"evildie0.wav",     Voice::Screech,       0.90f, 700,   180,     0.6f,  Role::EnemyVoice,     43,  false},
    {"evildie1.wav",     Voice::Screech,       0.80f, 820,   200,     0.65f, Role::EnemyVoice,     44,  false},
    {"evildie2.wav",     Voice::Screech,       1.00f, 600,   150,     0.55f, Role::EnemyVoice,     45,  false},
    {"evildie3.wav",     Voice::Screech,       0.85f, 900,   240,     0.7f,  Role::EnemyVoice,     46,  false},
    {"syk0.wav",         Voice::Hiss,          0.60f, 4000,  3000,    0.7f,  Role::EnemyVoice,     47,  false},
    {"syk1.wav",         Voice::Hiss,          0.70f, 3500,  2500,    0.65f, Role::EnemyVoice,     48,  false},
    {"syk2.wav",         Voice::Hiss,          0.50f, 4500,  3500,    0.75f, Role::EnemyVoice,     49,  false},
    {"syk3.wav",         Voice::Hiss,          0.80f, 3200,  2200,    0.6f,  Role::EnemyVoice,     50,  false},
    {"syk4.wav",         Voice::Hiss,          0.65f, 3800,  2800,    0.7f,  Role::EnemyVoice,     51,  false},
    {"plum0.wav",        Voice::Splash,        0.60f, 500,   900,     0.5f,  Role::Splash,         52,  false},
    {"plum1.wav",        Voice::Splash,        0.55f, 600,   1000,    0.55f, Role::Splash,         53,  false},
    {"plum2.wav",        Voice::Splash,        0.70f, 450,   800,     0.45f, Role::Splash,         54,  false},
    {"plum3.wav",        Voice::Splash,        0.50f, 700,   1100,    0.6f,  Role::Splash,         55,  false},
    {"plum4.wav",        Voice::Splash,        0.65f, 550,   950,     0.5f,  Role::Splash,         56,  false},
    {"plum5.wav",        Voice::Splash,        0.60f, 400,   750,     0.4f,  Role::Splash,         57,  false},
    {"unplum0.wav",      Voice::Drip,          0.50f, 900,   1600,    0.5f,  Role::Splash,         58,  false},
    {"unplum1.wav",      Voice::Drip,          0.45f, 1000,  1800,    0.55f, Role::Splash,         59,  false},
    {"unplum2.wav",      Voice::Drip,          0.55f, 800,   1500,    0.45f, Role::Splash,         60,  false},
    {"unplum3.wav",      Voice::Drip,          0.40f, 1100,  1900,    0.6f,  Role::Splash,         61,  false},
    {"unplum4.wav",      Voice::Drip,          0.50f, 950,   1700,    0.5f,  Role::Splash,         62,  false},
    {"unplum5.wav",      Voice::Drip,          0.60f, 850,   1400,    0.45f, Role::Splash,         63,  false},
    {"uwater.wav",       Voice::Underwater,    3.00f, 300,   300,     0.2f,  Role::WaterLoop,      64,  true},
    {"switch.wav",       Voice::Switch,        0.10f, 3000,  2000,    0.7f,  Role::Interface,      65,  false},
    {"switchoff.wav",    Voice::Switch,        0.10f, 1800,  1200,    0.5f,  Role::Interface,      66,  false},
    {"whisp.wav",        Voice::Whisper,       1.80f, 2200,  3200,    0.6f,  Role::Whisper,        67,  false},
    {"minibell.wav",     Voice::Bell,          1.40f, 1760,  1760,    0.7f,  Role::Interface,      68,  false},
    {"kick.wav",         Voice::Kick,          1.50f, 60,    32,      0.3f,  Role::Heavy,          69,  false},
    {"kick1.wav",        Voice::Kick,          1.70f, 48,    28,      0.25f, Role::Heavy,          70,  false},
    {"kick2.wav",        Voice::Kick,          1.40f, 72,    36,      0.45f, Role::Heavy,          71,  false},
    {"electro1.wav",     Voice::Buzz,          0.40f, 50,    50,      0.6f,  Role::Machine,        72,  false},
    {"electro2.wav",     Voice::Buzz,          0.55f, 60,    60,      0.65f, Role::Machine,        73,  false},
    {"electro3.wav",     Voice::Buzz,          0.30f, 100,   100,     0.7f,  Role::Machine,        74,  false},
    {"electro4.wav",     Voice::Buzz,          0.70f, 50,    50,      0.55f, Role::Machine,        75,  false},
    {"electroend.wav",   Voice::PowerDown,     1.50f, 100,   20,      0.6f,  Role::Machine,        76,  false},
    {"explosion.wav",    Voice::Explosion,     2.60f, 55,    30,      0.6f,  Role::Heavy,          77,  false},
    // One scene's script asks for this spelling; it gets an explosion of its own.
    {"exlposion.wav",    Voice::Explosion,     2.30f, 62,    32,      0.55f, Role::Heavy,          78,  false},
    {"quake.wav",        Voice::Quake,         6.00f, 35,    25,      0.2f,  Role::Heavy,          79,  false},
    {"clunk.wav",        Voice::Clunk,         0.60f, 110,   100,     0.5f,  Role::Impact,         80,  false},
    {"clunk1.wav",       Voice::Clunk,         0.70f, 90,    80,      0.45f, Role::Impact,         81,  false},
    {"clunk2.wav",       Voice::Clunk,         0.80f, 70,    62,      0.4f,  Role::Impact,         82,  false},
    {"growl0.wav",       Voice::Growl,         1.20f, 65,    55,      0.40f, Role::EnemyVoice,     83,  false},
    {"growl1.wav",       Voice::Growl,         1.00f, 75,    60,      0.45f, Role::EnemyVoice,     84,  false},
    {"growl2.wav",       Voice::Growl,         1.40f, 55,    48,      0.35f, Role::EnemyVoice,     85,  false},
    {"growl3.wav",       Voice::Growl,         0.90f, 85,    65,      0.50f, Role::EnemyVoice,     86,  false},
    {"growl4.wav",       Voice::Growl,         1.60f, 50,    45,      0.30f, Role::EnemyVoice,     87,  false},
    {"growl5.wav",       Voice::Growl,         1.10f, 70,    58,      0.42f, Role::EnemyVoice,     88,  false},
    {"growl6.wav",       Voice::Growl,         1.30f, 60,    70,      0.38f, Role::EnemyVoice,     89,  false},
    {"growl7.wav",       Voice::Growl,         0.80f, 90,    70,      0.55f, Role::EnemyVoice,     90,  false},
    {"growl8.wav",       Voice::Growl,         1.50f, 58,    50,      0.33f, Role::EnemyVoice,     91,  false},
    // The five puzzle tones climb a minor pentatonic scale, so each is a distinct note.
    {"tone1.wav",        Voice::Tone,          1.40f, 220.00f, 220.00f, 0.5f, Role::PuzzleTone,     92,  false},
    {"tone2.wav",        Voice::Tone,          1.40f, 261.63f, 261.63f, 0.5f, Role::PuzzleTone,     93,  false},
    {"tone3.wav",        Voice::Tone,          1.40f, 293.66f, 293.66f, 0.5f, Role::PuzzleTone,     94,  false},
    {"tone4.wav",        Voice::Tone,          1.40f, 329.63f, 329.63f, 0.5f, Role::PuzzleTone,     95,  false},
    {"tone5.wav",        Voice::Tone,          1.40f, 392.00f, 392.00f, 0.5f, Role::PuzzleTone,     96,  false},
    {"pass0.wav",        Voice::Whoosh,        0.80f, 400,   1600,    0.5f,  Role::Stinger,        97,  false},
    {"pass1.wav",        Voice::Whoosh,        0.70f, 500,   1900,    0.55f, Role::Stinger,        98,  false},
    {"pass2.wav",        Voice::Whoosh,        0.90f, 350,   1300,    0.45f, Role::Stinger,        99,  false},
    {"pass3.wav",        Voice::Whoosh,        0.75f, 1500,  450,     0.5f,  Role::Stinger,        100, false},
    {"pass4.wav",        Voice::Whoosh,        0.85f, 1800,  500,     0.55f, Role::Stinger,        101, false},
    {"pass5.wav",        Voice::Whoosh,        1.00f, 300,   1100,    0.4f,  Role::Stinger,        102, false},
    {"anxiety0.wav",     Voice::Anxiety,       3.00f, 110,   116,     0.4f,  Role::Stinger,        103, false},
    {"anxiety1.wav",     Voice::Anxiety,       2.50f, 98,    92,      0.45f, Role::Stinger,        104, false},
    {"anxiety2.wav",     Voice::Anxiety,       3.50f, 82,    87,      0.35f, Role::Stinger,        105, false},
    {"anxiety3.wav",     Voice::Anxiety,       2.80f, 130,   123,     0.5f,  Role::Stinger,        106, false},
    {"anxiety4.wav",     Voice::Anxiety,       4.00f, 73,    78,      0.4f,  Role::Stinger,        107, false},
    {"anxiety5.wav",     Voice::Anxiety,       3.20f, 147,   139,     0.55f, Role::Stinger,        108, false},
    {"anxiety6.wav",     Voice::Anxiety,       3.60f, 65,    69,      0.3f,  Role::Stinger,        109, false},
    {"anxiety7.wav",     Voice::Anxiety,       2.60f, 165,   175,     0.6f,  Role::Stinger,        110, false},
    {"anxiety8.wav",     Voice::Anxiety,       4.20f, 55,    58,      0.35f, Role::Stinger,        111, false},
    {"anxiety9.wav",     Voice::Anxiety,       3.00f, 123,   110,     0.5f,  Role::Stinger,        112, false},
    {"anxiety10.wav",    Voice::Anxiety,       3.80f, 87,    92,      0.4f,  Role::Stinger,        113, false},
    {"anxiety11.wav",    Voice::Anxiety,       2.70f, 196,   185,     0.6f,  Role::Stinger,        114, false},
    {"anxiety12.wav",    Voice::Anxiety,       4.50f, 49,    52,      0.3f,  Role::Stinger,        115, false},
    {"mystery.wav",      Voice::Mystery,       4.50f, 330,   330,     0.5f,  Role::Stinger,        116, false},
    {"mysteryloop1.wav", Voice::MysteryLoop,   6.00f, 110,   110,     0.45f, Role::Drone,          117, true},
    {"mysteryloop2.wav", Voice::MysteryLoop,   8.00f, 82.41f, 82.41f, 0.35f, Role::Drone,          118, true},
    {"bubbling.wav",     Voice::Bubbling,      2.50f, 400,   1200,    0.4f,  Role::WaterLoop,      119, true},
    {"waterfall.wav",    Voice::Waterfall,     2.00f, 900,   900,     0.45f, Role::WaterLoop,      120, true},
    {"stomp.wav",        Voice::Stomp,         1.20f, 50,    30,      0.35f, Role::Heavy,          121, false},
    {"stomp1.wav",       Voice::Stomp,         1.50f, 42,    26,      0.3f,  Role::Heavy,          122, false},
    {"pebbl1.wav",       Voice::Pebbles,       1.00f, 3000,  2000,    0.6f,  Role::Debris,         123, false},
    {"pebbl2.wav",       Voice::Pebbles,       0.80f, 3500,  2500,    0.65f, Role::Debris,         124, false},
    {"pebbl3.wav",       Voice::Pebbles,       1.20f, 2600,  1800,    0.55f, Role::Debris,         125, false},
    {"pebbl4.wav",       Voice::Pebbles,       0.90f, 4000,  2600,    0.7f,  Role::Debris,         126, false},
    {"pisk.wav",         Voice::Squeak,        0.45f, 1100,  1400,    0.6f,  Role::Machine,        127, false},
    {"wocreak.wav",      Voice::Creak,         1.60f, 180,   120,     0.5f,  Role::Machine,        128, false},
    {"close.wav",        Voice::Slam,          1.30f, 70,    45,      0.45f, Role::Heavy,          129, false},
    {"shipengine.wav",   Voice::Buzz,          3.00f, 40,    40,      0.3f,  Role::Machine,        313, true},
    {"shieldhum.wav",    Voice::Buzz,          2.00f, 55,    55,      0.25f, Role::Machine,        130, true},
    {"electrohum.wav",   Voice::Buzz,          2.00f, 50,    50,      0.45f, Role::Machine,        130, true},
};
// clang-format on

// The background music: stereo drones that loop.
enum class Mood
{
    Ambience,
    Creepy,
};

struct MusicRecipe
{
    const char* name;
    Mood mood;
    float seconds;
    float root;
    unsigned seed;
};

inline constexpr MusicRecipe kMusicRecipes[] = {
    {"cambience1.ogg", Mood::Ambience, 48.0f, 55.00f, 201},
    {"creepy6.ogg", Mood::Creepy, 40.0f, 61.74f, 202},
    {"machines13.ogg", Mood::Creepy, 40.0f, 58.27f, 213},
};

inline constexpr int kSampleRate = 44100;
