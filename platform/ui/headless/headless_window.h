// The headless window and the driver that acts in it for a test or script.
#pragma once

#include "selvane/ui/headless.h"
#include "src/model_window.h"

namespace selvane::ui {

class HeadlessWindow final : public ModelWindow {
public:
    using ModelWindow::ModelWindow;
};

// Acts on a model window through the user's actions (both back ends' scripted
// runs use it).
class ModelDriver : public DialogDriver {
public:
    explicit ModelDriver(ModelWindow& window) : window_(window) {}
    Window& window() override { return window_; }
    void type(int id, std::string_view text) override;
    void click(int id) override;
    void choose(int id, int index) override;
    void choose(int id, std::string_view itemText) override;
    void selectRows(int id, const std::vector<int>& rows) override;
    void doubleClick(int id, int row) override;
    void clickHeader(int id, int column) override;
    void toggleItem(int id, int index) override;
    void pressEscape() override;
    void pressCloseBox() override;
    void pressF1() override;
    void chooseSystemMenu(int itemId) override;
    bool ended() const override { return window_.ended(); }
    int result() const override { return window_.result(); }
    const DialogTemplate& dialogTemplate() const override { return window_.dialogTemplate(); }

private:
    ModelWindow& window_;
};

// Detaches the dialog from its window however the run ends.
class Attachment {
public:
    explicit Attachment(ModelWindow& window) : window_(window) {}
    ~Attachment() { window_.detach(); }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

private:
    ModelWindow& window_;
};

}  // namespace selvane::ui
