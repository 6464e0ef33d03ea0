#pragma once

namespace app {

// SIGINT and SIGTERM ask the game to quit the way a player does: the handler only sets a flag,
// which the frame loop reads and answers with the quit notification (so the game saves).
void InstallQuitSignals();
bool QuitSignalled();

}  // namespace app
