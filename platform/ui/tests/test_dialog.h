// A dialog for tests: its template and handlers are set per test, and it
// records every event it receives.
#pragma once

#include <functional>
#include <tuple>
#include <vector>

#include "selvane/ui/ui.h"

namespace selvane::ui::testing {

// One onCommand call as received. The defaulted == lets tests compare recorded events directly or
// with matchers.
struct Received {
    int id;
    Event event;
    int param;
    bool operator==(const Received&) const = default;
};

// Every handler is optional, so a bare TestDialog ignores commands and accepts every close
// request.
class TestDialog : public Dialog {
public:
    DialogTemplate layout;
    std::function<void(Window&)> init;
    std::function<void(TestDialog&, int, Event, int)> command;
    std::function<bool(CloseReason)> close;
    std::vector<Received> events;
    std::vector<CloseReason> closes;
    std::vector<int> systemMenu;
    int helps = 0;
    bool destroyed = false;

    // The size is fixed at 200 by 120; only the caption and the controls vary per test.
    explicit TestDialog(std::string caption, std::vector<ControlSpec> controls = {}) {
        layout.caption = std::move(caption);
        layout.width = 200;
        layout.height = 120;
        layout.controls = std::move(controls);
    }

    // Returns layout by value, so a test can still change layout up to the point where the dialog
    // is run.
    DialogTemplate dialogTemplate() const override { return layout; }
    void onInit() override {
        if (init) init(window());
    }
    void onCommand(int id, Event event, int param) override {
        events.push_back({id, event, param});
        // The event is recorded before the handler runs, so a handler already sees its own event
        // in events.
        if (command) command(*this, id, event, param);
    }
    bool onClose(CloseReason reason) override {
        closes.push_back(reason);
        // Without a close handler, every close request is accepted.
        return close ? close(reason) : true;
    }
    void onHelp() override { ++helps; }
    void onSystemMenu(int itemId) override { systemMenu.push_back(itemId); }
    void onDestroy() override { destroyed = true; }
};

}  // namespace selvane::ui::testing
