// What up to three synths and a keyboard can do to the program, through its
// outside only: the virtual ports they are plugged into, the window's content
// component, its tabs and their PRESET pages, and the firmware update wizard.
// Bytes reach the program framed as JUCE's ALSA inputs frame them (a
// MidiDataConcatenator per port, running status, SysEx in pieces); synths are
// unplugged and plugged again (new identifiers, as USB devices get); the PRESET
// page's own transfers run against whatever the synth answers, and a manual
// clock makes their time-outs fire. Each input starts from a new window with
// synth 0 identified, so a finding replays from its input alone.
//
// Input: a program of steps. The first byte of a step chooses the command
// (bits 0-6, modulo the number of commands) and, with bit 7, leaves what
// arrived queued in the device manager instead of handling it after the step.
// Operands follow; a synth operand k means synth k % 4, where 3 is the keyboard.
//
//   0 bytes    k n b[n]   raw bytes from k, through its port's framing
//   1 sysEx    k n b[n]   a System Exclusive message with the synth header around b (masked to data bytes)
//   2 longSysEx k n b[n]  the same, eight times as long, arriving in pieces of 16 bytes
//   3 unplug   k
//   4 replug   k          plugged (again), as a new device
//   5 identify k          a manager tick, then k answers as a synth does
//   6 tick                the manager's 500 ms tick
//   7 advance  n          n * 50 ms pass: transfer time-outs, manager ticks, wizard ticks
//   8 press    k b        one of the PRESET page's buttons on k's tab (when the user could press it)
//   9 choose   k b        a row of the PRESET page's lists (bit 7 of b: USER list, else PELTO list)
//  10 receive  k          the PRESET page's bank receive: library view, SAVE/MOVE, << BANK, SAVE
//  11 send     k          its bank send: library view, SAVE/MOVE, BANK >>, SAVE
//  12 write    k s        a single write: library view, SAVE/MOVE, PELTO row s, SAVE
//  13 update   a b        the update wizard and the firmware updater (see update ())
//
// Invariants: everything sent to a synth is well-formed and is a channel message
// or a SysEx with the synth header; every tab's sound holds MIDI data values;
// a synth has at most one tab, and after its answers exactly one; after a tick
// no tab is left for a synth that is gone; the firmware updater never touches
// a port after the manager took it back (AddressSanitizer sees that).

#include "FuzzSupport.h"
#include "common/ManualClock.h"

#include "device/PeltoProtocol.h"
#include "gui/main/MainContentComponent.h"
#include "gui/presets/PeltoSynthPresetSection.h"
#include "gui/synth/PeltoSynthSection.h"
#include "gui/update/PeltoUpdateSection.h"
#include "presets/LocalPatchManager.h"
#include "presets/PresetTransfer.h"
#include "sim/VirtualMidiPorts.h"

#include <juce_audio_basics/midi/juce_MidiDataConcatenator.h>

#include <array>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace
{
namespace P = PeltoProtocol;

std::vector<juce::uint8> synthSysEx (const std::vector<juce::uint8>& commandAndPayload)
{
    std::vector<juce::uint8> bytes { 0xF0, 0x00, 0x2B, 0x45, 0x64 };
    for (auto b : commandAndPayload)
        bytes.push_back (b & 0x7F);
    bytes.push_back (0xF7);
    return bytes;
}

bool sameBytes (const juce::MidiMessage& a, const juce::MidiMessage& b)
{
    return a.getRawDataSize() == b.getRawDataSize() &&
           std::memcmp (a.getRawData(), b.getRawData(), (size_t)a.getRawDataSize()) == 0;
}

// The firmware updater as the program sees it, with the network left out: it
// keeps the port it is lent and uses it, reports and finishes when the input says.
class FakeUpdater final : public FirmwareService
{
public:
    void setListener (Listener* l) override { listener = l; }
    void requestFirmwareInfo (const juce::String& synthIdentity, const juce::String& deviceVersion) override
    {
        requests.push_back ({ synthIdentity, deviceVersion });
    }
    void startFirmwareUpdate (MidiOutputPort& port) override { output = &port; }
    void forgetOutput (const MidiOutputPort& port) override
    {
        if (output == &port)
            output = nullptr;
    }
    juce::String getLatestFirmwareVersion() const override { return "2.0"; }
    bool isServerReachable() const override { return true; }
    bool isFirmwareUpdateAvailable (const juce::String& deviceVersion) const override { return deviceVersion != "2.0"; }

    void answerRequests()
    {
        auto pending = std::move (requests);
        requests.clear();
        for (const auto& [index, version] : pending)
            if (listener != nullptr)
                listener->firmwareInfo (index, version, "2.0", isFirmwareUpdateAvailable (version));
    }

    // A piece of the firmware image, on the port lent, if it still is.
    void sendPiece (juce::uint8 b)
    {
        if (output != nullptr)
        {
            const auto bytes = synthSysEx ({ 0x0A, b, (juce::uint8) (b ^ 0x55) });
            output->sendMessageNow (juce::MidiMessage (bytes.data(), (int)bytes.size()));
        }
    }

    void progress (int percent)
    {
        if (listener != nullptr)
            listener->updateProgress (percent);
        if (percent < 0)
            output = nullptr;
    }

    void finish()
    {
        output = nullptr;
        if (listener != nullptr)
        {
            listener->updateProgress (100);
            listener->firmwareTransferFinished();
        }
    }

private:
    Listener* listener = nullptr;
    MidiOutputPort* output = nullptr;
    std::vector<std::pair<juce::String, juce::String>> requests;
};

// One run: a new window on new ports, synth 0 plugged and identified, synths 1
// and 2 not plugged yet, the keyboard plugged.
class World final
{
public:
    static constexpr int synthCount = 3;
    static constexpr int keyboard = synthCount;

    explicit World (const juce::File& libraryFolder)
        : library (libraryFolder)
    {
        plug (keyboard);
        plug (0);
        content = std::make_unique<MainContentComponent> (ports, library, &updater);
        manager().stopTimer();
        wizard().getTicker().setManual();
        identify (0);
        FUZZ_CHECK (content->getNumTabs() == 1);
        settle (false);
    }

    ~World()
    {
        content.reset();
        ConsoleLog::setTarget (nullptr);
    }

    void run (fuzz_support::InputReader& input)
    {
        enum
        {
            bytes,
            sysEx,
            longSysEx,
            unplugCommand,
            replug,
            identifyCommand,
            tick,
            advance,
            press,
            choose,
            receive,
            send,
            write,
            updateCommand,
            commandCount
        };

        while (!input.isEmpty())
        {
            const auto step = input.byte();
            const bool hold = (step & 0x80) != 0;
            bool ticked = false;

            switch ((step & 0x7F) % commandCount)
            {
                case bytes:
                {
                    const int k = input.byte() % 4;
                    const auto data = input.bytes (input.byte());
                    frame (k, data);
                    break;
                }
                case sysEx:
                {
                    const int k = input.byte() % 4;
                    frame (k, synthSysEx (input.bytes (input.byte())));
                    break;
                }
                case longSysEx:
                {
                    const int k = input.byte() % 4;
                    const auto payload = input.bytes (input.byte());
                    std::vector<juce::uint8> body;
                    for (size_t i = 0; i < payload.size() * 8; ++i)
                        body.push_back (payload[i % payload.size()]);
                    const auto whole = synthSysEx (body);
                    for (size_t at = 0; at < whole.size(); at += 16)
                        frame (k, { whole.begin() + (std::ptrdiff_t)at,
                                    whole.begin() + (std::ptrdiff_t)std::min (whole.size(), at + 16) });
                    break;
                }
                case unplugCommand:
                    unplug (input.byte() % 4);
                    break;
                case replug:
                {
                    const int k = input.byte() % 4;
                    unplug (k);
                    plug (k);
                    break;
                }
                case identifyCommand:
                {
                    const int k = input.byte() % synthCount;
                    identify (k);
                    ticked = true;
                    // A synth whose record asked it is identified by its answers.
                    if (devices[(size_t)k].plug != 0 && asked[(size_t)k] && !manager().isInUpdateMode())
                        FUZZ_CHECK (tabsOf (k) == 1);
                    break;
                }
                case tick:
                    manager().timerCallback();
                    ticked = true;
                    break;
                case advance:
                    ticked = pass (input.byte() * 50);
                    break;
                case press:
                {
                    auto* page = presetPage (input.byte() % synthCount);
                    const auto b = input.byte();
                    if (page != nullptr)
                    {
                        const auto buttons = buttonsOf (*page);
                        pressIfShown (*page, *buttons[b % buttons.size()]);
                    }
                    break;
                }
                case choose:
                {
                    auto* page = presetPage (input.byte() % synthCount);
                    const auto b = input.byte();
                    if (page != nullptr)
                        chooseRow (*page, (b & 0x80) != 0, b & 0x0F);
                    break;
                }
                case receive:
                case send:
                {
                    const bool receiving = ((step & 0x7F) % commandCount) == receive;
                    if (auto* page = presetPage (input.byte() % synthCount))
                    {
                        openLibraryView (*page);
                        pressIfShown (*page, page->getSaveMoveButton());
                        pressIfShown (*page, receiving ? page->getBankReceiveButton() : page->getBankSendButton());
                        pressIfShown (*page, page->getSaveButton());
                    }
                    break;
                }
                case write:
                {
                    auto* page = presetPage (input.byte() % synthCount);
                    const auto slot = input.byte() & 0x0F;
                    if (page != nullptr)
                    {
                        openLibraryView (*page);
                        pressIfShown (*page, page->getSaveMoveButton());
                        chooseRow (*page, false, slot);
                        pressIfShown (*page, page->getSaveButton());
                    }
                    break;
                }
                case updateCommand:
                {
                    const auto a = input.byte();
                    const auto b = input.byte();
                    update (a, b);
                    // Update mode and its end rebuild the records, which ask anew.
                    for (auto& flag : asked)
                        flag = false;
                    break;
                }
                default:
                    break;
            }

            FUZZ_CHECK (ports.waitUntilDelivered (10000));
            if (!hold)
                settle (ticked);
        }
        settle (false);
    }

private:
    struct Device
    {
        VirtualMidiPorts::PlugId plug = 0;
        int client = 0;
        juce::MidiDataConcatenator framer { 2048 };
    };

    // What a port's framing hands on: whole messages go to the program as the
    // device's input delivers them; a SysEx in pieces is not delivered until its end.
    struct Delivery
    {
        World& world;
        VirtualMidiPorts::PlugId plug;
        void handleIncomingMidiMessage (void*, const juce::MidiMessage& message)
        {
            world.ports.sendToProgram (plug, message);
        }
        void handlePartialSysexMessage (void*, const juce::uint8*, int, double) {}
    };

    PeltoManager& manager() { return content->getManager(); }
    PeltoUpdateSection& wizard() { return content->getUpdateWizard(); }

    void plug (int k)
    {
        auto& device = devices[(size_t)k];
        // Each plug is a new ALSA client: the identifiers the program sees are "client-0".
        device.client = VirtualMidiPorts::firstClient + plugsMade++;
        device.framer.reset();
        if (k < synthCount)
            asked[(size_t)k] = false;
        if (k == keyboard)
            device.plug = ports.plug ("Keys", {});
        else
        {
            synthIdentities.add (identityOf (k));
            device.plug = ports.plug ("Pelto Synth", "Pelto Synth",
                                      [this, k] (const juce::MidiMessage& m)
                                      {
                                          const std::lock_guard<std::mutex> lock (sentLock);
                                          sent[(size_t)k].push_back (m);
                                          if (sameBytes (m, handshakeRequest))
                                              asked[(size_t)k] = true;
                                      });
        }
    }

    void unplug (int k)
    {
        auto& device = devices[(size_t)k];
        if (device.plug != 0)
            ports.unplug (device.plug);
        device.plug = 0;
    }

    void frame (int k, const std::vector<juce::uint8>& data)
    {
        auto& device = devices[(size_t)k];
        if (device.plug == 0 || data.empty())
            return;
        Delivery delivery { *this, device.plug };
        device.framer.pushMidiData (data.data(), (int)data.size(), 0.0, static_cast<void*> (nullptr), delivery);
    }

    // Answers as a synth does: handshake reply, then its sound, mode, name and version.
    void identify (int k)
    {
        manager().timerCallback();
        FUZZ_CHECK (ports.waitUntilDelivered (10000));
        frame (k, synthSysEx ({ 0x01, 0x02 }));
        FUZZ_CHECK (ports.waitUntilDelivered (10000));
        manager().handlePendingMessages();

        std::vector<juce::uint8> dump { 0x02, 0x00 };
        for (int i = 0; i < PatchParameters::count; ++i)
            dump.push_back ((juce::uint8) (i * 3));
        frame (k, synthSysEx (dump));
        frame (k, synthSysEx ({ 0x04, 0x00 }));
        frame (k, synthSysEx ({ 0x03, 0x00, 'I', 'N', 'I', 'T' }));
        frame (k, synthSysEx ({ 0x09, 0x01, 0x00 }));
        FUZZ_CHECK (ports.waitUntilDelivered (10000));
        manager().handlePendingMessages();
    }

    // Time passes: the transfers' clock, the manager's 500 ms tick and the wizard's 250 ms tick.
    bool pass (int milliseconds)
    {
        bool ticked = false;
        const auto until = now + milliseconds;
        while (now < until)
        {
            const auto next = std::min (until, (now / 250 + 1) * 250);
            clock.advance ((int)(next - now));
            now = next;
            if (now % 250 == 0)
                wizard().getTicker().fire();
            if (now % 500 == 0)
            {
                manager().timerCallback();
                ticked = true;
            }
        }
        return ticked;
    }

    PeltoSynthSection* tabOf (int k) const
    {
        if (devices[(size_t)k].plug == 0)
            return nullptr;
        const auto identity = identityOf (k);
        for (int i = 0; i < content->getNumTabs(); ++i)
            if (auto* tab = content->getTab (i); tab != nullptr && tab->getSynth().getIdentity() == identity)
                return dynamic_cast<PeltoSynthSection*> (tab);
        return nullptr;
    }

    PeltoSynthPresetSection* presetPage (int k) const
    {
        auto* tab = tabOf (k);
        return tab != nullptr ? tab->getPage<PeltoSynthPresetSection> (PeltoSynthSection::presetSlot) : nullptr;
    }

    static std::vector<juce::Button*> buttonsOf (PeltoSynthPresetSection& page)
    {
        return { &page.getSlotUpButton(),   &page.getSlotDownButton(), &page.getBankUpButton(),
                 &page.getBankDownButton(), &page.getInitButton(),     &page.getReloadButton(),
                 &page.getCompareButton(),  &page.getSaveMoveButton(), &page.getSaveButton(),
                 &page.getExitButton(),     &page.getBankSendButton(), &page.getBankReceiveButton(),
                 &page.getRenameButton(),   &page.getUserListButton(), &page.getPeltoListButton(),
                 &page.getBackButton(),     &page.getOctaveUpPad(),    &page.getOctaveDownPad(),
                 &page.getPresetDisplay() };
    }

    // A press the user could make: on a button the page shows and enables. Toggle
    // buttons change their state first, as a click does.
    static void pressIfShown (PeltoSynthPresetSection& page, juce::Button& button)
    {
        if (!button.isVisible() || !button.isEnabled())
            return;
        if (&button == &page.getCompareButton() || &button == &page.getPresetDisplay())
            button.setToggleState (!button.getToggleState(), juce::dontSendNotification);
        page.buttonClicked (&button);
    }

    static void openLibraryView (PeltoSynthPresetSection& page)
    {
        if (!page.getPresetDisplay().getToggleState())
            pressIfShown (page, page.getPresetDisplay());
    }

    static void chooseRow (PeltoSynthPresetSection& page, bool userList, int slot)
    {
        auto& viewport = userList ? page.getUserViewport() : page.getPeltoViewport();
        auto& list = userList ? page.getUserList() : page.getPeltoList();
        if (viewport.isVisible())
            page.listItemSelected (slot, list.getItemText (slot), &list);
    }

    // a chooses the action, b is its operand.
    void update (juce::uint8 a, juce::uint8 b)
    {
        auto& w = wizard();
        switch (a % 10)
        {
            case 0:
                if (!w.isVisible())
                    content->showUpdateWizard();
                break;
            case 1:
                if (w.isVisible())
                    w.buttonClicked (&w.getNextButton1());
                break;
            case 2:
                if (w.isVisible())
                    w.buttonClicked (&w.getNextButton2());
                break;
            case 3:
                if (w.isVisible() && w.getDeviceList().getNumItems() > 0)
                    w.getDeviceList().setSelectedItemIndex (b % w.getDeviceList().getNumItems(),
                                                            juce::sendNotificationSync);
                break;
            case 4:
                if (w.isVisible() && w.getInstallButton().isEnabled())
                    w.buttonClicked (&w.getInstallButton());
                break;
            case 5:
                if (w.isVisible() && w.getExitButton().isEnabled())
                    w.buttonClicked (&w.getExitButton());
                break;
            case 6:
                updater.answerRequests();
                break;
            case 7:
                updater.sendPiece (b);
                break;
            case 8:
                updater.progress (b % 102 - 1);
                break;
            default:
                updater.finish();
                break;
        }
    }

    juce::String identityOf (int k) const
    {
        const auto port = juce::String (devices[(size_t)k].client) + "-0";
        return port + "+" + port;
    }

    int tabsOf (int k) const
    {
        int count = 0;
        for (int i = 0; i < content->getNumTabs(); ++i)
            if (content->getTab (i)->getSynth().getIdentity() == identityOf (k))
                ++count;
        return count;
    }

    void settle (bool ticked)
    {
        manager().handlePendingMessages();
        checkInvariants (ticked);
    }

    void checkInvariants (bool ticked)
    {
        {
            const std::lock_guard<std::mutex> lock (sentLock);
            for (auto& messages : sent)
            {
                for (const auto& m : messages)
                {
                    FUZZ_CHECK (P::isWellFormed (m));
                    const int status = m.getRawData()[0];
                    FUZZ_CHECK ((status >= 0x80 && status < 0xF0) || P::hasSynthHeader (m));
                }
                messages.clear();
            }
        }

        juce::StringArray identities;
        for (int i = 0; i < content->getNumTabs(); ++i)
        {
            auto* tab = dynamic_cast<PeltoSynthSection*> (content->getTab (i));
            FUZZ_CHECK (tab != nullptr);
            FUZZ_CHECK (!identities.contains (tab->getSynth().getIdentity()));
            // A tab is a synth's: never the keyboard's, whatever it sent.
            FUZZ_CHECK (synthIdentities.contains (tab->getSynth().getIdentity()));
            identities.add (tab->getSynth().getIdentity());

            // After a tick the port scan has seen every unplug: the synth's tab is gone.
            if (ticked)
            {
                bool plugged = false;
                for (int k = 0; k < synthCount; ++k)
                    plugged =
                        plugged || (devices[(size_t)k].plug != 0 && identityOf (k) == tab->getSynth().getIdentity());
                FUZZ_CHECK (plugged);
            }

            const auto& model = tab->getModel();
            for (const auto& patch : { model.getPatch(), model.getEditedPatch(), model.getStoredPatch() })
                for (auto value : patch)
                    FUZZ_CHECK (value >= 0 && value < 128);
        }
    }

    // Destroyed in the reverse order: the window before the ports and the updater
    // it uses, and before the clock its transfers wait on.
    ManualClock clock;
    juce::int64 now = 0;
    VirtualMidiPorts ports;
    std::array<Device, synthCount + 1> devices;
    int plugsMade = 0;
    juce::StringArray synthIdentities; // of every plug of a synth so far
    std::mutex sentLock;
    std::array<std::vector<juce::MidiMessage>, synthCount> sent;
    // Whether the program asked the synth who it is since it was plugged (or the records were rebuilt).
    std::array<bool, synthCount> asked {};
    const juce::MidiMessage handshakeRequest = P::handshakeRequest();
    FakeUpdater updater;
    LocalPatchManager library;
    std::unique_ptr<MainContentComponent> content;
};

struct Harness
{
    Harness()
    {
        // The factory library is made once; each run starts from a copy of its file.
        LocalPatchManager made (pristine);
    }

    void run (const juce::uint8* data, size_t size)
    {
        // A new library each run: what one input stored never changes what the next one does.
        folder.deleteRecursively();
        folder.getChildFile ("PeltoApp").createDirectory();
        pristine.getChildFile ("PeltoApp/localSynthPatches.xml")
            .copyFileTo (folder.getChildFile ("PeltoApp/localSynthPatches.xml"));

        fuzz_support::InputReader input (data, size);
        {
            World world (folder);
            world.run (input);
        }
        // What the window posted to the message loop is delivered once it is gone,
        // as when the program closes it: nothing may reach an object that went.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    juce::File pristine = fuzz_support::scratchFolder ("incoming-factory");
    juce::File folder = fuzz_support::scratchFolder ("incoming");
};
} // namespace

PELTO_FUZZ_HARNESS (Harness)
