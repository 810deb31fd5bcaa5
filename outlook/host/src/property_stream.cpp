/*
 * Wraps one binary or 8-bit string property of a PropertyBag in an in-memory stream, and builds
 * in-memory tables, each hooked to the mailbox's failure table so that planned failures can be
 * injected per method. openPropertyStream copies the current value into the stream unless
 * MAPI_CREATE asks for an empty one. When MAPI_MODIFY is set, it installs a commit sink that
 * writes the bytes back into the same bag. newTable and addRow build tables whose rows are the
 * full property sets of bags.
 */
#include <cstdio>

#include "com_object.h"
#include "selvane/mapi/memory_stream.h"

namespace selvane::outlook::host {

namespace {

// Formats a tag as eight upper-case hex digits after "0x", for example 0x1F gives "0x0000001F";
// the 16-byte buffer holds those 10 characters and the terminator.
std::string hexTag(ULONG tag) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(tag));
    return text;
}

}  // namespace

HRESULT openPropertyStream(const SharedMailbox& mailbox, std::shared_ptr<void> owner, PropertyBag& bag, ULONG tag,
                           ULONG flags, LPUNKNOWN* out) {
    const ULONG type = PROP_TYPE(tag);
    // Only these two types are plain byte runs that a stream can carry; every other type is
    // refused before anything is read.
    if (type != PT_BINARY && type != PT_STRING8) return MAPI_E_NO_SUPPORT;
    Bytes contents;
    // With MAPI_CREATE the stream starts empty and the property need not exist yet; otherwise a
    // missing property fails with MAPI_E_NOT_FOUND.
    if ((flags & MAPI_CREATE) == 0) {
        const SPropValue* value = bag.find(tag);
        if (value == nullptr) return MAPI_E_NOT_FOUND;
        if (type == PT_BINARY) {
            contents.assign(value->Value.bin.lpb, value->Value.bin.lpb + value->Value.bin.cb);
        } else {
            // A null string pointer reads as empty, and the terminating zero is not copied into
            // the stream.
            const std::string text = value->Value.lpszA == nullptr ? "" : value->Value.lpszA;
            contents.assign(text.begin(), text.end());
        }
    }
    mapi::MemoryStream::CommitSink sink;
    if ((flags & MAPI_MODIFY) != 0) {
        PropertyBag* target = &bag;
        // The bag is captured as a raw pointer, so the lambda also holds the owner to keep
        // whatever owns the bag alive for as long as the stream keeps its sink.
        sink = [owner, target, tag, type](const std::vector<BYTE>& bytes) -> HRESULT {
            if (type == PT_BINARY) {
                target->setBinary(tag, bytes);
            } else {
                // Text ends at its first zero byte, as a string property does.
                std::string text(bytes.begin(), bytes.end());
                target->setString(tag, text.c_str());
            }
            return S_OK;
        };
    }
    mapi::MemoryStream* stream = mapi::MemoryStream::create(std::move(contents), std::move(sink), hexTag(tag));
    std::shared_ptr<FailureTable> failures = mailbox->failures;
    // Both the per-tag kind, such as "Stream 0x0000001F", and the generic "Stream" kind are handed
    // to checkKinds, so a failure can be planned for one property's stream or for streams in
    // general.
    const std::vector<std::string> kinds{"Stream " + hexTag(tag), "Stream"};
    stream->setFailureHook([failures, kinds, owner](std::string_view method) {
        return failures->checkKinds(kinds, std::string(method));
    });
    *out = stream;
    return S_OK;
}

// Gives the table the same failure hook as streams, with the caller's kind followed by the generic
// "Table" kind.
mapi::MemoryTable* newTable(const SharedMailbox& mailbox, const std::string& kind) {
    mapi::MemoryTable* table = mapi::MemoryTable::create();
    std::shared_ptr<FailureTable> failures = mailbox->failures;
    const std::vector<std::string> kinds{kind, "Table"};
    table->setFailureHook([failures, kinds](std::string_view method) {
        return failures->checkKinds(kinds, std::string(method));
    });
    return table;
}

HRESULT addRow(mapi::MemoryTable* table, const PropertyBag& props) {
    ULONG count = 0;
    LPSPropValue values = nullptr;
    // A null tag array asks for every property in one MAPI buffer, which is freed right after
    // addRow whatever it returned.
    HRESULT hr = props.getProps(nullptr, &count, &values);
    if (FAILED(hr)) return hr;
    hr = table->addRow(values, count);
    MAPIFreeBuffer(values);
    return hr;
}

}  // namespace selvane::outlook::host
