#pragma once

namespace Screens {

// Fills the table with every screen the program has; called once at start-up (and by tests).
void registerAll();

} // namespace Screens
