/*
 * Registers buttons, pads, LEDs, graphs and the device tab bar with the widget gallery. Each entry
 * is a factory that builds one widget at a fixed size and look. The builders set content first
 * (captions, slot numbers, modes, slider values), then inLook sizes the widget, makes it visible
 * and applies the toggle or mouse state last. Graphs are wrapped together with hidden sliders that
 * they read their values from, and the tab bar is wrapped with an owner that ignores every
 * callback; each wrapper keeps those objects alive while the widget exists.
 */
#include "BinaryData.h"
#include "WidgetGallery.h"
#include "gui/ui/PeltoButtonBar.h"
#include "gui/ui/PeltoCircleImageButton.h"
#include "gui/ui/PeltoEnvelopeGraph.h"
#include "gui/ui/PeltoFilterGraph.h"
#include "gui/ui/PeltoImageButton.h"
#include "gui/ui/PeltoImageTextButton.h"
#include "gui/ui/PeltoPresetButton.h"
#include "gui/ui/PeltoPresetLeds.h"
#include "gui/ui/PeltoTouchPad.h"
#include "ui/UiTestSupport.h"

using namespace juce;

namespace
{
// Decodes through ImageCache, so later calls for the same embedded picture can reuse the cached
// image.
Image picture (const char* data, int size) { return ImageCache::getFromMemory (data, size); }
Image saw() { return picture (BinaryData::saw_png, BinaryData::saw_pngSize); }
Image setup() { return picture (BinaryData::setup_png, BinaryData::setup_pngSize); }
Image synth() { return picture (BinaryData::synth_png, BinaryData::synth_pngSize); }

// on means toggle on with the normal mouse state; over and down leave the toggle off.
enum class Look
{
    normal,
    over,
    down,
    on
};

// Made visible first: JUCE resets a button's mouse state when it becomes visible, and
// the gallery's cell would otherwise do that after the state was set.
template <typename ButtonType>
std::unique_ptr<ButtonType> inLook (std::unique_ptr<ButtonType> button, int w, int h, Look look)
{
    button->setSize (w, h);
    button->setVisible (true);
    // Set without notification, so no click callbacks run while the cell is built.
    if (look == Look::on)
        button->setToggleState (true, dontSendNotification);
    if (look == Look::over)
        button->setState (Button::buttonOver);
    if (look == Look::down)
        button->setState (Button::buttonDown);
    return button;
}

// A graph with the page's sliders it draws from; the sliders stay hidden.
struct EnvelopeOnSliders final : Component
{
    // Each slider gets the range 0 to 127 in steps of 1 and its value without notification, before
    // the graph is attached to it.
    EnvelopeOnSliders (int w, int h, bool inverted, double a, double d, double s, double r)
    {
        for (auto [slider, value] : { std::pair { &attack, a }, { &decay, d }, { &sustain, s }, { &release, r } })
        {
            slider->setRange (0.0, 127.0, 1.0);
            slider->setValue (value, dontSendNotification);
        }
        graph.setInverted (inverted);
        graph.setAttackSlider (&attack);
        graph.setDecaySlider (&decay);
        graph.setSustainSlider (&sustain);
        graph.setReleaseSlider (&release);
        addAndMakeVisible (graph);
        // setSize comes last, so resized stretches the graph over the whole wrapper.
        setSize (w, h);
    }
    void resized() override { graph.setBounds (getLocalBounds()); }

    Slider attack, decay, sustain, release;
    PeltoEnvelopeGraph graph;
};

struct FilterOnSliders final : Component
{
    FilterOnSliders (int w, int h, double c, double r, double m)
    {
        for (auto [slider, value] : { std::pair { &cutoff, c }, { &resonance, r }, { &morph, m } })
        {
            slider->setRange (0.0, 127.0, 1.0);
            slider->setValue (value, dontSendNotification);
        }
        graph.setCutoffSlider (&cutoff);
        graph.setResonanceSlider (&resonance);
        graph.setMorphSlider (&morph);
        addAndMakeVisible (graph);
        setSize (w, h);
    }
    void resized() override { graph.setBounds (getLocalBounds()); }

    Slider cutoff, resonance, morph;
    PeltoFilterGraph graph;
};

// The default hover point lies outside the graph, so no part is highlighted.
std::unique_ptr<Component> envelope (bool inverted, Point<float> hover = { -100.0f, -100.0f }, bool pressed = false)
{
    auto e = std::make_unique<EnvelopeOnSliders> (300, 160, inverted, 40, 70, 90, 60);
    e->graph.mouseMove (ui_test::mouseEvent (e->graph, hover));
    e->graph.mouseMove (ui_test::mouseEvent (e->graph, hover));
    // pressed adds a mouseDown at the same point as the hover.
    if (pressed)
        e->graph.mouseDown (ui_test::mouseEvent (e->graph, hover));
    return e;
}

std::unique_ptr<Component> filter (double morph, bool hoverHandle = false)
{
    auto f = std::make_unique<FilterOnSliders> (300, 160, 70, 90, morph);
    if (hoverHandle)
    {
        // The hover point is the handle at the cutoff x and peak y, read from the graph's own
        // geometry for the current slider values.
        const auto& g = f->graph.getGeometry();
        f->graph.mouseMove (ui_test::mouseEvent (f->graph, { g.cutoffX, g.peakY }));
    }
    return f;
}

// Ignores every callback, so clicks in the gallery change only which button the bar lights.
struct NoDevice final : TabBarOwner
{
    void showTabForDevice (int) override {}
    void tabChosen (int) override {}
};

// The bar needs its manager and owner for as long as it lives.
struct BarWithFakes final : Component
{
    BarWithFakes()
    {
        addAndMakeVisible (bar);
        for (int k = 0; k < 3; ++k)
            bar.addDeviceButton ("PELTO SYNTH", k);
        // Runs after all three buttons exist, so the second of them is the one lit.
        bar.selectDevice (1);
        setSize (360, 50);
    }
    void resized() override { bar.setBounds (getLocalBounds()); }

    NoDevice fakes;
    PeltoButtonBar bar { fakes };
};

std::unique_ptr<PeltoPresetButton> preset (int number, const String& name, Look look, bool bankMode, bool moveMode)
{
    auto p = std::make_unique<PeltoPresetButton> (name);
    // Modes are set before setSlotAndName, because the bank prefix of the number text only follows
    // a mode change on the next update.
    p->setBankMode (bankMode);
    p->setMoveMode (moveMode);
    p->setSlotAndName (number, name);
    return inLook (std::move (p), 240, 160, look);
}

std::unique_ptr<PeltoTouchPad> pad (const String& caption, Look look)
{
    auto p = std::make_unique<PeltoTouchPad>();
    p->setCaption (caption);
    return inLook (std::move (p), 80, 80, look);
}

// Not a button, so it skips inLook; ledValue is set directly and only the size is applied.
std::unique_ptr<PeltoPresetLeds> leds (int value)
{
    auto l = std::make_unique<PeltoPresetLeds>();
    l->ledValue = value;
    l->setSize (80, 80);
    return l;
}

std::unique_ptr<PeltoImageTextButton> imageText (const String& caption, Look look)
{
    return inLook (std::make_unique<PeltoImageTextButton> (caption, synth()), 120, 70, look);
}

std::unique_ptr<PeltoImageButton> markedImage()
{
    // The marker is added after inLook, on the normal look.
    auto b = inLook (std::make_unique<PeltoImageButton> (setup()), 80, 60, Look::normal);
    b->showMarker();
    return b;
}

std::unique_ptr<PeltoCircleImageButton> flippedCircle()
{
    // Flipping is applied on top of the on look.
    auto b = inLook (std::make_unique<PeltoCircleImageButton> (saw()), 80, 60, Look::on);
    b->setFlipped (true);
    return b;
}

// Each entry gives a section, a caption, the cell width and height, and the factory. The size
// matches what the factory itself sets.
const widget_gallery::Registration buttonsAndGraphs {
    { "Picture buttons", "CIRCLE", 80, 60,
      [] { return inLook (std::make_unique<PeltoCircleImageButton> (saw()), 80, 60, Look::normal); } },
    { "Picture buttons", "CIRCLE HOVER", 80, 60,
      [] { return inLook (std::make_unique<PeltoCircleImageButton> (saw()), 80, 60, Look::over); } },
    { "Picture buttons", "CIRCLE ON", 80, 60,
      [] { return inLook (std::make_unique<PeltoCircleImageButton> (saw()), 80, 60, Look::on); } },
    { "Picture buttons", "CIRCLE ON FLIPPED", 80, 60, [] { return flippedCircle(); } },
    { "Picture buttons", "IMAGE", 80, 60,
      [] { return inLook (std::make_unique<PeltoImageButton> (setup()), 80, 60, Look::normal); } },
    { "Picture buttons", "IMAGE HOVER", 80, 60,
      [] { return inLook (std::make_unique<PeltoImageButton> (setup()), 80, 60, Look::over); } },
    { "Picture buttons", "IMAGE ON", 80, 60,
      [] { return inLook (std::make_unique<PeltoImageButton> (setup()), 80, 60, Look::on); } },
    { "Picture buttons", "IMAGE MARKER", 80, 60, [] { return markedImage(); } },
    { "Picture buttons", "IMAGE TEXT", 120, 70, [] { return imageText ("PELTO SYNTH", Look::normal); } },
    { "Picture buttons", "IMAGE TEXT HOVER", 120, 70, [] { return imageText ("PELTO SYNTH", Look::over); } },
    { "Picture buttons", "IMAGE TEXT ON", 120, 70, [] { return imageText ("EDITOR", Look::on); } },
    { "Picture buttons", "IMAGE TEXT, NO CAPTION", 120, 70, [] { return imageText ({}, Look::normal); } },

    { "Preset display", "PRESET 5", 240, 160, [] { return preset (5, "FAT BRASS", Look::normal, false, false); } },
    { "Preset display", "PRESET HOVER", 240, 160, [] { return preset (5, "FAT BRASS", Look::over, false, false); } },
    { "Preset display", "PRESET ON, BANK MODE", 240, 160,
      [] { return preset (11, "GLASS PAD", Look::on, true, false); } },
    { "Preset display", "PRESET ON, MOVE MODE", 240, 160,
      [] { return preset (15, "SUB BASS", Look::on, false, true); } },

    { "Pads and slot LEDs", "PAD", 80, 80, [] { return pad ("C", Look::normal); } },
    { "Pads and slot LEDs", "PAD HOVER", 80, 80, [] { return pad ("D#", Look::over); } },
    { "Pads and slot LEDs", "PAD PRESSED", 80, 80, [] { return pad ("TEST", Look::down); } },
    { "Pads and slot LEDs", "LEDS 5", 80, 80, [] { return leds (5); } },
    { "Pads and slot LEDs", "LEDS 15", 80, 80, [] { return leds (15); } },
    { "Pads and slot LEDs", "LEDS 16", 80, 80, [] { return leds (16); } },

    { "Graphs", "ENVELOPE", 300, 160, [] { return envelope (false); } },
    { "Graphs", "ENVELOPE INVERTED, DECAY CORNER", 300, 160,
      []
      {
          // With attack 40, decay 70 and sustain 90: x = 20 + 65 * 40 / 127 + 65 * 70 / 127 ≈ 76.3
          // and y = 20 + 120 * 90 / 127 ≈ 105.0.
          return envelope (
              true, { 20.0f + 65.0f * 40.0f / 127.0f + 65.0f * 70.0f / 127.0f, 20.0f + 120.0f * 90.0f / 127.0f });
      } },
    { "Graphs", "ENVELOPE, PEAK PRESSED", 300, 160,
      [] {
          // x = 20 + 65 * 40 / 127 ≈ 40.5 from the attack value 40, at y = 24, near the top of the
          // graph.
          return envelope (false, { 20.0f + 65.0f * 40.0f / 127.0f, 24.0f }, true);
      } },
    { "Graphs", "FILTER LOW-PASS", 300, 160, [] { return filter (20); } },
    { "Graphs", "FILTER BAND-PASS, HOVER", 300, 160, [] { return filter (63, true); } },
    { "Graphs", "FILTER HIGH-PASS", 300, 160, [] { return filter (110); } },

    { "Device tab bar", "THREE SYNTHS, SECOND LIT", 360, 50, [] { return std::make_unique<BarWithFakes>(); } },
};
} // namespace
