/*
 * Turns raw MIDI messages into the monitor's one-line texts and filter kinds. describe checks the
 * framing first and then branches on the status byte. System Exclusive with the synth header goes
 * through PeltoProtocol::parse to describeSynthSysEx. Other System Exclusive shows only its
 * length, system messages go to describeSystem, and channel messages are split by their high
 * nibble. kindOf sorts messages into filter groups on its own, and hexBytes dumps the raw bytes.
 */
#include "monitor/MonitorDecoder.h"

#include "device/PeltoProtocol.h"
#include "model/SynthParameterMap.h"

namespace MonitorDecoder
{
namespace
{
// The firmware image's own commands: blocks, then the end message with the
// version the synth runs afterwards.
constexpr int firmwareBlock = 0x70;
constexpr int firmwareEnd = 0x71;

// Every failed check returns this one shared text.
const juce::String malformed { "MALFORMED" };

juce::String quoted (const juce::String& name) { return "'" + name + "'"; }

// Gives an empty name for controllers the map does not know, so describeControlChange drops the
// name: CC 34 at 60 reads "CC 34 CUTOFF 60", while CC 3 at 10 reads "CC 3 10".
juce::String parameterName (int controller)
{
    const auto* parameter = SynthParameterMap::find (controller);
    if (parameter == nullptr)
        return {};
    return SynthParameterMap::displayName (controller);
}

juce::String describeControlChange (int controller, int value)
{
    const auto name = parameterName (controller);
    return "CC " + juce::String (controller) + (name.isEmpty() ? "" : " " + name) + " " + juce::String (value);
}

juce::String describeDeviceCommand (const PeltoProtocol::DeviceSysEx& m)
{
    const int a = m.payloadByte (0), b = m.payloadByte (1);
    // Either of the first two payload bytes reading below zero makes the message MALFORMED.
    if (a < 0 || b < 0)
        return malformed;
    if (a == 0x08 && b == 0x5E)
        return "TAB SELECTED";
    if (a == 0x06 && b == 0x20)
        return "SOUND CHOSEN";
    if (a == 0x08 && b == 0x20)
        return "WRITE DONE";
    if (a == 0x08 && b == 0x64)
        return "BANK WRITE DONE";
    // Unnamed pairs show as two upper-case hex digits each, e.g. 0x08 and 0x05 give "DEVICE
    // COMMAND 08 05".
    return "DEVICE COMMAND " + juce::String::toHexString (a).toUpperCase().paddedLeft ('0', 2) + " " +
           juce::String::toHexString (b).toUpperCase().paddedLeft ('0', 2);
}

juce::String describeSynthSysEx (const PeltoProtocol::DeviceSysEx& m)
{
    namespace P = PeltoProtocol;
    switch (m.command)
    {
        case P::handshake:
            // The first payload byte picks one of three handshake meanings; any other value is
            // MALFORMED.
            switch (m.payloadByte (0))
            {
                case P::handshakeRequestCode:
                    return "HANDSHAKE";
                case P::handshakeReplyCode:
                    return "HANDSHAKE REPLY";
                case P::deviceDataRequestCode:
                    return "DEVICE DATA REQUEST";
                default:
                    return malformed;
            }
        case P::patchDump:
            if (const auto dump = P::readPatchDump (m))
                return "PATCH DUMP " + juce::String (dump->patch);
            return malformed;
        case P::patchName:
            if (const auto report = P::readPatchName (m))
                return "PATCH NAME " + juce::String (report->patch) + " " + quoted (report->name);
            return malformed;
        case P::modeReport:
            if (const auto mode = P::readMode (m))
                return "MODE " + juce::String (*mode);
            return malformed;
        case P::deviceCommand:
            return describeDeviceCommand (m);
        case P::patchNumber:
            return m.payloadByte (0) >= 0 ? "PATCH NUMBER " + juce::String (m.payloadByte (0)) : malformed;
        case P::patchWrite:
            // The acknowledge code is tested before the write code. A write takes the patch from
            // byte 1 and the name from byte 2 up to the first zero or the payload's end: {code, 3,
            // 'S', 'U', 'B', 0} reads "WRITE PATCH 3 'SUB'".
            if (m.payloadByte (0) == P::patchWriteAckCode)
                return "WRITE ACKNOWLEDGED";
            if (m.payloadByte (0) == P::patchWriteCode && m.payloadByte (1) >= 0)
            {
                juce::String name;
                for (size_t i = 2; i < m.payload.size() && m.payload[i] != 0; ++i)
                    name += juce::String::charToString ((juce::juce_wchar)m.payload[i]);
                return "WRITE PATCH " + juce::String (m.payloadByte (1)) + " " + quoted (name);
            }
            return malformed;
        case P::firmwareVersion:
            if (const auto version = P::readFirmwareVersion (m))
                return "FIRMWARE VERSION " + *version;
            return malformed;
        case P::midiChannel:
            if (const auto channel = P::readChannel (m))
                return "MIDI CHANNEL " + juce::String (*channel);
            return malformed;
        case firmwareBlock:
            if (m.payload.size() < 2)
                return malformed;
            // The block number is a pair of 7-bit bytes, high first: 1 and 5 give 133. The
            // remaining bytes are counted as data, so a 66-byte payload shows "(64 BYTES)".
            return "FIRMWARE BLOCK " + juce::String (m.payload[0] * 128 + m.payload[1]) + " (" +
                   juce::String ((int)m.payload.size() - 2) + " BYTES)";
        case firmwareEnd:
            if (m.payload.size() < 5)
                return malformed;
            // The first two bytes go to the protocol's version text, and bytes 2 and 3 form the
            // 7-bit block count: 2 and 0 give "256 BLOCKS".
            return "FIRMWARE END " + P::firmwareVersionText (m.payload[0], m.payload[1]) + ", " +
                   juce::String (m.payload[2] * 128 + m.payload[3]) + " BLOCKS";
        default:
            return "UNKNOWN COMMAND " + juce::String::toHexString (m.command).toUpperCase().paddedLeft ('0', 2);
    }
}

juce::String describeSystem (const juce::MidiMessage& message)
{
    // Status bytes with no case here, such as F4, F5, F9 or FD, read as MALFORMED.
    switch (message.getRawData()[0])
    {
        case 0xF8:
            return "CLOCK";
        case 0xFA:
            return "START";
        case 0xFB:
            return "CONTINUE";
        case 0xFC:
            return "STOP";
        case 0xFE:
            return "ACTIVE SENSING";
        case 0xFF:
            return "RESET";
        case 0xF1:
            return "TIME CODE " + juce::String (message.getRawData()[1]);
        case 0xF2:
            return "SONG POSITION " + juce::String (message.getSongPositionPointerMidiBeat());
        case 0xF3:
            return "SONG SELECT " + juce::String (message.getRawData()[1]);
        case 0xF6:
            return "TUNE REQUEST";
        default:
            return malformed;
    }
}
} // namespace

// An empty message is "other". Realtime bytes are tested before the nibble switch because they
// share the F0 high nibble with system common messages, which fall to "other" along with
// aftertouch and channel pressure.
Kind kindOf (const juce::MidiMessage& message)
{
    const int size = message.getRawDataSize();
    if (size < 1)
        return Kind::other;
    const int status = message.getRawData()[0];
    if (status == 0xF0)
        return Kind::sysEx;
    if (status == 0xF8 || status == 0xFA || status == 0xFB || status == 0xFC || status == 0xFE || status == 0xFF)
        return Kind::realtime;
    switch (status & 0xF0)
    {
        case 0x80:
        case 0x90:
            return Kind::note;
        case 0xB0:
            return Kind::controlChange;
        case 0xC0:
            return Kind::programChange;
        case 0xE0:
            return Kind::pitchBend;
        default:
            return Kind::other;
    }
}

juce::String kindName (Kind kind)
{
    switch (kind)
    {
        case Kind::note:
            return "NOTES";
        case Kind::controlChange:
            return "CC";
        case Kind::programChange:
            return "PROGRAM";
        case Kind::pitchBend:
            return "PITCH BEND";
        case Kind::sysEx:
            return "SYSEX";
        case Kind::realtime:
            return "REALTIME";
        // Breaks out to share the final return, which also catches a value outside the enum.
        case Kind::other:
            break;
    }
    return "OTHER";
}

juce::String describe (const juce::MidiMessage& message)
{
    // Framing is checked first; the data byte reads below rely on it.
    if (!PeltoProtocol::isWellFormed (message))
        return malformed;

    const auto* bytes = message.getRawData();
    if (bytes[0] == 0xF0)
    {
        // A synth header that then fails to parse is MALFORMED. System Exclusive without the
        // header shows only its length, e.g. "SYSEX 12 BYTES".
        if (PeltoProtocol::hasSynthHeader (message))
        {
            if (const auto parsed = PeltoProtocol::parse (message))
                return describeSynthSysEx (*parsed);
            return malformed;
        }
        return "SYSEX " + juce::String (message.getRawDataSize()) + " BYTES";
    }
    if (bytes[0] >= 0xF0)
        return describeSystem (message);

    // Only the high nibble is read, so the channel in the low nibble never shows.
    switch (bytes[0] & 0xF0)
    {
        case 0x80:
            return "NOTE OFF " + juce::MidiMessage::getMidiNoteName (bytes[1], true, true, 3) + " " +
                   juce::String (bytes[2]);
        case 0x90:
            // A Note On of velocity 0 is a Note Off on the wire, and reads as one.
            return juce::String (bytes[2] == 0 ? "NOTE OFF " : "NOTE ON ") +
                   juce::MidiMessage::getMidiNoteName (bytes[1], true, true, 3) + " " + juce::String (bytes[2]);
        case 0xA0:
            return "AFTERTOUCH " + juce::MidiMessage::getMidiNoteName (bytes[1], true, true, 3) + " " +
                   juce::String (bytes[2]);
        case 0xB0:
            return describeControlChange (bytes[1], bytes[2]);
        case 0xC0:
            return "PROGRAM " + juce::String (bytes[1]);
        case 0xD0:
            return "CHANNEL PRESSURE " + juce::String (bytes[1]);
        case 0xE0:
            // Fourteen bits, low seven first: 0x00 and 0x40 give 8192, the centre.
            return "PITCH BEND " + juce::String (bytes[1] | (bytes[2] << 7));
        default:
            return malformed;
    }
}

juce::String hexBytes (const juce::MidiMessage& message)
{
    // juce's byte-array toHexString puts a space between bytes by default, and upper-casing gives
    // the "F0 00 2B" form.
    return juce::String::toHexString (message.getRawData(), message.getRawDataSize()).toUpperCase();
}
} // namespace MonitorDecoder
