// "Selvane - Password Protected Email": asks for the password of an
// encrypted message or file.
#pragma once

#include <string>

#include "selvane/ui/ui.h"

namespace selvane::mailward {

struct DecryptPasswordRecord {
    static constexpr int kBlankEntry = -2;

    DecryptPasswordRecord() = default;
    DecryptPasswordRecord(const DecryptPasswordRecord&) = delete;
    DecryptPasswordRecord& operator=(const DecryptPasswordRecord&) = delete;
    ~DecryptPasswordRecord();  // wipes the password

    std::string password;
    int accepted = 0;
    int status = 0;       // 0, or kBlankEntry after OK on an empty field
    std::string prompt;   // replaces the default prompt line when not empty
};

// Overwrites the text's characters before it is released.
void WipeText(std::string& text);

class DecryptPasswordDialog : public ui::Dialog {
public:
    enum ControlId : int { kPrompt = 1001, kPassword };
    static constexpr int kPasswordLimit = 16;

    explicit DecryptPasswordDialog(DecryptPasswordRecord* record) : record_(record) {}

    int DoModal(ui::Window* owner = nullptr) { return ui::current().runModal(*this, owner); }

    ui::DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int controlId, ui::Event event, int param) override;
    bool onClose(ui::CloseReason reason) override;

private:
    void accept();

    DecryptPasswordRecord* record_;
};

}  // namespace selvane::mailward
