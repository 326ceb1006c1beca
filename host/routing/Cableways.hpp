// Electrical cableways: the harness data the host keeps for each segment (the bundles that run
// through it; the cable trays, rectangular space reservations and cable devices over it; its fill
// percentages and whether new cables may still pass), the layout views of cableways (the
// cross-section view in which the cables of a segment are laid out), and the builders of the
// cableway commands, made by the route manager.
//
// Layout views are model objects of the tag table, made by the journalled
// "Routing.Electrical.CablewaysLayoutViewCollection" and moved by
// "Routing.Electrical.CablewaysLayoutView"; their creation and every change are recorded for undo.
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "geom/Math.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "om/OM.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/Widget.hpp"

namespace Velt::Routing {
class RouteObjectCollectorBuilder;
}

namespace Velt::Routing::Electrical {

// The number of harnesses (bundles) that run through the segment (an occurrence: its
// prototype's); 0 for a segment without harness data and for any other tag.
int GetNumberOfBundlesOnSegment(tag_t segment);
// Whether a cable tray or a rectangular space reservation lies over the segment.
bool IsCabletrayOrRectSROverSegment(tag_t segment);
// Whether a cable device lies over the segment.
bool IsCableDeviceOverSegment(tag_t segment);
// Whether a cableway layout lies over the segment: it has at least one layout view.
bool IsCableLayoutOverThisSegment(tag_t segment);
// Whether the layout view still lays out its segment: false for a view whose segment is gone or
// that the host marked invalid, and for any other tag.
bool IsCablewaysLayoutValid(tag_t view);

// The layout view of the cables through one segment: an orientation (a matrix whose rows are the
// view's axes) at an origin. A new view stands at the model origin with the model's axes and is
// "at the origin" until a move takes it elsewhere. The host takes a view up before a command
// shows its placement and releases it when the command ends; it counts how many hold it.
class CablewaysLayoutView : public OM::TaggedObject {
public:
    CablewaysLayoutView(tag_t part, tag_t segment) : m_part(part), m_segment(segment) {}
    tag_t Part() const { return m_part; }
    tag_t Segment() const { return m_segment; }
    const Math::Matrix3& Matrix() const { return m_matrix; }
    const Math::Point3& Origin() const { return m_origin; }
    // The at-origin state, as SetIsViewAtTheOrigin last set it (true for a new view).
    bool GetIsViewAtTheOrigin() const { return m_atOrigin; }
    // Recorded for undo.
    void SetIsViewAtTheOrigin(bool atOrigin);
    // Whether the view's origin is the model origin (within the length tolerance).
    bool IsOriginAtModelOrigin() const;
    bool IsValid() const { return m_valid; }
    // How many take-ups are not yet released.
    int TakenUp() const { return m_takenUp; }

private:
    friend class CablewaysLayoutViewInterface;
    friend struct CablewaysLayoutViewAccess;
    tag_t m_part;
    tag_t m_segment;
    Math::Matrix3 m_matrix = Math::Matrix3::Identity();
    Math::Point3 m_origin{};
    bool m_atOrigin = true;
    bool m_valid = true;
    int m_takenUp = 0;
};

// The host's own edits of a view, for the test-control API.
struct CablewaysLayoutViewAccess {
    // Places a view made outside the collection (not recorded).
    static void Place(CablewaysLayoutView& view, const Math::Matrix3& matrix, const Math::Point3& origin);
    // The view no longer lays out its segment (recorded for undo).
    static void Invalidate(CablewaysLayoutView& view);
};

// "Routing.Electrical.CablewaysLayoutViewCollection".
class CablewaysLayoutViewCollectionInterface : public JAM::JournalledInterface {
public:
    CablewaysLayoutViewCollectionInterface()
        : JAM::JournalledInterface("Routing.Electrical.CablewaysLayoutViewCollection") {}
    // A new layout view of the part for the segment (after the views it has), into *view; null
    // (answering Geom::BadObjectCode) for a tag that is no segment of the part. A null output
    // answers 1.
    int CreateLayoutView(tag_t part, tag_t segment, tag_t* view);
};

// "Routing.Electrical.CablewaysLayoutView": each takes the view first and answers 0, or
// Geom::BadObjectCode for a tag that names no layout view (nothing changed).
class CablewaysLayoutViewInterface : public JAM::JournalledInterface {
public:
    CablewaysLayoutViewInterface() : JAM::JournalledInterface("Routing.Electrical.CablewaysLayoutView") {}
    // The view takes the orientation (its axes in the matrix's rows) and origin (recorded for
    // undo). ROUTE_ERR_INVALID_LAYOUT_VIEW
    // for an invalid view, a matrix whose rows are not orthonormal or a null input (unchanged).
    int SetOrientation(tag_t view, const Math::Matrix3* matrix, const Math::Point3* origin);
    // The view's orientation and origin into the outputs (either may be null). The orientation
    // comes as the host's geometry answers a frame: the view's axes in the matrix's columns (the
    // transpose of what SetOrientation takes).
    int GetOrientation(tag_t view, Math::Matrix3* matrix, Math::Point3* origin);
    // A command takes the view up, or releases it; releasing a view nobody holds changes nothing.
    int TakeUp(tag_t view);
    int Release(tag_t view);
};

// Cableways Properties: sets the greatest fill percentage and whether new cables may pass for the
// segments of its selection (a collector builder, which the block "m_routeObjectCollector" is
// built from). Its values are bound to the blocks "m_fillPercentage" (real, the value of its
// fill-percentage expression) and "m_allowNewCables" (logical). A commit gives every segment
// of the selection (an occurrence: its prototype) the expression's value as its specified fill
// percentage and the flag, recorded for undo; with no segment it changes nothing.
class CablewaysBuilder : public JAX_BUILDER, public UI::FW::ISubBuilders, public UI::FW::IBoundValues {
public:
    CablewaysBuilder(tag_t part, const std::vector<tag_t>& objects);
    ~CablewaysBuilder() override;
    const char* BuilderClassName() const override { return "CablewaysBuilder"; }
    tag_t GetPart() const { return m_part; }
    RouteObjectCollectorBuilder* GetSegmentSelection() const;
    // The expression object of the fill percentage (an expression of the part, "100" at first);
    // rewritten with EXP_edit_exp.
    tag_t GetFillPercentage() const;
    void SetAllowNewCables(bool allow);
    bool GetAllowNewCables() const { return m_allowNewCables; }

    JAX_BUILDER* AskSubBuilder(const char* attribute) override;
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

protected:
    int DoCommit(tag_t* result) override;

private:
    tag_t m_part;
    tag_t m_selection = NULL_TAG;
    tag_t m_fillPercentage = NULL_TAG;
    bool m_allowNewCables = true;
};

// View Cableways Layout: serves the dialog's block tree and diagnostics; what the dialog changes
// goes to the layout views directly. A commit changes nothing.
class CablewaysLayoutBuilder : public JAX_BUILDER {
public:
    explicit CablewaysLayoutBuilder(tag_t part) : m_part(part) {}
    const char* BuilderClassName() const override { return "CablewaysLayoutBuilder"; }
    tag_t GetPart() const { return m_part; }

private:
    tag_t m_part;
};

// The connector proxy of one object: a point and a direction. The blocks "m_point" and "m_vector"
// of the dialog built from it are bound to it ("point", "vector"); a commit reads their point and
// vector and gives the object its proxy (recorded for undo). ROUTE_ERR_PROXY_INCOMPLETE, changing
// nothing, while either block holds nothing.
class AssignProxyBuilder : public JAX_BUILDER, public UI::FW::IBoundValues {
public:
    AssignProxyBuilder(tag_t part, tag_t object) : m_part(part), m_object(object) {}
    const char* BuilderClassName() const override { return "AssignProxyBuilder"; }
    tag_t GetPart() const { return m_part; }
    tag_t GetObject() const { return m_object; }
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;
    int Validate() const override;

protected:
    int DoCommit(tag_t* result) override;

private:
    tag_t m_part;
    tag_t m_object;
};

// The connector proxy an object was given: its point and unit direction.
struct ConnectorProxy {
    Math::Point3 point;
    Math::Vector3 direction;
};
// The proxy of the object; false when it has none.
bool AskConnectorProxy(tag_t object, ConnectorProxy* proxy);

} // namespace Velt::Routing::Electrical

extern "C" {
// The host's follow-up after design-rule checks for concurrent users of the part, of the kind
// given (the routing commands pass their own); recorded.
void UI_ROUTE_check_concurrent(int kind);
}
