#pragma once

#include <array>

// Each page of a synth tab has one identity bit. A page passes its bit with
// everything it sends, and the tab's router keeps a mask of bits per Control
// Change to know which pages show it.
namespace PageBits
{
constexpr int none = 0x000;
constexpr int osc = 0x001;
constexpr int lfo = 0x002;
constexpr int filter = 0x004;
constexpr int keyb = 0x008;
constexpr int feg = 0x010;
constexpr int aeg = 0x020;
constexpr int fx = 0x040;
constexpr int preset = 0x080;
constexpr int live = 0x100;

// The order in which the router hands a message to the pages of a mask.
constexpr std::array<int, 9> deliveryOrder { osc, lfo, filter, keyb, feg, aeg, fx, preset, live };

constexpr bool contains (int mask, int bit) { return (mask & bit) != 0; }
} // namespace PageBits
