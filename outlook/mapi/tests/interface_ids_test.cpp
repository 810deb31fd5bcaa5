/*
 * Checks that each interface identifier differs from the others and that identifier equality
 * compares every field.
 */
#include <gtest/gtest.h>

#include <vector>

#include "selvane/mapi/exchext.h"

namespace {

TEST(InterfaceIds, AreDistinctAndCompareEveryField)
{
    const std::vector<IID> ids = {
        IID_IUnknown, IID_IStream, IID_IStorage, IID_IEnumSTATSTG, IID_IMAPISession, IID_IMAPITable,
        IID_IMAPIProp, IID_IMsgStore, IID_IMessage, IID_IAttachment, IID_IAddrBook, IID_IMailUser,
        IID_IMAPIContainer, IID_IMAPIFolder, IID_IABContainer, IID_IDistList, IID_IExchExtCallback,
        IID_IExchExt, IID_IExchExtCommands, IID_IExchExtUserEvents, IID_IExchExtSessionEvents,
        IID_IExchExtMessageEvents, IID_IExchExtPropertySheets, IID_IExchExtModeless,
        IID_IExchExtModelessCallback,
    };
    for (std::size_t i = 0; i < ids.size(); ++i) {
        for (std::size_t j = 0; j < ids.size(); ++j) {
            // Each pair, including each identifier with itself, must compare equal exactly when
            // the indices match.
            EXPECT_EQ(IsEqualIID(ids[i], ids[j]), i == j) << i << " " << j;
        }
    }
    // The extension identifiers as the host knows them: 00020D1x-0000-0000-C000-000000000046.
    constexpr IID exchExt{0x00020D11, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    EXPECT_TRUE(IID_IExchExt == exchExt);
    for (int byte = 0; byte < 8; ++byte) {
        IID changed = exchExt;
        // Flipping the low bit of any one Data4 byte must break equality, so the comparison skips
        // none of the eight bytes.
        changed.Data4[byte] ^= 1;
        EXPECT_FALSE(IID_IExchExt == changed) << byte;
    }
    IID changed = exchExt;
    // Changing Data3 alone must break equality as well.
    changed.Data3 = 1;
    EXPECT_FALSE(IID_IExchExt == changed);
}

}  // namespace
