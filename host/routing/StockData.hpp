// Stock data: the definition of a stock in its part file (its characteristics and cross-section),
// the stock laid from it, the characteristics of routing objects ("Routing.ICharacteristic"),
// and the host's stock lookups.
#pragma once

#include "base/Types.hpp"
#include "journal/JAM.hpp"
#include "library/CharacteristicList.hpp"
#include "library/Characteristics.hpp"
#include "om/OM.hpp"
#include "routing/Route.hpp"

#include <string>

// Host routing error codes of the stock lookups.
// More than one stock data agrees with the characteristics: they still name a stock.
inline constexpr int ROUTE_ERR_STOCK_AMBIGUOUS = 1525045;
// The part file of the stock cannot be found.
inline constexpr int ROUTE_ERR_NO_STOCK_PART_FILE = 1525080;
// The chosen assign-stock method names no stock (no preferred stock, none at the start object,
// no default stock).
inline constexpr int ROUTE_ERR_NO_STOCK_FOR_METHOD = 1525282;

namespace Velt::Routing {

// A stock as its part file defines it.
class StockData : public OM::TaggedObject {
public:
    StockData(CharxMap charx, const ROUTE_cross_section& section, std::string partName)
        : m_charx(std::move(charx)), m_section(section), m_partName(std::move(partName)) {}
    const CharxMap& Characteristics() const { return m_charx; }
    const ROUTE_cross_section& CrossSection() const { return m_section; }
    // The part file the stock data lives in.
    const std::string& PartName() const { return m_partName; }
    // Gives the stock data the characteristic (an entry of the name in other letters takes the
    // value), recorded for undo.
    void SetCharacteristic(const UString& name, const RouteCharacteristicValue& value);

private:
    CharxMap m_charx;
    ROUTE_cross_section m_section;
    std::string m_partName;
};

// The stock data a stock was laid from; null for a stock laid without one (a sized space
// reservation) and for any other tag.
tag_t GetStockData(tag_t stock);

// The characteristics an object carries: stock data give their own, any other object what the
// host keeps for it (empty when nothing), a part occurrence also its part's (its own win), a
// fitting overstock also those it was laid with (those kept for it win). The
// one store of them: placement, the characteristic queries and the characteristic editing read
// and write the same values.
CharxMap AskObjectCharacteristics(tag_t object);

// Stock as component: a work part may model its stock as components, each (its slave component)
// standing for one stock. The component that stands for the stock, or null.
tag_t GetSlaveComponent(tag_t stock);

class ICharacteristicInterface : public JAM::JournalledInterface {
public:
    ICharacteristicInterface() : JAM::JournalledInterface("Routing.ICharacteristic") {}
    // A new list holding the object's characteristics into *list; the caller releases it through
    // "Routing.CharacteristicList". A null tag or output answers 1 and makes nothing.
    int GetCharacteristicList(tag_t object, CharacteristicList** list);
    // Gives the object the string characteristic (the name without regard to case: an entry of
    // the name in other letters takes the value), kept as the object's own and recorded for undo.
    // A null tag, a tag that names nothing or stock data (whose characteristics are the
    // library's), a null name or an empty one, or a null value answers 1 and changes nothing.
    int SetStringCharacteristic(tag_t object, const char* name, const char* value);
};

// "Routing.Stock", a laid stock's own interface.
class StockInterface : public JAM::JournalledInterface {
public:
    StockInterface() : JAM::JournalledInterface("Routing.Stock") {}
    // The stock's stock data into *data (null for a stock laid without one).
    // Geom::BadObjectCode for a tag that is no stock (null); 1 for a null output.
    int GetStockData(tag_t stock, tag_t* data);
    // Shows the stock highlighted, or takes every highlight of it away (swept_stock.cpp). 1 for a
    // tag that is no stock (nothing changed).
    int SetHighlight(tag_t stock, bool highlight);
    // The segments the stock is laid along, in order: the count and, when it is not 0, a new
    // SM_alloc array the caller frees with SM_free (null for none). Geom::BadObjectCode for a
    // tag that is no stock (0 and null); 1 for a null output.
    int AskSegments(tag_t stock, int* count, tag_t** segments);
};

// "Routing.StockData": the stock data's type into *type, a number the part library gives each
// stock data (0 unless it says otherwise; electrical harness stock data carry their own).
// Geom::BadObjectCode for a tag that is no stock data (0); 1 for a null output.
class StockDataInterface : public JAM::JournalledInterface {
public:
    StockDataInterface() : JAM::JournalledInterface("Routing.StockData") {}
    int GetType(tag_t data, int* type);
};

} // namespace Velt::Routing

extern "C" {
// The stock data that agree with the characteristics: null when none does. Raises
// ROUTE_ERR_STOCK_AMBIGUOUS when several do and ROUTE_ERR_NO_STOCK_PART_FILE when the one that
// does lives in a part file the host cannot find. load asks for the part file to be loaded; the
// stand-in's stock data are loaded with their part files.
tag_t ROUTE_FindStockData(const Velt::Routing::CharxMap* charx, bool load);
// The stock a component (part occurrence) stands for, or null.
tag_t ROUTE_ask_part_occ_stock(tag_t partOccurrence);
// The stock a stock component stands for (the same answer, asked of a component), or null.
tag_t ROUTE_stock_component_ask_stock(tag_t component);
// Whether a component stands for the stock (its slave component, Routing::GetSlaveComponent).
bool ROUTE_stock_is_SAC(tag_t stock);
// Whether the part models its stock as components (null: the work part).
bool ROUTE_stock_in_component_mode(tag_t part);

// Orientation of a cross-section about its path.
// The units of ROUTE_range_angle.
inline constexpr int ROUTE_ANGLE_RADIANS = 0;
inline constexpr int ROUTE_ANGLE_DEGREES = 1;
// The angle brought into one turn: ROUTE_ANGLE_DEGREES, [0, 360); any other units radians,
// [0, 2 pi).
double ROUTE_range_angle(double angle, int units);
// The up direction of a cross-section laid along direction: the model Z axis made perpendicular
// to it, or the model Y axis for a direction along Z; not unit length.
void ROUTE_compute_port_up_vector(const Velt::Math::Vector3* direction, Velt::Math::Vector3* up);
}
