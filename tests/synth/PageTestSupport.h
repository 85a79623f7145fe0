#pragma once

#include "gui/PeltoJuceHeaders.h"
#include "model/SynthModel.h"
#include "support/MessagePump.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "gui/ui/PeltoLookAndFeel.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

// Helpers for the synth page tests: a synth model whose link records what
// reaches the synth, screen modes, and clicks without a window.
namespace page_test
{
struct Sent
{
    std::vector<int> bytes;

    bool operator== (const Sent& other) const { return bytes == other.bytes; }
};

inline std::ostream& operator<< (std::ostream& out, const Sent& sent)
{
    out << "{";
    for (auto byte : sent.bytes)
        out << " " << byte;
    return out << " }";
}

// A Control Change as the synth must get it: channel nibble 0 (the device link puts the channel in).
inline Sent sentCC (int controller, int value) { return { { 0xB0, controller, value } }; }

// Stands in for the device link: records every message the model sends.
class RecordingLink : public SynthModel::Link
{
public:
    void sendToSynth (const juce::MidiMessage& message) override
    {
        Sent sent;
        for (int i = 0; i < message.getRawDataSize(); ++i)
            sent.bytes.push_back (message.getRawData()[i]);
        messages.push_back (sent);
        if (onSend)
            onSend (message);
    }

    std::vector<Sent> takeAll()
    {
        auto all = messages;
        messages.clear();
        return all;
    }

    std::vector<Sent> messages;
    std::function<void (const juce::MidiMessage&)> onSend;
};

enum class Screen
{
    normal,
    small
};

inline const char* nameOf (Screen screen) { return screen == Screen::small ? "small screen" : "normal screen"; }

// Pages ask the layout helper about the display; tests decide what it measured.
inline void useScreen (Screen screen)
{
    PeltoAppLayoutHelper::setDisplaySizeForTesting (screen == Screen::small ? juce::Rectangle<int> (800, 480)
                                                                            : juce::Rectangle<int> (1920, 1080));
    PeltoAppLayoutHelper::deleteInstance();
}

// Pages are made under the application's look, as in the program, and on a
// normal screen unless a test says otherwise, on a model whose link records.
// Pages made by a test must be members of the derived fixture, or locals, so
// they go before the look and the model.
struct PageFixture : ::testing::Test
{
    PageFixture()
    {
        model.setLink (&wire);
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        useScreen (Screen::normal);
    }

    ~PageFixture() override
    {
        PeltoAppLayoutHelper::deleteInstance();
        PeltoAppLayoutHelper::setDisplaySizeForTesting (std::nullopt);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // A Control Change from the synth.
    void receive (int controller, int value) { model.set (controller, value, SynthModel::fromSynth); }

    PeltoLookAndFeel look;
    RecordingLink wire;
    SynthModel model;
};

// A rectangle from four edges, each rounded to the nearest pixel.
inline juce::Rectangle<int> edges (double left, double top, double right, double bottom)
{
    auto px = [] (double v) { return (int)std::lround (v); };
    return juce::Rectangle<int>::leftTopRightBottom (px (left), px (top), px (right), px (bottom));
}

// A click as JUCE delivers it: asynchronously, so the loop runs until the
// button has reported it.
inline void click (juce::Button& button)
{
    bool clicked = false;
    auto previous = button.onClick;
    button.onClick = [&] { clicked = true; };
    button.triggerClick();
    const bool done = testing_support::pumpUntil ([&] { return clicked; });
    button.onClick = previous;
    ASSERT_TRUE (done) << "the click never arrived";
}

inline juce::MouseEvent mouseAt (juce::Component& target, juce::Point<float> position, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &target, &target, now, position, now, 1, dragged);
}

// The mouse presses and releases at one point of `target` without moving.
inline void clickAt (juce::Component& target, juce::Point<float> at)
{
    target.mouseEnter (mouseAt (target, at));
    target.mouseDown (mouseAt (target, at));
    target.mouseUp (mouseAt (target, at));
}

inline juce::Image render (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}
} // namespace page_test
