/*
 * Turns one typed line of hex into exactly one MIDI message, or into an upper-case reason for
 * refusing it. readBytes splits the line on spaces, tabs and commas and packs each token two
 * digits at a time into bytes. parse then requires a status byte first and checks either a whole
 * SysEx (F0 ... F7 with no other byte over 7F) or a message whose length
 * PeltoProtocol::fixedLength gives for that status. Every refusal goes through refuse, which
 * leaves the message empty.
 */
#include "monitor/SendLineParser.h"

#include "device/PeltoProtocol.h"

#include <vector>

namespace SendLineParser
{
namespace
{
// Always two upper-case digits, so 10 reads as 0A in the problem texts.
juce::String hex (int byte) { return juce::String::toHexString (byte).toUpperCase().paddedLeft ('0', 2); }

// Data bytes after a status byte, or -1 for a status byte that starts no message of a fixed length.
int dataBytesAfter (int status) { return PeltoProtocol::fixedLength (status) - 1; }

Result refuse (const juce::String& problem) { return { std::nullopt, problem }; }

// The bytes of the line, or the reason they are none.
std::optional<std::vector<juce::uint8>> readBytes (const juce::String& line, juce::String& problem)
{
    std::vector<juce::uint8> bytes;
    // A token may hold several bytes run together, so "F0002B" and "F0 00 2B" give the same three
    // bytes.
    auto tokens = juce::StringArray::fromTokens (line, " \t,", {});
    tokens.removeEmptyStrings();
    for (const auto& token : tokens)
    {
        if (!token.containsOnly ("0123456789abcdefABCDEF"))
        {
            problem = "'" + token.substring (0, 8).toUpperCase() + "' IS NOT HEX";
            return std::nullopt;
        }
        // A single digit stays one byte ("7" gives 07), but a longer token must split evenly:
        // "F00" is refused rather than guessing where its odd digit belongs.
        if (token.length() > 2 && token.length() % 2 != 0)
        {
            problem = "'" + token.substring (0, 8).toUpperCase() + "' IS NOT A WHOLE NUMBER OF BYTES";
            return std::nullopt;
        }
        for (int i = 0; i < token.length(); i += 2)
        {
            // Checked before each push, so the vector never grows past maxBytes however long the
            // line is.
            if ((int)bytes.size() >= maxBytes)
            {
                problem = "LONGER THAN " + juce::String (maxBytes) + " BYTES";
                return std::nullopt;
            }
            bytes.push_back ((juce::uint8)token.substring (i, i + 2).getHexValue32());
        }
    }
    if (bytes.empty())
    {
        problem = "TYPE THE BYTES TO SEND IN HEX";
        return std::nullopt;
    }
    return bytes;
}
} // namespace

Result parse (const juce::String& line)
{
    juce::String problem;
    const auto read = readBytes (line, problem);
    if (!read)
        return refuse (problem);
    const auto& bytes = *read;
    const int size = (int)bytes.size();
    // bytes is never empty here, because readBytes refuses a line that yields no bytes.
    const int status = bytes[0];

    if (status < 0x80)
        return refuse ("STARTS WITH THE DATA BYTE " + hex (status) + ": A STATUS BYTE COMES FIRST");
    if (status == 0xF7)
        return refuse ("F7 WITHOUT F0");

    if (status == 0xF0)
    {
        for (int i = 1; i < size; ++i)
        {
            // An F7 before the last byte would end the SysEx early and leave the rest as a second
            // message.
            if (bytes[(size_t)i] == 0xF7 && i != size - 1)
                return refuse ("SYSEX ENDS AT BYTE " + juce::String (i + 1) + ": ONE MESSAGE PER LINE");
            if (bytes[(size_t)i] >= 0x80 && bytes[(size_t)i] != 0xF7)
                return refuse ("BYTE " + juce::String (i + 1) + " (" + hex (bytes[(size_t)i]) + ") IS OVER 7F");
        }
        // A lone F0 gives size 1. For F0 7E F7, the SysEx made below holds the single byte 7E,
        // which is the bytes between F0 and F7.
        if (size < 2 || bytes.back() != 0xF7)
            return refuse ("SYSEX WITHOUT ITS CLOSING F7");
        return { juce::MidiMessage::createSysExMessage (bytes.data() + 1, size - 2), {} };
    }

    // fixedLength counts the status byte, so a status for which it gives 3 takes 2 data bytes.
    // Three bytes then pass, and two are refused with "TAKES 2 DATA BYTES, NOT 1".
    const int dataBytes = dataBytesAfter (status);
    if (dataBytes < 0)
        return refuse (hex (status) + " IS NO MIDI MESSAGE");
    // Over-7F bytes are reported before a wrong count, so the message names the first bad byte.
    for (int i = 1; i < size; ++i)
        if (bytes[(size_t)i] >= 0x80)
            return refuse ("BYTE " + juce::String (i + 1) + " (" + hex (bytes[(size_t)i]) + ") IS OVER 7F");
    if (size - 1 != dataBytes)
        return refuse (hex (status) + " TAKES " + juce::String (dataBytes) + " DATA BYTE" +
                       (dataBytes == 1 ? "" : "S") + ", NOT " + juce::String (size - 1));
    return { juce::MidiMessage (bytes.data(), size), {} };
}
} // namespace SendLineParser
