/*
 * Paints one sheet on which each artwork picture appears tinted, at button and knob sizes, on the
 * program's colours. draw fills a 1640 by 1700 greyDark image and cuts bands off the top of its
 * margin-reduced area for logos, buttons, waves, dials and the keyboard; each drawing method then
 * cuts its band from the left. Pictures are found by file name through picture, and tinted uses a
 * picture's alpha as a mask filled with one colour. The sheet keeps only a reference to the
 * picture list, which must outlive it.
 */
#include "ContactSheet.h"

#include "gui/ui/PeltoColours.h"

namespace
{
// 1640 less two margins leaves 1600, the width that the two big dial rows fill exactly with four
// 400-wide knobs.
constexpr int sheetWidth = 1640;
constexpr int margin = 20;

// The last argument fills the picture's alpha channel with the current colour, so
// white-on-transparent artwork takes the given colour; the image is scaled to fit area and centred
// in it.
void tinted (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    g.setColour (colour);
    g.drawImageWithin (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                       juce::RectanglePlacement::centred, true);
}

// A live page knob as the program paints it, with the values at 60 % and 30 %.
void liveKnob (juce::Graphics& g, juce::Rectangle<int> box, const juce::Image& dial, const juce::String& name,
               const juce::Font& font)
{
    using namespace PeltoColours;
    const auto w = (float)box.getWidth(), h = (float)box.getHeight();
    const auto centre = box.toFloat().getCentre();
    g.setColour (panel);
    g.fillRect (box);

    // The same start and sweep as the dial faces' angleOf, so the rings line up with their ticks;
    // the 60 % ring ends at start + 0.9 pi.
    const auto start = 1.25f * juce::MathConstants<float>::pi, sweep = 1.5f * juce::MathConstants<float>::pi;
    // Radii come from the smaller side: for a 198 by 145 knob, r1 = 145 / 3.5 - 2 ≈ 39.4 and r2 =
    // 145 / 4.1 - 2 ≈ 33.4.
    const auto r1 = juce::jmin (h, w) / 3.5f - 2.0f, r2 = juce::jmin (h, w) / 4.1f - 2.0f;
    const auto ring = [&] (float radius, float proportion, float to, juce::Colour colour)
    {
        juce::Path arc;
        // The proportion is the inner hole's share of the radius, so 0.92 leaves a ring 8 % of r1
        // thick.
        arc.addPieSegment (juce::Rectangle<float> (2 * radius, 2 * radius).withCentre (centre), start, to, proportion);
        g.setColour (colour);
        g.fillPath (arc);
    };
    // Faint full-length tracks first, then the value arcs painted over them.
    ring (r1, 0.92f, start + sweep, text.withAlpha (0.1f));
    ring (r2, 0.9f, start + sweep, text.withAlpha (0.1f));
    ring (r1, 0.92f, start + 0.6f * sweep, text);
    ring (r2, 0.9f, start + 0.3f * sweep, juce::Colour (0x50FFFFFF));
    g.setColour (text);
    g.drawEllipse (juce::Rectangle<float> (0.36f * h, 0.36f * h).withCentre (centre), 1.0f);

    // The face fills an h by h square, so its clear zone, radius 120 of 400, is 0.3 h here, just
    // outside r1, which is at most h / 3.5 when h is the smaller side, as it is for both knob
    // sizes.
    tinted (g, dial, juce::Rectangle<float> (h, h).withCentre (centre).toNearestInt(), text);

    g.setColour (text);
    g.setFont (font.withHeight (0.15f * h));
    g.drawText ("76", box, juce::Justification::centred);
    g.setFont (font.withHeight (0.08f * h));
    g.drawText (name, juce::Rectangle<float> (0.05f * w, 0.7f * h, 0.9f * w, 0.3f * h) + box.getPosition().toFloat(),
                juce::Justification::centred);
    g.setColour (midBlue);
    g.drawRect (box);
}
} // namespace

// pictures is bound by reference, not copied.
ContactSheet::ContactSheet (const std::vector<PeltoArtwork::Picture>& allPictures, juce::Font labelFont)
    : pictures (allPictures)
    , font (std::move (labelFont))
{
}

// Linear search in which the first match wins; a name not found gives a null Image, which
// drawWaves asks for with its empty name.
juce::Image ContactSheet::picture (const juce::String& fileName) const
{
    for (const auto& entry : pictures)
        if (entry.fileName == fileName)
            return entry.image;
    return {};
}

juce::Image ContactSheet::draw() const
{
    juce::Image sheet (juce::Image::RGB, sheetWidth, 1700, true);
    juce::Graphics g (sheet);
    g.fillAll (PeltoColours::greyDark);

    // The five bands take 1600 of the 1660 pixels left inside the margins.
    auto area = sheet.getBounds().reduced (margin);
    drawLogos (g, area.removeFromTop (420));
    drawButtons (g, area.removeFromTop (130));
    drawWaves (g, area.removeFromTop (100));
    drawDials (g, area.removeFromTop (770));
    drawKeyboard (g, area.removeFromTop (180));
    return sheet;
}

void ContactSheet::drawLogos (juce::Graphics& g, juce::Rectangle<int> area) const
{
    using namespace PeltoColours;
    // The window's background at half size, with its tab strip and logo button.
    auto window = area.removeFromLeft (546).withHeight (390);
    g.setColour (greyDark);
    g.fillRect (window);
    g.setColour (greyLight);
    const auto strip = window.withHeight (47);
    g.drawRect (strip);
    g.drawRect (window.withTrimmedTop (47));
    // The 109 by 78 box starts at (218, 156), so its centre, (272.5, 195), is the window's.
    tinted (g, picture ("peltoIcon.png"), { window.getX() + 218, window.getY() + 156, 109, 78 }, greyLight);

    const auto button = strip.withWidth (50);
    g.setColour (greyDark);
    g.fillRect (button);
    // 30 by 28 at (10, 9) leaves about 10 pixels round the icon in the 50 by 47 button.
    tinted (g, picture ("peltoIconLow.png"), { button.getX() + 10, button.getY() + 9, 30, 28 }, text);
    g.setColour (greyLight);
    g.drawRect (button);

    area.removeFromLeft (margin);
    auto full = area.removeFromLeft (400).withHeight (400);
    g.setColour (greyDark);
    g.fillRect (full);
    tinted (g, picture ("peltoIcon.png"), full, greyLight);

    area.removeFromLeft (margin);
    auto low = area.removeFromLeft (100).withHeight (100);
    tinted (g, picture ("peltoIconLow.png"), low, text);
    // One margin under the bare picture; reduced (20, 19) gives a 59 by 57 icon area, as on the
    // buttons in drawButtons.
    auto lowOnButton = juce::Rectangle<int> (99, 95).withPosition (low.getX(), low.getBottom() + margin);
    g.setColour (greyMid);
    g.fillRect (lowOnButton);
    tinted (g, picture ("peltoIconLow.png"), lowOnButton.reduced (20, 19), text);
    g.setColour (greyLight);
    g.drawRect (lowOnButton);
}

void ContactSheet::drawButtons (juce::Graphics& g, juce::Rectangle<int> area) const
{
    using namespace PeltoColours;
    const std::pair<const char*, const char*> icons[] = {
        { "keyb.png", "LIVE" }, { "setup.png", "SETUP" }, { "synth.png", "PELTO SYNTH" }, { "param.png", "EDITOR" }
    };
    // Each icon comes plain, active with its colours swapped, and captioned: 99 + 6 + 99 + 6 + 150
    // + 20 = 380 pixels, 1520 for all four.
    for (const auto& [fileName, caption] : icons)
    {
        const auto image = picture (fileName);
        auto plain = area.removeFromLeft (99).withHeight (95);
        g.setColour (panel);
        g.fillRect (plain);
        tinted (g, image, plain.reduced (20, 19), text);
        g.setColour (midBlue);
        g.drawRect (plain);
        area.removeFromLeft (6);

        auto active = area.removeFromLeft (99).withHeight (95);
        g.setColour (text);
        g.fillRect (active);
        tinted (g, image, active.reduced (20, 19), panel);
        area.removeFromLeft (6);

        auto captioned = area.removeFromLeft (150).withHeight (95);
        g.setColour (greyDark);
        g.fillRect (captioned);
        // The picture takes a 150 by 38 strip 19 pixels down and the caption the 19 pixels from
        // 66, so the two do not overlap.
        tinted (g, image, { captioned.getX(), captioned.getY() + 19, 150, 38 }, text);
        g.setColour (text);
        g.setFont (font.withHeight (14.0f));
        g.drawText (caption, captioned.withTrimmedTop (66).withHeight (19), juce::Justification::centred);
        g.setColour (greyLight);
        g.drawRect (captioned);
        area.removeFromLeft (margin);
    }
}

void ContactSheet::drawWaves (juce::Graphics& g, juce::Rectangle<int> area) const
{
    using namespace PeltoColours;
    // on swaps the fill and stroke colours; flipped mirrors about the box's horizontal centre
    // line. The saved state ends with the lambda, so the flip reaches only this button's drawing.
    const auto circleButton = [&] (juce::Rectangle<int> box, const juce::Image& image, bool on, bool flipped)
    {
        const auto w = (float)box.getWidth(), h = (float)box.getHeight();
        const auto stroke = on ? panel : text;
        g.setColour (on ? text : panel);
        g.fillRect (box);
        g.setColour (stroke);
        // A circle of diameter 0.6 h centred in the box: 41.4 pixels for the 69-high buttons.
        g.drawEllipse (box.getX() + w / 2 - 0.3f * h, box.getY() + 0.2f * h, 0.6f * h, 0.6f * h, 2.0f);
        juce::Graphics::ScopedSaveState state (g);
        if (flipped)
            g.addTransform (juce::AffineTransform::scale (1.0f, -1.0f, 0.0f, box.toFloat().getCentreY()));
        // A 0.35 h square centred on the same point, so the picture sits inside the circle.
        if (image.isValid())
            tinted (g, image,
                    { box.getX() + (int)(w / 2 - 0.175f * h), box.getY() + (int)(0.325f * h), (int)(0.35f * h),
                      (int)(0.35f * h) },
                    stroke);
        else
        {
            // The pulse-width slider's own glyph, at its widest.
            const auto x0 = box.getX() + w * 0.5f - h * 0.15f, yTop = box.getY() + h * 0.37f;
            juce::Path pulse;
            pulse.startNewSubPath (x0, yTop + h * 0.26f);
            pulse.lineTo (x0, yTop);
            pulse.lineTo (x0 + h * 0.15f, yTop);
            pulse.lineTo (x0 + h * 0.15f, yTop + h * 0.26f);
            pulse.lineTo (x0 + h * 0.3f, yTop + h * 0.26f);
            g.strokePath (pulse, { 2.7f, juce::PathStrokeType::beveled, juce::PathStrokeType::rounded });
        }
        g.setColour (midBlue);
        g.drawRect (box);
    };

    // The empty name finds no picture, so that pair of buttons draws the pulse path and no bare
    // picture follows.
    for (const char* fileName : { "sine.png", "tri.png", "saw.png", "pw.png", "noise.png", "" })
    {
        const auto image = picture (fileName);
        circleButton (area.removeFromLeft (100).withHeight (69), image, false, false);
        circleButton (area.removeFromLeft (100).withHeight (69), image, true, true);
        area.removeFromLeft (6);
        if (image.isValid())
            tinted (g, image, area.removeFromLeft (69).withHeight (69), PeltoColours::text);
        area.removeFromLeft (margin);
    }
}

void ContactSheet::drawDials (juce::Graphics& g, juce::Rectangle<int> area) const
{
    const std::pair<const char*, const char*> dials[] = {
        { "wave1dial.png", "WAVE 1" },   { "mixdial.png", "MIX" },       { "spreaddial.png", "RATE" },
        { "standarddial.png", "DEPTH" }, { "detunedial.png", "DETUNE" }, { "wave2dial.png", "WAVE 2" },
        { "lfodial.png", "SHAPE" },      { "destdial.png", "DEST" },
    };
    // Eight knobs of 198 take 1584 of the 1600 pixels.
    auto small = area.removeFromTop (145);
    for (const auto& [fileName, name] : dials)
        liveKnob (g, small.removeFromLeft (198).withHeight (145), picture (fileName), name, font);

    area.removeFromTop (margin);
    for (int row = 0; row < 2; ++row)
    {
        auto line = area.removeFromTop (290);
        // Row 0 gets dials 0 to 3 and row 1 dials 4 to 7, each 400 by 290.
        for (int i = 0; i < 4; ++i)
            liveKnob (g, line.removeFromLeft (400), picture (dials[row * 4 + i].first), dials[row * 4 + i].second,
                      font);
        area.removeFromTop (10);
    }
}

void ContactSheet::drawKeyboard (juce::Graphics& g, juce::Rectangle<int> area) const
{
    const auto keyboard = picture ("keyboard.png");
    // Stretched to the band's full width and 120 pixels high, without keeping the aspect.
    g.drawImage (keyboard, area.removeFromTop (120).toFloat());
    area.removeFromTop (margin);

    // The live page's scroll bar: its background, the keyboard, the thumb.
    const auto bar = area.removeFromTop (12);
    g.setColour (juce::Colour (0xDDFFFFFF));
    g.fillRect (bar);
    g.setColour (PeltoColours::panel);
    g.drawImage (keyboard, bar.toFloat());
    // 75 matches the keyboard strip's white keys: the thumb starts 28 keys in and spans 21, which
    // on 1600 pixels is an offset of 597 and a width of 448.
    const auto thumb = bar.withX (bar.getX() + bar.getWidth() * 28 / 75).withWidth (bar.getWidth() * 21 / 75);
    g.setColour (PeltoColours::translucentBlue);
    g.fillRect (thumb);
    g.setColour (PeltoColours::panel);
    g.drawRect (thumb);
}
