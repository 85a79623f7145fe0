#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class LocalPatchManager;

// The right-click menu of a USER list row: the star, the category (the one the
// name suggests or one the user chooses), the small editor of tags and
// category, and the sounds closest to the row's. Built and carried out apart
// from showing it, so each item is testable without a menu on screen.
class PatchMarksMenu final
{
public:
    enum ItemId
    {
        favouriteItem = 1,
        editItem,
        similarItem,
        guessedCategoryItem,
        firstCategoryItem = 100 // + index in SoundCategory::all()
    };

    struct Actions
    {
        std::function<void()> changed; // the row's marks changed
        std::function<void()> edit;    // the editor is wanted
        std::function<void()> similar; // the closest sounds are wanted
    };

    static juce::PopupMenu build (const LocalPatchManager& library, int bank, int patch);

    // What choosing an item does; 0 (the menu dismissed) does nothing.
    static void choose (LocalPatchManager& library, int bank, int patch, int itemId, const Actions& actions);

    // Shows the menu at the component and carries out what is chosen; moreItems
    // (the patch's file items) follow, carrying out their own actions.
    static void show (LocalPatchManager& library, int bank, int patch, juce::Component& target, Actions actions,
                      const juce::PopupMenu& moreItems = {});
};
