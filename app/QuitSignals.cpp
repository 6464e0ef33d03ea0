/*
 * Latches SIGINT or SIGTERM in a flag that nothing here clears.
 */
#include "app/QuitSignals.h"

#include <csignal>

namespace app {

namespace {

// A volatile sig_atomic_t may be written by a handler that interrupts its reader.
volatile std::sig_atomic_t g_quitSignalled = 0;

extern "C" void OnQuitSignal(int /*signal*/) {
    g_quitSignalled = 1;
}

}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalled() {
    return g_quitSignalled != 0;
}

}  // namespace app
