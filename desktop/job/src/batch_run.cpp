/*
 * Runs one encryption job over its inputs and shows progress in a frame, bar and status line on
 * the job window. RunBatch first counts the files to size the bar. It then passes each file input
 * to EncryptOne, and scans each folder input so that every file found goes through EncryptOne.
 * Successful outputs wait in an engine output group, matched by waitingInputs_, until
 * CommitWaiting puts them in place, records late failures and deletes the originals when the job
 * asks for it. The overwrite answer is shared with the caller and reset at the start, and Cancel
 * stops the run.
 */
#include "selvane/job/batch_run.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "selvane/addressbook/text_units.h"
#include "selvane/engine/engine.h"
#include "selvane/job/folder_scan.h"
#include "selvane/job/job_texts.h"
#include "selvane/job/output_naming.h"

namespace selvane::job {

namespace fs = std::filesystem;

namespace {

// How much may wait before it is put in place: few flushes to disk, and
// originals deleted soon enough after their containers are safe.
constexpr std::size_t kMostWaitingFiles = 256;
// 64 MiB; whichever limit is reached first causes a commit.
constexpr std::uint64_t kMostWaitingBytes = 64u << 20;

}  // namespace
using addressbook::characterCount;
using addressbook::characterSize;
using addressbook::trimBlanks;

SecondsClock SystemSecondsClock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
}

BatchRun::BatchRun(const JobSettings& settings, OverwriteAnswer& overwrite, ui::Window& window,
                   ProgressControls progress, SecondsClock clock)
    : settings_(settings), overwrite_(overwrite), window_(window), progress_(progress), clock_(std::move(clock)) {}

// Counts one for each file entry and, for each folder entry, every file found below it whose path
// does not end in ".qrn"; the total sets the progress bar's range.
int BatchRun::CountFilesToEncrypt() const {
    int total = 0;
    for (const std::string& input : settings_.inputs) {
        const std::string_view entry = trimBlanks(input);
        if (!IsFolderEntry(entry)) {
            ++total;
            continue;
        }
        CFolderScan scan;
        scan.SetRoot(entry, settings_.includeSubfolders);
        scan.Scan("*.*", true, false);
        for (const auto& file : scan.entries())
            if (!IsContainerPath(file.path)) ++total;
    }
    return total;
}

void BatchRun::RunBatch(const std::vector<std::string>& computerIds) {
    const int total = CountFilesToEncrypt();
    showProgress(true);
    setStatus(text::kBeginning);
    const std::int64_t started = clock_();
    window_.setRange(progress_.bar, 0, total);
    window_.setStep(progress_.bar, 1);
    // Every run asks again at its first existing container and starts with no failures carried
    // over from an earlier run.
    overwrite_ = OverwriteAnswer::Ask;
    failures_.clear();
    for (const std::string& input : settings_.inputs) {
        if (overwrite_ == OverwriteAnswer::Cancel) break;
        // A folder entry's scan must not meet containers still under temporary names.
        CommitWaiting();
        const std::string entry(trimBlanks(input));
        if (IsFolderEntry(entry)) {
            EncryptFolder(computerIds, entry, settings_.outputFolder);
        } else {
            EncryptOne(computerIds, entry, settings_.outputFolder);
        }
    }
    CommitWaiting();
    // Keep a short run's progress in view for a moment.
    while (clock_() < started + 2) {
        ui::current().pumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    showProgress(false);
    window_.setPosition(progress_.bar, 0);
    reportFailures();
}

void BatchRun::EncryptOne(const std::vector<std::string>& computerIds, const std::string& input,
                          const std::string& outputTarget) {
    // Containers are skipped before the bar steps, so a ".qrn" input neither moves the bar nor
    // counts as a failure.
    if (IsContainerPath(input)) return;
    // For example, input "/a/b.txt" gives "/a/b.txt.qrn" with an empty target and "/out/b.txt.qrn"
    // with the target "/out/".
    const std::string output = ContainerPathFor(OutputPathFor(input, outputTarget));
    window_.stepIt(progress_.bar);
    std::string status(text::kEncrypting);
    status.replace(status.find("%s"), 2, input);
    setStatus(status);

    // Two inputs may name one container; the second must find the first in place.
    if (waiting_.waitsFor(output)) CommitWaiting();
    std::error_code error;
    // symlink_status does not follow a link, so a link at the output path counts as existing even
    // when it points nowhere. The error code keeps a failed check from throwing.
    if (fs::exists(fs::symlink_status(output, error))) {
        // Once YesToAll or NoToAll has been given, later existing containers are decided without a
        // dialog. A Cancel answer keeps this file, and the callers' loops then stop.
        if (AsksAgain(overwrite_)) overwrite_ = AskOverwrite(output, &window_);
        if (KeepsExisting(overwrite_)) return;
    }

    engine::EncryptOptions options;
    if (settings_.passwordMode != PasswordMode::PasswordOnly) options.computerIds = computerIds;
    if (settings_.passwordMode != PasswordMode::None) options.password = settings_.password;
    options.days = settings_.days;
    const int code = engine::encryptFile(input, output, options, waiting_);
    if (code == engine::kOk) {
        waitingInputs_.push_back(input);
        if (waiting_.size() >= kMostWaitingFiles || waiting_.bytes() >= kMostWaitingBytes) CommitWaiting();
    } else {
        CommitWaiting();  // earlier files' failures come first in the report
        failures_.push_back({input, code});
    }
    ui::current().pumpMessages();
}

void BatchRun::CommitWaiting() {
    // committed[i] is paired with waitingInputs_[i], so both must list the files in the order
    // EncryptOne added them.
    const std::vector<engine::OutputGroup::Committed> committed = waiting_.commit();
    for (std::size_t i = 0; i < committed.size(); ++i) {
        const std::string& input = waitingInputs_[i];
        if (committed[i].code != engine::kOk) {
            failures_.push_back({input, committed[i].code});
        } else if (settings_.deleteOriginals) {
            // The original goes only once its container is in place and on disk.
            std::error_code error;
            fs::remove(input, error);
        }
    }
    waitingInputs_.clear();
}

void BatchRun::EncryptFolder(const std::vector<std::string>& computerIds, const std::string& folderEntry,
                             const std::string& outputFolder) {
    CFolderScan scan;
    scan.SetRoot(folderEntry, settings_.includeSubfolders);
    scan.Scan("*.*", true, false);
    std::string lastFolderMade;
    for (const auto& file : scan.entries()) {
        const std::string destination = FolderFileDestination(file.path, folderEntry, outputFolder);
        const auto slash = destination.rfind('/');
        // Makes a destination's folder only when it differs from the one made for the previous
        // file, and slash > 0 leaves paths directly under "/" alone. For example, "/out/sub/a.txt"
        // followed by "/out/sub/b.txt" creates "/out/sub" once.
        if (slash != std::string::npos && slash > 0 && destination.compare(0, slash, lastFolderMade) != 0) {
            // A folder that cannot be made shows up as this file's failure.
            lastFolderMade = destination.substr(0, slash);
            std::error_code error;
            fs::create_directories(lastFolderMade, error);
        }
        EncryptOne(computerIds, file.path, destination);
        if (overwrite_ == OverwriteAnswer::Cancel) break;
    }
}

void BatchRun::showProgress(bool visible) {
    window_.setVisible(progress_.frame, visible);
    window_.setVisible(progress_.bar, visible);
    window_.setVisible(progress_.status, visible);
}

void BatchRun::setStatus(std::string_view text) {
    // The status text is cut to the control's character count in the middle, so both the start and
    // the end of a long path stay visible.
    window_.setText(progress_.status, ShortenInMiddle(text, static_cast<std::size_t>(progress_.statusCharacters)));
}

void BatchRun::reportFailures() {
    if (failures_.empty()) return;
    ui::current().messageBox(FailedFilesText(failures_), text::kCaption, ui::Buttons::Ok, ui::Icon::Warning,
                             &window_);
}

// Example: "abcdefghij" with 7 allowed keeps 4 characters, 2 from the head and 2 from the tail,
// giving "ab...ij". With 3 or fewer allowed, only that many dots are returned.
std::string ShortenInMiddle(std::string_view text, std::size_t maxCharacters) {
    const std::size_t count = characterCount(text);
    if (count <= maxCharacters) return std::string(text);
    constexpr std::string_view kDots = "...";
    if (maxCharacters <= kDots.size()) return std::string(kDots.substr(0, maxCharacters));
    const std::size_t keep = maxCharacters - kDots.size();
    const std::size_t headCharacters = keep / 2;
    const std::size_t tailCharacters = keep - headCharacters;
    // Whole characters only, counted from each end.
    std::size_t headBytes = 0;
    for (std::size_t i = 0; i < headCharacters; ++i) headBytes += characterSize(text.substr(headBytes));
    std::size_t tailStart = headBytes;
    for (std::size_t skip = count - headCharacters - tailCharacters; skip > 0; --skip)
        tailStart += characterSize(text.substr(tailStart));
    return std::string(text.substr(0, headBytes)) + std::string(kDots) + std::string(text.substr(tailStart));
}

// For example, 7 failures give "7 file(s) could not be encrypted…", then the first 5 paths one per
// line, then "...".
std::string FailedFilesText(const std::vector<FailedFile>& failures) {
    std::string message = std::to_string(failures.size()) + std::string(text::kFailedStart);
    for (std::size_t i = 0; i < failures.size() && i < text::kFailuresListed; ++i)
        message += failures[i].path + "\n";
    if (failures.size() > text::kFailuresListed) message += "...";
    return message;
}

}  // namespace selvane::job
