// Properties: tags, types, values, rows, row sets, address lists and entry
// identifiers, with the constants the add-in and the host use with them.
#pragma once

#include "selvane/mapi/unknown.h"

// ---- Property tags: a 16-bit identifier above a 16-bit type -------------------

constexpr ULONG PROP_TAG(ULONG type, ULONG id) { return (id << 16) | type; }
// The type sits in the low 16 bits and the identifier in the high 16. For PR_SUBJECT (0x0037001E),
// PROP_TYPE gives 0x001E (PT_STRING8) and PROP_ID gives 0x0037.
constexpr ULONG PROP_TYPE(ULONG tag) { return tag & 0xFFFFu; }
constexpr ULONG PROP_ID(ULONG tag) { return tag >> 16; }
// Keeps the identifier and swaps the type. For example, CHANGE_PROP_TYPE(PR_ATTACH_DATA_BIN,
// PT_OBJECT) gives 0x3701000D, which is PR_ATTACH_DATA_OBJ. The type argument is not masked, so a
// value wider than 16 bits would spill into the identifier.
constexpr ULONG CHANGE_PROP_TYPE(ULONG tag, ULONG type) { return (tag & 0xFFFF0000u) | type; }

inline constexpr ULONG PT_UNSPECIFIED = 0x0000;
inline constexpr ULONG PT_NULL = 0x0001;
inline constexpr ULONG PT_I2 = 0x0002;
inline constexpr ULONG PT_LONG = 0x0003;
inline constexpr ULONG PT_R4 = 0x0004;
inline constexpr ULONG PT_DOUBLE = 0x0005;
inline constexpr ULONG PT_APPTIME = 0x0007;
// A value of this type carries an SCODE in Value.err instead of data, such as MAPI_E_NOT_FOUND for
// a property an object lacks.
inline constexpr ULONG PT_ERROR = 0x000A;
inline constexpr ULONG PT_BOOLEAN = 0x000B;
inline constexpr ULONG PT_OBJECT = 0x000D;
inline constexpr ULONG PT_I8 = 0x0014;
inline constexpr ULONG PT_STRING8 = 0x001E;
inline constexpr ULONG PT_SYSTIME = 0x0040;
inline constexpr ULONG PT_CLSID = 0x0048;
inline constexpr ULONG PT_BINARY = 0x0102;
// ORed onto a base type, this marks a multi-valued property whose value is a counted array. For
// example, PT_MV_STRING8 is 0x101E and is read through Value.MVszA.
inline constexpr ULONG MV_FLAG = 0x1000;
inline constexpr ULONG PT_MV_LONG = MV_FLAG | PT_LONG;
inline constexpr ULONG PT_MV_STRING8 = MV_FLAG | PT_STRING8;
inline constexpr ULONG PT_MV_BINARY = MV_FLAG | PT_BINARY;

// Message and recipient properties.
inline constexpr ULONG PR_MESSAGE_CLASS = 0x001A001E;
inline constexpr ULONG PR_SUBJECT = 0x0037001E;
inline constexpr ULONG PR_RECIPIENT_TYPE = 0x0C150003;
inline constexpr ULONG PR_MESSAGE_FLAGS = 0x0E070003;
inline constexpr ULONG PR_PARENT_ENTRYID = 0x0E090102;
inline constexpr ULONG PR_MSG_STATUS = 0x0E170003;
inline constexpr ULONG PR_HASATTACH = 0x0E1B000B;
inline constexpr ULONG PR_RTF_IN_SYNC = 0x0E1F000B;
inline constexpr ULONG PR_ATTACH_SIZE = 0x0E200003;
inline constexpr ULONG PR_ATTACH_NUM = 0x0E210003;
inline constexpr ULONG PR_ACCESS = 0x0FF40003;
inline constexpr ULONG PR_ACCESS_LEVEL = 0x0FF70003;
inline constexpr ULONG PR_OBJECT_TYPE = 0x0FFE0003;
inline constexpr ULONG PR_ENTRYID = 0x0FFF0102;
inline constexpr ULONG PR_BODY = 0x1000001E;
inline constexpr ULONG PR_RTF_COMPRESSED = 0x10090102;
inline constexpr ULONG PR_BODY_HTML = 0x1013001E;
inline constexpr ULONG PR_ROWID = 0x30000003;
inline constexpr ULONG PR_DISPLAY_NAME = 0x3001001E;
inline constexpr ULONG PR_ADDRTYPE = 0x3002001E;
inline constexpr ULONG PR_EMAIL_ADDRESS = 0x3003001E;
inline constexpr ULONG PR_STORE_SUPPORT_MASK = 0x340D0003;
inline constexpr ULONG PR_DISPLAY_TYPE = 0x39000003;
inline constexpr ULONG PR_ORIGINAL_DISPLAY_NAME = 0x3A13001E;
// The type half of this tag is PT_MV_STRING8, so its value is an array of strings in Value.MVszA,
// not a single string.
inline constexpr ULONG PR_EMS_AB_PROXY_ADDRESSES = 0x800F101E;

// Attachment properties.
inline constexpr ULONG PR_ATTACH_DATA_BIN = 0x37010102;
// Shares identifier 0x3701 with PR_ATTACH_DATA_BIN and differs only in type. CHANGE_PROP_TYPE
// converts between the two tags.
inline constexpr ULONG PR_ATTACH_DATA_OBJ = 0x3701000D;
inline constexpr ULONG PR_ATTACH_EXTENSION = 0x3703001E;
inline constexpr ULONG PR_ATTACH_FILENAME = 0x3704001E;
inline constexpr ULONG PR_ATTACH_METHOD = 0x37050003;
inline constexpr ULONG PR_ATTACH_LONG_FILENAME = 0x3707001E;
inline constexpr ULONG PR_ATTACH_TAG = 0x370A0102;
inline constexpr ULONG PR_RENDERING_POSITION = 0x370B0003;
inline constexpr ULONG PR_ATTACH_MIME_TAG = 0x370E001E;

// PR_ATTACH_METHOD values.
inline constexpr LONG NO_ATTACHMENT = 0;
inline constexpr LONG ATTACH_BY_VALUE = 1;
inline constexpr LONG ATTACH_BY_REFERENCE = 2;
inline constexpr LONG ATTACH_BY_REF_RESOLVE = 3;
inline constexpr LONG ATTACH_BY_REF_ONLY = 4;
inline constexpr LONG ATTACH_EMBEDDED_MSG = 5;
inline constexpr LONG ATTACH_OLE = 6;

// PR_OBJECT_TYPE values.
inline constexpr ULONG MAPI_STORE = 1;
inline constexpr ULONG MAPI_ADDRBOOK = 2;
inline constexpr ULONG MAPI_FOLDER = 3;
inline constexpr ULONG MAPI_ABCONT = 4;
inline constexpr ULONG MAPI_MESSAGE = 5;
inline constexpr ULONG MAPI_MAILUSER = 6;
inline constexpr ULONG MAPI_ATTACH = 7;
inline constexpr ULONG MAPI_DISTLIST = 8;
inline constexpr ULONG MAPI_SESSION = 11;

// PR_DISPLAY_TYPE values.
inline constexpr ULONG DT_MAILUSER = 0;
inline constexpr ULONG DT_DISTLIST = 1;
inline constexpr ULONG DT_GLOBAL = 0x00020000;

// PR_RECIPIENT_TYPE values.
inline constexpr ULONG MAPI_ORIG = 0;
inline constexpr ULONG MAPI_TO = 1;
inline constexpr ULONG MAPI_CC = 2;
inline constexpr ULONG MAPI_BCC = 3;

// PR_MESSAGE_FLAGS bits.
inline constexpr ULONG MSGFLAG_READ = 0x0001;
inline constexpr ULONG MSGFLAG_UNMODIFIED = 0x0002;
inline constexpr ULONG MSGFLAG_SUBMIT = 0x0004;
inline constexpr ULONG MSGFLAG_UNSENT = 0x0008;
// The PR_MESSAGE_FLAGS values are separate bits and can be ORed together. For example, a read
// message with attachments carries 0x0001 | 0x0010 = 0x0011.
inline constexpr ULONG MSGFLAG_HASATTACH = 0x0010;

// Message status bits in a folder (PR_MSG_STATUS).
inline constexpr ULONG MSGSTATUS_HIGHLIGHTED = 0x0001;

// PR_ACCESS bits.
inline constexpr ULONG MAPI_ACCESS_MODIFY = 0x0001;
inline constexpr ULONG MAPI_ACCESS_READ = 0x0002;
inline constexpr ULONG MAPI_ACCESS_DELETE = 0x0004;

// PR_STORE_SUPPORT_MASK bit: the store keeps rich text uncompressed.
inline constexpr ULONG STORE_UNCOMPRESSED_RTF = 0x00008000;

// ---- Values ------------------------------------------------------------------

struct SBinary {
    ULONG cb;
    // Points to cb bytes; cb is the only record of the length.
    LPBYTE lpb;
};
using LPSBinary = SBinary*;

struct SBinaryArray {
    ULONG cValues;
    SBinary* lpbin;
};

struct SLPSTRArray {
    ULONG cValues;
    LPSTR* lppszA;
};

struct SLongArray {
    ULONG cValues;
    LONG* lpl;
};

// No member of the union records which one is live. The PROP_TYPE of the owning SPropValue's
// ulPropTag chooses which member to read.
union PropValueUnion {
    short i;
    LONG l;
    ULONG ul;
    float flt;
    double dbl;
    unsigned short b;
    double at;
    FILETIME ft;
    LPSTR lpszA;
    SBinary bin;
    GUID* lpguid;
    LARGE_INTEGER li;
    SLongArray MVl;
    SLPSTRArray MVszA;
    SBinaryArray MVbin;
    SCODE err;
    LONG x;
};

struct SPropValue {
    ULONG ulPropTag;
    ULONG dwAlignPad;
    // The pad keeps Value directly after two 4-byte fields. The union itself holds 8-byte members
    // such as double and FILETIME.
    PropValueUnion Value;
};
using LPSPropValue = SPropValue*;

// ---- Arrays with a count followed by their elements ---------------------------
// Declared with one element; allocate with the CbNew... sizes for more.

struct SPropTagArray {
    ULONG cValues;
    ULONG aulPropTag[1];
};
using LPSPropTagArray = SPropTagArray*;

constexpr std::size_t CbNewSPropTagArray(std::size_t count)
{
    // offsetof counts any padding before the array. With a 4-byte ULONG and a count of 3, the
    // result is 4 + 3 × 4 = 16 bytes.
    return offsetof(SPropTagArray, aulPropTag) + count * sizeof(ULONG);
}

// A tag array of a fixed size, laid out like SPropTagArray; pass it through
// AsTagArray.
template <std::size_t N>
struct SizedSPropTagArray {
    // The field order matches SPropTagArray, which lets AsTagArray reinterpret it. The caller sets
    // cValues, and nothing ties it to N.
    ULONG cValues;
    ULONG aulPropTag[N];
};
template <std::size_t N>
SPropTagArray* AsTagArray(SizedSPropTagArray<N>& tags)
{
    // The cast depends only on the matching layout. The result points into tags and is valid only
    // while tags lives.
    return reinterpret_cast<SPropTagArray*>(&tags);
}

struct SPropProblem {
    ULONG ulIndex;
    ULONG ulPropTag;
    SCODE scode;
};
struct SPropProblemArray {
    ULONG cProblem;
    SPropProblem aProblem[1];
};
using LPSPropProblemArray = SPropProblemArray*;

struct SRow {
    // Field for field, SRow has the same layout as ADRENTRY: pad, count, then pointer to the
    // properties.
    ULONG ulAdrEntryPad;
    ULONG cValues;
    LPSPropValue lpProps;
};
using LPSRow = SRow*;

struct SRowSet {
    ULONG cRows;
    SRow aRow[1];
};
using LPSRowSet = SRowSet*;

constexpr std::size_t CbNewSRowSet(std::size_t rows)
{
    // The offset includes padding so that the pointer-bearing SRow elements stay aligned. On a
    // 64-bit build, 2 rows need 8 + 2 × 16 = 40 bytes.
    return offsetof(SRowSet, aRow) + rows * sizeof(SRow);
}

// One recipient of an address list: its properties.
struct ADRENTRY {
    ULONG ulReserved1;
    ULONG cValues;
    LPSPropValue rgPropVals;
};
using LPADRENTRY = ADRENTRY*;

struct ADRLIST {
    ULONG cEntries;
    ADRENTRY aEntries[1];
};
using LPADRLIST = ADRLIST*;

constexpr std::size_t CbNewADRLIST(std::size_t entries)
{
    // Computed the same way as CbNewSRowSet, because ADRENTRY has the same size and alignment as
    // SRow.
    return offsetof(ADRLIST, aEntries) + entries * sizeof(ADRENTRY);
}

// An entry identifier: four flag bytes, then provider-defined bytes.
struct ENTRYID {
    BYTE abFlags[4];
    // Declared with one byte, but the real length comes from the cbEntryID count passed beside the
    // pointer, so sizeof(ENTRYID) says nothing about it.
    BYTE ab[1];
};
using LPENTRYID = ENTRYID*;

// Restrictions and sort orders appear in signatures only; callers pass null.
struct SRestriction;
struct SSortOrderSet;
using LPSRestriction = SRestriction*;
using LPSSortOrderSet = SSortOrderSet*;

// The first property of the array with this tag, or null.
LPSPropValue PpropFindProp(LPSPropValue props, ULONG count, ULONG tag);
