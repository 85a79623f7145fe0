#pragma once

#include "presets/SoundSearch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class LocalPatchManager;

// Finding a sound on the PRESET page: a query field that filters the library's
// 512 patches by patch or bank name or tag as the user types, a FAVOURITES
// switch and a category to narrow them, and a list of what it found (a star
// before the favourites, each line's category after it); SAME SOUNDS lists the sounds that are identical under other
// names or places instead, and SIMILAR the sounds closest to the one the synth plays. Choosing a line (click, or Return
// for the selected or first one) hands its place to the page; Escape closes the panel and leaves the page as it was.
class SoundSearchPanel final : public juce::Component, private juce::ListBoxModel
{
public:
    explicit SoundSearchPanel (const LocalPatchManager& library);
    ~SoundSearchPanel() override;

    std::function<void (int bank, int patch)> onChoose;
    std::function<void()> onClose;

    // The sound SIMILAR looks for, and the library place that holds it (left
    // out of the list; bank -1 when it is not a library patch).
    struct SoundToMatch
    {
        SoundDistance::Sound sound {};
        juce::String name;
        int bank = -1;
        int patch = -1;
    };
    std::function<SoundToMatch()> soundToMatch;
    static constexpr size_t similarListed = 24;

    void open();  // shows the panel with the query field focused
    void close(); // hides it; the page is left as it was

    void setQuery (const juce::String& text); // as if typed
    void showSameSounds();
    void showSimilar(); // to soundToMatch's sound
    void showSimilar (const SoundToMatch& wanted);
    bool choose (int row); // false when there is no such row

    struct Line
    {
        SoundSearch::Match match;
        juce::String text;
    };
    const std::vector<Line>& getLines() const noexcept { return lines; }
    juce::TextEditor& getQueryField() { return query; }
    juce::ListBox& getResultList() { return results; }
    juce::TextButton& getSameSoundsButton() { return sameSounds; }
    juce::TextButton& getSimilarButton() { return similar; }
    juce::ToggleButton& getFavouritesButton() { return favouritesOnly; }
    juce::ComboBox& getCategoryBox() { return categoryBox; }
    // The filter as the controls hold it.
    SoundSearch::Filter getFilter() const;

    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void refresh();
    void setLines (std::vector<Line> newLines, const juce::String& summary);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;

    const LocalPatchManager& library;
    juce::TextEditor query;
    juce::TextButton sameSounds { "SAME SOUNDS" };
    juce::TextButton similar { "SIMILAR" };
    juce::ToggleButton favouritesOnly { "FAVOURITES" };
    juce::ComboBox categoryBox;
    juce::Label summaryLabel;
    juce::ListBox results { "FOUND", this };
    std::vector<Line> lines;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundSearchPanel)
};
