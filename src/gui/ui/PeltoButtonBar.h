#pragma once

#include "gui/ui/PeltoImageTextButton.h"
#include "gui/ui/TabBarOwner.h"

#include <memory>
#include <vector>

// The strip of device tab buttons: one per identified synthesiser, exactly one lit. A
// click lights its button and hands the choice to the owner, which tells the synth.
// Only the bar sets the buttons' toggle states; a click does not toggle them itself.
class PeltoButtonBar final : public juce::Component, public juce::Button::Listener
{
public:
    explicit PeltoButtonBar (TabBarOwner& owner);
    ~PeltoButtonBar() override;

    void addDeviceButton (const juce::String& captionText, int deviceIndex);
    void removeDeviceButton (int deviceIndex);
    // The button at a position, whatever its index (a tab waiting to be bound has none).
    void removeButtonAt (int position);

    // Renumbering: position k takes indices[k], or 0 where the list is shorter.
    void setDeviceIndices (const juce::Array<int>& indices);

    // Tells synths with the same caption apart: the tooltip of that device's
    // button names its MIDI port and, once known, its firmware version.
    void setDeviceDetails (int deviceIndex, const juce::String& portName, const juce::String& firmwareVersion);

    // The caption of that device's button (the synth's name).
    void setDeviceCaption (int deviceIndex, const juce::String& caption);

    // Lights the button(s) of that device and darkens every other one.
    void selectDevice (int deviceIndex);

    int getNumButtons() const noexcept { return (int)buttons.size(); }
    PeltoImageTextButton* getButton (int position) const;
    int getDeviceIndexAt (int position) const { return deviceIndices[position]; }
    int getSelectedPosition() const noexcept { return selectedPosition; }

    void buttonClicked (juce::Button* button) override;
    // A double-click on a button asks the owner to name its synth.
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    TabBarOwner& owner;
    int selectedPosition = -1;
    std::vector<std::unique_ptr<PeltoImageTextButton>> buttons;
    juce::Array<int> deviceIndices;
    juce::Image synthPicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoButtonBar)
};
