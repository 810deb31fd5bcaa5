// Extended MAPI objects: property objects, tables, messages, attachments,
// containers, folders, stores, the address book and the session.
#pragma once

#include "selvane/mapi/props.h"
#include "selvane/mapi/storage.h"

inline constexpr IID IID_IMAPISession = OleGuid(0x00020300);
inline constexpr IID IID_IMAPITable = OleGuid(0x00020301);
inline constexpr IID IID_IMAPIProp = OleGuid(0x00020303);
inline constexpr IID IID_IMsgStore = OleGuid(0x00020306);
inline constexpr IID IID_IMessage = OleGuid(0x00020307);
inline constexpr IID IID_IAttachment = OleGuid(0x00020308);
inline constexpr IID IID_IAddrBook = OleGuid(0x00020309);
inline constexpr IID IID_IMailUser = OleGuid(0x0002030A);
inline constexpr IID IID_IMAPIContainer = OleGuid(0x0002030B);
inline constexpr IID IID_IMAPIFolder = OleGuid(0x0002030C);
inline constexpr IID IID_IABContainer = OleGuid(0x0002030D);
inline constexpr IID IID_IDistList = OleGuid(0x0002030E);

// ---- Flags ---------------------------------------------------------------------

// Open and create flags (OpenProperty, OpenEntry, OpenAttach, ...).
inline constexpr ULONG MAPI_MODIFY = 0x00000001;
inline constexpr ULONG MAPI_CREATE = 0x00000002;
inline constexpr ULONG MAPI_DEFERRED_ERRORS = 0x00000008;
inline constexpr ULONG MAPI_BEST_ACCESS = 0x00000010;
inline constexpr ULONG MAPI_UNICODE = 0x80000000;

// SaveChanges.
inline constexpr ULONG KEEP_OPEN_READONLY = 0x00000001;
inline constexpr ULONG KEEP_OPEN_READWRITE = 0x00000002;
inline constexpr ULONG FORCE_SAVE = 0x00000004;

// ModifyRecipients.
inline constexpr ULONG MODRECIP_ADD = 0x00000002;
inline constexpr ULONG MODRECIP_MODIFY = 0x00000004;
inline constexpr ULONG MODRECIP_REMOVE = 0x00000008;

// IAddrBook::ResolveName: the address book may show its dialog.
inline constexpr ULONG MAPI_DIALOG = 0x00000008;

// IMessage::SetReadFlag.
inline constexpr ULONG MSG_READ_FLAG_DEFAULT = 0x00000000;
inline constexpr ULONG SUPPRESS_RECEIPT = 0x00000001;
inline constexpr ULONG CLEAR_READ_FLAG = 0x00000004;

// Table positions (SeekRow).
using BOOKMARK = ULONG;
inline constexpr BOOKMARK BOOKMARK_BEGINNING = 0;
inline constexpr BOOKMARK BOOKMARK_CURRENT = 1;
inline constexpr BOOKMARK BOOKMARK_END = 2;

struct IMAPIProgress;
using LPMAPIPROGRESS = IMAPIProgress*;

// ---- Property objects and tables -------------------------------------------------

struct IMAPIProp : IUnknown {
    virtual HRESULT SaveChanges(ULONG ulFlags) = 0;
    // Values for the tags asked for, in their order, in one MAPIAllocateBuffer
    // block. A property the object lacks comes back with type PT_ERROR and
    // value MAPI_E_NOT_FOUND, and the call answers MAPI_W_ERRORS_RETURNED.
    // Null tags ask for every property.
    virtual HRESULT GetProps(LPSPropTagArray lpPropTagArray, ULONG ulFlags, ULONG* lpcValues,
                             LPSPropValue* lppPropArray) = 0;
    virtual HRESULT GetPropList(ULONG ulFlags, LPSPropTagArray* lppPropTagArray) = 0;
    // Opens a property as an object: IID_IStream for binary and text values
    // (MAPI_CREATE | MAPI_MODIFY starts it empty), IID_IMessage or IID_IStorage
    // for PR_ATTACH_DATA_OBJ.
    virtual HRESULT OpenProperty(ULONG ulPropTag, LPCIID lpiid, ULONG ulInterfaceOptions, ULONG ulFlags,
                                 LPUNKNOWN* lppUnk) = 0;
    virtual HRESULT SetProps(ULONG cValues, LPSPropValue lpPropArray, LPSPropProblemArray* lppProblems) = 0;
    virtual HRESULT DeleteProps(LPSPropTagArray lpPropTagArray, LPSPropProblemArray* lppProblems) = 0;
};
using LPMAPIPROP = IMAPIProp*;

struct IMAPITable : IUnknown {
    virtual HRESULT SetColumns(LPSPropTagArray lpPropTagArray, ULONG ulFlags) = 0;
    virtual HRESULT QueryColumns(ULONG ulFlags, LPSPropTagArray* lpPropTagArray) = 0;
    virtual HRESULT GetRowCount(ULONG ulFlags, ULONG* lpulCount) = 0;
    virtual HRESULT SeekRow(BOOKMARK bkOrigin, LONG lRowCount, LONG* lplRowsSought) = 0;
    // Up to lRowCount rows from the current position; each row's properties
    // are one MAPIAllocateBuffer block (free the set with FreeProws).
    virtual HRESULT QueryRows(LONG lRowCount, ULONG ulFlags, LPSRowSet* lppRows) = 0;
};
using LPMAPITABLE = IMAPITable*;

// Every row of a table with the given columns, read from the beginning.
// Restriction and sort order must be null. When crowsMax is not 0 and the
// table holds more rows, the call fails with MAPI_E_TABLE_TOO_BIG.
HRESULT HrQueryAllRows(LPMAPITABLE lpTable, LPSPropTagArray lpPropTags, LPSRestriction lpRestriction,
                       LPSSortOrderSet lpSortOrderSet, LONG crowsMax, LPSRowSet* lppRows);

// ---- Messages and attachments ----------------------------------------------------

struct IAttach : IMAPIProp {};
using LPATTACH = IAttach*;

struct IMessage : IMAPIProp {
    // Table of the attachments, one row each, with PR_ATTACH_NUM among its columns.
    virtual HRESULT GetAttachmentTable(ULONG ulFlags, LPMAPITABLE* lppTable) = 0;
    virtual HRESULT OpenAttach(ULONG ulAttachmentNum, LPCIID lpInterface, ULONG ulFlags,
                               LPATTACH* lppAttach) = 0;
    virtual HRESULT CreateAttach(LPCIID lpInterface, ULONG ulFlags, ULONG* lpulAttachmentNum,
                                 LPATTACH* lppAttach) = 0;
    virtual HRESULT DeleteAttach(ULONG ulAttachmentNum, ULONG_PTR ulUIParam, LPMAPIPROGRESS lpProgress,
                                 ULONG ulFlags) = 0;
    // Table of the recipients, one row each, with PR_ROWID among its columns.
    virtual HRESULT GetRecipientTable(ULONG ulFlags, LPMAPITABLE* lppTable) = 0;
    // MODRECIP_ADD adds the entries; MODRECIP_REMOVE removes the rows whose
    // PR_ROWID the entries name; MODRECIP_MODIFY replaces them.
    virtual HRESULT ModifyRecipients(ULONG ulFlags, LPADRLIST lpMods) = 0;
    virtual HRESULT SubmitMessage(ULONG ulFlags) = 0;
    virtual HRESULT SetReadFlag(ULONG ulFlags) = 0;
};
using LPMESSAGE = IMessage*;

// ---- Containers: folders, address-book containers, distribution lists -----------

struct IMAPIContainer : IMAPIProp {
    virtual HRESULT GetContentsTable(ULONG ulFlags, LPMAPITABLE* lppTable) = 0;
    virtual HRESULT GetHierarchyTable(ULONG ulFlags, LPMAPITABLE* lppTable) = 0;
    virtual HRESULT OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
                              ULONG* lpulObjType, LPUNKNOWN* lppUnk) = 0;
};
using LPMAPICONTAINER = IMAPIContainer*;

struct IABContainer : IMAPIContainer {};
using LPABCONT = IABContainer*;

// A distribution list: its contents table lists its members.
struct IDistList : IMAPIContainer {};
using LPDISTLIST = IDistList*;

struct IMailUser : IMAPIProp {};
using LPMAILUSER = IMailUser*;

struct IMAPIFolder : IMAPIContainer {
    virtual HRESULT CreateMessage(LPCIID lpInterface, ULONG ulFlags, LPMESSAGE* lppMessage) = 0;
    // A message's status bits in this folder (MSGSTATUS_...).
    virtual HRESULT GetMessageStatus(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulFlags,
                                     ULONG* lpulMessageStatus) = 0;
    // Sets the bits of ulNewStatusMask to those of ulNewStatus; the previous
    // status goes to *lpulOldStatus when given.
    virtual HRESULT SetMessageStatus(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulNewStatus,
                                     ULONG ulNewStatusMask, ULONG* lpulOldStatus) = 0;
};
using LPMAPIFOLDER = IMAPIFolder*;

struct IMsgStore : IMAPIProp {
    virtual HRESULT OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
                              ULONG* lpulObjType, LPUNKNOWN* lppUnk) = 0;
    virtual HRESULT CompareEntryIDs(ULONG cbEntryID1, LPENTRYID lpEntryID1, ULONG cbEntryID2,
                                    LPENTRYID lpEntryID2, ULONG ulFlags, ULONG* lpulResult) = 0;
};
using LPMDB = IMsgStore*;

// ---- Address book ------------------------------------------------------------

struct IAddrBook : IMAPIProp {
    virtual HRESULT OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
                              ULONG* lpulObjType, LPUNKNOWN* lppUnk) = 0;
    virtual HRESULT CompareEntryIDs(ULONG cbEntryID1, LPENTRYID lpEntryID1, ULONG cbEntryID2,
                                    LPENTRYID lpEntryID2, ULONG ulFlags, ULONG* lpulResult) = 0;
    // Resolves every entry of the list that has no PR_ENTRYID yet, replacing
    // its properties (each entry's array is a MAPIAllocateBuffer block).
    // MAPI_DIALOG lets the address book ask the user about ambiguous names.
    virtual HRESULT ResolveName(ULONG_PTR ulUIParam, ULONG ulFlags, LPSTR lpszNewEntryTitle,
                                LPADRLIST lpAdrList) = 0;
    // Makes every entry carry the given properties first, in that order.
    virtual HRESULT PrepareRecips(ULONG ulFlags, LPSPropTagArray lpPropTagArray, LPADRLIST lpRecipList) = 0;
    // The containers searched when names are resolved, with PR_ENTRYID and
    // PR_DISPLAY_TYPE among their properties.
    virtual HRESULT GetSearchPath(ULONG ulFlags, LPSRowSet* lppSearchPath) = 0;
};
using LPADRBOOK = IAddrBook*;

// ---- Session --------------------------------------------------------------------

struct IMAPISession : IUnknown {
    virtual HRESULT OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
                              ULONG* lpulObjType, LPUNKNOWN* lppUnk) = 0;
    // *lpulResult: TRUE when both identifiers name the same object.
    virtual HRESULT CompareEntryIDs(ULONG cbEntryID1, LPENTRYID lpEntryID1, ULONG cbEntryID2,
                                    LPENTRYID lpEntryID2, ULONG ulFlags, ULONG* lpulResult) = 0;
    virtual HRESULT OpenAddressBook(ULONG_PTR ulUIParam, LPCIID lpInterface, ULONG ulFlags,
                                    LPADRBOOK* lppAdrBook) = 0;
    // Forms: PrepareForm hands out a token for a message, ShowForm opens the
    // message in its own window from that token.
    virtual HRESULT PrepareForm(LPCIID lpInterface, LPMESSAGE lpMessage, ULONG* lpulMessageToken) = 0;
    virtual HRESULT ShowForm(ULONG_PTR ulUIParam, LPMDB lpMsgStore, LPMAPIFOLDER lpParentFolder,
                             LPCIID lpInterface, ULONG ulMessageToken, LPMESSAGE lpMessageSent,
                             ULONG ulFlags, ULONG ulMessageStatus, ULONG ulMessageFlags, ULONG ulAccess,
                             LPSTR lpszMessageClass) = 0;
};
using LPMAPISESSION = IMAPISession*;
