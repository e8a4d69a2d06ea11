#include "TerminationSignals.h"

#include <cstdlib>

namespace {

std::function<void()>& AtExitAction() {
    static std::function<void()> action;
    return action;
}

void RunAtExitAction() {
    // Taken out first, so it runs once even if it ends up calling exit() itself.
    const std::function<void()> action = std::move(AtExitAction());
    AtExitAction() = nullptr;
    if (action) {
        action();
    }
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    static const bool registered = std::atexit(&RunAtExitAction) == 0;
    (void)registered;
    active_ = install();
}

TerminationSignals::~TerminationSignals() {
    if (active_) {
        uninstall();
    }
}

void TerminationSignals::SetAtExit(std::function<void()> action) {
    AtExitAction() = std::move(action);
}
