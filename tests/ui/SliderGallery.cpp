/*
 * Registers the slider entries of the widget gallery. Each entry's factory builds a slider through
 * a small helper that sets its range, labels and value, and most then pass it to inState, which
 * sizes it and replays mouse events so the picture shows it away, hovered or mid-drag. The
 * registration object is built with the program's other static objects, so its entries are already
 * in the shared list when the gallery test reads it. Entries of one section are listed together,
 * and the gallery starts a new titled row wherever the section name changes.
 */
#include "BinaryData.h"
#include "WidgetGallery.h"
#include "support/MessagePump.h"
#include "gui/ui/PeltoBoxSlider.h"
#include "gui/ui/PeltoDetuneSlider.h"
#include "gui/ui/PeltoLivePageSlider.h"
#include "gui/ui/PeltoPWSlider.h"
#include "gui/ui/PeltoPitchBendSlider.h"
#include "gui/ui/PeltoTextSlider.h"
#include "ui/UiTestSupport.h"

using namespace juce;

namespace
{
// The three looks a gallery entry can show.
enum class Mouse
{
    away,
    over,
    dragged // the value moved under the mouse: the active colours
};

// Sizes the slider and brings the mouse into the given state.
template <typename SliderType>
std::unique_ptr<SliderType> inState (std::unique_ptr<SliderType> slider, int w, int h, Mouse mouse)
{
    slider->setSize (w, h);
    // The point is centred across but sits at 60 percent of the height, for example (40, 48) on an
    // 80 × 80 slider.
    const Point<float> centre ((float)w / 2.0f, (float)h * 0.6f);
    // Both the hover and the dragged states need the mouse inside first, so each of them sends
    // mouseEnter.
    if (mouse != Mouse::away)
        slider->mouseEnter (ui_test::mouseEvent (*slider, centre));
    if (mouse == Mouse::dragged)
    {
        slider->mouseDown (ui_test::mouseEvent (*slider, centre));
        // The drag goes 8 pixels upward while the down position stays at the press point; no
        // mouseUp follows, so the slider is painted mid-drag.
        slider->mouseDrag (ui_test::mouseEvent (*slider, centre.translated (0.0f, -8.0f), centre, 1, true));
    }
    return slider;
}

std::unique_ptr<PeltoBoxSlider> boxSlider (const String& caption, double value)
{
    auto s = std::make_unique<PeltoBoxSlider>();
    s->titleLabel.setText (caption, dontSendNotification);
    s->setRange (0.0, 127.0, 1.0);
    // The value is set with dontSendNotification while the slider is being built.
    s->setValueAndLabel (value, dontSendNotification);
    return s;
}

std::unique_ptr<PeltoTextSlider> waveSlider (double value)
{
    auto s = std::make_unique<PeltoTextSlider>();
    s->titleLabel.setText ("WAVE", dontSendNotification);
    // The range 0 to 3 with step 1 gives one value per text below, so value 1 selects the second
    // text, "SQUARE", as the gallery caption says.
    s->setRange (0.0, 3.0, 1.0);
    int i = 0;
    for (auto* text : { "SAW", "SQUARE", "TRI", "NOISE" })
        s->setItemText (i++, text);
    s->setValueAndLabel (value);
    return s;
}

std::unique_ptr<PeltoDetuneSlider> detuneSlider (double value)
{
    // No range is set here, so the slider keeps its own; the captions give each value and the
    // label expected for it, such as 52 and "-MIN3".
    auto s = std::make_unique<PeltoDetuneSlider>();
    s->setValueAndLabel (value);
    return s;
}

Image picture (const char* name)
{
    int size = 0;
    // getNamedResource fills in size; an unknown name yields an empty Image instead of failing the
    // factory.
    const auto* data = BinaryData::getNamedResource (name, size);
    return data != nullptr ? ImageCache::getFromMemory (data, size) : Image();
}

std::unique_ptr<PeltoLivePageSlider> liveKnob (bool secondary, double primary, double secondaryValue)
{
    auto s = std::make_unique<PeltoLivePageSlider> ("CUTOFF", "RESONANCE", picture ("standarddial_png"),
                                                    picture ("detunedial_png"));
    s->setRange (0.0, 127.0, 1.0);
    s->setPrimaryValue (primary);
    s->setSecondaryValue (secondaryValue);
    s->setSecondaryMode (secondary);
    return s;
}

std::unique_ptr<PeltoPWSlider> pulse (double value)
{
    auto s = std::make_unique<PeltoPWSlider>();
    s->setRange (0.0, 127.0, 1.0);
    s->setValue (value, dontSendNotification);
    return s;
}

// fromCentre sets the same "MID" component ID that the centre-bar test uses; the "PLAIN BAR" entry
// leaves it unset for comparison.
std::unique_ptr<PeltoPitchBendSlider> bend (double value, bool fromCentre)
{
    auto s = std::make_unique<PeltoPitchBendSlider>();
    if (fromCentre)
        s->setComponentID ("MID");
    s->setRange (-64.0, 63.0, 1.0);
    s->setValue (value, dontSendNotification);
    return s;
}

// The pulse and bend entries skip inState and come back without a size, so the gallery test gives
// them the entry's width and height.
const widget_gallery::Registration sliders {
    { "Box slider", "NORMAL", 80, 80, [] { return inState (boxSlider ("CUTOFF", 64), 80, 80, Mouse::away); } },
    { "Box slider", "HOVER", 80, 80, [] { return inState (boxSlider ("CUTOFF", 64), 80, 80, Mouse::over); } },
    { "Box slider", "ACTIVE", 80, 80, [] { return inState (boxSlider ("CUTOFF", 64), 80, 80, Mouse::dragged); } },
    { "Box slider", "TYPING 200", 80, 80,
      []
      {
          auto s = inState (boxSlider ("RESO", 12), 80, 80, Mouse::over);
          // A click count of 2 makes this event a double-click; the 20 ms pump then lets posted
          // messages run, so a text editor child can appear before the search below.
          s->mouseDoubleClick (ui_test::mouseEvent (*s, { 40.0f, 60.0f }, 2));
          testing_support::pumpFor (20);
          // If no TextEditor child is found, nothing is typed and the entry shows the plain
          // hovered slider.
          for (auto* child : s->getChildren())
              if (auto* editor = dynamic_cast<TextEditor*> (child))
              {
                  editor->selectAll();
                  // "200" is above the range maximum of 127; no return key is sent, so the picture
                  // shows the typed text still in the editor.
                  for (auto c : String ("200"))
                      editor->keyPressed (KeyPress (c, {}, c));
              }
          return s;
      } },
    { "Box slider", "WIDE, MAXIMUM", 120, 60,
      [] { return inState (boxSlider ("ATTACK", 127), 120, 60, Mouse::away); } },
    { "Text slider", "NORMAL", 80, 80, [] { return inState (waveSlider (0), 80, 80, Mouse::away); } },
    { "Text slider", "HOVER", 80, 80, [] { return inState (waveSlider (2), 80, 80, Mouse::over); } },
    { "Text slider", "ACTIVE", 80, 80, [] { return inState (waveSlider (3), 80, 80, Mouse::dragged); } },
    { "Text slider", "SQUARE, SMALLER FONT", 80, 80,
      []
      {
          auto s = waveSlider (1);
          s->setFontProportion (0.25f);
          return inState (std::move (s), 80, 80, Mouse::away);
      } },
    { "Detune slider", "0: -4 OCT", 80, 80, [] { return inState (detuneSlider (0), 80, 80, Mouse::away); } },
    { "Detune slider", "52: -MIN3", 80, 80, [] { return inState (detuneSlider (52), 80, 80, Mouse::away); } },
    { "Detune slider", "64: 0", 80, 80, [] { return inState (detuneSlider (64), 80, 80, Mouse::over); } },
    { "Detune slider", "68: MIN3", 80, 80, [] { return inState (detuneSlider (68), 80, 80, Mouse::away); } },
    { "Detune slider", "100: 2 MIN3", 80, 80, [] { return inState (detuneSlider (100), 80, 80, Mouse::dragged); } },
    { "Live page slider", "PRIMARY", 120, 120,
      [] { return inState (liveKnob (false, 90, 30), 120, 120, Mouse::away); } },
    { "Live page slider", "SECONDARY", 120, 120,
      [] { return inState (liveKnob (true, 90, 30), 120, 120, Mouse::away); } },
    { "Live page slider", "HOVER", 120, 120, [] { return inState (liveKnob (false, 127, 0), 120, 120, Mouse::over); } },
    { "Live page slider", "ACTIVE", 120, 120,
      [] { return inState (liveKnob (false, 40, 100), 120, 120, Mouse::dragged); } },
    { "Pulse width", "77", 60, 60, [] { return pulse (77); } },
    { "Pulse width", "100", 60, 60, [] { return pulse (100); } },
    { "Pulse width", "127", 60, 60, [] { return pulse (127); } },
    { "Pitch bend", "MID, 0", 24, 120, [] { return bend (0, true); } },
    { "Pitch bend", "MID, +40", 24, 120, [] { return bend (40, true); } },
    { "Pitch bend", "MID, -50", 24, 120, [] { return bend (-50, true); } },
    { "Pitch bend", "PLAIN BAR", 24, 120, [] { return bend (20, false); } },
};
} // namespace
