// The host's collections that lay stock of a library item on segments without a builder: stock,
// filler stock and space reservations from characteristic lists or from template stock data,
// and overstock over a segment's stocks; and the template stock data a product-template part
// carries.
#pragma once

#include "base/Types.hpp"
#include "journal/JAM.hpp"
#include "library/CharacteristicList.hpp"

namespace Velt::Routing {

// "Routing.StockCollection". Each operation lays one stock along the segments for the part and
// answers the count of new stocks and, when it is not 0, a new SM_alloc array of their tags the
// caller frees with SM_free. The rotation is an expression text of the stock's rotation in
// degrees. Geom::BadObjectCode (nothing laid) for a tag of no segment or no segments; 1 for a
// null output. Stock data that do not agree, or agree more than once, lay nothing: count 0.
class StockCollectionInterface : public JAM::JournalledInterface {
public:
    StockCollectionInterface() : JAM::JournalledInterface("Routing.StockCollection") {}
    // From the stock data that agree with the first list: filler stock for filler data, stock for
    // any other; the second list's entries become the new stock's own characteristics.
    int CreateStock(tag_t part, CharacteristicList* charx, CharacteristicList* attributes, int segmentCount,
                    const tag_t* segments, const char* rotation, int* count, tag_t** stocks);
    // A space reservation from the stock data that agree with the first list, one stock over all
    // the segments (each once); flag 1 lays it as one piece (the stand-in lays no other).
    int CreateSpaceReservation(tag_t part, CharacteristicList* charx, CharacteristicList* attributes,
                               int segmentCount, const tag_t* segments, const char* rotation, int flag,
                               int* count, tag_t** stocks);
    // Stock from template stock data with its anchor (null: none) and cross section (one of the
    // data's, ROUTE_ask_stkdata_styled_cross).
    int CreateStockFromStockData(tag_t part, tag_t stockData, tag_t anchor, tag_t crossSection,
                                 int segmentCount, const tag_t* segments, int* count, tag_t** stocks);
};

// "Routing.FillerCollection": filler stock from template stock data, as
// StockCollection::CreateStockFromStockData lays stock; data that are no filler data (without
// "BUNDLE_FILLER" true) lay nothing (count 0).
class FillerCollectionInterface : public JAM::JournalledInterface {
public:
    FillerCollectionInterface() : JAM::JournalledInterface("Routing.FillerCollection") {}
    int CreateFillerStockFromStockData(tag_t part, tag_t stockData, tag_t anchor, tag_t crossSection,
                                       int segmentCount, const tag_t* segments, int* count, tag_t** stocks);
};

// "Routing.OverstockApplicationCollection": overstock of the stock data that agree with the list,
// over the segments' entire length from the start object, covering the stocks given (those on
// the segments); kind 2 wraps it as a striped spiral, flag 0 lays it as a lasting (not a
// temporary) overstock. *segmentSet is the new overstock's segment set (null when the data do not
// agree: nothing laid). Geom::BadObjectCode (nothing laid) for a tag of no segment, no segments,
// or a start object that is no end of the first segment; 1 for a null output.
class OverstockApplicationCollectionInterface : public JAM::JournalledInterface {
public:
    OverstockApplicationCollectionInterface()
        : JAM::JournalledInterface("Routing.OverstockApplicationCollection") {}
    int ApplyOverstock(tag_t part, tag_t startObject, int segmentCount, const tag_t* segments, int stockCount,
                       const tag_t* stocks, CharacteristicList* charx, int kind, int flag, tag_t* segmentSet);
};

} // namespace Velt::Routing

extern "C" {
// The template stock data of a product-template part, for the stock style (the stand-in keeps
// one per part whatever the style). Answers 0 and the data (null when the part has none);
// Geom::BadObjectCode (null) for a tag that is no part; 1 for a null output.
int ROUTE_FindWTXStockData(tag_t part, int style, tag_t* stockData);
// The anchor of the stock data named so (null name or none of that name: null). Answers 0;
// Geom::BadObjectCode (null) for a tag that is no stock data; 1 for a null output.
int ROUTE_ask_stkdata_named_anchor(tag_t stockData, const char* name, tag_t* anchor);
// Whether the stock data are filler data ("BUNDLE_FILLER" true); false for any other tag.
bool ROUTE_is_filler_stock_data(tag_t stockData);
// Gives the stock data (or any object) the string characteristic (names without regard to case).
// Answers 0; 1 for a null name or value, Geom::BadObjectCode for a tag that names nothing.
int ROUTE_set_charx_str_value(tag_t object, const char* name, const char* value);
}
