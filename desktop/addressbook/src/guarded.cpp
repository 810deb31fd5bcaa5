/*
 * Runs a command and turns an out-of-memory or system error that escapes it into a warning box
 * over the owner window; any other exception still reaches the caller.
 */
#include "selvane/addressbook/guarded.h"

#include <new>
#include <system_error>

#include "selvane/addressbook/messages.h"
#include "selvane/addressbook/notify.h"

namespace selvane::addressbook {

void runGuarded(ui::Window* owner, const std::function<void()>& command) {
    try {
        command();
    } catch (const std::bad_alloc&) {
        tell(text::kUnexpectedError, ui::Icon::Warning, ui::Buttons::Ok, owner);
    } catch (const std::system_error&) {
        tell(text::kUnexpectedError, ui::Icon::Warning, ui::Buttons::Ok, owner);
    }
}

}  // namespace selvane::addressbook
