// An owning interface pointer: releases what it holds.
#pragma once

#include <utility>

#include "selvane/mapi/unknown.h"

namespace selvane::mapi {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller already holds.
    explicit ComPtr(T* p) : p_(p) {}
    ComPtr(const ComPtr& other) : p_(other.p_)
    {
        if (p_ != nullptr) {
            p_->AddRef();
        }
    }
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(p_, other.p_);
        return *this;
    }
    ~ComPtr() { reset(); }

    void reset()
    {
        if (p_ != nullptr) {
            std::exchange(p_, nullptr)->Release();
        }
    }
    // For out-parameters: releases the current object and gives its slot.
    T** put()
    {
        reset();
        return &p_;
    }
    // The same slot typed for calls that hand out IUnknown or void pointers.
    template <class Out>
    Out** putAs()
    {
        reset();
        return reinterpret_cast<Out**>(&p_);
    }
    T* detach() { return std::exchange(p_, nullptr); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// The object's other interface, or an empty pointer.
template <class To, class From>
ComPtr<To> queryInterface(From* from, REFIID iid)
{
    ComPtr<To> out;
    if (from != nullptr && FAILED(from->QueryInterface(iid, out.template putAs<void>()))) {
        out.reset();
    }
    return out;
}

}  // namespace selvane::mapi
