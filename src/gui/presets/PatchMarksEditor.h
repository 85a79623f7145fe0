#pragma once

#include "presets/PatchMarks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class LocalPatchManager;

// The small editor of a library patch's marks, shown beside its USER list row:
// the star, the category (the one the name suggests first) and the tags, typed
// separated by commas. SAVE (or Return in the tags) keeps them in the library;
// closing the editor otherwise changes nothing.
class PatchMarksEditor final : public juce::Component
{
public:
    PatchMarksEditor (LocalPatchManager& library, int bank, int patch);

    std::function<void()> onSaved;

    // The marks as the editor holds them now.
    PatchMarks getMarks() const;
    bool save(); // true when the library kept them

    juce::ToggleButton& getFavouriteButton() { return favourite; }
    juce::ComboBox& getCategoryBox() { return category; }
    juce::TextEditor& getTagsField() { return tags; }
    juce::TextButton& getSaveButton() { return saveButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    LocalPatchManager& library;
    const int bank, patch;

    juce::Label title;
    juce::ToggleButton favourite { "FAVOURITE" };
    juce::ComboBox category;
    juce::TextEditor tags;
    juce::TextButton saveButton { "SAVE" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchMarksEditor)
};
