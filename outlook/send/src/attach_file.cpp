/*
 * Creates a by-value attachment on a message from a file on disk. The file is first checked for
 * reading, then its bytes are streamed into the attachment's binary data property and committed.
 * Next the method, position and name properties are set and the attachment is saved. False comes
 * back at the first step that fails.
 */
#include "attach_file.h"

#include <cstdio>

#include "property_streams.h"
#include "selvane/mapi/com_ptr.h"

namespace selvane::mailsend {

bool AttachFile(IMessage* message, const std::string& path, const std::string& fileName, const std::string& longName) {
    {
        // The file is opened and closed only to confirm it is readable, before any attachment
        // exists, so a missing file leaves the message untouched.
        std::FILE* probe = std::fopen(path.c_str(), "rb");
        if (probe == nullptr) return false;
        std::fclose(probe);
    }
    mapi::ComPtr<IAttach> attachment;
    ULONG number = 0;
    if (FAILED(message->CreateAttach(nullptr, 0, &number, attachment.put())) || !attachment) return false;
    mapi::ComPtr<IStream> data(OpenPropertyStream(attachment.get(), PR_ATTACH_DATA_BIN, MAPI_CREATE | MAPI_MODIFY));
    if (!data || !CopyFileToStream(path, data.get()) || FAILED(data->Commit(STGC_DEFAULT))) return false;

    // Local copies give SetProps the writable char pointers that lpszA takes, and they stay alive
    // until SetProps returns.
    std::string shortName = fileName;
    std::string longText = longName;
    std::vector<SPropValue> props(3);
    props[0].ulPropTag = PR_ATTACH_METHOD;
    props[0].Value.l = ATTACH_BY_VALUE;
    props[1].ulPropTag = PR_RENDERING_POSITION;
    props[1].Value.l = -1;
    props[2].ulPropTag = PR_ATTACH_FILENAME;
    props[2].Value.lpszA = shortName.data();
    if (!longText.empty()) {
        SPropValue value{};
        value.ulPropTag = PR_ATTACH_LONG_FILENAME;
        value.Value.lpszA = longText.data();
        props.push_back(value);
        value.ulPropTag = PR_DISPLAY_NAME;
        props.push_back(value);
    }
    if (FAILED(attachment->SetProps(static_cast<ULONG>(props.size()), props.data(), nullptr))) return false;
    return SUCCEEDED(attachment->SaveChanges(KEEP_OPEN_READWRITE));
}

}  // namespace selvane::mailsend
