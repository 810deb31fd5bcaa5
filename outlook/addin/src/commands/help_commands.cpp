// Help opens the tutorial beside the SDK library; About shows the version.
#include "commands/about_dialog.h"
#include "commands/command_handlers.h"
#include "commands/sdk_folder.h"
#include "selvane/platform/shell.h"

namespace selvane::mailward {

inline constexpr const char* kTutorialName = "SelvaneTutorial.pdf";

void RunHelp() {
    // A tutorial that will not open is not reported.
    platform::shell::OpenWithDefaultHandler(SdkLibraryFolder() + kTutorialName);
}

void RunAbout() { AboutDialog().DoModal(); }

}  // namespace selvane::mailward
