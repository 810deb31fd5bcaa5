// Failures on demand: a table of (object kind, method, nth call) -> HRESULT
// that every object of the in-memory Outlook consults before it acts, so a
// test can make exactly one call of the add-in's fail.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "selvane/mapi/hresult.h"

namespace selvane::outlook::host {

class FailureTable {
public:
    // Makes the nth call (from 1, counted from now) of `method` on objects of
    // `kind` answer `result`; nth 0 makes every call fail. Kinds are the
    // names listed in the README ("Message", "Attach", "Stream", ...), some
    // with a qualified form ("Stream 0x1000001E", "Callback 6") that counts
    // only those objects.
    void fail(const std::string& kind, const std::string& method, unsigned nth, HRESULT result);
    // Runs `action` when the nth call (counted as for fail) reaches the
    // object, before the call acts; the call then goes on as planned
    // otherwise. For faults that are no HRESULT: an action that throws makes
    // the call throw, one that calls mapi::failAllocationsAfter(0) makes the
    // allocations after it fail.
    void onCall(const std::string& kind, const std::string& method, unsigned nth, std::function<void()> action);
    // Forgets every planned failure and every count.
    void clear();

    // What the call must answer: S_OK to go on. Counts the call under each of
    // the kinds given (most specific first); the first planned failure wins.
    HRESULT checkKinds(const std::vector<std::string>& kinds, const std::string& method);
    HRESULT check(const std::string& kind, const std::string& method) {
        return checkKinds(std::vector<std::string>{kind}, method);
    }

    // How many calls of the method reached objects of the kind, and how many
    // failures were handed out.
    unsigned calls(const std::string& kind, const std::string& method) const;
    unsigned injected() const { return injected_; }

private:
    struct Plan {
        unsigned nth = 0;
        unsigned fromCall = 0;  // count when the plan was made
        HRESULT result = S_OK;
        std::function<void()> action;  // instead of a result
    };
    using Key = std::pair<std::string, std::string>;
    std::map<Key, unsigned> counts_;
    std::map<Key, std::vector<Plan>> plans_;
    unsigned injected_ = 0;
};

using SharedFailures = std::shared_ptr<FailureTable>;

}  // namespace selvane::outlook::host
