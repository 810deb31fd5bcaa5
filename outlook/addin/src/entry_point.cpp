// The library's one export: Outlook asks it for an extension object per
// window context.
#include <new>

#include "extension/extension_object.h"

extern "C" __attribute__((visibility("default"))) LPEXCHEXT ExchEntryPoint() {
    try {
        return new selvane::mailward::ExtensionObject;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
