/*
 * Gives the send tests a fresh add-in for each test. The fixture creates the TestAddin that
 * extension objects reach through a global, points TMP at its own folder, writes an address book
 * with kAnn and kBob, and registers TestEntryPoint with the in-memory host. Each compose window
 * then gets a TestExtension. It hands OnWriteComplete, OnSubmit and OnSubmitComplete to the
 * sending code with the shared add-in state, and declines the other events. The remaining helpers
 * read back results: files left under TMP, and whether an encrypted container opens for a given
 * computer id and password.
 */
#include "send_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Selvane_API.h"
#include "selvane/engine/engine.h"

namespace selvane::mailsend::testing {

namespace {

// Set only between the constructor and destructor of SendFixture. CurrentAddin dereferences it, so
// it is usable only while a test runs.
TestAddin* g_addin = nullptr;

// The extension object of the tests: a compose window's object that owns the
// sending side's state and forwards the message events to it, the way the
// add-in's object does.
class TestExtension final : public IExchExt, public IExchExtMessageEvents {
public:
    HRESULT QueryInterface(REFIID riid, void** out) override {
        // IUnknown is answered with the IExchExt pointer, so both queries return the same
        // identity.
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IExchExt)) {
            *out = static_cast<IExchExt*>(this);
        } else if (IsEqualGUID(riid, IID_IExchExtMessageEvents)) {
            *out = static_cast<IExchExtMessageEvents*>(this);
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
    HRESULT Install(LPEXCHEXTCALLBACK, ULONG context, ULONG) override {
        context_ = context;
        // S_FALSE declines any other context, so only the send-note window drives the sending
        // code.
        return context == EECONTEXT_SENDNOTEMESSAGE ? S_OK : S_FALSE;
    }
    HRESULT OnRead(LPEXCHEXTCALLBACK) override { return S_FALSE; }
    HRESULT OnReadComplete(LPEXCHEXTCALLBACK, ULONG) override { return S_FALSE; }
    HRESULT OnWrite(LPEXCHEXTCALLBACK) override { return S_FALSE; }
    HRESULT OnWriteComplete(LPEXCHEXTCALLBACK callback, ULONG flags) override {
        TestAddin& addin = CurrentAddin();
        // Copied on each call, so the window's context and the compose marker are added without
        // touching the shared settings. Changes a test made to CurrentAddin().settings before
        // sending still apply.
        SendSettings settings = addin.settings;
        settings.context = context_;
        settings.pendingComposeMarker = &addin.pendingComposeMarker;
        return mailsend::OnWriteComplete(callback, flags, addin.state, settings);
    }
    HRESULT OnCheckNames(LPEXCHEXTCALLBACK) override { return S_FALSE; }
    HRESULT OnCheckNamesComplete(LPEXCHEXTCALLBACK, ULONG) override { return S_FALSE; }
    HRESULT OnSubmit(LPEXCHEXTCALLBACK) override { return mailsend::OnSubmit(CurrentAddin().state); }
    void OnSubmitComplete(LPEXCHEXTCALLBACK, ULONG) override { mailsend::OnSubmitComplete(CurrentAddin().state); }

private:
    virtual ~TestExtension() = default;
    ULONG refs_ = 0;
    ULONG context_ = 0;
};

}  // namespace

TestAddin& CurrentAddin() { return *g_addin; }

LPEXCHEXT TestEntryPoint() { return new TestExtension; }

SendFixture::SendFixture() {
    // Defaults are encryption on and major version 11; tests change them before sending.
    g_addin = new TestAddin;
    g_addin->settings.options.encrypt = 1;
    g_addin->settings.outlookMajorVersion = 11;
    // Created after tmp_ exists, and overrides TMP for the whole test.
    tmpEnv_ = std::make_unique<platform::testing::ScopedEnv>("TMP", tmp_.path());
    addressBook_ = scratch_.File("AddressBook.QRNA");
    g_addin->settings.addressBookPath = addressBook_.c_str();
    writeAddressBook({kAnn, kBob});
    host_.useEntryPoint(&TestEntryPoint);
}

SendFixture::~SendFixture() {
    delete g_addin;
    g_addin = nullptr;
}

void SendFixture::writeAddressBook(const std::vector<Contact>& contacts) {
    // Truncates the file and writes one comma-separated line per contact: first name, last name,
    // address, id and location.
    std::ofstream out(addressBook_, std::ios::trunc);
    for (const Contact& c : contacts) out << c.first << ',' << c.last << ',' << c.email << ',' << c.id << ',' << c.location << '\n';
}

outlook::host::Window& SendFixture::compose() {
    window_ = &host_.openCompose();
    return *window_;
}

std::vector<std::string> SendFixture::leftInTmp() const {
    std::vector<std::string> left;
    // Recursive, so files inside private subfolders also count as left behind.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp_.path())) {
        left.push_back(entry.path().string());
    }
    return left;
}

std::optional<std::string> SendFixture::openAs(const Bytes& container, const std::string& hostId,
                                               const std::string& password) {
    std::vector<std::uint8_t> document;
    engine::DecryptOptions options;
    options.password = password;
    options.hostIdText = hostId;
    // Any result other than kOk counts as not opening.
    if (engine::decryptBuffer(container, document, options) != engine::kOk) return std::nullopt;
    return std::string(document.begin(), document.end());
}

void SendFixture::expectOpensOnlyFor(const Bytes& container, const std::vector<std::string>& ids,
                                     const std::string& password) const {
    for (const std::string& id : ids) EXPECT_TRUE(openAs(container, id, password)) << "not for " << id;
    // Each of the four known ids that is not listed must fail to open. A container that also opens
    // for an outsider or the sender therefore fails the test.
    for (const std::string& id : {kAnn.id, kBob.id, kStranger, senderId()}) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
            EXPECT_FALSE(openAs(container, id, password)) << "also opens for " << id;
        }
    }
}

std::string SendFixture::senderId() {
    char text[16];
    // Lower-case hex of the host id, the form expectOpensOnlyFor passes to openAs as hostIdText.
    std::snprintf(text, sizeof text, "%x", GetHostID(nullptr));
    return text;
}

std::shared_ptr<outlook::host::AttachmentData> SendFixture::attachmentNamed(const MessageData& message,
                                                                           const std::string& name) {
    for (const auto& attachment : message.attachmentList()) {
        // Returns the first attachment whose file name matches, or nullptr when none does.
        if (attachment->props.string(PR_ATTACH_FILENAME) == name) return attachment;
    }
    return nullptr;
}

}  // namespace selvane::mailsend::testing
