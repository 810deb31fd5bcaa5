/*
 * Lists the names of the streams in an OLE storage that hold data, skipping the storage's own
 * bookkeeping streams. Substorages and other element types are never listed.
 */
#include "selvane/mailward/ole_streams.h"

namespace selvane::mailsend {
namespace {

bool LeftAlone(const std::string& name) {
    if (name == "RichEditFlags") return true;
    const std::string rest = name.size() > 1 ? name.substr(1) : std::string();
    // A name made of one first character followed by "MailStream", or by text starting with "Ole",
    // is left alone. One-character names never match.
    return rest == "MailStream" || rest.compare(0, 3, "Ole") == 0;
}

}  // namespace

std::vector<std::string> DataStreamNames(IEnumSTATSTG& elements) {
    std::vector<std::string> streams;
    STATSTG element{};
    ULONG fetched = 0;
    while (elements.Next(1, &element, &fetched) == S_OK && fetched == 1) {
        const std::string name = element.pwcsName == nullptr ? std::string() : element.pwcsName;
        // The name is copied before the enumerator's buffer is freed.
        CoTaskMemFree(element.pwcsName);
        if (element.type == STGTY_STREAM && !LeftAlone(name)) streams.push_back(name);
    }
    return streams;
}

}  // namespace selvane::mailsend
