/*
 * Works out where the container for an input is written. A container path is the input path with
 * the container extension added, unless the path already ends with it. An output target that is
 * empty keeps the input's own place, one that ends in '/' is a folder that receives the input's
 * file name, and any other target is used as it is. For files found inside a chosen folder, the
 * folder's leading text is swapped for the output folder, so the sub-folder structure under it is
 * kept.
 */
#include "selvane/job/output_naming.h"

namespace selvane::job {

// The comparison is case-sensitive: "e.QRN" is not taken as a container and becomes "e.QRN.qrn",
// as the tests expect.
bool IsContainerPath(std::string_view path) { return path.ends_with(kContainerExtension); }

std::string ContainerPathFor(std::string_view path) {
    std::string result(path);
    if (!IsContainerPath(path)) result += kContainerExtension;
    return result;
}

bool IsFolderEntry(std::string_view entry) { return entry.ends_with('/'); }

// Takes the text after the last '/'; a path without one is returned whole.
std::string_view FileNameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// For example, input "/x/a.txt" with target "/out/" gives "/out/a.txt", and an empty target gives
// "/x/a.txt" unchanged.
std::string OutputPathFor(std::string_view input, std::string_view outputTarget) {
    if (outputTarget.empty()) return std::string(input);
    if (IsFolderEntry(outputTarget)) return std::string(outputTarget) + std::string(FileNameOf(input));
    return std::string(outputTarget);
}

std::string FolderFileDestination(std::string_view filePath, std::string_view folderEntry,
                                  std::string_view outputFolder) {
    // Only the leading folder text is replaced: the same text further down the
    // path (a sub-folder named like the chosen folder) is part of the file's
    // own place and stays.
    if (outputFolder.empty() || !filePath.starts_with(folderEntry)) return std::string(filePath);
    // For example, "/d/docs/sub/b.pdf" with folder entry "/d/docs/" and output "/out/" gives
    // "/out/sub/b.pdf", so the chosen folder's own name "docs" is not repeated under the output.
    return std::string(outputFolder) + std::string(filePath.substr(folderEntry.size()));
}

// A file entry takes the output folder as its target, and the extension is added afterwards.
std::string ContainerForFileEntry(std::string_view fileEntry, std::string_view outputFolder) {
    return ContainerPathFor(OutputPathFor(fileEntry, outputFolder));
}

std::string ContainerForFolderFile(std::string_view filePath, std::string_view folderEntry,
                                   std::string_view outputFolder) {
    return ContainerPathFor(FolderFileDestination(filePath, folderEntry, outputFolder));
}

}  // namespace selvane::job
