/*
 * Builds a row's menu from the patch's current marks, and turns a chosen item id into either a
 * change of those marks or a call to one of the Actions. show adds any extra items and opens the
 * menu asynchronously. It passes the result to choose only if the target component and the library
 * still exist. Marks are written whole: choose reads them, alters one field and sets them back.
 */
#include "gui/presets/PatchMarksMenu.h"

#include "presets/LocalPatchManager.h"
#include "presets/SoundCategory.h"

juce::PopupMenu PatchMarksMenu::build (const LocalPatchManager& library, int bank, int patch)
{
    const auto marks = library.getPatchMarks (bank, patch);
    const auto guessed = SoundCategory::guess (library.getPatchName (bank, patch));

    juce::PopupMenu categories;
    // The guessed entry is ticked while no category is stored, since an empty category means the
    // guessed one.
    categories.addItem (guessedCategoryItem, "AS THE NAME SAYS (" + guessed + ")", true, marks.category.isEmpty());
    categories.addSeparator();
    const auto& all = SoundCategory::all();
    for (int i = 0; i < all.size(); ++i)
        categories.addItem (firstCategoryItem + i, all[i], true, marks.category == all[i]);

    juce::PopupMenu menu;
    menu.addSectionHeader (library.getPatchName (bank, patch));
    menu.addItem (favouriteItem, "FAVOURITE", true, marks.favourite);
    menu.addSubMenu ("CATEGORY: " + library.getCategory (bank, patch), categories);
    menu.addItem (editItem, "TAGS AND CATEGORY...");
    menu.addSeparator();
    menu.addItem (similarItem, "SIMILAR SOUNDS");
    return menu;
}

void PatchMarksMenu::choose (LocalPatchManager& library, int bank, int patch, int itemId, const Actions& actions)
{
    auto call = [] (const std::function<void()>& action)
    {
        if (action)
            action();
    };
    auto marks = library.getPatchMarks (bank, patch);
    const auto& all = SoundCategory::all();

    // Ids from firstCategoryItem up to the category count pick a category by offset; for example,
    // 102 picks the third entry of SoundCategory::all().
    if (itemId == favouriteItem)
        marks.favourite = !marks.favourite;
    else if (itemId == guessedCategoryItem)
        marks.category.clear();
    else if (itemId >= firstCategoryItem && itemId < firstCategoryItem + all.size())
        marks.category = all[itemId - firstCategoryItem];
    else
    {
        // Edit and similar change no marks; any other id, including 0 from a dismissed menu,
        // returns with nothing done.
        if (itemId == editItem)
            call (actions.edit);
        else if (itemId == similarItem)
            call (actions.similar);
        return;
    }

    // changed is called only when the library kept the new marks.
    if (library.setPatchMarks (bank, patch, marks))
        call (actions.changed);
}

void PatchMarksMenu::show (LocalPatchManager& library, int bank, int patch, juce::Component& target, Actions actions,
                           const juce::PopupMenu& moreItems)
{
    juce::Component::SafePointer<juce::Component> shownAt (&target);
    // The menu's answer comes after show has returned, so the library and the target are held
    // weakly.
    juce::WeakReference<LocalPatchManager> weakLibrary (&library);
    auto menu = build (library, bank, patch);
    if (moreItems.getNumItems() > 0)
    {
        menu.addSeparator();
        for (juce::PopupMenu::MenuItemIterator item (moreItems); item.next();)
            menu.addItem (item.getItem());
    }
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                        [shownAt, weakLibrary, bank, patch, actions] (int itemId)
                        {
                            // The tab (and the row) may have gone while the menu was open.
                            if (shownAt == nullptr || weakLibrary.get() == nullptr)
                                return;
                            choose (*weakLibrary.get(), bank, patch, itemId, actions);
                        });
}
