/*
 * Reads each endpoint from its environment variable, trimmed of whitespace. It falls back to the
 * compiled default when the variable is unset or blank. The two base folders always get a trailing
 * slash, so a file name can be appended directly.
 */
#include "common/Endpoints.h"

namespace
{
juce::String fromEnvironment (const char* name, const char* fallback)
{
    // A value of only whitespace trims to empty and so counts as unset.
    const auto value = juce::SystemStats::getEnvironmentVariable (name, {}).trim();
    return value.isNotEmpty() ? value : juce::String (fallback);
}

// An override given without the final slash gets one, so a name appended to it stays inside that
// folder.
juce::String withTrailingSlash (juce::String url) { return url.endsWithChar ('/') ? url : url + "/"; }
} // namespace

namespace Endpoints
{
juce::String firmwareBaseUrl()
{
    return withTrailingSlash (fromEnvironment ("PELTO_FIRMWARE_URL", "https://updates.peltosynth.com/firmware/"));
}

juce::String appVersionBaseUrl()
{
    return withTrailingSlash (
        fromEnvironment ("PELTO_APP_VERSION_URL", "https://updates.peltosynth.com/windowsPeltoApp/"));
}

juce::String downloadPageUrl()
{
    return fromEnvironment ("PELTO_DOWNLOAD_PAGE_URL", "https://www.peltosynth.com/downloads#peltoapp");
}

juce::String supportEmail() { return fromEnvironment ("PELTO_SUPPORT_EMAIL", "support@peltosynth.com"); }
} // namespace Endpoints
