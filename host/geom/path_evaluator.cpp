/*
 * Measures along a path that is held by tag, not by pointer. The factory checks the tag once and
 * hands the new evaluator to the object manager; each query then resolves the tag again through
 * Path, so a path deleted in the meantime raises an error instead of leaving a dangling pointer.
 */
#include "geom/PathEvaluator.hpp"

#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"

namespace Velt {

namespace {
const Geom::MeasuredPath* MeasuredPathOf(tag_t path) {
    // The cast gives null for an object of another kind, so callers test a single result for both
    // a dead tag and a wrong one.
    return dynamic_cast<const Geom::MeasuredPath*>(OM::ObjectOfTag(path));
}
} // namespace

const Geom::MeasuredPath& COMP_path_evaluator::Path() const {
    const Geom::MeasuredPath* path = MeasuredPathOf(m_path);
    if (!path)
        ERROR_raise("path_evaluator", __LINE__, Geom::BadObjectCode, "The evaluator's path no longer exists");
    return *path;
}

double COMP_path_evaluator::GetLength() const {
    // The script is consulted before the path is resolved, so a scripted error wins over a missing
    // path.
    host::ScriptedRaise("COMP_path_evaluator::GetLength");
    return Path().MeasuredLength();
}

double COMP_path_evaluator::GetPosition(const Math::Point3& point) const {
    host::ScriptedRaise("COMP_path_evaluator::GetPosition");
    return Path().MeasuredProjection(point);
}

Math::Point3 COMP_path_evaluator::GetPoint(double length) const {
    host::ScriptedRaise("COMP_path_evaluator::GetPoint");
    return Path().MeasuredPoint(length);
}

COMP_path_evaluator* COMP_path_evaluatorFactory::Create(tag_t path) {
    host::ScriptedRaise("COMP_path_evaluatorFactory::Create");
    if (!MeasuredPathOf(path))
        ERROR_raise("path_evaluator", __LINE__, Geom::BadObjectCode, "Tag %u is not a path",
                    static_cast<unsigned>(path));
    auto* evaluator = new COMP_path_evaluator(path);
    OM::AdoptHostObject(evaluator);
    return evaluator;
}

} // namespace Velt
