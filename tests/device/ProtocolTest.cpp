/*
 * Checks the device protocol's builders, parser and readers byte by byte, along with the version
 * comparison it relies on. Outgoing commands are compared against literal byte vectors through
 * bytesOf. Incoming replies are assembled with fromBytes, run through parse, and then handed to a
 * reader such as readPatchDump, which returns an empty optional when the payload is missing.
 * Further tests cover payloads that are shorter or longer than expected, foreign headers, channel
 * rewriting, and isWellFormed, which judges raw bytes before any MidiMessage exists.
 */
#include "common/VersionNumber.h"
#include "device/PeltoProtocol.h"

#include <gtest/gtest.h>

#include <vector>

namespace P = PeltoProtocol;

namespace
{
// Copies a message's raw bytes into ints so rows can be written as int literals, and so gtest
// prints failures as numbers rather than characters.
std::vector<int> bytesOf (const juce::MidiMessage& m)
{
    return { m.getRawData(), m.getRawData() + m.getRawDataSize() };
}

// Builds a message from int literals, narrowing each value to juce::uint8 before JUCE sees it.
juce::MidiMessage fromBytes (std::vector<int> bytes)
{
    std::vector<juce::uint8> raw (bytes.begin(), bytes.end());
    return juce::MidiMessage (raw.data(), (int)raw.size());
}
} // namespace

TEST (ProtocolTest, EveryCommandToTheDeviceIsBuiltByteExact)
{
    struct Row
    {
        const char* what;
        juce::MidiMessage message;
        std::vector<int> bytes;
    };
    // Every System Exclusive row shares the opening F0 00 2B 45 64 and ends in F7. The last two
    // rows show controlChange and programChange using status 0xB0 and 0xC0, which is MIDI channel
    // 1.
    const std::vector<Row> rows {
        { "handshake request", P::handshakeRequest(), { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x01, 0x01, 0xF7 } },
        { "device data request", P::deviceDataRequest(), { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x01, 0x03, 0xF7 } },
        { "tab selected", P::tabSelected(), { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x06, 0x08, 0x5E, 0xF7 } },
        { "sound chosen", P::soundChosen(), { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x06, 0x06, 0x20, 0xF7 } },
        { "single write ack", P::singleWriteAcknowledged(), { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x06, 0x08, 0x20, 0xF7 } },
        { "bank write end", P::bankWriteFinished(), { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x06, 0x08, 0x64, 0xF7 } },
        { "patch number", P::patchNumberMessage (5), { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x07, 0x05, 0xF7 } },
        { "patch number 7F", P::patchNumberMessage (0x7F), { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x07, 0x7F, 0xF7 } },
        { "set channel", P::setChannel (16), { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x0A, 0x10, 0xF7 } },
        { "control change", P::controlChange (34, 90), { 0xB0, 34, 90 } },
        { "program change", P::programChange (15), { 0xC0, 15 } },
    };
    // The streamed row.what names the failing command, since one test covers every row.
    for (const auto& row : rows)
        EXPECT_EQ (bytesOf (row.message), row.bytes) << row.what;
}

TEST (ProtocolTest, PatchWriteCarriesSixteenNameBytesPaddedOrCut)
{
    // The fixed prefix of a patch write for patch 3: the shared header, then 0x08 0x01, then the
    // patch number.
    const std::vector<int> head { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x08, 0x01, 0x03 };

    auto expected = head;
    for (int c : { 'B', 'A', 'S', 'S' })
        expected.push_back (c);
    // Pads the name field with zeros to 16 bytes: "BASS" fills 4, so 12 zeros follow, then F7, for
    // 25 bytes in all.
    expected.resize (head.size() + 16, 0);
    expected.push_back (0xF7);
    EXPECT_EQ (bytesOf (P::patchWriteMessage (3, "BASS")), expected);

    const auto longName = bytesOf (P::patchWriteMessage (3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // Eight head bytes, 16 name bytes and F7 give 25, so the 26-letter name is cut rather than
    // lengthening the message. The 23 in the text counts the bytes between F0 and F7.
    ASSERT_EQ (longName.size(), head.size() + 16 + 1) << "data length 23 plus the frame";
    // Offset 8 + 15 is the sixteenth name byte. With 'A' at 0, finding 'P' shows the first 16
    // letters are kept and Q to Z are dropped.
    EXPECT_EQ (longName[head.size() + 15], 'P');

    const auto empty = bytesOf (P::patchWriteMessage (0, {}));
    // An empty name still yields 16 zero bytes, so the patch writes here all come out at 25 bytes.
    EXPECT_EQ (empty.size(), head.size() + 17);
}

TEST (ProtocolTest, EveryMessageFromTheDeviceIsRecognised)
{
    // A reply with command bytes 0x01 0x02. parse exposes the header byte 0x64 as model, which is
    // 100 in decimal.
    const auto reply = P::parse (fromBytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x01, 0x02, 0xF7 }));
    ASSERT_TRUE (reply.has_value());
    EXPECT_EQ (reply->model, 100);
    EXPECT_TRUE (P::isHandshakeReply (*reply));

    const auto ack = P::parse (fromBytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x08, 0x02, 0xF7 }));
    ASSERT_TRUE (ack.has_value());
    EXPECT_TRUE (P::isPatchWriteAcknowledged (*ack));
    // A matching header is not enough: the patch write acknowledgement parses but is not a
    // handshake reply.
    EXPECT_FALSE (P::isHandshakeReply (*ack));

    // A dump for patch 7 carrying the 32 values 1 to 32, so the front and back checks show neither
    // end is lost or shifted.
    std::vector<int> dumpBytes { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x02, 0x07 };
    for (int i = 0; i < 32; ++i)
        dumpBytes.push_back (i + 1);
    dumpBytes.push_back (0xF7);
    // readPatchDump takes an already parsed message, so parse runs first and its optional is
    // unwrapped here.
    const auto dump = P::readPatchDump (*P::parse (fromBytes (dumpBytes)));
    ASSERT_TRUE (dump.has_value());
    EXPECT_EQ (dump->patch, 7);
    ASSERT_EQ (dump->values.size(), 32u);
    EXPECT_EQ (dump->values.front(), 1);
    EXPECT_EQ (dump->values.back(), 32);

    const auto name =
        P::readPatchName (*P::parse (fromBytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x03, 0x02, 'F', 'a', 't', 0xF7 })));
    ASSERT_TRUE (name.has_value());
    EXPECT_EQ (name->patch, 2);
    EXPECT_EQ (name->name, "Fat");

    EXPECT_EQ (P::readMode (*P::parse (fromBytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x04, 0x01, 0xF7 }))), 1);
    // The firmware version is two bytes, printed as decimal numbers joined by a dot: 2 and 15 give
    // "2.15".
    EXPECT_EQ (P::readFirmwareVersion (*P::parse (fromBytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x09, 1, 0, 0xF7 }))),
               juce::String ("1.0"));
    EXPECT_EQ (P::readFirmwareVersion (*P::parse (fromBytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x09, 2, 15, 0xF7 }))),
               juce::String ("2.15"));
    EXPECT_EQ (P::readChannel (*P::parse (fromBytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x0A, 0x05, 0xF7 }))), 5);
}

TEST (ProtocolTest, ShortLongAndEmptyPayloads)
{
    // Three values where 32 fit: the reader returns just those three, neither padding nor
    // rejecting the dump.
    std::vector<int> shortDump { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x02, 0x01, 10, 20, 30, 0xF7 };
    const auto partial = P::readPatchDump (*P::parse (fromBytes (shortDump)));
    ASSERT_TRUE (partial.has_value());
    EXPECT_EQ (partial->values, (std::vector<int> { 10, 20, 30 })) << "only the values it carries";

    std::vector<int> longDump { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x02, 0x01 };
    for (int i = 0; i < 40; ++i)
        longDump.push_back (5);
    longDump.push_back (0xF7);
    // Forty values are sent and 32 are kept; the reader drops everything after the thirty-second.
    EXPECT_EQ (P::readPatchDump (*P::parse (fromBytes (longDump)))->values.size(), 32u) << "bytes past 32 ignored";

    // A name message with patch 4 and no characters is still readable and gives an empty name,
    // unlike one that lacks even the patch number.
    const auto emptyName =
        P::readPatchName (*P::parse (fromBytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x03, 0x04, 0xF7 })));
    ASSERT_TRUE (emptyName.has_value());
    EXPECT_TRUE (emptyName->name.isEmpty());

    // Commands that stop before their payload are not readable as such.
    const auto bare = [] (int command) {
        // Header plus a bare command byte: parse accepts it, so each reader below must itself
        // reject the missing payload.
        return *P::parse (fromBytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, command, 0xF7 }));
    };
    EXPECT_FALSE (P::readPatchDump (bare (0x02)).has_value());
    EXPECT_FALSE (P::readPatchName (bare (0x03)).has_value());
    EXPECT_FALSE (P::readMode (bare (0x04)).has_value());
    EXPECT_FALSE (P::readFirmwareVersion (bare (0x09)).has_value());
    EXPECT_FALSE (P::readChannel (bare (0x0A)).has_value());
    EXPECT_FALSE (P::isHandshakeReply (bare (0x01)));

    // A message that ends with the header carries no command at all.
    EXPECT_FALSE (P::parse (fromBytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0xF7 })).has_value());
}

// parse checks the whole header, so changing one model or maker byte, sending a universal message,
// or sending a non-SysEx message all give no value.
TEST (ProtocolTest, WrongManufacturerOrModelIsRejected)
{
    for (const auto& bytes :
         std::vector<std::vector<int>> { { 0xF0, 0x00, 0x2B, 0x45, 0x65, 0x01, 0x02, 0xF7 }, // another model
                                         { 0xF0, 0x00, 0x2B, 0x46, 0x64, 0x01, 0x02, 0xF7 }, // another maker
                                         { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0xF7 },             // universal identity reply
                                         { 0xB0, 34, 90 } })                                 // not System Exclusive
        EXPECT_FALSE (P::parse (fromBytes (bytes)).has_value());
}

TEST (ProtocolTest, ChannelRewriteTouchesChannelMessagesOnly)
{
    // withChannel writes channel minus one into the low four bits of the status byte: channel 5
    // turns 0xB0 into 0xB4, and channel 16 turns 0xC0 into 0xCF.
    EXPECT_EQ (bytesOf (P::withChannel (P::controlChange (34, 90), 5)), (std::vector<int> { 0xB4, 34, 90 }));
    EXPECT_EQ (bytesOf (P::withChannel (P::programChange (3), 16)), (std::vector<int> { 0xCF, 3 }));
    EXPECT_EQ (bytesOf (P::withChannel (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 2)),
               (std::vector<int> { 0x91, 60, 100 }));
    // Pitch wheel centre 8192 is 0x40 shifted left by 7, sent low byte first as 00 40; only the
    // status byte changes.
    EXPECT_EQ (bytesOf (P::withChannel (juce::MidiMessage::pitchWheel (1, 8192), 3)),
               (std::vector<int> { 0xE2, 0x00, 0x40 }));
    // System Exclusive carries no channel, so it comes back byte for byte.
    EXPECT_EQ (bytesOf (P::withChannel (P::handshakeRequest(), 5)), bytesOf (P::handshakeRequest()));
    EXPECT_EQ (bytesOf (P::withChannel (P::controlChange (7, 1), 0)), (std::vector<int> { 0xB0, 7, 1 }))
        << "invalid channel leaves it";
}

TEST (VersionTest, ComparesDotSeparatedPartsAsIntegers)
{
    struct Row
    {
        const char* a;
        const char* b;
        int expected;
    };
    // Parts compare as integers from left to right, and a missing part counts as zero. So "1.10"
    // beats "1.9" because 10 > 9, and "1.1" equals "1.1.0".
    for (const auto& row : { Row { "1.10", "1.9", 1 }, Row { "2.15", "2.2", 1 }, Row { "1.9", "1.10", -1 },
                             Row { "1.2", "1.2", 0 }, Row { "1.2", "1.2.0", 0 }, Row { "1.1.10", "1.1.0", 1 },
                             Row { "1.1", "1.1.0", 0 }, Row { "2", "1.99", 1 }, Row { "1.0.0.1", "1", 1 } })
        EXPECT_EQ (VersionNumber::compare (row.a, row.b), row.expected) << row.a << " vs " << row.b;

    // True only when the second version compares higher than the first; equal versions report no
    // update.
    EXPECT_TRUE (P::isUpdateAvailable ("1.9", "1.10"));
    EXPECT_FALSE (P::isUpdateAvailable ("2.15", "2.2"));
    EXPECT_FALSE (P::isUpdateAvailable ("1.3", "1.3"));
}

TEST (VersionTest, OnlyDigitsAndDotsLookLikeAVersion)
{
    for (const char* good : { "1.3", "1.1.0", "10", "1.2.3.4" })
        EXPECT_TRUE (VersionNumber::looksLikeVersion (good)) << good;
    // Rejected here are empty parts, leading or trailing dots, whitespace, other characters, a
    // fifth part and a 24-digit string.
    for (const char* bad :
         { "", "1..3", ".1", "1.", "1.3\n", "<html>", "1.3/../../x", "1.2.3.4.5", "1 .3", "123456789012345678901234" })
        EXPECT_FALSE (VersionNumber::looksLikeVersion (bad)) << bad;
}

TEST (ProtocolTest, OnlyWellFormedMessagesPassTheCheck)
{
    struct Row
    {
        std::vector<int> bytes;
        bool wellFormed;
        const char* what;
    };
    // Channel messages need exactly the data bytes their status calls for, each below 0x80. SysEx
    // must end in F7 with only data bytes between. Undefined system statuses (F4, FD) fail, as do
    // system messages with extra bytes.
    const Row rows[] = {
        { { 0x90, 0x40, 0x7F }, true, "note on" },
        { { 0x8F, 0x40, 0x00 }, true, "note off" },
        { { 0xB3, 34, 90 }, true, "control change" },
        { { 0xE0, 0x00, 0x40 }, true, "pitch bend" },
        { { 0xC0, 5 }, true, "program change" },
        { { 0xD0, 5 }, true, "channel pressure" },
        { { 0xF0, 0x7E, 0x00, 0xF7 }, true, "System Exclusive" },
        { { 0xF0, 0xF7 }, true, "empty System Exclusive" },
        { { 0xF8 }, true, "clock" },
        { { 0xF2, 0x10, 0x20 }, true, "song position" },
        { { 0x90, 0x40, 0xF7 }, false, "a SysEx cut short by a status byte, as JUCE reassembles it" },
        { { 0x90, 0x40 }, false, "note on without its velocity" },
        { { 0x90, 0x40, 0x7F, 0x01 }, false, "note on with a byte too many" },
        { { 0xC0, 0x85 }, false, "program change with a status byte as data" },
        { { 0xB0, 34, 0x80 }, false, "control change with a value above 127" },
        { { 0x40, 0x7F }, false, "no status byte" },
        { { 0xF0, 0x01, 0x90, 0x40, 0xF7 }, false, "System Exclusive holding a status byte" },
        { { 0xF0, 0x01, 0x02 }, false, "System Exclusive without its end" },
        { { 0xF7 }, false, "end of System Exclusive alone" },
        { { 0xF4 }, false, "undefined system common" },
        { { 0xFD }, false, "undefined real time" },
        { { 0xF8, 0x00 }, false, "clock with a data byte" },
    };
    // Checked on the bytes: JUCE's MidiMessage constructor itself asserts on
    // some of them (a length that does not match the status byte).
    for (const auto& row : rows)
    {
        // The bytes go to isWellFormed directly, never through a MidiMessage, for the reason given
        // above.
        const std::vector<juce::uint8> raw (row.bytes.begin(), row.bytes.end());
        EXPECT_EQ (P::isWellFormed (raw.data(), (int)raw.size()), row.wellFormed) << row.what;
    }
    // A null pointer with zero length is rejected. The loop that follows shows that builders given
    // out-of-range arguments (patch 200, channel 300, program -1) or a non-ASCII name still emit
    // bytes that pass.
    EXPECT_FALSE (P::isWellFormed (nullptr, 0));

    // Everything the program builds for a device passes.
    for (const auto& built :
         { P::handshakeRequest(), P::deviceDataRequest(), P::tabSelected(), P::patchNumberMessage (200),
           P::patchWriteMessage (3, juce::String::fromUTF8 ("N\xc3\xa4me")), P::setChannel (300),
           P::controlChange (300, 200), P::programChange (-1), P::withChannel (P::controlChange (34, 1), 16) })
        EXPECT_TRUE (P::isWellFormed (built)) << P::describeBytes (built);
}
