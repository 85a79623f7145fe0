/*
 * Checks SynthParameterMap against tables written into the test: the parameter list with labels,
 * kinds, patch positions and init values, the value zones of each choice parameter, and the mod
 * wheel targets. Further tests go through the conversions one at a time, mostly over every value
 * 0..127, so a moved boundary, a changed rounding or a reordered list shows up: choice encoding
 * and decoding, mod wheel assignment, pulse width, fine tune, LFO shape and inversion, octave
 * snapping, text lists and slider styles, sync codes and switches.
 */
#include "model/SynthParameterMap.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace Map = SynthParameterMap;

namespace
{
// One row per controller; the table's order must match the order in which Map::all() lists them.
struct Row
{
    int cc;
    const char* label;
    ParameterKind kind;
    int patchPosition; // -1: not stored in a patch
    int init;          // -1: none
};

using K = ParameterKind;

// The parameter table as the synth's documentation gives it.
const std::vector<Row> parameterTable {
    { 1, "MODW", K::continuous, -1, -1 },      { 5, "GLIDE", K::continuous, 28, 0 },
    { 7, "VOLUME", K::continuous, -1, -1 },    { 12, "DISTORT", K::continuous, 8, 0 },
    { 13, "DELAY", K::continuous, 11, 0 },     { 14, "TIME", K::continuous, 14, 0 },
    { 15, "FEEDBACK", K::continuous, 15, 0 },  { 16, "OSC-1 WAVE", K::choice, 0, 0 },
    { 17, "OSC-2 WAVE", K::choice, 16, 0 },    { 18, "MIX", K::continuous, 1, 0 },
    { 19, "FM", K::continuous, 9, 0 },         { 20, "SPREAD", K::steppedText, 3, 0 },
    { 22, "ATTACK", K::continuous, 19, 3 },    { 23, "DECAY", K::continuous, 24, 0 },
    { 24, "SUSTAIN", K::continuous, 25, 127 }, { 25, "RELEASE", K::continuous, 20, 2 },
    { 26, "ATTACK", K::continuous, 17, 2 },    { 27, "DECAY", K::continuous, 22, 0 },
    { 28, "SUSTAIN", K::continuous, 23, 127 }, { 29, "RELEASE", K::continuous, 18, 1 },
    { 30, "DETUNE", K::continuous, 2, 65 },    { 31, "FINE", K::mapped, 10, 63 },
    { 32, "INV", K::onOffSwitch, 21, 0 },      { 33, "MORPH", K::continuous, 29, 0 },
    { 34, "CUTOFF", K::continuous, 7, 127 },   { 35, "RESO", K::continuous, 6, 0 },
    { 36, "RATE", K::steppedText, 4, 0 },      { 37, "DEPTH", K::continuous, 5, 0 },
    { 38, "DESTINATION", K::choice, 13, 0 },   { 39, "SHAPE", K::choice, 12, 0 },
    { 40, "OCTAVE", K::steppedText, 26, 66 },  { 41, "", K::choice, 27, 0 },
    { 42, "ASSIGN", K::choice, 31, 0 },        { 64, "SUSTAIN", K::onOffSwitch, -1, -1 },
    { 85, "CHANNEL", K::continuous, -1, -1 },  { 86, "SYNC", K::packed, 30, 0 },
};

// For example, OSC-1 SAW is sent as 50 and read back from any value in 43..63.
struct Zone
{
    const char* name;
    int sent;
    int lowest;
    int highest;
};

// The choice parameters: each choice's sent value and the zone that reads back as it.
const std::map<int, std::vector<Zone>> choiceTables {
    { 16, { { "SINE", 10, 0, 21 }, { "TRIANGLE", 30, 22, 42 }, { "SAW", 50, 43, 63 }, { "PULSE", 77, 64, 127 } } },
    { 17,
      { { "SINE", 10, 0, 21 },
        { "TRIANGLE", 30, 22, 42 },
        { "SAW", 50, 43, 63 },
        { "SQUARE", 65, 64, 85 },
        { "NOISE", 110, 86, 127 } } },
    { 38,
      { { "AMP", 10, 0, 21 },
        { "FRQ", 30, 22, 42 },
        { "CUT", 50, 43, 64 },
        { "FM", 70, 65, 85 },
        { "MIX", 90, 86, 106 },
        { "PWM", 110, 107, 127 } } },
    { 39,
      { { "SINE", 10, 0, 14 },
        { "SINE INV", 20, 15, 31 },
        { "TRIANGLE", 40, 32, 47 },
        { "TRIANGLE INV", 50, 48, 63 },
        { "SAW", 70, 64, 79 },
        { "SAW INV", 85, 80, 95 },
        { "SQUARE", 100, 96, 120 },
        { "SQUARE INV", 122, 121, 127 } } },
    { 41,
      { { "MAJOR", 10, 0, 24 },
        { "MINOR", 35, 25, 49 },
        { "DIMINISHED", 60, 50, 74 },
        { "AUGMENTED", 85, 75, 99 },
        { "BLUES", 110, 100, 127 } } },
};

// Index i of this list is the target encoded as 16·i, e.g. RATE at 48.
const char* const modWheelNames[] { "CUTOFF", "RES", "MIX", "RATE", "DEPTH", "FM", "SPREAD", "DELAY" };
} // namespace

TEST (SynthParameterMapTest, EveryRowOfTheParameterTable)
{
    for (const auto& row : parameterTable)
    {
        SCOPED_TRACE (row.cc);
        // A controller missing from the map stops its row before any field is compared.
        const auto* parameter = Map::find (row.cc);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->controller, row.cc);
        EXPECT_STREQ (parameter->label, row.label);
        EXPECT_EQ (parameter->kind, row.kind);
        EXPECT_EQ (parameter->patchPosition(), row.patchPosition);
        EXPECT_EQ (parameter->isPatchParameter(), row.patchPosition >= 0);
        EXPECT_EQ (parameter->initValue().value_or (-1), row.init);
        // Only choice parameters carry a list of choices.
        EXPECT_EQ (parameter->choices.isEmpty(), row.kind != K::choice);
    }

    std::vector<int> listed;
    for (const auto& parameter : Map::all())
        listed.push_back (parameter.controller);
    std::vector<int> expected;
    for (const auto& row : parameterTable)
        expected.push_back (row.cc);
    // all() must list exactly the table's controllers in the same order, so a parameter added to
    // the map without a row fails here.
    EXPECT_EQ (listed, expected);
}

TEST (SynthParameterMapTest, EveryPatchParameterIsInTheMap)
{
    for (int position = 0; position < PatchParameters::count; ++position)
    {
        const auto cc = PatchParameters::patchParameterList[(size_t)position];
        const auto* parameter = Map::find (cc);
        ASSERT_NE (parameter, nullptr) << cc;
        EXPECT_EQ (parameter->patchPosition(), position);
        // Patch positions and init values must agree with PatchParameters' own lists at each of
        // its positions.
        EXPECT_EQ (parameter->initValue(), PatchParameters::initialPatchValues[(size_t)position]);
    }
}

TEST (SynthParameterMapTest, PerformanceControllersAndDefaults)
{
    // The LIVE page's own controllers are parameters of the synth too, outside every patch.
    for (int cc : { 1, 64, 85 })
    {
        const auto* parameter = Map::find (cc);
        ASSERT_NE (parameter, nullptr) << cc;
        EXPECT_FALSE (parameter->isPatchParameter()) << cc;
    }
    // Controllers absent from the map, including out-of-range -1 and 128, give nullptr.
    for (int cc : { -1, 0, 21, 87, 100, 127, 128 })
        EXPECT_EQ (Map::find (cc), nullptr) << cc;

    // What a synth is assumed to hold before it says: a patch parameter's "INIT" value, the start volume.
    EXPECT_EQ (Map::defaultValue (SynthCC::octave), 66);
    EXPECT_EQ (Map::defaultValue (SynthCC::filterCutoff), 127);
    EXPECT_EQ (Map::defaultValue (SynthCC::volume), 56);
    EXPECT_EQ (Map::defaultValue (SynthCC::modulationWheel), 0);
    // An unknown controller such as 21 defaults to 0.
    EXPECT_EQ (Map::defaultValue (21), 0);
}

TEST (SynthParameterMapTest, ModWheelTargetIsValueBySixteenHalvesUp)
{
    // The index is value / 16 rounded half up and held to 0..7: 8 gives 0.5 and so 1, 23 gives
    // 1.44 and so 1, 104 gives 6.5 and so 7, while -5 and 300 are held to 0 and 7.
    const std::pair<int, int> cases[] { { 0, 0 },   { 7, 0 },   { 8, 1 },   { 16, 1 }, { 23, 1 }, { 24, 2 },
                                        { 103, 6 }, { 104, 7 }, { 127, 7 }, { -5, 0 }, { 300, 7 } };
    for (auto [value, index] : cases)
        EXPECT_EQ (Map::modWheelTargetIndex (value), index) << value;
}

TEST (SynthParameterMapTest, ChoiceZonesReadEveryValue)
{
    for (const auto& [cc, zones] : choiceTables)
    {
        SCOPED_TRACE (cc);
        std::vector<juce::String> names;
        for (int index = 0; index < (int)zones.size(); ++index)
        {
            const auto& zone = zones[(size_t)index];
            names.push_back (zone.name);
            EXPECT_EQ (Map::choiceName (cc, index), zone.name);
            // Both ends and the sent value of each zone must decode to that zone's index.
            EXPECT_EQ (Map::decodeChoice (cc, zone.lowest), index);
            EXPECT_EQ (Map::decodeChoice (cc, zone.highest), index);
            EXPECT_EQ (Map::decodeChoice (cc, zone.sent), index);
            // OSC-1 PULSE is skipped because its sent value depends on the pulse width, checked in
            // Oscillator1PulseWidth.
            if (cc != SynthCC::osc1Wave || index != Osc1Wave::pulse)
                EXPECT_EQ (Map::encodeChoice (cc, index), zone.sent);
        }

        for (int value = 0; value < 128; ++value)
        {
            int expected = -1;
            // A value no zone covers expects -1, so a decode where the table has a gap fails as
            // well as a moved edge; where zones overlap, the later one wins.
            for (int index = 0; index < (int)zones.size(); ++index)
                if (value >= zones[(size_t)index].lowest && value <= zones[(size_t)index].highest)
                    expected = index;
            EXPECT_EQ (Map::decodeChoice (cc, value).value_or (-1), expected) << value;
        }

        EXPECT_EQ (Map::choiceNames (cc).size(), (int)zones.size());
        // Values outside 0..127 decode to nothing.
        EXPECT_FALSE (Map::decodeChoice (cc, -1).has_value());
        EXPECT_FALSE (Map::decodeChoice (cc, 128).has_value());
    }

    EXPECT_EQ (Map::choiceNames (SynthCC::scale),
               juce::StringArray ({ "MAJOR", "MINOR", "DIMINISHED", "AUGMENTED", "BLUES" }));
}

TEST (SynthParameterMapTest, ChoicesAreOnlyForChoiceParameters)
{
    // Continuous, mapped, switch, stepped, packed and unknown controllers give no decode and no
    // names.
    for (int cc : { 5, 7, 21, 31, 32, 40, 86, 100 })
    {
        EXPECT_FALSE (Map::decodeChoice (cc, 10).has_value()) << cc;
        EXPECT_TRUE (Map::choiceNames (cc).isEmpty()) << cc;
        EXPECT_TRUE (Map::choiceName (cc, 0).isEmpty()) << cc;
    }
    // An index past the last choice or below 0 gives an empty name.
    EXPECT_TRUE (Map::choiceName (SynthCC::osc2Wave, 5).isEmpty());
    EXPECT_TRUE (Map::choiceName (SynthCC::osc2Wave, -1).isEmpty());
}

TEST (SynthParameterMapTest, ModulationWheelAssignIsSixteenTimesTheChoice)
{
    for (int index = 0; index < 8; ++index)
    {
        EXPECT_EQ (Map::encodeChoice (SynthCC::modWheelAssign, index), 16 * index);
        EXPECT_EQ (Map::choiceName (SynthCC::modWheelAssign, index), modWheelNames[index]);
    }

    // Received: value / 16, rounded to the nearest choice with halves up, held to the last choice.
    for (int value = 0; value < 128; ++value)
    {
        const int twiceQuotient = 2 * value / 16; // floor (value / 16 + 0.5) without floating point
        // E.g. value 40: 2·40/16 = 5, (5 + 1) / 2 = 3, RATE; value 120: 15, then 8, held to 7,
        // DELAY.
        const int expected = juce::jmin (7, (twiceQuotient + 1) / 2);
        EXPECT_EQ (Map::decodeChoice (SynthCC::modWheelAssign, value), expected) << value;
    }
    EXPECT_EQ (Map::decodeChoice (SynthCC::modWheelAssign, 40), ModWheelTarget::rate);
    EXPECT_EQ (Map::decodeChoice (SynthCC::modWheelAssign, 120), ModWheelTarget::delay);
    // FM is index 5, so it is sent as 80.
    EXPECT_EQ (Map::encodeChoice (SynthCC::modWheelAssign, ModWheelTarget::fm), 80);
}

TEST (SynthParameterMapTest, Oscillator1PulseWidth)
{
    // Width and value mirror each other around 204, so the widths 77..127 cover exactly the values
    // 77..127, reversed.
    for (int width = 77; width <= 127; ++width)
        EXPECT_EQ (Map::pulseWidthToValue (width), 204 - width) << width;
    EXPECT_EQ (Map::pulseWidthToValue (100), 104);
    EXPECT_EQ (Map::pulseWidthToValue (77), 127);
    EXPECT_EQ (Map::pulseWidthToValue (127), 77);
    EXPECT_EQ (Map::pulseWidthToValue (100.7), 103); // a dial value is truncated after the subtraction

    // Received pulse values: width 204 - value, held within the dial's 77..127.
    for (int value = 64; value <= 127; ++value)
    {
        EXPECT_EQ (Map::decodeChoice (SynthCC::osc1Wave, value), Osc1Wave::pulse);
        // Values 64..77 all read as the widest pulse 127, since 204 - 64 would be 140, past the
        // dial.
        EXPECT_EQ (Map::valueToPulseWidth (value), value <= 77 ? 127 : 204 - value) << value;
    }
    EXPECT_EQ (Map::valueToPulseWidth (64), 127);
    EXPECT_EQ (Map::valueToPulseWidth (127), 77);

    EXPECT_EQ (Map::osc1WaveValue (Osc1Wave::sine, 90), 10);
    EXPECT_EQ (Map::osc1WaveValue (Osc1Wave::triangle, 90), 30);
    EXPECT_EQ (Map::osc1WaveValue (Osc1Wave::saw, 90), 50);
    // Width 90 gives 204 - 90 = 114, and pulseWidthStart is expected to give 77, the value width
    // 127 gives.
    EXPECT_EQ (Map::osc1WaveValue (Osc1Wave::pulse, 90), 114);
    EXPECT_EQ (Map::osc1WaveValue (Osc1Wave::pulse, Map::pulseWidthStart), 77);
}

TEST (SynthParameterMapTest, FineTune)
{
    for (int fine = -50; fine <= 50; ++fine)
    {
        // E.g. fine 1: 51 · 127 = 6477, / 100 = 64; fine 2 gives 66, so 65 is a value the editor
        // never sends.
        const int expected = (fine + 50) * 127 / 100; // exact quotient, truncated
        // Sending then reading back must round-trip, so valueToFineTune has to undo the
        // truncation.
        EXPECT_EQ (Map::fineTuneToValue (fine), expected) << fine;
        // What the editor sent must read back as the same setting (a stored patch reloads unchanged).
        EXPECT_EQ (Map::valueToFineTune (expected), fine) << fine;
    }
    EXPECT_EQ (Map::fineTuneToValue (-50), 0);
    EXPECT_EQ (Map::fineTuneToValue (0), 63);
    EXPECT_EQ (Map::fineTuneToValue (50), 127);
    EXPECT_EQ (Map::fineTuneToValue (1), 64);

    EXPECT_EQ (Map::valueToFineTune (0), -50);
    EXPECT_EQ (Map::valueToFineTune (63), 0);
    EXPECT_EQ (Map::valueToFineTune (64), 1);
    EXPECT_EQ (Map::valueToFineTune (127), 50);

    // A value the editor never sends (another sender's) is read to the nearest setting.
    std::vector<int> sent;
    for (int fine = -50; fine <= 50; ++fine)
        sent.push_back (Map::fineTuneToValue (fine));
    for (int value = 0; value < 128; ++value)
    {
        if (std::find (sent.begin(), sent.end(), value) != sent.end())
            continue;
        // For 65: (13000 + 127) / 254 = 51, minus 50 gives 1.
        const int nearest = (200 * value + 127) / 254 - 50; // round (value * 100 / 127) - 50
        EXPECT_EQ (Map::valueToFineTune (value), nearest) << value;
    }
    EXPECT_EQ (Map::valueToFineTune (65), 1);
}

TEST (SynthParameterMapTest, LfoShapeAndInversion)
{
    struct Case
    {
        int value;
        int wave;
        bool inverted;
    };
    // Each wave has a plain zone followed by an inverted one, e.g. saw is plain from 64 to 79 and
    // inverted from 80 to 95.
    for (const auto& c :
         { Case { 0, LfoWave::sine, false }, Case { 14, LfoWave::sine, false }, Case { 15, LfoWave::sine, true },
           Case { 31, LfoWave::sine, true }, Case { 32, LfoWave::triangle, false },
           Case { 47, LfoWave::triangle, false }, Case { 48, LfoWave::triangle, true },
           Case { 63, LfoWave::triangle, true }, Case { 64, LfoWave::saw, false }, Case { 79, LfoWave::saw, false },
           Case { 80, LfoWave::saw, true }, Case { 95, LfoWave::saw, true }, Case { 96, LfoWave::square, false },
           Case { 120, LfoWave::square, false }, Case { 121, LfoWave::square, true },
           Case { 127, LfoWave::square, true } })
    {
        const auto shape = Map::decodeLfoShape (c.value);
        ASSERT_TRUE (shape.has_value()) << c.value;
        EXPECT_EQ (shape->wave, c.wave) << c.value;
        EXPECT_EQ (shape->inverted, c.inverted) << c.value;
    }
    EXPECT_FALSE (Map::decodeLfoShape (128).has_value());

    // Sent values for sine, triangle, saw and square, plain and inverted; each lies inside its own
    // zone above.
    const int plain[] { 10, 40, 70, 100 };
    const int inverted[] { 20, 50, 85, 122 };
    for (int wave = 0; wave < 4; ++wave)
    {
        EXPECT_EQ (Map::lfoShapeValue (wave, false), plain[wave]);
        EXPECT_EQ (Map::lfoShapeValue (wave, true), inverted[wave]);
    }

    // Received 85 is the inverted saw; pressing "INV" sends the plain saw, which reads back plain.
    const auto received = Map::decodeLfoShape (85);
    const auto pressed = Map::lfoShapeValue (received->wave, !received->inverted);
    EXPECT_EQ (pressed, 70);
    EXPECT_FALSE (Map::decodeLfoShape (pressed)->inverted);
}

// Received octave values are held at multiples of 22 up to 110, or at 127 from 121 up, and each
// held value shows one octave number.
TEST (SynthParameterMapTest, OctaveSnapsToItsInterval)
{
    struct Band
    {
        int lowest;
        int highest;
        int held;
        const char* text;
    };
    // What a received value is held as, and what it shows.
    for (const auto& band :
         { Band { 0, 10, 0, "-2" }, Band { 11, 32, 22, "-1" }, Band { 33, 54, 44, "0" }, Band { 55, 76, 66, "1" },
           Band { 77, 98, 88, "2" }, Band { 99, 120, 110, "3" }, Band { 121, 127, 127, "3" } })
        for (int value = band.lowest; value <= band.highest; ++value)
        {
            EXPECT_EQ (Map::snapOctave (value), band.held) << value;
            EXPECT_EQ (Map::octaveText (value), band.text) << value;
        }

    // 65 lies in 55..76 and is held at 66; 40 lies in 33..54 and is held at 44.
    EXPECT_EQ (Map::snapOctave (65), 66);
    EXPECT_EQ (Map::octaveText (65), "1");
    EXPECT_EQ (Map::snapOctave (40), 44);
    EXPECT_EQ (Map::octaveText (40), "0");
    EXPECT_EQ (Map::snapOctave (110 + 22), 127); // a click up from 110
    EXPECT_EQ (Map::snapOctave (127 - 22), 110); // a click down from 127
    EXPECT_EQ (Map::snapOctave (-5), 0);
    EXPECT_EQ (Map::snapOctave (200), 127);

    // The list itself, indexed by the held value.
    const auto& texts = Map::octaveTexts();
    // The list has an entry for every value 0..127.
    ASSERT_EQ (texts.size(), 128);
    struct Range
    {
        int lowest;
        int highest;
        const char* text;
    };
    // The list is indexed by any value, not only held ones: each held value starts a run of 22
    // texts, e.g. 44..65 show 0, and 110..127 all show 3.
    for (const auto& range : { Range { 0, 21, "-2" }, Range { 22, 43, "-1" }, Range { 44, 65, "0" },
                               Range { 66, 87, "1" }, Range { 88, 109, "2" }, Range { 110, 127, "3" } })
        for (int value = range.lowest; value <= range.highest; ++value)
            EXPECT_EQ (texts[value], range.text) << value;

    // The octave style is the same at the bottom and top of the range.
    EXPECT_EQ (Map::textSliderStyle (SynthCC::octave, 0), (Map::TextSliderStyle { 0.4f, 22 }));
    EXPECT_EQ (Map::textSliderStyle (SynthCC::octave, 127), (Map::TextSliderStyle { 0.4f, 22 }));
}

TEST (SynthParameterMapTest, RateAndSpreadTexts)
{
    struct Range
    {
        int lowest;
        int highest;
        const char* text;
    };
    // Both lists show the plain number below 64 and a named band from 64 up.
    auto checkList = [] (const juce::StringArray& texts, std::initializer_list<Range> names)
    {
        ASSERT_EQ (texts.size(), 128);
        for (int value = 0; value < 64; ++value)
            EXPECT_EQ (texts[value], juce::String (value));
        for (const auto& range : names)
            for (int value = range.lowest; value <= range.highest; ++value)
                EXPECT_EQ (texts[value], range.text) << value;
    };

    // Rate bands are 8 values wide, e.g. 96..103 show RT*1.5.
    checkList (Map::rateTexts(), { { 64, 71, "RT/8" },
                                   { 72, 79, "RT/4" },
                                   { 80, 87, "RT/2" },
                                   { 88, 95, "ROOT" },
                                   { 96, 103, "RT*1.5" },
                                   { 104, 111, "RT*2" },
                                   { 112, 119, "RT*2.5" },
                                   { 120, 127, "RT*3" } });
    // Spread bands are 13 values wide except the last, 116..127, which has 12.
    checkList (Map::spreadTexts(), { { 64, 76, "MAJOR" },
                                     { 77, 89, "MINOR" },
                                     { 90, 102, "7TH" },
                                     { 103, 115, "MAJ 7TH" },
                                     { 116, 127, "MAJ OCT" } });
    EXPECT_EQ (Map::rateTexts()[100], "RT*1.5");
    EXPECT_EQ (Map::spreadTexts()[90], "7TH");

    // textListFor must return the very same list objects, compared by address, and an empty list
    // for a parameter without texts.
    EXPECT_EQ (&Map::textListFor (SynthCC::lfoRate), &Map::rateTexts());
    EXPECT_EQ (&Map::textListFor (SynthCC::spread), &Map::spreadTexts());
    EXPECT_EQ (&Map::textListFor (SynthCC::octave), &Map::octaveTexts());
    EXPECT_TRUE (Map::textListFor (SynthCC::filterCutoff).isEmpty());

    using Style = Map::TextSliderStyle;
    EXPECT_EQ (Map::textSliderStyle (SynthCC::lfoRate, 0), (Style { 0.4f, 1 }));
    EXPECT_EQ (Map::textSliderStyle (SynthCC::lfoRate, 63), (Style { 0.4f, 1 }));
    // The style switches at 64, where the named bands begin.
    EXPECT_EQ (Map::textSliderStyle (SynthCC::lfoRate, 64), (Style { 0.2f, 8 }));
    EXPECT_EQ (Map::textSliderStyle (SynthCC::lfoRate, 127), (Style { 0.2f, 8 }));
    EXPECT_EQ (Map::textSliderStyle (SynthCC::spread, 63), (Style { 0.4f, 1 }));
    EXPECT_EQ (Map::textSliderStyle (SynthCC::spread, 64), (Style { 0.2f, 13 }));
    EXPECT_EQ (Map::textSliderStyle (SynthCC::spread, 127), (Style { 0.2f, 13 }));
}

TEST (SynthParameterMapTest, SyncCodes)
{
    struct Case
    {
        bool lfo;
        bool delay;
        int code;
    };
    // The four codes pack the two sync flags: 20 neither, 50 LFO only, 80 delay only, 110 both.
    for (const auto& c :
         { Case { false, false, 20 }, Case { true, false, 50 }, Case { false, true, 80 }, Case { true, true, 110 } })
    {
        EXPECT_EQ (Map::packSync (c.lfo, c.delay), c.code);
        const auto flags = Map::unpackSync (c.code);
        ASSERT_TRUE (flags.has_value()) << c.code;
        EXPECT_EQ (flags->lfoSync, c.lfo) << c.code;
        EXPECT_EQ (flags->delaySync, c.delay) << c.code;
    }

    // Everything else, the 0 of a patch without a sync entry included, is ignored.
    for (int value = -1; value <= 128; ++value)
        if (value != 20 && value != 50 && value != 80 && value != 110)
            EXPECT_FALSE (Map::unpackSync (value).has_value()) << value;

    // Received 80, then the LFO page turns its sync on: the delay sync must stay on.
    const auto received = Map::unpackSync (80);
    // syncButtonText gives OFF for a flag that is off and AUTO for one that is on.
    EXPECT_EQ (Map::syncButtonText (received->lfoSync), "OFF");
    EXPECT_EQ (Map::syncButtonText (received->delaySync), "AUTO");
    EXPECT_EQ (Map::packSync (true, received->delaySync), 110);
}

TEST (SynthParameterMapTest, Switch)
{
    // Switches are sent as 0 or 127 and read as on from 64 up.
    EXPECT_EQ (Map::switchValue (false), 0);
    EXPECT_EQ (Map::switchValue (true), 127);
    EXPECT_FALSE (Map::switchIsOn (0));
    EXPECT_FALSE (Map::switchIsOn (63));
    EXPECT_TRUE (Map::switchIsOn (64));
    EXPECT_TRUE (Map::switchIsOn (127));
}
