#pragma once

#include "device/BankReceiver.h"

// What the PRESET page's bank receive needs of the device link: while a
// receiver is set for a synth, its patch dumps and names go to the receiver
// and leave its sound alone. A receiver ends by itself when the synth's record goes.
class BankReceiveControl
{
public:
    virtual ~BankReceiveControl() = default;

    // nullptr ends the receive.
    virtual void setBankReceiver (int deviceIndex, BankReceiver* receiver) = 0;
    virtual BankReceiver* getBankReceiver (int deviceIndex) const = 0;

    // Whether a record answers to that index now.
    virtual bool hasDevice (int deviceIndex) const = 0;
};
