// The request that carries a dragged or requested library item into part placement.
#pragma once

#include "base/Base.hpp"
#include "base/Types.hpp"
#include "library/Characteristics.hpp"

#include <set>

namespace Velt::Routing {

class ReuseNode;

// A plain host object: its creator allocates it (Memory::CppMemory) and destroys it; Place Part
// reads it and writes the placed occurrences back.
class ReuseDragDrop {
public:
    ReuseDragDrop() = default;
    ReuseDragDrop(const ReuseDragDrop&) = delete;
    ReuseDragDrop& operator=(const ReuseDragDrop&) = delete;
    static void* operator new(std::size_t bytes) { return Memory::CppMemory::allocate(bytes); }
    static void operator delete(void* block) noexcept { Memory::CppMemory::deallocate(block); }

    void SetDropData(const Math::Point3& point, tag_t object) {
        m_dropPoint = point;
        m_dropObject = object;
    }
    const Math::Point3& GetDropPoint() const { return m_dropPoint; }
    tag_t GetDropObject() const { return m_dropObject; }

    void SetPartCharacteristics(const CharxMap& charx) { m_partCharx = charx; }
    const CharxMap& GetPartCharacteristics() const { return m_partCharx; }
    void SetOptionalRequiredOverride(const CharxMap& charx) { m_optionalRequired = charx; }
    const CharxMap& GetOptionalRequiredOverride() const { return m_optionalRequired; }
    void SetPartNameOverride(const UString& name) { m_partNameOverride = name; }
    const UString& GetPartNameOverride() const { return m_partNameOverride; }

    void SetReplace(bool replace) { m_replace = replace; }
    bool GetReplace() const { return m_replace; }
    void SetNeedsPlacementLocation(bool needs) { m_needsLocation = needs; }
    bool GetNeedsPlacementLocation() const { return m_needsLocation; }

    void SetRootNode(ReuseNode* node) { m_rootNode = node; }
    ReuseNode* GetRootNode() const { return m_rootNode; }
    void SetProductTemplateOperation(tag_t part, tag_t instance) {
        m_templateOperation = true;
        m_templatePart = part;
        m_templateInstance = instance;
    }
    bool IsProductTemplateOperation() const { return m_templateOperation; }
    tag_t GetTemplatePart() const { return m_templatePart; }
    tag_t GetTemplateInstance() const { return m_templateInstance; }

    // The library node the item came from (a navigator drag, a search request).
    void SetRouteNode(const ReuseNode* node) { m_routeNode = node; }
    const ReuseNode* GetRouteNode() const { return m_routeNode; }
    // A search of the route node's rows only, without the search dialog's drop mode.
    void SetSimpleSearch(bool simple) { m_simpleSearch = simple; }
    bool GetSimpleSearch() const { return m_simpleSearch; }
    // The part-file filter of a file-select drag ("*.prt"); empty for every other drag.
    void SetFileSelectFilter(const UString& filter) { m_fileSelectFilter = filter; }
    const UString& GetFileSelectFilter() const { return m_fileSelectFilter; }

    const std::set<tag_t>& GetPlacedOccs() const { return m_placed; }
    void AddPlacedOcc(tag_t occurrence) { m_placed.insert(occurrence); }

private:
    Math::Point3 m_dropPoint;
    tag_t m_dropObject = NULL_TAG;
    CharxMap m_partCharx;
    CharxMap m_optionalRequired;
    UString m_partNameOverride;
    bool m_replace = false;
    bool m_needsLocation = false;
    ReuseNode* m_rootNode = nullptr;
    bool m_templateOperation = false;
    tag_t m_templatePart = NULL_TAG;
    tag_t m_templateInstance = NULL_TAG;
    std::set<tag_t> m_placed;
    const ReuseNode* m_routeNode = nullptr;
    bool m_simpleSearch = false;
    UString m_fileSelectFilter;
};

} // namespace Velt::Routing
