#pragma once
// Start-up of the program: the built-in database and its administrator.

namespace Startup {
// Opens the built-in database (creating it on first start) and makes sure the
// built-in administrator exists, asking for its password on first start
// unless the installation settings carry one. False when the program must end.
bool prepareDatabase();
// Connects the main window to the services it calls (the exit backup).
void connectServices();
}
