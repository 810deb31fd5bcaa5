// The batch run: every input of a checked job encrypted into a container,
// with progress shown in the job window and a question before an existing
// container is replaced.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "selvane/engine/engine.h"
#include "selvane/job/job_settings.h"
#include "selvane/job/overwrite_question.h"
#include "selvane/ui/ui.h"

namespace selvane::job {

// Seconds on a clock; tests give one that does not make them wait.
using SecondsClock = std::function<std::int64_t()>;
SecondsClock SystemSecondsClock();

// The progress display inside the job window: all three hidden outside a run.
struct ProgressControls {
    int bar = 0;
    int frame = 0;
    int status = 0;
    int statusCharacters = 80;  // the status line's width in characters
};

// A file the engine did not encrypt.
struct FailedFile {
    std::string path;
    int code = 0;
};

class BatchRun {
public:
    // `overwrite` is the program's overwrite answer: it outlives the run, so
    // the job window learns afterwards whether the user cancelled.
    BatchRun(const JobSettings& settings, OverwriteAnswer& overwrite, ui::Window& window, ProgressControls progress,
             SecondsClock clock = SystemSecondsClock());

    // Encrypts every input in list order; at the end keeps the progress in
    // view until the clock shows two seconds more than at the start, then
    // reports the files that failed, if any.
    void RunBatch(const std::vector<std::string>& computerIds);
    // One file into `outputTarget` ("", a folder ending with "/", or a path).
    // Containers wait and are put in place together, a few hundred at a time,
    // before each input entry and at the end of the run (CommitWaiting); an
    // original is deleted only once its container is in place and on disk.
    void EncryptOne(const std::vector<std::string>& computerIds, const std::string& input,
                    const std::string& outputTarget);
    // The files of one folder entry, their sub-folder tree rebuilt below the output folder.
    void EncryptFolder(const std::vector<std::string>& computerIds, const std::string& folderEntry,
                       const std::string& outputFolder);
    // The progress total: 1 per file entry, the files of each folder entry
    // that are not containers already.
    int CountFilesToEncrypt() const;
    // Puts every waiting container in place, then deletes their originals when
    // the job says so; containers that could not be put in place count as failed.
    void CommitWaiting();

    const std::vector<FailedFile>& failures() const { return failures_; }

private:
    void showProgress(bool visible);
    void setStatus(std::string_view text);
    void reportFailures();

    const JobSettings& settings_;
    OverwriteAnswer& overwrite_;
    ui::Window& window_;
    ProgressControls progress_;
    SecondsClock clock_;
    std::vector<FailedFile> failures_;
    engine::OutputGroup waiting_;
    std::vector<std::string> waitingInputs_;  // the originals of waiting_, in the same order
};

// The text shortened in the middle with "..." so that it takes at most
// `maxCharacters` characters; both ends of a path stay readable.
std::string ShortenInMiddle(std::string_view text, std::size_t maxCharacters);

// The message about files that could not be encrypted (the first few paths).
std::string FailedFilesText(const std::vector<FailedFile>& failures);

}  // namespace selvane::job
