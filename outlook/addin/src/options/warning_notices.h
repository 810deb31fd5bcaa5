// The two notices with an "always show" box: the Word editor warning and the
// encryption information notice. Each edits one switch of the caller's
// record and stores it when it closes.
#pragma once

#include "selvane/ui/ui.h"

namespace selvane::mailward {

// "Selvane - Microsoft Word Editor Warning".
class WordWarningDialog : public ui::Dialog {
public:
    enum ControlId : int { kAlwaysShow = 1001 };

    explicit WordWarningDialog(int* showWordWarning) : value_(showWordWarning) {}

    // Runs the notice, then stores the switch (ShowWordWarning).
    int DoModal(ui::Window* owner = nullptr);

    ui::DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int controlId, ui::Event event, int param) override;
    bool onClose(ui::CloseReason reason) override;

private:
    void takeCheckBox();

    int* value_;
};

// "Selvane": the message will be encrypted with the default preferences.
class EncryptNoticeDialog : public ui::Dialog {
public:
    enum ControlId : int { kAlwaysShow = 1001 };

    explicit EncryptNoticeDialog(int* showEncryptWarning) : value_(showEncryptWarning) {}

    // Runs the notice, then stores the switch (ShowEncryptWarning).
    int DoModal(ui::Window* owner = nullptr);

    ui::DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int controlId, ui::Event event, int param) override;
    bool onClose(ui::CloseReason reason) override;

private:
    int* value_;
};

}  // namespace selvane::mailward
