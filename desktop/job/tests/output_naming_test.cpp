/*
 * Table checks for the names of containers: a file gains ".qrn" beside itself or in the output
 * folder, a file found under a chosen folder keeps its path below that folder, and a lower-case
 * ".qrn" ending marks an existing container that is not extended.
 */
#include "selvane/job/output_naming.h"

#include <gtest/gtest.h>

namespace selvane::job {
namespace {

struct FileCase {
    const char* entry;
    const char* outputFolder;
    const char* container;
};

TEST(OutputNaming, FileEntriesGoBesideThemselvesOrIntoTheOutputFolder) {
    const FileCase cases[] = {
        {"/docs/a.txt", "", "/docs/a.txt.qrn"},
        {"/docs/a.txt", "/out/", "/out/a.txt.qrn"},
        {"/docs/report.doc", "/out/", "/out/report.doc.qrn"},
        // Letter case counts: only a lower-case ".qrn" ending is a container already.
        {"/docs/old.QRN", "", "/docs/old.QRN.qrn"},
        {"/docs/old.qrn", "/out/", "/out/old.qrn"},
        {"/docs/no-extension", "", "/docs/no-extension.qrn"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContainerForFileEntry(c.entry, c.outputFolder), c.container) << c.entry << " -> " << c.outputFolder;
    }
}

struct FolderCase {
    const char* file;
    const char* folderEntry;
    const char* outputFolder;
    const char* container;
};

TEST(OutputNaming, FolderFilesKeepTheirPlaceBelowTheOutputFolder) {
    const FolderCase cases[] = {
        {"/docs/c.doc", "/docs/", "/out/", "/out/c.doc.qrn"},
        {"/docs/sub/b.pdf", "/docs/", "/out/", "/out/sub/b.pdf.qrn"},
        {"/docs/sub/b.pdf", "/docs/", "", "/docs/sub/b.pdf.qrn"},
        // The chosen folder's name is not repeated below the output folder.
        {"/home/me/docs/x/y.txt", "/home/me/docs/", "/out/", "/out/x/y.txt.qrn"},
        // A sub-folder spelled like the chosen folder is the file's own place and stays.
        {"/a/b/a/c.txt", "/a/", "/out/", "/out/b/a/c.txt.qrn"},
        {"/docs/docs/d.txt", "/docs/", "/out/", "/out/docs/d.txt.qrn"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContainerForFolderFile(c.file, c.folderEntry, c.outputFolder), c.container) << c.file;
    }
}

TEST(OutputNaming, OutputTargetForms) {
    EXPECT_EQ(OutputPathFor("/d/a.txt", ""), "/d/a.txt");
    EXPECT_EQ(OutputPathFor("/d/a.txt", "/o/"), "/o/a.txt");
    // An output given as a full file path is returned unchanged.
    EXPECT_EQ(OutputPathFor("/d/sub/a.txt", "/o/sub/a.txt"), "/o/sub/a.txt");
    EXPECT_TRUE(IsContainerPath("x.qrn"));
    // The ending must be exactly ".qrn": a longer or differently cased one fails.
    EXPECT_FALSE(IsContainerPath("x.qrnc"));
    EXPECT_FALSE(IsContainerPath("x.Qrn"));
    EXPECT_TRUE(IsFolderEntry("/d/"));
    // Folder entries are told apart by their trailing "/".
    EXPECT_FALSE(IsFolderEntry("/d"));
}

}  // namespace
}  // namespace selvane::job
