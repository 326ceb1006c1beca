/*
 * Creates a transform in a part from the absolute placement of an occurrence, offered as an
 * interface method. The result goes out both through Result and through the optional pointer.
 */
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "part/UndoLog.hpp"
#include "part/XformCollection.hpp"

namespace Velt::JAM {

int XformCollectionInterface::CreateOccurrenceXform(tag_t part, tag_t partOccurrence, tag_t* xform) {
    return Invoke("CreateOccurrenceXform", {TagValue{part}, TagValue{partOccurrence}}, [&] {
        // Cleared first, so a bad occurrence leaves NULL_TAG in the output and not an old tag.
        if (xform)
            *xform = NULL_TAG;
        const auto* occurrence = Geom::Find<Assy::PartOccurrence>(partOccurrence);
        if (!occurrence)
            return Geom::BadObjectCode;
        Geom::Xform* made = Geom::CreateXform(part, occurrence->AbsolutePlacement());
        // Entered in the undo log, so undoing to an earlier mark deletes the transform.
        host::RecordCreated(made);
        Result(TagValue{made->Tag()});
        if (xform)
            *xform = made->Tag();
        return 0;
    });
}

namespace {
InterfaceRegistration xformCollection("XformCollection", [] { return new XformCollectionInterface(); });
} // namespace

} // namespace Velt::JAM
