// libSelvane_API.so: address-book queries and the encryption operations for
// other programs.
//
// Ownership: everything returned is newly allocated and belongs to the caller.
// Strings are released with free(), records with delete after their five
// strings, vectors with delete after their elements. Buffers from the BLOB
// functions are released with free(). The host-ID array is released with
// delete[] after free() of each string.
//
// No function throws; failures are null results or non-zero codes.
#pragma once

#include <vector>

#if defined(SELVANE_API_BUILDING)
#define SELVANE_API_EXPORT __attribute__((visibility("default")))
#else
#define SELVANE_API_EXPORT
#endif

namespace AddressBook {

// One address-book record. A field the line did not supply is null.
struct ContactInfo {
    char* firstName;
    char* lastName;
    char* email;
    char* computerId;
    char* location;
};

}  // namespace AddressBook

// ---- Address-book queries --------------------------------------------------
// `path` names the address-book file; null means "AddressBook.QRNA" in the
// library's folder. `reserved` is ignored. A missing or unreadable file gives
// null.

// The Computer ID of every record in file order (null where a line has fewer
// than four fields).
SELVANE_API_EXPORT std::vector<char*> const* GetContacts(char const* path, char const* reserved);

// Every record whose e-mail address equals `email` ignoring letter case, in
// file order; each returned record's e-mail address is in upper case. A null
// `email` gives an empty vector without reading the file.
SELVANE_API_EXPORT std::vector<AddressBook::ContactInfo*> const* GetContactInfosFromEmail(
    char const* email, char const* path, char const* reserved);

// A copy of the Computer ID of the first record with that e-mail address.
SELVANE_API_EXPORT char const* GetContactID(char const* email, char const* path, char const* reserved);

// The first record whose Computer ID equals `computerId` exactly.
SELVANE_API_EXPORT AddressBook::ContactInfo const* GetContactInfo(char const* computerId, char const* path,
                                                                  char const* reserved);

// Every record whose Computer ID is one of `computerIds` (exact), in file
// order, each record once.
SELVANE_API_EXPORT std::vector<AddressBook::ContactInfo*> const* GetContactInfos(
    std::vector<char*> const* computerIds, char const* path, char const* reserved);

// The folder that holds libSelvane_API.so, ending in "/"; when the library is
// loaded under another file name, the folder of the running program.
SELVANE_API_EXPORT char const* GetDefaultAddressBookLocation();

// ---- Encryption ------------------------------------------------------------
// Result codes: 0 success; -1 bad arguments or an internal failure; 2 a
// container with no entries; 14 access period over; 18 wrong password; 19
// password required; 25 not a container; 26 (listing) an entry that is not a
// Computer ID; anything else: not for this computer and/or password, or failed.
// `days` > 0 limits access to that many days; 0 or less: no limit. A null or
// empty password means none. `reserved` is ignored.

// Relative paths are taken from the library's folder; the caller's working
// folder is left alone.
SELVANE_API_EXPORT int SelvEncryptFile(char const* inPath, char const* outPath, int days, char const** computerIds,
                                       int count, char const* password, char const* reserved);
SELVANE_API_EXPORT int SelvEncryptFile(char const* inPath, char const* outPath, int days,
                                       std::vector<char*> const* computerIds, char const* password,
                                       char const* reserved);
SELVANE_API_EXPORT int SelvEncryptFile(char const* inPath, char const* outPath, int days,
                                       std::vector<AddressBook::ContactInfo*> const* contacts,
                                       char const* password, char const* reserved);

SELVANE_API_EXPORT int SelvDecryptFile(char const* inPath, char const* outPath, char const* password);

// In memory, never with a time limit. On success *out is a calloc'ed block of
// *outSize bytes; on failure both are left untouched.
SELVANE_API_EXPORT int SelvEncryptBLOB(void const* data, int size, void** out, int* outSize,
                                       char const** computerIds, int count, char const* password,
                                       char const* reserved);
SELVANE_API_EXPORT int SelvEncryptBLOB(void const* data, int size, void** out, int* outSize,
                                       std::vector<char*> const* computerIds, char const* password,
                                       char const* reserved);
SELVANE_API_EXPORT int SelvEncryptBLOB(void const* data, int size, void** out, int* outSize,
                                       std::vector<AddressBook::ContactInfo*> const* contacts,
                                       char const* password, char const* reserved);
SELVANE_API_EXPORT int SelvDecryptBLOB(void const* data, int size, void** out, int* outSize,
                                       char const* password, char const* reserved);

// Appends the container's Computer IDs to `computerIds` (a new[] array,
// replaced by a larger one per ID) and counts them in `count`. Callers pass a
// null array and 0.
SELVANE_API_EXPORT int GetEncryptedDocumentHostIDs(char const* path, char**& computerIds, int& count,
                                                   char const* reserved);

// This computer's Computer ID; its "%x" text goes into contact records.
SELVANE_API_EXPORT unsigned int GetHostID(char const* reserved);
