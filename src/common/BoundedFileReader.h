#pragma once

#include <juce_core/juce_core.h>

// Reads a file someone chose, dropped or left at a known place, without trusting
// what it is: opened once, refused unless it is a regular file (a folder, a
// device such as /dev/zero or a pipe nobody writes to would fill memory or block
// for ever), its size checked on the open handle and at most maxBytes + 1 bytes
// read, so a file that grows while it is read is refused too.
class BoundedFileReader final
{
public:
    enum class Outcome
    {
        read,
        missing,
        notAFile, // a folder, a device, a pipe or a socket
        tooBig,
        unreadable
    };

    struct Result
    {
        Outcome outcome = Outcome::unreadable;
        juce::MemoryBlock data; // the whole file when read
    };

    static Result read (const juce::File& file, juce::int64 maxBytes);
};
