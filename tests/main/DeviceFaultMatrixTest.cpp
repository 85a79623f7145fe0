// A synth that goes away or misbehaves while the program talks to it: each case
// ends with a log line, loses nothing of the other synths, and leaves the
// program usable. (The firmware transfer's unplug is in tests/update.)
#include "main/ContentTestSupport.h"

#include "device/PeltoProtocol.h"

using namespace content_test;

namespace
{
struct DeviceFaults : ContentFixture
{
    // The remaining synth still answers both ways through its tab.
    void expectUsable (PeltoSynthSimulator& synth, int deviceIndex, int value)
    {
        synth.turnKnob (34, value);
        settle();
        auto* tab = content->findTabForDevice (deviceIndex);
        ASSERT_NE (tab, nullptr);
        EXPECT_EQ (tab->getModel().get (34), value);

        content->getManager().sendToDevice (deviceIndex, PeltoProtocol::controlChange (16, value / 2));
        settle();
        EXPECT_EQ (synth.getControllerValue (16), value / 2);
    }

    int countTimesAsked (const PeltoSynthSimulator& synth)
    {
        const auto request = PeltoProtocol::handshakeRequest();
        int n = 0;
        for (const auto& m : synth.getReceived())
            if (m.getRawDataSize() == request.getRawDataSize() &&
                memcmp (m.getRawData(), request.getRawData(), (size_t)m.getRawDataSize()) == 0)
                ++n;
        return n;
    }
};
} // namespace

TEST_F (DeviceFaults, ASynthUnpluggedDuringItsIdentificationGoesAndTheOtherStaysUsable)
{
    auto& steady = addSynth (1);
    auto& leaving = addSynth (2);
    PeltoSynthSimulator::Misbehaviour faults;
    faults.disappearAfterMessages = 1; // answers the handshake, vanishes on the data request
    leaving.setMisbehaviour (faults);

    content->getManager().timerCallback();
    settle();
    ASSERT_FALSE (leaving.isPlugged());

    ASSERT_TRUE (tickUntilIdentified (1)) << consoleText();
    EXPECT_TRUE (consoleText().contains ("Pelto Synth In 2+Pelto Synth Out 2 Was unplugged"));
    EXPECT_EQ (content->getNumTabs(), 1);
    EXPECT_EQ (content->getManager().getDevice (0)->inputName, "Pelto Synth In 1");
    expectUsable (steady, 0, 90);

    // Plugged in again and well-behaved, it gets its tab back.
    leaving.setMisbehaviour ({});
    leaving.plugIn();
    ASSERT_TRUE (tickUntilIdentified (2)) << consoleText();
    expectUsable (steady, 0, 40);
    expectUsable (leaving, 1, 60);
}

TEST_F (DeviceFaults, ASilentSynthIsAskedOnceAndNeverGetsATab)
{
    auto& silent = addSynth (1);
    auto& normal = addSynth (2);
    PeltoSynthSimulator::Misbehaviour faults;
    faults.silent = true;
    silent.setMisbehaviour (faults);

    ASSERT_TRUE (tickUntilIdentified (1));
    for (int i = 0; i < 12; ++i)
    {
        content->getManager().timerCallback();
        settle();
    }

    EXPECT_EQ (content->getNumTabs(), 1);
    EXPECT_TRUE (content->getManager().getDevice (0)->foreign) << "never answered: nothing more is expected of it";
    EXPECT_EQ (countTimesAsked (silent), 1);
    EXPECT_TRUE (consoleText().contains ("Sending Pelto Handshake to: 0 - Pelto Synth Out 1"));
    expectUsable (normal, 1, 33);
}

TEST_F (DeviceFaults, ASynthThatSendsGarbageIsStillIdentifiedAndNothingOfItIsTaken)
{
    auto& noisy = addSynth (1);
    PeltoSynthSimulator::Misbehaviour faults;
    faults.garbage = true;
    noisy.setMisbehaviour (faults);

    ASSERT_TRUE (tickUntilIdentified (1)) << consoleText();
    EXPECT_TRUE (consoleText().contains ("Ignored a patch dump without a patch number from device 0"));

    const auto* state = content->getManager().getDeviceState (0);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (tab (0).getModel().getPatch(), noisy.getSound());
    EXPECT_EQ (state->patchNumber, noisy.getPatchNumber());
    expectUsable (noisy, 0, 21);
}
