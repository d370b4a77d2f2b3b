#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace nodewharf
{
/** Deletes an object of a hosted plug-in's code on the message thread: in place there, when no message
    manager exists or when posting fails; from any other thread the deletion is posted. The format managers
    and timers of hosted plug-ins are only ever deleted this way, their instances through
    `PluginInstanceDeleter`. */
template <typename Object>
struct MessageThreadDeleter
{
    void operator() (Object* object) const
    {
        if (object == nullptr)
            return;
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        if (manager != nullptr && ! manager->isThisTheMessageThread()
            && juce::MessageManager::callAsync ([object] { delete object; }))
            return;
        delete object;
    }
};

/** A new object owned by a shared pointer whose deleter is the message-thread deleter. */
template <typename Object, typename... Arguments>
std::shared_ptr<Object> makeMessageThreadShared (Arguments&&... arguments)
{
    return std::shared_ptr<Object> (new Object (std::forward<Arguments> (arguments)...),
                                    MessageThreadDeleter<Object> {});
}
} // namespace nodewharf
