/*
 * Builds the list of factory presets from a constant table. Each row gives the main controls, and
 * factoryPresets turns it into values keyed by parameter id, adding a full mix, the default low
 * protection and a complete set of bands at 0 dB. Two presets then get one band of their own
 * through setBand, which can replace values but not add them, so the bands have to be in the list
 * first.
 */
#include "FactoryPresets.h"

#include "Parameters.h"
#include "Records.h"

namespace reso
{
namespace
{
// The table fills this by position, so a field moved or inserted here shifts the meaning of the
// numbers in every row, often without a compile error because most are floats.
struct Row
{
    const char* folder;
    const char* name;
    // The first three run from 0 to 1, the times are in milliseconds.
    float depth, sharpness, selectivity, attackMs, releaseMs;
    int mode; // 0 SOFT, 1 HARD
    // A range of 20 to 20000 means no limit: currentParams hands the engine 0 for a low edge up to
    // 20.02 and for a high edge from 19980. Keep the high edge at least 1.1 times the low one, or
    // currentParams raises it.
    float focusLowHz, focusHighHz;
    const char* description;
};

// The presets come out in this order, which groups them by folder. Two names are compared again in
// factoryPresets, so renaming "HARSH 2 TO 5K" or "SIBILANT SOFT" here alone would lose its band
// without any error.
constexpr Row rows[] = {
    { "BASS", "SUB CLEAN", 0.45f, 0.40f, 0.55f, 60, 300, 0, 40, 300,
      "Tames boomy room modes under 300 Hz and leaves the fundamentals alone." },
    { "BASS", "BOX CUT", 0.50f, 0.50f, 0.50f, 40, 220, 0, 150, 600, "Reduces the 150 to 600 Hz box of a direct bass." },
    { "BASS", "AMP FIZZ", 0.55f, 0.55f, 0.50f, 30, 180, 1, 800, 4000,
      "Calms the 800 Hz to 4 kHz fizz of a driven bass amp." },
    { "DRUMS", "SNARE RING", 0.70f, 0.60f, 0.50f, 20, 120, 1, 180, 1200,
      "Removes the sustained ring of a snare shell between 180 Hz and 1.2 kHz." },
    { "DRUMS", "TOM BOX", 0.60f, 0.50f, 0.50f, 30, 160, 0, 100, 600,
      "Smooths the boxy ring of floor and rack toms from 100 to 600 Hz." },
    { "DRUMS", "OVERHEAD HARSH", 0.50f, 0.45f, 0.55f, 50, 300, 0, 3000, 9000,
      "Softens harsh cymbal build up between 3 and 9 kHz." },
    { "GUITARS", "ACOUSTIC BOOM", 0.50f, 0.45f, 0.50f, 50, 260, 0, 80, 300,
      "Calms the body boom of an acoustic guitar from 80 to 300 Hz." },
    { "GUITARS", "ELECTRIC FIZZ", 0.55f, 0.55f, 0.50f, 30, 200, 0, 2500, 8000,
      "Takes the edge off amp fizz and pick noise from 2.5 to 8 kHz." },
    { "GUITARS", "CABINET HONK", 0.50f, 0.50f, 0.50f, 40, 220, 0, 300, 1000,
      "Reduces the honk of a small cabinet from 300 Hz to 1 kHz." },
    { "KEYS", "PIANO HONK", 0.45f, 0.45f, 0.60f, 60, 300, 0, 300, 800,
      "Tames the mid honk of an upright piano from 300 to 800 Hz." },
    { "KEYS", "EP BELL", 0.50f, 0.50f, 0.55f, 40, 240, 0, 3000, 6000,
      "Reduces the shrill bell overtone of an electric piano at 3 to 6 kHz." },
    { "KEYS", "PAD SMOOTH", 0.40f, 0.40f, 0.60f, 80, 400, 0, 20, 20000,
      "Calms resonant peaks in synth pads across the whole range." },
    { "MASTERING", "GENTLE POLISH", 0.25f, 0.30f, 0.70f, 80, 400, 0, 20, 20000,
      "Very light resonance control across a finished mix." },
    { "MASTERING", "AIR SMOOTH", 0.35f, 0.35f, 0.60f, 60, 300, 0, 8000, 20000, "Softens brittle resonances above 8 kHz." },
    { "MASTERING", "LOW MID CLEAR", 0.40f, 0.45f, 0.60f, 60, 300, 0, 150, 500,
      "Clears the build up between 150 and 500 Hz in a dense master." },
    { "MASTERING", "TIGHT FINISH", 0.45f, 0.50f, 0.55f, 40, 220, 1, 20, 20000,
      "Firm full range control for a loud, bright master." },
    { "MIX BUS", "GLUE CLEAN", 0.35f, 0.40f, 0.60f, 60, 300, 0, 20, 20000,
      "Light all round resonance control for the mix bus." },
    { "MIX BUS", "DENSE MIX", 0.50f, 0.50f, 0.45f, 30, 180, 1, 20, 20000, "Firmer control for crowded mixes, hard mode." },
    { "MIX BUS", "HARSH 2 TO 5K", 0.50f, 0.50f, 0.50f, 40, 220, 0, 2000, 5000,
      "Reduces the 2 to 5 kHz harshness that builds up on a bus." },
    { "VOCALS", "AIRY TOP", 0.40f, 0.40f, 0.60f, 50, 280, 0, 6000, 16000, "Keeps the air and tames ringing above 6 kHz." },
    { "VOCALS", "NASAL CUT", 0.55f, 0.55f, 0.50f, 30, 200, 0, 700, 1800,
      "Reduces nasal resonance between 700 Hz and 1.8 kHz." },
    { "VOCALS", "SIBILANT SOFT", 0.45f, 0.50f, 0.55f, 20, 150, 0, 5000, 9500,
      "Softens sibilant resonance from 5 to 9.5 kHz without dulling the voice." },
    { "VOCALS", "ROOM TONE", 0.50f, 0.45f, 0.55f, 50, 260, 0, 150, 600,
      "Takes recording room ringing between 150 and 600 Hz off a voice." },
};

// The type is a float too, as a preset stores every value as one.
struct Band
{
    float type, freqHz, gainDb, q;
};

// Finds the four values by id, so their place in the list does not matter. A band whose ids are
// absent is passed over silently.
void setBand (std::vector<PresetValue>& values, int band, const Band& b)
{
    for (auto& v : values)
    {
        if (v.id == bandId (band, "type")) v.v = b.type;
        if (v.id == bandId (band, "freq")) v.v = b.freqHz;
        if (v.id == bandId (band, "gain")) v.v = b.gainDb;
        if (v.id == bandId (band, "q")) v.v = b.q;
    }
}
} // namespace

// Each call builds a new list that the caller owns.
std::vector<PresetEntry> factoryPresets()
{
    std::vector<PresetEntry> list;
    for (const auto& row : rows)
    {
        PresetEntry e;
        e.folder = row.folder;
        e.name = row.name;
        e.description = row.description;
        e.factory = true;
        // The ids must match those of the parameters. "delta" and "bypass" are not among them, so
        // a preset says nothing about either.
        e.values = { { "depth", row.depth },          { "sharpness", row.sharpness },
                     { "selectivity", row.selectivity }, { "attack", row.attackMs },
                     { "release", row.releaseMs },    { "mode", (float) row.mode },
                     { "mix", 1.0f },                  { "focus_low", row.focusLowHz },
                     { "focus_high", row.focusHighHz }, { "low_protect", lowProtectDefaultHz } };
        // The bands are the layout's defaults: the engine's own bands at 0 dB.
        const vesk::Params engineDefaults;
        for (int band = 0; band < vesk::sensBandCount; ++band)
        {
            const auto& b = engineDefaults.bands[band];
            // Type, frequency and Q follow the engine's defaults, so a change there reaches the
            // presets as well; the gain is fixed at 0 whatever the engine has.
            e.values.insert (e.values.end(), { { bandId (band, "type"), (float) b.type },
                                               { bandId (band, "freq"), b.freqHz },
                                               { bandId (band, "gain"), 0.0f },
                                               { bandId (band, "q"), b.q } });
        }
        // Bands count from 0, as in the loop above, so this is the fourth: 3 dB at 3500 Hz with a
        // Q of 1.2, inside the preset's focus of 2000 to 5000 Hz.
        if (e.name == "HARSH 2 TO 5K")
            setBand (e.values, 3, { 0, 3500, 3, 1.2f });
        // The fifth band, 3 dB at 7000 Hz, again within the focus range, here 5000 to 9500 Hz.
        if (e.name == "SIBILANT SOFT")
            setBand (e.values, 4, { 2, 7000, 3, 0.71f });
        // The entry is moved from, so anything that reads or changes it belongs above this line.
        list.push_back (std::move (e));
    }
    return list;
}
} // namespace reso
