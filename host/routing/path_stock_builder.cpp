/*
 * Chooses the stock for routing segments from a method number and lays it on them. The method
 * decides where the stock comes from: preferences, source parts, a start object, a specified
 * characteristic map or typed dimensions. GetChosenStockCharacteristics turns that choice into a
 * characteristic map, Section turns it into a cross section with its stock data, and LayStock or
 * RelayStock puts the result on segments and records it in the shared stock() state. Typed widths
 * and heights live in expressions and count for laying only once Apply has copied them. The
 * interface methods at the end validate their arguments and then change the builder inside Invoke.
 */
#include "base/ScriptedFailures.hpp"
#include "expr/Expression.hpp"
#include "geom/Geometry.hpp"
#include "library/CharacteristicListMap.hpp"
#include "library/ReuseLibrary.hpp"
#include "part/Assembly.hpp"
#include "part/UndoLog.hpp"
#include "routing/BuilderExpressions.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace Velt::Routing {

namespace {

using host::stock;

double Tolerance() { return ROUTE_ask_length_tolerance(); }

// The builder's tag is part of the name, which keeps the expressions of two builders in one part
// apart: tag 57 with role "FlatOvalWidth" gives "PathStock57_FlatOvalWidth". The builder keeps
// only the returned tag, and its destructor deletes the expression through it.
tag_t MakeExpression(tag_t part, tag_t builder, const char* role, const std::string& formula) {
    auto* expression =
        new Expr::Expression(part, "PathStock" + std::to_string(builder) + "_" + role, formula);
    return OM::AdoptHostObject(expression);
}

using host::NumberText;
double ValueOf(tag_t expression) { return host::ExpressionValue(expression); }
void SetFormula(tag_t expression, double value) { host::SetExpressionValue(expression, value); }

const char* const kCrossSection = "CROSS_SECTION";

// Every sized section says whether it is rectangular, as a stock part's characteristics do.
constexpr const char* kRectangularStock = "RECTANGULAR_STOCK";

// Shared by the rectangular and flat oval sections. The rectangular flag comes from comparing the
// shape text, so "RECTANGULAR" writes 1 and "FLAT_OVAL" writes 0; a misspelt shape would silently
// write 0 as well.
CharxMap SectionCharacteristics(const char* shape, double width, double height, double rotation) {
    CharxMap charx;
    charx.emplace(UString(kCrossSection), RouteCharacteristicValue(UString(shape)));
    charx.emplace(UString(kRectangularStock),
                  RouteCharacteristicValue(std::strcmp(shape, "RECTANGULAR") == 0 ? 1 : 0));
    charx.emplace(UString("WIDTH"), RouteCharacteristicValue(width));
    charx.emplace(UString("HEIGHT"), RouteCharacteristicValue(height));
    charx.emplace(UString("ROTATION"), RouteCharacteristicValue(rotation));
    return charx;
}

// A round section has a DIAMETER entry and no WIDTH, HEIGHT or ROTATION, so readers must pick the
// titles by shape, as GetStockDisplayName does.
CharxMap CircularCharacteristics(double diameter) {
    CharxMap charx;
    charx.emplace(UString(kCrossSection), RouteCharacteristicValue(UString("CIRCULAR")));
    charx.emplace(UString(kRectangularStock), RouteCharacteristicValue(0));
    charx.emplace(UString("DIAMETER"), RouteCharacteristicValue(diameter));
    return charx;
}

// The first stock (of the plain kind) on the segment, or null.
tag_t FirstStockOnSegment(tag_t segment) {
    int count = 0;
    tag_t* stocks = nullptr;
    if (ES_ROUTE_ask_segment_stock(segment, &count, &stocks) != 0)
        return NULL_TAG;
    // The tag is copied out before the array is released; reading stocks[0] after SM_free would
    // touch freed memory.
    const tag_t first = count > 0 ? stocks[0] : NULL_TAG;
    SM_free(stocks);
    return first;
}

// The stock an object carries: a stock itself, the stock of a segment, of the segments at a
// control point (or of what the control point is defined on), of a body or stock port, or the
// stock a component stands for.
tag_t StockCarriedBy(tag_t object) {
    // Also ends the recursion for a control point whose defining object is NULL_TAG.
    if (object == NULL_TAG)
        return NULL_TAG;
    if (Geom::Find<ROUTE_stock>(object))
        return object;
    if (ROUTE_is_segment(object))
        return FirstStockOnSegment(object);
    if (const auto* point = Geom::Find<ROUTE_control_point>(object)) {
        // Segments are tried in the order the control point gives them, and the first one with a
        // stock wins, even if the others carry different stocks.
        for (tag_t segment : point->AskSegments()) {
            if (const tag_t carried = FirstStockOnSegment(segment))
                return carried;
        }
        // The defining object is asked only when none of the segments has a stock. A control point
        // that names itself as its defining object would recurse without end, hence the
        // comparison.
        return point->GetDefiningObject() != object ? StockCarriedBy(point->GetDefiningObject()) : NULL_TAG;
    }
    if (const tag_t carried = ROUTE_ask_object_stock(object))
        return carried;
    return ROUTE_ask_part_occ_stock(object);
}

// Searches depth first and tests a node before its children, so when a title occurs more than
// once, an ancestor wins over its descendants and an earlier branch over a later one. Case is
// ignored.
const ReuseNode* FindNodeNamed(const ReuseNode* node, const UString& name) {
    if (!node)
        return nullptr;
    if (node->GetName().CompareNoCase(name) == 0)
        return node;
    for (const ReuseNode* child : node->GetChildren()) {
        if (const ReuseNode* found = FindNodeNamed(child, name))
            return found;
    }
    return nullptr;
}

// Values without a case of their own, StockItem among them, fall back to plain stock.
StockKind KindOfItem(int itemKind) {
    switch (itemKind) {
    case PathStockBuilder::OverstockItem:
        return StockKind::Overstock;
    case PathStockBuilder::FillerItem:
        return StockKind::Filler;
    case PathStockBuilder::SpaceReservationItem:
        return StockKind::SpaceReservation;
    default:
        return StockKind::Stock;
    }
}

// The methods of the three-way "assignStock" choice (0 none, 1 default, 2 start object), in
// choice order.
constexpr int kThreeWayMethods[] = {PathStockBuilder::NoStock, PathStockBuilder::DefaultStock,
                                    PathStockBuilder::StartObjectStock};

// Tells the methods that take their section from typed dimensions. These need no stock data behind
// them, which is why SectionToLay lets them pass without any and LayStock lays them as space
// reservations.
bool IsSized(int method) {
    return method == PathStockBuilder::CircularSection || method == PathStockBuilder::RectangularSection ||
           method == PathStockBuilder::FlatOvalSection;
}

} // namespace

// Describes a bare cross section in the same terms as a typed one. Only the shape and sizes are
// read from the section, so the rotation is written as 0. Other shapes give an empty map, which
// callers take as no stock.
CharxMap CharacteristicsOfSection(const ROUTE_cross_section& section) {
    switch (section.GetShape()) {
    case ROUTE_cross_section::Shape::Circular:
        return CircularCharacteristics(section.GetDiameter());
    case ROUTE_cross_section::Shape::Rectangular:
        return SectionCharacteristics("RECTANGULAR", section.GetWidth(), section.GetHeight(), 0.0);
    case ROUTE_cross_section::Shape::FlatOval:
        return SectionCharacteristics("FLAT_OVAL", section.GetWidth(), section.GetHeight(), 0.0);
    default:
        return {};
    }
}

PathStockBuilder::PathStockBuilder(tag_t part)
    : m_part(part), m_method(stock().initialMethod), m_diameter(stock().circularDiameter) {
    // The expressions are named after the builder, so the builder needs its tag first.
    const tag_t self = OM::AdoptHostObject(this);
    // The expressions start from the shared initial values in stock(), which are passed on as
    // formulas.
    const host::StockState& s = stock();
    m_rectangularWidth = MakeExpression(part, self, "RectangularWidth", s.rectangularWidth);
    m_rectangularHeight = MakeExpression(part, self, "RectangularHeight", s.rectangularHeight);
    m_flatOvalWidth = MakeExpression(part, self, "FlatOvalWidth", s.flatOvalWidth);
    m_flatOvalHeight = MakeExpression(part, self, "FlatOvalHeight", s.flatOvalHeight);
    m_rectangularRotation = s.rectangularRotation;
    m_flatOvalRotation = s.flatOvalRotation;
    // Must follow the creation of the expressions and the setting of both rotations, because it
    // reads all six; only then do the applied values start out equal to the shown ones.
    Apply();
    stock().builders.push_back(self);
}

// Looks each expression up by tag instead of keeping a pointer, so one that has already been
// deleted is simply skipped.
PathStockBuilder::~PathStockBuilder() {
    for (tag_t expression : {m_rectangularWidth, m_rectangularHeight, m_flatOvalWidth, m_flatOvalHeight}) {
        if (OM::Object* e = OM::ObjectOfTag(expression))
            OM::DeleteObject(e);
    }
}

PathStockBuilder* CreatePathStockBuilder(tag_t part) { return new PathStockBuilder(part); }

// Takes a snapshot of the sizes and rotations for Section and GetChosenStockCharacteristics. If
// the applied width is 10 and its expression is then set to 20, both still work with 10 until the
// next Apply, while AskBoundValue already reports 20. The circular diameter has no such copy and
// takes effect at once.
void PathStockBuilder::Apply() {
    m_applied.rectangularWidth = ValueOf(m_rectangularWidth);
    m_applied.rectangularHeight = ValueOf(m_rectangularHeight);
    m_applied.flatOvalWidth = ValueOf(m_flatOvalWidth);
    m_applied.flatOvalHeight = ValueOf(m_flatOvalHeight);
    m_applied.rectangularRotation = m_rectangularRotation;
    m_applied.flatOvalRotation = m_flatOvalRotation;
}

// Only the first selected segment is asked, so a stock on a later one does not show up here.
tag_t PathStockBuilder::GetStockOnSelectedSegment() const {
    return m_selectedSegments.empty() ? NULL_TAG : FirstStockOnSegment(m_selectedSegments.front());
}

// Defaults are kept per item kind, so the answer changes with m_itemKind. A kind without an entry
// in the preferences gives an empty list.
std::vector<CharxMap> PathStockBuilder::GetDefaultStocks() const {
    auto found = stock().preferences.find(m_itemKind);
    return found == stock().preferences.end() ? std::vector<CharxMap>() : found->second.defaults;
}

tag_t PathStockBuilder::StockOfStartObject() const { return StockCarriedBy(m_startObject); }

// The one place where a method is turned into characteristics. An empty map means that the method
// yields no stock, and GetStatus, GetStockDisplayName and Section all rely on that.
CharxMap PathStockBuilder::GetChosenStockCharacteristics() const {
    const double t = Tolerance();
    switch (m_method) {
    case PreferredStock: {
        auto found = stock().preferences.find(m_itemKind);
        return found == stock().preferences.end() ? CharxMap() : found->second.preferred;
    }
    case StartObjectStock: {
        const tag_t carried = StockOfStartObject();
        // Stock data is preferred because it holds the full characteristics. A stock without it is
        // described by its cross section alone, and a start object that carries no stock ends in
        // an empty map.
        if (const tag_t data = GetStockData(carried))
            return AskObjectCharacteristics(data);
        const auto* laid = Geom::Find<ROUTE_stock>(carried);
        return laid ? CharacteristicsOfSection(laid->GetCrossSection()) : CharxMap();
    }
    case CircularSection:
        // A size must exceed the length tolerance to count. Zero, negative and tiny values give no
        // stock, and the rectangular and flat oval cases need both of their sizes to pass. Section
        // applies the same limits, so the two must be changed together.
        return m_diameter > t ? CircularCharacteristics(m_diameter) : CharxMap();
    case RectangularSection:
        if (m_applied.rectangularWidth > t && m_applied.rectangularHeight > t)
            return SectionCharacteristics("RECTANGULAR", m_applied.rectangularWidth,
                                          m_applied.rectangularHeight, m_applied.rectangularRotation);
        return {};
    case FlatOvalSection:
        if (m_applied.flatOvalWidth > t && m_applied.flatOvalHeight > t)
            return SectionCharacteristics("FLAT_OVAL", m_applied.flatOvalWidth, m_applied.flatOvalHeight,
                                          m_applied.flatOvalRotation);
        return {};
    case SpecifiedStock:
        return m_specified;
    case DefaultStock: {
        // Source parts replace the preferences completely. The first part with a default for the
        // current item kind decides, and if none has one the result is empty, without a fallback
        // to GetDefaultStocks.
        if (!m_sourceParts.empty()) {
            for (tag_t part : m_sourceParts)
                if (CharxMap found = GetPartDefaultStock(part); !found.empty())
                    return found;
            return {};
        }
        const std::vector<CharxMap> defaults = GetDefaultStocks();
        return defaults.empty() ? CharxMap() : defaults.front();
    }
    default:
        return {};
    }
}

// Typed sections are named by their sizes, for example a width of 40 and a height of 25 as "40 x
// 25" when NumberText prints them plainly. The other methods take the part name from the
// characteristics.
UString PathStockBuilder::GetStockDisplayName() const {
    const CharxMap chosen = GetChosenStockCharacteristics();
    if (chosen.empty())
        return {};
    // A missing title reads as 0.0 instead of failing.
    const auto real = [&](const char* title) {
        auto found = chosen.find(UString(title));
        return found == chosen.end() ? 0.0 : found->second.GetRealValue();
    };
    if (m_method == CircularSection)
        return UString(NumberText(real("DIAMETER")));
    if (m_method == RectangularSection || m_method == FlatOvalSection)
        return UString(NumberText(real("WIDTH")) + " x " + NumberText(real("HEIGHT")));
    return ReuseNode::GetPartName(chosen);
}

// Reports an error only for methods that have to find a stock and found none. A start object
// method without a start object is still waiting for input and gives 0, as do specified and typed
// stocks that are empty.
int PathStockBuilder::GetStatus() const {
    const bool looksForStock = m_method == PreferredStock || m_method == DefaultStock ||
                               (m_method == StartObjectStock && m_startObject != NULL_TAG);
    return looksForStock && GetChosenStockCharacteristics().empty() ? ROUTE_ERR_NO_STOCK_FOR_METHOD : 0;
}

// Looks for the library node that holds a row matching the characteristics. Without such a node
// both texts come back empty, so a name is never given without its title. Either output may be
// null.
void PathStockBuilder::AskTitleAndName(const CharxMap& charx, UString* title, UString* name) const {
    const ReuseNode* node =
        charx.empty() ? nullptr
                      : ReuseNode::FindNodeContainingRow(ReuseLibraryDatabase::Get()->GetMasterRoot(), charx);
    if (title)
        *title = node ? node->GetName() : UString();
    if (name)
        *name = node ? ReuseNode::GetPartName(charx) : UString();
}

// Goes the opposite way to AskTitleAndName, from title and name back to a library row. Both output
// pointers are written at once and must not be null; a count of 0 with a null array means that
// nothing matched.
void PathStockBuilder::AskLegacyCharx(const UString& title, const UString& name, int* count,
                                      PLIB_charx_s** charx) const {
    *count = 0;
    *charx = nullptr;
    if (title.empty() || name.empty())
        return;
    // Only the first node with this title is searched, not its children, and the first row whose
    // part name equals the given name is copied. The title ignores case, whereas the name is
    // compared with ==.
    const ReuseNode* node = FindNodeNamed(ReuseLibraryDatabase::Get()->GetMasterRoot(), title);
    for (int row = 0; node && row < node->GetNumRows(); ++row) {
        if (ReuseNode::GetPartName(node->GetRowData(row)) == name) {
            Routing_CopyUStringCharxMapToLegacy(node->GetRowData(row), count, charx, false);
            return;
        }
    }
}

// Gives one size for any shape: a 40 by 25 rectangle answers 40, a circle its diameter. The answer
// is 0.0 when the method yields no section.
double PathStockBuilder::GetStockDiameter() const {
    ROUTE_cross_section section;
    tag_t stockData = NULL_TAG;
    if (!Section(&section, &stockData))
        return 0.0;
    return section.IsCircular() ? section.GetDiameter() : std::max(section.GetWidth(), section.GetHeight());
}

// Use *section only when this returns true, because the typed methods fill it in before they check
// the sizes. *stockData stays NULL_TAG for typed sections.
bool PathStockBuilder::Section(ROUTE_cross_section* section, tag_t* stockData) const {
    *stockData = NULL_TAG;
    const double t = Tolerance();
    switch (m_method) {
    case NoStock:
        return false;
    case CircularSection:
        *section = ROUTE_cross_section::Circle(m_diameter);
        return m_diameter > t;
    case RectangularSection:
        *section = ROUTE_cross_section::Rectangle(m_applied.rectangularWidth, m_applied.rectangularHeight);
        return m_applied.rectangularWidth > t && m_applied.rectangularHeight > t;
    case FlatOvalSection:
        *section = ROUTE_cross_section::FlatOval(m_applied.flatOvalWidth, m_applied.flatOvalHeight);
        return m_applied.flatOvalWidth > t && m_applied.flatOvalHeight > t;
    default:
        break;
    }
    // A stock already laid on the start object hands over its own cross section, so the new stock
    // matches it even where no stock data exists. If the start object carries no laid stock, the
    // general path below decides.
    if (m_method == StartObjectStock) {
        if (const auto* laid = Geom::Find<ROUTE_stock>(StockOfStartObject())) {
            *section = laid->GetCrossSection();
            *stockData = GetStockData(laid->Tag());
            return true;
        }
    }
    const CharxMap chosen = GetChosenStockCharacteristics();
    const std::vector<const StockData*> agreeing =
        chosen.empty() ? std::vector<const StockData*>() : host::AgreeingStockData(chosen);
    // Several stock data objects may agree with the characteristics; the first one is taken.
    if (!agreeing.empty()) {
        *section = agreeing.front()->CrossSection();
        *stockData = agreeing.front()->Tag();
    }
    // The result says whether a stock was chosen, not whether its data was found. With
    // characteristics but no agreeing data, *section is left as the caller passed it and
    // *stockData is NULL_TAG, a case SectionToLay checks for.
    return !chosen.empty();
}

// Common gate for LayStock and RelayStock. An empty segment list or a method without a section
// returns false quietly, which is not an error.
bool PathStockBuilder::SectionToLay(const std::vector<tag_t>& segments, ROUTE_cross_section* section,
                                    tag_t* data) const {
    if (segments.empty() || !Section(section, data))
        return false;
    // Reached with no data when a preferred, default or specified stock has characteristics that
    // no stock data agrees with. Typed sections and start object stocks are exempt, since their
    // section does not depend on a part.
    if (*data == NULL_TAG && !IsSized(m_method) && m_method != StartObjectStock)
        ERROR_raise("route_stock", __LINE__, ROUTE_ERR_NO_STOCK_PART_FILE, "Cannot find part file of stock");
    return true;
}

tag_t PathStockBuilder::LayStock(const std::vector<tag_t>& segments) {
    ROUTE_cross_section section;
    tag_t data = NULL_TAG;
    if (!SectionToLay(segments, &section, &data))
        return NULL_TAG;
    // A typed section is laid as a space reservation whatever the item kind says: a circular
    // section with FillerItem selected still becomes SpaceReservation. AskStockKind follows the
    // same rule and must stay in step.
    const StockKind kind = IsSized(m_method) ? StockKind::SpaceReservation : KindOfItem(m_itemKind);
    const tag_t laid = host::CreateStock(m_part, segments, section, kind)->Tag();
    RecordLaidStock(laid, data);
    return laid;
}

// Puts new segments and a new section on an existing stock, which keeps its tag. The kind is not
// passed on, unlike in LayStock. When it returns false, the stock and its records have not been
// touched.
bool PathStockBuilder::RelayStock(tag_t laid, const std::vector<tag_t>& segments) {
    ROUTE_cross_section section;
    tag_t data = NULL_TAG;
    if (!SectionToLay(segments, &section, &data))
        return false;
    host::RelayStock(laid, segments, section);
    RecordLaidStock(laid, data);
    return true;
}

void PathStockBuilder::RecordLaidStock(tag_t laid, tag_t data) {
    // A stock laid again drops what its earlier stock gave it.
    host::RememberEntry(stock().stockDataOf, laid);
    // RememberEntry comes first so that it still sees the old entry. Erasing matters when a stock
    // is laid again without data, as it would otherwise keep pointing at its former stock part.
    if (data != NULL_TAG)
        stock().stockDataOf[laid] = data;
    else
        stock().stockDataOf.erase(laid);
    host::RememberEntry(stock().objectCharacteristics, laid);
    // Attributes belong to a specified stock only. They may still be held in the builder after the
    // method has changed, so the method is checked as well as the list.
    if (m_method == SpecifiedStock && !m_specifiedAttributes.empty())
        stock().objectCharacteristics[laid] = m_specifiedAttributes;
    else
        stock().objectCharacteristics.erase(laid);
}

// Committing with no segments selected, or with a method that gives no section, returns 0 and
// leaves *result as NULL_TAG. Callers that need to know whether something was laid must look at
// the tag and not only at the status.
int PathStockBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    // Turns an Error::Exception thrown while laying into a status code. Other exception types pass
    // through to the caller.
    try {
        const tag_t laid = LayStock(m_selectedSegments);
        if (result)
            *result = laid;
    } catch (const Error::Exception& failure) {
        return failure.Code();
    }
    return 0;
}

// Reads the current values, not the applied ones. A null value pointer is allowed and turns the
// call into a test of whether the name can be answered; a null name counts as an unknown one.
bool PathStockBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    const std::string n = name ? name : "";
    UI::FW::PropertyValue v;
    if (n == "assignStockMethod")
        v = m_method;
    else if (n == "assignStock") {
        // The choice is the position in the table, so DefaultStock reads as 1. A method outside
        // the table, such as CircularSection, has no position and the property is reported as
        // unavailable.
        const auto* found = std::find(std::begin(kThreeWayMethods), std::end(kThreeWayMethods), m_method);
        if (found == std::end(kThreeWayMethods))
            return false;
        v = static_cast<int>(found - std::begin(kThreeWayMethods));
    } else if (n == "diameterValue")
        v = m_diameter;
    else if (n == "rectangularWidth")
        v = ValueOf(m_rectangularWidth);
    else if (n == "rectangularHeight")
        v = ValueOf(m_rectangularHeight);
    else if (n == "flatOvalWidth")
        v = ValueOf(m_flatOvalWidth);
    else if (n == "flatOvalHeight")
        v = ValueOf(m_flatOvalHeight);
    else if (n == "rectangularRotation")
        v = m_rectangularRotation;
    else if (n == "flatOvalRotation")
        v = m_flatOvalRotation;
    else
        return false;
    if (value)
        *value = v;
    return true;
}

bool PathStockBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    const std::string n = name ? name : "";
    if (n == "assignStockMethod") {
        const int* method = std::get_if<int>(&value);
        // The method must arrive as an int within 0 and MethodCount - 1; anything else is refused
        // and the old method stays.
        if (!method || *method < 0 || *method >= MethodCount)
            return false;
        m_method = *method;
        return true;
    }
    if (n == "assignStock") {
        const int* choice = std::get_if<int>(&value);
        if (!choice || *choice < 0 || *choice >= static_cast<int>(std::size(kThreeWayMethods)))
            return false;
        // The reverse of the lookup in AskBoundValue: choice 2 selects StartObjectStock. The order
        // of the table is therefore part of the property's meaning.
        m_method = kThreeWayMethods[*choice];
        return true;
    }
    double number = 0.0;
    // An int is accepted for the number properties and widened to double, so 5 and 5.0 have the
    // same effect. Values of other types are refused.
    if (const double* d = std::get_if<double>(&value))
        number = *d;
    else if (const int* i = std::get_if<int>(&value))
        number = *i;
    else
        return false;
    if (n == "diameterValue")
        m_diameter = number;
    else if (n == "rectangularWidth")
        SetFormula(m_rectangularWidth, number);
    else if (n == "rectangularHeight")
        SetFormula(m_rectangularHeight, number);
    else if (n == "flatOvalWidth")
        SetFormula(m_flatOvalWidth, number);
    else if (n == "flatOvalHeight")
        SetFormula(m_flatOvalHeight, number);
    else if (n == "rectangularRotation")
        m_rectangularRotation = number;
    else if (n == "flatOvalRotation")
        m_flatOvalRotation = number;
    else
        return false;
    return true;
}

// --- "Routing.PathStockBuilder" -------------------------------------------------------------

namespace {
// Allows for a null builder because the argument list is built before the lambda gets to check the
// pointer.
JAM::Value BuilderValue(const PathStockBuilder* builder) {
    return JAM::TagValue{builder ? builder->Tag() : NULL_TAG};
}
} // namespace

// Changing the method also applies the pending sizes and rotations, so a switch to
// RectangularSection works with the values now in the expressions. A bad method or null builder
// returns 1 and changes nothing.
int PathStockBuilderInterface::SetAssignMethod(PathStockBuilder* builder, int method) {
    return Invoke("SetAssignMethod", {BuilderValue(builder), static_cast<long long>(method)}, [&] {
        if (!builder || method < 0 || method >= PathStockBuilder::MethodCount)
            return 1;
        builder->m_method = method;
        builder->Apply();
        return 0;
    });
}

int PathStockBuilderInterface::AskCircularDiameter(PathStockBuilder* builder, double* diameter) {
    return Invoke("AskCircularDiameter", {BuilderValue(builder)}, [&] {
        if (!builder || !diameter)
            return 1;
        *diameter = builder->m_diameter;
        Result(*diameter);
        return 0;
    });
}

int PathStockBuilderInterface::SetCircularDiameter(PathStockBuilder* builder, double diameter) {
    return Invoke("SetCircularDiameter", {BuilderValue(builder), diameter}, [&] {
        if (!builder)
            return 1;
        // Stored without a range check; a diameter at or below the tolerance is turned down later,
        // when the section is asked for.
        builder->m_diameter = diameter;
        return 0;
    });
}

int PathStockBuilderInterface::SetSpecifiedStockFromLists(PathStockBuilder* builder, CharacteristicList* item,
                                                          CharacteristicList* attributes) {
    return Invoke("SetSpecifiedStockFromLists",
                  {BuilderValue(builder), JAM::TagValue{item ? item->Tag() : NULL_TAG},
                   JAM::TagValue{attributes ? attributes->Tag() : NULL_TAG}},
                  [&] {
                      if (!builder)
                          return 1;
                      // Stores the lists but leaves the method alone. They have an effect only
                      // while the method is SpecifiedStock, which has to be set separately.
                      builder->m_specified = ReadCharacteristicList(item);
                      builder->m_specifiedAttributes = ReadCharacteristicList(attributes);
                      return 0;
                  });
}

int PathStockBuilderInterface::SetSpecifiedStockFromList(PathStockBuilder* builder,
                                                         CharacteristicList* item) {
    return Invoke("SetSpecifiedStockFromList",
                  {BuilderValue(builder), JAM::TagValue{item ? item->Tag() : NULL_TAG}}, [&] {
                      if (!builder)
                          return 1;
                      builder->m_specified = ReadCharacteristicList(item);
                      // Without this, attributes from an earlier call with two lists would be
                      // recorded on the next stock laid for a different item.
                      builder->m_specifiedAttributes.clear();
                      return 0;
                  });
}

int PathStockBuilderInterface::AskStockKind(PathStockBuilder* builder, int* kind) {
    return Invoke("AskStockKind", {BuilderValue(builder)}, [&] {
        if (!builder || !kind)
            return 1;
        *kind = IsSized(builder->m_method) ? PathStockBuilder::SpaceReservationItem : builder->m_itemKind;
        Result(static_cast<long long>(*kind));
        return 0;
    });
}

int PathStockBuilderInterface::SetItemKind(PathStockBuilder* builder, int kind) {
    return Invoke("SetItemKind", {BuilderValue(builder), static_cast<long long>(kind)}, [&] {
        // The range check relies on the item kinds being numbered in one run from StockItem to
        // SpaceReservationItem; a new kind has to fall inside it to be accepted.
        if (!builder || kind < PathStockBuilder::StockItem || kind > PathStockBuilder::SpaceReservationItem)
            return 1;
        builder->m_itemKind = kind;
        return 0;
    });
}

int PathStockBuilderInterface::SetStartObject(PathStockBuilder* builder, tag_t object) {
    return Invoke("SetStartObject", {BuilderValue(builder), JAM::TagValue{object}}, [&] {
        if (!builder)
            return 1;
        builder->m_startObject = object;
        return 0;
    });
}

// The method is switched along with the characteristics, and both are set before the values are
// shown.
void PathStockBuilder::LoadSpecified(const CharxMap& charx) {
    m_specified = charx;
    m_method = SpecifiedStock;
    ShowBoundValues();
}

// Goes from the component to its part and then to the default for the current item kind. A tag
// that is no part occurrence, a part without defaults and a kind without an entry all give an
// empty map.
CharxMap PathStockBuilder::GetPartDefaultStock(tag_t component) const {
    const auto* occ = Geom::Find<Assy::PartOccurrence>(component);
    if (!occ)
        return {};
    auto part = stock().partDefaults.find(occ->ComponentPart());
    if (part == stock().partDefaults.end())
        return {};
    auto kind = part->second.find(m_itemKind);
    return kind == part->second.end() ? CharxMap() : kind->second;
}

// Counts for the current item kind, so the number can change with SetItemKind. A part listed twice
// counts twice.
int PathStockBuilder::GetNumPartsWithDefaultStock() const {
    return static_cast<int>(std::count_if(m_sourceParts.begin(), m_sourceParts.end(),
                                          [this](tag_t part) { return !GetPartDefaultStock(part).empty(); }));
}

int PathStockBuilderInterface::SetSourceParts(PathStockBuilder* builder, int count, const tag_t* parts) {
    // Copied up front because both the argument list and the lambda need it. A null array or a
    // count of 0 or less gives an empty list, which sends DefaultStock back to the preferences.
    const std::vector<tag_t> list =
        parts && count > 0 ? std::vector<tag_t>(parts, parts + count) : std::vector<tag_t>{};
    return Invoke("SetSourceParts", {BuilderValue(builder), list}, [&] {
        if (!builder)
            return 1;
        builder->m_sourceParts = list;
        return 0;
    });
}

void PathStockBuilder::LoadStock(tag_t object) {
    const tag_t carried = StockCarriedBy(object);
    const auto* laid = Geom::Find<ROUTE_stock>(carried);
    // An object that carries no laid stock leaves the builder as it was, including the earlier
    // selected stock.
    if (!laid)
        return;
    m_selectedStock = carried;
    // A stock with stock data is loaded as a specified stock: the item comes from the data and the
    // attributes from the laid stock itself. One without data is loaded by its shape and sizes
    // instead.
    if (const tag_t data = GetStockData(carried)) {
        m_method = PathStockBuilder::SpecifiedStock;
        m_specified = AskObjectCharacteristics(data);
        m_specifiedAttributes = AskObjectCharacteristics(carried);
        return;
    }
    const ROUTE_cross_section& section = laid->GetCrossSection();
    switch (section.GetShape()) {
    case ROUTE_cross_section::Shape::Circular:
        m_method = PathStockBuilder::CircularSection;
        m_diameter = section.GetDiameter();
        break;
    case ROUTE_cross_section::Shape::Rectangular:
        m_method = PathStockBuilder::RectangularSection;
        SetFormula(m_rectangularWidth, section.GetWidth());
        SetFormula(m_rectangularHeight, section.GetHeight());
        break;
    case ROUTE_cross_section::Shape::FlatOval:
        m_method = PathStockBuilder::FlatOvalSection;
        SetFormula(m_flatOvalWidth, section.GetWidth());
        SetFormula(m_flatOvalHeight, section.GetHeight());
        break;
    default:
        break;
    }
}

int PathStockBuilderInterface::RefreshStock(PathStockBuilder* builder) {
    return Invoke("RefreshStock", {BuilderValue(builder)}, [&] {
        if (!builder)
            return 1;
        // Tags can outlive their objects, so tags that no longer resolve are cleared before the
        // values are shown again.
        if (!OM::ObjectOfTag(builder->m_startObject))
            builder->m_startObject = NULL_TAG;
        if (!OM::ObjectOfTag(builder->m_selectedStock))
            builder->m_selectedStock = NULL_TAG;
        builder->ShowBoundValues();
        return 0;
    });
}

int PathStockBuilderInterface::LoadStockFromObject(PathStockBuilder* builder, tag_t object) {
    return Invoke("LoadStockFromObject", {BuilderValue(builder), JAM::TagValue{object}}, [&] {
        if (!builder)
            return 1;
        builder->LoadStock(object);
        return 0;
    });
}

int PathStockBuilderInterface::SetSelectedObjects(PathStockBuilder* builder,
                                                  const std::vector<tag_t>& objects) {
    return Invoke("SetSelectedObjects", {BuilderValue(builder), objects}, [&] {
        if (!builder)
            return 1;
        builder->SelectObjects(objects);
        return 0;
    });
}

// Replaces the earlier selection instead of adding to it. Segments are collected in the given
// order for DoCommit, while other objects only serve to find a selected stock.
void PathStockBuilder::SelectObjects(const std::vector<tag_t>& objects) {
    m_selectedStock = NULL_TAG;
    m_selectedSegments.clear();
    for (tag_t object : objects) {
        if (ROUTE_is_segment(object)) {
            m_selectedSegments.push_back(object);
            continue;
        }
        const tag_t carried = Geom::Find<ROUTE_stock>(object) ? object : ROUTE_ask_object_stock(object);
        // The first stock found is kept and later ones are ignored. Segments never get here, so a
        // stock that lies on a selected segment does not become the selected stock by this route.
        if (carried != NULL_TAG && m_selectedStock == NULL_TAG)
            m_selectedStock = carried;
    }
}

namespace {
// The constructor of this static object registers the interface name with a function that creates
// it, before any lookup by that name is made at run time.
JAM::InterfaceRegistration pathStockBuilderInterface("Routing.PathStockBuilder",
                                                     [] { return new PathStockBuilderInterface(); });
} // namespace

} // namespace Velt::Routing

int JA_ROUTE_LPBSTK_set_StartObject(tag_t stockBuilder, tag_t object) {
    if (auto s = Velt::host::ScriptedStatus("JA_ROUTE_LPBSTK_set_StartObject"))
        return *s;
    // The cast yields null both for a tag without an object and for an object of another type, and
    // either case returns BadObjectCode before the interface is asked for.
    auto* builder = dynamic_cast<Velt::Routing::PathStockBuilder*>(Velt::OM::ObjectOfTag(stockBuilder));
    if (!builder)
        return Velt::Geom::BadObjectCode;
    return Velt::JAM::GetUnjournalledInterface<Velt::Routing::PathStockBuilderInterface>(
               "Routing.PathStockBuilder")
        ->SetStartObject(builder, object);
}
