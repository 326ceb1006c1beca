/*
 * Records temporary curves for a view as entries in the shared rubber band list, each a kind name
 * and a flat run of numbers. Lines and arcs are recorded in one call. Other curves are first
 * sampled into a tessellation, which can then be drawn repeatedly under different transforms and
 * must finally be given to OGP_free_tess_curve.
 */
#include "geom/TemporaryCurves.hpp"

#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/GeomState.hpp"
#include "geom/Geometry.hpp"

#include <new>

using namespace Velt;

struct OGP_tess_curve_s {
    std::vector<Math::Point3> points;
};

namespace {
// Chords per tessellation: enough that a preview's bend reads as a curve.
constexpr int kChords = 32;

void Push(std::vector<double>& numbers, const Math::Point3& p) {
    numbers.insert(numbers.end(), {p.x, p.y, p.z});
}
void Push(std::vector<double>& numbers, const Math::Vector3& v) {
    numbers.insert(numbers.end(), {v.x, v.y, v.z});
}
} // namespace

extern "C" {

void OGP_line(tag_t view, const Math::Point3* start, const Math::Point3* end) {
    host::ScriptedRaise("OGP_line");
    host::TemporaryCurve line{"line", view, {}};
    // Six numbers: the start, then the end. Both pointers must be valid.
    Push(line.numbers, *start);
    Push(line.numbers, *end);
    host::geom().rubberBand.push_back(std::move(line));
}

void OGP_arc(tag_t view, const Math::Point3* centre, double radius, double startAngle, double endAngle,
             const Math::Matrix3* frame) {
    host::ScriptedRaise("OGP_arc");
    host::TemporaryCurve arc{"arc", view, {}};
    // The order is fixed: centre, radius, start angle, end angle, then the frame row by row.
    Push(arc.numbers, *centre);
    arc.numbers.insert(arc.numbers.end(), {radius, startAngle, endAngle});
    for (const Math::Vector3& row : frame->rows)
        Push(arc.numbers, row);
    host::geom().rubberBand.push_back(std::move(arc));
}

int OGP_init_tess_curve(EVC_p_t curve, int type, OGP_tess_curve_p_t* tessellation) {
    if (auto s = host::ScriptedStatus("OGP_init_tess_curve"))
        return *s;
    if (!curve || !tessellation || type != 0)
        return 1;
    const Geom::Curve& c = Geom::EvaluatedCurve(curve);
    // The memory comes from CppMemory and the object is built into it, so it has to be released by
    // the matching pair in OGP_free_tess_curve, not by delete.
    void* memory = Memory::CppMemory::allocate(sizeof(OGP_tess_curve_s));
    auto* made = new (memory) OGP_tess_curve_s{};
    Math::Point3 point;
    // Both ends are included, so 32 chords give 33 points. On a curve running from 0 to 2, i = 8
    // falls at parameter 0.5.
    for (int i = 0; i <= kChords; ++i) {
        EVC_evaluate(curve, 0, c.Start() + (c.End() - c.Start()) * i / kChords, &point, nullptr);
        made->points.push_back(point);
    }
    *tessellation = made;
    return 0;
}

void OGP_tess_curve(tag_t view, OGP_tess_curve_p_t tessellation, const double* transform) {
    host::ScriptedRaise("OGP_tess_curve");
    host::TemporaryCurve drawn{"tessellated", view, {}};
    for (const Math::Point3& p : tessellation->points) {
        if (!transform) {
            Push(drawn.numbers, p);
            continue;
        }
        const double* m = transform;
        // The transform is read as three rows of four, with the translation last in each row at
        // m[3], m[7] and m[11]. The stored points stay untouched, which is what allows drawing
        // them again.
        Push(drawn.numbers, Math::Point3{m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
                                         m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                                         m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]});
    }
    host::geom().rubberBand.push_back(std::move(drawn));
}

void OGP_free_tess_curve(OGP_tess_curve_p_t tessellation) {
    host::ScriptedRaise("OGP_free_tess_curve");
    if (!tessellation)
        return;
    // The destructor frees the vector's own storage and must run before the block that holds the
    // vector is given back.
    tessellation->~OGP_tess_curve_s();
    Memory::CppMemory::deallocate(tessellation);
}
}
