#pragma once

#include "widgets/Application.h"

#include <QObject>
#include <utility>

// Connects a signal to an action whose database errors are caught at the action itself: the open
// transaction rolls back, the error report shows, and when another station held the database too
// long "try again" runs the whole action again, which a retry at the event dispatch cannot.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
QMetaObject::Connection guardedConnect(Sender *sender, Signal signal, Receiver *receiver, Slot slot)
{
    return QObject::connect(sender, signal, receiver, [receiver, slot](auto &&...args) {
        Application::guarded([&] {
            if constexpr (std::is_member_function_pointer_v<Slot>)
                (receiver->*slot)(args...);
            else
                slot(args...);
        });
    });
}
