// Texts the job window and the batch run show, in one place so that code and
// tests agree on every character.
#pragma once

#include <string_view>

namespace selvane::job::text {

inline constexpr std::string_view kCaption = "Selvane";

inline constexpr std::string_view kFileFilter =
    "Adobe Acrobat (*.pdf)|*.pdf|Microsoft Word (*.doc)|*.doc|Image (*.jpg)|*.jpg|Application "
    "(*.exe)|*.exe|All Files (*.*)|*.*||";
inline constexpr std::string_view kAlreadyLocked = "The selected file is already Selv Locked.";
inline constexpr std::string_view kAlreadySelected = " has already been selected for encryption.";
inline constexpr std::string_view kPickFolderToEncrypt = "Pick a Folder to Encrypt";
inline constexpr std::string_view kPickOutputFolder = "Pick an Output Folder";
inline constexpr std::string_view kFolderWithoutFiles = "Cannot Encrypt. Folder does not contain any files.";
// printf-style: the number of files already encrypted.
inline constexpr std::string_view kFolderHasContainers =
    "This folder contains %d file(s) that will not be encrypted because they have already been encrypted.\n\n";
inline constexpr std::size_t kContainersListed = 7;

inline constexpr std::string_view kNoInputs = "Please enter input files and/or folders.";
inline constexpr std::string_view kEnterPassword = "Please enter a password";
inline constexpr std::string_view kConfirmPassword = "Please confirm the password you have entered.";
inline constexpr std::string_view kPasswordsDiffer = "The two passwords you entered do not match.";
inline constexpr std::string_view kSelectDays = "Please select Days Valid For.";
// A job for nobody: without recipients and without a password no one could
// open its containers, and with "Delete Original File(s)" the files would be gone.
inline constexpr std::string_view kNoRecipientNoPassword =
    "Please choose at least one recipient or use a password for encryption.\n\nWithout either, nobody "
    "could open the encrypted files.";
inline constexpr std::string_view kUnexpectedError = "An error occurred. Please try again.";

inline constexpr std::string_view kBeginning = "Begining Encryption...";
// printf-style: the input path.
inline constexpr std::string_view kEncrypting = "Encrypting '%s'";
inline constexpr std::string_view kReplaceQuestion = " already exists. Do you want to replace it?";
inline constexpr std::string_view kFailedStart = " file(s) could not be encrypted and were left as they were:\n\n";
inline constexpr std::size_t kFailuresListed = 5;

inline constexpr std::string_view kTutorial = "SelvaneTutorial.pdf";
inline constexpr std::string_view kAboutItem = "&About Selvane";
inline constexpr std::string_view kAboutCaption = "About Selvane";
inline constexpr std::string_view kProductName = "Selvane";
inline constexpr std::string_view kVersion = "3.8.4.1";

}  // namespace selvane::job::text
