// A dialog that shows one of each control kind and exercises the services
// (boxes, a nested dialog, file and folder choices, progress).
#pragma once

#include "selvane/ui/ui.h"

namespace selvane::ui::gallery {

enum GalleryId : int {
    kName = 1001, kPassword, kNotes, kFolderField,
    kMail = 1010, kCourier, kPickUp, kSave, kLocation,
    kInputs = 1020, kPeople, kChecklist, kProgress, kStatus, kFrame,
    kMessage = 1030, kDetails, kAddFiles, kFolder, kStep,
    kAbout = 1100,
};

class GalleryDialog : public Dialog {
public:
    DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int id, Event event, int param) override;
    bool onClose(CloseReason reason) override;
    void onHelp() override;
    void onSystemMenu(int itemId) override;

private:
    void status(const std::string& text);
    bool descending_ = false;
};

// A small dialog opened from the gallery, to show nesting.
class DetailsDialog : public Dialog {
public:
    DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int id, Event event, int param) override;
    std::string remark;
};

}  // namespace selvane::ui::gallery
