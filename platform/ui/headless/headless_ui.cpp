/*
 * Implements the headless back end as a queue of expected steps. The test enqueues answers, dialog
 * actions and file or folder choices. Each runModal, messageBox, openFiles or browseFolder call
 * records what was shown, then takes the front step and throws UnexpectedUi when that step is
 * missing, is of another kind or does not fit. Dialogs run on a HeadlessWindow driven by a
 * ModelDriver, the wait cursor and message pumps are only counted, and ScopedHeadlessUi installs
 * an instance as current for one scope.
 */
#include "selvane/ui/headless.h"

#include <deque>
#include <variant>

#include "src/current_internal.h"
#include "headless/headless_window.h"
#include "src/text_rules.h"

namespace selvane::ui {
namespace {

struct AnswerStep {
    int answer;
    std::string textContains;
};
struct DialogStep {
    std::string caption;
    std::function<void(DialogDriver&)> act;
};
struct FilesStep {
    std::vector<std::string> paths;
    int filterIndex;
};
struct FolderStep {
    std::string folder;
};
using Step = std::variant<AnswerStep, DialogStep, FilesStep, FolderStep>;

// Describes the step a test expected, for the failure messages that take builds.
std::string describeStep(const Step& step) {
    struct {
        std::string operator()(const AnswerStep& s) const {
            return "a message box answered " + rules::answerName(s.answer) +
                   (s.textContains.empty() ? "" : " containing \"" + s.textContains + "\"");
        }
        std::string operator()(const DialogStep& s) const { return "the dialog \"" + s.caption + "\""; }
        std::string operator()(const FilesStep&) const { return "an open-file dialog"; }
        std::string operator()(const FolderStep&) const { return "a folder browser"; }
    } visitor;
    return std::visit(visitor, step);
}

}  // namespace

struct HeadlessUi::State {
    std::deque<Step> steps;
    std::vector<MessageBoxRecord> boxes;
    std::vector<std::string> dialogs;
    std::vector<OpenFileRequest> fileRequests;
    std::vector<FolderRequest> folderRequests;
    int waitDepth = 0;
    int pumps = 0;

    // Describes the front step, or gives "nothing" once the queue is empty.
    std::string nextDescription() const {
        return steps.empty() ? std::string("nothing") : describeStep(steps.front());
    }

    template <typename Wanted>
    Wanted take(const std::string& shown) {
        // Fails both when nothing is queued and when the front step is another kind, leaving the
        // queue unchanged in either case.
        if (steps.empty() || !std::holds_alternative<Wanted>(steps.front()))
            throw UnexpectedUi("unexpected " + shown + "; expected " + nextDescription());
        Wanted step = std::move(std::get<Wanted>(steps.front()));
        steps.pop_front();
        return step;
    }
};

HeadlessUi::HeadlessUi() : state_(std::make_unique<State>()) {}
HeadlessUi::~HeadlessUi() = default;

HeadlessUi& HeadlessUi::answer(int answer, std::string textContains) {
    state_->steps.emplace_back(AnswerStep{answer, std::move(textContains)});
    return *this;
}

HeadlessUi& HeadlessUi::inDialog(std::string caption, std::function<void(DialogDriver&)> act) {
    state_->steps.emplace_back(DialogStep{std::move(caption), std::move(act)});
    return *this;
}

HeadlessUi& HeadlessUi::chooseFiles(std::vector<std::string> paths, int filterIndex) {
    state_->steps.emplace_back(FilesStep{std::move(paths), filterIndex});
    return *this;
}

HeadlessUi& HeadlessUi::chooseFolder(std::string folder) {
    state_->steps.emplace_back(FolderStep{std::move(folder)});
    return *this;
}

const std::vector<MessageBoxRecord>& HeadlessUi::messageBoxes() const { return state_->boxes; }
const std::vector<std::string>& HeadlessUi::dialogsShown() const { return state_->dialogs; }
const std::vector<OpenFileRequest>& HeadlessUi::openFileRequests() const { return state_->fileRequests; }
const std::vector<FolderRequest>& HeadlessUi::folderRequests() const { return state_->folderRequests; }
int HeadlessUi::waitCursorDepth() const { return state_->waitDepth; }
int HeadlessUi::pumpCount() const { return state_->pumps; }
std::size_t HeadlessUi::pending() const { return state_->steps.size(); }

int HeadlessUi::runModal(Dialog& dialog, Window* /*owner*/) {
    HeadlessWindow window(dialog, dialog.dialogTemplate());
    // Made before start, so the dialog is detached from the window on every exit, including the
    // throws below.
    Attachment attachment(window);
    window.start();
    // The dialog appears once its initialisation is done (boxes shown while it
    // initialises come first), under the caption it then has; one that ends
    // itself while initialising never appears.
    if (window.ended()) return window.result();
    // The caption is recorded before the step is taken, so dialogsShown also lists a dialog that
    // then fails as unexpected.
    state_->dialogs.push_back(window.caption());
    DialogStep step = state_->take<DialogStep>("dialog \"" + window.caption() + "\"");
    if (step.caption != window.caption())
        throw UnexpectedUi("unexpected dialog \"" + window.caption() + "\"; expected the dialog \"" +
                           step.caption + "\"");
    ModelDriver driver(window);
    // An empty act leaves the dialog open, which the next check turns into a failure.
    if (step.act) step.act(driver);
    if (!window.ended())
        throw UnexpectedUi("the dialog \"" + window.caption() + "\" is still open after its actions");
    return window.result();
}

int HeadlessUi::messageBox(std::string_view text, std::string_view caption, Buttons buttons, Icon icon,
                           Window* owner) {
    MessageBoxRecord record{std::string(text), std::string(caption), buttons, icon,
                            owner ? owner->caption() : std::string(), 0};
    // The box is stored with answer 0 before any check, so an unexpected or unanswerable box still
    // shows in messageBoxes.
    state_->boxes.push_back(record);
    std::string shown = "message box \"" + record.text + "\" (caption \"" + record.caption + "\")";
    AnswerStep step = state_->take<AnswerStep>(shown);
    if (!step.textContains.empty() && record.text.find(step.textContains) == std::string::npos)
        throw UnexpectedUi("unexpected " + shown + "; expected one containing \"" + step.textContains + "\"");
    if (!rules::answerFitsButtons(step.answer, buttons))
        throw UnexpectedUi("cannot answer " + rules::answerName(step.answer) + " to " + shown + " with buttons " +
                           rules::buttonsName(buttons));
    // The answer goes into the stored record only after every check has passed.
    state_->boxes.back().answer = step.answer;
    return step.answer;
}

std::optional<std::vector<std::string>> HeadlessUi::openFiles(OpenFileRequest& request) {
    // A copy of the request is stored as it arrived, before a step's filter index can change it.
    state_->fileRequests.push_back(request);
    FilesStep step = state_->take<FilesStep>("open-file dialog \"" + request.title + "\"");
    // Empty paths mean a cancelled dialog and skip the single-file check.
    if (step.paths.empty()) return std::nullopt;
    if (step.paths.size() > 1 && !request.allowMultiple)
        throw UnexpectedUi("several files chosen in the single-file dialog \"" + request.title + "\"");
    // A zero or negative index leaves the request's own filter index as it was.
    if (step.filterIndex > 0) request.filterIndex = step.filterIndex;
    return step.paths;
}

std::optional<std::string> HeadlessUi::browseFolder(const FolderRequest& request) {
    state_->folderRequests.push_back(request);
    FolderStep step = state_->take<FolderStep>("folder browser \"" + request.title + "\"");
    if (step.folder.empty()) return std::nullopt;
    std::string folder = step.folder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

void HeadlessUi::beginWaitCursor() { ++state_->waitDepth; }
void HeadlessUi::endWaitCursor() {
    // Extra end calls stop at zero instead of going negative.
    if (state_->waitDepth > 0) --state_->waitDepth;
}
void HeadlessUi::pumpMessages() { ++state_->pumps; }

ScopedHeadlessUi::ScopedHeadlessUi() : ui_(std::make_shared<HeadlessUi>()) {
    // The previous back end is kept, and the destructor puts it back.
    previous_ = exchangeCurrent(ui_);
}

ScopedHeadlessUi::~ScopedHeadlessUi() { setCurrent(previous_); }

}  // namespace selvane::ui
