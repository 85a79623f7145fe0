#pragma once

#include "gui/PeltoJuceHeaders.h"

#include <functional>
#include <memory>
#include <vector>

// The widget gallery: every custom widget in its main states, rendered with
// the application look into one picture (widget-gallery.png in the build
// folder) for a person to look at. To add widgets, put a file in tests/ui
// with a static registration:
//
//     static const widget_gallery::Registration buttons {
//         { "Buttons", "PRESET, HOVER", 80, 40, [] {
//               auto b = std::make_unique<PeltoPresetButton>();
//               ... bring it into the state to show ...
//               return b; } },
//     };
//
// The factories run inside the gallery test, with the application look
// installed as the default. A widget that comes back without a size gets the
// entry's width and height; set the size yourself first when the state needs
// it (mouse positions, layout).
namespace widget_gallery
{
struct Entry
{
    juce::String section; // widgets of one section share a row, titled with it
    juce::String caption; // shown under the widget
    int width = 0, height = 0;
    std::function<std::unique_ptr<juce::Component>()> make;
};

inline std::vector<Entry>& entries()
{
    static std::vector<Entry> all;
    return all;
}

struct Registration
{
    Registration (std::initializer_list<Entry> newEntries)
    {
        for (const auto& e : newEntries)
            entries().push_back (e);
    }
};
} // namespace widget_gallery
