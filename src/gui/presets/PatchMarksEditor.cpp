/*
 * Edits one library patch's favourite flag, category and tags. The constructor reads the current
 * marks, and save writes them back through LocalPatchManager. The category combo holds the guessed
 * entry at id 1 and the categories from id 2 on. getMarks maps the selected id back to a category
 * name, or to an empty one for the guessed entry. A successful save calls onSaved and dismisses
 * the surrounding CallOutBox, if there is one.
 */
#include "gui/presets/PatchMarksEditor.h"

#include "gui/ui/PeltoColours.h"
#include "presets/LocalPatchManager.h"
#include "presets/SoundCategory.h"

namespace
{
constexpr int guessedId = 1; // the first entry: as the name says; the categories follow from 2
}

PatchMarksEditor::PatchMarksEditor (LocalPatchManager& libraryToChange, int bankToMark, int patchToMark)
    : library (libraryToChange)
    , bank (bankToMark)
    , patch (patchToMark)
{
    const auto marks = library.getPatchMarks (bank, patch);

    title.setText (library.getPatchName (bank, patch), juce::dontSendNotification);
    title.setColour (juce::Label::textColourId, PeltoColours::text);
    favourite.setToggleState (marks.favourite, juce::dontSendNotification);
    favourite.setColour (juce::ToggleButton::textColourId, PeltoColours::text);

    category.addItem ("AS THE NAME SAYS (" + SoundCategory::guess (library.getPatchName (bank, patch)) + ")",
                      guessedId);
    const auto& all = SoundCategory::all();
    for (int i = 0; i < all.size(); ++i)
        category.addItem (all[i], guessedId + 1 + i);
    // A stored category that is not in the list gives indexOf -1, and guessedId + 1 - 1 is id 1,
    // the guessed entry.
    category.setSelectedId (marks.category.isEmpty() ? guessedId : guessedId + 1 + all.indexOf (marks.category),
                            juce::dontSendNotification);

    tags.setText (marks.tagsText(), false);
    tags.setTextToShowWhenEmpty ("TAGS, SEPARATED BY COMMAS", PeltoColours::midBlue);
    tags.onReturnKey = [this] { save(); };
    saveButton.onClick = [this] { save(); };

    for (auto* c : std::initializer_list<juce::Component*> { &title, &favourite, &category, &tags, &saveButton })
        addAndMakeVisible (c);
    setSize (300, 150);
}

PatchMarks PatchMarksEditor::getMarks() const
{
    PatchMarks marks;
    marks.favourite = favourite.getToggleState();
    // Id 1 (guessed) gives index -1, id 2 gives index 0 (the first category), and no selection (id
    // 0) gives -2; every index outside the list leaves the category empty, which stands for the
    // guessed one.
    const int index = category.getSelectedId() - guessedId - 1;
    marks.category =
        juce::isPositiveAndBelow (index, SoundCategory::all().size()) ? SoundCategory::all()[index] : juce::String();
    marks.tags = PatchMarks::cleanTags (tags.getText());
    return marks;
}

bool PatchMarksEditor::save()
{
    // When the library does not keep the marks, nothing is called and the editor stays open.
    if (!library.setPatchMarks (bank, patch, getMarks()))
        return false;
    if (onSaved)
        onSaved();
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
    return true;
}

void PatchMarksEditor::paint (juce::Graphics& g) { g.fillAll (PeltoColours::darkest); }

void PatchMarksEditor::resized()
{
    auto area = getLocalBounds().reduced (6);
    // Four rows of a fifth of the height each, with two 4-pixel gaps; the last fifth of the height
    // stays empty.
    const int row = area.getHeight() / 5;
    title.setBounds (area.removeFromTop (row));
    auto line = area.removeFromTop (row);
    favourite.setBounds (line.removeFromLeft (line.getWidth() / 2));
    category.setBounds (line.reduced (0, 2));
    area.removeFromTop (4);
    tags.setBounds (area.removeFromTop (row));
    area.removeFromTop (4);
    saveButton.setBounds (area.removeFromTop (row).removeFromRight (area.getWidth() / 3));
}
