#pragma once

#include "gui/presets/PeltoSynthPresetListSection.h"
#include "gui/ui/PeltoBoxSlider.h"
#include "gui/ui/PeltoImageButton.h"
#include "gui/ui/PeltoPresetButton.h"
#include "gui/ui/PeltoTouchPad.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Where the PRESET page's controls go: on the tab's grid on a normal screen,
// one part at a time on a small one. The page hands its controls over and
// decides only which of them show.
class PresetPageLayout final
{
public:
    struct Parts
    {
        juce::Label &userTitle, &peltoTitle, &bankName, &patchName;
        juce::TextButton &slotUp, &slotDown, &bankUp, &bankDown;
        PeltoBoxSlider& bankBox;
        juce::TextButton &initButton, &reloadButton, &compareButton, &saveMoveButton, &saveButton, &exitButton,
            &bankSendButton, &bankReceiveButton, &renameButton, &userListButton, &peltoListButton;
        PeltoImageButton& backButton;
        PeltoTouchPad &testPad, &octaveDownPad, &octaveUpPad;
        PeltoPresetButton& presetDisplay;
        PeltoSynthPresetListSection &userList, &peltoList;
        juce::Viewport &userViewport, &peltoViewport;
    };

    static void layOutNormal (Parts& parts, int w, int h);
    static void layOutCompact (Parts& parts, int w, int h);
};
