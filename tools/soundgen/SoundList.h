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
    float peakDb;
    unsigned seed;
    bool loops;
};

// clang-format off
inline constexpr SoundRecipe kSoundRecipes[] = {
    // name              voice                 secs   pitch  pitchEnd colour  peakDb seed loops
    {"click.wav",        Voice::Click,         0.06f, 2400,  1800,    0.7f,  -14,   1,   false},
    {"heart.wav",        Voice::Heartbeat,     0.90f, 65,    45,      0.35f, -8,    2,   true},
    {"breath.wav",       Voice::Gasp,          1.30f, 900,   1500,    0.5f,  -16,   3,   false},
    {"breath0.wav",      Voice::Breath,        1.10f, 700,   900,     0.40f, -26,   10,  false},
    {"breath1.wav",      Voice::Breath,        0.90f, 800,   1100,    0.45f, -25,   11,  false},
    {"breath2.wav",      Voice::Breath,        1.30f, 650,   800,     0.35f, -27,   12,  false},
    {"breath3.wav",      Voice::Breath,        0.80f, 900,   1200,    0.50f, -24,   13,  false},
    {"breath4.wav",      Voice::Breath,        1.20f, 750,   950,     0.40f, -26,   14,  false},
    {"breath5.wav",      Voice::Breath,        1.00f, 600,   1000,    0.38f, -25,   15,  false},
    {"breath6.wav",      Voice::Breath,        1.40f, 700,   750,     0.32f, -28,   16,  false},
    {"breath7.wav",      Voice::Breath,        0.70f, 1000,  1300,    0.55f, -24,   17,  false},
    {"breath8.wav",      Voice::Breath,        1.10f, 850,   1050,    0.42f, -26,   18,  false},
    {"breath9.wav",      Voice::Breath,        0.95f, 720,   1150,    0.46f, -25,   19,  false},
    {"breath10.wav",     Voice::Breath,        1.25f, 680,   880,     0.36f, -27,   20,  false},
    {"foot0.wav",        Voice::Footstep,      0.12f, 90,    60,      0.35f, -16,   21,  false},
    {"foot1.wav",        Voice::Footstep,      0.11f, 110,   70,      0.40f, -17,   22,  false},
    {"gulp0.wav",        Voice::Gulp,          0.45f, 300,   700,     0.3f,  -12,   23,  false},
    {"gulp1.wav",        Voice::Gulp,          0.55f, 250,   600,     0.3f,  -12,   24,  false},
    {"gulp2.wav",        Voice::Gulp,          0.40f, 350,   800,     0.3f,  -12,   25,  false},
    {"uh0.wav",          Voice::Grunt,         0.35f, 150,   110,     0.5f,  -10,   26,  false},
    {"uh1.wav",          Voice::Grunt,         0.30f, 170,   125,     0.55f, -10,   27,  false},
    {"uh2.wav",          Voice::Grunt,         0.40f, 135,   100,     0.45f, -10,   28,  false},
    {"dying0.wav",       Voice::Dying,         1.60f, 160,   70,      0.5f,  -9,    29,  false},
    {"dying1.wav",       Voice::Dying,         1.40f, 180,   80,      0.55f, -9,    30,  false},
    {"dying2.wav",       Voice::Dying,         1.80f, 145,   60,      0.45f, -9,    31,  false},
    {"diewater.wav",     Voice::DrownDeath,    2.00f, 140,   60,      0.3f,  -9,    32,  false},
    {"thud.wav",         Voice::Thud,          0.40f, 75,    40,      0.35f, -7,    33,  false},
    {"roll.wav",         Voice::Roll,          1.20f, 180,   180,     0.3f,  -12,   34,  true},
    {"pick.wav",         Voice::Pick,          0.12f, 500,   900,     0.5f,  -15,   35,  false},
    {"put.wav",          Voice::Put,           0.15f, 300,   160,     0.4f,  -15,   36,  false},
    {"chomp.wav",        Voice::Chomp,         0.35f, 200,   120,     0.6f,  -8,    37,  false},
    {"lap.wav",          Voice::Lap,           2.40f, 60,    60,      0.3f,  -20,   38,  true},
    {"zom0.wav",         Voice::Groan,         1.30f, 85,    70,      0.40f, -9,    39,  false},
    {"zom1.wav",         Voice::Groan,         1.10f, 95,    80,      0.45f, -9,    40,  false},
    {"zom2.wav",         Voice::Groan,         1.50f, 75,    60,      0.35f, -9,    41,  false},
    {"zom3.wav",         Voice::Groan,         1.20f, 105,   75,      0.50f, -9,    42,  false},
    {"evildie0.wav",     Voice::Screech,       0.90f, 700,   180,     0.6f,  -8,    43,  false},
    {"evildie1.wav",     Voice::Screech,       0.80f, 820,   200,     0.65f, -8,    44,  false},
    {"evildie2.wav",     Voice::Screech,       1.00f, 600,   150,     0.55f, -8,    45,  false},
    {"evildie3.wav",     Voice::Screech,       0.85f, 900,   240,     0.7f,  -8,    46,  false},
    {"syk0.wav",         Voice::Hiss,          0.60f, 4000,  3000,    0.7f,  -12,   47,  false},
    {"syk1.wav",         Voice::Hiss,          0.70f, 3500,  2500,    0.65f, -12,   48,  false},
    {"syk2.wav",         Voice::Hiss,          0.50f, 4500,  3500,    0.75f, -12,   49,  false},
    {"syk3.wav",         Voice::Hiss,          0.80f, 3200,  2200,    0.6f,  -12,   50,  false},
    {"syk4.wav",         Voice::Hiss,          0.65f, 3800,  2800,    0.7f,  -12,   51,  false},
    {"plum0.wav",        Voice::Splash,        0.60f, 500,   900,     0.5f,  -9,    52,  false},
    {"plum1.wav",        Voice::Splash,        0.55f, 600,   1000,    0.55f, -9,    53,  false},
    {"plum2.wav",        Voice::Splash,        0.70f, 450,   800,     0.45f, -9,    54,  false},
    {"plum3.wav",        Voice::Splash,        0.50f, 700,   1100,    0.6f,  -9,    55,  false},
    {"plum4.wav",        Voice::Splash,        0.65f, 550,   950,     0.5f,  -9,    56,  false},
    {"plum5.wav",        Voice::Splash,        0.60f, 400,   750,     0.4f,  -9,    57,  false},
    {"unplum0.wav",      Voice::Drip,          0.50f, 900,   1600,    0.5f,  -12,   58,  false},
    {"unplum1.wav",      Voice::Drip,          0.45f, 1000,  1800,    0.55f, -12,   59,  false},
    {"unplum2.wav",      Voice::Drip,          0.55f, 800,   1500,    0.45f, -12,   60,  false},
    {"unplum3.wav",      Voice::Drip,          0.40f, 1100,  1900,    0.6f,  -12,   61,  false},
    {"unplum4.wav",      Voice::Drip,          0.50f, 950,   1700,    0.5f,  -12,   62,  false},
    {"unplum5.wav",      Voice::Drip,          0.60f, 850,   1400,    0.45f, -12,   63,  false},
    {"uwater.wav",       Voice::Underwater,    3.00f, 300,   300,     0.2f,  -14,   64,  true},
    {"switch.wav",       Voice::Switch,        0.10f, 3000,  2000,    0.7f,  -12,   65,  false},
    {"switchoff.wav",    Voice::Switch,        0.10f, 1800,  1200,    0.5f,  -13,   66,  false},
    {"whisp.wav",        Voice::Whisper,       1.80f, 2200,  3200,    0.6f,  -20,   67,  false},
    {"minibell.wav",     Voice::Bell,          1.40f, 1760,  1760,    0.7f,  -12,   68,  false},
    {"kick.wav",         Voice::Kick,          1.50f, 60,    32,      0.3f,  -6,    69,  false},
    {"kick1.wav",        Voice::Kick,          1.70f, 48,    28,      0.25f, -6,    70,  false},
    {"kick2.wav",        Voice::Kick,          1.40f, 72,    36,      0.45f, -6,    71,  false},
    {"electro1.wav",     Voice::Buzz,          0.40f, 50,    50,      0.6f,  -12,   72,  false},
    {"electro2.wav",     Voice::Buzz,          0.55f, 60,    60,      0.65f, -12,   73,  false},
    {"electro3.wav",     Voice::Buzz,          0.30f, 100,   100,     0.7f,  -12,   74,  false},
    {"electro4.wav",     Voice::Buzz,          0.70f, 50,    50,      0.55f, -12,   75,  false},
    {"electroend.wav",   Voice::PowerDown,     1.50f, 100,   20,      0.6f,  -10,   76,  false},
    {"explosion.wav",    Voice::Explosion,     2.60f, 55,    30,      0.6f,  -6,    77,  false},
    // One scene's script asks for this spelling; it gets an explosion of its own.
    {"exlposion.wav",    Voice::Explosion,     2.30f, 62,    32,      0.55f, -6,    78,  false},
    {"quake.wav",        Voice::Quake,         6.00f, 35,    25,      0.2f,  -8,    79,  false},
    {"clunk.wav",        Voice::Clunk,         0.60f, 110,   100,     0.5f,  -8,    80,  false},
    {"clunk1.wav",       Voice::Clunk,         0.70f, 90,    80,      0.45f, -8,    81,  false},
    {"clunk2.wav",       Voice::Clunk,         0.80f, 70,    62,      0.4f,  -8,    82,  false},
    {"growl0.wav",       Voice::Growl,         1.20f, 65,    55,      0.40f, -7,    83,  false},
    {"growl1.wav",       Voice::Growl,         1.00f, 75,    60,      0.45f, -7,    84,  false},
    {"growl2.wav",       Voice::Growl,         1.40f, 55,    48,      0.35f, -7,    85,  false},
    {"growl3.wav",       Voice::Growl,         0.90f, 85,    65,      0.50f, -7,    86,  false},
    {"growl4.wav",       Voice::Growl,         1.60f, 50,    45,      0.30f, -7,    87,  false},
    {"growl5.wav",       Voice::Growl,         1.10f, 70,    58,      0.42f, -7,    88,  false},
    {"growl6.wav",       Voice::Growl,         1.30f, 60,    70,      0.38f, -7,    89,  false},
    {"growl7.wav",       Voice::Growl,         0.80f, 90,    70,      0.55f, -7,    90,  false},
    {"growl8.wav",       Voice::Growl,         1.50f, 58,    50,      0.33f, -7,    91,  false},
    // The five puzzle tones climb a minor pentatonic scale, so each is a distinct note.
    {"tone1.wav",        Voice::Tone,          1.40f, 220.00f, 220.00f, 0.5f, -9,   92,  false},
    {"tone2.wav",        Voice::Tone,          1.40f, 261.63f, 261.63f, 0.5f, -9,   93,  false},
    {"tone3.wav",        Voice::Tone,          1.40f, 293.66f, 293.66f, 0.5f, -9,   94,  false},
    {"tone4.wav",        Voice::Tone,          1.40f, 329.63f, 329.63f, 0.5f, -9,   95,  false},
    {"tone5.wav",        Voice::Tone,          1.40f, 392.00f, 392.00f, 0.5f, -9,   96,  false},
    {"pass0.wav",        Voice::Whoosh,        0.80f, 400,   1600,    0.5f,  -12,   97,  false},
    {"pass1.wav",        Voice::Whoosh,        0.70f, 500,   1900,    0.55f, -12,   98,  false},
    {"pass2.wav",        Voice::Whoosh,        0.90f, 350,   1300,    0.45f, -12,   99,  false},
    {"pass3.wav",        Voice::Whoosh,        0.75f, 1500,  450,     0.5f,  -12,   100, false},
    {"pass4.wav",        Voice::Whoosh,        0.85f, 1800,  500,     0.55f, -12,   101, false},
    {"pass5.wav",        Voice::Whoosh,        1.00f, 300,   1100,    0.4f,  -12,   102, false},
    {"anxiety0.wav",     Voice::Anxiety,       3.00f, 110,   116,     0.4f,  -9,    103, false},
    {"anxiety1.wav",     Voice::Anxiety,       2.50f, 98,    92,      0.45f, -9,    104, false},
    {"anxiety2.wav",     Voice::Anxiety,       3.50f, 82,    87,      0.35f, -8,    105, false},
    {"anxiety3.wav",     Voice::Anxiety,       2.80f, 130,   123,     0.5f,  -9,    106, false},
    {"anxiety4.wav",     Voice::Anxiety,       4.00f, 73,    78,      0.4f,  -8,    107, false},
    {"anxiety5.wav",     Voice::Anxiety,       3.20f, 147,   139,     0.55f, -9,    108, false},
    {"anxiety6.wav",     Voice::Anxiety,       3.60f, 65,    69,      0.3f,  -8,    109, false},
    {"anxiety7.wav",     Voice::Anxiety,       2.60f, 165,   175,     0.6f,  -9,    110, false},
    {"anxiety8.wav",     Voice::Anxiety,       4.20f, 55,    58,      0.35f, -8,    111, false},
    {"anxiety9.wav",     Voice::Anxiety,       3.00f, 123,   110,     0.5f,  -9,    112, false},
    {"anxiety10.wav",    Voice::Anxiety,       3.80f, 87,    92,      0.4f,  -8,    113, false},
    {"anxiety11.wav",    Voice::Anxiety,       2.70f, 196,   185,     0.6f,  -9,    114, false},
    {"anxiety12.wav",    Voice::Anxiety,       4.50f, 49,    52,      0.3f,  -8,    115, false},
    {"mystery.wav",      Voice::Mystery,       4.50f, 330,   330,     0.5f,  -10,   116, false},
    {"mysteryloop1.wav", Voice::MysteryLoop,   6.00f, 110,   110,     0.45f, -10,   117, true},
    {"mysteryloop2.wav", Voice::MysteryLoop,   8.00f, 82.41f, 82.41f, 0.35f, -10,  118, true},
    {"bubbling.wav",     Voice::Bubbling,      2.50f, 400,   1200,    0.4f,  -12,   119, true},
    {"waterfall.wav",    Voice::Waterfall,     2.00f, 900,   900,     0.45f, -13,   120, true},
    {"stomp.wav",        Voice::Stomp,         1.20f, 50,    30,      0.35f, -6,    121, false},
    {"stomp1.wav",       Voice::Stomp,         1.50f, 42,    26,      0.3f,  -6,    122, false},
    {"pebbl1.wav",       Voice::Pebbles,       1.00f, 3000,  2000,    0.6f,  -12,   123, false},
    {"pebbl2.wav",       Voice::Pebbles,       0.80f, 3500,  2500,    0.65f, -12,   124, false},
    {"pebbl3.wav",       Voice::Pebbles,       1.20f, 2600,  1800,    0.55f, -12,   125, false},
    {"pebbl4.wav",       Voice::Pebbles,       0.90f, 4000,  2600,    0.7f,  -12,   126, false},
    {"pisk.wav",         Voice::Squeak,        0.45f, 1100,  1400,    0.6f,  -12,   127, false},
    {"wocreak.wav",      Voice::Creak,         1.60f, 180,   120,     0.5f,  -9,    128, false},
    {"close.wav",        Voice::Slam,          1.30f, 70,    45,      0.45f, -7,    129, false},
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
};

inline constexpr int kSampleRate = 44100;
