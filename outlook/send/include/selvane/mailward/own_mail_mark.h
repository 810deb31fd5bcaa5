// Marks the next compose window as the add-in's own mail (contact details, an
// invitation), which goes out plain, for as long as the mail call runs. A
// window the mail program opens for that mail takes the mark during the call.
// When the mail went to another mail program, no window does; the mark is then
// cleared, since the next window the user opens would otherwise start
// unencrypted whatever the defaults say.
#pragma once

namespace selvane::mailsend {

class OwnMailMark {
public:
    static constexpr int kOwnMail = -1;
    static constexpr int kNone = 0;

    explicit OwnMailMark(int* marker) : marker_(marker) {
        if (marker_ != nullptr) *marker_ = kOwnMail;
    }
    ~OwnMailMark() {
        if (marker_ != nullptr && *marker_ == kOwnMail) *marker_ = kNone;
    }
    OwnMailMark(const OwnMailMark&) = delete;
    OwnMailMark& operator=(const OwnMailMark&) = delete;

private:
    int* marker_;
};

}  // namespace selvane::mailsend
