#include "app/OnScreenFixture.h"

#include "support/XdoTool.h"

namespace
{
// Windows opened under Xvfb need no application object; without this, JUCE's
// X error handler would look for one and end the program. Every test of this
// program that opens a window relies on it.
const bool noApplication = []
{
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    return true;
}();
} // namespace

OnScreenFixture::~OnScreenFixture()
{
    if (content != nullptr && content->isOnDesktop())
        content->removeFromDesktop();
}

bool OnScreenFixture::showWithSynth()
{
    content->setBounds (20, 20, 1092, 780);
    content->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    content->setVisible (true);
    content->toFront (true);
    addSynth (1);
    return tickUntilIdentified (1);
}

juce::String OnScreenFixture::windowId() const
{
    return juce::String ((juce::pointer_sized_int)content->getPeer()->getNativeHandle());
}

bool OnScreenFixture::wanted (const char* variable)
{
    return juce::SystemStats::getEnvironmentVariable (variable, {}).isNotEmpty();
}

bool OnScreenFixture::pressUntil (const juce::String& key, const std::function<bool()>& done)
{
    testing_support::xdotool ({ "key", key });
    if (testing_support::pumpUntil (done, 2000))
        return true;
    testing_support::xdotool ({ "key", key });
    return testing_support::pumpUntil (done, 5000);
}
