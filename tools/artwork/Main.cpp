/*
 * Parses the folder and --sheet arguments, loads the embedded display font, then draws every
 * picture plus the desktop icons with PeltoArtwork and writes each as a PNG, and after that the
 * contact sheet when one was asked for. Each PNG goes through a temporary file and is read back to
 * check its size. Exit code 2 means a usage error, 1 a missing folder, an unreadable font or any
 * failed write, and 0 success.
 */
#include "ContactSheet.h"
#include "PeltoArtwork.h"

#include "gui/PeltoJuceHeaders.h"

#include <BinaryData.h>

#include <iostream>

// Draws the program's pictures and writes them as PNG files into the resources
// folder (or the folder given as argument). The PNGs are committed; run this after
// changing the drawing, then rebuild so the new pictures are embedded.
//
//   pelto_artwork [folder] [--sheet file.png]
//
// --sheet also writes a contact sheet that shows the pictures as the program does.
namespace
{
// Writes into a temporary file beside the target and swaps it in only after the stream has closed
// without error, so a failed write leaves the old file.
bool writePng (const juce::Image& image, const juce::File& target)
{
    juce::TemporaryFile temporary (target);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (!out.openedOk() || !juce::PNGImageFormat().writeImageToStream (image, out))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

// Checks only that the file decodes and has the drawn size; pixels are not compared.
bool readsBackAs (const juce::File& file, const juce::Image& drawn)
{
    const auto loaded = juce::ImageFileFormat::loadFrom (file);
    return loaded.isValid() && loaded.getWidth() == drawn.getWidth() && loaded.getHeight() == drawn.getHeight();
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;

    auto folder = juce::File (PELTO_RESOURCE_DIR);
    juce::File sheetFile;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);
        // A later folder argument replaces an earlier one; --sheet with no name after it falls
        // through to the usage error.
        if (argument == "--sheet" && i + 1 < argc)
            sheetFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (!argument.startsWith ("-"))
            folder = juce::File::getCurrentWorkingDirectory().getChildFile (argument);
        else
        {
            std::cerr << "usage: pelto_artwork [folder] [--sheet file.png]\n";
            return 2;
        }
    }
    if (!folder.isDirectory())
    {
        std::cerr << "No such folder: " << folder.getFullPathName() << "\n";
        return 1;
    }

    auto typeface =
        juce::Typeface::createSystemTypefaceFor (BinaryData::neuropol_x_free_ttf, BinaryData::neuropol_x_free_ttfSize);
    if (typeface == nullptr)
    {
        std::cerr << "The embedded display font could not be read\n";
        return 1;
    }

    const PeltoArtwork artwork (typeface);
    const auto pictures = artwork.drawAll();
    // The sheet is drawn from pictures alone; the desktop icons are only written to disk.
    auto written = pictures;
    for (auto& icon : artwork.drawDesktopIcons())
        written.push_back (std::move (icon));

    int failures = 0;
    for (const auto& picture : written)
    {
        const auto file = folder.getChildFile (picture.fileName);
        // Creates subfolders such as icons/ named in the desktop icon file names.
        file.getParentDirectory().createDirectory();
        if (!writePng (picture.image, file) || !readsBackAs (file, picture.image))
        {
            std::cerr << "Could not write " << file.getFullPathName() << "\n";
            ++failures;
            continue;
        }
        std::cout << picture.fileName << "  " << picture.image.getWidth() << "x" << picture.image.getHeight() << "  "
                  << file.getSize() << " bytes\n";
    }

    if (sheetFile != juce::File())
    {
        // ContactSheet holds a reference to pictures, which lives until main returns.
        const auto sheet = ContactSheet (pictures, juce::Font (typeface)).draw();
        if (!writePng (sheet, sheetFile))
        {
            std::cerr << "Could not write " << sheetFile.getFullPathName() << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
