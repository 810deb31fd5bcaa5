// Result codes of the COM and MAPI calls. Bit 31 set means failure; the
// numbers are the platform's well-known values.
#pragma once

#include "selvane/mapi/basetypes.h"

using HRESULT = std::int32_t;
using SCODE = std::int32_t;

// Success is any non-negative value, so S_FALSE (1) and the warning MAPI_W_ERRORS_RETURNED both
// pass SUCCEEDED. Only values with bit 31 set are negative as a signed 32-bit number, and only
// those fail.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
// HRESULT and SCODE are the same signed 32-bit type, so GetScode and ResultFromScode pass the
// value through unchanged.
constexpr SCODE GetScode(HRESULT hr) { return hr; }
constexpr HRESULT ResultFromScode(SCODE sc) { return sc; }

// Turns an unsigned literal into the signed HRESULT. Values above 0x7FFFFFFF wrap to negative
// numbers. For example, 0x80004005u becomes 2147500037 − 4294967296 = −2147467259, which is why
// FAILED is true for every code below built from a literal with bit 31 set.
constexpr HRESULT MakeHresult(std::uint32_t value) { return static_cast<HRESULT>(value); }

inline constexpr HRESULT S_OK = 0;
// S_FALSE is a success that differs from S_OK. A test of hr == S_OK treats it as a failure, while
// SUCCEEDED(hr) does not.
inline constexpr HRESULT S_FALSE = 1;
// NOERROR and SUCCESS_SUCCESS are other names for S_OK, so all three compare equal.
inline constexpr HRESULT NOERROR = 0;
inline constexpr HRESULT SUCCESS_SUCCESS = 0;

inline constexpr HRESULT E_NOTIMPL = MakeHresult(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = MakeHresult(0x80004002u);
inline constexpr HRESULT E_POINTER = MakeHresult(0x80004003u);
inline constexpr HRESULT E_ABORT = MakeHresult(0x80004004u);
inline constexpr HRESULT E_FAIL = MakeHresult(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = MakeHresult(0x8000FFFFu);
inline constexpr HRESULT E_ACCESSDENIED = MakeHresult(0x80070005u);
inline constexpr HRESULT E_OUTOFMEMORY = MakeHresult(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = MakeHresult(0x80070057u);

// MAPI codes.
inline constexpr HRESULT MAPI_E_CALL_FAILED = E_FAIL;
// These MAPI names share their values with the COM codes above. A comparison against either name
// matches the same result.
inline constexpr HRESULT MAPI_E_NOT_ENOUGH_MEMORY = E_OUTOFMEMORY;
inline constexpr HRESULT MAPI_E_INVALID_PARAMETER = E_INVALIDARG;
inline constexpr HRESULT MAPI_E_INTERFACE_NOT_SUPPORTED = E_NOINTERFACE;
inline constexpr HRESULT MAPI_E_NO_ACCESS = E_ACCESSDENIED;
// Each MAPI code from here on has bit 31 set, so FAILED is true for it. MAPI_W_ERRORS_RETURNED is
// the one exception.
inline constexpr HRESULT MAPI_E_NO_SUPPORT = MakeHresult(0x80040102u);
inline constexpr HRESULT MAPI_E_BAD_CHARWIDTH = MakeHresult(0x80040103u);
inline constexpr HRESULT MAPI_E_STRING_TOO_LONG = MakeHresult(0x80040105u);
inline constexpr HRESULT MAPI_E_UNKNOWN_FLAGS = MakeHresult(0x80040106u);
inline constexpr HRESULT MAPI_E_INVALID_ENTRYID = MakeHresult(0x80040107u);
inline constexpr HRESULT MAPI_E_INVALID_OBJECT = MakeHresult(0x80040108u);
inline constexpr HRESULT MAPI_E_OBJECT_CHANGED = MakeHresult(0x80040109u);
inline constexpr HRESULT MAPI_E_OBJECT_DELETED = MakeHresult(0x8004010Au);
inline constexpr HRESULT MAPI_E_BUSY = MakeHresult(0x8004010Bu);
inline constexpr HRESULT MAPI_E_NOT_ENOUGH_DISK = MakeHresult(0x8004010Du);
inline constexpr HRESULT MAPI_E_NOT_ENOUGH_RESOURCES = MakeHresult(0x8004010Eu);
inline constexpr HRESULT MAPI_E_NOT_FOUND = MakeHresult(0x8004010Fu);
inline constexpr HRESULT MAPI_E_VERSION = MakeHresult(0x80040110u);
inline constexpr HRESULT MAPI_E_LOGON_FAILED = MakeHresult(0x80040111u);
inline constexpr HRESULT MAPI_E_USER_CANCEL = MakeHresult(0x80040113u);
inline constexpr HRESULT MAPI_E_DISK_ERROR = MakeHresult(0x80040116u);
inline constexpr HRESULT MAPI_E_CORRUPT_DATA = MakeHresult(0x8004011Bu);
inline constexpr HRESULT MAPI_E_TABLE_EMPTY = MakeHresult(0x80040402u);
inline constexpr HRESULT MAPI_E_TABLE_TOO_BIG = MakeHresult(0x80040403u);
inline constexpr HRESULT MAPI_E_AMBIGUOUS_RECIP = MakeHresult(0x80040700u);
// Bit 31 is clear, so this is a success code. A caller that checks only SUCCEEDED must still look
// for PT_ERROR values among the properties returned.
inline constexpr HRESULT MAPI_W_ERRORS_RETURNED = MakeHresult(0x00040380u);

// Structured-storage codes.
inline constexpr HRESULT STG_E_INVALIDFUNCTION = MakeHresult(0x80030001u);
// The structured-storage codes all have bit 31 set and are failures under FAILED.
inline constexpr HRESULT STG_E_FILENOTFOUND = MakeHresult(0x80030002u);
inline constexpr HRESULT STG_E_ACCESSDENIED = MakeHresult(0x80030005u);
inline constexpr HRESULT STG_E_INSUFFICIENTMEMORY = MakeHresult(0x80030008u);
inline constexpr HRESULT STG_E_INVALIDPOINTER = MakeHresult(0x80030009u);
inline constexpr HRESULT STG_E_SEEKERROR = MakeHresult(0x80030019u);
inline constexpr HRESULT STG_E_WRITEFAULT = MakeHresult(0x8003001Du);
inline constexpr HRESULT STG_E_READFAULT = MakeHresult(0x8003001Eu);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = MakeHresult(0x80030050u);
inline constexpr HRESULT STG_E_INVALIDPARAMETER = MakeHresult(0x80030057u);
inline constexpr HRESULT STG_E_MEDIUMFULL = MakeHresult(0x80030070u);
inline constexpr HRESULT STG_E_REVERTED = MakeHresult(0x80030102u);
