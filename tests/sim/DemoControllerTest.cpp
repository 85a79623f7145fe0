#include "ProgramSide.h"

#include "sim/DemoController.h"

#include <gtest/gtest.h>

// The demo controller is an input port only (nothing to answer a handshake
// with, so never a synth); its knobs send their Control Changes on channel 1,
// held to 0..127, and its encoder one binary-offset step per click.
TEST (DemoController, SendsItsKnobsAndEncoderStepsOnAnInputOnlyPortUntilItGoes)
{
    VirtualMidiPorts ports;
    {
        DemoController controller (ports);
        EXPECT_TRUE (controller.isPlugged());
        EXPECT_TRUE (ports.getInputNames().contains (DemoController::portName));
        EXPECT_FALSE (ports.getOutputNames().contains (DemoController::portName));

        ProgramSide program (ports, DemoController::portName, {});
        EXPECT_TRUE (controller.turn (0, 64));
        EXPECT_TRUE (controller.turn (2, 300));
        EXPECT_FALSE (controller.turn (DemoController::encoderKnob, 10)) << "the encoder has no position";
        EXPECT_FALSE (controller.turn (DemoController::knobCount, 10));
        EXPECT_TRUE (controller.step (2));
        EXPECT_TRUE (controller.step (-1));
        EXPECT_FALSE (controller.step (0));
        EXPECT_EQ (controller.getKnobValue (2), 127);

        const struct
        {
            int controller, value;
        } expected[] { { 21, 64 }, { 23, 127 }, { 24, 65 }, { 24, 65 }, { 24, 63 } };
        ASSERT_TRUE (program.waitForCount (std::size (expected)));
        const auto received = program.received();
        ASSERT_EQ (received.size(), std::size (expected));
        for (size_t i = 0; i < received.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_TRUE (received[i].isController());
            EXPECT_EQ (received[i].getChannel(), 1);
            EXPECT_EQ (received[i].getControllerNumber(), expected[i].controller);
            EXPECT_EQ (received[i].getControllerValue(), expected[i].value);
        }
    }
    EXPECT_FALSE (ports.getInputNames().contains (DemoController::portName)) << "unplugged when it goes";
}
