/*
 * Returns the first property whose tag matches exactly, or, for a PT_UNSPECIFIED tag, whose
 * identifier matches; otherwise it returns nullptr.
 */
#include "selvane/mapi/props.h"

LPSPropValue PpropFindProp(LPSPropValue props, ULONG count, ULONG tag)
{
    if (props == nullptr) {
        return nullptr;
    }
    const bool anyType = PROP_TYPE(tag) == PT_UNSPECIFIED;
    for (ULONG i = 0; i < count; ++i) {
        if (props[i].ulPropTag == tag || (anyType && PROP_ID(props[i].ulPropTag) == PROP_ID(tag))) {
            return &props[i];
        }
    }
    return nullptr;
}
