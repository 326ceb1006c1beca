// The swept-twist builder: twists along the spine of a stock (the path its segments form), each at
// a place along the spine with an angle the stock's section turns by there. Made by the route
// manager (CreateRouteSweptTwistBuilder) for the work part and a stock (or none), committed through
// "Builder" (the dialog's framework apply): the stock's twists become the builder's twist points.
//
// Its stock (GetStock, SELECT_OBJECT) binds to the selection block "m_stock"; the stock the
// builder works on is the one it last took up ("Routing.RouteSweptTwistBuilder" TakeUpStock), whose
// segments make the spine (GetSpine, a Routing::PathObject). Its twist points are
// Routing::TwistPointBuilder objects, each an on-path dimension builder along the spine with its
// angle as an expression of the part (the builder of an on-path angular block); they are made in it
// through its journalled interface (CreateTwistPoint), belong to it and go when it goes. The
// twist-point list (GetTwistPointList) holds those made and not removed, in the order made; a list
// block binds to it under "twistPointList" (its value: the number of points).
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "routing/OverstockBuilder.hpp"
#include "ui/blocks/OnPathAngular.hpp"
#include "ui/blocks/SelectObject.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/Widget.hpp"

#include <vector>

namespace Velt::Routing {

// A twist point: a length along the spine and its angle (degrees), an expression of the part made
// with it and deleted with it.
class TwistPointBuilder : public OnPathDimBuilder, public OnPathDimWithValueBuilder {
public:
    TwistPointBuilder(tag_t part, tag_t spine, double angle);
    ~TwistPointBuilder() override;
    const char* BuilderClassName() const override { return "TwistPointBuilder"; }
    tag_t GetValue() const override { return m_angle; }
    // The angle's value (0 once its expression is gone).
    double AskAngle() const;

private:
    tag_t m_angle = NULL_TAG;
};

class RouteSweptTwistBuilder;

// The twist points of a swept-twist builder.
class TwistPointList : public UI::FW::IBoundValues {
public:
    int GetNumberOfPoints() const;
    // The live twist points in the order made.
    std::vector<TwistPointBuilder*> Points() const;
    // "twistPointList": the number of points; the list writes nothing back.
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;
    // A row the bound list makes shows a new twist point of the builder (made as CreateTwistPoint
    // makes one); one no row took leaves the list again.
    OM::Object* MakeListElement(const char* name) override;
    void ReleaseListElement(const char* name, OM::Object* element) override;

private:
    friend class RouteSweptTwistBuilder;
    RouteSweptTwistBuilder* m_builder = nullptr;
    std::vector<tag_t> m_points;
};

class RouteSweptTwistBuilder : public JAX_BUILDER, public UI::FW::ISelectionBinding {
public:
    // One twist of a stock: its place along the spine in percent of the spine's length (0 at the
    // spine's start) and its angle in degrees.
    struct Twist {
        double location = 0.0;
        double angle = 0.0;
        bool operator==(const Twist&) const = default;
    };

    // A builder of the part; a stock given is its stock, taken up at once.
    RouteSweptTwistBuilder(tag_t part, tag_t stock);
    ~RouteSweptTwistBuilder() override;
    const char* BuilderClassName() const override { return "RouteSweptTwistBuilder"; }
    tag_t Part() const { return m_part; }

    SELECT_OBJECT* GetStock() { return &m_stockSelection; }
    // The stock taken up (null when none is).
    tag_t GetTakenStock() const;
    TwistPointList* GetTwistPointList() { return &m_list; }
    // The spine of the stock taken up; null while none is (or the stock lies on no segment).
    tag_t GetSpine() const;
    // The angle a new twist point starts at; the dialog's display value.
    void SetInitialValue(double angle) { m_initialValue = angle; }
    double GetInitialValue() const { return m_initialValue; }
    double GetDisplayValue() const { return m_initialValue; }
    // Whether the twist points are known to be in spine order: the preview and the commit put
    // them in spine order only when told they are not.
    void SetIsSorted(bool sorted) { m_sorted = sorted; }
    bool GetIsSorted() const { return m_sorted; }
    // Whether nothing was edited since the stock was taken up: a commit then leaves the stock's
    // twists as they are.
    void SetNullEdit(bool nullEdit) { m_nullEdit = nullEdit; }
    bool GetNullEdit() const { return m_nullEdit; }

    // The number of different places (within 1e-10 of the spine's length) the twist points stand at.
    int CountDistinctLocations() const;
    // The twist points of the list as twists, in the list's order.
    std::vector<Twist> AskListedTwists() const;
    // The listed twists, sorted along the spine unless the list is known to be in spine order.
    std::vector<Twist> OrderedTwists() const;

    // 0 when a commit can be made: a stock of rectangular section is taken up
    // (ROUTE_ERR_TWIST_NO_STOCK, ROUTE_ERR_TWIST_NOT_RECTANGULAR), every twist point lies on its
    // spine (ROUTE_ERR_TWIST_OFF_SPINE) and no two at one place (ROUTE_ERR_TWIST_NOT_UNIQUE).
    int Validate() const override;
    // One preview body along each spine segment, its section turned by the stock's rotation and the
    // twist at the segment's middle (interpolated between the twist points, the ends' twist held
    // beyond them); none (0, null) without a spine.
    void Preview(int* count, tag_t** bodies) const;

    void BindSelection(UICOMP_selection* block) override;

    // --- Operations of "Routing.RouteSweptTwistBuilder" ----------------------------------------
    // A new twist point along the spine (at its start, angle the initial value) in the list; its
    // tag into *point (a null output answers 1, nothing made).
    int CreateTwistPoint(tag_t* point);
    // The stock that the stock selection holds (a stock, or the stock of a segment or body) is
    // taken up: the spine is made of its segments and the null-edit state set. The twist points
    // made stay, measured along the new spine. Nothing selected: no stock, no spine.
    int TakeUpStock();
    // The twists the stock taken up has in the model: their number, locations (percent) and angles
    // (degrees) as SM_alloc'ed arrays the caller frees (null when none).
    int AskStockTwists(int* count, double** locations, double** angles);
    // The twist point leaves the list; 1 for a point not in the list. The block showing it goes
    // with its row, so the point itself goes at the builder's next operation of this interface
    // (or with the builder).
    int RemoveTwistPoint(tag_t point);

protected:
    // Refused as Validate refuses, with nothing changed. A null edit changes nothing; otherwise the
    // stock's twists become the listed points' (sorted along the spine), undone like any edit.
    // Answers the stock.
    int DoCommit(tag_t* result) override;

private:
    friend class TwistPointList;
    void MakeSpine(tag_t stock);
    // Deletes the twist points removed from the list.
    void DeleteRemovedPoints();

    tag_t m_part;
    SELECT_OBJECT m_stockSelection;
    tag_t m_stock = NULL_TAG;
    tag_t m_spine = NULL_TAG;
    TwistPointList m_list;
    std::vector<tag_t> m_made;
    std::vector<tag_t> m_removed;
    double m_initialValue = 0.0;
    bool m_sorted = true;
    bool m_nullEdit = true;
};

// "Routing.RouteSweptTwistBuilder"; a null builder answers 1.
class RouteSweptTwistBuilderInterface : public JAM::JournalledInterface {
public:
    RouteSweptTwistBuilderInterface() : JAM::JournalledInterface("Routing.RouteSweptTwistBuilder") {}
    int CreateTwistPoint(RouteSweptTwistBuilder* builder, tag_t* point);
    int TakeUpStock(RouteSweptTwistBuilder* builder);
    int AskStockTwists(RouteSweptTwistBuilder* builder, int* count, double** locations, double** angles);
    int RemoveTwistPoint(RouteSweptTwistBuilder* builder, tag_t point);
};

// The twists of a stock in the model, in spine order (none when it has none).
std::vector<RouteSweptTwistBuilder::Twist> StockTwists(tag_t stock);

} // namespace Velt::Routing
