// Where a job's containers go. The batch run writes them by these rules and
// mail dispatch finds them again by the same rules.
#pragma once

#include <string>
#include <string_view>

namespace selvane::job {

inline constexpr std::string_view kContainerExtension = ".qrn";

// Whether the last four characters are exactly ".qrn" (letter case counts).
bool IsContainerPath(std::string_view path);
// The path with ".qrn" appended unless it already ends in ".qrn".
std::string ContainerPathFor(std::string_view path);
// A folder entry of the job ends with "/".
bool IsFolderEntry(std::string_view entry);
// The text after the last "/".
std::string_view FileNameOf(std::string_view path);

// The output path (before ".qrn" is added) for an input and an output target:
// the input itself for an empty target; the target followed by the input's name
// for a folder target (ending with "/"); the target itself otherwise.
std::string OutputPathFor(std::string_view input, std::string_view outputTarget);

// Where a file found in a folder entry is written (before ".qrn" is added):
// the file's path with the folder entry's text at its start replaced by the
// output folder, so the file's place below the chosen folder is kept and the
// chosen folder's own name is not repeated. The file's own path when the
// output folder is empty.
std::string FolderFileDestination(std::string_view filePath, std::string_view folderEntry,
                                  std::string_view outputFolder);

// The container a file entry of the job produces.
std::string ContainerForFileEntry(std::string_view fileEntry, std::string_view outputFolder);
// The container a file found in a folder entry produces.
std::string ContainerForFolderFile(std::string_view filePath, std::string_view folderEntry,
                                   std::string_view outputFolder);

}  // namespace selvane::job
