// The add-in's own mails mark the next compose window only while the mail call
// runs: a window that opens meanwhile keeps what it took, and a mark that no
// window took does not linger for the user's next window.
#include <gtest/gtest.h>

#include "selvane/mailward/own_mail_mark.h"

namespace selvane::mailsend {
namespace {

TEST(OwnMailMark, HoldsDuringTheCallAndIsClearedOnlyIfNoWindowTookIt) {
    struct Case {
        const char* name;
        int before;
        int duringCall;  // what the marker holds when the call returns
        int after;
    };
    const Case cases[] = {
        {"mail went to another program", 19, OwnMailMark::kOwnMail, OwnMailMark::kNone},
        {"a compose window took the mark", 0, OwnMailMark::kNone, OwnMailMark::kNone},
        {"the user chose New meanwhile", 0, 19, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int marker = c.before;
        {
            const OwnMailMark mark(&marker);
            EXPECT_EQ(marker, OwnMailMark::kOwnMail);
            marker = c.duringCall;
        }
        EXPECT_EQ(marker, c.after);
    }
    const OwnMailMark withoutMarker(nullptr);  // callers without a marker are fine
}

}  // namespace
}  // namespace selvane::mailsend
