/*
 * Hands the system's file choosers and JUCE's menus and message boxes to the preset code through
 * PresetFileDialogs; the only state is the current file chooser, which must stay alive until its
 * answer arrives after the call returns.
 */
#pragma once

#include "gui/presets/PresetFileDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The system's own file choosers and JUCE's message boxes, all asynchronous.
class SystemPresetFileDialogs final : public PresetFileDialogs
{
public:
    void chooseFileToOpen (const juce::String& title, const juce::String& patterns,
                           std::function<void (const juce::File&)> done) override;
    // The save chooser warns before overwriting a file.
    void chooseFileToSave (const juce::String& title, const juce::File& suggested, const juce::String& patterns,
                           std::function<void (const juce::File&)> done) override;
    void chooseOne (const juce::String& title, const juce::StringArray& choices,
                    std::function<void (int)> chosen) override;
    void ask (const juce::String& title, const juce::String& question, std::function<void (bool)> answer) override;
    void tell (const juce::String& title, const juce::String& message) override;

private:
    // The chooser must outlive its asynchronous run.
    std::unique_ptr<juce::FileChooser> chooser;
};
