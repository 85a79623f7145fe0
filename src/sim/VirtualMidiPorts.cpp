/*
 * Simulates MIDI devices inside the process. Each plug adds a device with an input name, an output
 * name or both, listed to the program under an identifier built from its client number. What the
 * program sends to an output goes straight to the plug's Receiver on the sender's thread. What a
 * plug sends to the program is queued once per open input of that plug and handed, in order, by
 * one delivery thread to each input's callback. A recursive clientLock is held around every
 * callback and every port open and close, so closing a port waits out a callback in progress.
 */
#include "sim/VirtualMidiPorts.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// One open program-side input.
struct InputLink final
{
    // Shared by the port and by queued deliveries, so a delivery queued before the port closed
    // still finds a valid link and can check open.
    InputLink (MidiInputPort& p, MidiPortCallback& c)
        : port (p)
        , callback (c)
    {
    }

    MidiInputPort& port;
    MidiPortCallback& callback;
    // Atomic because start and stop take no lock; messages arriving before start() are dropped,
    // not held.
    std::atomic<bool> started { false };
    bool open = true; // guarded by the client lock
};

// An empty name means the plug has no port of that kind: none is listed or can be opened, and
// sendToProgram refuses a plug without an input.
struct PlugState final
{
    VirtualMidiPorts::PlugId id = 0;
    juce::String inputName, outputName;
    int client = 0;

    // Both ports of a plug share one identifier (client 5 gives "5-0"); lookups tell them apart by
    // kind.
    juce::String identifier() const { return juce::String (client) + "-0"; }
    // Read without a lock by output ports, so a send after an unplug returns before touching
    // receiverMutex.
    std::atomic<bool> plugged { true };

    std::mutex receiverMutex;
    VirtualMidiPorts::Receiver receiver; // guarded by receiverMutex

    // One link per opened input; sendToProgram queues a copy of the message for each.
    std::vector<std::shared_ptr<InputLink>> inputs; // guarded by the core mutex
};

struct Delivery final
{
    std::shared_ptr<InputLink> link;
    juce::MidiMessage message;
};
} // namespace

struct VirtualMidiPorts::Core final
{
    // Lock order: clientLock, then receiverMutex of a plug, then mutex.
    std::recursive_mutex clientLock; // held around each callback and each port open/close
    std::mutex mutex;                // everything below
    std::condition_variable wake, idle;
    std::vector<std::shared_ptr<PlugState>> plugs; // plugged devices, in plug order
    std::deque<Delivery> queue;
    bool delivering = false;
    bool stopping = false;
    PlugId nextId = 1;
    int nextClient = VirtualMidiPorts::firstClient;
    std::thread thread;

    // Holds the mutex only while popping; delivering stays true from the pop to the end of the
    // callback, so waitUntilDelivered never sees idle while a message is still on its way.
    void run()
    {
        std::unique_lock<std::mutex> lock (mutex);
        for (;;)
        {
            wake.wait (lock, [this] { return stopping || !queue.empty(); });
            if (stopping)
                break;

            auto delivery = std::move (queue.front());
            queue.pop_front();
            delivering = true;
            lock.unlock();

            {
                const std::lock_guard<std::recursive_mutex> callbackLock (clientLock);
                // A port closed or stopped after its message was queued drops it here; checking
                // under clientLock means a port's destructor cannot run in between.
                if (delivery.link->open && delivery.link->started)
                {
                    // The timestamp is taken at delivery, in seconds, not when the message was
                    // queued.
                    delivery.message.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
                    delivery.link->callback.portMessageReceived (delivery.link->port, delivery.message);
                }
            }

            lock.lock();
            delivering = false;
            if (queue.empty())
                idle.notify_all();
        }
        // Lets waiters in waitUntilDelivered return at once instead of sleeping until their
        // timeout.
        delivering = false;
        idle.notify_all();
    }

    // Linear search; callers hold the mutex.
    std::shared_ptr<PlugState> find (PlugId id) const
    {
        for (auto& p : plugs)
            if (p->id == id)
                return p;
        return {};
    }

    // The plug whose port of one kind has that identifier.
    std::shared_ptr<PlugState> withIdentifier (const juce::String& identifier, bool inputs) const
    {
        for (auto& p : plugs)
            if ((inputs ? p->inputName : p->outputName).isNotEmpty() && p->identifier() == identifier)
                return p;
        return {};
    }

    // Ports come out in plug order, skipping plugs whose name for this kind is empty.
    juce::Array<MidiPortInfo> list (bool inputs)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        juce::Array<MidiPortInfo> result;
        for (auto& p : plugs)
        {
            const auto& name = inputs ? p->inputName : p->outputName;
            if (name.isNotEmpty())
                result.add ({ name, p->identifier(), juce::String (p->client) });
        }
        return result;
    }

    // Clears plugged first so new sends return early, then drops the receiver under its mutex,
    // which waits for a send already inside the receiver to return.
    static void disconnect (PlugState& plug)
    {
        plug.plugged = false;
        const std::lock_guard<std::mutex> lock (plug.receiverMutex);
        plug.receiver = nullptr;
    }
};

namespace
{
class VirtualInputPort final : public MidiInputPort
{
public:
    VirtualInputPort (std::shared_ptr<VirtualMidiPorts::Core> c, std::shared_ptr<PlugState> p,
                      MidiPortCallback& callback)
        : core (std::move (c))
        , plug (std::move (p))
        , name (plug->inputName)
        , link (std::make_shared<InputLink> (*this, callback))
    {
    }

    // Takes clientLock before marking itself closed, so a callback in progress finishes first and
    // none starts afterwards; it then removes its link so later sends queue nothing for it.
    ~VirtualInputPort() override
    {
        const std::lock_guard<std::recursive_mutex> callbackLock (core->clientLock);
        link->open = false;
        const std::lock_guard<std::mutex> lock (core->mutex);
        auto& inputs = plug->inputs;
        inputs.erase (std::remove (inputs.begin(), inputs.end(), link), inputs.end());
    }

    juce::String getName() const override { return name; }
    void start() override { link->started = true; }
    void stop() override { link->started = false; }

    const std::shared_ptr<InputLink>& getLink() const { return link; }

private:
    std::shared_ptr<VirtualMidiPorts::Core> core;
    std::shared_ptr<PlugState> plug;
    juce::String name;
    std::shared_ptr<InputLink> link;
};

class VirtualOutputPort final : public MidiOutputPort
{
public:
    VirtualOutputPort (std::shared_ptr<VirtualMidiPorts::Core> c, std::shared_ptr<PlugState> p)
        : core (std::move (c))
        , plug (std::move (p))
    {
    }

    // Taking and releasing clientLock makes destruction wait for any callback in progress.
    ~VirtualOutputPort() override { const std::lock_guard<std::recursive_mutex> callbackLock (core->clientLock); }

    juce::String getName() const override { return plug->outputName; }

    // Holding receiverMutex during the call means an unplug waits until this send has returned.
    void sendMessageNow (const juce::MidiMessage& message) override
    {
        if (!plug->plugged)
            return;
        const std::lock_guard<std::mutex> lock (plug->receiverMutex);
        if (plug->receiver)
            plug->receiver (message);
    }

private:
    std::shared_ptr<VirtualMidiPorts::Core> core;
    std::shared_ptr<PlugState> plug;
};
} // namespace

VirtualMidiPorts::VirtualMidiPorts()
    : core (std::make_shared<Core>())
{
    // The delivery thread runs from construction until the destructor sets stopping.
    core->thread = std::thread ([c = core.get()] { c->run(); });
}

// Queued deliveries are dropped, and the plugs are taken out under the lock but disconnected only
// after the thread has stopped.
VirtualMidiPorts::~VirtualMidiPorts()
{
    std::vector<std::shared_ptr<PlugState>> plugs;
    {
        const std::lock_guard<std::mutex> lock (core->mutex);
        core->stopping = true;
        core->queue.clear();
        plugs.swap (core->plugs);
    }
    core->wake.notify_all();

    // Destroyed from inside a callback: the thread cannot wait for itself.
    if (core->thread.get_id() == std::this_thread::get_id())
        core->thread.detach();
    else
        core->thread.join();

    for (auto& p : plugs)
        Core::disconnect (*p);
}

// Ids and client numbers advance even while stopping, when the plug is not added; the id returned
// then matches no plug, so isPlugged is false and sends fail.
VirtualMidiPorts::PlugId VirtualMidiPorts::plug (const juce::String& inputName, const juce::String& outputName,
                                                 Receiver receiver)
{
    auto state = std::make_shared<PlugState>();
    state->inputName = inputName;
    state->outputName = outputName;
    state->receiver = std::move (receiver);

    const std::lock_guard<std::mutex> lock (core->mutex);
    state->id = core->nextId++;
    state->client = core->nextClient++;
    if (!core->stopping)
        core->plugs.push_back (state);
    return state->id;
}

// An unknown or already unplugged id does nothing; open ports stay open but receive nothing more.
void VirtualMidiPorts::unplug (PlugId id)
{
    std::shared_ptr<PlugState> state;
    {
        const std::lock_guard<std::mutex> lock (core->mutex);
        state = core->find (id);
        if (state == nullptr)
            return;
        auto& plugs = core->plugs;
        plugs.erase (std::remove (plugs.begin(), plugs.end(), state), plugs.end());
    }
    Core::disconnect (*state);
}

bool VirtualMidiPorts::isPlugged (PlugId id) const
{
    const std::lock_guard<std::mutex> lock (core->mutex);
    return core->find (id) != nullptr;
}

// Returns true even when no input is open and nothing is queued; false only for an unknown id, a
// plug without an input, or while stopping.
bool VirtualMidiPorts::sendToProgram (PlugId id, const juce::MidiMessage& message)
{
    {
        const std::lock_guard<std::mutex> lock (core->mutex);
        auto state = core->find (id);
        if (state == nullptr || state->inputName.isEmpty() || core->stopping)
            return false;
        for (auto& link : state->inputs)
            core->queue.push_back ({ link, message });
    }
    core->wake.notify_all();
    return true;
}

// Waits for an empty queue with no callback running; false on timeout.
bool VirtualMidiPorts::waitUntilDelivered (int timeoutMs)
{
    std::unique_lock<std::mutex> lock (core->mutex);
    return core->idle.wait_for (lock, std::chrono::milliseconds (timeoutMs),
                                [this] { return core->queue.empty() && !core->delivering; });
}

juce::Array<MidiPortInfo> VirtualMidiPorts::getInputs() { return core->list (true); }
juce::Array<MidiPortInfo> VirtualMidiPorts::getOutputs() { return core->list (false); }

// The link is registered before the port is returned, so messages sent at once are queued for it
// but dropped until start().
std::unique_ptr<MidiInputPort> VirtualMidiPorts::openInput (const juce::String& identifier, MidiPortCallback& callback)
{
    const std::lock_guard<std::recursive_mutex> callbackLock (core->clientLock);
    const std::lock_guard<std::mutex> lock (core->mutex);
    auto state = core->withIdentifier (identifier, true);
    if (state == nullptr)
        return {};

    auto port = std::make_unique<VirtualInputPort> (core, state, callback);
    state->inputs.push_back (port->getLink());
    return port;
}

// An output port registers nothing with the plug; each send looks up the plug's receiver.
std::unique_ptr<MidiOutputPort> VirtualMidiPorts::openOutput (const juce::String& identifier)
{
    const std::lock_guard<std::recursive_mutex> callbackLock (core->clientLock);
    const std::lock_guard<std::mutex> lock (core->mutex);
    auto state = core->withIdentifier (identifier, false);
    if (state == nullptr)
        return {};
    return std::make_unique<VirtualOutputPort> (core, state);
}
