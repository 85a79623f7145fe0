// What the update server answers: a version file (the firmware's and the
// application's, read the same way) and a firmware body, checked before a byte
// of it is sent to a synth.
//
// Input: the first byte chooses the answer (even: a version file, odd: a
// firmware body); the rest is the body as it came off the network.
//
// Invariants: a version taken from a file is digits and dots only, and the
// firmware address made from it stays under the server's folder; a firmware
// image that passes is complete System Exclusive messages, the whole body and
// nothing else, in order.

#include "FuzzSupport.h"

#include "common/VersionNumber.h"
#include "update/FirmwareImage.h"
#include "update/PeltoUpdater.h"
#include "update/WebFetcher.h"

namespace
{
const juce::String serverBase ("https://firmware.example.com/pelto/");

void checkVersionFile (const juce::uint8* data, size_t size)
{
    const auto text = WebFetcher::textFromBody (data, size);
    const auto version = VersionNumber::fromVersionFile (text);
    if (version.isEmpty())
        return;

    FUZZ_CHECK (version.containsOnly ("0123456789."));
    FUZZ_CHECK (!version.contains (".."));
    const auto url = PeltoUpdater::firmwareUrlFor (serverBase, version);
    FUZZ_CHECK (url == serverBase + "Synth/peltosynth_" + version + ".syx");
    FUZZ_CHECK (juce::URL (url).getDomain() == "firmware.example.com");

    // Whatever the text, the comparison the settings page makes is a total order.
    FUZZ_CHECK (VersionNumber::compare (version, version) == 0);
    FUZZ_CHECK (VersionNumber::compare (version, "1.0") == -VersionNumber::compare ("1.0", version));
}

void checkFirmwareBody (const juce::uint8* data, size_t size)
{
    juce::String problem;
    const auto image = FirmwareImage::parse (data, size, problem);
    if (!image.has_value())
    {
        FUZZ_CHECK (problem.isNotEmpty());
        return;
    }

    FUZZ_CHECK (image->totalBytes == (juce::int64)size);
    FUZZ_CHECK (!image->messages.empty());
    size_t offset = 0;
    for (const auto& message : image->messages)
    {
        const auto* bytes = message.getRawData();
        const auto length = (size_t)message.getRawDataSize();
        FUZZ_CHECK (length >= 2 && bytes[0] == 0xF0 && bytes[length - 1] == 0xF7);
        for (size_t i = 1; i + 1 < length; ++i)
            FUZZ_CHECK (bytes[i] < 0x80);
        FUZZ_CHECK (offset + length <= size && std::memcmp (bytes, data + offset, length) == 0);
        offset += length;
    }
    FUZZ_CHECK (offset == size);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz_support::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) == 0)
        checkVersionFile (data + 1, size - 1);
    else
        checkFirmwareBody (data + 1, size - 1);
    return 0;
}
