// The journalled interfaces of parts and component assemblies that the routing commands use
// beside the work-part context calls.
#pragma once

#include "base/Types.hpp"
#include "journal/JAM.hpp"

namespace Velt::Assemblies {

// "PartCollection": makes a part the work part (and the component showing it the work
// occurrence). Geom::BadObjectCode, nothing changed, for a tag that is no part or a part that no
// component shows.
class PartCollectionInterface : public JAM::JournalledInterface {
public:
    PartCollectionInterface() : JAM::JournalledInterface("PartCollection") {}
    int SetWorkPart(tag_t part);
};

// "Assemblies.ComponentAssembly": takes a product-template instance, placed through one of its
// components, into the parent component it was dropped in: the parent part occurrence and the
// instance's part occurrence below it. Geom::BadObjectCode, nothing recorded, for a tag that is
// no part occurrence or a part occurrence that does not lie below the parent.
class ComponentAssemblyInterface : public JAM::JournalledInterface {
public:
    ComponentAssemblyInterface() : JAM::JournalledInterface("Assemblies.ComponentAssembly") {}
    int AdoptTemplateInstance(tag_t parentOccurrence, tag_t partOccurrence);
};

} // namespace Velt::Assemblies
