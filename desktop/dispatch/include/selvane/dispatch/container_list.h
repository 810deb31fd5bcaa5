// The containers a job should have written, found again by the batch run's
// naming rules so that mail dispatch can attach them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "selvane/job/job_settings.h"

namespace selvane::dispatch {

inline constexpr std::size_t kMaxAttachments = 100;

struct ContainerList {
    std::vector<std::string> paths;  // at most the limit
    bool overLimit = false;          // more containers than the limit would have been listed
};

// Walks the inputs in order (folders scanned again with the current
// sub-folder setting) and names each file's container; stops once one more
// than the limit has been seen. Whether the containers exist is not checked.
ContainerList ListContainers(const job::JobSettings& settings, std::size_t limit = kMaxAttachments);

}  // namespace selvane::dispatch
