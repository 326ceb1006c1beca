/*
 * Keeps a work view available and answers questions about the active views, which are numbered
 * from zero by their place in the shared list. The work view is made on demand, so functions that
 * read the list call WorkView first. Lengths and points are then converted through the view found
 * for a tag.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/GeomState.hpp"

namespace Velt::Geom {

using host::geom;

View& ViewOf(tag_t view) {
    auto* found = Find<View>(view);
    if (!found)
        ERROR_raise("view", __LINE__, BadObjectCode, "Tag %u is not a view", static_cast<unsigned>(view));
    return *found;
}

tag_t WorkView() {
    auto& s = geom();
    // A work view that was never set or no longer exists is replaced by a new one, and the active
    // list is reset to hold just that view. While the work view lives, the list is left alone.
    if (s.workView == NULL_TAG || !Find<View>(s.workView)) {
        s.workView = Adopt(new View("Top", {}, Math::Matrix3::Identity()))->Tag();
        s.activeViews = {s.workView};
    }
    return s.workView;
}

} // namespace Velt::Geom

using namespace Velt;

extern "C" {

tag_t DISPLAY_ask_tag_of_active_vseq(int viewNumber) {
    if (Velt::host::ScriptedEmpty("DISPLAY_ask_tag_of_active_vseq"))
        return NULL_TAG;
    // Called for its side effect: without it the list could still be empty, and view 0 would be
    // refused.
    Geom::WorkView();
    const auto& views = host::geom().activeViews;
    // The sign is tested before the cast, since a negative number would turn into a huge index.
    if (viewNumber < 0 || static_cast<std::size_t>(viewNumber) >= views.size())
        return NULL_TAG;
    return views[static_cast<std::size_t>(viewNumber)];
}

tag_t DSS_VIEW_ask_work_view(void) { return Geom::WorkView(); }

int DSS_VIEW_ask_work_vseq(void) {
    Velt::host::ScriptedRaise("DSS_VIEW_ask_work_vseq");
    const tag_t work = Geom::WorkView();
    const auto& views = host::geom().activeViews;
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (views[i] == work)
            return static_cast<int>(i);
    }
    // The work view need not be among the active views.
    return -1;
}

double DSS_ask_length_in_view(int viewNumber, double length) {
    Velt::host::ScriptedRaise("DSS_ask_length_in_view");
    Geom::WorkView();
    const auto& views = host::geom().activeViews;
    if (viewNumber < 0 || static_cast<std::size_t>(viewNumber) >= views.size())
        ERROR_raise("view", __LINE__, Geom::BadObjectCode, "No view %d in the active view sequence",
                    viewNumber);
    // At a scale of 0.5, a model length of 10 gives 5.
    return length * Geom::ViewOf(views[static_cast<std::size_t>(viewNumber)]).Scale();
}

void MAP_model_to_view(tag_t view, const Math::Point3* model, Math::Point3* viewPosition) {
    Velt::host::ScriptedRaise("MAP_model_to_view");
    *viewPosition = Geom::ViewOf(view).ToView(*model);
}

void MAP_view_to_abs(tag_t view, const Math::Point3* viewPosition, Math::Point3* model) {
    Velt::host::ScriptedRaise("MAP_view_to_abs");
    *model = Geom::ViewOf(view).ToModel(*viewPosition);
}

void map505(tag_t view, const Math::Point3* viewPosition, Math::Point3* model) {
    Velt::host::ScriptedRaise("map505");
    // Two scripted names can stop this call, its own and then that of MAP_view_to_abs; map02
    // answers only to the name of the function it forwards to.
    MAP_view_to_abs(view, viewPosition, model);
}

void map02(tag_t view, const Math::Point3* model, Math::Point3* viewPosition) {
    MAP_model_to_view(view, model, viewPosition);
}
}
