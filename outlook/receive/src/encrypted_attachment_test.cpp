// Whether a message carries an encrypted attachment, from its attachment
// table alone (used before anything is opened or changed).
#include "attachment_props.h"
#include "messages.h"
#include "selvane/mailward/decrypt.h"
#include "selvane/mapi/allocator.h"
#include "selvane/mapi/com_ptr.h"

namespace selvane::mailreceive {

namespace {

// Null when the row lacks the column or holds a different tag there, as it does for a missing
// value.
const char* TextIn(const SRow& row, ULONG column, ULONG tag) {
    if (column >= row.cValues || row.lpProps[column].ulPropTag != tag) return nullptr;
    return row.lpProps[column].Value.lpszA;
}

// Columns follow the query order: number, method, short name, long name.
bool Encrypted(const SRow& row) {
    if (row.cValues < 4 || row.lpProps[1].ulPropTag != PR_ATTACH_METHOD ||
        row.lpProps[1].Value.l != ATTACH_BY_VALUE) {
        return false;
    }
    const char* shortName = TextIn(row, 2, PR_ATTACH_FILENAME);
    if (shortName == nullptr) return false;
    const std::string extension = ExtensionOf(shortName);
    // The short name must end in exactly ".qrn" or ".QRN", so ".Qrn" is refused; the long name,
    // when present, may use any case.
    if (extension != ".qrn" && extension != ".QRN") return false;
    const char* longName = TextIn(row, 3, PR_ATTACH_LONG_FILENAME);
    return longName == nullptr || Upper(ExtensionOf(longName)) == ".QRN";
}

}  // namespace

// Answers 1 at the first encrypted row and 0 otherwise; a failed table or query also gives 0.
int HasEncryptedAttachment(IMessage* message) {
    mapi::ComPtr<IMAPITable> table;
    if (FAILED(message->GetAttachmentTable(0, table.put())) || !table) {
        Show(PlainError("313.1.2"), ui::Icon::None, nullptr);
        return 0;
    }
    SizedSPropTagArray<4> columns{4, {PR_ATTACH_NUM, PR_ATTACH_METHOD, PR_ATTACH_FILENAME, PR_ATTACH_LONG_FILENAME}};
    LPSRowSet rows = nullptr;
    if (FAILED(HrQueryAllRows(table.get(), AsTagArray(columns), nullptr, nullptr, 0, &rows)) || rows == nullptr) {
        return 0;
    }
    int found = 0;
    for (ULONG i = 0; i < rows->cRows && found == 0; ++i) found = Encrypted(rows->aRow[i]) ? 1 : 0;
    FreeProws(rows);
    return found;
}

}  // namespace selvane::mailreceive
