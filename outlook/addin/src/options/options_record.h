// The add-in's options: one layout for the saved defaults and for the options
// in force for the message of a compose window.
#pragma once

#include <string>

namespace selvane::mailward {

struct OptionsRecord {
    int encrypt = 0;            // DefaultEncrypt; in a message record the window's Encrypt switch
    int decrypt = 1;            // DefaultDecrypt
    int optionsSet = 0;         // message record only: per-message options confirmed
    int boundToComputers = 1;   // BindToComputer
    int addPassword = 0;        // DisplayPwd
    int attachments = 1;        // EncAttachment
    int body = 1;               // EncBody
    int showContactDialog = 1;  // ShowContactInfoDlg
    int accepted = 0;           // set by a dialog: 1 after OK, 0 after Cancel
    int saveContact = 0;        // SaveContactInfo (contact key)
    std::string contactFirstName;
    std::string contactLastName;
    std::string contactEmail;
    std::string contactLocation;
    int showWordWarning = 1;
    int showEncryptWarning = 1;
    int showReplyWarning = 1;
    std::string days = "-1";    // EncDays: decimal text, "-1" is no limit
};

// Puts back the built-in initial values (the contact details stay as they are).
void ApplyBuiltInValues(OptionsRecord& record);

// Brings the message record in line with the defaults, unless options were
// already confirmed for this message.
void DeriveMessageOptions(OptionsRecord& message, const OptionsRecord& defaults);

}  // namespace selvane::mailward
