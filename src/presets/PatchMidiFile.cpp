/*
 * Exports library patches and banks as single-track Standard MIDI Files, and reads such files back
 * into a SoundFileImport. A patch becomes its Control Changes spaced messageSpacingMs apart,
 * followed by soundChosen. A bank becomes, for each slot, its Control Changes and then a patch
 * write, with slots slotSpacingMs apart and bankWriteFinished last. read walks the reader's events
 * in order and keeps the latest Control Change values as the current sound. A patch write
 * snapshots that sound and a name into its slot, while dumps and name messages fill a slot's
 * values or name. Any slot message makes the file a bank; otherwise the Control Changes must form
 * a whole patch.
 */
#include "presets/PatchMidiFile.h"

#include "common/SoundName.h"
#include "common/Utf8Text.h"
#include "device/PeltoProtocol.h"
#include "presets/LocalPatchManager.h"
#include "presets/PresetTransfer.h"
#include "presets/StandardMidiFileReader.h"

#include <cstring>
#include <optional>

// Slot 3 of an exported bank starts at 3 * slotSpacingMs.
const int PatchMidiFile::slotSpacingMs = PresetTransfer::defaultAnswerTimeoutMs;

namespace
{
constexpr int fileChannel = 1;

juce::MidiMessage at (juce::MidiMessage message, int ms)
{
    message.setTimeStamp (ms);
    return message;
}

juce::MidiMessageSequence startTrack (const juce::String& name)
{
    juce::MidiMessageSequence track;
    // Meta event type 3 is the track name; read takes the first one back as the sound's or bank's
    // name.
    track.addEvent (at (juce::MidiMessage::textMetaEvent (3, SoundFileImport::printableName (name)), 0));
    track.addEvent (at (juce::MidiMessage::tempoMetaEvent (PatchMidiFile::microsecondsPerQuarterNote), 0));
    return track;
}

// The 32 Control Changes of a library patch from `start`; returns the time after them.
int addPatch (juce::MidiMessageSequence& track, const LocalPatchManager& library, int bank, int patch, int start)
{
    const auto values = library.getPatchValues (bank, patch);
    int time = start;
    // Time advances after each message, so the returned value is start plus the count of values
    // times messageSpacingMs, one step past the last Control Change.
    for (size_t i = 0; i < values.size(); ++i, time += PatchMidiFile::messageSpacingMs)
        track.addEvent (
            at (PeltoProtocol::withChannel (
                    PeltoProtocol::controlChange (PatchParameters::patchParameterList[i], values[i]), fileChannel),
                time));
    return time;
}

juce::MidiFile fileOf (const juce::MidiMessageSequence& track)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote (PatchMidiFile::ticksPerQuarterNote);
    file.addTrack (track);
    return file;
}

juce::String slotText (int slot) { return "slot " + juce::String (slot); }

// What the file says about one slot of a bank.
struct SlotSeen
{
    std::optional<PatchContent::ValueArray> values;
    std::optional<juce::String> name;
};

constexpr juce::uint8 trackNameMeta = 3;

// The track's name by the name rule: decoded from at most the bytes the longest
// name can take, so a name of a megabyte costs no more than a short one.
juce::String nameFromText (const StandardMidiFileReader::Event& event)
{
    constexpr size_t longestName = SoundName::maxLength * 4; // characters of up to 4 UTF-8 bytes
    return SoundName::cut (Utf8Text::decode (event.bytes, juce::jmin ((size_t)event.size, longestName)));
}

// A name in a patch write or a patch name message: bytes up to the first zero
// byte, at most the longest name; 0..127, as the reader checked.
juce::String nameFromBytes (const std::vector<juce::uint8>& payload, size_t from)
{
    size_t end = from;
    while (end < payload.size() && payload[end] != 0 && end - from < (size_t)SoundName::maxLength)
        ++end;
    return juce::String (reinterpret_cast<const char*> (payload.data() + from), end - from);
}

bool isPrintableName (const juce::String& name) { return SoundFileImport::firstUnprintable (name).isEmpty(); }

juce::String unprintable (const juce::String& name, const juce::String& where)
{
    return "the name of " + where + " holds the character " + SoundFileImport::firstUnprintable (name) +
           ", outside printable ASCII";
}

} // namespace

juce::MidiFile PatchMidiFile::exportPatch (const LocalPatchManager& library, int bank, int patch)
{
    auto track = startTrack (library.getPatchName (bank, patch));
    const int end = addPatch (track, library, bank, patch, 0);
    // soundChosen follows one spacing after the last Control Change.
    track.addEvent (at (PeltoProtocol::soundChosen(), end));
    return fileOf (track);
}

juce::MidiFile PatchMidiFile::exportBank (const LocalPatchManager& library, int bank)
{
    auto track = startTrack (library.getBankName (bank));
    for (int slot = 0; slot < PeltoProtocol::slotCount; ++slot)
    {
        // Each slot's Control Changes start at slot * slotSpacingMs, and its patch write sits at
        // the time addPatch returns, right after them.
        const int written = addPatch (track, library, bank, slot, slot * slotSpacingMs);
        // Names leave as the program sends them to a synth: printable ASCII, at most 16 characters.
        track.addEvent (
            at (PeltoProtocol::patchWriteMessage (slot, PresetTransfer::deviceName (library.getPatchName (bank, slot))),
                written));
    }
    // The bank's end mark sits where a seventeenth slot would start.
    track.addEvent (at (PeltoProtocol::bankWriteFinished(), PeltoProtocol::slotCount * slotSpacingMs));
    return fileOf (track);
}

juce::MemoryBlock PatchMidiFile::toBytes (const juce::MidiFile& file)
{
    juce::MemoryOutputStream out;
    // Type 0: the file's one track holds every event.
    file.writeTo (out, 0);
    return out.getMemoryBlock();
}

bool PatchMidiFile::write (const juce::File& target, const juce::MidiFile& file)
{
    const auto bytes = toBytes (file);
    return target.replaceWithData (bytes.getData(), bytes.getSize());
}

SoundFileImport PatchMidiFile::read (const void* data, size_t size, const juce::String& fallbackName)
{
    if (size == 0)
        return SoundFileImport::refuse ("the file is empty");
    if ((juce::int64)size > SoundFileImport::maxFileSize)
        return SoundFileImport::refuse ("the file is over 1 MB, too big for a patch or bank");

    const auto file = StandardMidiFileReader::read (data, size);
    if (file.problem.isNotEmpty())
        return SoundFileImport::refuse (file.problem);

    // Where each Control Change goes in a patch (-1: not a sound's), looked up once per number, not per event.
    std::array<int, 128> positions {};
    for (int controller = 0; controller < 128; ++controller)
        positions[(size_t)controller] = PatchParameters::positionOf (controller);

    std::optional<juce::String> trackName;
    // The latest value of each parameter seen so far. Neither this array nor controlled is reset
    // after a patch write, so a later slot needs only the Control Changes that differ from the
    // slot before.
    PatchContent::ValueArray sound {};
    std::array<bool, PatchParameters::count> controlled {};
    // Each slot's values and name are gathered separately, from whichever messages supply them.
    std::array<SlotSeen, PeltoProtocol::slotCount> slots;
    bool anySlot = false;

    for (const auto& event : file.events)
    {
        if (event.status == 0xFF && event.metaType == trackNameMeta)
        {
            // Only the first track name counts.
            if (!trackName)
                trackName = nameFromText (event);
            continue;
        }

        // The reader has checked that data bytes are 0..127.
        if ((event.status & 0xF0) == 0xB0)
        {
            // Indexing is within bounds because the reader keeps data1 in 0..127.
            const int position = positions[event.data1];
            if (position < 0)
                continue;
            sound[(size_t)position] = event.data2;
            controlled[(size_t)position] = true;
            continue;
        }

        if (event.status != 0xF0)
            continue;
        // The event is rebuilt as a MidiMessage so PeltoProtocol::parse applies; a message it does
        // not recognise is skipped like any other event.
        const auto parsed = PeltoProtocol::parse (juce::MidiMessage::createSysExMessage (event.bytes, (int)event.size));
        if (!parsed)
            continue;

        // A patch write carries its code first and the slot second; dumps and name messages carry
        // the slot first.
        const int slot = parsed->payloadByte (parsed->command == PeltoProtocol::patchWrite ? 1 : 0);

        // A patch write with a different code matches none of the branches and is ignored.
        if (parsed->command == PeltoProtocol::patchWrite && parsed->payloadByte (0) == PeltoProtocol::patchWriteCode)
        {
            // A slot outside 0..15 refuses the whole file rather than being skipped.
            if (slot < 0 || slot >= PeltoProtocol::slotCount)
                return SoundFileImport::refuse ("a patch write names slot " + juce::String (slot) + ", outside 0..15");
            // Each parameter must have been set by some earlier Control Change, possibly one sent
            // for an earlier slot.
            for (int i = 0; i < PatchParameters::count; ++i)
                if (!controlled[(size_t)i])
                    return SoundFileImport::refuse (
                        "the patch write of " + slotText (slot) + " comes before Control Change " +
                        juce::String (PatchParameters::patchParameterList[(size_t)i]) + " of its sound");
            // Sets both values and name, replacing what earlier messages gave this slot. The name
            // starts at payload byte 2, after the code and the slot.
            slots[(size_t)slot] = { sound, nameFromBytes (parsed->payload, 2) };
            anySlot = true;
        }
        else if (parsed->command == PeltoProtocol::patchDump)
        {
            if (slot < 0 || slot >= PeltoProtocol::slotCount)
                return SoundFileImport::refuse ("a patch dump names slot " + juce::String (slot) + ", outside 0..15");
            // The payload is the slot and then the values: 20 payload bytes give 19 values and are
            // refused.
            if ((int)parsed->payload.size() - 1 < PatchParameters::count)
                return SoundFileImport::refuse ("the patch dump of " + slotText (slot) + " is cut short (" +
                                                juce::String ((int)parsed->payload.size() - 1) + " of 32 values)");
            PatchContent::ValueArray values {};
            for (size_t i = 0; i < values.size(); ++i)
                values[i] = parsed->payload[i + 1];
            slots[(size_t)slot].values = values;
            anySlot = true;
        }
        else if (parsed->command == PeltoProtocol::patchName)
        {
            if (slot < 0 || slot >= PeltoProtocol::slotCount)
                return SoundFileImport::refuse ("a patch name names slot " + juce::String (slot) + ", outside 0..15");
            // The name starts right after the slot byte.
            slots[(size_t)slot].name = nameFromBytes (parsed->payload, 1);
            anySlot = true;
        }
    }

    // Without a track name, the name comes from fallbackName.
    const auto soundName = trackName ? *trackName : SoundFileImport::printableName (fallbackName);
    if (!isPrintableName (soundName))
        return SoundFileImport::refuse (unprintable (soundName, "the track"));

    if (anySlot)
    {
        BankContent bank { soundName, {} };
        juce::StringArray missing;
        for (int s = 0; s < PeltoProtocol::slotCount; ++s)
        {
            const auto& seen = slots[(size_t)s];
            // A slot needs both values and a name, from a patch write or from a dump and a name
            // message in either order.
            if (!seen.values || !seen.name)
            {
                missing.add (juce::String (s));
                continue;
            }
            if (!isPrintableName (*seen.name))
                return SoundFileImport::refuse (unprintable (*seen.name, slotText (s)));
            bank.patches.push_back ({ *seen.name, *seen.values, {} }); // a MIDI file carries no marks
        }
        // If slots 3 and 9 are absent, this reads "the file holds 14 of the 16 patches of a bank
        // (missing: slots 3, 9)".
        if (!missing.isEmpty())
            return SoundFileImport::refuse (
                "the file holds " + juce::String (bank.patches.size()) + " of the 16 patches of a bank (missing: " +
                (missing.size() == 1 ? "slot " : "slots ") + missing.joinIntoString (", ") + ")");
        return SoundFileImport::ofBank (std::move (bank));
    }

    // Reached only with no slot messages, so the Control Changes alone must set every parameter.
    const auto numControlled = (int)std::count (controlled.begin(), controlled.end(), true);
    if (numControlled == 0)
        return SoundFileImport::refuse ("the file holds no usable messages: neither the Control Changes of a "
                                        "patch nor the patch writes or dumps of a bank");
    if (numControlled < PatchParameters::count)
        return SoundFileImport::refuse ("the file holds " + juce::String (numControlled) +
                                        " of the 32 Control Changes of a patch");
    // Each value is the last one the file gave for its controller.
    return SoundFileImport::ofPatch ({ soundName, sound, {} });
}
