#pragma once

#include "model/SynthParameterMap.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

// The one definition of the Pelto wire format: every System Exclusive message
// the program sends is built here, every one it receives is recognised here.
// Nothing else in the program writes these bytes.
namespace PeltoProtocol
{
constexpr juce::uint8 manufacturer[] { 0x00, 0x2B, 0x45 };
constexpr juce::uint8 modelSynth = 0x64;
constexpr int headerSize = 4;      // manufacturer + model
constexpr int commandPosition = 5; // counted from the 0xF0
constexpr int slotCount = 16;      // patch slots in the device and patches in a library bank
constexpr juce::uint8 sysExStart = 0xF0;
constexpr juce::uint8 sysExEnd = 0xF7;

// Every Pelto port name holds this, also the one a synth in its update mode shows.
constexpr const char* portNameMark = "Pelto";

enum Command : juce::uint8
{
    handshake = 0x01, // 01 01 request, 01 02 reply, 01 03 device data request
    patchDump = 0x02,
    patchName = 0x03,
    modeReport = 0x04,
    deviceCommand = 0x06,
    patchNumber = 0x07,
    patchWrite = 0x08, // 08 01 write, 08 02 acknowledged
    firmwareVersion = 0x09,
    midiChannel = 0x0A
};

enum SubCommand : juce::uint8
{
    handshakeRequestCode = 0x01,
    handshakeReplyCode = 0x02,
    deviceDataRequestCode = 0x03,
    patchWriteCode = 0x01,
    patchWriteAckCode = 0x02
};

// The frame of every Pelto message, either way: 0xF0, manufacturer, model,
// command, payload (each byte kept to 7 bits), 0xF7. The instrument's side
// (the simulated synth, firmware images) frames its messages here too.
juce::MidiMessage synthMessage (juce::uint8 command, const std::vector<juce::uint8>& payload);

//==============================================================================
// Messages to the device.
juce::MidiMessage handshakeRequest();
juce::MidiMessage deviceDataRequest();
juce::MidiMessage deviceCommandMessage (int a, int b);
juce::MidiMessage tabSelected();             // 06 08 5E
juce::MidiMessage soundChosen();             // 06 06 20
juce::MidiMessage singleWriteAcknowledged(); // 06 08 20
juce::MidiMessage bankWriteFinished();       // 06 08 64
juce::MidiMessage patchNumberMessage (int patch);
juce::MidiMessage patchWriteMessage (int slot, const juce::String& name);
juce::MidiMessage setChannel (int channel);

// Channel messages are built on channel nibble 0; the device manager puts the
// device's channel in when sending.
juce::MidiMessage controlChange (int controller, int value);
juce::MidiMessage programChange (int program);

// Replaces the channel nibble of a channel message (channel 1..16); anything
// else (System Exclusive, system messages) comes back unchanged.
juce::MidiMessage withChannel (const juce::MidiMessage& message, int channel);

//==============================================================================
// Messages from the device.

// A System Exclusive message with the Pelto header: the model, the command and
// the bytes after the command (before the 0xF7).
struct DeviceSysEx final
{
    int model = 0;
    int command = 0;
    std::vector<juce::uint8> payload;

    int payloadByte (int index, int fallback = -1) const
    {
        return index >= 0 && index < (int)payload.size() ? payload[(size_t)index] : fallback;
    }
};

// True when position 0 is 0xF0 and positions 1..4 are 00 2B 45 64.
bool hasSynthHeader (const juce::MidiMessage& message);

// The parts of a device message, or nothing when the header check fails or the
// message ends before its command byte.
std::optional<DeviceSysEx> parse (const juce::MidiMessage& message);

bool isHandshakeReply (const DeviceSysEx& message);
bool isPatchWriteAcknowledged (const DeviceSysEx& message);

struct PatchDump final
{
    int patch = 0;
    std::vector<int> values; // at most 32, in patch parameter order
};
std::optional<PatchDump> readPatchDump (const DeviceSysEx& message);

struct PatchNameReport final
{
    int patch = 0;
    juce::String name; // one character per byte, up to the first zero byte
};
std::optional<PatchNameReport> readPatchName (const DeviceSysEx& message);

std::optional<int> readMode (const DeviceSysEx& message);
std::optional<juce::String> readFirmwareVersion (const DeviceSysEx& message);
std::optional<int> readChannel (const DeviceSysEx& message); // the number sent; the caller checks 1..16

// "major.minor", both decimal.
juce::String firmwareVersionText (int major, int minor);

// True when the latest version is newer than the device's, comparing the
// dot-separated parts as integers ("1.10" is newer than "1.9").
bool isUpdateAvailable (const juce::String& deviceVersion, const juce::String& latestVersion);

// True when the message is one MIDI message as a cable carries it: a status
// byte, then data bytes below 0x80, exactly as many as the status byte calls
// for; System Exclusive is 0xF0, data bytes, 0xF7. JUCE's reassembly of a byte
// stream can turn a System Exclusive cut short by a status byte into a channel
// message with a status byte as data ("F0 01 90 40 F7" arrives as "90 40 F7"):
// such a message is neither passed on nor sent to a synth.
// The length of a message that starts with this status byte, or 0 when the
// status byte starts no message of a fixed length (System Exclusive, 0xF7 on
// its own, the undefined 0xF4, 0xF5, 0xF9 and 0xFD).
int fixedLength (int status);

bool isWellFormed (const juce::MidiMessage& message);
bool isWellFormed (const juce::uint8* bytes, int size);

// The raw bytes as hex, for log lines (at most the first 16 bytes).
juce::String describeBytes (const juce::MidiMessage& message);

bool isValidSlot (int slot);
bool isValidChannel (int channel);
} // namespace PeltoProtocol
