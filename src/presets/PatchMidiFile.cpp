#include "presets/PatchMidiFile.h"

#include "device/PeltoProtocol.h"
#include "presets/LocalPatchManager.h"
#include "presets/PresetTransfer.h"

#include <cstring>
#include <optional>

const int PatchMidiFile::slotSpacingMs = PresetTransfer::answerTimeoutMs;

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
    track.addEvent (at (juce::MidiMessage::textMetaEvent (3, SoundFileImport::printableName (name)), 0));
    track.addEvent (at (juce::MidiMessage::tempoMetaEvent (PatchMidiFile::microsecondsPerQuarterNote), 0));
    return track;
}

// The 32 Control Changes of a library patch from `start`; returns the time after them.
int addPatch (juce::MidiMessageSequence& track, const LocalPatchManager& library, int bank, int patch, int start)
{
    const auto values = library.getPatchValues (bank, patch);
    int time = start;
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

juce::String nameFromBytes (const std::vector<juce::uint8>& payload, size_t from)
{
    juce::String name;
    for (size_t i = from; i < payload.size() && payload[i] != 0; ++i)
        name += juce::String::charToString ((juce::juce_wchar)payload[i]);
    return name;
}

bool isPrintableName (const juce::String& name) { return SoundFileImport::firstUnprintable (name).isEmpty(); }

juce::String unprintable (const juce::String& name, const juce::String& where)
{
    return "the name of " + where + " holds the character " + SoundFileImport::firstUnprintable (name) +
           ", outside printable ASCII";
}

// JUCE's MidiFile reader trusts the bytes of a track (it asserts on a data byte
// with no status before it, and reads on past an event's end), so a file from
// outside is walked here first and refused unless every chunk and every event
// is whole and well-formed. An empty text when it is.
class TrackWalker
{
public:
    TrackWalker (const juce::uint8* d, size_t n)
        : data (d)
        , size (n)
    {
    }

    juce::String problem()
    {
        if (size < 14 || std::memcmp (data, "MThd", 4) != 0 || readBigEndian (4) < 6)
            return "not a Standard MIDI File, or one cut short";
        const auto headerSize = readBigEndian (4);
        const auto tracks = (int)((data[10] << 8) | data[11]);
        if (headerSize > size - 8)
            return "the Standard MIDI File is cut short";
        position = 8 + headerSize;

        for (int t = 0; t < tracks; ++t)
        {
            if (size - position < 8)
                return "the Standard MIDI File is cut short (track " + juce::String (t) + " is missing)";
            const bool isTrack = std::memcmp (data + position, "MTrk", 4) == 0;
            const auto length = readBigEndian (position + 4);
            position += 8;
            if (length > size - position)
                return "the Standard MIDI File is cut short (in track " + juce::String (t) + ")";
            if (isTrack)
                if (auto bad = trackProblem (position, position + length); bad.isNotEmpty())
                    return "track " + juce::String (t) + " of the Standard MIDI File " + bad;
            position += length;
        }
        if (position != size)
            return "the Standard MIDI File has bytes after its last track";
        return {};
    }

private:
    size_t readBigEndian (size_t at) const
    {
        return ((size_t)data[at] << 24) | ((size_t)data[at + 1] << 16) | ((size_t)data[at + 2] << 8) | data[at + 3];
    }

    // A variable-length number of at most four bytes, ending before `end`.
    bool readLength (size_t& at, size_t end, size_t& value) const
    {
        value = 0;
        for (int i = 0; i < 4; ++i)
        {
            if (at >= end)
                return false;
            const auto byte = data[at++];
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                return true;
        }
        return false;
    }

    bool isWholeSysEx (size_t at, size_t length) const
    {
        if (length == 0 || data[at + length - 1] != 0xF7)
            return false;
        for (size_t i = 0; i + 1 < length; ++i)
            if (data[at + i] >= 0x80)
                return false;
        return true;
    }

    juce::String trackProblem (size_t at, size_t end) const
    {
        int runningStatus = 0;
        while (at < end)
        {
            size_t delta = 0;
            if (!readLength (at, end, delta) || at >= end)
                return "is cut short";

            int status = data[at];
            if (status >= 0x80)
                ++at;
            else if (runningStatus == 0)
                return "holds a data byte without a status byte";
            else
                status = runningStatus;

            if (status == 0xFF || status == 0xF0)
            {
                if (status == 0xFF && at++ >= end)
                    return "is cut short";
                size_t length = 0;
                if (!readLength (at, end, length) || length > end - at)
                    return "is cut short";
                // JUCE finds a System Exclusive message's end by its 0xF7, not by its length.
                if (status == 0xF0 && !isWholeSysEx (at, length))
                    return "holds a System Exclusive message that is not whole";
                at += length;
                continue;
            }
            if (status > 0xF0)
                return "holds a system message that this program does not read";

            runningStatus = status;
            const size_t dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2;
            if (dataBytes > end - at)
                return "is cut short";
            for (size_t i = 0; i < dataBytes; ++i)
                if (data[at + i] >= 0x80)
                    return "holds a value outside 0..127";
            at += dataBytes;
        }
        return {};
    }

    const juce::uint8* data;
    size_t size;
    size_t position = 0;
};
} // namespace

juce::MidiFile PatchMidiFile::exportPatch (const LocalPatchManager& library, int bank, int patch)
{
    auto track = startTrack (library.getPatchName (bank, patch));
    const int end = addPatch (track, library, bank, patch, 0);
    track.addEvent (at (PeltoProtocol::soundChosen(), end));
    return fileOf (track);
}

juce::MidiFile PatchMidiFile::exportBank (const LocalPatchManager& library, int bank)
{
    auto track = startTrack (library.getBankName (bank));
    for (int slot = 0; slot < PeltoProtocol::slotCount; ++slot)
    {
        const int written = addPatch (track, library, bank, slot, slot * slotSpacingMs);
        // Names leave as the program sends them to a synth: printable ASCII, at most 16 characters.
        track.addEvent (
            at (PeltoProtocol::patchWriteMessage (slot, PresetTransfer::deviceName (library.getPatchName (bank, slot))),
                written));
    }
    track.addEvent (at (PeltoProtocol::bankWriteFinished(), PeltoProtocol::slotCount * slotSpacingMs));
    return fileOf (track);
}

juce::MemoryBlock PatchMidiFile::toBytes (const juce::MidiFile& file)
{
    juce::MemoryOutputStream out;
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

    if (const auto problem = TrackWalker (static_cast<const juce::uint8*> (data), size).problem(); problem.isNotEmpty())
        return SoundFileImport::refuse (problem);

    juce::MemoryInputStream in (data, size, false);
    juce::MidiFile file;
    if (!file.readFrom (in, false))
        return SoundFileImport::refuse ("not a Standard MIDI File, or one cut short");

    juce::MidiMessageSequence all;
    for (int t = 0; t < file.getNumTracks(); ++t)
        all.addSequence (*file.getTrack (t), 0);
    all.sort();

    std::optional<juce::String> trackName;
    PatchContent::ValueArray sound {};
    std::array<bool, PatchParameters::count> controlled {};
    std::array<SlotSeen, PeltoProtocol::slotCount> slots;
    bool anySlot = false;

    for (const auto* event : all)
    {
        const auto& message = event->message;

        if (message.isTrackNameEvent())
        {
            if (!trackName)
                trackName = message.getTextFromTextMetaEvent();
            continue;
        }

        if (message.isController())
        {
            const int position = PatchParameters::positionOf (message.getControllerNumber());
            if (position < 0)
                continue;
            const int value = message.getControllerValue();
            if (value > 127)
                return SoundFileImport::refuse ("value " + juce::String (value) + " of Control Change " +
                                                juce::String (message.getControllerNumber()) + " is outside 0..127");
            sound[(size_t)position] = (juce::uint16)value;
            controlled[(size_t)position] = true;
            continue;
        }

        const auto parsed = PeltoProtocol::parse (message);
        if (!parsed)
            continue;

        for (auto byte : parsed->payload)
            if (byte > 127)
                return SoundFileImport::refuse ("a System Exclusive message holds the byte " + juce::String (byte) +
                                                ", outside 0..127");

        const int slot = parsed->payloadByte (parsed->command == PeltoProtocol::patchWrite ? 1 : 0);

        if (parsed->command == PeltoProtocol::patchWrite && parsed->payloadByte (0) == PeltoProtocol::patchWriteCode)
        {
            if (slot < 0 || slot >= PeltoProtocol::slotCount)
                return SoundFileImport::refuse ("a patch write names slot " + juce::String (slot) + ", outside 0..15");
            for (int i = 0; i < PatchParameters::count; ++i)
                if (!controlled[(size_t)i])
                    return SoundFileImport::refuse (
                        "the patch write of " + slotText (slot) + " comes before Control Change " +
                        juce::String (PatchParameters::patchParameterList[(size_t)i]) + " of its sound");
            slots[(size_t)slot] = { sound, nameFromBytes (parsed->payload, 2) };
            anySlot = true;
        }
        else if (parsed->command == PeltoProtocol::patchDump)
        {
            if (slot < 0 || slot >= PeltoProtocol::slotCount)
                return SoundFileImport::refuse ("a patch dump names slot " + juce::String (slot) + ", outside 0..15");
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
            slots[(size_t)slot].name = nameFromBytes (parsed->payload, 1);
            anySlot = true;
        }
    }

    const auto soundName = trackName ? *trackName : SoundFileImport::printableName (fallbackName.substring (0, 64));
    if (!isPrintableName (soundName))
        return SoundFileImport::refuse (unprintable (soundName, "the track"));

    if (anySlot)
    {
        BankContent bank { soundName, {} };
        juce::StringArray missing;
        for (int s = 0; s < PeltoProtocol::slotCount; ++s)
        {
            const auto& seen = slots[(size_t)s];
            if (!seen.values || !seen.name)
            {
                missing.add (juce::String (s));
                continue;
            }
            if (!isPrintableName (*seen.name))
                return SoundFileImport::refuse (unprintable (*seen.name, slotText (s)));
            bank.patches.push_back ({ *seen.name, *seen.values });
        }
        if (!missing.isEmpty())
            return SoundFileImport::refuse (
                "the file holds " + juce::String (bank.patches.size()) + " of the 16 patches of a bank (missing: " +
                (missing.size() == 1 ? "slot " : "slots ") + missing.joinIntoString (", ") + ")");
        return SoundFileImport::ofBank (std::move (bank));
    }

    const auto numControlled = (int)std::count (controlled.begin(), controlled.end(), true);
    if (numControlled == 0)
        return SoundFileImport::refuse ("the file holds no usable messages: neither the Control Changes of a "
                                        "patch nor the patch writes or dumps of a bank");
    if (numControlled < PatchParameters::count)
        return SoundFileImport::refuse ("the file holds " + juce::String (numControlled) +
                                        " of the 32 Control Changes of a patch");
    return SoundFileImport::ofPatch ({ soundName, sound });
}
