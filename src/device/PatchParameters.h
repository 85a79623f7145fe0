#pragma once

#include <array>
#include <cstddef>

// The 32 Control Changes that make up a synth sound, in the one order used by
// patch dumps, the device state, the library file and the preset page.
namespace PatchParameters
{
constexpr int count = 32;

constexpr std::array<int, count> patchParameterList { 16, 18, 30, 20, 36, 37, 35, 34, 12, 19, 31, 13, 39, 38, 14, 15,
                                                      17, 26, 29, 22, 25, 32, 27, 28, 23, 24, 40, 41, 5,  33, 86, 42 };

// The sound of a patch named "INIT" in a freshly made library.
constexpr std::array<int, count> initialPatchValues { 0, 0, 65, 0, 0, 0, 0, 127, 0, 0,   63, 0, 0, 0, 0, 0,
                                                      0, 2, 1,  3, 2, 0, 0, 127, 0, 127, 66, 0, 0, 0, 0, 0 };

// Position of a Control Change in the list, or -1 when it is not a patch parameter.
constexpr int positionOf (int controller)
{
    for (int i = 0; i < count; ++i)
        if (patchParameterList[(std::size_t)i] == controller)
            return i;
    return -1;
}
} // namespace PatchParameters
