/*
 * Checks a whole Standard MIDI File and turns its track events into one list ordered by tick.
 * Walker goes chunk by chunk: the header gives the number of track chunks, other chunks are
 * stepped over by their length, and walkTrack decodes delta times, running status, meta events and
 * System Exclusive messages, stopping at the first problem. Meta and System Exclusive events point
 * into the caller's bytes.
 */
#include "presets/StandardMidiFileReader.h"

#include <algorithm>
#include <cstring>

namespace
{
// Every chunk starts with a four-byte ID and a four-byte big-endian length.
constexpr size_t chunkHeaderSize = 8;
// The header's format, track count and division take six bytes, so a valid header reaches
// data[13].
constexpr size_t minimumHeaderSize = 6;

class Walker
{
public:
    Walker (const juce::uint8* d, size_t n)
        : data (d)
        , size (n)
    {
    }

    juce::String walk (std::vector<StandardMidiFileReader::Event>& events)
    {
        if (size < chunkHeaderSize || std::memcmp (data, "MThd", 4) != 0)
            return "not a Standard MIDI File";
        const auto headerSize = readBigEndian (4);
        // Written as a subtraction from size so that a huge length cannot wrap; passing this check
        // also means the track count at data[10] and data[11] exists.
        if (headerSize < minimumHeaderSize || headerSize > size - chunkHeaderSize)
            return "the Standard MIDI File is cut short (in its header)";
        // The track count is big-endian: bytes 00 02 give 2 tracks.
        const int tracks = (data[10] << 8) | data[11];
        size_t position = chunkHeaderSize + headerSize;

        for (int t = 0; t < tracks;)
        {
            // position never passes size, so this subtraction stays non-negative.
            if (size - position < chunkHeaderSize)
                return "the Standard MIDI File is cut short (track " + juce::String (t) + " is missing)";
            const bool isTrack = std::memcmp (data + position, "MTrk", 4) == 0;
            const auto length = readBigEndian (position + 4);
            position += chunkHeaderSize;
            if (length > size - position)
                return "the Standard MIDI File is cut short (in track " + juce::String (t) + ")";
            // Chunks of other kinds are skipped by their length, as the format asks.
            if (isTrack)
            {
                if (auto bad = walkTrack (position, position + length, events); bad.isNotEmpty())
                    return "track " + juce::String (t) + " of the Standard MIDI File " + bad;
                ++t;
            }
            position += length;
        }
        // A file with fewer MTrk chunks than the header names fails above; one with more, or with
        // trailing bytes, fails here.
        if (position != size)
            return "the Standard MIDI File has bytes after its last track";
        return {};
    }

private:
    size_t readBigEndian (size_t at) const
    {
        // The caller must have checked that four bytes exist at `at`.
        return ((size_t)data[at] << 24) | ((size_t)data[at + 1] << 16) | ((size_t)data[at + 2] << 8) | data[at + 3];
    }

    // A variable-length number of at most four bytes, ending before `end`.
    bool readNumber (size_t& at, size_t end, size_t& value) const
    {
        value = 0;
        for (int i = 0; i < 4; ++i)
        {
            if (at >= end)
                return false;
            const auto byte = data[at++];
            // Each byte adds seven bits, and a set high bit means more bytes follow: 81 00 gives
            // 128, and a fifth byte is refused.
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                return true;
        }
        return false;
    }

    // One whole message: data bytes, then its F7 as the last byte its length takes in.
    juce::String sysExProblem (size_t at, size_t length) const
    {
        const auto f7 = std::find (data + at, data + at + length, (juce::uint8)0xF7);
        // The first F7 must be the last byte the length covers: with length 3 and bytes 41 10 F7
        // the message passes, while an F7 that is earlier, later or missing fails.
        if (length == 0 || f7 != data + at + length - 1)
            return "holds a System Exclusive message whose length disagrees with where its end (F7) is";
        if (std::any_of (data + at, f7, [] (juce::uint8 b) { return b >= 0x80; }))
            return "holds a System Exclusive message that is not whole";
        return {};
    }

    juce::String walkTrack (size_t at, size_t end, std::vector<StandardMidiFileReader::Event>& events) const
    {
        juce::int64 tick = 0;
        int runningStatus = 0;
        while (at < end)
        {
            size_t delta = 0;
            // An event needs at least one byte after its delta time.
            if (!readNumber (at, end, delta) || at >= end)
                return "is cut short";
            tick += (juce::int64)delta;

            StandardMidiFileReader::Event event;
            event.tick = tick;
            // A byte below 0x80 is data under running status, so it is not consumed here.
            int status = data[at];
            if (status >= 0x80)
                ++at;
            else if (runningStatus == 0)
                return "holds a data byte without a status byte";
            else
                status = runningStatus;
            event.status = (juce::uint8)status;

            if (status == 0xFF || status == 0xF0)
            {
                // Meta and System Exclusive events cancel running status, so a data byte right
                // after one is refused.
                runningStatus = 0;
                if (status == 0xFF)
                {
                    if (at >= end)
                        return "is cut short";
                    event.metaType = data[at++];
                }
                size_t length = 0;
                if (!readNumber (at, end, length) || length > end - at)
                    return "is cut short";
                if (status == 0xF0)
                    if (auto bad = sysExProblem (at, length); bad.isNotEmpty())
                        return bad;
                event.bytes = data + at;
                // The F7 is left out of a System Exclusive event's size, and the F0 is not in
                // bytes either.
                event.size = (juce::uint32) (status == 0xF0 ? length - 1 : length);
                at += length;
                events.push_back (event);
                if (status == 0xFF && event.metaType == 0x2F)
                    return {}; // End of Track: nothing after it belongs to the track
                continue;
            }
            if (status == 0xF7)
                return "holds a System Exclusive message in pieces, which this program does not read";
            if (status > 0xF0)
                return "holds a system message that this program does not read";

            runningStatus = status;
            // Statuses 0xC0 to 0xDF take one data byte (0xD3 & 0xE0 is 0xC0); 0x80 to 0xBF and
            // 0xE0 to 0xEF take two.
            const size_t dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2;
            if (dataBytes > end - at)
                return "is cut short";
            for (size_t i = 0; i < dataBytes; ++i)
                if (data[at + i] >= 0x80)
                    return "holds a value outside 0..127";
            event.data1 = data[at];
            event.data2 = dataBytes == 2 ? data[at + 1] : 0;
            at += dataBytes;
            events.push_back (event);
        }
        return {};
    }

    const juce::uint8* data;
    size_t size;
};
} // namespace

StandardMidiFileReader::Result StandardMidiFileReader::read (const void* data, size_t size)
{
    Result result;
    // Three bytes make the shortest event that is kept: one allocation for the largest file.
    result.events.reserve (size / 3 + 1);
    result.problem = Walker (static_cast<const juce::uint8*> (data), size).walk (result.events);
    if (result.problem.isNotEmpty())
    {
        // No partial list: events from tracks read before the problem are thrown away.
        result.events.clear();
        return result;
    }
    // Each track is in time order already; a stable sort keeps earlier tracks first at equal times.
    if (!std::is_sorted (result.events.begin(), result.events.end(),
                         [] (const Event& a, const Event& b) { return a.tick < b.tick; }))
        std::stable_sort (result.events.begin(), result.events.end(),
                          [] (const Event& a, const Event& b) { return a.tick < b.tick; });
    return result;
}
