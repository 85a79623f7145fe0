/*
 * Builds and reads Pelto System Exclusive messages and checks raw MIDI bytes. Outgoing messages go
 * through synthMessage, which puts the manufacturer and model ahead of the command and payload and
 * masks both to 7 bits. Channel messages are built on nibble 0 and get their channel later from
 * withChannel. Incoming messages pass hasSynthHeader and are split by parse into a DeviceSysEx.
 * The read functions check its command and return nothing on a mismatch or on too short a payload.
 * isWellFormed uses fixedLength to refuse byte sequences with a status byte where a data byte
 * belongs.
 */
#include "device/PeltoProtocol.h"

#include "common/SoundName.h"
#include "common/VersionNumber.h"

namespace PeltoProtocol
{
namespace
{
// The first element is the command and the rest the payload: {deviceCommand, 0x08, 0x5E} becomes
// F0 00 2B 45 64 06 08 5E F7, as createSysExMessage adds the F0 and F7.
juce::MidiMessage sysEx (std::initializer_list<int> commandAndPayload)
{
    std::vector<juce::uint8> payload;
    for (auto byte : commandAndPayload)
        payload.push_back ((juce::uint8)byte);
    return synthMessage (payload[0], { payload.begin() + 1, payload.end() });
}

// Status bytes 0x80 to 0xEF carry a channel in their low nibble; system messages from 0xF0 up do
// not.
bool isChannelStatus (int status) { return status >= 0x80 && status < 0xF0; }
} // namespace

juce::MidiMessage synthMessage (juce::uint8 command, const std::vector<juce::uint8>& payload)
{
    std::vector<juce::uint8> data (std::begin (manufacturer), std::end (manufacturer));
    data.push_back (modelSynth);
    // Masking to 7 bits keeps every framed byte a data byte: a payload value of 0x85 goes out as
    // 0x05.
    data.push_back ((juce::uint8) (command & 0x7F));
    for (auto byte : payload)
        data.push_back ((juce::uint8) (byte & 0x7F));
    return juce::MidiMessage::createSysExMessage (data.data(), (int)data.size());
}

juce::MidiMessage handshakeRequest() { return sysEx ({ handshake, handshakeRequestCode }); }
juce::MidiMessage deviceDataRequest() { return sysEx ({ handshake, deviceDataRequestCode }); }
juce::MidiMessage deviceCommandMessage (int a, int b) { return sysEx ({ deviceCommand, a, b }); }
juce::MidiMessage tabSelected() { return deviceCommandMessage (0x08, 0x5E); }
juce::MidiMessage soundChosen() { return deviceCommandMessage (0x06, 0x20); }
juce::MidiMessage singleWriteAcknowledged() { return deviceCommandMessage (0x08, 0x20); }
juce::MidiMessage bankWriteFinished() { return deviceCommandMessage (0x08, 0x64); }
juce::MidiMessage patchNumberMessage (int patch) { return sysEx ({ patchNumber, patch }); }
juce::MidiMessage setChannel (int channel) { return sysEx ({ midiChannel, channel }); }

juce::MidiMessage patchWriteMessage (int slot, const juce::String& name)
{
    // Built by hand, with the write sub-command and the slot ahead of 16 name bytes; a shorter
    // name is padded with zero bytes, and a longer one is cut after 16 characters.
    std::vector<juce::uint8> data { manufacturer[0],
                                    manufacturer[1],
                                    manufacturer[2],
                                    modelSynth,
                                    patchWrite,
                                    patchWriteCode,
                                    (juce::uint8) (slot & 0x7F) };
    // The device takes 16 bytes of name, one per character; the low eight bits
    // of each character code are what it stores. Bytes above 0x7F would break
    // the System Exclusive frame, so they lose their top bit.
    for (int i = 0; i < 16; ++i)
        data.push_back (i < name.length() ? (juce::uint8) (((juce::uint32)name[i] & 0xFF) & 0x7F) : 0);
    return juce::MidiMessage::createSysExMessage (data.data(), (int)data.size());
}

juce::MidiMessage controlChange (int controller, int value)
{
    // Status 0xB0 is channel nibble 0 until withChannel replaces it; controller and value are
    // masked, so 130 is sent as 2.
    return juce::MidiMessage (0xB0, controller & 0x7F, value & 0x7F);
}

juce::MidiMessage programChange (int program) { return juce::MidiMessage (0xC0, program & 0x7F); }

juce::MidiMessage withChannel (const juce::MidiMessage& message, int channel)
{
    const auto* raw = message.getRawData();
    const int size = message.getRawDataSize();
    // An empty message, a non-channel status or a channel outside 1..16 comes back as it was, so
    // System Exclusive is never altered.
    if (size < 1 || !isChannelStatus (raw[0]) || !isValidChannel (channel))
        return message;

    std::vector<juce::uint8> bytes (raw, raw + size);
    // Keeps the type nibble and puts channel - 1 below it: 0x90 with channel 10 becomes 0x99.
    bytes[0] = (juce::uint8) ((raw[0] & 0xF0) | (channel - 1));
    return juce::MidiMessage (bytes.data(), size, message.getTimeStamp());
}

bool hasSynthHeader (const juce::MidiMessage& message)
{
    const auto* raw = message.getRawData();
    // The size is tested first, so the reads of positions 1 to 4 stay inside the data; 1 +
    // headerSize counts the F0 and the four header bytes.
    return message.getRawDataSize() >= 1 + headerSize && raw[0] == 0xF0 && raw[1] == manufacturer[0] &&
           raw[2] == manufacturer[1] && raw[3] == manufacturer[2] && raw[4] == modelSynth;
}

std::optional<DeviceSysEx> parse (const juce::MidiMessage& message)
{
    if (!message.isSysEx() || !hasSynthHeader (message))
        return std::nullopt;

    const auto* raw = message.getRawData();
    int end = message.getRawDataSize();
    // A trailing F7 is left out of the payload; a message must still hold a byte at position 5 for
    // the command, or nothing is returned.
    if (raw[end - 1] == 0xF7)
        --end;
    if (end <= commandPosition)
        return std::nullopt;

    DeviceSysEx parsed;
    parsed.model = raw[4];
    parsed.command = raw[commandPosition];
    // The payload is everything after the command up to end: F0 00 2B 45 64 09 01 02 F7 gives
    // command 09 and payload {01, 02}.
    parsed.payload.assign (raw + commandPosition + 1, raw + end);
    return parsed;
}

bool isHandshakeReply (const DeviceSysEx& m)
{
    return m.command == handshake && m.payloadByte (0) == handshakeReplyCode;
}

bool isPatchWriteAcknowledged (const DeviceSysEx& m)
{
    return m.command == patchWrite && m.payloadByte (0) == patchWriteAckCode;
}

std::optional<PatchDump> readPatchDump (const DeviceSysEx& m)
{
    if (m.command != patchDump || m.payload.empty())
        return std::nullopt;

    PatchDump dump;
    dump.patch = m.payload[0];
    // Values beyond 32 are ignored, and a short dump gives fewer: a payload of 10 bytes yields the
    // patch and 9 values.
    const auto valueCount = juce::jmin ((int)m.payload.size() - 1, PatchParameters::count);
    for (int i = 0; i < valueCount; ++i)
        dump.values.push_back (m.payload[(size_t)i + 1]);
    return dump;
}

std::optional<PatchNameReport> readPatchName (const DeviceSysEx& m)
{
    if (m.command != patchName || m.payload.empty())
        return std::nullopt;

    PatchNameReport report;
    report.patch = m.payload[0];
    // Names are padded with zero bytes: the name ends at the first one.
    report.name = SoundName::fromBytes (m.payload.data() + 1, m.payload.size() - 1);
    return report;
}

std::optional<int> readMode (const DeviceSysEx& m)
{
    if (m.command != modeReport || m.payload.empty())
        return std::nullopt;
    return (int)m.payload[0];
}

std::optional<juce::String> readFirmwareVersion (const DeviceSysEx& m)
{
    if (m.command != firmwareVersion || m.payload.size() < 2)
        return std::nullopt;
    // Payload bytes 1 and 10 give "1.10".
    return firmwareVersionText (m.payload[0], m.payload[1]);
}

std::optional<int> readChannel (const DeviceSysEx& m)
{
    if (m.command != midiChannel || m.payload.empty())
        return std::nullopt;
    return (int)m.payload[0];
}

juce::String firmwareVersionText (int major, int minor) { return juce::String (major) + "." + juce::String (minor); }

bool isUpdateAvailable (const juce::String& deviceVersion, const juce::String& latestVersion)
{
    return VersionNumber::isNewer (latestVersion, deviceVersion);
}

int fixedLength (int status)
{
    if (isChannelStatus (status))
        return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 2 : 3;

    switch (status)
    {
        case 0xF1:
        case 0xF3:
            return 2;
        case 0xF2:
            return 3;
        case 0xF6:
        case 0xF8:
        case 0xFA:
        case 0xFB:
        case 0xFC:
        case 0xFE:
        case 0xFF:
            return 1;
        // 0xF0, a lone 0xF7 and the undefined system bytes give 0, which isWellFormed treats as a
        // failure unless the first byte is 0xF0.
        default:
            return 0;
    }
}

namespace
{
bool allDataBytes (const juce::uint8* bytes, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (bytes[i] >= 0x80)
            return false;
    return true;
}
} // namespace

bool isWellFormed (const juce::uint8* bytes, int size)
{
    if (bytes == nullptr || size < 1)
        return false;

    if (bytes[0] == 0xF0)
        return size >= 2 && bytes[size - 1] == 0xF7 && allDataBytes (bytes, 1, size - 1);

    const int length = fixedLength (bytes[0]);
    // The size must match exactly: 90 40 F7 has the 3 bytes a note-on needs but fails because F7
    // is no data byte, and 90 40 fails on size.
    return length > 0 && size == length && allDataBytes (bytes, 1, size);
}

bool isWellFormed (const juce::MidiMessage& message)
{
    return isWellFormed (message.getRawData(), message.getRawDataSize());
}

juce::String describeBytes (const juce::MidiMessage& message)
{
    constexpr int shown = 16;
    const int size = message.getRawDataSize();
    // Only the first 16 bytes are shown; for a longer message the total is appended, so a 40-byte
    // dump ends in "... (40 bytes)".
    auto text = juce::String::toHexString (message.getRawData(), juce::jmin (size, shown));
    return size > shown ? text + " ... (" + juce::String (size) + " bytes)" : text;
}

// Slots count from 0 to 15 and channels from 1 to 16.
bool isValidSlot (int slot) { return slot >= 0 && slot < slotCount; }
bool isValidChannel (int channel) { return channel >= 1 && channel <= 16; }
} // namespace PeltoProtocol
