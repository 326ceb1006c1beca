/*
 * Offers work part switching and template adoption as interface methods. Each runs its body
 * through Invoke, together with the method name and tag arguments, and answers 0 or an error code.
 * The registrations at the end tie the interface names to factories.
 */
#include "part/PartCollection.hpp"

#include "part/Assembly.hpp"
#include "part/AssemblyState.hpp"
#include "part/UndoLog.hpp"

namespace Velt::Assemblies {

using JAM::TagValue;

int PartCollectionInterface::SetWorkPart(tag_t part) {
    return Invoke("SetWorkPart", {TagValue{part}}, [&] {
        try {
            // The host function raises on a bad part, while this method reports by return value,
            // so the exception is turned into its code here.
            host::SetWorkPart(part);
        } catch (const Error::Exception& e) {
            return e.Code();
        }
        return 0;
    });
}

int ComponentAssemblyInterface::AdoptTemplateInstance(tag_t parentOccurrence, tag_t partOccurrence) {
    return Invoke("AdoptTemplateInstance", {TagValue{parentOccurrence}, TagValue{partOccurrence}}, [&] {
        const auto* parent = Geom::Find<Assy::PartOccurrence>(parentOccurrence);
        const auto* child = Geom::Find<Assy::PartOccurrence>(partOccurrence);
        // The child must lie strictly below the parent. IsAtOrBelow also accepts the parent
        // itself, hence the separate test for equal tags.
        if (!parent || !child || partOccurrence == parentOccurrence ||
            !host::IsAtOrBelow(partOccurrence, parentOccurrence))
            return Geom::BadObjectCode;
        host::RememberValue(host::assembly().templateAdoptions);
        host::assembly().templateAdoptions.emplace_back(parentOccurrence, partOccurrence);
        return 0;
    });
}

namespace {
// These objects register through their constructors during static initialization, so nothing has
// to call them by name.
JAM::InterfaceRegistration partCollection("PartCollection", [] { return new PartCollectionInterface(); });
JAM::InterfaceRegistration componentAssembly("Assemblies.ComponentAssembly",
                                             [] { return new ComponentAssemblyInterface(); });
} // namespace

} // namespace Velt::Assemblies
