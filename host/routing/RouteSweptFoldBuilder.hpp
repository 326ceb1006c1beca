// Folds of swept stock: the fold objects that refer to their fold segments, the swept-fold
// builder that inserts a fold into a stock or edits one, its journalled interface
// "Routing.RouteSweptFoldBuilder", the check of a stock for fold placement and the orientation
// of a stock's cross section at a place on one of its segments.
//
// The builder is made by the route manager (CreateRouteSweptFoldBuilder) and committed through
// "Builder". The dialog's child blocks are built from it (UI::FW::ISubBuilders): "m_foldLocation"
// from its on-path dimension builder, which measures along the fold path (the stock's spine,
// AskFoldPath), every other block from the builder itself. Its stock selection (SELECT_OBJECT) is
// bound to the selection block "m_stockSelection"; its values (UI::FW::IBoundValues) are
// "foldRotationAngle", "bendAngle", "foldStartRotationAngle" (degrees), "bendRadius",
// "lengthAdjustment", and the arrows' "reverseFoldRotationAngle" (rotation reversed),
// "reverseBendAngle" (bend reversed) and "reverseFixedSegment" (the side after the fold stays).
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "geom/Math.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "routing/OverstockBuilder.hpp"
#include "routing/Route.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/SelectObject.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/Widget.hpp"

namespace Velt::Routing {

// The exported host class identifier of fold objects (OM_ask_referencing_top_objects).
extern int RouteFoldObjectClassId;

// A fold of a swept stock, referring to its fold segment. Its rotation is that of the fold line
// from the stock's width in degrees, stored as 90 minus the rotation angle shown (negative while
// the rotation is reversed); its bend angle and start rotation in degrees; its bend radius; the
// fold frame (rows: along the stock, across it, its up direction) and origin.
class RouteFoldObject : public ReferencingObject {
public:
    struct Values {
        double rotation = 0.0;
        double bendAngle = 90.0;
        double startRotation = 0.0;
        double radius = 0.0;
        Math::Matrix3 orientation;
        Math::Point3 origin;
    };
    RouteFoldObject(tag_t segment, const Values& values);
    tag_t GetFoldSegment() const { return Referenced().empty() ? NULL_TAG : Referenced().front(); }
    const Values& GetValues() const { return m_values; }
    // Recorded for undo.
    void SetValues(const Values& values);

private:
    Values m_values;
};

// A new fold of the values on the segment, which becomes a fold segment (recorded for undo, as
// is the fold object). Raises, making nothing, for a tag that is no segment.
RouteFoldObject* CreateFold(tag_t segment, const RouteFoldObject::Values& values);

// Whether a fold may be placed on the stock: a stock of kind Stock (no overstock, filler or space
// reservation, no stock transition) with a rectangular cross section, laid along segments that
// form one path. Otherwise false with the reason in *message (when given).
bool IsStockValidForFoldPlacement(tag_t stock, UString* message);

// What the location query answers: the segment at the fold location, the segment met there when
// the location is at an end of it (null otherwise), and the location's percentage along the first
// segment in its own direction.
struct FoldLocation {
    tag_t segment = NULL_TAG;
    tag_t second = NULL_TAG;
    double percentage = 0.0;
};

class RouteSweptFoldBuilder : public JAX_BUILDER,
                              public UI::FW::ISubBuilders,
                              public UI::FW::ISelectionBinding,
                              public UI::FW::IBoundValues {
public:
    // A builder of the part that inserts a fold (edited null, or an object that is no fold
    // segment with a fold) or edits the fold of the fold segment, whose values, frame and stock it
    // then holds.
    RouteSweptFoldBuilder(tag_t part, tag_t edited);
    ~RouteSweptFoldBuilder() override;
    const char* BuilderClassName() const override { return "RouteSweptFoldBuilder"; }

    SELECT_OBJECT* GetStockSelection();
    tag_t GetStock() const;
    // The fold segment being edited; null while inserting.
    tag_t GetEditFoldSeg() const;
    OnPathDimBuilder* GetFoldLocation() const;

    // The stock the fold goes into (null clears it; the fold path goes with the stock); a bend
    // radius below the stock's thickness becomes the thickness (shown by the bound blocks). False
    // for a tag that names neither nothing nor a stock.
    bool SetStock(tag_t stock);
    // The path the fold location measures along: the stock's spine, made on the first ask (and
    // given to the location), null without a stock or when its segments form no single path.
    tag_t AskFoldPath();

    // Where the location lies on the fold path (see FoldLocation): at the fold location's value
    // while it measures along the fold path, else where the fold origin projects onto it; all
    // null without a fold path.
    FoldLocation AskLocation() const;
    // The length the fold takes from the stock (the neutral bend line's length across the fold,
    // at the middle of the thickness): (radius + thickness / 2) x bend (radians) / sin(rotation).
    // 0 without a stock or for a rotation of 0 or less.
    double ComputeLengthAdjustment(tag_t stock, double bendAngle, double radius, double rotationAngle) const;
    void SetFoldOrientation(const Math::Matrix3& orientation) { m_values.orientation = orientation; }
    const Math::Matrix3& GetFoldOrientation() const { return m_values.orientation; }
    void SetFoldOrigin(const Math::Point3& origin) { m_values.origin = origin; }
    const Math::Point3& GetFoldOrigin() const { return m_values.origin; }
    bool IsBendReversed() const { return m_bendReversed; }
    bool IsRotationReversed() const { return m_rotationReversed; }
    bool IsFixedSegmentReversed() const { return m_fixedReversed; }
    double GetRotationAngle() const { return m_rotationAngle; }
    double GetBendAngle() const { return m_values.bendAngle; }
    double GetStartRotation() const { return m_values.startRotation; }
    double GetBendRadius() const { return m_values.radius; }
    double GetLengthAdjustment() const { return m_lengthAdjustment; }
    // The size the handles are drawn at: the stock's width (10 without a rectangular stock).
    double GetDisplayValue() const;

    // 0 while a fold can be made: a stock valid for fold placement (or, editing, the fold segment
    // carrying a stock), a rotation angle in (0, 90], a bend angle in (0, 180], a radius of at
    // least the thickness and, inserting, a location on a segment that is no fold segment.
    // ROUTE_ERR_FOLD_NOT_DEFINED otherwise.
    int Validate() const override;
    // The preview of the fold: one body, of the stock's section, on the segment at the location;
    // none (count 0, null) while Validate refuses.
    void Preview(int* count, tag_t** bodies) const;

    JAX_BUILDER* AskSubBuilder(const char* attribute) override;
    void BindSelection(UICOMP_selection* block) override;
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

protected:
    // Inserting: a new fold of the values and frame on the segment at the location, which becomes
    // a fold segment. Editing: the fold takes the values and frame. Refused, changing nothing, when
    // Validate refuses. The fold object is the result.
    int DoCommit(tag_t* result) override;

private:
    void DropPath();
    tag_t EditedFold() const;

    tag_t m_part;
    tag_t m_editSegment = NULL_TAG;
    SELECT_OBJECT m_stockSelection;
    tag_t m_stock = NULL_TAG;
    tag_t m_location = NULL_TAG;
    tag_t m_path = NULL_TAG;
    RouteFoldObject::Values m_values;
    double m_rotationAngle = 90.0;
    double m_lengthAdjustment = 0.0;
    bool m_bendReversed = false;
    bool m_rotationReversed = false;
    bool m_fixedReversed = false;
};

// "Routing.RouteSweptFoldBuilder".
class RouteSweptFoldBuilderInterface : public JAM::JournalledInterface {
public:
    RouteSweptFoldBuilderInterface() : JAM::JournalledInterface("Routing.RouteSweptFoldBuilder") {}
    // RouteSweptFoldBuilder::SetStock; a null builder or a tag of no stock answers 1.
    int SetStock(RouteSweptFoldBuilder* builder, tag_t stock);
    // RouteSweptFoldBuilder::AskFoldPath into *path; a null builder or output answers 1.
    int AskFoldPath(RouteSweptFoldBuilder* builder, tag_t* path);
};

} // namespace Velt::Routing

extern "C" {
// The frame of the stock's cross section on one of the count segments (the stock's, in path
// order) at the parameter (the share of its length, 0 to 1, from its start): rows along the path
// the segments run (the direction they are listed in), across the section (its width) and up (its
// height, the host's up vector of a port laid along the path); and the point there. Answers 0, or
// Geom::BadObjectCode (outputs unchanged) when the segment is not among them or names no segment,
// or an output is null.
int ROUTE_FindXformOrientationOnSegment(int count, const tag_t* segments, tag_t segment, double parameter,
                                        Velt::Math::Matrix3* orientation, Velt::Math::Point3* origin);
}
