// Exceptions never leave the library: every export runs its body through
// guardedCall and answers `onFailure` when anything was thrown.
#pragma once

#include <utility>

namespace selvane::sdk {

template <class Result, class Body>
Result guardedCall(Result onFailure, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return onFailure;
    }
}

}  // namespace selvane::sdk
