/*
 * Builds the parts of the program that need no window, and gives them out through getters. The
 * constructor picks the ports first: virtual ones when demo mode is on or any simulated synth is
 * asked for, the system's otherwise. Next come the library, the updater, the settings and the
 * backup store, all under dataFolder/PeltoApp. The simulated synths and the controller are plugged
 * into the virtual ports before the SynthRoster is made, so its link sees them at once. The
 * destructor drops the roster before any other member.
 */
#include "app/AppCore.h"

#include "common/Endpoints.h"
#include "common/UntrustedXmlReader.h"
#include "device/SystemMidiPorts.h"
#include "sim/DemoController.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"

#include "BinaryData.h"

namespace
{
// A simulated synth starts on a plain sound; in demo mode it gets one of the
// factory sounds instead, so the editor shows something worth looking at.
void dialInFactorySound (PeltoSynthSimulator& synth, int patch)
{
    // The embedded factory file is parsed on every call. Its first child is taken as the bank and
    // the patch-th child of that as the sound; if any level is missing, the synth keeps its plain
    // sound.
    const auto factory = UntrustedXmlReader().read (BinaryData::factorySynthPatches_xml,
                                                    (size_t)BinaryData::factorySynthPatches_xmlSize);
    const auto* bank = factory != nullptr ? factory->getChildElement (0) : nullptr;
    const auto* sound = bank != nullptr ? bank->getChildElement (patch) : nullptr;
    if (sound == nullptr)
        return;

    // Only attributes named "cc:N" count: knob N is turned to the value clamped to 0..127, so
    // "cc:74" = "200" turns knob 74 to 127.
    for (int i = 0; i < sound->getNumAttributes(); ++i)
        if (sound->getAttributeName (i).startsWith ("cc:"))
            synth.turnKnob (sound->getAttributeName (i).substring (3).getIntValue(),
                            juce::jlimit (0, 127, sound->getAttributeValue (i).getIntValue()));
}

std::unique_ptr<MidiPortSystem> makePorts (bool demo)
{
    if (demo)
        return std::make_unique<VirtualMidiPorts>();
    return std::make_unique<SystemMidiPorts>();
}
} // namespace

AppCore::AppCore (const Options& options, const juce::File& dataFolder,
                  LocalPatchManager::NoticePresenter presentNotice)
    : ports (makePorts (options.demo || options.demoSynthCount > 0))
    , library (dataFolder, std::move (presentNotice))
    , updater (Endpoints::firmwareBaseUrl(), dataFolder.getChildFile ("PeltoApp").getChildFile ("temp"),
               WebFetcher::defaultTimeoutMs, options.askFirmwareServerAtStart)
    , settings (dataFolder.getChildFile ("PeltoApp"))
    , backups (dataFolder.getChildFile ("PeltoApp").getChildFile ("Backups"))
{
    // The simulators must be on the virtual ports before the roster exists.
    plugDemoSynths (options.demoSynthCount, options.demoLatencyMs);
    synths = std::make_unique<SynthRoster> (*ports, library, &updater, &settings);
    synths->setBackupStore (&backups);
}

void AppCore::plugDemoSynths (int demoSynthCount, int demoLatencyMs)
{
    if (demoSynthCount <= 0)
        return;

    // This cast holds because a count above zero made the constructor pass true to makePorts,
    // which then chose VirtualMidiPorts.
    auto& virtualPorts = static_cast<VirtualMidiPorts&> (*ports);
    for (int n = 1; n <= demoSynthCount; ++n)
    {
        auto synth =
            std::make_unique<PeltoSynthSimulator> (virtualPorts, PeltoSynthSimulator::inOutNames ("Pelto Synth", n));
        // Sounds cycle through the bank's 16 patches: synth 1 gets patch 0, synth 17 gets patch 0
        // again.
        dialInFactorySound (*synth, (n - 1) % 16);
        synth->setLogger (PeltoSynthSimulator::consoleLogger (n));
        synth->setAnswerLatencyMs (demoLatencyMs);
        simulators.push_back (std::move (synth));
    }
    demoController = std::make_unique<DemoController> (virtualPorts);
}

AppCore::~AppCore()
{
    // The synths leave the link before the ports and the library go.
    synths = nullptr;
}
