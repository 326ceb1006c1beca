// The stocks a cope at a control point is made of, as the cope-corner and assign-corner builders
// offer them to their dialogs. Both builders hold a CopeStockList, the ordered stocks of the cope
// their dialog writes (SetStockTagListLength, SetStockTagList), and answer their dialog's
// questions about the stocks at the control point through CopeStocks:
// - the stocks at a control point: the stocks (of kind Stock) laid on the segments that end there,
//   as a set ascending by tag;
// - the label of each: "<name> ( <n> )", its stock name (CommonStockUtils::AskStockName as the
//   host itself reads it) and its 1-based place in that set, so that two stocks of one name get
//   two labels and each label names one stock;
// - the label map: every label to its stock, the texts a dialog's list shows.
// A stock that is not at the control point has no label (an empty text) and no place in the map.
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"

#include <functional>
#include <set>
#include <unordered_map>
#include <vector>

namespace Velt::Routing {

struct CopeLabelHash {
    std::size_t operator()(const UString& label) const { return std::hash<std::string>()(label.str()); }
};
// Label text (compared exactly) -> stock.
using CopeLabelMap = std::unordered_map<UString, tag_t, CopeLabelHash>;

class CopeStocks {
public:
    // The stocks at the control point as the model stands now; none for a null tag or a tag of
    // no control point.
    explicit CopeStocks(tag_t controlPoint);
    tag_t ControlPoint() const { return m_controlPoint; }
    const std::set<tag_t>& Stocks() const { return m_stocks; }
    bool Contains(tag_t stock) const { return m_stocks.count(stock) > 0; }
    UString Name(tag_t stock) const;
    UString Label(tag_t stock) const;
    // Empties the map, then fills it with every label.
    void LabelMap(CopeLabelMap& map) const;

private:
    tag_t m_controlPoint;
    std::set<tag_t> m_stocks;
};

// The ordered stock list of a cope a builder keeps from its dialog's writes.
class CopeStockList {
public:
    // A longer list gets null entries at its end, a shorter one loses its last; a negative
    // length empties it.
    void SetLength(int length);
    // Writes entry index; false (nothing written) for an index outside the list.
    bool Set(int index, tag_t stock);
    const std::vector<tag_t>& Entries() const { return m_entries; }
    // The stocks listed (null entries left out), as a set.
    std::set<tag_t> Listed() const;
    // The listed stocks in list order, each once, null entries left out.
    std::vector<tag_t> Ordered() const;

private:
    std::vector<tag_t> m_entries;
};

} // namespace Velt::Routing
