/*
 * Shows the console log as a list of rows, with buttons to mail, clear and hide it. logLine may be
 * called from any thread: it puts the line in a locked pending queue, and the first line into an
 * empty queue starts a timer. timerCallback then moves the lines on the message thread into
 * shownLines as rows, keeping at most maxShownLines. setTarget makes one component the console's
 * sink, and the destructor undoes that. mailLog builds a mailto URL from the shown rows, naming
 * the log file when one is set.
 */
#include "gui/console/LoggerComponent.h"

#include "common/Endpoints.h"
#include "common/UrlLauncher.h"

#include <atomic>

namespace
{
// The console that receives log lines; atomic because setTarget and a destructor each swap it.
std::atomic<LoggerComponent*> consoleTarget { nullptr };

// Only letters, digits and "_-.~" pass unencoded: nothing a shell or a URL parser treats specially.
juce::String encodeForMailto (const juce::String& text) { return juce::URL::addEscapeChars (text, true, false); }
} // namespace

namespace ConsoleLog
{
void setTarget (LoggerComponent* console)
{
    // Setting the console that is already set does not remove it as a sink; setting null only
    // removes the one before.
    if (auto* previous = consoleTarget.exchange (console); previous != nullptr && previous != console)
        removeSink (*previous);
    if (console != nullptr)
        addSink (*console);
}

LoggerComponent* getTarget() { return consoleTarget.load(); }
} // namespace ConsoleLog

const juce::String LoggerComponent::mailSubject = "PeltoApp Console Log";
const juce::String LoggerComponent::mailBodyHeader =
    "Thanks for using PeltoApp!\n\nPlease write a little something here about the bug you are having and what "
    "we can do to replicate it.\n\n\n\nThank you!\n\nBegin console log:\n";

LoggerComponent::LoggerComponent()
{
    // The colours of the text editor the console used to be.
    lineView.setColour (juce::ListBox::backgroundColourId, findColour (juce::TextEditor::backgroundColourId));
    lineView.setColour (juce::ListBox::outlineColourId, findColour (juce::TextEditor::outlineColourId));
    lineView.setOutlineThickness (1);
    lineView.setRowHeight (juce::roundToInt (font.getHeight()) + 2);
    lineView.setMultipleSelectionEnabled (true);
    addAndMakeVisible (lineView);

    for (auto* button : { &emailButton, &clearButton, &hideButton })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    setVisible (false);
}

LoggerComponent::~LoggerComponent()
{
    auto* self = this;
    // Clears the target only while it is this console, so destroying an older console leaves a
    // newer target set.
    consoleTarget.compare_exchange_strong (self, nullptr);
    ConsoleLog::removeSink (*this);
    stopTimer();
    for (auto* button : { &emailButton, &clearButton, &hideButton })
        button->removeListener (this);
}

void LoggerComponent::logLine (int number, const juce::String& text)
{
    bool first = false;
    {
        const juce::ScopedLock sl (lock);
        // Tested under the lock, so only the line that finds the queue empty starts the timer; the
        // lines after it wait for that one flush.
        first = pending.empty();
        pending.push_back ({ number, text });
        // The queue is capped as well: if the message thread lags, the oldest lines are dropped
        // here, as the flush would drop them anyway.
        if ((int)pending.size() > maxShownLines)
            pending.pop_front();
    }
    // JUCE's timers may be started from any thread.
    if (first)
        startTimer (flushDelayMs);
}

void LoggerComponent::timerCallback()
{
    // Stopped before the lines are taken: a line that arrives in between starts it again.
    stopTimer();
    flushPending();
}

// The lines not yet flushed, formatted as they will show.
juce::String LoggerComponent::getPendingText() const
{
    const juce::ScopedLock sl (lock);
    juce::MemoryOutputStream text;
    for (const auto& line : pending)
        text << ConsoleLog::formatLine (line.number, line.text) << "\n";
    return text.toString();
}

void LoggerComponent::flushPending()
{
    std::deque<PendingLine> lines;
    {
        const juce::ScopedLock sl (lock);
        // Swapped under the lock, so formatting and list updates run without blocking the threads
        // that log.
        lines.swap (pending);
    }
    if (lines.empty())
        return;

    for (const auto& line : lines)
    {
        juce::StringArray rows;
        // A formatted line may span several rows, each its own list item, so the cap counts rows,
        // not log lines.
        rows.addLines (ConsoleLog::formatLine (line.number, line.text));
        for (const auto& row : rows)
            shownLines.push_back (row);
    }

    // With the list one row short of maxShownLines and a three-row line arriving, the two oldest
    // rows are dropped and the selection is cleared.
    const bool dropped = (int)shownLines.size() > maxShownLines;
    while ((int)shownLines.size() > maxShownLines)
        shownLines.pop_front();
    // Rows shifted under the selection: it would mark other lines now.
    if (dropped)
        lineView.deselectAllRows();

    lineView.updateContent();
    lineView.scrollToEnsureRowIsOnscreen (getNumRows() - 1);
    lineView.repaint();
}

juce::String LoggerComponent::getText() const
{
    juce::MemoryOutputStream text;
    for (const auto& line : shownLines)
        text << line << "\n";
    return text.toString();
}

void LoggerComponent::clearShownLines()
{
    shownLines.clear();
    lineView.deselectAllRows();
    lineView.updateContent();
    lineView.repaint();
}

void LoggerComponent::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // Paints nothing for a row the list asks for outside shownLines.
    if (!juce::isPositiveAndBelow (row, getNumRows()))
        return;
    if (selected)
        g.fillAll (findColour (juce::TextEditor::highlightColourId));
    g.setColour (findColour (selected ? juce::TextEditor::highlightedTextColourId : juce::TextEditor::textColourId));
    g.setFont (font);
    g.drawText (shownLines[(size_t)row], 10, 0, width - 10, height, juce::Justification::centredLeft, true);
}

bool LoggerComponent::keyPressed (const juce::KeyPress& key)
{
    // Only Command/Ctrl+C is handled; other keys go on to the parent. Selected rows are copied in
    // ascending order, and with none selected the clipboard gets empty text.
    if (key != juce::KeyPress ('c', juce::ModifierKeys::commandModifier, 0))
        return false;

    juce::MemoryOutputStream text;
    const auto selected = lineView.getSelectedRows();
    for (int i = 0; i < selected.size(); ++i)
        text << shownLines[(size_t)selected[i]] << "\n";
    juce::SystemClipboard::copyTextToClipboard (text.toString());
    return true;
}

void LoggerComponent::buttonClicked (juce::Button* button)
{
    if (button == &emailButton)
        mailLog();
    else if (button == &clearButton)
        clearShownLines();
    else if (button == &hideButton)
        setVisible (false);
}

void LoggerComponent::setLogFile (const juce::File& file) { logFile = file; }

juce::String LoggerComponent::buildMailUrl() const
{
    auto body = mailBodyHeader;
    // A default-constructed File means setLogFile was never called.
    if (logFile != juce::File())
        body << "(The whole log of this run is in " << logFile.getFullPathName() << ")\n";
    body << getText();

    // Only the address gets its "@" back; the subject and body stay fully escaped, so line breaks
    // survive in the mail.
    return "mailto:" + encodeForMailto (Endpoints::supportEmail()).replace ("%40", "@") +
           "?subject=" + encodeForMailto (mailSubject) + "&body=" + encodeForMailto (body);
}

void LoggerComponent::mailLog()
{
    // A failure is reported only in this console.
    if (!UrlLauncher::launch (buildMailUrl()))
        logToConsole ("Unable to open the mail program.");
}

void LoggerComponent::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0xFFFF69B4)); }

void LoggerComponent::resized()
{
    lineView.setBounds (getLocalBounds());
    // Three 70 × 30 buttons in the top right corner, from the right: email, clear, hide, drawn
    // over the list.
    emailButton.setBounds (getWidth() - 70, 0, 70, 30);
    clearButton.setBounds (getWidth() - 140, 0, 70, 30);
    hideButton.setBounds (getWidth() - 210, 0, 70, 30);
}
