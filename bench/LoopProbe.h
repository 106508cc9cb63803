#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace LoopProbe {

// Runs `action` from the event loop and turns the loop until `done`: the time to the action's return
// (its first screen), to `done`, how long the user's input waited (InputProbe) and the longest
// stand-still of the event loop (a zero-interval timer notes every turn, also inside a nested loop
// that holds input back), as one line of the report.
QString measure(const QString &label, QWidget &window, const std::function<void()> &action,
                const std::function<bool()> &done);

} // namespace LoopProbe
