/*
 * Checks that MonitorDecoder turns each MIDI message into a one-line meaning and a Kind, using two
 * tables whose rows each go through both describe and kindOf. Messages come either from raw bytes,
 * which keeps broken input as given, or from PeltoProtocol's own builders and the synth helper, so
 * the expected texts follow that protocol's framing rather than hand-typed headers. The first
 * table covers channel, realtime and system common messages and each synth command. The second
 * covers cut-short or out-of-range payloads, which must read MALFORMED while keeping the Kind
 * their status byte gives.
 */
#include "monitor/MonitorDecoder.h"

#include "device/PeltoProtocol.h"

#include <gtest/gtest.h>

namespace
{
using Kind = MonitorDecoder::Kind;

// Copies each int into a byte vector in order, narrowing it to one byte, then hands the data
// pointer and count to MidiMessage.
juce::MidiMessage bytes (std::initializer_list<int> list)
{
    std::vector<juce::uint8> data;
    for (auto b : list)
        data.push_back ((juce::uint8)b);
    return juce::MidiMessage (data.data(), (int)data.size()); // the raw bytes, broken or not
}

// The first listed value is the command and the rest is its payload, so synth ({ 0x04, 2 }) calls
// synthMessage (0x04, { 2 }); every call here passes at least the command, since front() on an
// empty list would be undefined.
juce::MidiMessage synth (std::initializer_list<int> commandAndPayload)
{
    std::vector<juce::uint8> payload;
    for (auto b : commandAndPayload)
        payload.push_back ((juce::uint8)b);
    const auto command = payload.front();
    payload.erase (payload.begin());
    return PeltoProtocol::synthMessage (command, payload);
}

// One table entry: a label for SCOPED_TRACE, the message, the text describe must return and the
// Kind that kindOf must return.
struct Row
{
    const char* what;
    juce::MidiMessage message;
    const char* meaning;
    Kind kind;
};
} // namespace

TEST (MonitorDecoder, NamesEveryKindOfMessageFromTheProgramsOwnTables)
{
    // Worked expectations: note 60 reads C3, so 61 is C#3 and 48 is C2; E0 00 40 gives 0x40 * 128
    // = 8192; F2 10 01 gives 16 + 1 * 128 = 144; firmware block bytes 1, 2 give 1 * 128 + 2 = 130,
    // followed by 3 data bytes; the patch name's trailing zeros are left out of the quoted name;
    // the foreign SysEx counts all 6 bytes, F0 and F7 included.
    const Row rows[] {
        { "a synth parameter", bytes ({ 0xB0, 34, 60 }), "CC 34 CUTOFF 60", Kind::controlChange },
        { "channel is not part of the meaning", bytes ({ 0xB3, 36, 70 }), "CC 36 RATE 70", Kind::controlChange },
        { "a controller the synth does not know", bytes ({ 0xB0, 74, 1 }), "CC 74 1", Kind::controlChange },
        { "note on, middle C is C3", bytes ({ 0x90, 60, 100 }), "NOTE ON C3 100", Kind::note },
        { "note on of velocity 0", bytes ({ 0x91, 61, 0 }), "NOTE OFF C#3 0", Kind::note },
        { "note off", bytes ({ 0x80, 48, 64 }), "NOTE OFF C2 64", Kind::note },
        { "program", bytes ({ 0xC0, 5 }), "PROGRAM 5", Kind::programChange },
        { "pitch bend centre", bytes ({ 0xE0, 0x00, 0x40 }), "PITCH BEND 8192", Kind::pitchBend },
        { "aftertouch", bytes ({ 0xA0, 60, 9 }), "AFTERTOUCH C3 9", Kind::other },
        { "channel pressure", bytes ({ 0xD0, 9 }), "CHANNEL PRESSURE 9", Kind::other },
        { "clock", bytes ({ 0xF8 }), "CLOCK", Kind::realtime },
        { "active sensing", bytes ({ 0xFE }), "ACTIVE SENSING", Kind::realtime },
        { "start", bytes ({ 0xFA }), "START", Kind::realtime },
        { "song position", bytes ({ 0xF2, 0x10, 0x01 }), "SONG POSITION 144", Kind::other },
        { "handshake", PeltoProtocol::handshakeRequest(), "HANDSHAKE", Kind::sysEx },
        { "handshake reply", synth ({ 0x01, 0x02, 0x64 }), "HANDSHAKE REPLY", Kind::sysEx },
        { "device data request", PeltoProtocol::deviceDataRequest(), "DEVICE DATA REQUEST", Kind::sysEx },
        { "patch dump", synth ({ 0x02, 3, 1, 2, 3 }), "PATCH DUMP 3", Kind::sysEx },
        { "patch name", synth ({ 0x03, 3, 'S', 'U', 'B', ' ', 'B', 'A', 'S', 'S', 0, 0 }), "PATCH NAME 3 'SUB BASS'",
          Kind::sysEx },
        { "mode", synth ({ 0x04, 2 }), "MODE 2", Kind::sysEx },
        { "tab selected", PeltoProtocol::tabSelected(), "TAB SELECTED", Kind::sysEx },
        { "sound chosen", PeltoProtocol::soundChosen(), "SOUND CHOSEN", Kind::sysEx },
        { "single write done", PeltoProtocol::singleWriteAcknowledged(), "WRITE DONE", Kind::sysEx },
        { "bank write done", PeltoProtocol::bankWriteFinished(), "BANK WRITE DONE", Kind::sysEx },
        { "another device command", PeltoProtocol::deviceCommandMessage (0x01, 0x7F), "DEVICE COMMAND 01 7F",
          Kind::sysEx },
        { "patch number", PeltoProtocol::patchNumberMessage (7), "PATCH NUMBER 7", Kind::sysEx },
        { "patch write", PeltoProtocol::patchWriteMessage (4, "PAD"), "WRITE PATCH 4 'PAD'", Kind::sysEx },
        { "write acknowledged", synth ({ 0x08, 0x02 }), "WRITE ACKNOWLEDGED", Kind::sysEx },
        { "firmware version", synth ({ 0x09, 1, 12 }), "FIRMWARE VERSION 1.12", Kind::sysEx },
        { "channel", PeltoProtocol::setChannel (5), "MIDI CHANNEL 5", Kind::sysEx },
        { "firmware block", synth ({ 0x70, 1, 2, 9, 9, 9 }), "FIRMWARE BLOCK 130 (3 BYTES)", Kind::sysEx },
        { "firmware end", synth ({ 0x71, 2, 0, 0, 16, 5 }), "FIRMWARE END 2.0, 16 BLOCKS", Kind::sysEx },
        { "unknown synth command", synth ({ 0x33, 1 }), "UNKNOWN COMMAND 33", Kind::sysEx },
        { "another maker's SysEx", bytes ({ 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }), "SYSEX 6 BYTES", Kind::sysEx },
    };
    // Both the text and the Kind are checked for every row, and the trace names the row so a
    // failure points at it.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        EXPECT_EQ (MonitorDecoder::describe (row.message), row.meaning);
        EXPECT_EQ (MonitorDecoder::kindOf (row.message), row.kind);
    }
}

TEST (MonitorDecoder, ShowsBrokenMessagesAsMalformedWithTheirBytes)
{
    // Each row is one step short of valid: a missing field, a code the command does not accept
    // (0x08 takes 0x02 in the first table but not 0x05), a header with no command byte, or a
    // status byte where data belongs. Kind still follows the status byte, so the last row stays a
    // note.
    const Row rows[] {
        { "handshake without its code", synth ({ 0x01 }), "MALFORMED", Kind::sysEx },
        { "handshake with an unknown code", synth ({ 0x01, 0x09 }), "MALFORMED", Kind::sysEx },
        { "patch dump without a patch number", synth ({ 0x02 }), "MALFORMED", Kind::sysEx },
        { "patch name without a patch number", synth ({ 0x03 }), "MALFORMED", Kind::sysEx },
        { "mode without the mode", synth ({ 0x04 }), "MALFORMED", Kind::sysEx },
        { "device command cut short", synth ({ 0x06, 0x08 }), "MALFORMED", Kind::sysEx },
        { "firmware version with one number", synth ({ 0x09, 1 }), "MALFORMED", Kind::sysEx },
        { "channel without the channel", synth ({ 0x0A }), "MALFORMED", Kind::sysEx },
        { "patch write of unknown code", synth ({ 0x08, 0x05 }), "MALFORMED", Kind::sysEx },
        { "firmware block without its number", synth ({ 0x70, 1 }), "MALFORMED", Kind::sysEx },
        { "synth header without a command", bytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0xF7 }), "MALFORMED", Kind::sysEx },
        { "SysEx without its F7", bytes ({ 0xF0, 0x00, 0x2B, 0x45 }), "MALFORMED", Kind::sysEx },
        { "a status byte as data", bytes ({ 0x90, 0x40, 0xF7 }), "MALFORMED", Kind::note },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        EXPECT_EQ (MonitorDecoder::describe (row.message), row.meaning);
        EXPECT_EQ (MonitorDecoder::kindOf (row.message), row.kind);
    }
    // hexBytes gives upper-case two-digit bytes separated by single spaces, even for a SysEx that
    // lacks its F7.
    EXPECT_EQ (MonitorDecoder::hexBytes (bytes ({ 0xF0, 0x00, 0x2B, 0x45 })), "F0 00 2B 45");
}
