#pragma once

#include "monitor/MidiMonitor.h"
#include "monitor/MonitorDecoder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <deque>
#include <functional>

// The MIDI monitor's window content: the filtered rows of the monitor's store
// in a virtual list (only the rows in view are drawn), the filters, pause,
// clear, copy and save, and the send box. It reads the store on a timer, so
// traffic never waits for the window.
class MidiMonitorComponent final : public juce::Component,
                                   private juce::ListBoxModel,
                                   private juce::KeyListener,
                                   private juce::Timer
{
public:
    // What the window needs of the program: the synths to send to (name and
    // identity, in tab order), the way to send, and a synth's name by its identity.
    struct Synth
    {
        juce::String name;
        juce::String identity;
    };
    struct Services
    {
        std::function<std::vector<Synth>()> synths;
        std::function<bool (const juce::String& identity, const juce::MidiMessage&)> send;
    };

    MidiMonitorComponent (MidiMonitor& monitor, Services services);
    ~MidiMonitorComponent() override;

    //==============================================================================
    // The filters.
    enum class DirectionFilter
    {
        both,
        in,
        out
    };
    void setDirectionFilter (DirectionFilter filter);
    void setKindShown (MonitorDecoder::Kind kind, bool shown);
    bool isKindShown (MonitorDecoder::Kind kind) const { return kindShown[(size_t)kind]; }
    void setSynthFilter (const juce::String& identity); // empty: every port
    void setTextFilter (const juce::String& text);
    void setClockTime (bool shouldShowClockTime);

    //==============================================================================
    // Reads what the store holds now (the timer does this on its own).
    void refresh();

    int getNumShownRows() const { return (int)rows.size(); }
    // One row as text: time, synth or port, direction, bytes, meaning (tab-separated).
    juce::String rowText (int row) const;
    juce::String getMeaning (int row) const;

    void setPaused (bool shouldPause);
    void clear();
    juce::String selectedRowsText() const;
    void copySelectedRows();
    bool saveAsText (const juce::File& file) const;
    // SysEx rows only; false when there are none or the file cannot be written.
    bool saveAsSysEx (const juce::File& file) const;

    // The send box: true when the line was valid and sent.
    bool sendLine (const juce::String& line);
    juce::TextEditor& getSendBox() { return sendBox; }
    juce::Label& getSendStatus() { return sendStatus; }
    juce::ComboBox& getSendTarget() { return sendTarget; }
    juce::ListBox& getList() { return list; }
    void recallEarlierLine (int direction); // -1 up (older), +1 down

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    int getNumRows() override { return (int)rows.size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void timerCallback() override;

    bool passes (const MonitorMessageStore::Entry& entry) const;
    juce::String synthName (const juce::String& identity) const;
    juce::String sourceName (const MonitorMessageStore::Entry& entry) const;
    juce::String timeText (const MonitorMessageStore::Entry& entry) const;
    void rebuildRows();
    void updateSynthLists();
    void updateStatus();
    void launchSave (bool sysEx);

    MidiMonitor& monitor;
    const Services services;

    // The rows that pass the filters, copies of the store's entries: a row stays
    // readable however fast the store moves on.
    std::deque<MonitorMessageStore::Entry> rows;
    juce::uint64 nextSequence = 0;

    DirectionFilter directionFilter = DirectionFilter::both;
    std::array<bool, MonitorDecoder::kindCount> kindShown {};
    juce::String synthFilter, textFilter;
    bool clockTime = false;
    std::vector<Synth> knownSynths;

    juce::ComboBox directionBox, synthBox;
    std::array<juce::ToggleButton, MonitorDecoder::kindCount> kindButtons;
    juce::TextEditor filterBox;
    juce::TextButton pauseButton { "PAUSE" }, clearButton { "CLEAR" }, copyButton { "COPY" },
        saveTextButton { "SAVE TEXT" }, saveSysExButton { "SAVE .SYX" }, timeButton { "MS" };
    juce::Label status;
    juce::ListBox list { "MIDI", this };
    juce::ComboBox sendTarget;
    juce::TextEditor sendBox;
    juce::Label sendStatus;
    juce::StringArray sentLines;
    int recallPosition = 0;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMonitorComponent)
};
