/*
 * Test support that runs an in-memory Outlook host with a test extension. The extension reaches
 * the fixture through a global pointer and sends delivery, read, write-complete and submit events
 * to the receiving and sending functions. Each handler passes the fixture's state and a copy of
 * its settings stamped with the extension's context. The constructor points TMP at a scratch
 * folder, scripts the password dialog from a queue of answers, writes a one-line address book for
 * the sending side, and only then installs the entry point and opens the main window. Helpers
 * build engine-encrypted messages, run the Decrypt command and read back boxes, temporary
 * leftovers and attachments, and the destructor checks that every scripted answer and expected
 * dialog was used up.
 */
#include "receive_fixture.h"

#include <filesystem>
#include <fstream>

#include "selvane/engine/engine.h"

namespace selvane::mailreceive::testing {

// Set by the fixture's constructor and cleared by its destructor; every extension handler
// dereferences it, so events may only arrive while a fixture is alive.
ReceiveFixture* g_fixture = nullptr;

// The fixture makes this struct its friend, so the extension, which lives outside the class, can
// reach the fixture's protected state and settings by reference.
struct FixtureAccess {
    static ReceiveState& state(ReceiveFixture& f) { return f.state_; }
    static ReceiveSettings& settings(ReceiveFixture& f) { return f.settings_; }
    static mailsend::SendState& sendState(ReceiveFixture& f) { return f.sendState_; }
    static mailsend::SendSettings& sendSettings(ReceiveFixture& f) { return f.sendSettings_; }
};

namespace {


// The extension object of the tests: forwards reading and delivery to the
// receiving side and sending to the sending side, as the add-in's object does.
class TestExtension final : public IExchExt, public IExchExtMessageEvents, public IExchExtSessionEvents {
public:
    // Known interfaces get a pointer and one more reference; an unknown IID gets null and
    // E_NOINTERFACE and leaves the count unchanged.
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IExchExt)) {
            *out = static_cast<IExchExt*>(this);
        } else if (IsEqualGUID(riid, IID_IExchExtMessageEvents)) {
            *out = static_cast<IExchExtMessageEvents*>(this);
        } else if (IsEqualGUID(riid, IID_IExchExtSessionEvents)) {
            *out = static_cast<IExchExtSessionEvents*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        ++refs_;
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG before = refs_--;
        if (before == 0) delete this;
        return before;
    }
    // The context the host gives at install is stamped into each handler's copied settings.
    HRESULT Install(LPEXCHEXTCALLBACK, ULONG context, ULONG) override {
        context_ = context;
        return S_OK;
    }
    HRESULT OnDelivery(LPEXCHEXTCALLBACK callback) override {
        // A copy, so writing the context never changes the fixture's own settings_.
        ReceiveSettings settings = FixtureAccess::settings(*g_fixture);
        settings.context = context_;
        mailreceive::OnDelivery(callback, FixtureAccess::state(*g_fixture), settings);
        // The receiving side's outcome is not passed on; the host always gets S_FALSE here.
        return S_FALSE;
    }
    HRESULT OnRead(LPEXCHEXTCALLBACK callback) override {
        ReceiveSettings settings = FixtureAccess::settings(*g_fixture);
        settings.context = context_;
        return mailreceive::OnRead(callback, FixtureAccess::state(*g_fixture), settings);
    }
    // Events the tests do not route simply return S_FALSE.
    HRESULT OnReadComplete(LPEXCHEXTCALLBACK, ULONG) override { return S_FALSE; }
    HRESULT OnWrite(LPEXCHEXTCALLBACK) override { return S_FALSE; }
    HRESULT OnWriteComplete(LPEXCHEXTCALLBACK callback, ULONG flags) override {
        mailsend::SendSettings settings = FixtureAccess::sendSettings(*g_fixture);
        settings.context = context_;
        return mailsend::OnWriteComplete(callback, flags, FixtureAccess::sendState(*g_fixture), settings);
    }
    HRESULT OnCheckNames(LPEXCHEXTCALLBACK) override { return S_FALSE; }
    HRESULT OnCheckNamesComplete(LPEXCHEXTCALLBACK, ULONG) override { return S_FALSE; }
    HRESULT OnSubmit(LPEXCHEXTCALLBACK) override { return mailsend::OnSubmit(FixtureAccess::sendState(*g_fixture)); }
    void OnSubmitComplete(LPEXCHEXTCALLBACK, ULONG) override {
        mailsend::OnSubmitComplete(FixtureAccess::sendState(*g_fixture));
    }

private:
    virtual ~TestExtension() = default;
    ULONG refs_ = 0;
    ULONG context_ = 0;
};

// Handed to the host by the constructor; the host creates the extension through it.
LPEXCHEXT TestEntryPoint() { return new TestExtension; }

}  // namespace

// Runs engine::encryptBuffer over the document's bytes. The container is returned even if
// encryption failed, which shows up only as a non-fatal test failure.
Bytes Encrypt(const std::string& document, const std::vector<std::string>& ids, const std::string& password,
              const std::string& extension) {
    engine::EncryptOptions options;
    options.computerIds = ids;
    options.password = password;
    options.originalExtension = extension;
    std::vector<std::uint8_t> container;
    const int result = engine::encryptBuffer(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(document.data()), document.size()),
        container, options);
    EXPECT_EQ(result, engine::kOk);
    return Bytes(container.begin(), container.end());
}

// The default Computer ID list of the helpers uses this id, so their containers name this
// computer.
std::string ThisComputer() { return engine::hostIdText(); }

ReceiveFixture::ReceiveFixture() {
    // Must be set before the entry point is registered and the main window opened below, since
    // extension handlers read it.
    g_fixture = this;
    // Held in a member so TMP points at tmp_ for the fixture's whole life; leftInTmp looks there.
    tmpEnv_ = std::make_unique<platform::testing::ScopedEnv>("TMP", tmp_.path());
    settings_.outlookMajorVersion = 11;
    settings_.readMarkDelay = std::chrono::milliseconds(0);
    // Records each prompt and whether it had an owner window, then hands out the next queued
    // answer; with the queue empty the test fails and the dialog is cancelled.
    settings_.askPassword = [this](ui::Window* owner, const std::string& prompt) {
        prompts_.push_back({prompt, owner != nullptr});
        if (answers_.empty()) {
            ADD_FAILURE() << "password dialog not expected: " << prompt;
            return Cancel();
        }
        PasswordAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    };
    addressBook_ = scratch_.File("AddressBook.QRNA");
    // One comma-separated contact line, written to a file in the scratch folder.
    std::ofstream(addressBook_) << "Ann,Archer,ann@example.com,a1a1a1,Office\n";
    sendSettings_.options.encrypt = 1;
    sendSettings_.outlookMajorVersion = 11;
    // Keeps addressBook_'s character pointer, so addressBook_ must not change while the sending
    // side can read it.
    sendSettings_.addressBookPath = addressBook_.c_str();
    host_.useEntryPoint(&TestEntryPoint);
    main_ = &host_.openMainWindow();
}

ReceiveFixture::~ReceiveFixture() {
    // Fails the test if scripted boxes or dialogs are still waiting to be shown.
    EXPECT_EQ(ui_->pending(), 0u) << "expected boxes or dialogs not shown";
    EXPECT_TRUE(answers_.empty()) << "password answers left over";
    g_fixture = nullptr;
}

std::shared_ptr<MessageData> ReceiveFixture::encryptedMessage(const std::string& body, const std::string& extension,
                                                              const std::vector<std::string>& ids,
                                                              const std::string& password, const std::string& folder) {
    // The message is created already marked read in the named folder; the folder must exist, since
    // its lookup is dereferenced.
    auto message = host_.mailbox().store.createMessage(*host_.mailbox().store.folder(folder), MSGFLAG_READ);
    message->props.setString(PR_SUBJECT, "Quarterly figures");
    addEncryptedBody(*message, body, extension, ids, password);
    return message;
}

void ReceiveFixture::addEncryptedBody(MessageData& message, const std::string& body, const std::string& extension,
                                      const std::vector<std::string>& ids, const std::string& password) {
    // With extension ".txt" the container goes in as short name "MessageB.qrn" and long name
    // "MessageBody.txt.qrn", and the engine records ".txt" as the original extension.
    message.setBody(mailsend::kEncryptedNotice);
    message.addFileAttachment("MessageB.qrn", Encrypt(body, ids, password, extension),
                              "MessageBody" + extension + ".qrn");
}

void ReceiveFixture::addEncryptedDocument(MessageData& message, const std::string& name, const std::string& document,
                                          const std::vector<std::string>& ids, const std::string& password) {
    // Only the ".qrn" suffix is added, e.g. "report" becomes "report.qrn"; no original extension
    // is recorded.
    message.addFileAttachment(name + ".qrn", Encrypt(document, ids, password));
}

void ReceiveFixture::decryptCommand(const std::vector<std::shared_ptr<MessageData>>& selection) {
    host_.select(*main_, selection);
    ReceiveSettings settings = settings_;
    settings.context = main_->context();
    // The decrypting flag is raised only for the call and cleared afterwards.
    state_.decrypting = 1;
    DecryptSelectedMessage(main_->callback(), state_, settings);
    state_.decrypting = 0;
}

void ReceiveFixture::answerPasswords(std::vector<PasswordAnswer> answers) {
    // Appends, so several calls queue their answers in call order.
    answers_.insert(answers_.end(), answers.begin(), answers.end());
}

std::vector<std::string> ReceiveFixture::boxTexts() {
    std::vector<std::string> texts;
    for (const ui::MessageBoxRecord& box : ui_->messageBoxes()) texts.push_back(box.text);
    return texts;
}

std::vector<std::string> ReceiveFixture::leftInTmp() const {
    std::vector<std::string> left;
    // Recursive, so files inside nested folders are listed as well as the folders.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp_.path())) {
        left.push_back(entry.path().string());
    }
    return left;
}

std::vector<std::string> ReceiveFixture::attachmentNames(const MessageData& message) {
    std::vector<std::string> names;
    for (const auto& attachment : message.attachmentList()) {
        names.push_back(attachment->props.string(PR_ATTACH_FILENAME).value_or("<none>"));
    }
    return names;
}

std::shared_ptr<outlook::host::AttachmentData> ReceiveFixture::attachmentNamed(const MessageData& message,
                                                                              const std::string& name) {
    for (const auto& attachment : message.attachmentList()) {
        // The first attachment whose short name matches exactly, case included; nullptr when none
        // does.
        if (attachment->props.string(PR_ATTACH_FILENAME) == name) return attachment;
    }
    return nullptr;
}

}  // namespace selvane::mailreceive::testing
