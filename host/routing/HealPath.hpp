// Healing splines: the heal-path data object that describes a spline closing a gap between two
// objects, with its journalled interface "Routing.HealPath", and the segment manager
// ("Routing.SegmentManager") that makes the data objects and lays the spline segment from one.
#pragma once

#include "geom/Math.hpp"
#include "journal/JAM.hpp"
#include "om/OM.hpp"

namespace Velt::Routing {

// What a healing spline is made from. Its directions are outward: the start's points into the
// gap, the end's out of the end object into the gap too, so the path arrives against it. They are
// taken as given (a flipped end already hands its flipped direction); the reverse flags only
// record which length a port end was given. The parameters say at which end of a start or end
// curve the spline meets it (0 its start, 1 its end).
struct HealPathValues {
    Math::Point3 startOrigin, endPosition;
    Math::Vector3 startDirection, endDirection;
    double startParameter = 0.0, endParameter = 0.0;
    double startExtension = 0.0, endExtension = 0.0;
    bool startReversed = false, endReversed = false;
    int healingMethod = 0;
    int splineMethod = 0; // HealPathData::ByPoints or ByPoles
};

class HealPathData : public OM::TaggedObject {
public:
    static constexpr const char* kFullName = "Velt::Routing::HealPathData";
    static constexpr int ByPoints = 0;
    static constexpr int ByPoles = 1;
    // The segment manager was handed data that was never set.
    static constexpr int NotSetCode = 1525211;
    explicit HealPathData(tag_t part) : m_part(part) {}
    tag_t Part() const { return m_part; }
    bool IsSet() const { return m_set; }
    const HealPathValues& Values() const { return m_values; }
    void Set(const HealPathValues& values) {
        m_values = values;
        m_set = true;
    }

private:
    tag_t m_part;
    bool m_set = false;
    HealPathValues m_values;
};

} // namespace Velt::Routing

namespace Velt::JAM {

// "Routing.SegmentManager".
class SegmentManagerInterface : public JournalledInterface {
public:
    SegmentManagerInterface() : JournalledInterface("Routing.SegmentManager") {}
    // A heal-path data object of the part, the caller's to release ("Routing.HealPath"); a null
    // output answers 1.
    int CreateHealPathData(tag_t part, tag_t* data);
    // The healing spline of the data between the start and end objects (either may be null): a
    // straight leg along each outward direction whose extension is longer than the length
    // tolerance, the spline between them leaving and arriving along those directions, and
    // control points at the two ends. An end control point is the object itself (a control
    // point), the segment's control point at the parameter's end (a segment), a control point
    // connected to it (a port) or defined on it (a curve), when that stands at the end; else one
    // of the part's control points there, else a new one. Answers 0 and the spline segment, or
    // Geom::BadObjectCode for a tag that is no heal-path data, HealPathData::NotSetCode for data
    // never set, or the spline path builder's status for data that gives no path, making nothing.
    int CreateHealSplineSegment(tag_t part, tag_t start, tag_t end, tag_t data, tag_t* segment);
};

// "Routing.HealPath": each operation takes the heal-path data object first and answers 0, or
// Geom::BadObjectCode for a tag that is no heal-path data (nothing changed).
class HealPathInterface : public JournalledInterface {
public:
    HealPathInterface() : JournalledInterface("Routing.HealPath") {}
    int SetHealPathData(tag_t data, const Math::Point3& startOrigin, const Math::Point3& endPosition,
                        const Math::Vector3& startDirection, const Math::Vector3& endDirection,
                        double startParameter, double endParameter, double startExtension,
                        double endExtension, bool startReversed, bool endReversed, int healingMethod,
                        int splineMethod);
    // Deletes the data object.
    int Release(tag_t data);
};

} // namespace Velt::JAM
