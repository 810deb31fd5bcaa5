/*
 * Keeps a call count for each (kind, method) pair and a list of planned outcomes for each pair. An
 * outcome is either a failing HRESULT or an action, and checkKinds consults the lists on every
 * call the host's objects make. Plans count only the calls made after they were added. clear
 * resets counts, plans and the injected tally together.
 */
#include "selvane/outlook/host/failures.h"

namespace selvane::outlook::host {

void FailureTable::fail(const std::string& kind, const std::string& method, unsigned nth, HRESULT result) {
    const Key key{kind, method};
    // fromCall holds the count at planning time. With 3 calls already made, nth 2 fires on the 5th
    // call, because 5 − 3 = 2.
    plans_[key].push_back(Plan{nth, counts_[key], result});
}

void FailureTable::onCall(const std::string& kind, const std::string& method, unsigned nth,
                          std::function<void()> action) {
    const Key key{kind, method};
    plans_[key].push_back(Plan{nth, counts_[key], S_OK, std::move(action)});
}

void FailureTable::clear() {
    counts_.clear();
    plans_.clear();
    injected_ = 0;
}

HRESULT FailureTable::checkKinds(const std::vector<std::string>& kinds, const std::string& method) {
    HRESULT answer = S_OK;
    std::vector<std::function<void()>> actions;
    for (const std::string& kind : kinds) {
        const Key key{kind, method};
        const unsigned count = ++counts_[key];
        auto found = plans_.find(key);
        // Every kind's counter still rises after an answer is found, so per-kind call numbers stay
        // accurate.
        if (found == plans_.end() || answer != S_OK) continue;
        for (const Plan& plan : found->second) {
            // nth 0 matches every call. The first non-action plan that matches decides the result
            // for this call.
            if (plan.nth != 0 && count - plan.fromCall != plan.nth) continue;
            if (plan.action) {
                actions.push_back(plan.action);
                continue;
            }
            answer = plan.result;
            break;
        }
    }
    if (answer != S_OK || !actions.empty()) ++injected_;
    // Every kind is counted before an action runs, since it may throw.
    for (const auto& action : actions) action();
    return answer;
}

// find is used so that querying an unseen pair returns 0 without adding an entry.
unsigned FailureTable::calls(const std::string& kind, const std::string& method) const {
    auto found = counts_.find(Key{kind, method});
    return found == counts_.end() ? 0 : found->second;
}

}  // namespace selvane::outlook::host
