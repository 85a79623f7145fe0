/*
 * Collects numbered console lines from any thread into a locked pending list, and a 50 ms timer
 * moves them into a read-only text view on the message thread. The view is trimmed to the newest
 * maxShownLines lines by remembering each shown line's length. ConsoleLog's target decides which
 * component is registered as a log sink, and the destructor unregisters itself. The buttons mail
 * the view's text as a mailto URL, clear the view or hide the component.
 */
#include "console/LoggerComponent.h"

#include "app/Endpoints.h"
#include "app/UrlLauncher.h"

#include <atomic>

namespace
{
std::atomic<LoggerComponent*> consoleTarget { nullptr };

// Only letters, digits and "_-.~" pass unencoded: nothing a shell or a URL parser treats specially.
juce::String encodeForMailto (const juce::String& text) { return juce::URL::addEscapeChars (text, true, false); }
} // namespace

namespace ConsoleLog
{
void setTarget (LoggerComponent* console)
{
    // The old target stops receiving lines unless it is the component being set again.
    if (auto* previous = consoleTarget.exchange (console); previous != nullptr && previous != console)
        removeSink (*previous);
    // A nullptr only clears the target.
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
    textView.setMultiLine (true);
    textView.setReadOnly (true);
    textView.setFont (font);
    textView.setVisible (true);
    addAndMakeVisible (textView);

    for (auto* button : { &emailButton, &clearButton, &hideButton })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    startTimer (50);
    setVisible (false);
}

LoggerComponent::~LoggerComponent()
{
    auto* self = this;
    // Clears the global target only if it still points here, so a newer target set meanwhile is
    // kept.
    consoleTarget.compare_exchange_strong (self, nullptr);
    ConsoleLog::removeSink (*this);
    stopTimer();
    for (auto* button : { &emailButton, &clearButton, &hideButton })
        button->removeListener (this);
}

void LoggerComponent::logLine (int number, const juce::String& text)
{
    const juce::ScopedLock sl (lock);
    pending.push_back (ConsoleLog::formatLine (number, text) + "\n");
    // The pending list is capped like the view, since older lines would be trimmed anyway: with a
    // cap of 3 and four lines before the timer fires, the first is dropped here.
    if ((int)pending.size() > maxShownLines)
        pending.pop_front();
}

juce::String LoggerComponent::getPendingText() const
{
    const juce::ScopedLock sl (lock);
    juce::String text;
    for (const auto& line : pending)
        text << line;
    return text;
}

void LoggerComponent::flushPending()
{
    std::deque<juce::String> lines;
    {
        const juce::ScopedLock sl (lock);
        // Swapping under the lock lets formatting and the view update run without blocking threads
        // that are logging.
        lines.swap (pending);
    }
    if (lines.empty())
        return;

    juce::MemoryOutputStream text;
    for (const auto& line : lines)
    {
        text << line;
        // Each length includes its "\n", so trimming can remove whole lines by character count.
        shownLineLengths.push_back (line.length());
    }

    // The user may have clicked elsewhere in the view, so new text is inserted at the end.
    textView.moveCaretToEnd();
    textView.insertTextAtCaret (text.toString());
    dropOldestShownLines();
    textView.moveCaretToEnd();
}

void LoggerComponent::dropOldestShownLines()
{
    // Sums the lengths of the oldest lines over the limit: lengths 10, 12, 8 with a limit of 2
    // remove the first 10 characters, region {0, 10}.
    int characters = 0;
    while ((int)shownLineLengths.size() > maxShownLines)
    {
        characters += shownLineLengths.front();
        shownLineLengths.pop_front();
    }
    // Nothing to drop leaves the view and its selection untouched.
    if (characters == 0)
        return;

    textView.setHighlightedRegion ({ 0, characters });
    textView.insertTextAtCaret ({});
}

void LoggerComponent::buttonClicked (juce::Button* button)
{
    if (button == &emailButton)
        mailLog();
    else if (button == &clearButton)
    {
        textView.clear();
        // The lengths go with the text; otherwise later trims would cut characters that are no
        // longer there.
        shownLineLengths.clear();
    }
    else if (button == &hideButton)
        setVisible (false);
}

void LoggerComponent::setLogFile (const juce::File& file) { logFile = file; }

juce::String LoggerComponent::buildMailUrl() const
{
    auto body = mailBodyHeader;
    // A default File means no log file was set, and the note is left out.
    if (logFile != juce::File())
        body << "(The whole log of this run is in " << logFile.getFullPathName() << ")\n";
    body << textView.getText();

    // The address is encoded like the rest, then "%40" is turned back into "@" so it stays a plain
    // address.
    return "mailto:" + encodeForMailto (Endpoints::supportEmail()).replace ("%40", "@") +
           "?subject=" + encodeForMailto (mailSubject) + "&body=" + encodeForMailto (body);
}

void LoggerComponent::mailLog()
{
    if (!UrlLauncher::launch (buildMailUrl()))
        logToConsole ("Unable to open the mail program.");
}

void LoggerComponent::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0xFFFF69B4)); }

void LoggerComponent::resized()
{
    textView.setBounds (getLocalBounds());
    // Three 70 by 30 buttons sit over the top right of the text view, from the right: email,
    // clear, hide.
    emailButton.setBounds (getWidth() - 70, 0, 70, 30);
    clearButton.setBounds (getWidth() - 140, 0, 70, 30);
    hideButton.setBounds (getWidth() - 210, 0, 70, 30);
}
