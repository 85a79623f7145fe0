/*
 * Checks that SendLineParser::parse turns one typed line into exactly one MIDI message or a
 * problem text, never both. Accepted lines are compared through MonitorDecoder::hexBytes; spacing
 * and letter case are free, and a single hex digit stands for one byte. Refused lines must give
 * their exact problem text, which numbers bytes from 1 and sets a length limit of 1024 bytes.
 */
#include "monitor/SendLineParser.h"
#include "monitor/MonitorDecoder.h"

#include <gtest/gtest.h>

TEST (SendLineParser, TakesOneCompleteMessageWithOrWithoutSpaces)
{
    // "C0 5" shows a lone digit read as one byte, and "b0 2240" shows pairs run together still
    // split into bytes.
    const struct
    {
        const char* line;
        const char* bytes;
    } rows[] {
        { "F0 00 2B 45 64 01 01 F7", "F0 00 2B 45 64 01 01 F7" },
        { "f0002b45640101f7", "F0 00 2B 45 64 01 01 F7" },
        { "  B0 22 40  ", "B0 22 40" },
        { "b0 2240", "B0 22 40" },
        { "C0 5", "C0 05" },
        { "F8", "F8" },
        { "E0 00 40", "E0 00 40" },
        { "F0 F7", "F0 F7" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.line);
        const auto result = SendLineParser::parse (row.line);
        // On failure the parser's problem text is printed with the assertion.
        ASSERT_TRUE (result.message.has_value()) << result.problem;
        EXPECT_EQ (MonitorDecoder::hexBytes (*result.message), row.bytes);
        EXPECT_TRUE (result.problem.isEmpty());
    }
}

TEST (SendLineParser, RefusesAnythingThatIsNotOneValidMessageAndSaysWhy)
{
    // F0, 1023 data bytes and F7 make 1025 bytes, one over the limit.
    juce::String tooLong ("F0");
    for (int i = 0; i < 1023; ++i)
        tooLong << " 01";
    tooLong << " F7"; // 1025 bytes

    // "B0 22 40 90 40 40" is refused as byte 4 over 7F rather than read as two messages; "B02" is
    // refused as an odd digit count, though a lone digit is accepted above; the bad token is
    // quoted in upper case.
    const struct
    {
        juce::String line;
        const char* problem;
    } rows[] {
        { "", "TYPE THE BYTES TO SEND IN HEX" },
        { "   ", "TYPE THE BYTES TO SEND IN HEX" },
        { "22 40", "STARTS WITH THE DATA BYTE 22: A STATUS BYTE COMES FIRST" },
        { "B0 22 80", "BYTE 3 (80) IS OVER 7F" },
        { "F0 00 9A F7", "BYTE 3 (9A) IS OVER 7F" },
        { "F0 00 2B 45", "SYSEX WITHOUT ITS CLOSING F7" },
        { "00 2B 45 F7", "STARTS WITH THE DATA BYTE 00: A STATUS BYTE COMES FIRST" },
        { "F7", "F7 WITHOUT F0" },
        { "F0 01 F7 F0 02 F7", "SYSEX ENDS AT BYTE 3: ONE MESSAGE PER LINE" },
        { tooLong, "LONGER THAN 1024 BYTES" },
        { "B0 22", "B0 TAKES 2 DATA BYTES, NOT 1" },
        { "C0 01 02", "C0 TAKES 1 DATA BYTE, NOT 2" },
        { "B0 22 40 90 40 40", "BYTE 4 (90) IS OVER 7F" },
        { "F4", "F4 IS NO MIDI MESSAGE" },
        { "B0 2G 40", "'2G' IS NOT HEX" },
        { "0xB0 22 40", "'0XB0' IS NOT HEX" },
        { "B02 40", "'B02' IS NOT A WHOLE NUMBER OF BYTES" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.line.substring (0, 40).toStdString());
        const auto result = SendLineParser::parse (row.line);
        EXPECT_FALSE (result.message.has_value());
        EXPECT_EQ (result.problem, row.problem);
    }

    // Exactly 1024 bytes is still one message.
    juce::String longest ("F0");
    for (int i = 0; i < 1022; ++i)
        longest << "01";
    longest << "F7";
    EXPECT_TRUE (SendLineParser::parse (longest).message.has_value());
}
