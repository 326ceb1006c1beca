// The host's measure-distance dialog with an eighth measure type, "Routing Path Length": the user
// picks routing objects (segments, or stock standing for its segments) that form one path, and
// the dialog shows the length of that path with its annotation at the path's end. The host's
// other types stay the host's; the dialog states their list, selection filters, per-type layout
// and OK rule again because it replaces the host's versions of those operations.
//
// Its builder is a Routing::RoutingMeasureDistanceBuilder made through "MeasureManager" (not the
// route manager), which takes over the measure builder the host's dialog made and holds the
// routing selection's collector builder.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"
#include "ui/blocks/MeasureDistanceDialog.hpp"

namespace Velt::RoutingUI {

namespace Glue {
template <> struct FullNameOf<DlogUI::UICompMeasureDistance> {
    static constexpr const char* value = "Velt::DlogUI::UICompMeasureDistance";
};
} // namespace Glue

#define VOXA_ATTRIBUTES_MeasureDistance(A, V)                                                                \
    A(ChildBlock<RouteObjectCollector>, m_routingSelection, RoutingSelection, 0x80000000)

VOXA_CLASS_ID(MeasureDistance)
class MeasureDistance : public DlogUI::UICompMeasureDistance {
    VOXA_UI_CLASS(MeasureDistance, DlogUI::UICompMeasureDistance, "Velt::RoutingUI::MeasureDistance",
                  0x80000001, KindUi, VOXA_ATTRIBUTES_MeasureDistance)
public:
    // The measure type this dialog adds.
    static constexpr int RoutingPathLength = 6;

    // A change of the routing selection measures the path again while the selection is complete
    // (else the result is taken away); any other change is the host dialog's.
    OM::UpdateResult update() override;
    int on_cancel() override;
    // The routing selection's own status for its selection component; the host's for the rest.
    int step_status(UICOMP* block) override;
    bool okay() override;
    // None while the host measures a length only or a stored value is edited; seven (no "Between
    // Sets") in a drawing, for a stored value or in context; all eight otherwise.
    int ask_num_types() override;
    using DlogUI::UICompMeasureDistance::ask_types;
    int ask_types(int first, OM::Object** owners, const char** names, const char** icons) override;
    void type_changed(int type) override;
    void set_default_configuration() override;

    void SetMeasureSelectionFilter(UICOMP_selection* selection, int kind) override;
    void UpdateTypeLayout() override;
    void ResetSelectionsForType(bool clear) override;

private:
    // Raises "Create routing measure distance Feature Builder Failed" when "MeasureManager" makes
    // no builder.
    void implement_init(void* initObject);

    // The routing selection's objects measured and shown; clear: the record's graphics go first.
    void MeasureRoutingPath(bool clear);
    // The record's measured objects become the segments they stand for (a stock its segments, a
    // segment itself, a component itself), each once, in ascending tag order.
    void CollectMeasuredSegments(DLOG__measurement_data_t* data);
    // Shows the result anchored at the end of the measured path.
    void PlaceRoutingPathLengthAnnotation(DLOG__measurement_data_t* data);
    // The record's picked component sets go (unless a stored value is edited).
    void DeleteTemporaryComponentSets(DLOG__measurement_data_t* data);
    bool EditsStoredValue(const DLOG__measurement_data_t* data) const;
    bool RoutingSelectionComplete();
};

} // namespace Velt::RoutingUI
