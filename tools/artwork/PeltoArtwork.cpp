#include "PeltoArtwork.h"

#include "WaveGlyphs.h"
#include "gui/ui/PeltoColours.h"

using WaveGlyphs::Shape;

namespace
{
const juce::Colour ink { juce::Colours::white };

juce::Image blank (int width, int height) { return { juce::Image::ARGB, width, height, true }; }

// Clears whatever the path covers: the shapes of the tinted pictures need gaps
// where lines cross, and transparency is the only way to draw a gap in a mask.
void knockOut (juce::Image& image, const juce::Path& area)
{
    auto mask = blank (image.getWidth(), image.getHeight());
    {
        juce::Graphics g (mask);
        g.setColour (ink);
        g.fillPath (area);
    }
    const juce::Image::BitmapData target (image, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData cut (mask, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto covered = cut.getPixelColour (x, y).getAlpha();
            if (covered == 0)
                continue;
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (target.getPixelPointer (x, y));
            pixel->multiplyAlpha (255 - covered);
        }
}

juce::Path stroked (const juce::Path& path, const juce::PathStrokeType& stroke)
{
    juce::Path outline;
    stroke.createStrokedPath (outline, path);
    return outline;
}

juce::PathStrokeType roundStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

// The dial faces surround the live page knob's two value rings: everything here
// lies outside radius 120 of the 400-pixel face, so the rings and the value text
// in the middle stay clear, and nothing sits at the bottom, where the knob's
// name is written.
namespace Dial
{
constexpr int size = 400;
const juce::Point<float> centre { 200.0f, 200.0f };
constexpr float baseRadius = 128.0f;
constexpr float minorRadius = 138.0f;
constexpr float majorRadius = 150.0f;
constexpr float signRadius = 174.0f;
constexpr float maxValue = 127.0f;

// Clockwise from twelve o'clock, the same sweep as the knob's rings.
float angleOf (float value)
{
    return 1.25f * juce::MathConstants<float>::pi + value / maxValue * 1.5f * juce::MathConstants<float>::pi;
}

juce::Point<float> at (float value, float radius) { return centre.getPointOnCircumference (radius, angleOf (value)); }

void baseline (juce::Graphics& g, float from = 0.0f, float to = maxValue)
{
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, baseRadius, baseRadius, 0.0f, angleOf (from), angleOf (to), true);
    g.strokePath (arc, roundStroke (4.0f));
}

void tick (juce::Graphics& g, float value, float outerRadius, float thickness)
{
    g.drawLine ({ at (value, baseRadius), at (value, outerRadius) }, thickness);
}

void minorTick (juce::Graphics& g, float value) { tick (g, value, minorRadius, 4.0f); }
void majorTick (juce::Graphics& g, float value) { tick (g, value, majorRadius, 6.0f); }

void evenTicks (juce::Graphics& g, int intervals, int majorEvery)
{
    for (int i = 0; i <= intervals; ++i)
    {
        const auto value = maxValue * (float)i / (float)intervals;
        if (i % majorEvery == 0)
            majorTick (g, value);
        else
            minorTick (g, value);
    }
}

void glyph (juce::Graphics& g, Shape shape, float value, bool flipped = false)
{
    const auto box = juce::Rectangle<float> (46.0f, 32.0f).withCentre (at (value, signRadius));
    auto path = WaveGlyphs::make (shape, box);
    if (flipped)
        path.applyTransform (juce::AffineTransform::scale (1.0f, -1.0f, box.getCentreX(), box.getCentreY()));
    g.strokePath (path, WaveGlyphs::strokeFor (shape, 6.0f));
}

void pulseGlyph (juce::Graphics& g, float duty, float value)
{
    const auto box = juce::Rectangle<float> (46.0f, 32.0f).withCentre (at (value, signRadius));
    g.strokePath (WaveGlyphs::pulse (duty, box), WaveGlyphs::strokeFor (Shape::square, 6.0f));
}

void label (juce::Graphics& g, const juce::Font& font, const juce::String& text, float value, float radius = signRadius)
{
    g.setFont (font);
    const auto box = juce::Rectangle<float> (140.0f, font.getHeight() * 1.2f).withCentre (at (value, radius));
    g.drawText (text, box, juce::Justification::centred, false);
}
} // namespace Dial
} // namespace

PeltoArtwork::PeltoArtwork (juce::Typeface::Ptr displayTypeface)
    : typeface (std::move (displayTypeface))
{
}

juce::Font PeltoArtwork::displayFont (float height) const { return juce::Font (typeface).withHeight (height); }

std::vector<PeltoArtwork::Picture> PeltoArtwork::drawAll() const
{
    auto wave = [] (Shape shape)
    {
        auto image = blank (100, 100);
        juce::Graphics g (image);
        g.setColour (ink);
        // The same footprint as the pulse-width slider's glyph in the same button.
        const juce::Rectangle<float> box { 7.0f, 13.0f, 86.0f, 74.0f };
        g.strokePath (WaveGlyphs::make (shape, box), WaveGlyphs::strokeFor (shape, 10.0f));
        return image;
    };

    return {
        { "peltoIcon.png", logo (400) },       { "peltoIconLow.png", logo (100) },
        { "keyboard.png", keyboardStrip() },   { "keyb.png", liveIcon() },
        { "setup.png", setupIcon() },          { "synth.png", synthIcon() },
        { "param.png", editorIcon() },         { "pw.png", wave (Shape::square) },
        { "tri.png", wave (Shape::triangle) }, { "sine.png", wave (Shape::sine) },
        { "saw.png", wave (Shape::saw) },      { "noise.png", wave (Shape::noise) },
        { "wave1dial.png", waveDial (false) }, { "wave2dial.png", waveDial (true) },
        { "spreaddial.png", spreadDial() },    { "detunedial.png", detuneDial() },
        { "lfodial.png", lfoDial() },          { "standarddial.png", standardDial() },
        { "destdial.png", destinationDial() }, { "mixdial.png", mixDial() },
    };
}

std::vector<PeltoArtwork::Picture> PeltoArtwork::drawDesktopIcons() const
{
    std::vector<Picture> icons;
    for (const int size : desktopIconSizes)
        icons.push_back ({ "icons/peltoapp-" + juce::String (size) + ".png", desktopIcon (size) });
    return icons;
}

// The logo in white on the panel blue, a rounded square as desktops show
// application icons. Below 48 pixels the logo is drawn bolder and larger so
// the letter stays readable.
juce::Image PeltoArtwork::desktopIcon (int size) const
{
    const auto bounds = juce::Rectangle<float> ((float)size, (float)size);
    const auto inset = (float)size / 32.0f;
    const auto square = bounds.reduced (inset);

    auto image = blank (size, size);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (PeltoColours::midBlue, square.getTopLeft(), PeltoColours::panel,
                                             square.getBottomRight(), false));
    g.fillRoundedRectangle (square, (float)size * 0.2f);

    const auto mark = logo (juce::jmax (100, size));
    const auto markSize = square.getWidth() * (size < 48 ? 0.92f : 0.78f);
    g.drawImage (mark, juce::Rectangle<float> (markSize, markSize).withCentre (square.getCentre()),
                 juce::RectanglePlacement::stretchToFit);
    return image;
}

// A monoline "P" whose stem runs out into a wave, inside a ring.
// Drawn on a 400-unit square; the small version is bolder so it survives the
// tab strip.
juce::Image PeltoArtwork::logo (int size) const
{
    const auto weight = size < 200 ? 1.3f : 1.0f;

    juce::Path ring;
    ring.addEllipse (juce::Rectangle<float> (352.0f, 352.0f).withCentre ({ 200.0f, 200.0f }));

    juce::Path letter;
    letter.startNewSubPath (130.0f, 214.0f);
    letter.lineTo (184.0f, 214.0f);
    letter.addCentredArc (184.0f, 154.0f, 60.0f, 60.0f, 0.0f, juce::MathConstants<float>::pi, 0.0f);
    letter.lineTo (130.0f, 94.0f);
    letter.lineTo (130.0f, 280.0f);
    // The foot turns right and becomes three quarters of a wave, starting in a trough.
    letter.addCentredArc (166.0f, 280.0f, 36.0f, 36.0f, 0.0f, 1.5f * juce::MathConstants<float>::pi,
                          juce::MathConstants<float>::pi);
    constexpr int segments = 36;
    for (int i = 1; i <= segments; ++i)
    {
        const auto t = 0.75f * (float)i / (float)segments;
        letter.lineTo (166.0f + t * 160.0f, 284.0f + std::cos (t * juce::MathConstants<float>::twoPi) * 32.0f);
    }

    juce::Path mark;
    mark.addPath (stroked (ring, roundStroke (22.0f * weight)));
    mark.addPath (stroked (letter, roundStroke (38.0f * weight)));

    auto image = blank (size, size);
    juce::Graphics g (image);
    g.setColour (ink);
    g.fillPath (mark, juce::AffineTransform::scale ((float)size / 400.0f));
    return image;
}

// Stretched behind the live page keyboard's scroll bar, which spans the whole
// keyboard: 75 white keys, MIDI notes 0 to 127, in the on-screen keyboard's colours.
juce::Image PeltoArtwork::keyboardStrip() const
{
    constexpr int width = 3743, height = 239, whiteKeys = 75;
    constexpr int separator = 6;
    const auto keyEdge = [] (int key) { return juce::roundToInt ((float)key * (float)width / (float)whiteKeys); };

    juce::Image image (juce::Image::RGB, width, height, false);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);

    g.setColour (PeltoColours::midBlue);
    for (int key = 1; key < whiteKeys; ++key)
        g.fillRect (keyEdge (key) - separator / 2, 0, separator, height);
    g.fillRect (0, height - separator, width, separator);

    // Black keys follow C, D, F, G and A of every octave.
    constexpr bool blackAfter[] = { true, true, false, true, true, true, false };
    const auto blackWidth = juce::roundToInt ((float)width / (float)whiteKeys * 0.6f);
    const auto blackHeight = juce::roundToInt ((float)height * 0.62f);
    g.setColour (PeltoColours::darkest);
    for (int key = 0; key + 1 < whiteKeys; ++key)
        if (blackAfter[key % 7])
            g.fillRect (keyEdge (key + 1) - blackWidth / 2, 0, blackWidth, blackHeight);
    return image;
}

// The LIVE button: a stretch of piano keys.
juce::Image PeltoArtwork::liveIcon() const
{
    auto image = blank (96, 79);
    juce::Graphics g (image);
    g.setColour (ink);
    const juce::Rectangle<float> frame { 6.0f, 9.0f, 84.0f, 61.0f };
    g.drawRoundedRectangle (frame, 4.0f, 5.0f);
    const auto keyWidth = frame.getWidth() / 7.0f;
    for (int key = 1; key < 7; ++key)
    {
        const auto x = frame.getX() + keyWidth * (float)key;
        g.fillRect (juce::Rectangle<float> (x - 1.5f, frame.getY(), 3.0f, frame.getHeight()));
    }
    for (int key : { 1, 2, 4, 5, 6 })
    {
        const auto x = frame.getX() + keyWidth * (float)key;
        g.fillRoundedRectangle ({ x - 4.5f, frame.getY(), 9.0f, frame.getHeight() * 0.58f }, 1.5f);
    }
    return image;
}

// The SETUP button: a cog.
juce::Image PeltoArtwork::setupIcon() const
{
    auto image = blank (96, 79);
    const juce::Point<float> centre { 48.0f, 39.5f };
    {
        juce::Graphics g (image);
        g.setColour (ink);
        g.fillEllipse (juce::Rectangle<float> (54.0f, 54.0f).withCentre (centre));
        constexpr int teeth = 8;
        for (int i = 0; i < teeth; ++i)
        {
            juce::Path tooth;
            tooth.addRoundedRectangle (-6.5f, -36.0f, 13.0f, 14.0f, 2.5f);
            const auto turn = juce::MathConstants<float>::twoPi * (float)i / (float)teeth;
            g.fillPath (tooth, juce::AffineTransform::rotation (turn).translated (centre));
        }
    }
    juce::Path hole;
    hole.addEllipse (juce::Rectangle<float> (22.0f, 22.0f).withCentre (centre));
    knockOut (image, hole);
    return image;
}

// The device tab buttons and the preset page's way back: a small synthesiser
// with knobs over its keys.
juce::Image PeltoArtwork::synthIcon() const
{
    auto image = blank (96, 79);
    juce::Graphics g (image);
    g.setColour (ink);
    const juce::Rectangle<float> body { 4.0f, 10.0f, 88.0f, 59.0f };
    g.drawRoundedRectangle (body, 5.0f, 5.0f);

    for (float x : { 20.0f, 36.0f, 52.0f })
        g.fillEllipse (juce::Rectangle<float> (11.0f, 11.0f).withCentre ({ x, 25.0f }));
    g.fillRoundedRectangle ({ 63.0f, 20.0f, 19.0f, 10.0f }, 1.5f);

    const juce::Rectangle<float> keys { 4.0f, 38.0f, 88.0f, 31.0f };
    g.fillRect (keys.withHeight (3.0f));
    const auto keyWidth = keys.getWidth() / 8.0f;
    for (int key = 1; key < 8; ++key)
        g.fillRect (
            juce::Rectangle<float> (keys.getX() + keyWidth * (float)key - 1.25f, keys.getY(), 2.5f, keys.getHeight()));
    for (int key : { 1, 2, 4, 5, 6 })
        g.fillRect (juce::Rectangle<float> (keys.getX() + keyWidth * (float)key - 3.5f, keys.getY(), 7.0f,
                                            keys.getHeight() * 0.55f));
    return image;
}

// The live page's EDITOR button: three faders, the editing pages in brief.
juce::Image PeltoArtwork::editorIcon() const
{
    auto image = blank (96, 79);
    constexpr float xs[] = { 24.0f, 48.0f, 72.0f };
    constexpr float capYs[] = { 50.0f, 24.0f, 40.0f };

    juce::Path caps;
    for (int i = 0; i < 3; ++i)
        caps.addRoundedRectangle (juce::Rectangle<float> (22.0f, 11.0f).withCentre ({ xs[i], capYs[i] }), 3.0f);
    {
        juce::Graphics g (image);
        g.setColour (ink);
        for (auto x : xs)
            g.drawLine (x, 9.0f, x, 70.0f, 5.0f);
    }
    knockOut (image, stroked (caps, juce::PathStrokeType (8.0f)));
    {
        juce::Graphics g (image);
        g.setColour (ink);
        g.fillPath (caps);
    }
    return image;
}

// Knobs that play a plain 0 to 127 amount.
juce::Image PeltoArtwork::standardDial() const
{
    auto image = blank (Dial::size, Dial::size);
    juce::Graphics g (image);
    g.setColour (ink);
    Dial::baseline (g);
    Dial::evenTicks (g, 30, 3);
    const auto font = displayFont (26.0f);
    Dial::label (g, font, "0", 0.0f, 176.0f);
    Dial::label (g, font, "127", Dial::maxValue, 176.0f);
    return image;
}

// Oscillator 1: sine, triangle, saw, then a pulse narrowing towards the top of
// the range. Oscillator 2: sine, triangle, saw, square and noise.
juce::Image PeltoArtwork::waveDial (bool secondOscillator) const
{
    auto image = blank (Dial::size, Dial::size);
    juce::Graphics g (image);
    g.setColour (ink);
    Dial::baseline (g);
    Dial::minorTick (g, 0.0f);
    Dial::minorTick (g, Dial::maxValue);

    Dial::glyph (g, Shape::sine, 10.5f);
    Dial::glyph (g, Shape::triangle, 32.0f);
    Dial::glyph (g, Shape::saw, 53.0f);
    if (secondOscillator)
    {
        for (auto edge : { 21.5f, 42.5f, 63.5f, 85.5f })
            Dial::majorTick (g, edge);
        Dial::glyph (g, Shape::square, 74.5f);
        Dial::glyph (g, Shape::noise, 106.5f);
    }
    else
    {
        for (auto edge : { 21.5f, 42.5f, 63.5f })
            Dial::majorTick (g, edge);
        // The pulse is a square at 64 and closes to nothing at 127.
        Dial::pulseGlyph (g, 0.5f, 75.0f);
        Dial::pulseGlyph (g, 0.3f, 96.0f);
        Dial::pulseGlyph (g, 0.1f, 117.0f);
    }
    return image;
}

// RATE and SPREAD: a free amount in the lower half, fixed steps in the upper half.
juce::Image PeltoArtwork::spreadDial() const
{
    auto image = blank (Dial::size, Dial::size);
    juce::Graphics g (image);
    g.setColour (ink);
    Dial::baseline (g, 0.0f, 63.0f);

    juce::Path wedge;
    constexpr int steps = 32;
    for (int i = 0; i <= steps; ++i)
    {
        const auto value = 63.0f * (float)i / (float)steps;
        const auto point = Dial::at (value, Dial::baseRadius + 2.0f + 24.0f * (float)i / (float)steps);
        if (i == 0)
            wedge.startNewSubPath (point);
        else
            wedge.lineTo (point);
    }
    for (int i = steps; i >= 0; --i)
        wedge.lineTo (Dial::at (63.0f * (float)i / (float)steps, Dial::baseRadius));
    wedge.closeSubPath();
    g.fillPath (wedge);

    Dial::minorTick (g, 0.0f);
    Dial::tick (g, 63.5f, 164.0f, 6.0f);
    for (float value = 68.0f; value <= Dial::maxValue; value += 8.0f)
        g.fillEllipse (juce::Rectangle<float> (11.0f, 11.0f).withCentre (Dial::at (value, Dial::baseRadius + 6.0f)));
    return image;
}

// DETUNE and FINE: centred on zero, a long tick every 16 steps (the octaves of
// the detune intervals).
juce::Image PeltoArtwork::detuneDial() const
{
    auto image = blank (Dial::size, Dial::size);
    juce::Graphics g (image);
    g.setColour (ink);
    Dial::baseline (g);
    for (int value = 0; value < 128; value += 4)
    {
        if (value == 64)
            Dial::tick (g, 64.0f, 164.0f, 7.0f);
        else if (value % 16 == 0)
            Dial::majorTick (g, (float)value);
        else
            Dial::minorTick (g, (float)value);
    }
    Dial::minorTick (g, Dial::maxValue);
    Dial::label (g, displayFont (34.0f), "0", 64.0f, 184.0f);
    const auto signs = displayFont (52.0f);
    Dial::label (g, signs, "-", 0.0f, 176.0f);
    Dial::label (g, signs, "+", Dial::maxValue, 176.0f);
    return image;
}

// The LFO shapes, each plain then inverted.
juce::Image PeltoArtwork::lfoDial() const
{
    auto image = blank (Dial::size, Dial::size);
    juce::Graphics g (image);
    g.setColour (ink);
    Dial::baseline (g);
    Dial::minorTick (g, 0.0f);
    Dial::minorTick (g, Dial::maxValue);
    for (auto edge : { 14.5f, 31.5f, 47.5f, 63.5f, 79.5f, 95.5f, 120.5f })
        Dial::tick (g, edge, edge == 63.5f || edge == 31.5f || edge == 95.5f ? Dial::majorRadius : Dial::minorRadius,
                    edge == 63.5f || edge == 31.5f || edge == 95.5f ? 6.0f : 4.0f);

    // The saw's picture falls; the LFO's plain saw rises, as on the LFO page.
    Dial::glyph (g, Shape::sine, 7.0f);
    Dial::glyph (g, Shape::sine, 23.0f, true);
    Dial::glyph (g, Shape::triangle, 39.5f);
    Dial::glyph (g, Shape::triangle, 55.5f, true);
    Dial::glyph (g, Shape::saw, 71.5f, true);
    Dial::glyph (g, Shape::saw, 87.5f);
    Dial::glyph (g, Shape::square, 108.0f);
    Dial::glyph (g, Shape::square, 124.0f, true);
    return image;
}

// The LFO destinations, each over its own zone of the range.
juce::Image PeltoArtwork::destinationDial() const
{
    auto image = blank (Dial::size, Dial::size);
    juce::Graphics g (image);
    g.setColour (ink);
    Dial::baseline (g);
    Dial::minorTick (g, 0.0f);
    Dial::minorTick (g, Dial::maxValue);
    for (auto edge : { 21.5f, 42.5f, 64.5f, 85.5f, 106.5f })
        Dial::majorTick (g, edge);

    const auto font = displayFont (28.0f);
    const std::pair<const char*, float> names[] = { { "AMP", 10.5f }, { "FRQ", 32.0f }, { "CUT", 53.5f },
                                                    { "FM", 75.0f },  { "MIX", 96.0f }, { "PWM", 117.0f } };
    for (const auto& [name, value] : names)
        Dial::label (g, font, name, value);
    return image;
}

// MIX: oscillator 1 alone at the start, oscillator 2 alone at the end, even in the middle.
juce::Image PeltoArtwork::mixDial() const
{
    auto image = blank (Dial::size, Dial::size);
    juce::Graphics g (image);
    g.setColour (ink);
    Dial::baseline (g);
    Dial::evenTicks (g, 20, 10);
    Dial::tick (g, 63.5f, 164.0f, 7.0f);
    const auto font = displayFont (40.0f);
    Dial::label (g, font, "1", 0.0f, 178.0f);
    Dial::label (g, font, "2", Dial::maxValue, 178.0f);
    return image;
}
