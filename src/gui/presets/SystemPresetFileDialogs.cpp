/*
 * Puts the system's file choosers and JUCE's popup menus and alert windows behind
 * PresetFileDialogs. Each method returns at once and answers later through the callback it was
 * given. Both file choosers start in the user's documents folder.
 */
#include "gui/presets/SystemPresetFileDialogs.h"

namespace
{
juce::File startFolder() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); }
} // namespace

void SystemPresetFileDialogs::chooseFileToOpen (const juce::String& title, const juce::String& patterns,
                                                std::function<void (const juce::File&)> done)
{
    // Assigning releases any previous chooser; only one is held at a time.
    chooser = std::make_unique<juce::FileChooser> (title, startFolder(), patterns);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [done = std::move (done)] (const juce::FileChooser& c) { done (c.getResult()); });
}

void SystemPresetFileDialogs::chooseFileToSave (const juce::String& title, const juce::File& suggested,
                                                const juce::String& patterns,
                                                std::function<void (const juce::File&)> done)
{
    chooser =
        std::make_unique<juce::FileChooser> (title, startFolder().getChildFile (suggested.getFileName()), patterns);
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                              juce::FileBrowserComponent::warnAboutOverwriting,
                          [done = std::move (done)] (const juce::FileChooser& c) { done (c.getResult()); });
}

void SystemPresetFileDialogs::chooseOne (const juce::String& title, const juce::StringArray& choices,
                                         std::function<void (int)> chosen)
{
    juce::PopupMenu menu;
    menu.addSectionHeader (title);
    for (int i = 0; i < choices.size(); ++i)
        menu.addItem (i + 1, choices[i]);
    menu.showMenuAsync (juce::PopupMenu::Options(),
                        [chosen = std::move (chosen)] (int result) { chosen (result > 0 ? result - 1 : -1); });
}

void SystemPresetFileDialogs::ask (const juce::String& title, const juce::String& question,
                                   std::function<void (bool)> answer)
{
    // Return answers yes (the first button), Escape no.
    auto options = juce::MessageBoxOptions()
                       .withIconType (juce::MessageBoxIconType::QuestionIcon)
                       .withTitle (title)
                       .withMessage (question)
                       .withButton ("REPLACE")
                       .withButton ("CANCEL");
    // Only the first button, REPLACE, reports 1, so everything else answers false.
    juce::AlertWindow::showAsync (options, [answer = std::move (answer)] (int result) { answer (result == 1); });
}

void SystemPresetFileDialogs::tell (const juce::String& title, const juce::String& message)
{
    // No callback: a warning with a single OK that nothing waits on.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle (title)
                                      .withMessage (message)
                                      .withButton ("OK"),
                                  nullptr);
}
