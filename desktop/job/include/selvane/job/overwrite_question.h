// The question asked before an existing container is replaced, and the answer
// that carries over to the next existing container of the job.
#pragma once

#include <string>

#include "selvane/ui/ui.h"

namespace selvane::job {

enum class OverwriteAnswer {
    Ask,       // start of a job: ask at the next existing container
    YesToAll,  // replace this and later ones without asking
    Yes,       // replace this one; ask again next time
    No,        // keep this one; ask again next time
    NoToAll,   // keep this and later ones without asking
    Cancel,    // keep this one and stop the run
};

// Whether an existing container is to be asked about under this answer.
bool AsksAgain(OverwriteAnswer answer);
// Whether the existing container stays as it is under this answer.
bool KeepsExisting(OverwriteAnswer answer);

class CDlgFileExistWarning : public ui::Dialog {
public:
    static constexpr std::string_view kCaption = "Selvane";
    enum ControlId : int {
        kMessage = 1601,
        kYesToAll,
        kYes,
        kNoToAll,
        kNo,
        kCancel,
    };

    explicit CDlgFileExistWarning(std::string message) : message_(std::move(message)) {}

    ui::DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int controlId, ui::Event event, int param) override;
    // Escape and the close box mean Cancel.
    bool onClose(ui::CloseReason reason) override;

    const std::string& message() const { return message_; }
    OverwriteAnswer answer() const { return answer_; }

private:
    std::string message_;
    OverwriteAnswer answer_ = OverwriteAnswer::Cancel;
};

// The question's text for an existing container.
std::string OverwriteQuestionText(const std::string& containerPath);

// Asks about one existing container; returns the button pressed.
OverwriteAnswer AskOverwrite(const std::string& containerPath, ui::Window* owner);

}  // namespace selvane::job
