// Tobrin: opens the received documents named on its command line one after
// another, each through a decrypted copy that is deleted once its viewer has
// ended; leads the user to the contact-information dialog when a document was
// not made for this computer, or straight away when started without one.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "selvane/engine/engine.h"

namespace selvane::companion {

inline constexpr char kCaption[] = "Tobrin";

// Result of OpenDocument besides 0, 19 and the engine's codes.
inline constexpr int kInvalidIndex = -1;
inline constexpr int kCannotOpen = -2;  // the document or its copy could not be opened or made

struct CompanionSettings {
    // How long the viewer gets to start before Tobrin waits for it to end, and
    // the pause before each attempt to delete a copy.
    std::chrono::milliseconds viewerSettle{5000};
    std::chrono::milliseconds deleteRetry{5000};
    // Who decrypts: this computer now, unless a test names another computer
    // or moment. Its password is ignored; the user's entry is used.
    engine::DecryptOptions identity;
};

class CTobrinApp {
public:
    explicit CTobrinApp(std::vector<std::string> documents, CompanionSettings settings = {});

    // Every command-line parameter, in order, as given: paths here may start
    // with "/", so nothing is taken for a switch.
    static std::vector<std::string> ParseCommandLine(int argc, const char* const* argv);

    // The whole run. 0 when every document was opened (or none was given).
    int Run();

    // Opens every document in order; the first non-zero result, or 0.
    int OpenAllDocuments();
    // Opens one document: 0, 19 when the password prompt was cancelled,
    // kInvalidIndex, kCannotOpen, or the engine's code.
    int OpenDocument(int index);
    // Deletes every recorded copy, retrying until each is gone.
    void DeleteCopies();

    const std::vector<std::string>& documents() const { return documents_; }
    const std::vector<std::string>& copies() const { return copies_; }

private:
    int decryptWithPasswords(const std::string& document, const std::string& copy,
                             const std::string& workFolder);
    void waitUntilModificationTimeIsPast(const std::string& path) const;
    void showContactDialog() const;

    std::vector<std::string> documents_;
    std::vector<std::string> copies_;
    CompanionSettings settings_;
};

}  // namespace selvane::companion
