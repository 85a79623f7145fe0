#pragma once

// What the device tab bar needs of the component that holds the device tabs.
class TabBarOwner
{
public:
    virtual ~TabBarOwner() = default;

    // Shows the tab of that device and hides every other one.
    virtual void showTabForDevice (int deviceIndex) = 0;

    // The user chose that device's tab: its synth is told, and the tab shown.
    virtual void tabChosen (int deviceIndex) = 0;

    // The user double-clicked that device's tab button to name its synth.
    virtual void tabRenameRequested (int) {}
};
