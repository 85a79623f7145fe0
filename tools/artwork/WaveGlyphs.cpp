/*
 * Builds waveform outlines as paths that fill a given box, ready for the caller to stroke. make
 * maps a Shape to one of the private builders, and square reuses pulse at half duty. strokeFor
 * picks the matching stroke style for each shape. No state is shared, and each call returns a new
 * path.
 */
#include "WaveGlyphs.h"

namespace WaveGlyphs
{
namespace
{
juce::Path sine (juce::Rectangle<float> box)
{
    constexpr int segments = 64;
    juce::Path path;
    for (int i = 0; i <= segments; ++i)
    {
        const auto t = (float)i / (float)segments;
        const auto x = box.getX() + t * box.getWidth();
        // JUCE's y axis points down, so subtracting the sine lifts the first half period above the
        // centre line; 64 segments give 65 points from left edge to right.
        const auto y = box.getCentreY() - std::sin (t * juce::MathConstants<float>::twoPi) * box.getHeight() * 0.5f;
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
    return path;
}

juce::Path triangle (juce::Rectangle<float> box)
{
    juce::Path path;
    path.startNewSubPath (box.getX(), box.getCentreY());
    // Peak at a quarter of the width and trough at three quarters, so both ends rest on the centre
    // line.
    path.lineTo (box.getX() + box.getWidth() * 0.25f, box.getY());
    path.lineTo (box.getX() + box.getWidth() * 0.75f, box.getBottom());
    path.lineTo (box.getRight(), box.getCentreY());
    return path;
}

juce::Path saw (juce::Rectangle<float> box)
{
    // One whole tooth between two half teeth, so the ends sit at mid height like
    // the sine and the triangle.
    const auto quarter = box.getWidth() * 0.25f;
    juce::Path path;
    path.startNewSubPath (box.getX(), box.getCentreY());
    path.lineTo (box.getX() + quarter, box.getBottom());
    path.lineTo (box.getX() + quarter, box.getY());
    path.lineTo (box.getX() + 3.0f * quarter, box.getBottom());
    path.lineTo (box.getX() + 3.0f * quarter, box.getY());
    path.lineTo (box.getRight(), box.getCentreY());
    return path;
}

juce::Path noise (juce::Rectangle<float> box)
{
    // Fixed heights, so every run of the generator draws the same noise.
    static constexpr float heights[] = { 0.5f, 0.05f, 0.8f, 0.3f, 1.0f, 0.0f, 0.7f, 0.2f, 0.55f };
    constexpr int count = (int)std::size (heights);
    juce::Path path;
    for (int i = 0; i < count; ++i)
    {
        // With nine heights the points fall at every eighth of the width; each height is a
        // fraction down from the top, so 0 touches the top and 1 the bottom.
        const auto x = box.getX() + box.getWidth() * (float)i / (float)(count - 1);
        const auto y = box.getY() + box.getHeight() * heights[i];
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
    return path;
}
} // namespace

juce::Path pulse (float duty, juce::Rectangle<float> box)
{
    // Duty is clamped to 0..0.5; for example, 0.25 on a box at x 0, 40 wide, puts the falling edge
    // at x 10.
    const auto edge = box.getX() + juce::jlimit (0.0f, 0.5f, duty) * box.getWidth();
    juce::Path path;
    path.startNewSubPath (box.getX(), box.getBottom());
    path.lineTo (box.getX(), box.getY());
    path.lineTo (edge, box.getY());
    path.lineTo (edge, box.getBottom());
    path.lineTo (box.getRight(), box.getBottom());
    return path;
}

juce::Path make (Shape shape, juce::Rectangle<float> box)
{
    switch (shape)
    {
        case Shape::sine:
            return sine (box);
        case Shape::triangle:
            return triangle (box);
        case Shape::saw:
            return saw (box);
        case Shape::square:
            return pulse (0.5f, box);
        case Shape::noise:
            return noise (box);
    }
    // Reached only for a value outside the enum, giving an empty path.
    return {};
}

juce::PathStrokeType strokeFor (Shape shape, float thickness)
{
    // Curved joints smooth the sine's many short segments, while beveled joints cut the sharp
    // corners of the other shapes flat.
    const auto joint = shape == Shape::sine ? juce::PathStrokeType::curved : juce::PathStrokeType::beveled;
    return { thickness, joint, juce::PathStrokeType::rounded };
}
} // namespace WaveGlyphs
