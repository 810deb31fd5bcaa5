/*
 * Moves a send into its own scratch folder and back out. EnterWorkingFolder creates the folder
 * when the state has none, remembers the current folder, then enters the scratch folder.
 * LeaveWorkingFolder returns to the remembered folder, removes the scratch folder and clears the
 * body file names.
 */
#include "working_folder.h"

#include <unistd.h>

#include <climits>

namespace selvane::mailsend {

bool EnterWorkingFolder(SendState& state) {
    if (state.workingFolder.empty()) {
        state.workingFolder = CreateScratchFolder();
        if (state.workingFolder.empty()) return false;
        if (state.previousWorkingFolder.empty()) {
            char current[PATH_MAX];
            if (::getcwd(current, sizeof current) != nullptr) state.previousWorkingFolder = current;
        }
    }
    return ::chdir(state.workingFolder.c_str()) == 0;
}

void LeaveWorkingFolder(SendState& state) {
    if (!state.previousWorkingFolder.empty()) {
        // Nothing more can be done when the old folder went away.
        [[maybe_unused]] const int ignored = ::chdir(state.previousWorkingFolder.c_str());
        state.previousWorkingFolder.clear();
    }
    if (!state.workingFolder.empty()) {
        // The name is cleared only when removal succeeds, so a later call tries again.
        if (RemoveScratchFolder(state.workingFolder)) state.workingFolder.clear();
    }
    state.bodyFileName.clear();
    state.encryptedBodyFileName.clear();
}

}  // namespace selvane::mailsend
