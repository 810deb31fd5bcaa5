// A Simple MAPI library for tests. Every call is written, with its arguments,
// to the file named by SELVANE_MAPI_RECORD (see call_record.h for the format),
// and answered from the environment:
//   SELVANE_MAPI_LOGON_RESULT, SELVANE_MAPI_SENDMAIL_RESULT,
//   SELVANE_MAPI_LOGOFF_RESULT: a number, or "success", "user-abort",
//   "failure" (0, 1, 2); unset means success.
// Attachments are read while the call runs (field file.content), because
// callers may delete them as soon as the call returns.
// Built a second time without MAPISendMail (SELVANE_MAPI_WITHOUT_SEND_MAIL)
// to stand for a library that lacks an entry point.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "mapi_export.h"
#include "selvane/platform/simple_mapi.h"
#include "selvane/platform/testing/call_record.h"

using namespace selvane::platform::mapi;
using selvane::platform::testing::CallRecordWriter;

namespace {

// The one handle a successful logon hands out. No call here checks a session handle against it.
constexpr LHANDLE kSession = 0x5E55;
// At most 1 MiB of each attachment is recorded, so a 2 MiB file is kept only as its first 1 MiB.
constexpr std::size_t kMaxRecordedContent = 1 << 20;

// Unset or empty means success, and the three words map to 0, 1 and 2. Any other text goes through
// strtoul with base 0, so "0x1A" gives 26 and "017" gives 15. Text that is not a number gives 0,
// which is success.
ULONG Answer(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') return SUCCESS_SUCCESS;
  const std::string_view text = value;
  if (text == "success") return SUCCESS_SUCCESS;
  if (text == "user-abort") return MAPI_USER_ABORT;
  if (text == "failure") return MAPI_E_FAILURE;
  return static_cast<ULONG>(std::strtoul(value, nullptr, 0));
}

// Without SELVANE_MAPI_RECORD nothing is written, but the caller still gets its answer.
void Record(const CallRecordWriter& writer) {
  const char* path = std::getenv("SELVANE_MAPI_RECORD");
  if (path != nullptr && *path != '\0') selvane::platform::testing::AppendCallRecord(path, writer.Finish());
}

// Returns nullopt for a null path or a file that cannot be opened. Otherwise it reads up to the
// cap and shrinks the buffer to the bytes actually read, so a 10-byte file gives 10 bytes.
std::optional<std::string> FileContent(const char* path) {
  if (path == nullptr) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content;
  content.resize(kMaxRecordedContent);
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<std::size_t>(in.gcount()));
  return content;
}

// Keys are the prefix plus a suffix, such as "recipient.name". The entry ID is recorded only as
// "set" or null, never as its bytes.
void RecordRecipient(CallRecordWriter& writer, std::string_view prefix, const MapiRecipDesc& recipient) {
  const std::string p(prefix);
  writer.Number(p + ".reserved", recipient.ulReserved)
      .Number(p + ".class", recipient.ulRecipClass)
      .Field(p + ".name", recipient.lpszName)
      .Field(p + ".address", recipient.lpszAddress)
      .Number(p + ".eid_size", recipient.ulEIDSize)
      .Field(p + ".eid", recipient.lpEntryID == nullptr ? nullptr : "set");
}

// When built without MAPISendMail, nothing calls this function.
[[maybe_unused]] void RecordMessage(CallRecordWriter& writer, const MapiMessage* message) {
  if (message == nullptr) {
    writer.Field("message", nullptr);
    return;
  }
  writer.Number("message.reserved", message->ulReserved)
      .Field("subject", message->lpszSubject)
      .Field("note", message->lpszNoteText)
      .Field("message_type", message->lpszMessageType)
      .Field("date_received", message->lpszDateReceived)
      .Field("conversation_id", message->lpszConversationID)
      .Number("message_flags", message->flFlags);
  if (message->lpOriginator == nullptr) {
    writer.Field("originator", nullptr);
  } else {
    RecordRecipient(writer, "originator", *message->lpOriginator);
  }
  writer.Number("recipient_count", message->nRecipCount);
  // A null recipient array ends the loop at once, even with a nonzero count. The count is still
  // recorded as the caller gave it.
  for (ULONG i = 0; message->lpRecips != nullptr && i < message->nRecipCount; ++i) {
    RecordRecipient(writer, "recipient", message->lpRecips[i]);
  }
  writer.Number("file_count", message->nFileCount);
  // Each attachment's content is read here, during the call.
  for (ULONG i = 0; message->lpFiles != nullptr && i < message->nFileCount; ++i) {
    const MapiFileDesc& file = message->lpFiles[i];
    writer.Number("file.reserved", file.ulReserved)
        .Number("file.flags", file.flFlags)
        .Number("file.position", file.nPosition)
        .Field("file.path", file.lpszPathName)
        .Field("file.name", file.lpszFileName)
        .Field("file.type", file.lpFileType == nullptr ? nullptr : "set")
        .Field("file.content", FileContent(file.lpszPathName));
  }
}

// Records only the entry point's name, with no arguments.
ULONG NotSupported(const char* name) {
  Record(CallRecordWriter(name));
  return MAPI_E_NOT_SUPPORTED;
}

}  // namespace

SELVANE_MAPI_EXPORT ULONG MAPILogon(ULONG_PTR ulUIParam, LPSTR lpszProfileName, LPSTR lpszPassword, FLAGS flFlags,
                                    ULONG ulReserved, LPLHANDLE lplhSession) {
  // The answer is taken before recording so that the record can include the result.
  const ULONG result = Answer("SELVANE_MAPI_LOGON_RESULT");
  CallRecordWriter writer("MAPILogon");
  writer.Number("ui", ulUIParam)
      .Field("profile", lpszProfileName)
      .Field("password", lpszPassword)
      .Number("flags", flFlags)
      .Number("reserved", ulReserved)
      .Number("result", result);
  Record(writer);
  // The handle is written only when the caller passed somewhere to put it, and it is 0 on any
  // failure.
  if (lplhSession != nullptr) *lplhSession = result == SUCCESS_SUCCESS ? kSession : 0;
  return result;
}

SELVANE_MAPI_EXPORT ULONG MAPILogoff(LHANDLE lhSession, ULONG_PTR ulUIParam, FLAGS flFlags, ULONG ulReserved) {
  // The session is recorded as given and never checked.
  const ULONG result = Answer("SELVANE_MAPI_LOGOFF_RESULT");
  CallRecordWriter writer("MAPILogoff");
  writer.Number("session", lhSession)
      .Number("ui", ulUIParam)
      .Number("flags", flFlags)
      .Number("reserved", ulReserved)
      .Number("result", result);
  Record(writer);
  return result;
}

#ifndef SELVANE_MAPI_WITHOUT_SEND_MAIL
SELVANE_MAPI_EXPORT ULONG MAPISendMail(LHANDLE lhSession, ULONG_PTR ulUIParam, lpMapiMessage lpMessage,
                                       FLAGS flFlags, ULONG ulReserved) {
  const ULONG result = Answer("SELVANE_MAPI_SENDMAIL_RESULT");
  CallRecordWriter writer("MAPISendMail");
  writer.Number("session", lhSession).Number("ui", ulUIParam).Number("flags", flFlags).Number("reserved", ulReserved);
  // The message fields sit between the call's own arguments and its result in the record.
  RecordMessage(writer, lpMessage);
  writer.Number("result", result);
  Record(writer);
  return result;
}
#endif

SELVANE_MAPI_EXPORT ULONG MAPISendDocuments(ULONG_PTR, LPSTR, LPSTR, LPSTR, ULONG) {
  return NotSupported("MAPISendDocuments");
}

SELVANE_MAPI_EXPORT ULONG MAPIFindNext(LHANDLE, ULONG_PTR, LPSTR, LPSTR, FLAGS, ULONG, LPSTR) {
  return NotSupported("MAPIFindNext");
}

SELVANE_MAPI_EXPORT ULONG MAPIReadMail(LHANDLE, ULONG_PTR, LPSTR, FLAGS, ULONG, lpMapiMessage*) {
  return NotSupported("MAPIReadMail");
}

SELVANE_MAPI_EXPORT ULONG MAPISaveMail(LHANDLE, ULONG_PTR, lpMapiMessage, FLAGS, ULONG, LPSTR) {
  return NotSupported("MAPISaveMail");
}

SELVANE_MAPI_EXPORT ULONG MAPIDeleteMail(LHANDLE, ULONG_PTR, LPSTR, FLAGS, ULONG) {
  return NotSupported("MAPIDeleteMail");
}

// Even a null pointer gets MAPI_E_NOT_SUPPORTED here.
SELVANE_MAPI_EXPORT ULONG MAPIFreeBuffer(LPVOID) { return NotSupported("MAPIFreeBuffer"); }

SELVANE_MAPI_EXPORT ULONG MAPIAddress(LHANDLE, ULONG_PTR, LPSTR, ULONG, LPSTR, ULONG, lpMapiRecipDesc, FLAGS, ULONG,
                                      LPULONG, lpMapiRecipDesc*) {
  return NotSupported("MAPIAddress");
}

SELVANE_MAPI_EXPORT ULONG MAPIDetails(LHANDLE, ULONG_PTR, lpMapiRecipDesc, FLAGS, ULONG) {
  return NotSupported("MAPIDetails");
}

SELVANE_MAPI_EXPORT ULONG MAPIResolveName(LHANDLE, ULONG_PTR, LPSTR, FLAGS, ULONG, lpMapiRecipDesc*) {
  return NotSupported("MAPIResolveName");
}
