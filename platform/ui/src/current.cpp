// The process-wide back end. It lives in the shared library so that a program
// and every library it loads see the same one.
#include <mutex>

#include "selvane/ui/headless.h"
#include "selvane/ui/ui.h"
#include "src/current_internal.h"

namespace selvane::ui {
namespace {

std::mutex& currentMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Ui>& currentSlot() {
    static std::shared_ptr<Ui> slot;
    return slot;
}

}  // namespace

Ui& current() {
    std::lock_guard lock(currentMutex());
    auto& slot = currentSlot();
    // Nothing installed: a headless back end that expects nothing, so any UI
    // shown by accident fails loudly instead of blocking on an invisible window.
    if (!slot) slot = std::make_shared<HeadlessUi>();
    return *slot;
}

void setCurrent(std::shared_ptr<Ui> ui) {
    std::lock_guard lock(currentMutex());
    currentSlot() = std::move(ui);
}

std::shared_ptr<Ui> exchangeCurrent(std::shared_ptr<Ui> ui) {
    std::lock_guard lock(currentMutex());
    std::shared_ptr<Ui> previous = std::move(currentSlot());
    currentSlot() = std::move(ui);
    return previous;
}

}  // namespace selvane::ui
