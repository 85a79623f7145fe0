/*
 * Ties one synth model parameter to a page's controls. The constructor registers with the model,
 * and also with the synth's locks when the parameter has a patch position. Values set elsewhere
 * arrive in parameterChanged and go to `show`. Slider moves leave through send with the binding as
 * their origin, and a drag is bracketed as one model step. A popup-menu click on a registered
 * control, or on one of its children, goes to the installed ParameterMenu handler. The difference
 * and lock marks are worked out again whenever the model, the locks or the mark target change.
 * ParameterBindings owns one page's bindings and gathers what they show.
 */
#include "gui/synth/ParameterBinding.h"

#include "gui/synth/ParameterMenu.h"

#include "gui/ui/DifferenceMark.h"
#include "gui/ui/LockMark.h"
#include "gui/ui/PeltoBoxSlider.h"

#include "model/SoundMaker.h"

#include <algorithm>

ParameterBinding::ParameterBinding (SynthModel& modelToUse, int controllerToUse, Show showToUse)
    : model (modelToUse)
    , controller (controllerToUse)
    , show (std::move (showToUse))
{
    model.addParameterListener (controller, *this);
    // Locks are heard only when the model belongs to a SoundMaker and the controller has a patch
    // position; otherwise locks stays null and no lock mark can ever show.
    if (auto* maker = SoundMaker::of (model); maker != nullptr && PatchParameters::positionOf (controller) >= 0)
    {
        locks = &maker->getLocks();
        locks->addListener (*this);
    }
}

ParameterBinding::~ParameterBinding()
{
    // A binding destroyed in the middle of a drag still closes the step it opened, so beginStep
    // and endStep stay paired.
    if (dragging)
        model.endStep();
    if (sentSlider != nullptr)
        sentSlider->removeListener (this);
    // The SafePointer skips controls already deleted, which have no listener left to remove.
    for (auto& menuControl : menuControls)
        if (menuControl.control != nullptr)
            menuControl.control->removeMouseListener (this);
    model.removeParameterListener (controller, *this);
    if (locks != nullptr)
        locks->removeListener (*this);
}

ParameterBinding& ParameterBinding::sendsMovesOf (juce::Slider& slider, Encode encodeToUse)
{
    // Only one slider is sent at a time, so a second call moves the listener to the new slider.
    if (sentSlider != nullptr)
        sentSlider->removeListener (this);
    sentSlider = &slider;
    encode = std::move (encodeToUse);
    slider.addListener (this);
    return offersMenuOn (slider);
}

ParameterBinding& ParameterBinding::offersMenuOn (juce::Component& control, ShowsNow showsNow)
{
    const auto known = std::find_if (menuControls.begin(), menuControls.end(),
                                     [&] (const auto& menuControl) { return menuControl.control == &control; });
    // A control offered twice keeps its single entry and single mouse listener; only its showsNow
    // is replaced.
    if (known != menuControls.end())
    {
        known->showsNow = std::move (showsNow);
        return *this;
    }
    menuControls.push_back ({ &control, std::move (showsNow) });
    // A control's own parts (the text of a list) take the click for it.
    control.addMouseListener (this, true);
    // The first menu control may give the lock mark a place when no mark target is set yet.
    updateLockMark();
    return *this;
}

bool ParameterBinding::hasMenuOn (const juce::Component& control) const
{
    return std::any_of (menuControls.begin(), menuControls.end(),
                        [&] (const auto& menuControl) {
                            // An empty showsNow means the control always shows this parameter.
                            return menuControl.control == &control && (!menuControl.showsNow || menuControl.showsNow());
                        });
}

void ParameterBinding::mouseDown (const juce::MouseEvent& e)
{
    // Ordinary clicks are left to the control itself; only popup-menu clicks are handled.
    if (!e.mods.isPopupMenu())
        return;
    // The listener was added for nested children, so the click may land on a part, and the walk
    // climbs to the nearest registered control. For example, a click on a list's text finds the
    // list one parent up.
    for (auto* part = e.eventComponent; part != nullptr; part = part->getParentComponent())
    {
        const auto menuControl = std::find_if (menuControls.begin(), menuControls.end(),
                                               [part] (const auto& known) { return known.control == part; });
        if (menuControl == menuControls.end())
            continue;
        // The nearest registered control decides alone: if its showsNow is false, no menu opens
        // and outer controls are not tried. With no handler installed, nothing happens.
        if (hasMenuOn (*part))
            if (auto* handler = ParameterMenu::getHandler())
                handler->parameterMenuRequested (model, controller, *part);
        return;
    }
}

ParameterBinding& ParameterBinding::marks (juce::Component& component)
{
    // The old target loses its mark. Clearing marked lets updateMark set the mark on the new
    // target if the value differs.
    if (markTarget != nullptr)
        DifferenceMark::set (*markTarget, false);
    markTarget = &component;
    marked = false;
    updateMark();
    updateLockMark();
    return *this;
}

void ParameterBinding::lockChanged (int changed, bool)
{
    // The locks report every controller, so only this one matters. The flag is ignored because
    // updateLockMark asks the locks itself.
    if (changed == controller)
        updateLockMark();
}

void ParameterBinding::updateLockMark()
{
    // On the control that carries the difference mark, or else the first that offers the menu.
    juce::Component* target = markTarget.getComponent();
    if (target == nullptr && !menuControls.empty())
        target = menuControls.front().control.getComponent();
    // When anything is missing, an existing mark is hidden by showing it on nothing, and the
    // object is kept for reuse.
    if (locks == nullptr || !locks->isLocked (controller) || target == nullptr)
    {
        if (lockMark != nullptr)
            lockMark->showOn (nullptr);
        return;
    }
    // The mark is made lazily, so a binding that is never locked creates none.
    if (lockMark == nullptr)
        lockMark = std::make_unique<LockMark>();
    lockMark->showOn (target);
}

bool ParameterBinding::isLockMarked() const { return lockMark != nullptr && lockMark->getControl() != nullptr; }

void ParameterBinding::updateMark()
{
    const bool shouldMark = model.areDifferencesShown() && model.differsFromStored (controller);
    // Leaving early when nothing changed spares the mark a set on every value.
    if (shouldMark == marked)
        return;
    marked = shouldMark;
    if (markTarget != nullptr)
        DifferenceMark::set (*markTarget, marked);
}

void ParameterBinding::send (int value)
{
    // The origin is the listener the model knows, whatever the object's layout.
    model.set (controller, value, this);
    // The binding's own change is not told back to it, but may make it differ.
    updateMark();
}

ParameterBinding::Show ParameterBinding::showIn (PeltoBoxSlider& box)
{
    return [&box] (int value) { box.setValueAndLabel (value, juce::dontSendNotification); };
}

void ParameterBinding::parameterChanged (int, int value)
{
    // Every call counts, even with an empty show, so the page can tell that each change from
    // elsewhere reached each control once.
    ++shownCount;
    if (show)
        show (value);
    updateMark();
}

void ParameterBinding::differencesChanged() { updateMark(); }

void ParameterBinding::sliderDragStarted (juce::Slider*)
{
    // The flag keeps steps paired: a repeated start opens no second step, and an end without a
    // start closes none.
    if (!dragging)
        model.beginStep();
    dragging = true;
}

void ParameterBinding::sliderDragEnded (juce::Slider*)
{
    if (dragging)
        model.endStep();
    dragging = false;
}

void ParameterBinding::sliderValueChanged (juce::Slider* slider)
{
    const double value = slider->getValue();
    // Without encode, the slider's value is rounded to the nearest integer: 63.4 is sent as 63.
    send (encode ? encode (value) : juce::roundToInt (value));
}

//==============================================================================
ParameterBinding& ParameterBindings::add (int controller, ParameterBinding::Show show)
{
    // Bindings live behind unique_ptr, so the references handed out for chaining stay valid as the
    // vector grows.
    bindings.push_back (std::make_unique<ParameterBinding> (model, controller, std::move (show)));
    return *bindings.back();
}

ParameterBinding& ParameterBindings::addBox (int controller, PeltoBoxSlider& box)
{
    // The box shows values silently, sends its rounded value and carries its own difference mark.
    return add (controller, ParameterBinding::showIn (box)).sendsMovesOf (box).marks (box);
}

std::vector<int> ParameterBindings::markedControllers() const
{
    std::vector<int> marked;
    // A controller bound to several controls is listed once, in the order it was first found.
    for (const auto& binding : bindings)
        if (binding->isMarked() && std::find (marked.begin(), marked.end(), binding->getController()) == marked.end())
            marked.push_back (binding->getController());
    return marked;
}

std::vector<int> ParameterBindings::lockMarkedControllers() const
{
    std::vector<int> marked;
    for (const auto& binding : bindings)
        if (binding->isLockMarked() &&
            std::find (marked.begin(), marked.end(), binding->getController()) == marked.end())
            marked.push_back (binding->getController());
    return marked;
}

int ParameterBindings::shownCount (int controller) const
{
    int count = 0;
    // All of the controller's controls are added up: one change shown in two boxes counts 2.
    for (const auto& binding : bindings)
        if (binding->getController() == controller)
            count += binding->getShownCount();
    return count;
}

int ParameterBindings::shownCount() const
{
    int count = 0;
    for (const auto& binding : bindings)
        count += binding->getShownCount();
    return count;
}

std::vector<int> ParameterBindings::menuParametersOf (const juce::Component& control) const
{
    std::vector<int> parameters;
    for (const auto& binding : bindings)
        if (binding->hasMenuOn (control))
            parameters.push_back (binding->getController());
    return parameters;
}

int ParameterBindings::bindingCount (int controller) const
{
    int count = 0;
    for (const auto& binding : bindings)
        if (binding->getController() == controller)
            ++count;
    return count;
}
