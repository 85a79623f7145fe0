#include "PresetPageAlone.h"

#include "device/PeltoProtocol.h"

// The PRESET page alone, on a synth model whose link records what would reach
// the synth and the synth's presets in the core: what the synth reports is fed
// to the model as the device link would, and time passes on a manual clock. No
// ports, no threads.

namespace
{
using page_test::Sent;

Sent sentOf (const juce::MidiMessage& m)
{
    return { std::vector<int> (m.getRawData(), m.getRawData() + m.getRawDataSize()) };
}

struct PresetPageOnModel : PresetPageAlone
{
    // The synth names its 16 slots, as it does when the page asks for the list.
    void nameAllSlots (const juce::String& prefix)
    {
        for (int slot = 0; slot < 16; ++slot)
            model.patchNameReceived (slot, prefix + juce::String (slot));
    }

    void saveToSynthSlot (int slot, const juce::String& name)
    {
        page_test::click (page->getSaveMoveButton());
        page_test::click (page->getPeltoList().getButton (slot));
        page->getPatchNameLabel().setText (name, juce::sendNotificationSync);
        page_test::click (page->getSaveButton());
    }
};
} // namespace

TEST_F (PresetPageOnModel, TheFirstNameTheSynthReportsAsksForTheWholeListOnce)
{
    model.synthIdentified();
    model.patchNameReceived (3, "CURRENT");
    EXPECT_EQ (wire.takeAll(), std::vector<Sent> { sentOf (PeltoProtocol::patchNumberMessage (0x7F)) });
    EXPECT_EQ (page->getSelectedSlot(), 3);

    nameAllSlots ("SLOT ");
    EXPECT_TRUE (page->isNameListComplete());
    EXPECT_EQ (page->getPeltoList().getItemText (15), "SLOT 15");

    model.patchNameReceived (4, "LATER");
    EXPECT_TRUE (wire.takeAll().empty()) << "a complete list is not asked for again";
}

// A write into a synth slot ends when the synth has both named the slot and
// acknowledged, in either order; the acknowledgement is answered once. A synth
// that answers only half is given up after the time-out.
TEST_F (PresetPageOnModel, ASingleWriteWaitsForTheNameAndTheAcknowledgementInEitherOrder)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> answers; // "name", "ack"
        PresetTransfer::State end;
    };
    const Case cases[] {
        { "name, then acknowledgement", { "name", "ack" }, PresetTransfer::State::done },
        { "acknowledgement, then name", { "ack", "name" }, PresetTransfer::State::done },
        { "acknowledgement only", { "ack" }, PresetTransfer::State::failed },
    };
    model.synthIdentified();
    model.patchNameReceived (0, "CURRENT");
    nameAllSlots ("SLOT ");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        wire.takeAll();
        saveToSynthSlot (5, "BRIGHT");
        ASSERT_TRUE (page->isTransferRunning());
        EXPECT_EQ (wire.takeAll(), std::vector<Sent> { sentOf (PeltoProtocol::patchWriteMessage (5, "BRIGHT")) });

        for (const juce::String answer : c.answers)
        {
            if (answer == "name")
                model.patchNameReceived (5, "BRIGHT");
            else
                model.patchWriteAcknowledged();
        }
        const bool acknowledged = std::any_of (c.answers.begin(), c.answers.end(),
                                               [] (const char* answer) { return juce::String (answer) == "ack"; });
        const auto sent = wire.takeAll();
        EXPECT_EQ (sent, acknowledged ? std::vector<Sent> { sentOf (PeltoProtocol::singleWriteAcknowledged()) }
                                      : std::vector<Sent> {});

        clock.advance (PresetTransfer::defaultAnswerTimeoutMs);
        ASSERT_NE (page->getTransfer(), nullptr);
        const auto* written = page->getTransfer();
        if (c.end == PresetTransfer::State::failed)
        {
            // The failed write, and then the name list asked for again, once.
            EXPECT_EQ (wire.takeAll(), std::vector<Sent> { sentOf (PeltoProtocol::patchNumberMessage (0x7F)) });
            nameAllSlots ("SLOT ");
            EXPECT_TRUE (page->isNameListComplete());
        }
        else
        {
            EXPECT_EQ (written->getState(), PresetTransfer::State::done);
            EXPECT_EQ (page->getPeltoList().getItemText (5), "BRIGHT");
        }
        EXPECT_FALSE (page->isTransferRunning());
    }
}

TEST_F (PresetPageOnModel, AnAcknowledgementNoWriteWaitsForIsStillAnswered)
{
    model.patchWriteAcknowledged();
    EXPECT_EQ (wire.takeAll(), std::vector<Sent> { sentOf (PeltoProtocol::singleWriteAcknowledged()) });
}

// A bank received: each slot is asked for by a program change, its patch comes
// through the link's receiver and its name through the model; the sound the
// synth plays meanwhile is left alone.
TEST_F (PresetPageOnModel, ABankReceivedStoresEachSlotFromTheReceiverAndTheName)
{
    model.synthIdentified();
    model.patchNameReceived (0, "CURRENT");
    nameAllSlots ("SLOT ");
    page_test::click (page->getPresetDisplay()); // the library view
    page->getBankBox().setValueAndLabel (4, juce::sendNotificationSync);
    const auto soundBefore = model.getPatch();
    wire.takeAll();

    page_test::click (page->getSaveMoveButton());
    page_test::click (page->getBankReceiveButton());
    page_test::click (page->getSaveButton());
    ASSERT_TRUE (page->isTransferRunning());
    auto* receiver = presets.getBankReceiver();
    ASSERT_NE (receiver, nullptr);

    for (int slot = 0; slot < 16; ++slot)
    {
        ASSERT_EQ (wire.takeAll(), std::vector<Sent> { sentOf (PeltoProtocol::programChange (slot)) }) << slot;
        receiver->bankPatchReceived (slot, std::vector<int> (32, slot + 1));
        receiver->bankPatchNameReceived (slot, "RECEIVED " + juce::String (slot));
        model.patchNameReceived (slot, "RECEIVED " + juce::String (slot));
    }

    // At the end the synth is given its slot back (its answer still goes to the
    // receiver, so it changes no page), then the sound it played.
    const int slotBefore = model.getPatchSlot();
    ASSERT_EQ (wire.takeAll(), std::vector<Sent> { sentOf (PeltoProtocol::programChange (slotBefore)) });
    receiver->bankPatchReceived (slotBefore, std::vector<int> (32, 99));
    model.patchNameReceived (slotBefore, "RECEIVED " + juce::String (slotBefore));
    const auto soundGivenBack = wire.takeAll();
    ASSERT_EQ (soundGivenBack.size(), (size_t)PatchParameters::count);
    for (size_t i = 0; i < soundGivenBack.size(); ++i)
        EXPECT_EQ (soundGivenBack[i], sentOf (juce::MidiMessage::controllerEvent (
                                          1, PatchParameters::patchParameterList[i], soundBefore[i])))
            << i;

    EXPECT_FALSE (page->isTransferRunning());
    EXPECT_EQ (page->getTransferStatus(), "BANK RECEIVED");
    EXPECT_EQ (presets.getBankReceiver(), nullptr) << "the receiver is taken away when the bank is in";
    for (int slot : { 0, 7, 15 })
    {
        EXPECT_EQ (library.getPatchName (4, slot), "RECEIVED " + juce::String (slot));
        EXPECT_EQ (library.getPatchValues (4, slot)[0], slot + 1);
    }
    EXPECT_EQ (model.getPatch(), soundBefore);
}
