// The send's scratch folder and the unique names inside it.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "selvane/platform/testing/scratch_folder.h"
#include "working_folder.h"

namespace selvane::mailsend {
namespace {

using platform::testing::ScopedEnv;
using platform::testing::ScratchFolder;

// Only the permission bits, masked with 0777. A failed stat fails the test and yields the bits of
// a zeroed struct.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// An empty string when getcwd fails.
std::string CurrentFolder() {
    char path[PATH_MAX];
    return ::getcwd(path, sizeof path) != nullptr ? path : "";
}

// QRN1 already exists, so the working folder becomes QRN2. TMP is given with a trailing slash, yet
// the expected path has no doubled separator.
TEST(WorkingFolder, PrivateCountedFolderEnteredAndLeft) {
    ScratchFolder tmp;
    ScopedEnv env("TMP", tmp.path() + "/");
    std::filesystem::create_directory(tmp.File("QRN1"));
    const std::string before = CurrentFolder();
    SendState state;
    ASSERT_TRUE(EnterWorkingFolder(state));
    EXPECT_EQ(state.workingFolder, tmp.File("QRN2"));
    EXPECT_EQ(ModeOf(state.workingFolder), 0700u);
    EXPECT_EQ(CurrentFolder(), state.workingFolder);
    EXPECT_EQ(state.previousWorkingFolder, before);

    // Files made inside get mode 0600, owner-only like the folder's 0700.
    std::optional<UniqueFile> file = CreateUniqueFile(state.workingFolder, "MessageBody", ".txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(ModeOf(file->path), 0600u);
    // Leaving restores the previous current folder and removes QRN2 even though a file is still
    // inside it. It also clears workingFolder.
    LeaveWorkingFolder(state);
    EXPECT_EQ(CurrentFolder(), before);
    EXPECT_FALSE(std::filesystem::exists(tmp.File("QRN2")));
    EXPECT_TRUE(state.workingFolder.empty());
}

TEST(UniqueNames, TakenNamesGetACounterAndBracketsAreStripped) {
    ScratchFolder folder;
    std::ofstream(folder.File("MessageBody.txt")) << "taken";
    struct Case {
        std::string base, extension, expected;
    };
    // Cases run in order against the same folder. "MessageBody[7]" is stripped to "MessageBody",
    // whose plain name and [1] are both taken by then, so it gets [2]. "[draft]notes" with no
    // extension comes back unchanged.
    for (const Case& c : {Case{"MessageBody", ".txt", "MessageBody[1].txt"},
                          Case{"MessageBody[7]", ".txt", "MessageBody[2].txt"},
                          Case{"report", ".doc", "report.doc"},
                          Case{"[draft]notes", "", "[draft]notes"},
                          Case{"a[x]b[y]c", ".pdf", "abc.pdf"}}) {
        std::optional<UniqueFile> file = CreateUniqueFile(folder.path(), c.base, c.extension);
        ASSERT_TRUE(file) << c.base;
        EXPECT_EQ(file->name, c.expected);
    }
    // An unclosed bracket is left as it is.
    EXPECT_EQ(StripBrackets("a[b"), "a[b");
}

}  // namespace
}  // namespace selvane::mailsend
