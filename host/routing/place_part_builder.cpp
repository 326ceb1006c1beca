/*
 * Loads a library part as a component, lets the caller adjust it, and then places it with a name,
 * characteristics and layer data. LoadedPartOfFile builds a part once and shares it through the
 * library's loadedParts table, while a builder holds the instance it made until Place hands it to
 * the model or Unload removes it. The interface methods run the builder's work inside Invoke,
 * answer 1 for a null builder and otherwise return a status. Place needs a loaded part or a
 * template instance, and SetPositionedOccurrence needs a loaded part.
 */
#include "routing/PlacePartBuilder.hpp"

#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "library/CharacteristicListMap.hpp"
#include "library/LibraryParts.hpp"
#include "library/LibraryState.hpp"
#include "om/OMState.hpp"
#include "part/Assembly.hpp"
#include "part/AssemblyState.hpp"
#include "part/PartContents.hpp"
#include "part/Undo.hpp"
#include "part/UndoLog.hpp"
#include "routing/PlacePartState.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Velt::host {
// One state shared by all builders. As a function-local static it is constructed on first use, so
// callers do not depend on the initialisation order of other files.
PlacePartState& placePart() {
    static PlacePartState state;
    return state;
}
} // namespace Velt::host

namespace Velt::Routing {

using host::placePart;

namespace {

template <class T> T* find(tag_t tag) { return Geom::Find<T>(tag); }

// An item without PART_NAME gives an empty string, which the callers pass to the library lookup
// like any other name.
std::string partNameOf(const CharxMap& item) {
    auto found = item.find(UString("PART_NAME"));
    return found == item.end() ? std::string() : found->second.GetUStringValue().str();
}

// The layer number matters only for option 2, where it must lie in 1 to 256. So option 0 with
// layer 999 is accepted, while option 2 with layer 0 or 257 is refused.
bool validLayer(int option, int layer) {
    return option == 0 || option == 1 || (option == 2 && layer >= 1 && layer <= 256);
}

} // namespace

// Returns the part built earlier for the same name, or builds it with its ports and reference sets
// and records it. The key is upper-cased, so "elbow" and "Elbow" share one part. An entry whose
// tag no longer leads to a part is ignored and overwritten at the end.
tag_t LoadedPartOfFile(const host::LibraryPartFile& file) {
    auto& lib = host::library();
    std::string key = file.partName;
    // The character goes in as unsigned char because toupper is undefined for negative values
    // other than EOF.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
    if (auto known = lib.loadedParts.find(key);
        known != lib.loadedParts.end() && find<Assy::Part>(known->second))
        return known->second;
    Assy::Part* part = host::CreatePart(file.partName.c_str());
    for (const auto& spec : file.ports) {
        ROUTE_port* port = host::CreatePort(part->Tag(), spec.at, spec.align, NULL_TAG);
        host::RoutingAccess::SetPortType(*port, spec.type);
    }
    host::CreateReferenceSet(part->Tag(), host::EntirePartReferenceSet);
    for (const auto& name : file.referenceSets)
        host::CreateReferenceSet(part->Tag(), name);
    // RememberEntry is called ahead of each table write here and in Place, while the entry still
    // holds its earlier state. Keep that order when adding a write.
    host::RememberEntry(lib.partFileNames, part->Tag());
    // A file entry without a file name gets one from its part name, so ELBOW becomes ELBOW.prt.
    lib.partFileNames[part->Tag()] = file.fileName.empty() ? file.partName + ".prt" : file.fileName;
    if (file.flexible) {
        host::RememberEntry(host::assembly().flexibleParts, part->Tag());
        host::assembly().flexibleParts.insert(part->Tag());
    }
    host::RememberEntry(lib.loadedParts, key);
    lib.loadedParts[key] = part->Tag();
    return part->Tag();
}

namespace {

// The ports of the part (its own, not occurrences), in tag order.
std::vector<tag_t> partPorts(tag_t part) {
    std::vector<tag_t> ports;
    // This walks the table of all tagged objects, so its cost grows with the whole session and not
    // with the part.
    for (const auto& [tag, object] : OM::om().tags) {
        const auto* port = dynamic_cast<const ROUTE_port*>(object);
        if (port && port->Part() == part && port->GetOwner() == NULL_TAG)
            ports.push_back(tag);
    }
    return ports;
}

// The component a placement object belongs to: a component, or the owner of a port, or the part
// occurrence of an occurrence; null for anything else.
tag_t componentOf(tag_t object) {
    if (find<Assy::PartOccurrence>(object))
        return object;
    if (const auto* port = find<ROUTE_port>(object); port && find<Assy::PartOccurrence>(port->GetOwner()))
        return port->GetOwner();
    // The root occurrence is turned into null because Place deletes the component returned here
    // when replacing, and that must not be the root of the assembly.
    const tag_t occ = OCC_ask_part_occurrence(object);
    return occ == host::assembly().rootOccurrence ? NULL_TAG : occ;
}

// The list's values over those of the map (a value the list gives again replaces the map's).
void putList(CharxMap& into, const CharacteristicList* list) {
    for (auto& [title, value] : ReadCharacteristicList(list))
        into.insert_or_assign(title, value);
}

tag_t controlPointAt(tag_t object) {
    if (find<ROUTE_control_point>(object))
        return object;
    if (const auto* port = find<ROUTE_port>(object))
        return port->GetControlPoint();
    return NULL_TAG;
}

// A tag that is not a control point gives a default point instead of an error, so callers that
// need a real position check the tag first.
Math::Point3 positionOf(tag_t object) {
    const auto* cp = find<ROUTE_control_point>(object);
    return cp ? cp->GetPosition() : Math::Point3{};
}

} // namespace

PlacePartBuilder::PlacePartBuilder(tag_t part, const CharxMap& item, tag_t dropObject,
                                   const Math::Point3& dropPoint)
    : m_part(part), m_item(item), m_placementObject(dropObject), m_placementPoint(dropPoint) {
    // The builder is adopted before its tag is read for the shared list on the next line.
    OM::AdoptHostObject(this);
    placePart().builders.push_back(Tag());
}

PlacePartBuilder::~PlacePartBuilder() {
    // An instance still loaded at this point was not placed, so it is taken out of the model.
    // Placed components survive because Place drops its hold on them. The lookup covers an
    // instance that was removed by other means.
    if (m_loadedInstance != NULL_TAG && OM::ObjectOfTag(m_loadedInstance))
        Unload();
    // A component an absolute placement positioned is the builder's until it is placed.
    for (tag_t occ : m_positioned) {
        if (find<Assy::PartOccurrence>(occ))
            host::DeleteModelObject(occ);
    }
}

// Instance and part are set as a pair, so they cannot disagree. A tag that is not an instance
// clears both.
void PlacePartBuilder::SetLoadedInstance(tag_t instance) {
    const auto* i = find<Assy::Instance>(instance);
    m_loadedInstance = i ? instance : NULL_TAG;
    m_loadedPart = i ? i->ChildPart() : NULL_TAG;
}

// Puts one instance of the library part under each occurrence that shows the builder's part. A
// second call is refused until Unload has run. The two loaded fields are set only at the end, so a
// failed load leaves the builder with nothing loaded.
int PlacePartBuilder::Load() {
    if (m_loadedInstance != NULL_TAG)
        return ROUTE_ERR_PART_ALREADY_LOADED;
    const host::LibraryPartFile* file = host::FindLibraryPartFile(partNameOf(m_item));
    if (!file)
        return ROUTE_ERR_LIBRARY_PART_NOT_FOUND;
    if (file->loadFails)
        return ROUTE_ERR_PART_LOAD_FAILED;
    const tag_t part = LoadedPartOfFile(*file);
    // Where it stands until a solution or placement moves it: at the placement object, else the
    // point, in absolute coordinates.
    Math::Point3 at = m_placementPoint;
    if (const auto* object = find<Geom::Entity>(m_placementObject))
        object->AskLocation(&at);
    // With no occurrence showing the builder's part there is no parent to hang the component on,
    // so the load fails.
    const std::vector<tag_t> parents = host::PartOccurrencesShowing(m_part);
    if (parents.empty())
        return ROUTE_ERR_PART_LOAD_FAILED;
    tag_t instance = NULL_TAG;
    for (tag_t parent : parents) {
        const auto* parentOcc = find<Assy::PartOccurrence>(parent);
        Math::Transform placement;
        // The point is absolute but a placement is relative to its parent, hence the inverse. With
        // a parent moved by (10,0,0) and a point at (25,0,0), the component gets the translation
        // (15,0,0).
        placement.translation = Math::AsVector(parentOcc->AbsolutePlacement().Inverse().Apply(at));
        // Only the first parent creates a new instance. Later ones add occurrences of that same
        // instance, so one tag in m_loadedInstance is enough to find and remove them together.
        Assy::PartOccurrence* occ = instance == NULL_TAG
                                        ? host::CreateComponent(part, parent, placement)
                                        : host::CreateInstanceOccurrence(instance, parent, placement);
        instance = occ->Instance();
        // Each port of the part gets an occurrence under the new component, as the part's own
        // ports are shared by its other components.
        for (tag_t port : partPorts(part))
            host::CreateOccurrence(port, occ->Tag());
    }
    m_loadedPart = part;
    m_loadedInstance = instance;
    return 0;
}

// The occurrences go first because they are looked up through the instance, which is removed after
// them. The part stays in loadedParts, so a later Load can reuse it.
void PlacePartBuilder::Unload() {
    for (tag_t occ : host::InstanceOccurrences(m_loadedInstance))
        host::DeleteModelObject(occ);
    host::RemoveObject(OM::ObjectOfTag(m_loadedInstance));
    m_loadedInstance = NULL_TAG;
    m_loadedPart = NULL_TAG;
}

// Gives the components their name, characteristics and placement record, and removes a replaced
// component. The load and layer checks come before the undo mark, so a refused call changes
// nothing.
int PlacePartBuilder::Place(const CharacteristicList* optional, const CharacteristicList* required,
                            const std::string& name, int layerOption, int layer, bool defaultOverstock) {
    // A live loaded instance takes precedence; the template instance is used only when there is
    // none.
    const bool loaded = m_loadedInstance != NULL_TAG && OM::ObjectOfTag(m_loadedInstance);
    const bool byTemplate = !loaded && find<Assy::Instance>(m_templateInstance);
    if (!loaded && !byTemplate)
        return ROUTE_ERR_NO_PART_LOADED;
    if (!validLayer(layerOption, layer))
        return ROUTE_ERR_BAD_LAYER;
    // Collects the occurrences of the instance and adds those positioned separately, if they still
    // exist. The search keeps an occurrence that is in both lists from being handled twice.
    std::vector<tag_t> placed = host::InstanceOccurrences(loaded ? m_loadedInstance : m_templateInstance);
    for (tag_t occ : m_positioned) {
        if (find<Assy::PartOccurrence>(occ) && std::find(placed.begin(), placed.end(), occ) == placed.end())
            placed.push_back(occ);
    }
    // Worked out before the model changes, while the placement object still leads to its
    // component.
    const tag_t replaced = m_replace ? componentOf(m_placementObject) : NULL_TAG;

    UNDO_set_mark(UNDO_visible, "Place Part");
    if (loaded && m_screwSeatSet) {
        // Each component is shifted, without rotation, so that its origin lands on the
        // intersection. With the intersection at (5,0,0) and an origin at (2,0,0), the move is
        // (3,0,0). Components placed by template are not shifted.
        for (tag_t occ : host::InstanceOccurrences(m_loadedInstance)) {
            const Math::Point3 origin =
                Math::AsPoint(find<Assy::PartOccurrence>(occ)->AbsolutePlacement().translation);
            Math::Transform move;
            move.translation = m_screwSeatIntersection - origin;
            host::TransformObjects({occ}, move);
        }
    }
    CharxMap charx = m_item;
    // insert keeps values already present, so the item wins over the library file, whereas putList
    // overwrites. The rising order is file, item, optional, required: a SIZE of 1 in the file, 2
    // in the item and 3 in the optional list ends as 3.
    if (const auto* file = host::FindLibraryPartFile(partNameOf(m_item)))
        charx.insert(file->charx.begin(), file->charx.end());
    putList(charx, optional);
    putList(charx, required);
    const tag_t part = loaded ? m_loadedPart : m_templatePart;
    // The caller's name comes first, then the part's own name. If the part cannot be found either,
    // the name is empty.
    const std::string shownName =
        !name.empty() ? name : (find<Assy::Part>(part) ? find<Assy::Part>(part)->Name() : std::string());
    auto& state = placePart();
    for (tag_t occ : placed) {
        host::SetUserName(occ, UString(shownName));
        host::RememberEntry(host::stock().objectCharacteristics, occ);
        host::stock().objectCharacteristics[occ] = charx;
        host::RememberEntry(state.placed, occ);
        state.placed[occ] = {m_referenceSet, layerOption, layer, defaultOverstock};
    }
    // The replaced component is deleted only after the new ones are set up, and not when it is
    // itself among those being placed.
    if (replaced != NULL_TAG && std::find(placed.begin(), placed.end(), replaced) == placed.end())
        host::DeleteModelObject(replaced);
    m_placed = placed;
    // Emptying this list gives up ownership; otherwise the destructor would delete components that
    // have just been placed.
    m_positioned.clear();
    m_defaultOverstock = defaultOverstock;
    // The placed components are the model's now. The part is loaded again as a fresh instance at
    // the placement object, ready for the next placement of the same dialog; the builder's end
    // takes it out when nothing more is placed.
    m_loadedInstance = NULL_TAG;
    m_loadedPart = NULL_TAG;
    // The status of this reload is not passed on, since the placement itself is done. If it fails,
    // both loaded fields stay NULL_TAG. When the placement object was the component just replaced,
    // Load falls back to the placement point. A template placement loads nothing.
    if (loaded)
        Load();
    return 0;
}

// Stops at the first fixture port on any occurrence of the instance. Occurrences without an entry
// in componentPorts are passed over.
bool IsFixturePortFound(tag_t instance) {
    for (tag_t occ : host::InstanceOccurrences(instance)) {
        auto ports = host::routing().componentPorts.find(occ);
        if (ports == host::routing().componentPorts.end())
            continue;
        for (tag_t port : ports->second) {
            const auto* p = find<ROUTE_port>(port);
            // The port type is tested as a bit mask, so a port that carries other type bits as
            // well still counts.
            if (p && (p->GetPortType() & FixturePortType))
                return true;
        }
    }
    return false;
}

// --- "Routing.PlacePartBuilder" --------------------------------------------------------------

namespace {
JAM::Value builderValue(const PlacePartBuilder* builder) {
    return JAM::TagValue{builder ? builder->Tag() : NULL_TAG};
}
} // namespace

int PlacePartBuilderInterface::LoadPart(PlacePartBuilder* builder) {
    return Invoke("LoadPart", {builderValue(builder)}, [&] {
        if (!builder)
            return 1;
        const int status = builder->Load();
        if (status == 0)
            Result(JAM::TagValue{builder->GetLoadedInstance()});
        return status;
    });
}

int PlacePartBuilderInterface::UnloadPart(PlacePartBuilder* builder) {
    return Invoke("UnloadPart", {builderValue(builder)}, [&] {
        if (!builder)
            return 1;
        // The instance must still exist as well as be recorded, because Unload passes the object
        // it finds straight to RemoveObject.
        if (builder->m_loadedInstance == NULL_TAG || !OM::ObjectOfTag(builder->m_loadedInstance))
            return ROUTE_ERR_NO_PART_LOADED;
        builder->Unload();
        return 0;
    });
}

int PlacePartBuilderInterface::AskLoadedPart(PlacePartBuilder* builder, tag_t* part, tag_t* instance) {
    return Invoke("AskLoadedPart", {builderValue(builder)}, [&] {
        if (!builder || !part || !instance)
            return 1;
        *part = builder->GetLoadedPart();
        *instance = builder->GetLoadedInstance();
        Result(JAM::TagValue{*part});
        Result(JAM::TagValue{*instance});
        return 0;
    });
}

int PlacePartBuilderInterface::SetPlacementObject(PlacePartBuilder* builder, tag_t object,
                                                  const Math::Point3& point) {
    return Invoke("SetPlacementObject", {builderValue(builder), JAM::TagValue{object}, point}, [&] {
        if (!builder)
            return 1;
        // NULL_TAG is accepted and means placement by the point alone. Any other tag must lead to
        // an existing object.
        if (object != NULL_TAG && !OM::ObjectOfTag(object))
            return Geom::BadObjectCode;
        // Only the fields change. A component that is already loaded stays where it is, and the
        // new values take effect at the next Load.
        builder->m_placementObject = object;
        builder->m_placementPoint = point;
        return 0;
    });
}

int PlacePartBuilderInterface::SetReferenceSet(PlacePartBuilder* builder, const char* name) {
    const std::string text = name ? name : "";
    return Invoke("SetReferenceSet", {builderValue(builder), text}, [&] {
        if (!builder)
            return 1;
        // A name is checked against the part loaded at the time of the call. A null or empty name
        // skips the check and clears the choice.
        if (!text.empty() && ASSY_find_ref_from_name(builder->m_loadedPart, text.c_str()) == NULL_TAG)
            return ROUTE_ERR_NO_SUCH_REFERENCE_SET;
        builder->m_referenceSet = text;
        return 0;
    });
}

int PlacePartBuilderInterface::SetLayer(PlacePartBuilder* builder, int option, int layer) {
    return Invoke("SetLayer",
                  {builderValue(builder), static_cast<long long>(option), static_cast<long long>(layer)},
                  [&] {
                      if (!builder)
                          return 1;
                      // Uses the same rule as Place, so both accept the same pairs. A refused pair
                      // leaves the stored one as it was.
                      if (!validLayer(option, layer))
                          return ROUTE_ERR_BAD_LAYER;
                      builder->m_layerOption = option;
                      builder->m_layer = layer;
                      return 0;
                  });
}

int PlacePartBuilderInterface::SetReplace(PlacePartBuilder* builder, bool replace) {
    return Invoke("SetReplace", {builderValue(builder), replace}, [&] {
        if (!builder)
            return 1;
        // Nothing is deleted yet; Place reads the flag and removes the component of the placement
        // object.
        builder->m_replace = replace;
        return 0;
    });
}

int PlacePartBuilderInterface::SetTemplateData(PlacePartBuilder* builder, tag_t part, tag_t instance) {
    return Invoke("SetTemplateData", {builderValue(builder), JAM::TagValue{part}, JAM::TagValue{instance}},
                  [&] {
                      if (!builder)
                          return 1;
                      const auto* i = find<Assy::Instance>(instance);
                      // Two null tags clear the template. Otherwise both are needed and the
                      // instance must be one of that part, so a single null tag is refused.
                      const bool none = part == NULL_TAG && instance == NULL_TAG;
                      if (!none && (!find<Assy::Part>(part) || !i || i->ChildPart() != part))
                          return Geom::BadObjectCode;
                      builder->m_templatePart = part;
                      builder->m_templateInstance = instance;
                      return 0;
                  });
}

// Takes an occurrence of the loaded part into the builder's care. From then on the builder deletes
// it at its end unless Place has run first.
int PlacePartBuilderInterface::SetPositionedOccurrence(PlacePartBuilder* builder, tag_t occurrence) {
    return Invoke("SetPositionedOccurrence", {builderValue(builder), JAM::TagValue{occurrence}}, [&] {
        if (!builder)
            return 1;
        const auto* occ = find<Assy::PartOccurrence>(occurrence);
        if (!occ || builder->m_loadedPart == NULL_TAG || occ->ComponentPart() != builder->m_loadedPart)
            return Geom::BadObjectCode;
        // A repeated occurrence is accepted but listed once.
        if (std::find(builder->m_positioned.begin(), builder->m_positioned.end(), occurrence) ==
            builder->m_positioned.end())
            builder->m_positioned.push_back(occurrence);
        return 0;
    });
}

int PlacePartBuilderInterface::SetScrewSeatIntersection(PlacePartBuilder* builder,
                                                        const Math::Point3& point) {
    return Invoke("SetScrewSeatIntersection", {builderValue(builder), point}, [&] {
        if (!builder)
            return 1;
        builder->m_screwSeatIntersection = point;
        // A separate flag is needed because every point, the origin included, can be a real
        // intersection. Place shifts components only when it is set.
        builder->m_screwSeatSet = true;
        return 0;
    });
}

int PlacePartBuilderInterface::SetScrewSeatEnd(PlacePartBuilder* builder, const Math::Point3& point) {
    return Invoke("SetScrewSeatEnd", {builderValue(builder), point}, [&] {
        if (!builder)
            return 1;
        builder->m_screwSeatEnd = point;
        return 0;
    });
}

int PlacePartBuilderInterface::Place(PlacePartBuilder* builder, const CharacteristicList* optional,
                                     const CharacteristicList* required, const char* componentName,
                                     int layerOption, int layer, bool defaultOverstock) {
    // A null name becomes an empty one, which makes Place fall back to the part's name.
    const std::string name = componentName ? componentName : "";
    return Invoke("Place",
                  {builderValue(builder), name, static_cast<long long>(layerOption),
                   static_cast<long long>(layer), defaultOverstock},
                  [&] {
                      if (!builder)
                          return 1;
                      const int status =
                          builder->Place(optional, required, name, layerOption, layer, defaultOverstock);
                      if (status == 0)
                          Result(builder->GetPlacedOccurrences());
                      return status;
                  });
}

// The object comes back as NULL_TAG if it has been deleted since it was set, while the stored
// point is returned unchanged.
int PlacePartBuilderInterface::AskPlacementObject(PlacePartBuilder* builder, tag_t* object,
                                                  Math::Point3* point) {
    return Invoke("AskPlacementObject", {builderValue(builder)}, [&] {
        if (!builder || !object || !point)
            return 1;
        *object = OM::ObjectOfTag(builder->m_placementObject) ? builder->m_placementObject : NULL_TAG;
        *point = builder->m_placementPoint;
        Result(JAM::TagValue{*object});
        Result(*point);
        return 0;
    });
}

int PlacePartBuilderInterface::AskItemCharacteristics(PlacePartBuilder* builder, CharxMap* charx,
                                                      UString* name) {
    return Invoke("AskItemCharacteristics", {builderValue(builder)}, [&] {
        if (!builder || !charx || !name)
            return 1;
        *charx = builder->m_item;
        *name = UString(partNameOf(builder->m_item));
        const host::LibraryPartFile* file = host::FindLibraryPartFile(partNameOf(builder->m_item));
        // The library's characteristics and display name are added only while a part is loaded.
        // The item's own values win over the file's, and without a display name the part name
        // stands.
        if (file && builder->m_loadedPart != NULL_TAG) {
            charx->insert(file->charx.begin(), file->charx.end());
            if (!file->displayName.empty())
                *name = UString(file->displayName);
        }
        Result(name->str());
        return 0;
    });
}

int PlacePartBuilderInterface::AskCharacteristicKind(PlacePartBuilder* builder, int* kind) {
    return Invoke("AskCharacteristicKind", {builderValue(builder)}, [&] {
        if (!builder || !kind)
            return 1;
        // An item that is not in the library answers kind 0 and still succeeds.
        const host::LibraryPartFile* file = host::FindLibraryPartFile(partNameOf(builder->m_item));
        *kind = file ? file->charxKind : 0;
        Result(static_cast<long long>(*kind));
        return 0;
    });
}

int PlacePartBuilderInterface::AskReferenceSets(PlacePartBuilder* builder, std::vector<UString>* names) {
    return Invoke("AskReferenceSets", {builderValue(builder)}, [&] {
        if (!builder || !names)
            return 1;
        names->clear();
        auto sets = host::assembly().referenceSets.find(builder->m_loadedPart);
        // With no part loaded the list comes back empty and the call still succeeds. Tags whose
        // reference set is gone are left out.
        if (builder->m_loadedPart != NULL_TAG && sets != host::assembly().referenceSets.end()) {
            for (tag_t set : sets->second) {
                if (const auto* live = find<Assy::ReferenceSet>(set))
                    names->push_back(UString(live->Name()));
            }
        }
        Result(static_cast<long long>(names->size()));
        return 0;
    });
}

// Finds the branch of a tee and the point on it that the fitting's fixture port reaches. When
// there is no answer the call still returns 0, with success false and both points untouched, so
// callers must test success before using them.
int PlacePartBuilderInterface::AskTeeScrewSeat(PlacePartBuilder* builder, tag_t placementObject,
                                               tag_t occurrence, Math::Point3* end,
                                               Math::Point3* intersection, bool* success) {
    return Invoke("AskTeeScrewSeat",
                  {builderValue(builder), JAM::TagValue{placementObject}, JAM::TagValue{occurrence}}, [&] {
                      if (!builder || !end || !intersection || !success)
                          return 1;
                      *success = false;
                      const tag_t cp = controlPointAt(placementObject);
                      auto at = host::routing().segmentsAt.find(cp);
                      const auto* occ = find<Assy::PartOccurrence>(occurrence);
                      // A tee needs exactly three segments meeting at the control point, and the
                      // loops below rely on three legs.
                      if (cp == NULL_TAG || !occ || at == host::routing().segmentsAt.end() ||
                          at->second.size() != 3)
                          return 0;
                      const Math::Point3 tee = positionOf(cp);
                      std::vector<Math::Vector3> legs;
                      for (tag_t seg : at->second) {
                          // A segment may have the tee at either end, so the other end is picked.
                          // The unit vectors then all point away from the tee, which the test for
                          // opposite legs depends on.
                          const tag_t far = host::SegmentEnd(seg, 0) == cp ? host::SegmentEnd(seg, 1)
                                                                           : host::SegmentEnd(seg, 0);
                          legs.push_back(Math::Unit(positionOf(far) - tee));
                      }
                      // The branch is the leg that runs in line with neither other leg.
                      int branch = -1;
                      // Two legs are in line when their unit vectors are nearly opposite, with a
                      // dot product below -0.999, or within about 2.6 degrees of straight. For
                      // legs (1,0,0), (-1,0,0) and (0,1,0) the first two give -1, while the third
                      // gives 0 with both, so branch becomes 2.
                      for (int i = 0; i < 3; ++i) {
                          bool inLine = false;
                          for (int j = 0; j < 3; ++j)
                              inLine = inLine || (i != j && Math::Dot(legs[i], legs[j]) < -0.999);
                          // A second candidate turns the index into -2, and it stays there. Three
                          // legs at 120 degrees to each other therefore end as -2 and count as no
                          // branch.
                          if (!inLine)
                              branch = branch == -1 ? i : -2;
                      }
                      // The reach is the largest distance from the component's origin to one of
                      // its fixture ports. It stays 0 when there is none.
                      double length = 0.0;
                      const Math::Point3 origin = Math::AsPoint(occ->AbsolutePlacement().translation);
                      if (auto ports = host::routing().componentPorts.find(occurrence);
                          ports != host::routing().componentPorts.end()) {
                          for (tag_t port : ports->second) {
                              const auto* p = find<ROUTE_port>(port);
                              if (p && (p->GetPortType() & FixturePortType))
                                  length = std::max(length, Math::Distance(p->GetPosition(), origin));
                          }
                      }
                      // Both a single branch and a positive reach are required. With the tee at
                      // (0,0,0), the branch along (0,1,0) and a reach of 12, the end becomes
                      // (0,12,0).
                      if (branch < 0 || length <= 0.0)
                          return 0;
                      *intersection = tee;
                      *end = tee + legs[static_cast<std::size_t>(branch)] * length;
                      *success = true;
                      Result(*success);
                      return 0;
                  });
}

namespace {
// Constructing this object during static initialisation ties the interface name to the factory
// that makes it.
JAM::InterfaceRegistration placePartBuilderInterface("Routing.PlacePartBuilder",
                                                     [] { return new PlacePartBuilderInterface(); });
} // namespace

} // namespace Velt::Routing

// Gives the shared part for a library name without creating a component. A scripted status is
// returned first, even when it is 0, and then part is not written. Past the argument check, a
// failure leaves NULL_TAG in part.
int ROUTE_find_or_load_part(const char* partName, tag_t* part) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_find_or_load_part"))
        return *s;
    if (!partName || !part)
        return 1;
    *part = NULL_TAG;
    const Velt::host::LibraryPartFile* file = Velt::host::FindLibraryPartFile(partName);
    if (!file)
        return ROUTE_ERR_LIBRARY_PART_NOT_FOUND;
    // The same refusals as in PlacePartBuilder::Load, made before the part is built or looked up,
    // so both entry points agree on which parts can be loaded.
    if (file->loadFails)
        return ROUTE_ERR_PART_LOAD_FAILED;
    *part = Velt::Routing::LoadedPartOfFile(*file);
    return 0;
}
