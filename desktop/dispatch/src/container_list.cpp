/*
 * Walks the job's inputs in list order and turns each into the container path it yields. A file
 * entry maps straight to one path; a folder entry is scanned, and each file in it that is not
 * already a container maps to one. Collection stops once `limit` paths are held and sets
 * overLimit.
 */
#include "selvane/dispatch/container_list.h"

#include "selvane/addressbook/text_units.h"
#include "selvane/job/folder_scan.h"
#include "selvane/job/output_naming.h"

namespace selvane::dispatch {

ContainerList ListContainers(const job::JobSettings& settings, std::size_t limit) {
    ContainerList list;
    // Returns false once the list is full. The first path that would pass the limit sets overLimit
    // and ends both loops, so exactly `limit` paths fit without the flag.
    auto add = [&](std::string container) {
        if (list.paths.size() >= limit) {
            list.overLimit = true;
            return false;
        }
        list.paths.push_back(std::move(container));
        return true;
    };
    for (const std::string& input : settings.inputs) {
        const std::string_view entry = addressbook::trimBlanks(input);
        if (!job::IsFolderEntry(entry)) {
            if (!add(job::ContainerForFileEntry(entry, settings.outputFolder))) break;
            continue;
        }
        job::CFolderScan scan;
        scan.SetRoot(entry, settings.includeSubfolders);
        scan.Scan("*.*", true, false);
        for (const auto& file : scan.entries()) {
            // Files that IsContainerPath recognizes get no container of their own.
            if (job::IsContainerPath(file.path)) continue;
            if (!add(job::ContainerForFolderFile(file.path, entry, settings.outputFolder))) break;
        }
        if (list.overLimit) break;
    }
    return list;
}

}  // namespace selvane::dispatch
