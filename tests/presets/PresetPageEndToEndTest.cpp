/*
 * Drives the PRESET page inside the whole content component, with simulated synths on ports, and
 * checks what each synth receives byte for byte, what the library file holds, the transfer's state
 * and status text, and the console log. The free helpers build the exact MIDI byte sequences the
 * tests expect and pick patch writes out of what a synth received. The PresetPage fixture adds
 * shortcuts over ContentFixture for reaching tab pages, waiting for identification and names,
 * clicking with settling, and waiting for a transfer to end. The tests run from plain loads and
 * saves, through bank send and receive, to faults where a synth drops answers, goes silent or is
 * unplugged, then the transfers as a user meets them and finally looks.
 */
#include "main/ContentTestSupport.h"
#include "ui/UiTestSupport.h"

#include "device/PeltoProtocol.h"
#include "gui/presets/PeltoSynthPresetSection.h"
#include "gui/synth/PeltoSynthFilterSection.h"
#include "presets/LocalPatchManager.h"

#include <algorithm>

using namespace content_test;
namespace P = PeltoProtocol;

namespace
{
using Bytes = std::vector<int>;

// Copies a message's raw bytes into ints, so whole messages compare with == against the helpers
// below and print readably when an expectation fails.
Bytes bytesOf (const juce::MidiMessage& m) { return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize()); }

// Wraps a body in the fixed five-byte header these tests use for every system exclusive message
// and closes it with 0xF7; sysEx ({ 0x07, 0x7F }) gives eight bytes: header, 0x07, 0x7F, 0xF7.
Bytes sysEx (std::initializer_list<int> body)
{
    Bytes bytes { 0xF0, 0x00, 0x2B, 0x45, 0x64 };
    // The body goes between the header and the closing byte pushed next.
    bytes.insert (bytes.end(), body);
    bytes.push_back (0xF7);
    return bytes;
}

// The exact write of one named slot: header, two command bytes, the slot, then exactly 16 name
// bytes, then 0xF7, 25 bytes in all, so the slot sits at index 7. A shorter name is padded with
// zero bytes ("BRIGHT BASS" has 11 characters, so 5 zeros follow); a longer one is cut at 16.
Bytes patchWriteBytes (int slot, const juce::String& name)
{
    Bytes bytes { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x08, 0x01, slot };
    for (int i = 0; i < 16; ++i)
        bytes.push_back (i < name.length() ? (int)name[i] : 0);
    bytes.push_back (0xF7);
    return bytes;
}

// Narrows the ints to bytes to build a message the simulator can send as if it came from the
// synth.
juce::MidiMessage fromBytes (const Bytes& bytes)
{
    std::vector<juce::uint8> raw (bytes.begin(), bytes.end());
    return juce::MidiMessage (raw.data(), (int)raw.size());
}

// A name report as the synth would send it. The name bytes go in raw, with no padding and no
// checks, so tests can report slot 0x7F or a name with a zero byte inside it.
juce::MidiMessage nameReport (int slot, const Bytes& nameBytes)
{
    Bytes bytes { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x03, slot };
    bytes.insert (bytes.end(), nameBytes.begin(), nameBytes.end());
    bytes.push_back (0xF7);
    return fromBytes (bytes);
}

// How many received messages equal the given bytes exactly; used to prove a request went out once
// and was not repeated.
int count (const std::vector<juce::MidiMessage>& messages, const Bytes& bytes)
{
    return (int)std::count_if (messages.begin(), messages.end(), [&] (const auto& m) { return bytesOf (m) == bytes; });
}

// Keeps only the messages the protocol parser reads as patch writes, so writes can be counted and
// compared apart from the Control Changes and Program Changes around them; messages the parser
// rejects are skipped.
std::vector<Bytes> patchWritesIn (const std::vector<juce::MidiMessage>& messages)
{
    std::vector<Bytes> writes;
    for (const auto& m : messages)
        if (const auto parsed = P::parse (m); parsed && parsed->command == P::patchWrite)
            writes.push_back (bytesOf (m));
    return writes;
}

// The 32 Control Changes of a library patch, in the library's order, on channel 1.
std::vector<Bytes> controlChangesOf (const LocalPatchManager::PatchValues& values)
{
    // Value i goes with controller patchParameterList[i], so the order follows the library's
    // values; 0xB0 is the MIDI Control Change status on channel 1.
    std::vector<Bytes> changes;
    for (size_t i = 0; i < values.size(); ++i)
        changes.push_back ({ 0xB0, PatchParameters::patchParameterList[i], (int)values[i] });
    return changes;
}

// Both overloads turn the synth's array and the library's values into plain vectors, so EXPECT_EQ
// can compare sounds held in the two container types.
std::vector<int> asVector (const std::array<int, PatchParameters::count>& values)
{
    return { values.begin(), values.end() };
}
std::vector<int> asVector (const LocalPatchManager::PatchValues& values) { return { values.begin(), values.end() }; }

// Puts one content component, its simulated synths and the library folder behind shortcuts the
// tests below share; screen chooses the layout the fixture is built for.
struct PresetPage : ContentFixture
{
    explicit PresetPage (Screen screen = Screen::normal)
        : ContentFixture (screen)
    {
    }

    // Looked up anew on each call instead of being kept, because tabs go when their synth is
    // unplugged and the whole content is rebuilt in the restart test.
    PeltoSynthPresetSection& preset (int t = 0)
    {
        return page<PeltoSynthPresetSection> (t, PeltoSynthSection::presetSlot);
    }
    // Reached through the current content each time rather than held as a reference.
    LocalPatchManager& library() { return content->getPatchLibrary(); }

    // One identified synth whose 16 names have arrived.
    PeltoSynthSimulator& identifiedSynth()
    {
        // Synth 1 is added and must be identified before the page can ask for names.
        auto& synth = addSynth (1);
        EXPECT_TRUE (tickUntilIdentified (1));
        // Waits until all 16 names are in, so each test starts from a full synth list; EXPECT
        // rather than ASSERT lets the test go on and report later failures too.
        EXPECT_TRUE (settleUntil ([&] { return preset().isNameListComplete(); }));
        return synth;
    }

    // Clicking settles afterwards, so the messages a click causes have reached the simulator
    // before the next check.
    void click (juce::Button& button) { clickAndSettle (button); }

    void openLibraryView()
    {
        // The display toggles, so a second click would close the library view again; the click is
        // made only while the view is off.
        if (!preset().getPresetDisplay().getToggleState())
            click (preset().getPresetDisplay());
    }

    void showBank (int bank)
    {
        // The synchronous notification runs the page's listeners at once, so the user list shows
        // the bank before settle returns.
        preset().getBankBox().setValueAndLabel (bank, juce::sendNotificationSync);
        settle();
    }

    PeltoBoxSlider& cutoff()
    {
        // The cutoff lives on the filter page of tab 0; the tests read it back as controller 34 in
        // the synth.
        return page<PeltoSynthFilterSection> (0, PeltoSynthSection::filterSlot).getCutoffSlider();
    }

    // Edits the sound as a user would, through the slider's own listeners, then lets the resulting
    // traffic settle.
    void editCutoff (int value)
    {
        cutoff().setValue (value, juce::sendNotificationSync);
        settle();
    }

    // Five seconds by default, which outlasts the three-second answer waits the fault tests run
    // into.
    bool waitForTransferEnd (int timeoutMs = 5000)
    {
        return settleUntil ([&] { return !preset().isTransferRunning(); }, timeoutMs);
    }
};
} // namespace

//==============================================================================
TEST_F (PresetPage, TheNameListIsAskedForOnceAfterIdentificationAndFillsThePeltoList)
{
    // Identification is followed by one request for the whole name list, built here to count how
    // often it went out.
    auto& synth = identifiedSynth();
    const auto askForAll = sysEx ({ 0x07, 0x7F });
    EXPECT_EQ (count (synth.getReceived(), askForAll), 1);

    auto& page = preset();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (page.getPeltoList().getItemText (i), "SIM PATCH " + juce::String (i + 1));
    // Row 0 is chosen because the simulator reports slot 0 as current; a selected bank of -1 marks
    // a synth slot rather than a library patch.
    EXPECT_EQ (page.getPeltoList().getSelectedRow(), 0) << "the synth's current slot";
    EXPECT_EQ (page.getPresetDisplay().getNameText(), "SIM PATCH 1");
    EXPECT_EQ (page.getSelectedBank(), -1);

    // Later reports of the current patch do not ask again.
    click (page.getPeltoList().getButton (4));
    // Waits for the Program Change to reach the simulator, so the report that follows is not
    // mistaken for part of the click.
    settleUntil ([&] { return synth.getPatchNumber() == 4; });
    // A report of the current patch moves the selection to slot 6 without asking for the names
    // again.
    synth.sendAsSynth (nameReport (6, { 'X' }));
    settle();
    EXPECT_EQ (count (synth.getReceived(), askForAll), 1);
    EXPECT_EQ (page.getSelectedSlot(), 6);

    // The synth identified again makes the next report ask again.
    tab (0).getModel().synthIdentified();
    synth.sendAsSynth (nameReport (2, { 'Y' }));
    EXPECT_TRUE (settleUntil ([&] { return count (synth.getReceived(), askForAll) == 2; }));
}

TEST_F (PresetPage, AUserPatchSendsIts32ControlChangesInTheLibrarysOrderAndThenTheEndMessage)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    showBank (1);
    // Cleared after the bank is shown, so only the load's own traffic is checked below.
    synth.clearReceived();

    click (preset().getUserList().getButton (3));
    // 33 messages: the patch's 32 Control Changes and then the end message.
    ASSERT_TRUE (settleUntil ([&] { return synth.getReceivedCount() >= 33; }));

    auto expected = controlChangesOf (library().getPatchValues (1, 3));
    expected.push_back (sysEx ({ 0x06, 0x06, 0x20 }));
    std::vector<Bytes> received;
    for (const auto& m : synth.getReceived())
        received.push_back (bytesOf (m));
    EXPECT_EQ (received, expected);

    auto& page = preset();
    EXPECT_TRUE (page.isSelectionLocal());
    EXPECT_EQ (page.getSelectedBank(), 1);
    EXPECT_EQ (page.getPresetDisplay().getNameText(), library().getPatchName (1, 3));
    // The synth list loses its selection, because the sound now comes from the library.
    EXPECT_EQ (page.getPeltoList().getSelectedRow(), -1);
    EXPECT_EQ (asVector (synth.getSound()), asVector (library().getPatchValues (1, 3)));
    const auto& model = tab (0).getModel();
    // The loaded sound becomes both the edited and the stored patch, so COMPARE has it as its
    // baseline.
    EXPECT_EQ (model.getEditedPatch(), model.getStoredPatch()) << "the loaded sound is the one COMPARE goes back to";
    EXPECT_EQ (asVector (model.getStoredPatch()), asVector (library().getPatchValues (1, 3)));
}

TEST_F (PresetPage, SaveOfAnEditedRenamedSoundToASynthSlotWritesTheNameAndIsAcknowledged)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    editCutoff (17);
    synth.clearReceived();

    auto& page = preset();
    // SAVE/MOVE arms move mode, which swaps INIT for SAVE.
    click (page.getSaveMoveButton());
    ASSERT_TRUE (page.isInMoveMode());
    EXPECT_FALSE (page.getInitButton().isVisible());
    EXPECT_TRUE (page.getSaveButton().isVisible());
    // Choosing slot 5 only sets the target shown on the display; nothing reaches the synth yet.
    click (page.getPeltoList().getButton (5));
    EXPECT_EQ (page.getPresetDisplay().getPatchNumber(), 5);
    EXPECT_TRUE (synth.getReceived().empty()) << "choosing a target sends nothing";

    click (page.getRenameButton());
    EXPECT_TRUE (page.getPatchNameLabel().isVisible());
    page.getPatchNameLabel().setText ("BRIGHT BASS", juce::sendNotificationSync);
    click (page.getSaveButton());
    ASSERT_TRUE (waitForTransferEnd());

    const auto received = synth.getReceived();
    // Two messages only, the named write and its end, so the edited values travel inside the write
    // rather than as Control Changes.
    ASSERT_EQ (received.size(), 2u);
    EXPECT_EQ (bytesOf (received[0]), patchWriteBytes (5, "BRIGHT BASS"));
    EXPECT_EQ (bytesOf (received[1]), sysEx ({ 0x06, 0x08, 0x20 })) << "the acknowledged single write";
    EXPECT_EQ (synth.getSlot (5).name, "BRIGHT BASS");
    // positionOf maps controller 34 to its index among the slot's values, where the edited cutoff
    // of 17 must stand.
    EXPECT_EQ (synth.getSlot (5).values[(size_t)PatchParameters::positionOf (34)], 17);
    EXPECT_EQ (page.getPeltoList().getItemText (5), "BRIGHT BASS");
    EXPECT_EQ (page.getPeltoList().getSelectedRow(), 5);
    EXPECT_EQ (page.getSelectedSlot(), 5);
    EXPECT_FALSE (page.isInMoveMode());
    EXPECT_TRUE (page.getSaveMoveButton().isVisible());
    EXPECT_EQ (page.getTransfer()->getState(), PresetTransfer::State::done);
}

TEST_F (PresetPage, SaveToALibrarySlotLandsInTheFileAndSurvivesARestart)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    editCutoff (33);
    const auto sound = tab (0).getModel().getEditedPatch();

    auto& page = preset();
    click (page.getSaveMoveButton());
    // With move mode armed, bank 6 and slot 9 of the user list become the target.
    showBank (6);
    click (page.getUserList().getButton (9));
    page.getPatchNameLabel().setText ("KEEPER", juce::sendNotificationSync);
    synth.clearReceived();
    click (page.getSaveButton());

    EXPECT_EQ (page.getUserList().getItemText (9), "KEEPER");
    EXPECT_TRUE (page.isSelectionLocal());
    EXPECT_EQ (page.getSelectedBank(), 6);
    // A library save writes nothing into the synth.
    EXPECT_TRUE (patchWritesIn (synth.getReceived()).empty()) << "nothing is written into the synth";
    // The first save makes one backup of the file as it was before.
    EXPECT_EQ (library().getBackups().size(), 1) << "the file before the save is kept";

    // A restart: the same folder, a new window.
    content = nullptr;
    synths.clear();
    patchLibrary = std::make_unique<LocalPatchManager> (folder);
    content = std::make_unique<MainContentComponent> (ports, *patchLibrary, nullptr);
    // The device scan's timer is stopped so scans run only when a test calls them.
    content->getManager().stopTimer();
    EXPECT_EQ (library().getPatchName (6, 9), "KEEPER");
    const auto stored = library().getPatchValues (6, 9);
    // Compares element by element against the edited sound taken before the save, over the stored
    // values' length.
    EXPECT_TRUE (std::equal (stored.begin(), stored.end(), sound.begin()));
    EXPECT_EQ (stored[(size_t)PatchParameters::positionOf (34)], 33);
}

TEST_F (PresetPage, ABankSentToTheSynthAndReceivedIntoAnotherBankComesBackTheSame)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    auto& page = preset();
    const int source = 1, target = 7;
    showBank (source);
    // Called at once, so the names are captured before arming changes what the synth list shows.
    const auto peltoNamesBefore = [&]
    {
        juce::StringArray names;
        for (int i = 0; i < 16; ++i)
            names.add (page.getPeltoList().getItemText (i));
        return names;
    }();
    synth.clearReceived();

    click (page.getSaveMoveButton());
    click (page.getBankSendButton());
    // Once armed, the synth list already shows the library names it is about to receive.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (page.getPeltoList().getItemText (i), library().getPatchName (source, i)) << "shown as they will be";
    click (page.getSaveButton());
    // Browsing to bank 3 while the send runs must not change which bank is sent.
    showBank (3); // browsing meanwhile does not change what is sent
    ASSERT_TRUE (waitForTransferEnd());
    EXPECT_EQ (page.getTransferStatus(), "BANK SENT");
    EXPECT_TRUE (page.getPeltoTitle().getText().endsWith ("\nBANK SENT"));
    // The log counts slots from 0 and the progress from 1: slot 0 is "1/16", slot 15 is "16/16".
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE (consoleText().contains ("[PresetSection] Bank send: sending slot " + juce::String (i) + " - " +
                                             juce::String (i + 1) + "/16"));

    const auto received = synth.getReceived();
    // Slot 0 exactly: its 32 Control Changes, then its write; before them the
    // backup of the synth's slots (a Program Change each, its slot and sound given back).
    auto expected = controlChangesOf (library().getPatchValues (source, 0));
    // The name as the synth will store it, in the write that follows slot 0's Control Changes.
    expected.push_back (patchWriteBytes (0, PresetTransfer::deviceName (library().getPatchName (source, 0))));
    // Index of the first message equal to slot 0's write; find_if returning end gives
    // received.size(), which the next assertion catches.
    const auto firstWrite = (size_t)(std::find_if (received.begin(), received.end(),
                                                   [&] (const auto& m) { return bytesOf (m) == expected.back(); }) -
                                     received.begin());
    ASSERT_LT (firstWrite, received.size());
    // At least 32 messages must come before the write, so the index arithmetic below cannot fall
    // below zero.
    ASSERT_GE (firstWrite + 1, expected.size());
    // Before the first write come 17 Program Changes: 16 to read the synth's slots into the backup
    // and one that selects the original slot again.
    EXPECT_EQ (std::count_if (received.begin(), received.begin() + (std::ptrdiff_t)firstWrite,
                              [] (const auto& m) { return m.isProgramChange(); }),
               17)
        << "the backup: 16 slots and the one given back";
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (bytesOf (received[firstWrite + 1 - expected.size() + i]), expected[i]) << i;
    const auto writes = patchWritesIn (received);
    ASSERT_EQ (writes.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (writes[(size_t)i],
                   patchWriteBytes (i, PresetTransfer::deviceName (library().getPatchName (source, i))));
    // One end of the bank write, and no single-write end among the 16 writes.
    EXPECT_EQ (count (received, sysEx ({ 0x06, 0x08, 0x64 })), 1) << "the end of the bank write";
    EXPECT_EQ (count (received, sysEx ({ 0x06, 0x08, 0x20 })), 0) << "no single-write end inside a bank write";
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (synth.getSlot (i).name, PresetTransfer::deviceName (library().getPatchName (source, i)));
        EXPECT_EQ (asVector (synth.getSlot (i).values), asVector (library().getPatchValues (source, i))) << i;
    }
    // The synth list now shows the sent names instead of those captured before the send.
    EXPECT_NE (peltoNamesBefore[0], page.getPeltoList().getItemText (0));

    // And back, into another bank.
    showBank (target);
    // The receive goes into the shown bank, 7, not the source bank sent earlier.
    click (page.getSaveMoveButton());
    click (page.getBankReceiveButton());
    click (page.getSaveButton());
    ASSERT_TRUE (waitForTransferEnd());
    EXPECT_TRUE (consoleText().contains ("[PresetSection] Bank receive: receiving slot 15 - 16/16"));
    EXPECT_EQ (page.getTransferStatus(), "BANK RECEIVED");
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (library().getPatchName (target, i), PresetTransfer::deviceName (library().getPatchName (source, i)));
        EXPECT_EQ (asVector (library().getPatchValues (target, i)), asVector (library().getPatchValues (source, i)))
            << i;
        EXPECT_EQ (page.getUserList().getItemText (i), library().getPatchName (target, i));
    }
    // The whole received bank is stored under one backup, not one per slot.
    EXPECT_EQ (library().getBackups().size(), 1) << "one backup for the whole bank";

    // A later SAVE/MOVE and SAVE stores one patch and starts no other receive.
    synth.clearReceived();
    click (page.getSaveMoveButton());
    click (page.getSaveButton());
    ASSERT_TRUE (waitForTransferEnd());
    // Move mode's target defaults here to the current slot, and the save writes that one patch and
    // starts no bank receive.
    EXPECT_EQ (patchWritesIn (synth.getReceived()).size(), 1u);
}

TEST_F (PresetPage, CompareSwitchesBetweenTheEditedAndTheLoadedSoundAndBack)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    auto& page = preset();
    click (page.getUserList().getButton (2));
    const auto loaded = library().getPatchValues (0, 2);
    editCutoff (5);
    const auto edited = synth.getSound();
    // The edit reached the synth as controller 34 with the value 5.
    ASSERT_EQ (synth.getControllerValue (34), 5);

    synth.clearReceived();
    // COMPARE sends the loaded sound as its 32 Control Changes and nothing more, with no end
    // message, and hides SAVE/MOVE.
    click (page.getCompareButton());
    EXPECT_TRUE (tab (0).getModel().isComparing());
    EXPECT_FALSE (page.getSaveMoveButton().isVisible());
    EXPECT_EQ (asVector (synth.getSound()), asVector (loaded));
    std::vector<Bytes> received;
    for (const auto& m : synth.getReceived())
        received.push_back (bytesOf (m));
    EXPECT_EQ (received, controlChangesOf (loaded));

    // A second press sends the edited sound back and the slider shows the edit again.
    click (page.getCompareButton());
    EXPECT_FALSE (tab (0).getModel().isComparing());
    EXPECT_TRUE (page.getSaveMoveButton().isVisible());
    EXPECT_EQ (synth.getSound(), edited);
    EXPECT_EQ (cutoff().getValue(), 5.0);

    // Choosing a sound while comparing ends the comparison.
    click (page.getCompareButton());
    click (page.getUserList().getButton (4));
    EXPECT_FALSE (page.getCompareButton().getToggleState());
    EXPECT_FALSE (tab (0).getModel().isComparing());
    EXPECT_TRUE (page.getSaveMoveButton().isVisible());
}

TEST_F (PresetPage, ExitRestoresTheNamesThatArmingShowed)
{
    identifiedSynth();
    openLibraryView();
    auto& page = preset();
    // Reads all 16 texts of a list, whichever list is passed.
    auto names = [] (PeltoSynthPresetListSection& list)
    {
        juce::StringArray texts;
        for (int i = 0; i < 16; ++i)
            texts.add (list.getItemText (i));
        return texts;
    };
    const auto pelto = names (page.getPeltoList());
    const auto user = names (page.getUserList());

    click (page.getSaveMoveButton());
    // Arming a bank send shows the user names in the synth list; EXIT puts the synth names back.
    click (page.getBankSendButton());
    EXPECT_EQ (names (page.getPeltoList()), user);
    click (page.getExitButton());
    EXPECT_EQ (names (page.getPeltoList()), pelto);
    EXPECT_FALSE (page.isInMoveMode());

    click (page.getSaveMoveButton());
    // Arming a bank receive does the reverse: the synth names fill the user list until EXIT.
    click (page.getBankReceiveButton());
    EXPECT_EQ (names (page.getUserList()), pelto);
    click (page.getExitButton());
    EXPECT_EQ (names (page.getUserList()), user);
    EXPECT_EQ (names (page.getPeltoList()), pelto);
    EXPECT_TRUE (page.getInitButton().isVisible());
}

//==============================================================================
// Faults

TEST_F (PresetPage, ADroppedSeventhAcknowledgementAbortsTheBankSendAfterThreeSecondsAndLeavesThePageUsable)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    auto& page = preset();
    PeltoSynthSimulator::Misbehaviour faults;
    // The simulator withholds its seventh acknowledgement, the one for slot 6, so slots 0 to 5
    // complete.
    faults.dropAcknowledgement = 7;
    synth.setMisbehaviour (faults);
    showBank (2);

    click (page.getSaveMoveButton());
    click (page.getBankSendButton());
    click (page.getSaveButton());
    // Seven writes mean slot 6 has been written and its acknowledgement is awaited; clearing then
    // keeps later checks to traffic after it.
    ASSERT_TRUE (settleUntil ([&] { return patchWritesIn (synth.getReceived()).size() == 7u; }));
    synth.clearReceived();
    EXPECT_TRUE (page.isTransferRunning());

    EXPECT_EQ (page.getTransferStatus(), "SENDING SLOT 6 - 7/16") << "the slot in transfer is shown";

    // Real time is measured: at least 2.5 seconds must pass before the failure, leaving slack
    // under the three-second wait, and at most six.
    const auto started = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (settleUntil ([&] { return page.getTransferStatus().contains ("FAILED"); }, 6000));
    EXPECT_GE (juce::Time::getMillisecondCounter() - started, 2500u);
    EXPECT_EQ (page.getTransferStatus(),
               "BANK SEND FAILED: NO ANSWER FROM THE SYNTH FOR SLOT 6 WITHIN 3 S - LAST SLOT DONE: 5");
    EXPECT_TRUE (
        consoleText().contains ("[PresetSection] Bank send failed: no answer from the synth for slot 6 within 3 s; "
                                "last slot done: 5"));
    // Waits for the follow-up name list as well; the failure text must stay in view after it.
    ASSERT_TRUE (waitForTransferEnd());
    EXPECT_TRUE (page.getTransferStatus().contains ("LAST SLOT DONE: 5")) << "the failure stays in view";
    EXPECT_TRUE (patchWritesIn (synth.getReceived()).empty()) << "nothing more is written, nothing retried";

    // The names are asked for again, and the page works.
    EXPECT_TRUE (settleUntil ([&] { return page.isNameListComplete(); }));
    // After the failed send the names are asked for once.
    EXPECT_EQ (count (synth.getReceived(), sysEx ({ 0x07, 0x7F })), 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (page.getPeltoList().getItemText (i), synth.getSlot (i).name);

    synth.clearReceived();
    click (page.getSaveMoveButton());
    click (page.getPeltoList().getButton (9));
    click (page.getSaveButton());
    ASSERT_TRUE (waitForTransferEnd());
    const auto writes = patchWritesIn (synth.getReceived());
    ASSERT_EQ (writes.size(), 1u);
    // Byte 7 is the slot in a write, per patchWriteBytes.
    EXPECT_EQ (writes[0][7], 9) << "a later single save writes only its own slot";
    EXPECT_EQ (count (synth.getReceived(), sysEx ({ 0x06, 0x08, 0x20 })), 1);
    EXPECT_EQ (page.getTransfer()->getState(), PresetTransfer::State::done);
}

TEST_F (PresetPage, ASynthUnpluggedMidBankSendEndsTheSendWithoutAHang)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    auto& page = preset();
    PeltoSynthSimulator::Misbehaviour faults;
    // The simulator vanishes at its fourth write, slot 3, so the last slot done is 2.
    faults.vanishAtPatchWrite = 4;
    synth.setMisbehaviour (faults);
    const auto libraryBefore = library().getFile().loadFileAsString();

    click (page.getSaveMoveButton());
    click (page.getBankSendButton());
    click (page.getSaveButton());
    ASSERT_TRUE (settleUntil ([&] { return !synth.isPlugged(); }));

    // The timer is stopped, so one scan is run by hand to find the synth gone and close its tab.
    content->getManager().timerCallback(); // the scan finds it gone: its tab goes
    settle();
    EXPECT_EQ (content->getNumTabs(), 0);
    EXPECT_TRUE (
        consoleText().contains ("[PresetSection] Bank send failed: the synth was unplugged; last slot done: 2"));
    // Compared as file text: a bank send never stores a library patch.
    EXPECT_EQ (library().getFile().loadFileAsString(), libraryBefore) << "a bank send changes no library patch";
}

namespace
{
// The two shorter exchanges of the page, the synth gone while the page waits:
// each ends at once with a log line, the other synth keeps its names and its
// page, and the library file is not touched.
struct SynthGoneWhileAwaited : PresetPage
{
    // Synth 1 stays on tab 0; synth 2 gets tab 1 and the fault that makes it vanish at either the
    // first patch write or the first name list request.
    void run (bool duringPatchWrite)
    {
        auto& other = identifiedSynth();
        const auto libraryBefore = library().getFile().loadFileAsString();

        PeltoSynthSimulator::Misbehaviour faults;
        (duringPatchWrite ? faults.vanishAtPatchWrite : faults.vanishAtNameListRequest) = 1;
        auto& leaving = addSynth (2);
        leaving.setMisbehaviour (faults);
        ASSERT_TRUE (tickUntilIdentified (2));

        if (duringPatchWrite)
        {
            // In the write case the names must be in before SAVE is possible; in the name list
            // case the page is already waiting for them.
            ASSERT_TRUE (settleUntil ([&] { return preset (1).isNameListComplete(); }));
            auto& page = preset (1);
            click (page.getSaveMoveButton());
            click (page.getPeltoList().getButton (5));
            click (page.getSaveButton());
        }
        ASSERT_TRUE (settleUntil ([&] { return !leaving.isPlugged(); }));
        // The synth is gone but the page still waits, which shows the failure comes from the scan,
        // not from a timeout.
        ASSERT_TRUE (preset (1).isTransferRunning()) << "the page waits for the synth";

        content->getManager().timerCallback(); // the scan finds it gone: its tab goes
        settle();
        EXPECT_EQ (content->getNumTabs(), 1);
        const auto expected = duringPatchWrite ? "[PresetSection] Patch write failed: the synth was unplugged"
                                               : "[PresetSection] Name list failed: the synth was unplugged";
        EXPECT_TRUE (consoleText().contains (expected)) << consoleText();
        // Slot names are numbered from 1, so slot 5 still holds its first name.
        EXPECT_EQ (leaving.getSlot (5).name, "SIM PATCH 6") << "nothing was written into the slot";
        EXPECT_EQ (library().getFile().loadFileAsString(), libraryBefore);

        // The synth that stayed still answers its page.
        auto& page = preset (0);
        // The remaining page is idle, keeps its names and still changes its synth's slot.
        EXPECT_FALSE (page.isTransferRunning());
        EXPECT_EQ (page.getPeltoList().getItemText (15), "SIM PATCH 16");
        click (page.getPeltoList().getButton (3));
        EXPECT_TRUE (settleUntil ([&] { return other.getPatchNumber() == 3; }));
    }
};
} // namespace

// The synth vanishes while the page waits for names.
TEST_F (SynthGoneWhileAwaited, DuringTheNameList) { run (false); }

// The synth vanishes while the page waits after writing slot 5.
TEST_F (SynthGoneWhileAwaited, DuringASinglePatchWrite) { run (true); }

TEST_F (PresetPage, ASynthUnpluggedMidBankReceiveKeepsTheCompletedSlotsAndABackup)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    auto& page = preset();
    const int target = 4;
    showBank (target);
    const auto before = library().getFile().loadFileAsString();
    std::vector<juce::String> namesBefore;
    for (int i = 0; i < 16; ++i)
        namesBefore.push_back (library().getPatchName (target, i));

    PeltoSynthSimulator::Misbehaviour faults;
    // As the comment says, the seventh Program Change is where the simulator vanishes, so slot 6
    // never comes.
    faults.vanishAtProgramChange = 7; // slots 0 to 5 come, slot 6 never
    synth.setMisbehaviour (faults);
    click (page.getSaveMoveButton());
    click (page.getBankReceiveButton());
    click (page.getSaveButton());
    ASSERT_TRUE (settleUntil ([&] { return !synth.isPlugged(); }));
    content->getManager().timerCallback();
    settle();
    EXPECT_EQ (content->getNumTabs(), 0);
    EXPECT_TRUE (
        consoleText().contains ("[PresetSection] Bank receive failed: the synth was unplugged; last slot done: 5"));

    // A fresh manager on the folder proves what reached the file, not what the live library holds.
    const LocalPatchManager reread (folder);
    for (int i = 0; i < 16; ++i)
    {
        // Slots 0 to 5 hold what the synth had; slots 6 to 15 keep their old names.
        if (i < 6)
        {
            EXPECT_EQ (reread.getPatchName (target, i), synth.getSlot (i).name) << i;
            EXPECT_EQ (asVector (reread.getPatchValues (target, i)), asVector (synth.getSlot (i).values)) << i;
        }
        else
        {
            EXPECT_EQ (reread.getPatchName (target, i), namesBefore[(size_t)i]) << i;
        }
    }
    const auto backups = reread.getBackups();
    ASSERT_EQ (backups.size(), 1);
    // The only backup holds the file exactly as it was before the receive.
    EXPECT_EQ (backups[0].loadFileAsString(), before);
}

TEST_F (PresetPage, ASilentSynthEndsABankReceiveAfterThreeSecondsAndAShortDumpAtOnce)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    auto& page = preset();
    showBank (8);
    const auto namesBefore = library().getPatchNames (8);

    PeltoSynthSimulator::Misbehaviour faults;
    faults.silent = true;
    synth.setMisbehaviour (faults);
    click (page.getSaveMoveButton());
    click (page.getBankReceiveButton());
    click (page.getSaveButton());
    // A silent synth fails after the three-second answer wait; six seconds give room.
    ASSERT_TRUE (settleUntil ([&] { return page.getTransferStatus().startsWith ("BANK RECEIVE FAILED"); }, 6000));
    EXPECT_EQ (page.getTransferStatus(),
               "BANK RECEIVE FAILED: NO ANSWER FROM THE SYNTH FOR SLOT 0 WITHIN 3 S - LAST SLOT DONE: NONE");
    EXPECT_EQ (library().getPatchNames (8), namesBefore);
    // With the receive over, the tab has no bank receiver left.
    EXPECT_EQ (tab (0).getSynth().getBankReceiver(), nullptr) << "the synth's dumps are its sound again";

    // The names are asked for again, once; a silent synth fails that too, and nothing is retried.
    ASSERT_TRUE (waitForTransferEnd (6000));
    EXPECT_TRUE (
        page.getTransferStatus().startsWith ("NAME LIST FAILED: NO ANSWER FROM THE SYNTH FOR THE NAME OF SLOT 0"))
        << page.getTransferStatus();
    EXPECT_FALSE (page.isNameListComplete());

    // A dump of fewer than 32 values is not stored: the receive stops there at once.
    click (page.getSaveMoveButton());
    click (page.getBankReceiveButton());
    click (page.getSaveButton());
    ASSERT_TRUE (page.isTransferRunning());
    // A dump of slot 0 holding 20 values, each 9, instead of 32.
    Bytes shortDump { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x02, 0x00 };
    shortDump.insert (shortDump.end(), 20, 9);
    shortDump.push_back (0xF7);
    synth.sendAsSynth (fromBytes (shortDump));
    // The name follows the short dump; the status must name the 20 values, and no library name
    // changes.
    synth.sendAsSynth (nameReport (0, { 'S', 'H', 'O', 'R', 'T' }));
    ASSERT_TRUE (settleUntil ([&] { return page.getTransferStatus().contains ("20 VALUES INSTEAD OF 32"); }, 1000))
        << page.getTransferStatus();
    EXPECT_EQ (library().getPatchNames (8), namesBefore);
}

TEST_F (PresetPage, SlotsOutsideZeroToFifteenAreIgnoredAndNamesStopAtAZeroByte)
{
    auto& synth = identifiedSynth();
    auto& page = preset();
    const auto selectedBefore = page.getSelectedSlot();

    // Slot 0x7F, that is 127, is outside 0 to 15: the report is logged and ignored.
    synth.sendAsSynth (nameReport (0x7F, { 'B', 'A', 'D' }));
    settle();
    EXPECT_EQ (page.getSelectedSlot(), selectedBefore);
    EXPECT_TRUE (consoleText().contains ("Ignored the name of patch 127 from device 0: patches are numbered 0 to 15"));
    // Reached directly, the page ignores it too.
    tab (0).getModel().patchNameReceived (0x7F, "BAD");
    EXPECT_EQ (page.getSelectedSlot(), selectedBefore);
    for (int i = 0; i < 16; ++i)
        EXPECT_NE (page.getPeltoList().getItemText (i), "BAD");
    // Writing past row 15 does nothing: row 16 still reads as empty.
    page.getPeltoList().setItemText (16, "NOWHERE");
    page.getPeltoList().selectItem (-1);
    EXPECT_EQ (page.getPeltoList().getItemText (16), "");

    // A zero byte ends the name, so "AB" is kept and "CD" dropped.
    synth.sendAsSynth (nameReport (2, { 'A', 'B', 0x00, 'C', 'D' }));
    settle();
    EXPECT_EQ (page.getPeltoList().getItemText (2), "AB");
    EXPECT_EQ (page.getSelectedName(), "AB");

    // Stepping wraps within the synth's slots.
    synth.clearReceived();
    // From slot 2, fourteen steps up reach 16, which wraps to 0; no Program Change above 15 is
    // sent.
    for (int i = 0; i < 14; ++i)
        page.stepSlot (1);
    settle();
    EXPECT_EQ (page.getSelectedSlot(), 0);
    for (const auto& m : synth.getReceived())
        if (m.isProgramChange())
            EXPECT_LE (m.getProgramChangeNumber(), 15);
    // One step down from 0 wraps to 15.
    page.stepSlot (-1);
    EXPECT_EQ (page.getSelectedSlot(), 15);
}

TEST_F (PresetPage, NamesReachTheSynthAsPrintableAscii)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    auto& page = preset();
    // The name has characters outside ASCII; the expected write holds '?' in their place.
    library().setPatchName (0, 3,
                            juce::String (juce::CharPointer_UTF8 ("CAF\xc3\x89 \xc3\x9c"
                                                                  "BER\xe2\x82\xac")));
    // Moving away and back redraws the user list with the new name.
    showBank (1);
    showBank (0);
    click (page.getUserList().getButton (3));
    synth.clearReceived();

    click (page.getSaveMoveButton());
    click (page.getPeltoList().getButton (1));
    click (page.getSaveButton());
    ASSERT_TRUE (waitForTransferEnd());

    const auto writes = patchWritesIn (synth.getReceived());
    ASSERT_FALSE (writes.empty());
    EXPECT_EQ (writes[0], patchWriteBytes (1, "CAF? ?BER?"));
    // Every byte between the first and the last, header included, stays below 0x80, the range of
    // MIDI data bytes.
    for (size_t i = 1; i + 1 < writes[0].size(); ++i)
        EXPECT_LT (writes[0][i], 0x80);
    EXPECT_EQ (synth.getSlot (1).name, "CAF? ?BER?");
    EXPECT_EQ (page.getPeltoList().getItemText (1), "CAF? ?BER?");
}

TEST_F (PresetPage, ReloadAndSteppingLoadFromTheBankTheSoundCameFrom)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    auto& page = preset();
    click (page.getUserList().getButton (2)); // bank 0
    showBank (5);

    synth.clearReceived();
    // RELOAD resends bank 0's slot 2 even though bank 5 is shown.
    click (page.getReloadButton());
    std::vector<Bytes> received;
    for (const auto& m : synth.getReceived())
        received.push_back (bytesOf (m));
    auto expected = controlChangesOf (library().getPatchValues (0, 2));
    expected.push_back (sysEx ({ 0x06, 0x06, 0x20 }));
    EXPECT_EQ (received, expected);

    synth.clearReceived();
    // Stepping follows the bank the sound came from, so slot 3 of bank 0 loads.
    click (page.getSlotUpButton());
    EXPECT_EQ (page.getSelectedSlot(), 3);
    EXPECT_EQ (page.getSelectedName(), library().getPatchName (0, 3));
    EXPECT_EQ (asVector (synth.getSound()), asVector (library().getPatchValues (0, 3)));

    // SAVE onto its own slot stores into bank 0, not the bank being browsed.
    const auto bank5 = library().getPatchNames (5);
    click (page.getSaveMoveButton());
    click (page.getSaveButton());
    EXPECT_EQ (library().getPatchNames (5), bank5);
    EXPECT_EQ (page.getSelectedBank(), 0);
}

TEST_F (PresetPage, ASoundTheSynthReportedIsNeverSavedAsALibraryPatch)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    auto& page = preset();
    click (page.getUserList().getButton (2));                        // a library sound first
    // The synth's own report replaces the library sound as the selection.
    synth.sendAsSynth (nameReport (7, { 'P', 'A', 'N', 'E', 'L' })); // then the synth reports its own
    settle();
    ASSERT_EQ (page.getSelectedBank(), -1);
    ASSERT_FALSE (page.isSelectionLocal());
    EXPECT_EQ (page.getUserList().getSelectedRow(), -1);
    const auto file = library().getFile().loadFileAsString();

    synth.clearReceived();
    click (page.getSaveMoveButton());
    click (page.getSaveButton());
    ASSERT_TRUE (waitForTransferEnd());
    EXPECT_EQ (library().getFile().loadFileAsString(), file);
    // SAVE then writes into the synth's slot 7 and leaves the library file as it was.
    EXPECT_EQ (patchWritesIn (synth.getReceived())[0], patchWriteBytes (7, "PANEL"));
}

TEST_F (PresetPage, OctavePadsStepOnTheOctaveGridAndTheTestPadPlays)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    auto& page = preset();

    struct Case
    {
        int from;
        bool up;
        int sent; // -1: nothing
    };
    // Each case sets the octave as the synth would report it, presses a pad and expects either one
    // Control Change 40 with the value given or nothing sent and the value unchanged.
    const std::vector<Case> cases { { 66, true, 88 },  { 66, false, 44 }, { 65, true, 88 },    { 40, false, 22 },
                                    { 110, true, -1 }, { 127, true, -1 }, { 127, false, 110 }, { 0, false, -1 },
                                    { 10, false, -1 }, { 105, true, -1 }, { 90, true, 110 } };
    for (const auto& c : cases)
    {
        tab (0).getModel().set (SynthCC::octave, c.from, SynthModel::fromSynth);
        // Cleared after the value is set, so only the pad's message is counted.
        synth.clearReceived();
        click (c.up ? page.getOctaveUpPad() : page.getOctaveDownPad());
        const auto received = synth.getReceived();
        if (c.sent < 0)
        {
            EXPECT_TRUE (received.empty()) << c.from;
            EXPECT_EQ (page.getOctaveValue(), c.from);
        }
        else
        {
            ASSERT_EQ (received.size(), 1u) << c.from;
            EXPECT_EQ (bytesOf (received[0]), (Bytes { 0xB0, 40, c.sent })) << c.from;
            EXPECT_EQ (page.getOctaveValue(), c.sent);
        }
    }

    synth.clearReceived();
    auto& pad = page.getTestPad();
    // The press goes to the page at the pad's centre; the page answers with a Note On and a Note
    // Off for note 48 at velocity 127.
    const auto press = ui_test::mouseEvent (pad, pad.getLocalBounds().getCentre().toFloat());
    page.mouseDown (press);
    page.mouseUp (press);
    settle();
    const auto received = synth.getReceived();
    ASSERT_EQ (received.size(), 2u);
    EXPECT_EQ (bytesOf (received[0]), (Bytes { 0x90, 48, 127 }));
    EXPECT_EQ (bytesOf (received[1]), (Bytes { 0x80, 48, 127 }));
}

TEST_F (PresetPage, BankNamesAreRenamedAndErrorIsStoredAsERROR)
{
    identifiedSynth();
    openLibraryView();
    auto& page = preset();
    showBank (12);
    // A typed bank name is stored at once; "error" is kept as "ERROR".
    page.getBankNameLabel().setText ("DRUMS", juce::sendNotificationSync);
    EXPECT_EQ (library().getBankName (12), "DRUMS");
    page.getBankNameLabel().setText ("error", juce::sendNotificationSync);
    EXPECT_EQ (library().getBankName (12), "ERROR");
    EXPECT_EQ (page.getBankNameLabel().getText(), "ERROR");
    // A new manager reading the same folder sees the stored name.
    EXPECT_EQ (LocalPatchManager (folder).getBankName (12), "ERROR") << "the next start reads it as a good library";

    // Bank stepping stops at the ends.
    showBank (31);
    click (page.getBankUpButton());
    EXPECT_EQ (page.getShownBank(), 31);
    showBank (0);
    click (page.getBankDownButton());
    EXPECT_EQ (page.getShownBank(), 0);
}

TEST_F (PresetPage, CompareModeBelongsToItsSynthAndEndsWithItsTab)
{
    auto& first = addSynth (1);
    auto& second = addSynth (2);
    ASSERT_TRUE (tickUntilIdentified (2));
    // Finds a synth's tab by its input port name instead of assuming tab order; tab 0 is the
    // fallback.
    auto tabOf = [&] (PeltoSynthSimulator& synth) -> PeltoSynthSection&
    {
        for (int t = 0; t < 2; ++t)
            if (content->getManager().getDevice (tab (t).getSynth().getDeviceIndex())->inputName ==
                synth.getPortNames().input)
                return tab (t);
        return tab (0);
    };
    auto& firstPage = *tabOf (first).getPage<PeltoSynthPresetSection> (PeltoSynthSection::presetSlot);
    auto& secondModel = tabOf (second).getModel();

    click (firstPage.getCompareButton());
    EXPECT_TRUE (tabOf (first).getModel().isComparing());
    EXPECT_FALSE (secondModel.isComparing());
    const auto stored = secondModel.getStoredPatch();
    // A knob turned on the second synth changes its current value but not its stored patch, since
    // only the first synth compares.
    second.turnKnob (34, 3);
    settle();
    EXPECT_EQ (secondModel.getStoredPatch(), stored);
    EXPECT_EQ (secondModel.get (34), 3);

    // Its tab goes with it; the other synth was never comparing.
    first.unplug();
    ASSERT_TRUE (tickUntilIdentified (1));
    EXPECT_FALSE (tab (0).getModel().isComparing());
}

//==============================================================================
// Transfers as the user meets them

TEST_F (PresetPage, AnAcknowledgementNoBankSendWaitsForEndsTheSingleWriteAlsoWhenItComesLate)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    auto& page = preset();
    const auto acknowledgement = fromBytes (sysEx ({ 0x08, 0x02 }));
    const auto singleWriteEnd = sysEx ({ 0x06, 0x08, 0x20 });

    // Nothing under way.
    synth.clearReceived();
    // An acknowledgement arriving with nothing under way is still answered with the single-write
    // end.
    synth.sendAsSynth (acknowledgement);
    EXPECT_TRUE (settleUntil ([&] { return count (synth.getReceived(), singleWriteEnd) == 1; }));

    // A slow synth: the write's wait ends before its acknowledgement comes.
    PeltoSynthSimulator::Misbehaviour faults;
    // The first acknowledgement is dropped, so the write fails after its wait.
    faults.dropAcknowledgement = 1;
    synth.setMisbehaviour (faults);
    click (page.getSaveMoveButton());
    click (page.getPeltoList().getButton (5));
    click (page.getSaveButton());
    ASSERT_TRUE (settleUntil ([&] { return consoleText().contains ("[PresetSection] Patch write failed"); }, 6000));
    ASSERT_TRUE (waitForTransferEnd());
    synth.clearReceived();
    // The late acknowledgement then gets the single-write end and causes no new write.
    synth.sendAsSynth (acknowledgement);
    EXPECT_TRUE (settleUntil ([&] { return count (synth.getReceived(), singleWriteEnd) == 1; }));
    EXPECT_TRUE (patchWritesIn (synth.getReceived()).empty()) << "nothing is written again";
}

TEST_F (PresetPage, AtTheEndOfABankSendTheSelectedSoundComesBackBeforeTheBankWriteEnds)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    auto& page = preset();

    // Runs once from a synth slot and once from a library patch, checking what is sent back each
    // time.
    for (const bool fromLibrary : { false, true })
    {
        if (fromLibrary)
            click (page.getUserList().getButton (4));
        else
            click (page.getPeltoList().getButton (4));
        settle();
        synth.clearReceived();

        click (page.getSaveMoveButton());
        click (page.getBankSendButton());
        click (page.getSaveButton());
        ASSERT_TRUE (waitForTransferEnd());
        ASSERT_EQ (page.getTransferStatus(), "BANK SENT");
        settle();

        const auto received = synth.getReceived();
        std::vector<Bytes> tail;
        // Starts at zero when fewer than 33 messages came, so the short tail fails the assertion
        // below instead of wrapping the index.
        for (size_t i = received.size() >= 33 ? received.size() - 33 : 0; i < received.size(); ++i)
            tail.push_back (bytesOf (received[i]));
        ASSERT_EQ (tail.size(), 33u);
        EXPECT_EQ (tail.back(), sysEx ({ 0x06, 0x08, 0x64 })) << fromLibrary;
        if (fromLibrary)
        {
            auto restored = controlChangesOf (library().getPatchValues (0, 4));
            restored.push_back (sysEx ({ 0x06, 0x08, 0x64 }));
            // A library sound comes back as its 32 Control Changes just before the bank write's
            // end.
            EXPECT_EQ (tail, restored) << "the library sound, then the end of the bank write";
        }
        else
        {
            // A synth slot comes back as a Program Change to slot 4, just before the end.
            EXPECT_EQ (bytesOf (received[received.size() - 2]), (Bytes { 0xC0, 4 })) << "the synth slot again";
        }
    }
}

TEST_F (PresetPage, ATransfersLastWordGoesWhenTheUserActsOrAfterAWhile)
{
    identifiedSynth();
    openLibraryView();
    auto& page = preset();
    auto sendBank = [&]
    {
        click (page.getSaveMoveButton());
        click (page.getBankSendButton());
        click (page.getSaveButton());
        return waitForTransferEnd();
    };

    ASSERT_TRUE (sendBank());
    EXPECT_EQ (page.getPeltoTitle().getText(), "PELTO PRESETS\nBANK SENT");
    // Browsing banks keeps the status; choosing a synth slot clears it and the title loses its
    // second line.
    click (page.getBankUpButton());
    EXPECT_EQ (page.getTransferStatus(), "BANK SENT") << "browsing the library is not acting on the synth";
    click (page.getPeltoList().getButton (3));
    EXPECT_EQ (page.getTransferStatus(), "");
    EXPECT_EQ (page.getPeltoTitle().getText(), "PELTO PRESETS");

    ASSERT_TRUE (sendBank());
    EXPECT_EQ (page.getPeltoTitle().getText(), "PELTO PRESETS\nBANK SENT");
    // Without user action the status goes after endedStatusShownMs; two seconds more give room.
    EXPECT_TRUE (settleUntil ([&] { return page.getPeltoTitle().getText() == "PELTO PRESETS"; },
                              PeltoSynthPresetSection::endedStatusShownMs + 2000));
}

TEST_F (PresetPage, AListClickRefusedDuringATransferSendsNothingAndPutsTheListsBack)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    auto& page = preset();
    ASSERT_EQ (page.getPeltoList().getSelectedRow(), 0);

    // A synth that does not answer keeps the bank send waiting for its first slot.
    PeltoSynthSimulator::Misbehaviour faults;
    // A silent synth keeps the send waiting for its first slot, so clicks arrive while the
    // transfer runs.
    faults.silent = true;
    synth.setMisbehaviour (faults);
    click (page.getSaveMoveButton());
    click (page.getBankSendButton());
    click (page.getSaveButton());
    ASSERT_TRUE (page.isTransferRunning());
    settle();
    synth.clearReceived();

    // Both clicks are refused: nothing is sent and both lists go back to their earlier selection.
    click (page.getPeltoList().getButton (9));
    click (page.getUserList().getButton (3));
    settle();
    EXPECT_TRUE (synth.getReceived().empty());
    EXPECT_EQ (page.getPeltoList().getSelectedRow(), 0);
    EXPECT_EQ (page.getUserList().getSelectedRow(), -1);
    EXPECT_EQ (page.getSelectedSlot(), 0);
    // The send begins with the backup of the synth's slots, which holds the sound as the send does.
    EXPECT_TRUE (consoleText().contains ("[PresetSection] Synth backup in progress: choosing a sound ignored"));
}

TEST_F (PresetPage, AfterBankReceiveThenBankSendTheUserListShowsTheLibrary)
{
    identifiedSynth();
    openLibraryView();
    auto& page = preset();
    showBank (2);
    auto userTexts = [&]
    {
        std::vector<juce::String> texts;
        for (int i = 0; i < 16; ++i)
            texts.push_back (page.getUserList().getItemText (i));
        return texts;
    };
    std::vector<juce::String> bank2;
    for (int i = 0; i < 16; ++i)
        bank2.push_back (library().getPatchName (2, i));

    click (page.getSaveMoveButton());
    click (page.getBankReceiveButton());
    // Arming a receive and then a send leaves the send armed, so the user list shows bank 2
    // throughout.
    click (page.getBankSendButton());
    EXPECT_EQ (userTexts(), bank2) << "what is sent";
    click (page.getSaveButton());
    EXPECT_EQ (userTexts(), bank2);
    ASSERT_TRUE (waitForTransferEnd());
    EXPECT_EQ (page.getTransferStatus(), "BANK SENT");
    EXPECT_EQ (userTexts(), bank2);
}

TEST_F (PresetPage, SaveWhileTheNamesAreFetchedSaysSoAndLeavesMoveMode)
{
    auto& synth = identifiedSynth();
    openLibraryView();
    auto& page = preset();

    // Identified again, with a synth that is slow to send its names: the list is being fetched.
    PeltoSynthSimulator::Misbehaviour faults;
    faults.silent = true;
    synth.setMisbehaviour (faults);
    // Identifying again and then reporting slot 2 starts a name list that the silent synth never
    // answers.
    tab (0).getModel().synthIdentified();
    tab (0).getModel().patchNameReceived (2, "NOW");
    ASSERT_TRUE (page.isTransferRunning());
    settle();
    synth.clearReceived();

    click (page.getSaveMoveButton());
    click (page.getPeltoList().getButton (6));
    // SAVE is refused while the names are fetched: move mode ends, slot 2 stays shown and nothing
    // is written.
    click (page.getSaveButton());
    EXPECT_FALSE (page.isInMoveMode());
    EXPECT_TRUE (page.getSaveMoveButton().isVisible());
    EXPECT_FALSE (page.getSaveButton().isVisible());
    EXPECT_EQ (page.getPresetDisplay().getPatchNumber(), 2);
    EXPECT_EQ (page.getPeltoList().getSelectedRow(), 2);
    EXPECT_EQ (page.getTransferStatus(), "NOT SAVED: NAME LIST IN PROGRESS");
    EXPECT_EQ (page.getPeltoTitle().getText(), "PELTO PRESETS\nNOT SAVED: NAME LIST IN PROGRESS");
    EXPECT_TRUE (consoleText().contains ("[PresetSection] Name list in progress: SAVE ignored"));
    settle();
    EXPECT_TRUE (patchWritesIn (synth.getReceived()).empty());
}

//==============================================================================
// Looks

TEST_F (PresetPage, TheBankBoxShowsItsNumberAloneAndTheListsScrollOnAPlainTrack)
{
    identifiedSynth();
    openLibraryView();
    auto& page = preset();
    // A smaller page makes both 16-row lists taller than their viewports, so scroll bars show.
    page.setBounds (0, 0, 1100, 660);
    EXPECT_EQ (page.getBankBox().titleLabel.getText(), "");

    for (auto* viewport : { &page.getUserViewport(), &page.getPeltoViewport() })
    {
        auto& bar = viewport->getVerticalScrollBar();
        ASSERT_TRUE (bar.isVisible()) << "the list is taller than its viewport";
        // Counts pixels brighter than half in each scroll bar's snapshot; a plain track has none.
        const auto image = bar.createComponentSnapshot (bar.getLocalBounds(), true, 1.0f);
        int light = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.5f)
                    ++light;
        EXPECT_EQ (light, 0) << "no white under or beside the thumb";
    }
}
