// Messages and attachments.
#include <algorithm>

#include "com_object.h"
#include "selvane/outlook/host/objects.h"

namespace selvane::outlook::host {

namespace {

class MessageObject;

// Wraps one AttachmentData as an IAttach whose reads and writes go straight to the attachment
// record's own PropertyBag, so every object opened over the same record sees the same values.
class AttachObject final : public PropObject<IAttach> {
public:
    AttachObject(SharedMailbox mailbox, std::shared_ptr<MessageData> message, std::shared_ptr<AttachmentData> attachment)
        : PropObject(std::move(mailbox), {"Attach"}, {IID_IUnknown, IID_IMAPIProp, IID_IAttachment}),
          message_(std::move(message)),
          attachment_(std::move(attachment)) {}

protected:
    PropertyBag& bag() override { return attachment_->props; }
    std::shared_ptr<void> owner() override { return attachment_; }

    // Only the attachment-data property id is handled here, and the requested interface picks the
    // form: IStream over the binary data property, IMessage over an embedded message, IStorage
    // over an in-memory storage; any other id, or a null iid, goes to the base class.
    HRESULT openProperty(ULONG tag, LPCIID iid, ULONG options, ULONG flags, LPUNKNOWN* out) override {
        if (PROP_ID(tag) != PROP_ID(PR_ATTACH_DATA_OBJ) || iid == nullptr) {
            return PropObject::openProperty(tag, iid, options, flags, out);
        }
        if (IsEqualGUID(*iid, IID_IStream)) {
            return openPropertyStream(mailbox_, owner(), bag(), PR_ATTACH_DATA_BIN, flags, out);
        }
        if (IsEqualGUID(*iid, IID_IMessage)) {
            // Without MAPI_CREATE a missing embedded message reads as not found; with it a new
            // IPM.Note message is created and kept on the attachment, so later opens return that
            // same record.
            if (!attachment_->embedded) {
                if ((flags & MAPI_CREATE) == 0) return MAPI_E_NOT_FOUND;
                attachment_->embedded = std::make_shared<MessageData>();
                attachment_->embedded->props.setString(PR_MESSAGE_CLASS, "IPM.Note");
            }
            *out = newMessageObject(mailbox_, attachment_->embedded);
            return S_OK;
        }
        if (IsEqualGUID(*iid, IID_IStorage)) {
            // Same rule as the embedded message: the storage is created only under MAPI_CREATE and
            // then reused by later opens.
            if (attachment_->storage == nullptr) {
                if ((flags & MAPI_CREATE) == 0) return MAPI_E_NOT_FOUND;
                attachment_->storage = mapi::MemoryStorage::create();
            }
            *out = newCheckedStorage(mailbox_, attachment_->storage);
            return S_OK;
        }
        // The data property id with any other interface is refused here rather than passed to the
        // base class.
        return MAPI_E_INTERFACE_NOT_SUPPORTED;
    }

private:
    std::shared_ptr<MessageData> message_;  // the attachment's message outlives it
    std::shared_ptr<AttachmentData> attachment_;
};

// An entry without PR_ROWID yields 0, so ModifyRecipients then looks for a recipient whose row id
// is 0.
ULONG rowIdOf(const ADRENTRY& entry) {
    const LPSPropValue found = PpropFindProp(entry.rgPropVals, entry.cValues, PR_ROWID);
    return found == nullptr ? 0 : found->Value.ul;
}

// Copies every property except PR_ROWID and error-typed values; the row id is passed in separately
// and kept in its own field, and GetRecipientTable adds it back to each row.
RecipientData recipientFrom(const ADRENTRY& entry, ULONG rowId) {
    RecipientData recipient;
    recipient.rowId = rowId;
    for (ULONG i = 0; i < entry.cValues; ++i) {
        const SPropValue& value = entry.rgPropVals[i];
        if (PROP_ID(value.ulPropTag) == PROP_ID(PR_ROWID) || PROP_TYPE(value.ulPropTag) == PT_ERROR) continue;
        recipient.props.set(value);
    }
    return recipient;
}

// Exposes a shared MessageData as IMessage; each overridden method first calls planned with its
// own name and returns that result if it fails, before touching the record.
class MessageObject final : public PropObject<IMessage> {
public:
    MessageObject(SharedMailbox mailbox, std::shared_ptr<MessageData> message)
        : PropObject(std::move(mailbox), {"Message"}, {IID_IUnknown, IID_IMAPIProp, IID_IMessage}),
          message_(std::move(message)) {}

    const std::shared_ptr<MessageData>& record() const { return message_; }

    HRESULT GetAttachmentTable(ULONG, LPMAPITABLE* out) override {
        if (HRESULT hr = planned("GetAttachmentTable"); FAILED(hr)) return hr;
        if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
        // A new table is built on each call, with one row per attachment.
        mapi::MemoryTable* table = newTable(mailbox_, "AttachmentTable");
        for (const auto& [number, attachment] : message_->attachments) addRow(table, attachment->props);
        *out = table;
        return S_OK;
    }

    HRESULT OpenAttach(ULONG number, LPCIID, ULONG, LPATTACH* out) override {
        if (HRESULT hr = planned("OpenAttach"); FAILED(hr)) return hr;
        if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
        auto found = message_->attachments.find(number);
        if (found == message_->attachments.end()) return MAPI_E_NOT_FOUND;
        *out = new AttachObject(mailbox_, message_, found->second);
        return S_OK;
    }

    HRESULT CreateAttach(LPCIID, ULONG, ULONG* number, LPATTACH* out) override {
        if (HRESULT hr = planned("CreateAttach"); FAILED(hr)) return hr;
        if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
        AttachmentData& created = message_->newAttachment();
        if (number != nullptr) *number = created.number;
        *out = new AttachObject(mailbox_, message_, message_->attachments[created.number]);
        return S_OK;
    }

    HRESULT DeleteAttach(ULONG number, ULONG_PTR, LPMAPIPROGRESS, ULONG) override {
        if (HRESULT hr = planned("DeleteAttach"); FAILED(hr)) return hr;
        return message_->attachments.erase(number) == 1 ? S_OK : MAPI_E_NOT_FOUND;
    }

    HRESULT GetRecipientTable(ULONG, LPMAPITABLE* out) override {
        if (HRESULT hr = planned("GetRecipientTable"); FAILED(hr)) return hr;
        if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
        mapi::MemoryTable* table = newTable(mailbox_, "RecipientTable");
        for (const RecipientData& recipient : message_->recipients) {
            PropertyBag row = recipient.props;
            // The row id goes only into the row copy, not into the stored recipient.
            row.setLong(PR_ROWID, static_cast<LONG>(recipient.rowId));
            addRow(table, row);
        }
        *out = table;
        return S_OK;
    }

    HRESULT ModifyRecipients(ULONG flags, LPADRLIST mods) override {
        if (HRESULT hr = planned("ModifyRecipients"); FAILED(hr)) return hr;
        if (mods == nullptr) return MAPI_E_INVALID_PARAMETER;
        auto& list = message_->recipients;
        auto byRow = [&list](ULONG rowId) {
            return std::find_if(list.begin(), list.end(), [rowId](const RecipientData& r) { return r.rowId == rowId; });
        };
        // With none of the add, modify or remove flags the list is replaced: cleared here, then
        // every entry appended below with a fresh row id.
        if ((flags & (MODRECIP_ADD | MODRECIP_MODIFY | MODRECIP_REMOVE)) == 0) list.clear();
        for (ULONG i = 0; i < mods->cEntries; ++i) {
            const ADRENTRY& entry = mods->aEntries[i];
            // Modify and remove find their target by PR_ROWID, and remove wins when both flags are
            // set; a missing row returns MAPI_E_NOT_FOUND with the earlier entries of this call
            // already applied.
            if ((flags & (MODRECIP_MODIFY | MODRECIP_REMOVE)) != 0) {
                auto found = byRow(rowIdOf(entry));
                if (found == list.end()) return MAPI_E_NOT_FOUND;
                if ((flags & MODRECIP_REMOVE) != 0) {
                    list.erase(found);
                } else {
                    *found = recipientFrom(entry, found->rowId);
                }
                continue;
            }
            // Row ids come from the record's counter, e.g. with nextRowId at 3 two added entries
            // get 3 and 4 and leave it at 5.
            list.push_back(recipientFrom(entry, message_->nextRowId++));
        }
        return S_OK;
    }

    HRESULT SubmitMessage(ULONG) override {
        if (HRESULT hr = planned("SubmitMessage"); FAILED(hr)) return hr;
        // Submitting only adds MSGFLAG_SUBMIT to PR_MESSAGE_FLAGS, keeping the other bits.
        message_->props.setLong(PR_MESSAGE_FLAGS, static_cast<LONG>(message_->messageFlags() | MSGFLAG_SUBMIT));
        return S_OK;
    }

    HRESULT SetReadFlag(ULONG flags) override {
        if (HRESULT hr = planned("SetReadFlag"); FAILED(hr)) return hr;
        ULONG messageFlags = message_->messageFlags();
        // CLEAR_READ_FLAG clears MSGFLAG_READ; any flags value without it, such as 0, sets it.
        messageFlags = (flags & CLEAR_READ_FLAG) != 0 ? (messageFlags & ~MSGFLAG_READ) : (messageFlags | MSGFLAG_READ);
        message_->props.setLong(PR_MESSAGE_FLAGS, static_cast<LONG>(messageFlags));
        return S_OK;
    }

protected:
    PropertyBag& bag() override { return message_->props; }
    std::shared_ptr<void> owner() override { return message_; }
    // The save count lives on the shared record, not on this object.
    void saved() override { ++message_->saves; }

private:
    std::shared_ptr<MessageData> message_;
};

}  // namespace

IMessage* newMessageObject(const SharedMailbox& mailbox, std::shared_ptr<MessageData> message) {
    return new MessageObject(mailbox, std::move(message));
}

// Yields null for a null pointer or for any object that is not a MessageObject, such as an
// attachment.
std::shared_ptr<MessageData> messageRecord(IUnknown* object) {
    if (object == nullptr) return nullptr;
    auto* message = dynamic_cast<MessageObject*>(object);
    return message == nullptr ? nullptr : message->record();
}

}  // namespace selvane::outlook::host
