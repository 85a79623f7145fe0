#pragma once

#include <juce_core/juce_core.h>

// The web addresses the program talks to. Each has a compiled-in https default
// that an environment variable overrides (tests, mirrors, self-hosting).
namespace Endpoints
{
// Base folder of the firmware server; holds "Synth/VERSION" and the firmware files.
juce::String firmwareBaseUrl(); // PELTO_FIRMWARE_URL
// Download folder of the application; ends in "windowsPeltoApp/".
juce::String appVersionBaseUrl(); // PELTO_APP_VERSION_URL
// The page a user is sent to for a new version of the application.
juce::String downloadPageUrl(); // PELTO_DOWNLOAD_PAGE_URL
// Where "Email this" sends the console log.
juce::String supportEmail(); // PELTO_SUPPORT_EMAIL
} // namespace Endpoints
