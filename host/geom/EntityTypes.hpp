// The host's entity types, subtypes and details: what RM_ask_entity_type and
// RM_ask_entity_type_and_subtype answer for an object, and what selection filters name. Every
// family's objects and the library's commands read them from here.
#pragma once

namespace Velt::EntityType {
inline constexpr int Part = 1;
inline constexpr int Point = 2;
inline constexpr int Line = 3;
inline constexpr int Arc = 5;
// Conic curves other than arcs (ellipses and the like).
inline constexpr int Conic = 6;
inline constexpr int Spline = 9;
// Offered by the linear dimension's pick filter beside points and curves; it stands at no point
// of its own, so a pick of it measures to the cursor.
inline constexpr int CursorMeasured = 15;
inline constexpr int Component = 63; // a part occurrence
// A named subset of a part's objects that a component shows.
inline constexpr int ReferenceSet = 64;
inline constexpr int Instance = 68;
inline constexpr int Solid = 70; // bodies, faces and edges, told apart by their subtype
// Taken by the routing-object pick filter as it is, never replaced or expanded.
inline constexpr int RoutingPassThrough = 149;
inline constexpr int FittingOverstock = 172;
inline constexpr int Direction = 197;
inline constexpr int Xform = 198;
// A set of components the measure dialog makes of the components picked for a set.
inline constexpr int ComponentSet = 204;
inline constexpr int FacetBody = 205;
inline constexpr int ControlPoint = 220; // a route control point
inline constexpr int Port = 221;
inline constexpr int Corner = 222;
inline constexpr int Stock = 224;
inline constexpr int Run = 225;
// A default elbow placed at a control point.
inline constexpr int Elbow = 229;
} // namespace Velt::EntityType

namespace Velt::EntitySubtype {
// Of EntityType::Solid.
inline constexpr int Body = 0;
inline constexpr int Face = 2;
inline constexpr int Edge = 3;
inline constexpr int StockBody = 71; // a body that stock sweeps
// An edge that a selection takes as a curve of its own (a section outline drawn on a body).
inline constexpr int CurveEdge = 73;
// Of EntityType::Component: a component that shows a part (every part occurrence).
inline constexpr int PartComponent = 1;
// Of EntityType::Corner: the kinds of corner (routing/Corners.hpp).
inline constexpr int BendCorner = 0;
inline constexpr int MiterCorner = 1;
inline constexpr int CopeCorner = 2;
inline constexpr int MiteredBendCorner = 3;
// A bend the constraint solver holds at its angle.
inline constexpr int ConstrainedBendCorner = 4;
inline constexpr int SBendCorner = 5;
inline constexpr int UBendCorner = 6;
// A discontinuity of a path between segments meeting at a control point.
inline constexpr int DiscontinuityCorner = 7;
} // namespace Velt::EntitySubtype

// The finer kind a selection filter triple may name after type and subtype.
namespace Velt::EntityDetail {
inline constexpr int LinearEdge = 2;
inline constexpr int CircularEdge = 3;
// Every face of a solid body, whatever its surface: what a face-of-solids triple (70, 2, 20) names.
inline constexpr int SolidFace = 20;
// Routing segments, whatever curve carries them.
inline constexpr int LineSegment = 91;
inline constexpr int ArcSegment = 92;
} // namespace Velt::EntityDetail
