// The unify-path builder: makes the routing objects it collects agree in the characteristic
// values it is given. Made by the route manager (CreateUnifyPathBuilder), given values through
// "Routing.UnifyPathBuilder" and committed through "Builder".
//
// What a collected object stands for (its holder): a stock body, a stock shown as a component
// (its slave component) and a stock itself stand for the stock, a segment for every stock on it,
// a component for itself. A holder's characteristics are its descriptor characteristics
// (ROUTE_AskObjectDescCharx: a stock's are its stock data's).
//
// A value is set for a name and applies to the holders that carry that name; the empty text takes
// the name's value away. For each holder the values then mean one of three things: nothing
// changes (every value it would take is the one it carries, or it carries none of the names);
// there is no part for the values (a stock: no stock data agree with its characteristics with
// the values put in; a component: no placeable library part agrees with them); or it changes. A
// commit changes the holders that can change, under one undo mark: a stock is laid from the first
// stock data that agree, a component takes the values as its own characteristics.
//
// The dialog's child blocks are built from it (UI::FW::ISubBuilders): "m_routeObjectCollector"
// from its collector, every other block from the builder itself; the selection block built from
// it is its reference-object selection (UI::FW::ISelectionBinding).
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "library/Characteristics.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/SelectionBlock.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Velt::Routing {

using CharxValueSet = std::set<RouteCharacteristicValue>;

// The journalled attribute types of a characteristic value handed to "Routing.UnifyPathBuilder".
inline constexpr int UnifyIntegerAttribute = 0;
inline constexpr int UnifyRealAttribute = 1;
inline constexpr int UnifyStringAttribute = 2;
// The journalled attribute type of a legacy characteristic type (ROUTE_ConvertToLegacyType): 0
// integer, 1 real, 2 to 6 string; -1 for any other.
int JournalledCharxType(int legacyType);

class UnifyPathBuilder : public JAX_BUILDER, public UI::FW::ISubBuilders, public UI::FW::ISelectionBinding {
public:
    // A builder of the part whose collector starts with the objects.
    UnifyPathBuilder(tag_t part, const std::vector<tag_t>& objects);
    ~UnifyPathBuilder() override;
    const char* BuilderClassName() const override { return "UnifyPathBuilder"; }
    tag_t GetPart() const { return m_part; }

    RouteObjectCollectorBuilder* GetRouteObjectCollector() const;
    // Whether the objects go to the "UNIFY_PATH" plug-in instead (set by the dialog; off at first).
    void SetUsePlugin(bool usePlugin);
    bool GetUsePlugin() const;
    // The object the bound reference selection holds (its last one), or null.
    tag_t GetReferenceObject() const;

    // Replaces the map's contents with the name and value type of every characteristic the
    // holders of the collected objects carry (a name carried with two types: the first holder's).
    void GetCharxNameToTypeMap(std::map<std::string, int>* map) const;
    // Adds to the sets the values of the name (letter case ignored) that the holders of the
    // collected objects carry, that the work part's stocks and components carry, and that the
    // part library offers (its placeable parts and stock data). A null set is left out.
    void GetCharxValueSets(const std::string& name, CharxValueSet* selected, CharxValueSet* workPart,
                           CharxValueSet* partLibrary) const;
    // How many holders of the collected objects a commit now would change, would find no part
    // for, and would leave unchanged (see above). Null outputs are left out.
    void GetChangeCounts(int* changed, int* noPart, int* unchanged) const;
    // What the plug-in is handed: the collected objects in collection order.
    std::vector<tag_t> GetPluginObjects() const;
    // The values given, by name.
    const CharxMap& GetValues() const { return m_values; }
    // Sets the name's value (an empty value text takes it away); the value is read as the
    // journalled attribute type says. Answers 0, or ROUTE_ERR_UNIFY_VALUE_NOT_EVALUATED (nothing
    // changes) for an empty name, a text that does not read whole as an integer or a real, or
    // another type.
    int SetCharxValue(int attributeType, const std::string& name, const std::string& value);

    JAX_BUILDER* AskSubBuilder(const char* attribute) override;
    void BindSelection(UICOMP_selection* block) override;

protected:
    // Changes what can change (see above) under the undo mark "Unify Path", recorded for undo.
    // Geom::BadObjectCode, changing nothing, when a collected object is gone; 0 also when
    // nothing changes.
    int DoCommit(tag_t* result) override;

private:
    // What GetRouteObjectCollector and GetPluginObjects answer, unscripted, for the builder's own use.
    RouteObjectCollectorBuilder* Collector() const;
    std::vector<tag_t> Collected() const;
    std::vector<tag_t> Holders() const;

    tag_t m_part;
    tag_t m_collector = NULL_TAG;
    tag_t m_reference = NULL_TAG; // the bound reference selection block
    bool m_usePlugin = false;
    CharxMap m_values;
};

// "Routing.UnifyPathBuilder".
class UnifyPathBuilderInterface : public JAM::JournalledInterface {
public:
    UnifyPathBuilderInterface() : JAM::JournalledInterface("Routing.UnifyPathBuilder") {}
    // UnifyPathBuilder::SetCharxValue; texts in UTF-8 (a null value: the empty text).
    // ROUTE_ERR_NULL_STOCK (1525026) for a null builder, ROUTE_ERR_UNIFY_VALUE_NOT_EVALUATED for a
    // null name.
    int SetCharxValue(UnifyPathBuilder* builder, int attributeType, const char* name, const char* utf8Value);
};

} // namespace Velt::Routing
