// Reading the properties of one recipient row.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "selvane/mailward/recipients.h"
#include "selvane/mapi/allocator.h"

namespace selvane::mailsend {

// The value with this tag in the row, or null (PT_ERROR entries count as absent).
const SPropValue* FindProp(const RecipientRow& row, ULONG tag);
std::optional<std::string> FindString(const RecipientRow& row, ULONG tag);

struct RowSetDeleter {
    void operator()(SRowSet* rows) const { FreeProws(rows); }
};
using RowSetPtr = std::unique_ptr<SRowSet, RowSetDeleter>;

struct MapiBufferDeleter {
    void operator()(void* buffer) const { MAPIFreeBuffer(buffer); }
};
template <class T>
using MapiPtr = std::unique_ptr<T, MapiBufferDeleter>;

}  // namespace selvane::mailsend
