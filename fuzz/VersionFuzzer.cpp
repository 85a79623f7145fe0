// Version texts and their comparison, as they come from a synth, a server or
// the application itself.
//
// Input: up to three texts separated by newlines.
//
// Invariants: comparing is a total order (reflexive, antisymmetric,
// transitive) and isNewer agrees with it; a text that looks like a version is
// digits and dots and compares equal to itself with a ".0" added.

#include "FuzzSupport.h"

#include "common/Utf8Text.h"
#include "common/VersionNumber.h"
#include "device/PeltoProtocol.h"

namespace
{
int sign (int v) { return (v > 0) - (v < 0); }
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz_support::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    // Read as the program reads a version file (JUCE's own createStringFromData reads past a bare byte order mark).
    const auto all = Utf8Text::decode (data, size);
    auto texts = juce::StringArray::fromLines (all);
    while (texts.size() < 3)
        texts.add ({});
    const auto& a = texts[0];
    const auto& b = texts[1];
    const auto& c = texts[2];

    FUZZ_CHECK (VersionNumber::compare (a, a) == 0);
    const int ab = sign (VersionNumber::compare (a, b));
    FUZZ_CHECK (ab == -sign (VersionNumber::compare (b, a)));
    FUZZ_CHECK (VersionNumber::isNewer (a, b) == (ab > 0));
    FUZZ_CHECK (PeltoProtocol::isUpdateAvailable (b, a) == (ab > 0));

    const int bc = sign (VersionNumber::compare (b, c));
    const int ac = sign (VersionNumber::compare (a, c));
    if (ab <= 0 && bc <= 0)
        FUZZ_CHECK (ac <= 0);
    if (ab >= 0 && bc >= 0)
        FUZZ_CHECK (ac >= 0);

    if (VersionNumber::looksLikeVersion (a))
    {
        FUZZ_CHECK (a.containsOnly ("0123456789."));
        if (juce::StringArray::fromTokens (a, ".", "").size() < VersionNumber::maxParts)
            FUZZ_CHECK (VersionNumber::compare (a, a + ".0") == 0);
    }

    // The text a synth's firmware report becomes.
    if (size >= 2)
    {
        const auto reported = PeltoProtocol::firmwareVersionText (data[0] & 0x7F, data[1] & 0x7F);
        FUZZ_CHECK (VersionNumber::looksLikeVersion (reported));
    }
    return 0;
}
