#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

// A firmware image: complete System Exclusive messages stored back to back,
// each 0xF0, data bytes below 0x80, 0xF7. The device is sent the messages
// unchanged; the whole file is checked before the first byte leaves, so a
// damaged download never reaches a device half-way.
namespace FirmwareImage
{
// Larger than any firmware image; a bigger file is refused rather than loaded.
constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;

struct Parsed
{
    std::vector<juce::MidiMessage> messages;
    juce::int64 totalBytes = 0;
};

// The messages of the image, or nothing (with the reason) when any byte breaks
// the layout, including an image that ends inside a message or holds no message.
std::optional<Parsed> parse (const void* data, size_t size, juce::String& problem);
std::optional<Parsed> load (const juce::File& file, juce::String& problem);
} // namespace FirmwareImage
