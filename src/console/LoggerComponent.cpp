#include "console/LoggerComponent.h"

#include "app/Endpoints.h"
#include "app/UrlLauncher.h"
#include "console/ConsoleLog.h"

#include <atomic>

namespace
{
std::atomic<int> lineCounter { 0 };

// Only letters, digits and "_-.~" pass unencoded: nothing a shell or a URL parser treats specially.
juce::String encodeForMailto (const juce::String& text) { return juce::URL::addEscapeChars (text, true, false); }
} // namespace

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
    if (ConsoleLog::getTarget() == this)
        ConsoleLog::setTarget (nullptr);
    stopTimer();
    for (auto* button : { &emailButton, &clearButton, &hideButton })
        button->removeListener (this);
}

void LoggerComponent::logMessage (const juce::String& text)
{
    const juce::ScopedLock sl (lock);
    pending << juce::String (lineCounter++) << ": " << text << "\n";
}

juce::String LoggerComponent::getPendingText() const
{
    const juce::ScopedLock sl (lock);
    return pending;
}

int LoggerComponent::getLineCounter() { return lineCounter.load(); }

void LoggerComponent::flushPending()
{
    juce::String text;
    {
        const juce::ScopedLock sl (lock);
        if (pending.isEmpty())
            return;
        text = std::move (pending);
        pending = {};
    }

    textView.moveCaretToEnd();
    textView.insertTextAtCaret (text);
    textView.moveCaretToEnd();
}

void LoggerComponent::buttonClicked (juce::Button* button)
{
    if (button == &emailButton)
        mailLog();
    else if (button == &clearButton)
        textView.clear();
    else if (button == &hideButton)
        setVisible (false);
}

juce::String LoggerComponent::buildMailUrl() const
{
    return "mailto:" + encodeForMailto (Endpoints::supportEmail()).replace ("%40", "@") +
           "?subject=" + encodeForMailto (mailSubject) +
           "&body=" + encodeForMailto (mailBodyHeader + textView.getText());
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
    emailButton.setBounds (getWidth() - 70, 0, 70, 30);
    clearButton.setBounds (getWidth() - 140, 0, 70, 30);
    hideButton.setBounds (getWidth() - 210, 0, 70, 30);
}
