#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// The 16 patch slots the PRESET page shows twice: the synth's own slots and a
// bank of the library. A row is its slot number and a button with the patch
// name; the buttons are one radio group, so at most one row is selected. The
// list knows nothing of patches: its owner fills in the names, selects and
// colours rows, and is told when the user selects one. A right click on a row
// does not select it: it asks the owner for the row's menu (onRowMenu). A row
// may show a star and a short caption at its right (the library's marks).
class PeltoSynthPresetListSection final : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int rowCount = 16;

    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void listItemSelected (int row, const juce::String& text, PeltoSynthPresetListSection* list) = 0;
        // Up/Down (rows -1 / +1) and Page Up/Down (banks -1 / +1) on a list that has the
        // focus; true when the owner took the key.
        virtual bool listStepped (PeltoSynthPresetListSection* list, int rows, int banks) { return false; }
    };

    explicit PeltoSynthPresetListSection (Owner& owner);
    ~PeltoSynthPresetListSection() override;

    // Rows outside 0..15 are ignored (getItemText gives an empty text).
    void setItemText (int row, const juce::String& text);
    juce::String getItemText (int row) const;
    void selectItem (int row); // without notification
    void deselectAll();
    void setItemColour (int row, juce::Colour colour);

    // The selected row, or -1.
    int getSelectedRow() const;

    // A right click on a row's button; nothing happens without it.
    std::function<void (int row)> onRowMenu;
    void setItemMarks (int row, bool starred, const juce::String& caption);
    bool isItemStarred (int row) const;
    juce::String getItemCaption (int row) const;

    void buttonClicked (juce::Button* button) override;
    // Up/Down and Page Up/Down, from the list or the row button that has the focus, go to the owner.
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Label& getNumberLabel (int row) { return numberLabels[(size_t)row]; }
    juce::TextButton& getButton (int row) { return buttons[(size_t)row]; }

private:
    // A row's button: a right click asks for the menu instead of choosing the row.
    class RowButton final : public juce::TextButton
    {
    public:
        std::function<void()> onMenu;
        bool starred = false;
        juce::String caption;

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    };

    Owner& owner;
    std::array<juce::Label, rowCount> numberLabels;
    std::array<RowButton, rowCount> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthPresetListSection)
};
