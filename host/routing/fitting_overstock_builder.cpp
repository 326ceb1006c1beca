/*
 * Marks faces of a part as fit for overstock and lays fitting overstock on the faces of
 * components. OverstockFacesBuilder adds picked faces to the part's qualified set, which the
 * entire-part mode of FittingOverstockBuilder later looks up. In that second builder, Targets
 * works out which faces of which component get which characteristics, and the count, the preview
 * and the commit all start from it. DoCommit then finds or creates one FittingOverstock per
 * component and hands it to LayFittingOverstock, which rebuilds its bodies. Shared routing maps
 * tie components and bodies to their overstock, and their entries are remembered for undo before
 * they change.
 */
#include "routing/FittingOverstockBuilder.hpp"

#include "base/Base.hpp"
#include "base/ErrorText.hpp"
#include "geom/Display.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "part/AssemblyState.hpp"
#include "part/UndoLog.hpp"
#include "routing/RoutingState.hpp"
#include "ui/UIState.hpp"

#include <algorithm>
#include <cmath>

namespace Velt::host {

namespace {

// Accepts a component itself or an object occurrence inside one. A face that is not an occurrence
// belongs to no component here and gives null.
const Assy::PartOccurrence* componentOf(tag_t object) {
    if (const auto* occ = Geom::Find<Assy::PartOccurrence>(object))
        return occ;
    if (const auto* occ = Geom::Find<Assy::ObjectOccurrence>(object))
        return Geom::Find<Assy::PartOccurrence>(occ->PartOccurrence());
    return nullptr;
}

// The part a part tag or a component names; null for another tag.
tag_t qualifiedPartOf(tag_t partOrComponent) {
    if (Geom::Find<Assy::Part>(partOrComponent))
        return partOrComponent;
    const auto* occ = Geom::Find<Assy::PartOccurrence>(partOrComponent);
    return occ ? occ->ComponentPart() : NULL_TAG;
}

// A face occurrence as the face it shows, placed in the displayed part.
struct PlacedFace {
    // The prototype face for an occurrence, so its own origin is in the coordinates of its part;
    // use the origin below for positions. Null means the tag could not be resolved.
    const Geom::Face* face = nullptr;
    Math::Point3 origin;
};

// A plain face keeps its origin. A face occurrence has the origin of its prototype moved by the
// absolute placement of the component.
PlacedFace placedFace(tag_t faceOrOccurrence) {
    if (const auto* face = Geom::Find<Geom::Face>(faceOrOccurrence))
        return {face, face->Origin()};
    const auto* occ = Geom::Find<Assy::ObjectOccurrence>(faceOrOccurrence);
    const auto* component = occ ? Geom::Find<Assy::PartOccurrence>(occ->PartOccurrence()) : nullptr;
    const auto* face = occ ? Geom::Find<Geom::Face>(occ->Prototype()) : nullptr;
    if (!face || !component)
        return {};
    return {face, component->AbsolutePlacement().Apply(face->Origin())};
}

// The signed distance of the point from the plane (a planar face) along its normal.
double aboveByPlane(const Math::Point3& point, tag_t plane) {
    // The tag must be a face, as it is used without a test; Targets checks with isPlane first.
    // With plane origin (0,0,5) and normal +Z, the point (3,4,7) gives 2 and (3,4,1) gives -4.
    const auto* face = Geom::Find<Geom::Face>(plane);
    const Math::Vector3 normal = face->Axis();
    const Math::Point3& origin = face->Origin();
    return (point.x - origin.x) * normal.x + (point.y - origin.y) * normal.y +
           (point.z - origin.z) * normal.z;
}

bool isPlane(tag_t tag) {
    const auto* face = Geom::Find<Geom::Face>(tag);
    return face && face->IsPlanar();
}

} // namespace

bool PartQualifiedForOverstock(tag_t partOrComponent) {
    const tag_t part = qualifiedPartOf(partOrComponent);
    auto found = routing().overstockFaces.find(part);
    // An entry with an empty face set does not qualify the part.
    return part != NULL_TAG && found != routing().overstockFaces.end() && !found->second.empty();
}

// Qualified faces are stored per part, so they are translated into the occurrences shown by this
// one component. With two components of one part, each gets its own occurrences of the same faces.
// Only a component tag gives faces here; a part tag gives an empty list, although
// PartQualifiedForOverstock accepts it.
std::vector<tag_t> QualifiedFacesOf(tag_t component) {
    const auto* occ = Geom::Find<Assy::PartOccurrence>(component);
    auto found = occ ? routing().overstockFaces.find(occ->ComponentPart()) : routing().overstockFaces.end();
    if (found == routing().overstockFaces.end())
        return {};
    std::vector<tag_t> faces;
    for (tag_t face : found->second) {
        auto occurrences = assembly().occurrencesOf.find(face);
        if (occurrences == assembly().occurrencesOf.end())
            continue;
        for (tag_t occurrence : occurrences->second) {
            auto data = assembly().occurrences.find(occurrence);
            // One face can have occurrences in several components; only those of the component
            // asked for are kept.
            if (data != assembly().occurrences.end() && data->second.partOccurrence == component)
                faces.push_back(occurrence);
        }
    }
    return faces;
}

// Rebuilds the given overstock in place, whether it is new or being edited. Its old bodies are
// removed even if the faces are the same, and one body is made per face. The overstock must
// already have its tag, since the body map refers to it.
void LayFittingOverstock(Routing::FittingOverstock& fo, const std::vector<tag_t>& faces,
                         const Routing::CharxMap& charx, int type, int trimMethod,
                         const Routing::FittingOverstockTrim& trim) {
    auto& s = routing();
    std::vector<tag_t>& bodies = RoutingAccess::Bodies(fo);
    // The list is remembered whole before the loop and the clear below change it.
    RememberMember(fo, bodies);
    for (tag_t body : bodies) {
        // The link from body to overstock goes along with the body, so the map does not keep an
        // entry for a removed one.
        RememberEntry(s.bodyFittingOverstock, body);
        s.bodyFittingOverstock.erase(body);
        // A body that undo brings back is shown, as it was before the command blanked it.
        Geom::SetBlanked(body, false);
        RemoveObject(OM::ObjectOfTag(body));
    }
    bodies.clear();
    for (std::size_t i = 0; i < faces.size(); ++i) {
        auto* body = Geom::Adopt(new Geom::Body(fo.Part()));
        RecordCreated(body);
        bodies.push_back(body->Tag());
        // Remembered while the entry does not exist yet, so the undo log sees its absence.
        RememberEntry(s.bodyFittingOverstock, body->Tag());
        s.bodyFittingOverstock[body->Tag()] = fo.Tag();
    }
    // For each member from here on, the old value is remembered first and then overwritten;
    // swapping a pair would record the new value as the old one.
    RememberMember(fo, RoutingAccess::BaseFaces(fo));
    RoutingAccess::BaseFaces(fo) = faces;
    RememberMember(fo, RoutingAccess::ApplicationType(fo));
    RoutingAccess::ApplicationType(fo) = type;
    RememberMember(fo, RoutingAccess::TrimMethod(fo));
    RoutingAccess::TrimMethod(fo) = trimMethod;
    RememberMember(fo, RoutingAccess::Trim(fo));
    RoutingAccess::Trim(fo) = trim;
    RememberMember(fo, RoutingAccess::Characteristics(fo));
    RoutingAccess::Characteristics(fo) = charx;
    Touch();
}

} // namespace Velt::host

namespace Velt::Routing {

using host::routing;

// --- Overstock faces -----------------------------------------------------------------------------

OverstockFacesBuilder::OverstockFacesBuilder(tag_t part) : m_part(part) { OM::AdoptHostObject(this); }

// Reads the picks from the selection block at the time of the call. Without a bound block the list
// is empty.
std::vector<tag_t> OverstockFacesBuilder::GetFaces() const {
    const auto* block = dynamic_cast<const UICOMP_selection*>(OM::ObjectOfTag(m_faces));
    return block ? block->ask_selected() : std::vector<tag_t>{};
}

void OverstockFacesBuilder::BindSelection(UICOMP_selection* block) {
    // Blocks with another path are ignored, so an earlier binding stays.
    if (block && host::BlockPath(*block, nullptr) == "m_faces")
        m_faces = block->Tag();
}

int OverstockFacesBuilder::DoCommit(tag_t*) {
    const std::vector<tag_t> faces = GetFaces();
    // A part that already qualifies may be applied again without a pick: it stays as it is.
    if (faces.empty())
        return host::PartQualifiedForOverstock(m_part) ? 0 : ROUTE_ERR_NO_OVERSTOCK_FACES;
    // All faces are checked before the qualified set is touched, so one face of another part
    // leaves the set unchanged.
    for (tag_t face : faces) {
        const auto* found = Geom::Find<Geom::Face>(face);
        if (!found || found->Part() != m_part)
            return Geom::BadObjectCode;
    }
    auto& qualified = routing().overstockFaces;
    host::RememberEntry(qualified, m_part);
    // Adds to the set and does not replace it: faces 1 and 2 followed by a commit of 2 and 3 leave
    // 1, 2 and 3.
    qualified[m_part].insert(faces.begin(), faces.end());
    host::Touch();
    return 0;
}

// --- Fitting overstock ---------------------------------------------------------------------------

FittingOverstockBuilder::FittingOverstockBuilder(tag_t part, tag_t edited) : m_part(part), m_edited(edited) {
    OM::AdoptHostObject(this);
    PathStockBuilder* settings = CreatePathStockBuilder(part);
    m_overstockSettings = settings->Tag();
    JAM::GetInterface<PathStockBuilderInterface>("Routing.PathStockBuilder")
        ->SetItemKind(settings, PathStockBuilder::OverstockItem);
    // When an existing overstock is edited, its type, trim method and characteristics become the
    // starting choices. Empty characteristics are not loaded, so the settings then stay as
    // created.
    if (const auto* fo = Geom::Find<FittingOverstock>(edited)) {
        m_type = fo->ApplicationType();
        m_trimMethod = fo->TrimMethod();
        if (!fo->Characteristics().empty())
            settings->LoadSpecified(fo->Characteristics());
    }
}

// The builder owns its preview bodies and the settings sub-builder. Both are looked up by tag, so
// one that no longer exists is passed over.
FittingOverstockBuilder::~FittingOverstockBuilder() {
    DeletePreviewBodies();
    if (OM::Object* settings = OM::ObjectOfTag(m_overstockSettings))
        OM::DeleteObject(settings);
}

PathStockBuilder* FittingOverstockBuilder::GetOverstockSettings() const {
    return dynamic_cast<PathStockBuilder*>(OM::ObjectOfTag(m_overstockSettings));
}

// Blocks are kept by tag rather than by pointer. An attribute that was not bound, or whose tag no
// longer leads to a selection block, gives an empty list.
std::vector<tag_t> FittingOverstockBuilder::Listed(const char* attribute) const {
    auto found = m_bound.find(attribute);
    const auto* block = found == m_bound.end()
                            ? nullptr
                            : dynamic_cast<const UICOMP_selection*>(OM::ObjectOfTag(found->second));
    return block ? block->ask_selected() : std::vector<tag_t>{};
}

// Only the first pick counts; no pick gives NULL_TAG.
tag_t FittingOverstockBuilder::BoundPlane(const char* attribute) const {
    const std::vector<tag_t> listed = Listed(attribute);
    return listed.empty() ? NULL_TAG : listed.front();
}

std::vector<tag_t> FittingOverstockBuilder::GetRoutingParts() const { return Listed("m_routingParts"); }
std::vector<tag_t> FittingOverstockBuilder::GetFaces() const { return Listed("m_faces"); }

// Maps each component to its faces and the characteristics to lay on them. An empty map means
// there is nothing to lay, for lack of stock, faces or a usable trim plane; the reason is not
// passed on.
std::map<tag_t, FittingOverstockBuilder::Target> FittingOverstockBuilder::Targets(tag_t firstPlane,
                                                                                  tag_t secondPlane) const {
    std::map<tag_t, Target> targets;
    const PathStockBuilder* settings = GetOverstockSettings();
    const CharxMap chosen = settings ? settings->GetChosenStockCharacteristics() : CharxMap();
    const bool byPartDefault = settings && settings->GetAssignMethod() == PathStockBuilder::DefaultStock;
    if (m_type == EntirePart) {
        for (tag_t part : GetRoutingParts()) {
            // "Default Stock" lays each part's own default; a part without one gets none.
            const CharxMap charx = byPartDefault ? settings->GetPartDefaultStock(part) : chosen;
            // Parts without characteristics or qualified faces are skipped quietly, so the other
            // parts picked still get theirs.
            if (charx.empty() || !host::PartQualifiedForOverstock(part))
                continue;
            std::vector<tag_t> faces = host::QualifiedFacesOf(part);
            if (!faces.empty())
                targets[part] = {std::move(faces), charx};
        }
        return targets;
    }
    if (chosen.empty())
        return targets;
    const bool trimmed = m_type == PartialFace;
    // The first plane is needed for each partial face, the second only between planes. A missing
    // or curved one gives no targets, which also keeps aboveByPlane from working on a null face.
    if (trimmed &&
        (!host::isPlane(firstPlane) || (m_trimMethod == BetweenPlanes && !host::isPlane(secondPlane))))
        return targets;
    for (tag_t face : GetFaces()) {
        const auto* component = host::componentOf(face);
        const host::PlacedFace placed = host::placedFace(face);
        if (!component || !placed.face)
            continue;
        if (trimmed) {
            // Only the origin of the face is tested, not its extent. Take planes at z=0 and z=10,
            // both with normal +Z: an origin at z=4 gives 4 and -6, the signs differ and the face
            // is kept; at z=12 it gives 12 and 2 and is dropped. A distance of exactly 0 counts as
            // not above.
            const double first = host::aboveByPlane(placed.origin, firstPlane);
            // One plane keeps what lies above it; two keep what lies between them.
            const bool kept = m_trimMethod == BetweenPlanes
                                  ? (first > 0.0) != (host::aboveByPlane(placed.origin, secondPlane) > 0.0)
                                  : first > 0.0;
            if (!kept)
                continue;
        }
        // The first face of a component creates its target; later faces join it, so a component
        // ends up with one overstock over all its kept faces.
        Target& target = targets[component->Tag()];
        target.faces.push_back(face);
        target.charx = chosen;
    }
    return targets;
}

// Counts faces, not components. This equals the number of bodies that the preview makes for the
// same planes.
int FittingOverstockBuilder::AskApplicationCount(tag_t firstPlane, tag_t secondPlane) const {
    int count = 0;
    for (const auto& [component, target] : Targets(firstPlane, secondPlane))
        count += static_cast<int>(target.faces.size());
    return count;
}

// Overstock thicker than the radius of a curved face would run into itself. A thickness of 3 on a
// radius of 2 is refused, 2 on 2 passes. Planar faces and targets without THICKNESS are not
// tested.
int FittingOverstockBuilder::CheckCurvature(const std::map<tag_t, Target>& targets) const {
    for (const auto& [component, target] : targets) {
        auto thickness = target.charx.find(UString("THICKNESS"));
        if (thickness == target.charx.end())
            continue;
        for (tag_t face : target.faces) {
            const host::PlacedFace placed = host::placedFace(face);
            if (placed.face && !placed.face->IsPlanar() &&
                thickness->second.GetRealValue() > placed.face->Radius())
                return ROUTE_ERR_OVERSTOCK_SELF_INTERSECTING;
        }
    }
    return 0;
}

void FittingOverstockBuilder::CreatePreviewBodies(tag_t firstPlane, tag_t secondPlane, int* count,
                                                  tag_t** bodies, UString* message) {
    // The old preview goes and the outputs are set to empty first, so each early return below
    // leaves no stale count, pointer or message.
    DeletePreviewBodies();
    if (count)
        *count = 0;
    if (bodies)
        *bodies = nullptr;
    if (message)
        *message = UString();
    const auto targets = Targets(firstPlane, secondPlane);
    // A curvature problem is reported here as message text, with no bodies made; DoCommit raises
    // it as an error instead.
    if (const int problem = CheckCurvature(targets)) {
        if (message)
            *message = UString(host::CatalogueText(problem));
        return;
    }
    for (const auto& [component, target] : targets)
        for (std::size_t i = 0; i < target.faces.size(); ++i)
            m_previewBodies.push_back(Geom::Adopt(new Geom::Body(m_part))->Tag());
    // Without both outputs the bodies still exist and stay with the builder. Otherwise the caller
    // gets an SM_alloc array of tags that the builder does not keep, while the bodies remain the
    // builder's to delete.
    if (m_previewBodies.empty() || !count || !bodies)
        return;
    *count = static_cast<int>(m_previewBodies.size());
    *bodies = static_cast<tag_t*>(SM_alloc(m_previewBodies.size() * sizeof(tag_t)));
    std::copy(m_previewBodies.begin(), m_previewBodies.end(), *bodies);
}

void FittingOverstockBuilder::DeletePreviewBodies() {
    // Looks up each tag, so a body that was deleted elsewhere in the meantime is skipped.
    for (tag_t body : m_previewBodies)
        if (OM::Object* object = OM::ObjectOfTag(body))
            OM::DeleteObject(object);
    m_previewBodies.clear();
}

// A null or other attribute name leads back to this builder, not to null.
JAX_BUILDER* FittingOverstockBuilder::AskSubBuilder(const char* attribute) {
    if (attribute && std::string(attribute) == "m_overstockSettings")
        return GetOverstockSettings();
    return this;
}

bool FittingOverstockBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    const std::string n = name ? name : "";
    if (n == "type")
        *value = m_type;
    else if (n == "faceTrimMethod")
        *value = m_trimMethod;
    else
        return false;
    return true;
}

bool FittingOverstockBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    const int* chosen = std::get_if<int>(&value);
    const std::string n = name ? name : "";
    if (!chosen)
        return false;
    // A number outside the known types or trim methods falls through to false, and the current
    // choice stays.
    if (n == "type" && *chosen >= EntirePart && *chosen <= PartialFace)
        m_type = *chosen;
    else if (n == "faceTrimMethod" && (*chosen == TrimPlane || *chosen == BetweenPlanes))
        m_trimMethod = *chosen;
    else
        return false;
    return true;
}

void FittingOverstockBuilder::BindSelection(UICOMP_selection* block) {
    if (!block)
        return;
    const std::string path = host::BlockPath(*block, nullptr);
    // Only these four paths are bound, and a later block with the same path replaces the earlier
    // one.
    if (path == "m_routingParts" || path == "m_faces" || path == "m_firstPlane" || path == "m_secondPlane")
        m_bound[path] = block->Tag();
    // Editing: the part or the faces the edited overstock lies on are listed from the start.
    const auto* fo = Geom::Find<FittingOverstock>(m_edited);
    if (!fo)
        return;
    // The type of the edited overstock decides which block is filled: its component for an entire
    // part, its base faces for the other types.
    if (path == "m_routingParts" && fo->ApplicationType() == EntirePart)
        block->insert(fo->Component());
    if (path == "m_faces" && fo->ApplicationType() != EntirePart)
        for (tag_t face : fo->BaseFaces())
            block->insert(face);
}

int FittingOverstockBuilder::DoCommit(tag_t* result) {
    const PathStockBuilder* settings = GetOverstockSettings();
    // Empty settings are accepted only for entire parts with default stock, because Targets then
    // takes the characteristics from each part.
    if (!settings ||
        (settings->GetChosenStockCharacteristics().empty() &&
         !(m_type == EntirePart && settings->GetAssignMethod() == PathStockBuilder::DefaultStock)))
        return ROUTE_ERR_NO_STOCK_FOR_METHOD;
    FittingOverstockTrim trim;
    if (m_type == PartialFace) {
        trim.firstPlane = BoundPlane("m_firstPlane");
        // The second plane counts only between planes. Otherwise it is stored as NULL_TAG, even if
        // its block still holds a pick.
        trim.secondPlane = m_trimMethod == BetweenPlanes ? BoundPlane("m_secondPlane") : NULL_TAG;
    }
    auto targets = Targets(trim.firstPlane, trim.secondPlane);
    if (targets.empty())
        return ROUTE_ERR_OVERSTOCK_ON_NO_FACE;
    // Raised before the preview is removed and before anything is laid.
    if (const int problem = CheckCurvature(targets))
        ERROR_raise("fitting_overstock", __LINE__, problem, "%s", host::CatalogueText(problem));
    DeletePreviewBodies();
    auto* edited = Geom::Find<FittingOverstock>(m_edited);
    tag_t laid = NULL_TAG;
    for (auto& [component, target] : targets) {
        FittingOverstock* fo = nullptr;
        // The edited overstock is reused for its own component and so keeps its tag. Another
        // component gets a new one, provided it does not carry one yet.
        if (edited && edited->Component() == component) {
            fo = edited;
        } else if (const auto* occ = Geom::Find<Assy::PartOccurrence>(component);
                   occ && !routing().componentFittingOverstock.count(component)) {
            fo = Geom::Adopt(new FittingOverstock(occ->Part(), component));
            host::RecordCreated(fo);
            // Entering the new overstock at once is what makes the test above find this component
            // taken on a later commit.
            host::RememberEntry(routing().componentFittingOverstock, component);
            routing().componentFittingOverstock[component] = fo->Tag();
        } else {
            continue; // a component that carries another fitting overstock keeps it
        }
        host::LayFittingOverstock(*fo, target.faces, target.charx, m_type, m_trimMethod, trim);
        // The result names the last overstock laid. Targets are walked in order of component tag,
        // so that is the one with the highest tag among those laid.
        laid = fo->Tag();
    }
    host::Touch();
    if (result)
        *result = laid;
    // Still NULL_TAG when each target was passed over, which is reported as an error and not as an
    // empty success.
    return laid == NULL_TAG ? ROUTE_ERR_OVERSTOCK_ON_NO_FACE : 0;
}

// --- "Routing.FittingOverstockBuilder" ---------------------------------------------------------

int FittingOverstockBuilderInterface::LoadPartialFaceData(FittingOverstockBuilder* builder,
                                                          const FittingOverstockTrim* data) {
    // The arguments one by one: an initializer list of them trips the optimiser's
    // uninitialized-use analysis.
    std::vector<JAM::Value> args;
    args.emplace_back(JAM::TagValue{builder ? builder->Tag() : NULL_TAG});
    args.emplace_back(JAM::TagValue{data ? data->firstPlane : NULL_TAG});
    args.emplace_back(JAM::TagValue{data ? data->secondPlane : NULL_TAG});
    return Invoke("LoadPartialFaceData", std::move(args), [&] {
        if (!builder || !data)
            return 1;
        builder->m_trim = *data;
        for (const auto& [attribute, plane] :
             {std::pair{"m_firstPlane", data->firstPlane}, std::pair{"m_secondPlane", data->secondPlane}}) {
            // The planes are put into the selection blocks because DoCommit reads them from there
            // through BoundPlane.
            auto bound = builder->m_bound.find(attribute);
            auto* block = bound == builder->m_bound.end()
                              ? nullptr
                              : dynamic_cast<UICOMP_selection*>(OM::ObjectOfTag(bound->second));
            // A plane that is null or no longer exists leaves the present pick in its block.
            if (block && plane != NULL_TAG && OM::ObjectOfTag(plane)) {
                // Cleared first, since BoundPlane takes the front of the list and an older pick
                // could otherwise win.
                block->remove_all();
                block->insert(plane);
            }
        }
        return 0;
    });
}

namespace {
JAM::InterfaceRegistration fittingOverstockInterface("Routing.FittingOverstockBuilder",
                                                     [] { return new FittingOverstockBuilderInterface(); });
} // namespace

} // namespace Velt::Routing
