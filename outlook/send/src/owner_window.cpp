/*
 * Wraps a native window handle as a ui::Window, so message boxes can use it as their owner. The
 * wrapper is built from a dialog with no controls whose caption copies the native window's text. A
 * null handle builds nothing, and get() then returns nullptr.
 */
#include <cstdlib>

#include "selvane/mailward/send_state.h"
#include "selvane/outlook/win.h"
#include "src/model_window.h"

namespace selvane::mailsend {

namespace {

// A window without controls: only its caption is ever read.
class CaptionOnly final : public ui::Dialog {
public:
    explicit CaptionOnly(std::string caption) : caption_(std::move(caption)) {}
    ui::DialogTemplate dialogTemplate() const override { return {caption_, 0, 0, {}, {}}; }

private:
    std::string caption_;
};

std::string CaptionOf(HWND window) {
    char text[256] = {};
    // Captions longer than 255 characters are cut short.
    GetWindowTextA(window, text, static_cast<int>(sizeof text));
    return text;
}

}  // namespace

struct OwnerWindow::Impl {
    // dialog is declared before window, so it exists when window is built from it.
    explicit Impl(const std::string& caption) : dialog(caption), window(dialog, dialog.dialogTemplate()) {}
    CaptionOnly dialog;
    ui::ModelWindow window;
};

OwnerWindow::OwnerWindow(HWND window) : handle_(window) {
    if (window != nullptr) impl_ = std::make_unique<Impl>(CaptionOf(window));
}

OwnerWindow::~OwnerWindow() = default;

ui::Window* OwnerWindow::get() const { return impl_ ? &impl_->window : nullptr; }

}  // namespace selvane::mailsend
