/*
 * Restores the earlier working directory, deletes the scratch folder and clears the recorded file
 * names of a SendState; cleared fields make a repeat call do nothing.
 */
#include "send/send_state.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace selvane::mailward {

namespace {

bool RemoveFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return !error && !std::filesystem::exists(folder, error);
}

}  // namespace

void ReleaseSendState(mailsend::SendState& state) {
    if (!state.previousWorkingFolder.empty()) {
        // Nothing more can be done when the old folder is gone.
        [[maybe_unused]] const int ignored = ::chdir(state.previousWorkingFolder.c_str());
        state.previousWorkingFolder.clear();
    }
    if (!state.workingFolder.empty()) {
        // One retry follows a failed removal; its outcome is ignored and the path is cleared
        // either way.
        if (!RemoveFolder(state.workingFolder)) RemoveFolder(state.workingFolder);
        state.workingFolder.clear();
    }
    state.bodyFileName.clear();
    state.encryptedBodyFileName.clear();
}

}  // namespace selvane::mailward
