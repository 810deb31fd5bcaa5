// libmapi32.so: Simple MAPI for the suite on Linux. Logon, send and logoff
// hand the message to the user's default mail client, whose compose window
// shows recipients, subject, text and attachments; the user sends from there.
// The other entry points exist so that loaders find all twelve, and report
// that they are not supported.
#include <mutex>
#include <set>

#include "mapi_export.h"
#include "selvane/platform/mail_composer.h"
#include "selvane/platform/process.h"

using namespace selvane::platform::mapi;

namespace {

std::mutex& SessionMutex() {
  static std::mutex mutex;
  return mutex;
}

std::set<LHANDLE>& Sessions() {
  static std::set<LHANDLE> sessions;
  return sessions;
}

LHANDLE& LastSession() {
  static LHANDLE last = 0;
  return last;
}

bool IsOpenSession(LHANDLE session) {
  std::lock_guard lock(SessionMutex());
  return Sessions().contains(session);
}

bool ComposerAvailable() { return selvane::platform::ProgramExists(MailComposerProgram()); }

}  // namespace

SELVANE_MAPI_EXPORT ULONG MAPILogon(ULONG_PTR, LPSTR, LPSTR, FLAGS, ULONG, LPLHANDLE lplhSession) {
  if (lplhSession == nullptr) return MAPI_E_FAILURE;
  // Without a composer there is no mail client to hand messages to; saying so
  // at logon lets the caller take its other road at once.
  if (!ComposerAvailable()) return MAPI_E_LOGIN_FAILURE;
  std::lock_guard lock(SessionMutex());
  const LHANDLE session = ++LastSession();
  Sessions().insert(session);
  *lplhSession = session;
  return SUCCESS_SUCCESS;
}

SELVANE_MAPI_EXPORT ULONG MAPILogoff(LHANDLE lhSession, ULONG_PTR, FLAGS, ULONG) {
  std::lock_guard lock(SessionMutex());
  return Sessions().erase(lhSession) == 1 ? SUCCESS_SUCCESS : MAPI_E_INVALID_SESSION;
}

SELVANE_MAPI_EXPORT ULONG MAPISendMail(LHANDLE lhSession, ULONG_PTR, lpMapiMessage lpMessage, FLAGS, ULONG) {
  if (lpMessage == nullptr) return MAPI_E_INVALID_MESSAGE;
  // Session 0 asks for a logon of its own for this one message.
  if (lhSession == 0) {
    if (!ComposerAvailable()) return MAPI_E_LOGIN_FAILURE;
  } else if (!IsOpenSession(lhSession)) {
    return MAPI_E_INVALID_SESSION;
  }
  // The compose window is the client's own dialog whether or not the caller
  // asked for MAPI_DIALOG: the client offers no way to send unseen.
  return ComposeWithMailClient(*lpMessage);
}

SELVANE_MAPI_EXPORT ULONG MAPISendDocuments(ULONG_PTR, LPSTR, LPSTR, LPSTR, ULONG) { return MAPI_E_NOT_SUPPORTED; }

SELVANE_MAPI_EXPORT ULONG MAPIFindNext(LHANDLE, ULONG_PTR, LPSTR, LPSTR, FLAGS, ULONG, LPSTR) {
  return MAPI_E_NOT_SUPPORTED;
}

SELVANE_MAPI_EXPORT ULONG MAPIReadMail(LHANDLE, ULONG_PTR, LPSTR, FLAGS, ULONG, lpMapiMessage*) {
  return MAPI_E_NOT_SUPPORTED;
}

SELVANE_MAPI_EXPORT ULONG MAPISaveMail(LHANDLE, ULONG_PTR, lpMapiMessage, FLAGS, ULONG, LPSTR) {
  return MAPI_E_NOT_SUPPORTED;
}

SELVANE_MAPI_EXPORT ULONG MAPIDeleteMail(LHANDLE, ULONG_PTR, LPSTR, FLAGS, ULONG) { return MAPI_E_NOT_SUPPORTED; }

// Nothing here hands out buffers, so there is never one to free.
SELVANE_MAPI_EXPORT ULONG MAPIFreeBuffer(LPVOID pv) { return pv == nullptr ? SUCCESS_SUCCESS : MAPI_E_FAILURE; }

SELVANE_MAPI_EXPORT ULONG MAPIAddress(LHANDLE, ULONG_PTR, LPSTR, ULONG, LPSTR, ULONG, lpMapiRecipDesc, FLAGS, ULONG,
                                      LPULONG, lpMapiRecipDesc*) {
  return MAPI_E_NOT_SUPPORTED;
}

SELVANE_MAPI_EXPORT ULONG MAPIDetails(LHANDLE, ULONG_PTR, lpMapiRecipDesc, FLAGS, ULONG) {
  return MAPI_E_NOT_SUPPORTED;
}

SELVANE_MAPI_EXPORT ULONG MAPIResolveName(LHANDLE, ULONG_PTR, LPSTR, FLAGS, ULONG, lpMapiRecipDesc*) {
  return MAPI_E_NOT_SUPPORTED;
}
