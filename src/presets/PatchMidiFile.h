#pragma once

#include "presets/SoundFileImport.h"

#include <juce_audio_basics/juce_audio_basics.h>

class LocalPatchManager;

// Sounds as a Standard MIDI File that any sequencer can play into a synth: the
// messages that put the sound (or the bank) on the synth, in the order the
// program itself sends them, on MIDI channel 1 (the synth's own default).
//
// A patch: its 32 Control Changes in patchParameterList order, then the
// "sound chosen" command the PRESET page sends after a sound. A bank: for each
// slot 0..15 its 32 Control Changes and the patch write that stores them under
// the patch's name, then the "bank write finished" command. The name of the
// patch or bank is the track's name.
//
// One tick is one millisecond. Messages of one slot are a millisecond apart
// (about what a 3-byte message takes on a MIDI cable anyway); slots are
// slotSpacingMs apart, because a sequencer cannot wait for the synth's
// acknowledgement as the program does. The program gives a synth up to
// PresetTransfer::defaultAnswerTimeoutMs to acknowledge a patch write, the slowest
// pace it accepts of a synth, so the file leaves exactly that long: a synth
// still storing one slot never misses the next one's Control Changes. A bank
// file therefore plays for about 48 seconds.
//
// Reading takes what such a file holds, or what a sequencer recorded of the
// synth's own dump (its patch dumps and names, as it answers Program Changes).
class PatchMidiFile final
{
public:
    static constexpr int ticksPerQuarterNote = 500;
    static constexpr int microsecondsPerQuarterNote = 500000; // 500 ticks of 1 ms
    static constexpr int messageSpacingMs = 1;
    static const int slotSpacingMs;

    static juce::MidiFile exportPatch (const LocalPatchManager& library, int bank, int patch);
    static juce::MidiFile exportBank (const LocalPatchManager& library, int bank);

    static juce::MemoryBlock toBytes (const juce::MidiFile& file);
    static bool write (const juce::File& target, const juce::MidiFile& file);

    // fallbackName names the sound when the file has no track name (the program
    // passes the file's name).
    static SoundFileImport read (const void* data, size_t size, const juce::String& fallbackName);
};
