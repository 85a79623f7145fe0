/*
 * Drives MidiMonitorComponent against the whole program: the fixture adds synth 1, waits until it
 * is identified, registers a MidiMonitor as the manager's traffic tap and builds the window on
 * that monitor. The window gets two services, a synth list and a send function that looks a device
 * up by identity. The tests read the window back as tab-separated row text, waiting with settle or
 * settleUntil before reading, and match the direction field and the meaning at the end of each
 * row. Since the tap is set only after identification, the identification traffic itself never
 * reaches the monitor.
 */
#include "main/ContentTestSupport.h"

#include "gui/monitor/MidiMonitorComponent.h"

// The monitor on the whole program with a simulated synth on the virtual ports:
// what goes out and comes back shows up decoded, the filters, pause, copy and
// save work on those rows, and the send box reaches the synth.
namespace
{
using Kind = MonitorDecoder::Kind;

struct MonitorOnTheLink : content_test::ContentFixture
{
    MonitorOnTheLink()
    {
        addSynth (1);
        // Kept as a flag rather than asserted here, and each test asserts it first.
        identified = tickUntilIdentified (1);
        // The manager holds the monitor's address from here on, so the destructor must clear it
        // before the monitor member goes away.
        content->getManager().setTrafficTap (&monitor);

        MidiMonitorComponent::Services services;
        // Reports one synth named "SYNTH 1" with tab 0's identity; that name is the label the
        // first test expects in the row text.
        services.synths = [this] {
            return std::vector<MidiMonitorComponent::Synth> { { "SYNTH 1", content->getTab (0)->getSynth().getIdentity() } };
        };
        // A negative index means no identified device has this identity, and then nothing is sent
        // and false goes back to the window.
        services.send = [this] (const juce::String& identity, const juce::MidiMessage& message)
        {
            const int index = content->getManager().findIdentifiedDevice (identity);
            if (index < 0)
                return false;
            content->getManager().sendToDevice (index, message);
            return true;
        };
        window = std::make_unique<MidiMonitorComponent> (monitor, services);
    }

    ~MonitorOnTheLink() override
    {
        // The tap is cleared first so no traffic reaches the monitor while the window and then the
        // monitor are destroyed.
        content->getManager().setTrafficTap (nullptr);
        window = nullptr;
    }

    juce::StringArray shownRows()
    {
        // Refreshing first makes the rows reflect what the monitor holds under the current filters
        // and pause state.
        window->refresh();
        juce::StringArray rows;
        for (int i = 0; i < window->getNumShownRows(); ++i)
            rows.add (window->rowText (i));
        return rows;
    }

    // The direction must be a whole tab-delimited field and the meaning the last field, so shows
    // ("OUT", "HANDSHAKE") does not match a row ending in "\tHANDSHAKE REPLY".
    bool shows (const juce::String& direction, const juce::String& meaning)
    {
        for (const auto& row : shownRows())
            if (row.contains ("\t" + direction + "\t") && row.endsWith ("\t" + meaning))
                return true;
        return false;
    }

    MidiMonitor monitor;
    std::unique_ptr<MidiMonitorComponent> window;
    bool identified = false;
};
} // namespace

TEST_F (MonitorOnTheLink, SendBoxLineGoesOutAndTheSynthsAnswerComesBackDecoded)
{
    ASSERT_TRUE (identified);
    // A line the window accepts is sent and the box is emptied; the reply's bytes F0 00 2B 45 64
    // 01 02 are what the decoder table calls HANDSHAKE REPLY.
    ASSERT_TRUE (window->sendLine ("F0 00 2B 45 64 01 01 F7"));
    EXPECT_TRUE (window->getSendBox().isEmpty());
    EXPECT_TRUE (settleUntil ([&] { return shows ("IN", "HANDSHAKE REPLY"); }));
    EXPECT_TRUE (shows ("OUT", "HANDSHAKE"));
    // The row names the synth by its tab, not by its port.
    EXPECT_TRUE (shownRows().joinIntoString ("\n").contains ("\tSYNTH 1\tIN\tF0 00 2B 45 64 01 02"));
}

TEST_F (MonitorOnTheLink, ARefusedLineSaysWhyAndSendsNothing)
{
    ASSERT_TRUE (identified);
    // Clearing first means the received count below counts only what this line could have sent.
    synths[0]->clearReceived();
    EXPECT_FALSE (window->sendLine ("B0 22"));
    // A refused line still empties the box, and the status gives the parser's reason.
    EXPECT_EQ (window->getSendStatus().getText(), "NOT SENT: B0 TAKES 2 DATA BYTES, NOT 1");
    EXPECT_EQ (window->getSendBox().getText(), "");
    settle();
    EXPECT_EQ (synths[0]->getReceivedCount(), 0);
    // No rows at all, since nothing reached the monitor: identification happened before the tap
    // was set.
    EXPECT_EQ (window->getNumShownRows(), 0);
}

TEST_F (MonitorOnTheLink, EarlierLinesComeBackWithUpAndDown)
{
    ASSERT_TRUE (identified);
    ASSERT_TRUE (window->sendLine ("B0 22 10"));
    ASSERT_TRUE (window->sendLine ("B0 22 20"));
    // -1 steps back to the newest earlier line, then to older ones, and stays on the oldest; +1
    // steps forward, and going past the newest leaves the box empty.
    window->recallEarlierLine (-1);
    EXPECT_EQ (window->getSendBox().getText(), "B0 22 20");
    window->recallEarlierLine (-1);
    EXPECT_EQ (window->getSendBox().getText(), "B0 22 10");
    window->recallEarlierLine (-1);
    EXPECT_EQ (window->getSendBox().getText(), "B0 22 10");
    window->recallEarlierLine (1);
    window->recallEarlierLine (1);
    EXPECT_EQ (window->getSendBox().getText(), "");
}

TEST_F (MonitorOnTheLink, FiltersPauseCopyAndSaveWorkOnTheRows)
{
    ASSERT_TRUE (identified);
    synths[0]->turnKnob (34, 60);
    ASSERT_TRUE (window->sendLine ("F0 00 2B 45 64 01 01 F7"));
    // The CC and the handshake both arrive before the filters are tried, so each filter step has
    // an IN row and an OUT row to hide or keep.
    ASSERT_TRUE (settleUntil ([&] { return shows ("IN", "CC 34 CUTOFF 60") && shows ("IN", "HANDSHAKE REPLY"); }));

    window->setDirectionFilter (MidiMonitorComponent::DirectionFilter::in);
    EXPECT_FALSE (shows ("OUT", "HANDSHAKE"));
    window->setDirectionFilter (MidiMonitorComponent::DirectionFilter::both);

    // Hiding a Kind removes only rows of that Kind; the OUT handshake row stays.
    window->setKindShown (Kind::controlChange, false);
    EXPECT_FALSE (shows ("IN", "CC 34 CUTOFF 60"));
    EXPECT_TRUE (shows ("OUT", "HANDSHAKE"));
    window->setKindShown (Kind::controlChange, true);

    // The text filter ignores case: "cutoff" matches "CUTOFF"; in the selected row, controller 34
    // and value 60 appear as 22 and 3C.
    window->setTextFilter ("cutoff");
    ASSERT_EQ (window->getNumShownRows(), 1);
    EXPECT_EQ (window->getMeaning (0), "CC 34 CUTOFF 60");
    window->getList().selectRow (0);
    EXPECT_TRUE (window->selectedRowsText().endsWith ("\tIN\tB0 22 3C\tCC 34 CUTOFF 60"));
    window->setTextFilter ({});

    // Paused, the rows stay as they are and what comes is counted.
    const int before = window->getNumShownRows();
    window->setPaused (true);
    synths[0]->turnKnob (34, 61);
    settle();
    // While paused the shown rows stay the same and the one knob turn is counted as missed rather
    // than stored.
    EXPECT_EQ ((int)shownRows().size(), before);
    EXPECT_EQ (monitor.getMissedWhilePaused(), 1u);
    window->setPaused (false);
    synths[0]->turnKnob (34, 62);
    EXPECT_TRUE (settleUntil ([&] { return shows ("IN", "CC 34 CUTOFF 62"); }));

    // .syx keeps the System Exclusive rows only, byte for byte; text keeps every row.
    const auto syx = folder.getChildFile ("rows.syx");
    ASSERT_TRUE (window->saveAsSysEx (syx));
    juce::MemoryBlock expected;
    // Builds the expected file from the fourth tab-separated field, the hex bytes, of each row
    // whose meaning contains HANDSHAKE, which matches both the request and the reply, in row
    // order.
    for (int i = 0; i < window->getNumShownRows(); ++i)
        if (window->getMeaning (i).contains ("HANDSHAKE"))
        {
            const auto hex = window->rowText (i)
                                 .fromFirstOccurrenceOf ("\t", false, false)
                                 .fromFirstOccurrenceOf ("\t", false, false)
                                 .fromFirstOccurrenceOf ("\t", false, false)
                                 .upToFirstOccurrenceOf ("\t", false, false);
            juce::MemoryBlock bytes;
            bytes.loadFromHexString (hex);
            expected.append (bytes.getData(), bytes.getSize());
        }
    juce::MemoryBlock saved;
    syx.loadFileAsData (saved);
    EXPECT_EQ (saved, expected);

    const auto text = folder.getChildFile ("rows.txt");
    ASSERT_TRUE (window->saveAsText (text));
    // trimEnd drops the final line break so it is not counted as an extra empty row.
    EXPECT_EQ (juce::StringArray::fromLines (text.loadFileAsString().trimEnd()).size(), window->getNumShownRows());

    window->clear();
    EXPECT_EQ (window->getNumShownRows(), 0);
}

TEST_F (MonitorOnTheLink, RealtimeMessagesAreHiddenUntilAskedFor)
{
    ASSERT_TRUE (identified);
    synths[0]->sendAsSynth (juce::MidiMessage::midiClock());
    synths[0]->sendAsSynth (juce::MidiMessage (0xFE));
    synths[0]->turnKnob (34, 5);
    // The CC is sent after the two realtime messages, so once its row shows they have been handled
    // too.
    ASSERT_TRUE (settleUntil ([&] { return shows ("IN", "CC 34 CUTOFF 5"); }));
    EXPECT_FALSE (shows ("IN", "CLOCK"));
    // The realtime Kind is hidden when the window opens, so its rows stay out of view until shown.
    EXPECT_FALSE (window->isKindShown (Kind::realtime));
    window->setKindShown (Kind::realtime, true);
    EXPECT_TRUE (shows ("IN", "CLOCK"));
    EXPECT_TRUE (shows ("IN", "ACTIVE SENSING"));
}

TEST_F (MonitorOnTheLink, AClosedMonitorIsToldNothing)
{
    ASSERT_TRUE (identified);
    // With the tap removed the manager tells the monitor nothing, so the seen count stays 0.
    content->getManager().setTrafficTap (nullptr);
    synths[0]->turnKnob (34, 9);
    settle();
    EXPECT_EQ (monitor.getSeenCount(), 0u);
}
