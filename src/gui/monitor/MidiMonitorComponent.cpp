/*
 * Shows the monitor store's traffic as a filtered, scrolling list, and sends typed hex lines to a
 * chosen synth. A 50 ms timer calls refresh, which reads the store's entries from nextSequence
 * onward, keeps copies of those that pass the direction, kind, port and text filters, and advances
 * nextSequence past everything it read. Any filter change calls rebuildRows, which empties the
 * rows and rereads the store from sequence zero. The synth list comes from services.synths on each
 * tick, and the port filter and send target are kept by identity when that list changes. Sent
 * lines form a history that the up and down keys recall.
 */
#include "gui/monitor/MidiMonitorComponent.h"

#include "gui/ui/PeltoColours.h"
#include "monitor/SendLineParser.h"

namespace
{
using Kind = MonitorDecoder::Kind;
using Direction = MidiTrafficTap::Direction;

// Stands for the ports that are no synth in the synth filter (identities are never empty otherwise).
const juce::String otherPorts { "\x01other" };
// Caps how many entries one refresh copies, so a full store is taken over several ticks rather
// than in one long pass.
constexpr int maxRowsPerRead = 20000;
constexpr int refreshMs = 50;
constexpr int rowHeight = 18;
} // namespace

// The combo boxes and buttons call the setters, and the setters update the controls without
// notification, so a change made in code or by the user ends in the same state without looping
// back.
MidiMonitorComponent::MidiMonitorComponent (MidiMonitor& monitorToUse, Services servicesToUse)
    : monitor (monitorToUse)
    , services (std::move (servicesToUse))
{
    kindShown.fill (true);
    kindShown[(size_t)Kind::realtime] = false; // clock and active sensing would drown everything else

    // Item ids start at 1 and follow the DirectionFilter order, so id minus 1 is the filter: id 2
    // gives in.
    directionBox.addItemList ({ "IN + OUT", "IN", "OUT" }, 1);
    directionBox.setSelectedId (1, juce::dontSendNotification);
    directionBox.onChange = [this] { setDirectionFilter ((DirectionFilter)(directionBox.getSelectedId() - 1)); };
    addAndMakeVisible (directionBox);

    // Ids 1 and 2 are the two fixed entries that updateSynthLists adds; id 3 and up index
    // knownSynths, so id 4 selects knownSynths[1]. An id with no synth behind it changes nothing.
    synthBox.onChange = [this]
    {
        const int id = synthBox.getSelectedId();
        if (id == 1)
            setSynthFilter ({});
        else if (id == 2)
            setSynthFilter (otherPorts);
        else if (juce::isPositiveAndBelow (id - 3, (int)knownSynths.size()))
            setSynthFilter (knownSynths[(size_t)(id - 3)].identity);
    };
    addAndMakeVisible (synthBox);

    // Each button is indexed by its Kind value, so kindButtons[k] and kindShown[k] always describe
    // the same kind.
    for (int k = 0; k < MonitorDecoder::kindCount; ++k)
    {
        auto& button = kindButtons[(size_t)k];
        button.setButtonText (MonitorDecoder::kindName ((Kind)k));
        button.setToggleState (kindShown[(size_t)k], juce::dontSendNotification);
        button.onClick = [this, k] { setKindShown ((Kind)k, kindButtons[(size_t)k].getToggleState()); };
        addAndMakeVisible (button);
    }

    filterBox.setTextToShowWhenEmpty ("FILTER", juce::Colours::grey);
    filterBox.onTextChange = [this] { setTextFilter (filterBox.getText()); };
    addAndMakeVisible (filterBox);

    pauseButton.setClickingTogglesState (true);
    pauseButton.onClick = [this] { setPaused (pauseButton.getToggleState()); };
    clearButton.onClick = [this] { clear(); };
    copyButton.onClick = [this] { copySelectedRows(); };
    saveTextButton.onClick = [this] { launchSave (false); };
    saveSysExButton.onClick = [this] { launchSave (true); };
    timeButton.onClick = [this] { setClockTime (!clockTime); };
    for (auto* b : { &pauseButton, &clearButton, &copyButton, &saveTextButton, &saveSysExButton, &timeButton })
        addAndMakeVisible (b);
    addAndMakeVisible (status);

    list.setRowHeight (rowHeight);
    list.setMultipleSelectionEnabled (true);
    list.setColour (juce::ListBox::backgroundColourId, PeltoColours::greyDark);
    addAndMakeVisible (list);

    addAndMakeVisible (sendTarget);
    sendBox.setTextToShowWhenEmpty ("HEX BYTES TO SEND, E.G. F0 00 2B 45 64 01 01 F7", juce::Colours::grey);
    sendBox.onReturnKey = [this] { sendLine (sendBox.getText()); };
    // The send box's key listener lets up and down recall earlier sent lines; the destructor
    // removes it again.
    sendBox.addKeyListener (this);
    addAndMakeVisible (sendBox);
    addAndMakeVisible (sendStatus);

    // The synth list is built before the first read, so sourceName can already show synth names
    // for the rows.
    updateSynthLists();
    rebuildRows();
    setSize (900, 560);
    startTimer (refreshMs);
}

MidiMonitorComponent::~MidiMonitorComponent() { sendBox.removeKeyListener (this); }

//==============================================================================
void MidiMonitorComponent::setDirectionFilter (DirectionFilter filter)
{
    // The stored filter only applies to rows appended later, so rebuildRows rereads the store to
    // apply it to what is already shown.
    directionFilter = filter;
    directionBox.setSelectedId ((int)filter + 1, juce::dontSendNotification);
    rebuildRows();
}

void MidiMonitorComponent::setKindShown (Kind kind, bool shown)
{
    kindShown[(size_t)kind] = shown;
    kindButtons[(size_t)kind].setToggleState (shown, juce::dontSendNotification);
    rebuildRows();
}

void MidiMonitorComponent::setSynthFilter (const juce::String& identity)
{
    synthFilter = identity;
    rebuildRows();
}

void MidiMonitorComponent::setTextFilter (const juce::String& text)
{
    // Matching uses the trimmed text, but the box is compared against and given the untrimmed
    // text, so the user's typing is not rewritten; setText with false sends no change
    // notification, so onTextChange does not call back here.
    textFilter = text.trim();
    if (filterBox.getText() != text)
        filterBox.setText (text, false);
    rebuildRows();
}

void MidiMonitorComponent::setClockTime (bool shouldShowClockTime)
{
    // Only the time column's format changes and rows are untouched, so a repaint is enough.
    clockTime = shouldShowClockTime;
    timeButton.setButtonText (clockTime ? "CLOCK" : "MS");
    list.repaint();
}

bool MidiMonitorComponent::passes (const MonitorMessageStore::Entry& entry) const
{
    // A both filter passes every direction.
    if ((directionFilter == DirectionFilter::in && entry.direction != Direction::in) ||
        (directionFilter == DirectionFilter::out && entry.direction != Direction::out))
        return false;
    if (!kindShown[(size_t)MonitorDecoder::kindOf (entry.message)])
        return false;
    // The otherPorts marker keeps only entries with no identity; otherwise an empty filter keeps
    // every entry and a set one needs an exact identity match.
    if (synthFilter == otherPorts ? entry.identity.isNotEmpty()
                                  : synthFilter.isNotEmpty() && entry.identity != synthFilter)
        return false;
    if (textFilter.isEmpty())
        return true;
    // The text is searched, ignoring case, in the meaning, the hex bytes and the shown source
    // name, so typing a synth's name or a byte such as F0 finds its rows.
    return MonitorDecoder::describe (entry.message).containsIgnoreCase (textFilter) ||
           MonitorDecoder::hexBytes (entry.message).containsIgnoreCase (textFilter) ||
           sourceName (entry).containsIgnoreCase (textFilter);
}

//==============================================================================
void MidiMonitorComponent::refresh()
{
    updateSynthLists();

    // Reads at most maxRowsPerRead entries; the rest are read on the next ticks.
    const auto fresh = monitor.getStore().entriesFrom (nextSequence, maxRowsPerRead);
    if (!fresh.empty())
    {
        // Checked before appending: the list follows new rows only when its bottom pixel is on the
        // last row or on no row. With 10 rows and row 9 at the bottom, 9 >= 9 gives true; if the
        // user scrolled up, the view stays where it is.
        const bool atEnd = rows.empty() || list.getRowContainingPosition (0, list.getHeight() - 1) < 0 ||
                           list.getRowContainingPosition (0, list.getHeight() - 1) >= (int)rows.size() - 1;
        size_t droppedRows = 0;
        for (const auto& entry : fresh)
            if (passes (entry))
                rows.push_back (entry);
        // Moves past every entry read, filtered out or not, so none is tested twice.
        nextSequence = fresh.back().sequence + 1;
        // Dropping from the front shifts every index, so the selected indices would name other
        // rows; hence every row is deselected below when any is dropped.
        while (rows.size() > MonitorMessageStore::defaultCapacity)
        {
            rows.pop_front();
            ++droppedRows;
        }
        list.updateContent();
        if (droppedRows > 0)
            list.deselectAllRows();
        if (atEnd)
            list.scrollToEnsureRowIsOnscreen ((int)rows.size() - 1);
        list.repaint();
    }
    updateStatus();
}

void MidiMonitorComponent::rebuildRows()
{
    // Sequence zero rereads what the store still holds through refresh, with the current filters.
    rows.clear();
    nextSequence = 0;
    list.deselectAllRows();
    refresh();
    // refresh only updates the list when it read something, so an emptied or unchanged store still
    // needs the cleared rows shown here.
    list.updateContent();
    list.repaint();
}

void MidiMonitorComponent::timerCallback() { refresh(); }

void MidiMonitorComponent::updateStatus()
{
    juce::String text;
    text << juce::String ((int)rows.size()) << " SHOWN, " << juce::String ((juce::int64)monitor.getSeenCount())
         << " SEEN";
    if (const auto dropped = monitor.getStore().getDroppedCount(); dropped > 0)
        text << ", " << juce::String ((juce::int64)dropped) << " OLDEST DROPPED";
    if (monitor.isPaused())
        text << ", PAUSED: " << juce::String ((juce::int64)monitor.getMissedWhilePaused()) << " NOT KEPT";
    status.setText (text, juce::dontSendNotification);
}

void MidiMonitorComponent::updateSynthLists()
{
    // An empty services.synths gives an empty list, which leaves only the two fixed port choices.
    auto synths = services.synths ? services.synths() : std::vector<Synth>();
    const bool same =
        synths.size() == knownSynths.size() &&
        std::equal (synths.begin(), synths.end(), knownSynths.begin(),
                    [] (const Synth& a, const Synth& b) { return a.name == b.name && a.identity == b.identity; });
    // Called on every tick; the combo boxes are rebuilt only when names, identities or order
    // differ, or on the first call while the boxes are still empty.
    if (same && synthBox.getNumItems() > 0)
        return;

    // The send target is remembered by identity before the list is replaced, because its item id
    // is an index into the old list.
    const auto chosenTarget = juce::isPositiveAndBelow (sendTarget.getSelectedId() - 1, (int)knownSynths.size())
                                  ? knownSynths[(size_t)(sendTarget.getSelectedId() - 1)].identity
                                  : juce::String();
    knownSynths = std::move (synths);

    synthBox.clear (juce::dontSendNotification);
    synthBox.addItem ("ALL PORTS", 1);
    synthBox.addItem ("OTHER PORTS", 2);
    sendTarget.clear (juce::dontSendNotification);
    // Starts from the fixed entries and is moved to the filtered synth's id if that synth is still
    // listed.
    int synthFilterId = synthFilter == otherPorts ? 2 : 1;
    // Id 0 leaves no selection when there is no synth; otherwise the first synth is the default
    // unless the remembered one is found.
    int targetId = knownSynths.empty() ? 0 : 1;
    for (size_t i = 0; i < knownSynths.size(); ++i)
    {
        synthBox.addItem (knownSynths[i].name, (int)i + 3);
        sendTarget.addItem (knownSynths[i].name, (int)i + 1);
        if (knownSynths[i].identity == synthFilter)
            synthFilterId = (int)i + 3;
        if (knownSynths[i].identity == chosenTarget)
            targetId = (int)i + 1;
    }
    synthBox.setSelectedId (synthFilterId, juce::dontSendNotification);
    sendTarget.setSelectedId (targetId, juce::dontSendNotification);
    sendTarget.setTextWhenNoChoicesAvailable ("NO SYNTH");
}

//==============================================================================
juce::String MidiMonitorComponent::synthName (const juce::String& identity) const
{
    for (const auto& synth : knownSynths)
        if (synth.identity == identity)
            return synth.name;
    return {};
}

juce::String MidiMonitorComponent::sourceName (const MonitorMessageStore::Entry& entry) const
{
    // Falls back to the port name when the entry has no identity or its synth is not among
    // knownSynths.
    const auto name = entry.identity.isNotEmpty() ? synthName (entry.identity) : juce::String();
    return name.isNotEmpty() ? name : entry.port;
}

juce::String MidiMonitorComponent::timeText (const MonitorMessageStore::Entry& entry) const
{
    // Clock mode adds milliseconds padded to three digits, so a clockTimeMs ending in 45 shows as
    // .045.
    if (clockTime)
        return juce::Time (entry.clockTimeMs).formatted ("%H:%M:%S.") +
               juce::String (entry.clockTimeMs % 1000).paddedLeft ('0', 3);
    // Otherwise timeMs with one decimal place.
    return juce::String (entry.timeMs, 1);
}

juce::String MidiMonitorComponent::rowText (int row) const
{
    if (!juce::isPositiveAndBelow (row, (int)rows.size()))
        return {};
    const auto& entry = rows[(size_t)row];
    return timeText (entry) + "\t" + sourceName (entry) + "\t" + (entry.direction == Direction::in ? "IN" : "OUT") +
           "\t" + MonitorDecoder::hexBytes (entry.message) + "\t" + MonitorDecoder::describe (entry.message);
}

juce::String MidiMonitorComponent::getMeaning (int row) const
{
    return juce::isPositiveAndBelow (row, (int)rows.size()) ? MonitorDecoder::describe (rows[(size_t)row].message)
                                                            : juce::String();
}

void MidiMonitorComponent::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (!juce::isPositiveAndBelow (row, (int)rows.size()))
        return;
    const auto& entry = rows[(size_t)row];
    if (selected)
        g.fillAll (PeltoColours::midBlue);
    const bool in = entry.direction == Direction::in;
    // Incoming rows are drawn in blue, outgoing ones in amber.
    g.setColour (in ? juce::Colour (0xFF9AD0FF) : juce::Colour (0xFFFFD28A));
    g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 13.0f, juce::Font::plain));

    auto hex = MonitorDecoder::hexBytes (entry.message);
    // Long hex is cut to 57 characters plus three dots, 60 in all, to fit its column.
    if (hex.length() > 60)
        hex = hex.substring (0, 57) + "...";
    // Left edges of the five columns; the meaning starts at two thirds of the width, so at 900
    // pixels the hex runs from 270 to 600 and the meaning from 600 to 900.
    const int columns[] { 0, 90, 230, 270, width * 2 / 3 };
    const juce::String texts[] { timeText (entry), sourceName (entry), in ? "IN" : "OUT", hex,
                                 MonitorDecoder::describe (entry.message) };
    for (int c = 0; c < 5; ++c)
    {
        // Each text is inset 4 pixels on each side and cut off at its column edge.
        const int right = c < 4 ? columns[c + 1] : width;
        g.drawText (texts[c], columns[c] + 4, 0, right - columns[c] - 8, height, juce::Justification::centredLeft,
                    true);
    }
}

//==============================================================================
void MidiMonitorComponent::setPaused (bool shouldPause)
{
    // The monitor decides what is kept while paused; the status shows how many messages were not
    // kept.
    monitor.setPaused (shouldPause);
    pauseButton.setToggleState (shouldPause, juce::dontSendNotification);
    pauseButton.setButtonText (shouldPause ? "RESUME" : "PAUSE");
    updateStatus();
}

void MidiMonitorComponent::clear()
{
    monitor.clear();
    rows.clear();
    // Starts after whatever the store now holds, so the next refresh brings back nothing that was
    // cleared.
    nextSequence = monitor.getStore().getNextSequence();
    list.deselectAllRows();
    list.updateContent();
    list.repaint();
    updateStatus();
}

juce::String MidiMonitorComponent::selectedRowsText() const
{
    juce::StringArray lines;
    // The selected indices come in ascending order, so copied lines keep the list's order.
    const auto selected = list.getSelectedRows();
    for (int i = 0; i < selected.size(); ++i)
        lines.add (rowText (selected[i]));
    return lines.joinIntoString ("\n");
}

void MidiMonitorComponent::copySelectedRows()
{
    if (const auto text = selectedRowsText(); text.isNotEmpty())
        juce::SystemClipboard::copyTextToClipboard (text);
}

bool MidiMonitorComponent::saveAsText (const juce::File& file) const
{
    juce::StringArray lines;
    // Writes every shown row, selected or not, ending with a newline.
    for (int row = 0; row < (int)rows.size(); ++row)
        lines.add (rowText (row));
    return file.replaceWithText (lines.joinIntoString ("\n") + "\n");
}

bool MidiMonitorComponent::saveAsSysEx (const juce::File& file) const
{
    juce::MemoryBlock data;
    // The raw bytes of each SysEx row are written back to back, in row order.
    for (const auto& entry : rows)
        if (entry.message.isSysEx())
            data.append (entry.message.getRawData(), (size_t)entry.message.getRawDataSize());
    // With no SysEx rows, no file is written and false is returned.
    return !data.isEmpty() && file.replaceWithData (data.getData(), data.getSize());
}

void MidiMonitorComponent::launchSave (bool sysEx)
{
    // The chooser is kept as a member so it lives while the asynchronous dialog is open.
    chooser = std::make_unique<juce::FileChooser> (sysEx ? "SAVE SYSEX ROWS" : "SAVE ROWS AS TEXT",
                                                   juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                                       .getChildFile (sysEx ? "monitor.syx" : "monitor.txt"),
                                                   sysEx ? "*.syx" : "*.txt");
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting,
                          [this, sysEx] (const juce::FileChooser& fc)
                          {
                              const auto file = fc.getResult();
                              // A cancelled dialog returns an empty File, and nothing is saved.
                              if (file == juce::File())
                                  return;
                              const bool saved = sysEx ? saveAsSysEx (file) : saveAsText (file);
                              status.setText (saved ? "SAVED " + file.getFileName()
                                                    : (sysEx ? "NO SYSEX ROWS SAVED TO " : "COULD NOT SAVE ") +
                                                          file.getFileName(),
                                              juce::dontSendNotification);
                          });
}

//==============================================================================
bool MidiMonitorComponent::sendLine (const juce::String& line)
{
    const auto parsed = SendLineParser::parse (line);
    auto showStatus = [this] (const juce::String& text, bool bad)
    {
        sendStatus.setColour (juce::Label::textColourId, bad ? juce::Colour (0xFFFF7070) : PeltoColours::text);
        sendStatus.setText (text, juce::dontSendNotification);
    };
    // A line that does not parse is reported with the parser's reason and not sent.
    if (!parsed.message)
    {
        showStatus ("NOT SENT: " + parsed.problem, true);
        return false;
    }
    // Send target ids are knownSynths indices plus 1; id 0 means no synth is selected.
    const int target = sendTarget.getSelectedId() - 1;
    if (!juce::isPositiveAndBelow (target, (int)knownSynths.size()))
    {
        showStatus ("NOT SENT: NO SYNTH TO SEND TO", true);
        return false;
    }
    // A missing send service counts the same as a failed send.
    if (!services.send || !services.send (knownSynths[(size_t)target].identity, *parsed.message))
    {
        showStatus ("NOT SENT: " + knownSynths[(size_t)target].name + " IS NOT CONNECTED", true);
        return false;
    }
    // Removing the line before adding it again moves a repeated line to the newest place, so the
    // history holds no duplicates.
    sentLines.removeString (line.trim());
    sentLines.add (line.trim());
    // One past the newest line, so the first up key recalls the newest.
    recallPosition = sentLines.size();
    sendBox.clear();
    showStatus ("SENT TO " + knownSynths[(size_t)target].name, false);
    return true;
}

void MidiMonitorComponent::recallEarlierLine (int direction)
{
    if (sentLines.isEmpty())
        return;
    // Clamped to 0 to size: with three lines, up from 3 gives 2, the newest, and down from 3 stays
    // at 3.
    recallPosition = juce::jlimit (0, sentLines.size(), recallPosition + direction);
    sendBox.setText (sentLines[recallPosition], false); // past the newest: an empty line
    sendBox.moveCaretToEnd();
}

bool MidiMonitorComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Returning true uses the key, so the send box does not also move its caret.
    if (key == juce::KeyPress::upKey)
    {
        recallEarlierLine (-1);
        return true;
    }
    if (key == juce::KeyPress::downKey)
    {
        recallEarlierLine (1);
        return true;
    }
    return false;
}

//==============================================================================
void MidiMonitorComponent::paint (juce::Graphics& g) { g.fillAll (PeltoColours::greyMid); }

void MidiMonitorComponent::resized()
{
    // The filter row goes on top, then the action row; the send row and its status are taken from
    // the bottom before the list gets the rest.
    auto area = getLocalBounds().reduced (6);
    auto filters = area.removeFromTop (26);
    directionBox.setBounds (filters.removeFromLeft (100));
    filters.removeFromLeft (4);
    synthBox.setBounds (filters.removeFromLeft (130));
    filters.removeFromLeft (4);
    for (auto& button : kindButtons)
        button.setBounds (filters.removeFromLeft (juce::jmax (60, 30 + button.getButtonText().length() * 7)));
    // The text filter takes whatever the row has left.
    filterBox.setBounds (filters.reduced (2, 0));

    area.removeFromTop (4);
    auto actions = area.removeFromTop (26);
    for (auto* b : { &pauseButton, &clearButton, &copyButton, &saveTextButton, &saveSysExButton, &timeButton })
    {
        b->setBounds (actions.removeFromLeft (84));
        actions.removeFromLeft (4);
    }
    status.setBounds (actions);

    auto sendRow = area.removeFromBottom (26);
    auto sendInfo = area.removeFromBottom (22);
    sendStatus.setBounds (sendInfo);
    sendTarget.setBounds (sendRow.removeFromLeft (130));
    sendRow.removeFromLeft (4);
    sendBox.setBounds (sendRow);
    area.removeFromBottom (4);
    list.setBounds (area.withTrimmedTop (4));
}
