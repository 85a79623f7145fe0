#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Everything the PRESET page's file actions ask of the user, in one seam: the
// program opens the system's file choosers and message boxes
// (SystemPresetFileDialogs); tests answer in their place, so no test ever
// opens a dialog it cannot close.
class PresetFileDialogs
{
public:
    virtual ~PresetFileDialogs() = default;

    // `done` gets the chosen file, or File() when the user cancelled.
    virtual void chooseFileToOpen (const juce::String& title, const juce::String& patterns,
                                   std::function<void (const juce::File&)> done) = 0;
    virtual void chooseFileToSave (const juce::String& title, const juce::File& suggested, const juce::String& patterns,
                                   std::function<void (const juce::File&)> done) = 0;

    // One of several choices (a bank of a library file); `chosen` gets its index, or -1.
    virtual void chooseOne (const juce::String& title, const juce::StringArray& choices,
                            std::function<void (int)> chosen) = 0;

    // A question before something is replaced; `answer` gets true for yes.
    virtual void ask (const juce::String& title, const juce::String& question, std::function<void (bool)> answer) = 0;

    // A message the user must see (a refused file, a failed save).
    virtual void tell (const juce::String& title, const juce::String& message) = 0;
};
