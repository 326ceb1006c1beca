// Fabrications: a new part made from collected stock, shown as a component of the part it was
// made in and carrying the characteristics it was given.
//
// The create-fabrication builder holds the objects a command collects for a fabrication; the
// dialog's collector block is built from its collector sub-builder. The fabrication itself is
// made by the route manager (RouteManager::CreateFabrication), not by committing the builder: a
// commit changes nothing.
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/SubBuilders.hpp"

#include <string>
#include <vector>

namespace Velt::Routing {

class CreateFabricationBuilder : public JAX_BUILDER, public UI::FW::ISubBuilders {
public:
    // A builder of the part whose collection starts with the objects (those the collector takes).
    CreateFabricationBuilder(tag_t part, const std::vector<tag_t>& objects);
    ~CreateFabricationBuilder() override;
    const char* BuilderClassName() const override { return "CreateFabricationBuilder"; }

    tag_t GetPart() const { return m_part; }
    RouteObjectCollectorBuilder* GetRouteObjectCollector() const;
    // The collected objects, in the collector's order; none without a collector.
    std::vector<tag_t> GetRouteSelectionStock() const;
    int GetObjectCount() const { return static_cast<int>(GetRouteSelectionStock().size()); }

    // Every child block is built from the collector sub-builder ("m_routeSelectionStock") or,
    // for any other attribute, from the builder itself.
    JAX_BUILDER* AskSubBuilder(const char* attribute) override;

private:
    tag_t m_part;
    tag_t m_collector = NULL_TAG;
};

// What a fabrication was made of.
struct Fabrication {
    tag_t part = NULL_TAG;      // the new part
    tag_t component = NULL_TAG; // the component that shows it in the part it was made in
    std::string name;           // the part's full name
    std::vector<tag_t> stocks;  // in the order given (a body stands for its stock), each once
    std::vector<tag_t> controlPoints;
};

// The fabrication of a component (null when it shows none), and the component of the
// fabrication that holds a stock (null when none does, or that component is gone).
const Fabrication* FindFabrication(tag_t component);
tag_t FabricationHolding(tag_t stock);

} // namespace Velt::Routing
