#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>
#include <optional>

// The one table of what a Pelto synth holds: every Control Change it knows,
// by number and name, with its range, choice zones, patch position and
// default, and the codecs that turn control settings into values and back.

// The 32 Control Changes that make up a synth sound, in the one order used by
// patch dumps, the synth model, the library file and the preset page.
namespace PatchParameters
{
constexpr int count = 32;

constexpr std::array<int, count> patchParameterList { 16, 18, 30, 20, 36, 37, 35, 34, 12, 19, 31, 13, 39, 38, 14, 15,
                                                      17, 26, 29, 22, 25, 32, 27, 28, 23, 24, 40, 41, 5,  33, 86, 42 };

// The sound of a patch named "INIT" in a freshly made library.
constexpr std::array<int, count> initialPatchValues { 0, 0, 65, 0, 0, 0, 0, 127, 0, 0,   63, 0, 0, 0, 0, 0,
                                                      0, 2, 1,  3, 2, 0, 0, 127, 0, 127, 66, 0, 0, 0, 0, 0 };

// Position of a Control Change in the list, or -1 when it is not a patch parameter.
constexpr int positionOf (int controller)
{
    for (int i = 0; i < count; ++i)
        if (patchParameterList[(std::size_t)i] == controller)
            return i;
    return -1;
}
} // namespace PatchParameters

// The Control Change numbers of the synth, by what they do.
namespace SynthCC
{
constexpr int modulationWheel = 1;
constexpr int glide = 5;
constexpr int volume = 7;
constexpr int distortion = 12;
constexpr int delayLevel = 13;
constexpr int delayTime = 14;
constexpr int delayFeedback = 15;
constexpr int osc1Wave = 16;
constexpr int osc2Wave = 17;
constexpr int oscMix = 18;
constexpr int fmAmount = 19;
constexpr int spread = 20;
constexpr int fegAttack = 22;
constexpr int fegDecay = 23;
constexpr int fegSustain = 24;
constexpr int fegRelease = 25;
constexpr int aegAttack = 26;
constexpr int aegDecay = 27;
constexpr int aegSustain = 28;
constexpr int aegRelease = 29;
constexpr int detune = 30; // also the noise filter while oscillator 2 plays noise
constexpr int fineTune = 31;
constexpr int fegInvert = 32;
constexpr int filterMorph = 33;
constexpr int filterCutoff = 34;
constexpr int filterResonance = 35;
constexpr int lfoRate = 36;
constexpr int lfoDepth = 37;
constexpr int lfoDestination = 38;
constexpr int lfoShape = 39;
constexpr int octave = 40;
constexpr int scale = 41;
constexpr int modWheelAssign = 42;
constexpr int sustainPedal = 64;
constexpr int liveChannel = 85;
constexpr int sync = 86; // LFO sync and delay sync packed into one value
} // namespace SynthCC

// Choice indices, in the order of each parameter's choice list.
struct Osc1Wave
{
    enum : int
    {
        sine,
        triangle,
        saw,
        pulse
    };
};
struct Osc2Wave
{
    enum : int
    {
        sine,
        triangle,
        saw,
        square,
        noise
    };
};
struct LfoWave
{
    enum : int
    {
        sine,
        triangle,
        saw,
        square
    };
};
struct LfoDestination
{
    enum : int
    {
        amp,
        frequency,
        cutoff,
        fm,
        mix,
        pulseWidth
    };
};
struct KeyboardScale
{
    enum : int
    {
        major,
        minor,
        diminished,
        augmented,
        blues
    };
};
struct ModWheelTarget
{
    enum : int
    {
        cutoff,
        resonance,
        mix,
        rate,
        depth,
        fm,
        spread,
        delay
    };
};

enum class ParameterKind
{
    continuous,  // the control value goes out and comes back unchanged
    onOffSwitch, // 0 / 127 out, 64 or more reads as on
    choice,      // one value out per choice, zones of values back in
    steppedText, // like continuous, shown through a 128-entry text list
    mapped,      // a formula out, its inverse back in
    packed       // two on/off settings in one value
};

// One choice of a choice parameter: the value the editor sends for it, and the
// zone of received values that selects it. The sent value lies in its own zone.
struct ParameterChoice
{
    const char* name;
    int sentValue;
    int lowest;
    int highest;

    constexpr bool holds (int value) const { return value >= lowest && value <= highest; }
};

// A read-only view of a fixed table.
template <typename Item> struct TableView
{
    const Item* first = nullptr;
    int count = 0;

    constexpr const Item* begin() const { return first; }
    constexpr const Item* end() const { return first + count; }
    constexpr int size() const { return count; }
    constexpr bool isEmpty() const { return count == 0; }
    constexpr const Item& operator[] (int index) const { return first[index]; }
};

struct SynthParameter
{
    int controller;
    const char* label;
    ParameterKind kind;
    TableView<ParameterChoice> choices {};
    int defaultValue = 0; // what the synth holds before it says otherwise; a patch parameter's is its "INIT" value

    bool isPatchParameter() const { return patchPosition() >= 0; }
    int patchPosition() const;            // place in the patch parameter list, or -1
    std::optional<int> initValue() const; // value in an "INIT" patch, none when not in a patch
};

namespace SynthParameterMap
{
// Every parameter the program knows, in controller order, the LIVE page's
// performance controllers (modulation wheel, sustain, live channel) among them.
TableView<SynthParameter> all();
const SynthParameter* find (int controller);

// A parameter as the user reads it ("CUTOFF"), and one change of it ("CUTOFF 52 -> 60").
juce::String displayName (int controller);
juce::String describeChange (int controller, int from, int to);

// Control Change numbers run 0..127 and values 0..127.
constexpr int controllerCount = 128;
constexpr bool isController (int controller) { return controller >= 0 && controller < controllerCount; }
constexpr bool isDataByte (int value) { return value >= 0 && value <= 127; }

// What the program assumes a parameter holds before the synth said (0 for numbers it does not know).
int defaultValue (int controller);

// The LIVE page's eight knobs: each turns one parameter, or another while the
// synth's page switch (or PAGE 2) shows its second set.
struct LiveKnob
{
    const char* primaryName;
    int primaryController;
    const char* secondaryName;
    int secondaryController;
};
constexpr int liveKnobCount = 8;
const std::array<LiveKnob, liveKnobCount>& liveKnobs();

// The modulation wheel's destination (CC 42) as the LIVE page's ASSIGN control
// shows it: value / 16, halves rounded up, held to the eight destinations.
int modWheelTargetIndex (int value);

// Choice parameters (16, 17, 38, 39, 41, 42). A received value outside every
// zone, or outside 0 to 127, gives no choice and must change nothing.
std::optional<int> decodeChoice (int controller, int value);
int encodeChoice (int controller, int index); // -1 when there is no such choice
juce::String choiceName (int controller, int index);
juce::StringArray choiceNames (int controller);

// The synth asks for the volume the editor holds by sending volume 0.
constexpr int volumeRequestValue = 0;
constexpr int volumeStart = 56;

// Switches (CC 32).
constexpr int switchValue (bool on) { return on ? 127 : 0; }
constexpr bool switchIsOn (int value) { return value >= 64; }

// Oscillator 1's pulse (CC 16): the width dial runs from 77 to 127 and sends
// 204 - width; a received pulse value sets the width back, held to the dial's range.
constexpr int pulseWidthMin = 77;
constexpr int pulseWidthMax = 127;
constexpr int pulseWidthStart = 127;
int pulseWidthToValue (double width);
int valueToPulseWidth (int value);
int osc1WaveValue (int wave, double pulseWidth); // what choosing a wave (Osc1Wave) sends

// Fine tune (CC 31): shown as -50 to +50.
constexpr int fineTuneMin = -50;
constexpr int fineTuneMax = 50;
int fineTuneToValue (double fine);
int valueToFineTune (int value);

// LFO shape (CC 39): four waves (LfoWave), each plain or inverted.
struct LfoShape
{
    int wave;
    bool inverted;
};
int lfoShapeValue (int wave, bool inverted);
std::optional<LfoShape> decodeLfoShape (int value);

// Octave (CC 40): a slider with interval 22 holds only 0, 22, 44, 66, 88, 110 and 127.
constexpr int octaveInterval = 22;
int snapOctave (double value);
juce::String octaveText (int value); // what the OCTAVE control shows after receiving value

// The 128-entry text lists of the stepped-text parameters, indexed by value.
const juce::StringArray& rateTexts();                  // CC 36
const juce::StringArray& spreadTexts();                // CC 20
const juce::StringArray& octaveTexts();                // CC 40, read at the snapped value
const juce::StringArray& textListFor (int controller); // empty for other parameters

// How a text slider draws and steps at a value: small names need a smaller
// font, and one click jumps a whole name.
struct TextSliderStyle
{
    float fontProportion;
    int clickStep;

    bool operator== (const TextSliderStyle& other) const
    {
        return fontProportion == other.fontProportion && clickStep == other.clickStep;
    }
};
TextSliderStyle textSliderStyle (int controller, int value);

// Sync (CC 86): 20 + 30 x LFO sync + 60 x delay sync. Only the four codes are understood.
struct SyncFlags
{
    bool lfoSync;
    bool delaySync;
};
int packSync (bool lfoSync, bool delaySync);
std::optional<SyncFlags> unpackSync (int value);
juce::String syncButtonText (bool on); // "AUTO" or "OFF"
} // namespace SynthParameterMap
