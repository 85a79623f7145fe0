// Writes what a firmware server holds for the simulated synth of demo mode:
//   <folder>/Synth/VERSION               the version, e.g. "1.1"
//   <folder>/Synth/peltosynth_1.1.syx    an image the simulated synth accepts
// Usage: pelto_demo_firmware <folder> [major minor]   (default 1 1)

#include "sim/SynthFirmware.h"

#include <cstdio>

int main (int argc, char* argv[])
{
    if (argc != 2 && argc != 4)
    {
        std::fprintf (stderr, "usage: %s <folder> [major minor]\n", argv[0]);
        return 2;
    }

    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const int major = argc == 4 ? juce::String (argv[2]).getIntValue() : 1;
    const int minor = argc == 4 ? juce::String (argv[3]).getIntValue() : 1;
    if (!juce::isPositiveAndBelow (major, 128) || !juce::isPositiveAndBelow (minor, 128))
    {
        std::fprintf (stderr, "major and minor are 0 to 127\n");
        return 2;
    }

    const auto version = juce::String (major) + "." + juce::String (minor);
    const auto synthFolder = folder.getChildFile ("Synth");
    // About three seconds of transfer at 5 ms a message: long enough to watch.
    const auto image = SynthFirmware::build (major, minor, 600, 64);

    if (!synthFolder.createDirectory() ||
        !synthFolder.getChildFile ("peltosynth_" + version + ".syx")
             .replaceWithData (image.getData(), image.getSize()) ||
        !synthFolder.getChildFile ("VERSION").replaceWithText (version + "\n"))
    {
        std::fprintf (stderr, "cannot write into %s\n", synthFolder.getFullPathName().toRawUTF8());
        return 1;
    }

    std::printf ("firmware %s for the simulated synth in %s\n", version.toRawUTF8(),
                 synthFolder.getFullPathName().toRawUTF8());
    return 0;
}
