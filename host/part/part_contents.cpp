/*
 * Handles reference sets, layer preview requests and flexible components, all kept in the shared
 * assembly state. Tags are resolved to live objects before state is changed. Flexibility belongs
 * to a part, whereas having been deformed belongs to a single occurrence. New reference sets and
 * deformations are entered in the undo log; layer previews are simply appended.
 */
#include "part/PartContents.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "part/AssemblyState.hpp"
#include "part/UndoLog.hpp"

#include <algorithm>

namespace Velt::host {

namespace {
template <class T> T* find(tag_t tag) { return Geom::Find<T>(tag); }
} // namespace

tag_t CreateReferenceSet(tag_t part, const std::string& name) {
    if (!find<Assy::Part>(part))
        ERROR_raise("assy", __LINE__, Geom::BadObjectCode, "Tag %u is not a part", part);
    // A live set of the same name is returned instead of a second one, so repeated calls give one
    // tag.
    if (tag_t known = ASSY_find_ref_from_name(part, name.c_str()); known != NULL_TAG)
        return known;
    auto* set = Geom::Adopt(new Assy::ReferenceSet(part, name));
    RecordCreated(set);
    auto& sets = assembly().referenceSets;
    // Must precede the subscript below, which creates the part's entry if it has none; afterwards
    // "no entry" could no longer be told from an empty list.
    RememberEntry(sets, part);
    sets[part].push_back(set->Tag());
    return set->Tag();
}

} // namespace Velt::host

using namespace Velt;

extern "C" {

tag_t ASSY_find_ref_from_name(tag_t part, const char* name) {
    if (host::ScriptedEmpty("ASSY_find_ref_from_name"))
        return NULL_TAG;
    auto found = host::assembly().referenceSets.find(part);
    if (!name || found == host::assembly().referenceSets.end())
        return NULL_TAG;
    for (tag_t set : found->second) {
        // Tags of deleted sets can remain in the list, so each is resolved again and dead ones are
        // passed over.
        const auto* live = Geom::Find<Assy::ReferenceSet>(set);
        if (live && live->Name() == name)
            return set;
    }
    return NULL_TAG;
}

int ASSY_preview_check_layer(tag_t part, tag_t instance, tag_t referenceSet, int layer) {
    if (auto s = host::ScriptedStatus("ASSY_preview_check_layer"))
        return *s;
    const auto* i = Geom::Find<Assy::Instance>(instance);
    const auto* set = Geom::Find<Assy::ReferenceSet>(referenceSet);
    // The instance must place this very part, and a reference set must belong to it. NULL_TAG is
    // accepted as no reference set, but a tag that names none is refused.
    if (!Geom::Find<Assy::Part>(part) || !i || i->ChildPart() != part ||
        (referenceSet != NULL_TAG && (!set || set->Part() != part)))
        return Geom::BadObjectCode;
    // Both ends are allowed: -1 and 256 pass, -2 and 257 do not. Bad tags are reported before a
    // bad layer.
    if (layer < -1 || layer > 256)
        return ROUTE_ERR_BAD_LAYER;
    host::assembly().layerPreviews.push_back({part, instance, referenceSet, layer});
    return 0;
}

bool FLEX_is_part_occ_flexible(tag_t partOccurrence) {
    if (host::ScriptedEmpty("FLEX_is_part_occ_flexible"))
        return false;
    const auto* occ = Geom::Find<Assy::PartOccurrence>(partOccurrence);
    // Looked up by the part shown, so all occurrences of one part give the same answer.
    return occ && host::assembly().flexibleParts.count(occ->ComponentPart()) > 0;
}

bool FLEX_ask_part_occ_has_flexes(tag_t partOccurrence) {
    if (host::ScriptedEmpty("FLEX_ask_part_occ_has_flexes"))
        return false;
    // The live check keeps a deleted occurrence from answering true through an entry left in the
    // set.
    return Geom::Find<Assy::PartOccurrence>(partOccurrence) &&
           host::assembly().flexedOccurrences.count(partOccurrence) > 0;
}

int UI_FLEX_deform_part_occ_in_work_part(tag_t partOccurrence, bool) {
    host::ScriptedRaise("UI_FLEX_deform_part_occ_in_work_part");
    const auto* occ = Geom::Find<Assy::PartOccurrence>(partOccurrence);
    // Part is where the occurrence is placed and ComponentPart is what it shows; the two tests
    // here need one each.
    const bool flexible = occ && host::assembly().flexibleParts.count(occ->ComponentPart()) > 0;
    // Only a component placed in the work part can be deformed there.
    const bool inWork = occ && occ->Part() == CONTEXT_ask_work_part();
    if (!flexible || !inWork)
        ERROR_raise("flex", __LINE__, ROUTE_ERR_NOT_FLEXIBLE,
                    "Component %u cannot be deformed in the work part", partOccurrence);
    auto& flexed = host::assembly().flexedOccurrences;
    host::RememberEntry(flexed, partOccurrence);
    // Deforming the same component again succeeds and leaves the set as it was.
    flexed.insert(partOccurrence);
    return 0;
}
}
