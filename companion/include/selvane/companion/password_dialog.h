// Asks for the password of a document that has one.
#pragma once

#include <string>

#include "selvane/ui/ui.h"

namespace selvane::companion {

class CPasswordDialog : public ui::Dialog {
public:
    enum ControlId : int { kPassword = 1201 };
    static constexpr int kPasswordLimit = 16;

    ~CPasswordDialog() override;

    ui::DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int controlId, ui::Event event, int param) override;

    // The text entered before OK, trimmed of surrounding blanks.
    const std::string& password() const { return password_; }
    // Overwrites the entered text in memory.
    void wipe();

private:
    std::string password_;
};

}  // namespace selvane::companion
