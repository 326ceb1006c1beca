// "XformCollection": transform objects of a part.
#pragma once

#include "base/Types.hpp"
#include "journal/JAM.hpp"

namespace Velt::JAM {

class XformCollectionInterface : public JournalledInterface {
public:
    XformCollectionInterface() : JournalledInterface("XformCollection") {}
    // The transform that places a part occurrence in the displayed part. Geom::BadObjectCode (and
    // null) for a tag that is no part occurrence.
    int CreateOccurrenceXform(tag_t part, tag_t partOccurrence, tag_t* xform);
};

} // namespace Velt::JAM
