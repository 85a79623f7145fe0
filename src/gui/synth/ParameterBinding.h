#pragma once

#include "model/SoundLocks.h"
#include "model/SynthModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class LockMark;
class PeltoBoxSlider;

// Ties one control of a page to one parameter of a synth model. A value set
// anywhere else (the synth, another page, a loaded sound) is shown through
// `show`, which never notifies, so nothing shown is sent again; the control's
// own changes go to the model with the binding as their origin, so the
// control is never told of them, while the page's other controls on the same
// parameter are. A drag of the slider is one step of the sound's history, and
// the control carries the difference mark while the value differs from the
// stored sound and the differences are shown. Every control that shows the
// parameter opens its menu (MIDI learn, LOCK) on a right-click, whatever the
// control; a locked parameter's control carries the lock mark.
class ParameterBinding final : private SynthModel::Listener,
                               private SoundLocks::Listener,
                               private juce::Slider::Listener,
                               private juce::MouseListener
{
public:
    using Show = std::function<void (int value)>;
    using Encode = std::function<int (double controlValue)>;
    // Whether a control that shows one of several parameters shows this one now.
    using ShowsNow = std::function<bool()>;

    ParameterBinding (SynthModel& model, int controller, Show show);
    ~ParameterBinding() override;

    // Every move of the slider is sent, through encode (by default its value,
    // rounded); the slider offers the parameter's menu.
    ParameterBinding& sendsMovesOf (juce::Slider& slider, Encode encode = {});

    // A right-click on the control (a button of a choice, a switch, a list, a
    // knob that turns this parameter while showsNow says so) opens the
    // parameter's menu. The control must leave its value alone on a right-click.
    ParameterBinding& offersMenuOn (juce::Component& control, ShowsNow showsNow = {});
    // True when a right-click on the control opens this parameter's menu now.
    bool hasMenuOn (const juce::Component& control) const;

    // The component that carries the difference mark (a box slider marks
    // itself; a row of buttons marks its caption).
    ParameterBinding& marks (juce::Component& component);
    bool isMarked() const { return marked; }
    // True while the lock mark shows on the control.
    bool isLockMarked() const;

    // A change the page made in its control.
    void send (int value);

    int getController() const { return controller; }
    SynthModel& getModel() { return model; }

    // How often a value made elsewhere was shown: each change is shown once.
    int getShownCount() const { return shownCount; }

    // Shows in a box slider (value and text), silently.
    static Show showIn (PeltoBoxSlider& box);

private:
    void parameterChanged (int controller, int value) override;
    void differencesChanged() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void updateMark();
    void lockChanged (int controller, bool locked) override;
    void updateLockMark();
    // A right-click on the control opens the parameter's menu (MIDI learn).
    void mouseDown (const juce::MouseEvent& e) override;

    SynthModel& model;
    const int controller;
    const Show show;
    struct MenuControl
    {
        juce::Component::SafePointer<juce::Component> control;
        ShowsNow showsNow;
    };

    juce::Slider* sentSlider = nullptr;
    Encode encode;
    std::vector<MenuControl> menuControls;
    int shownCount = 0;
    bool dragging = false;
    juce::Component::SafePointer<juce::Component> markTarget;
    bool marked = false;
    SoundLocks* locks = nullptr; // the synth's, when the model belongs to one
    std::unique_ptr<LockMark> lockMark;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterBinding)
};

// The bindings of one page, so that the page (and a test) can see everything
// it shows.
class ParameterBindings final
{
public:
    explicit ParameterBindings (SynthModel& modelToUse)
        : model (modelToUse)
    {
    }

    ParameterBinding& add (int controller, ParameterBinding::Show show);

    // A box slider that shows the parameter and sends its moves unchanged.
    ParameterBinding& addBox (int controller, PeltoBoxSlider& box);

    // The controllers whose controls carry the difference mark now.
    std::vector<int> markedControllers() const;
    // The controllers whose controls carry the lock mark now.
    std::vector<int> lockMarkedControllers() const;

    SynthModel& getModel() { return model; }

    // How often this page showed the parameter since it was made, and in how
    // many controls: a change made elsewhere is shown once in each.
    int shownCount (int controller) const;
    int shownCount() const;
    int bindingCount (int controller) const;

    // The parameters whose menu a right-click on the control opens now.
    std::vector<int> menuParametersOf (const juce::Component& control) const;

private:
    SynthModel& model;
    std::vector<std::unique_ptr<ParameterBinding>> bindings;
};
