// Every host function the library calls can be made to fail by name: scripted once, a call of
// it answers the scripted status, the empty answer or the raise instead of running. One row per
// host function; a function that does not consult the registry leaves its script unused and
// fails its row.
#include "base/Base.hpp"
#include "base/Clock.hpp"
#include "base/Debug.hpp"
#include "base/Env.hpp"
#include "base/ErrorAcknowledge.hpp"
#include "base/ErrorText.hpp"
#include "base/Machine.hpp"
#include "base/SMFormat.hpp"
#include "base/TextMatch.hpp"
#include "control/GeometryControl.hpp"
#include "control/hostsim.hpp"
#include "control/variants_control.hpp"
#include "events/Callback.hpp"
#include "events/EventCallbacks.hpp"
#include "expr/Expression.hpp"
#include "geom/Annotation.hpp"
#include "geom/Attributes.hpp"
#include "geom/Curve.hpp"
#include "geom/Display.hpp"
#include "geom/Displayable.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Facet.hpp"
#include "geom/Geometry.hpp"
#include "geom/InterpolatingSpline.hpp"
#include "geom/Intersect.hpp"
#include "geom/Math.hpp"
#include "geom/ModlMotion.hpp"
#include "geom/PathEvaluator.hpp"
#include "geom/PointOffset.hpp"
#include "geom/Projection.hpp"
#include "geom/Solve.hpp"
#include "geom/Spline.hpp"
#include "geom/TemporaryCurves.hpp"
#include "geom/Topology.hpp"
#include "geom/View.hpp"
#include "library/CharacteristicList.hpp"
#include "library/Characteristics.hpp"
#include "library/PartFiles.hpp"
#include "library/PostPlacementManager.hpp"
#include "library/ReuseLibrary.hpp"
#include "library/RoutingPartTypes.hpp"
#include "library/XMLSpecificationsManager.hpp"
#include "nav/DragDrop.hpp"
#include "nav/Navigator.hpp"
#include "nav/TreeListNodes.hpp"
#include "om/OM.hpp"
#include "om/TagSet.hpp"
#include "part/Assembly.hpp"
#include "part/AttachmentPoint.hpp"
#include "part/Clash.hpp"
#include "part/ComponentSet.hpp"
#include "part/CurrentPart.hpp"
#include "part/LightWeightOccurrences.hpp"
#include "part/PartContents.hpp"
#include "part/PartLoad.hpp"
#include "part/PartUnits.hpp"
#include "part/PositioningNetwork.hpp"
#include "part/Undo.hpp"
#include "part/UpdateFailures.hpp"
#include "part/UserObjectName.hpp"
#include "prefs/AppViewChainData.hpp"
#include "prefs/AppViewSettings.hpp"
#include "prefs/BendTables.hpp"
#include "prefs/CustomerDefaults.hpp"
#include "prefs/HealPathPreferences.hpp"
#include "prefs/LibraryAppView.hpp"
#include "prefs/PathAppView.hpp"
#include "prefs/RoutingPathPreferences.hpp"
#include "prefs/ViolationColor.hpp"
#include "routing/AssignCornerBuilder.hpp"
#include "routing/AssignDiscontinuityBuilder.hpp"
#include "routing/Cableways.hpp"
#include "routing/ClockPartBuilder.hpp"
#include "routing/ComponentPlacement.hpp"
#include "routing/ControlPointServices.hpp"
#include "routing/CopeCornerBuilder.hpp"
#include "routing/CornerTypeBuilder.hpp"
#include "routing/Corners.hpp"
#include "routing/CrossSectionLoops.hpp"
#include "routing/CurveSegments.hpp"
#include "routing/DesignRules.hpp"
#include "routing/Duplicates.hpp"
#include "routing/EditBendAngleBuilder.hpp"
#include "routing/EditLineSegmentBuilder.hpp"
#include "routing/FillerStockBuilder.hpp"
#include "routing/FormboardModifyPathBuilder.hpp"
#include "routing/HealPositions.hpp"
#include "routing/IntegrateRunsBuilder.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/ModelTerminalsBuilder.hpp"
#include "routing/Overstock.hpp"
#include "routing/OverstockBuilder.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/PathContinuity.hpp"
#include "routing/PathCreation.hpp"
#include "routing/PathEndQueries.hpp"
#include "routing/PathFinder.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/PlacePartBuilder.hpp"
#include "routing/PlacementSolutionsBuilder.hpp"
#include "routing/Plugins.hpp"
#include "routing/PortConnections.hpp"
#include "routing/PreviewSolid.hpp"
#include "routing/QuickPathQueries.hpp"
#include "routing/Reducers.hpp"
#include "routing/RemoveDiscontinuityBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutePaths.hpp"
#include "routing/RouteSearch.hpp"
#include "routing/RouteSweptFoldBuilder.hpp"
#include "routing/RouteSweptTwistBuilder.hpp"
#include "routing/RoutingMeasureDistanceBuilder.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SegmentLengthLock.hpp"
#include "routing/SegmentRoles.hpp"
#include "routing/SplineConstraints.hpp"
#include "routing/SplitDuct.hpp"
#include "routing/SplitRunBuilder.hpp"
#include "routing/StockBrowserBuilder.hpp"
#include "routing/StockCollections.hpp"
#include "routing/StockData.hpp"
#include "routing/StockDisplay.hpp"
#include "routing/StockQueries.hpp"
#include "routing/StockTransition.hpp"
#include "routing/SubdivideSegmentBuilder.hpp"
#include "routing/SweptStock.hpp"
#include "routing/Terminals.hpp"
#include "routing/TransformPathBuilder.hpp"
#include "routing/UnifyPathBuilder.hpp"
#include "routing/VariantConditions.hpp"
#include "routing/Variants.hpp"
#include "routing/WatertightFittingsBuilder.hpp"
#include "selection/LinkSelection.hpp"
#include "selection/Selection.hpp"
#include "selection/SelectionFilter.hpp"
#include "selection/SmartSelector.hpp"
#include "selection/Snap.hpp"
#include "ui/Application.hpp"
#include "ui/BitsProperty.hpp"
#include "ui/Diagnostic.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/GlobalDialog.hpp"
#include "ui/GraphicsNote.hpp"
#include "ui/MeasurementDisplay.hpp"
#include "ui/ObjectInfo.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/RoutingMessages.hpp"
#include "ui/SuppressibleMessage.hpp"
#include "ui/UIError.hpp"
#include "ui/UIFW.hpp"
#include "ui/WorkingDialog.hpp"
#include "ui/blocks/DimensionBlocks.hpp"
#include "ui/blocks/ListBlock.hpp"
#include "ui/blocks/MeasureDistanceDialog.hpp"
#include "ui/blocks/ModlMotionBlock.hpp"
#include "ui/blocks/MultilineString.hpp"
#include "ui/blocks/OnPathAngular.hpp"
#include "ui/blocks/OnPathDimension.hpp"
#include "ui/blocks/PointBlock.hpp"
#include "ui/blocks/SelectObject.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"
#include "ui/blocks/Widget.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

using namespace Velt;
using Answer = hostsim::Failures::Answer;

namespace {

// A complete type a value of which can be made; a host type only declared is handed as null.
template <typename T> constexpr bool Holdable() {
    // is_object_v turns away void, functions and references, and the requires test turns away a
    // type that is declared but not defined; the constructibility traits may not be asked of an
    // incomplete type. An abstract class also comes out false. The answer for a type is settled
    // where the template is first instantiated with it, so the header that defines the type has to
    // come before.
    if constexpr (std::is_object_v<T> && requires { sizeof(T); })
        return std::is_default_constructible_v<T> && std::is_destructible_v<T>;
    else
        return false;
}

// An argument a host function may be handed: a value-initialised value, or a pointer to one, so
// that a function that ran instead of answering its script does not read through null.
template <typename T> struct Arg {
    // Empty braces zero a number and call the default constructor of a class, so an int parameter
    // gets 0, a bool gets false and a vector is empty.
    T value{};
    // Answers a copy, which is what a parameter passed by value receives anyway; pointers and
    // references have their own forms below because the callee must reach the stored object
    // itself.
    T get() { return value; }
};
// Serves inputs and outputs alike. For a tag_t** output the pointed-to type is tag_t*, which can
// be held, so the function gets the address of a null pointer it may fill in. For a pointer to a
// class that is only declared there is nothing to hold, and null is passed.
template <typename T> struct Arg<T*> {
    using Object = std::remove_const_t<T>;
    // The const is dropped from the stored type so that a const T* parameter has an ordinary
    // object behind it. Where the type cannot be held the member becomes a nullptr_t, because a
    // member of an incomplete or abstract type would not compile.
    std::conditional_t<Holdable<Object>(), Object, std::nullptr_t> value{};
    T* get() {
        // The branch has to be chosen at compile time. With a nullptr_t member, &value has type
        // nullptr_t* and does not convert to T*, so both returns could not stand in one ordinary
        // if.
        if constexpr (Holdable<Object>())
            return &value;
        else
            return nullptr;
    }
};
// Covers const and non-const references: for const UString& the deduced T is const UString, and
// the stored value is a plain UString. Unlike the pointer form it has no way out for a type that
// cannot be made, since a reference has no null.
template <typename T> struct Arg<T&> {
    std::remove_const_t<T> value{};
    T& get() { return value; }
};
// A full specialization, which the compiler prefers to the pointer form above. It hands over an
// empty literal, so a function that takes a text finds a terminated string of length zero.
template <> struct Arg<const char*> {
    const char* get() { return ""; }
};

// What a call answered, as its caller sees it.
template <typename R> std::string Describe(R answer) {
    // The order of the tests matters. A bool would also pass through std::to_string and read
    // "value 1" instead of "true", and a pointer has no to_string at all. Anything with an empty()
    // member, such as a string, a vector or a set, is reduced to whether it holds something; what
    // is left must be a number.
    if constexpr (std::is_same_v<R, bool>)
        return answer ? "true" : "false";
    else if constexpr (std::is_pointer_v<R>)
        return answer ? "an object" : "null";
    else if constexpr (requires { answer.empty(); })
        return answer.empty() ? "null" : "an object";
    else
        return "value " + std::to_string(answer);
}

// R and the parameter types are given by the caller and F is deduced, so a plain function pointer
// and a lambda can both be run. A scripted raise is not caught here; it passes through to the
// test, which compares its code, message and stem.
template <typename R, typename... A, typename F> std::string Invoke(F f) {
    // The arguments live in this tuple until the answer has been turned into text, so an output
    // pointer handed to the function stays valid for the whole call.
    std::tuple<Arg<A>...> args;
    return std::apply(
        [&](auto&... a) {
            // A void call has no value to describe, so reaching the return is reported as "ran".
            // That text matches none of the expected outcomes, which is how a row fails when its
            // function ran in spite of the script.
            if constexpr (std::is_void_v<R>) {
                f(a.get()...);
                return std::string("ran");
            } else {
                // Describe receives the result by value, so a function that answers a reference is
                // described by a copy of what it refers to.
                return Describe(f(a.get()...));
            }
        },
        args);
}

// Return and parameter types are read off the function pointer, which is why a row can name just
// the function. An overloaded name gives the compiler nothing to deduce from; the rows for such
// functions pick one with a static_cast.
template <typename R, typename... A> std::string Call(R (*f)(A...)) { return Invoke<R, A...>(f); }
// A printf-like host function, called with its format alone.
template <typename R, typename... A> std::string Call(R (*f)(A..., ...)) {
    // The fixed parameters are matched and the variable part is left out. The format is the empty
    // string from Arg<const char*>, which asks for no further argument, so calling with none is
    // well formed.
    return Invoke<R, A...>([f](A... a) { return f(a...); });
}

// A call that answers nothing: whether it ran or raised.
std::string Call(const std::function<void()>& call) {
    // Takes lambdas, from which the templates above cannot deduce a signature. A plain function
    // with the signature void() still goes to the template, because an exact match beats the
    // conversion to std::function, so its raise is not turned into text here.
    try {
        call();
        return "ran";
    } catch (const Error::Exception& e) {
        // The code alone is given, without message or stem. The test of the host's own use
        // compares with exactly this short form, for example "raise 7531".
        return "raise " + std::to_string(e.Code());
    }
}

// What a query of a builder made for the work part (with the further arguments given) answers;
// the builder goes either way.
template <typename Builder, typename... Arguments>
std::string NewBuilderAnswer(const std::function<std::string(Builder&)>& ask, Arguments... arguments) {
    // The deleter hands the builder to OM::DeleteObject instead of a plain delete. Because it is
    // held before the question is asked, a raise out of the question deletes it too while the
    // stack unwinds. The further arguments are taken by value, and an empty pack gives a builder
    // made from the work part alone.
    const std::unique_ptr<Builder, void (*)(Builder*)> builder(
        new Builder(CONTEXT_ask_work_part(), arguments...), [](Builder* b) { OM::DeleteObject(b); });
    // The answer is a string of its own, complete before the builder is deleted on the way out, so
    // nothing in it points into the builder.
    return ask(*builder);
}

// What an operation of a formboard builder made for the work part answers: the status it raised
// as "<operation> failed", or that it ran.
std::string FormboardBuilderOperation(const std::string& operation,
                                      const std::function<void(Routing::FormboardModifyPathBuilder&)>& call) {
    // The builder type is written out because a bare lambda does not let the compiler deduce it
    // from the std::function parameter.
    return NewBuilderAnswer<Routing::FormboardModifyPathBuilder>(
        [&](Routing::FormboardModifyPathBuilder& builder) {
            try {
                call(builder);
                return std::string("ran");
            } catch (const Error::Exception& e) {
                // A formboard operation that gets a bad status raises instead of answering it. A
                // message other than the operation's own, "CreateLine failed" for CreateLine,
                // means the raise came from elsewhere; it is reported in full and cannot pass as
                // the scripted status.
                if (e.Message() != operation + " failed")
                    return "raise " + std::to_string(e.Code()) + " " + e.Message();
                // The code of the exception carries the status, so a scripted 7531 comes back as
                // "value 7531", the form the test expects of a function that answers a status.
                return "value " + std::to_string(e.Code());
            }
        });
}

// The same for one of the builder's changes, asked of no segment.
template <void (Routing::FormboardModifyPathBuilder::*Change)(tag_t, int, Routing::FormboardPreviewResult)>
std::string FormboardChange(const std::string& operation) {
    // The member function is a template argument, so the inner lambda needs no capture and one
    // body serves the changes that share the signature tag, int, preview result. An operation with
    // other parameters has to call FormboardBuilderOperation itself.
    return FormboardBuilderOperation(
        operation, [](Routing::FormboardModifyPathBuilder& b) { (b.*Change)(NULL_TAG, 0, {}); });
}

std::string
IntegrateRunsBuilderAnswer(const std::function<std::string(Routing::IntegrateRunsBuilder&)>& ask) {
    // The parameter type of this wrapper already is a std::function, so the builder type is
    // deduced here and a row can pass a bare lambda. Two null tags follow the work part in the
    // constructor call; the wrappers below differ in just these further arguments.
    return NewBuilderAnswer(ask, NULL_TAG, NULL_TAG);
}
std::string AssignDiscontinuityBuilderAnswer(
    const std::function<std::string(Routing::AssignDiscontinuityBuilder&)>& ask) {
    return NewBuilderAnswer(ask, NULL_TAG);
}
std::string
EditBendAngleBuilderAnswer(const std::function<std::string(Routing::EditBendAngleBuilder&)>& ask) {
    return NewBuilderAnswer(ask, NULL_TAG);
}
std::string ClockPartBuilderAnswer(const std::function<std::string(Routing::ClockPartBuilder&)>& ask) {
    // The port tag a row may want is not set: the builder is made on a null tag, so a query of the
    // port has no real port behind it and the script has to supply the answer.
    return NewBuilderAnswer(ask, NULL_TAG);
}
std::string CopeCornerBuilderAnswer(const std::function<std::string(Routing::CopeCornerBuilder&)>& ask) {
    return NewBuilderAnswer(ask, NULL_TAG);
}
std::string
ModelTerminalsBuilderAnswer(const std::function<std::string(Routing::ModelTerminalsBuilder&)>& ask) {
    // No further argument, so the pack is empty and the constructor receives the work part alone.
    return NewBuilderAnswer(ask);
}
std::string
SubdivideSegmentBuilderAnswer(const std::function<std::string(Routing::SubdivideSegmentBuilder&)>& ask) {
    // The point is written with its type. The arguments are deduced from what is passed, and bare
    // braces have no type to deduce.
    return NewBuilderAnswer(ask, NULL_TAG, Math::Point3{});
}
// What an operation of the host's measure-distance dialog (made by name, not opened) answers; the
// dialog goes either way.
std::string MeasureDialogAnswer(const std::function<std::string(DlogUI::UICompMeasureDistance&)>& ask) {
    // Held in the same way as the builders, so the dialog is deleted when the question raises. The
    // object comes back from the factory by class name as a general object and static_cast does
    // not check it, so the name in the call and the type of the cast have to be kept in step.
    const std::unique_ptr<DlogUI::UICompMeasureDistance, void (*)(DlogUI::UICompMeasureDistance*)> dialog(
        static_cast<DlogUI::UICompMeasureDistance*>(
            OM::CreateObjectByName("Velt::DlogUI::UICompMeasureDistance")),
        [](DlogUI::UICompMeasureDistance* d) { OM::DeleteObject(d); });
    return ask(*dialog);
}
std::string MeasureDialogCall(void (DlogUI::UICompMeasureDistance::*operation)()) {
    // Captured by value, because the lambda is wrapped in a std::function and a pointer to member
    // is cheap to copy. Operations that take arguments cannot go through here and call
    // MeasureDialogAnswer directly.
    return MeasureDialogAnswer([operation](DlogUI::UICompMeasureDistance& d) {
        (d.*operation)();
        return std::string("ran");
    });
}
std::string RemoveDiscontinuityBuilderAnswer(
    const std::function<std::string(Routing::RemoveDiscontinuityBuilder&)>& ask) {
    // An empty list of tags, typed in full so that it can be deduced; the constructor gets the
    // work part and nothing to work on.
    return NewBuilderAnswer(ask, std::vector<tag_t>{});
}

std::string SplitRunBuilderAnswer(const std::function<std::string(Routing::SplitRunBuilder&)>& ask) {
    return NewBuilderAnswer(ask, NULL_TAG);
}

std::string SweptFoldBuilderAnswer(const std::function<std::string(Routing::RouteSweptFoldBuilder&)>& ask) {
    return NewBuilderAnswer(ask, NULL_TAG);
}

std::string UnifyPathBuilderAnswer(const std::function<std::string(Routing::UnifyPathBuilder&)>& ask) {
    return NewBuilderAnswer(ask, std::vector<tag_t>{});
}

// The name is the key the function looks its script up by, and it must match letter for letter.
// The kind decides which of the three scripts the test sets and what outcome it expects. The call
// runs the function and puts its answer into the text form that Describe gives.
struct Row {
    const char* name;
    Answer kind;
    std::function<std::string()> call;
};

// Every host function of the library's link line, each with the answer it can be scripted to
// give: a status for one that answers a status, an empty answer for one that answers an
// object, a flag or a count, a raise for the rest.
const std::vector<Row>& Rows() {
    // Built once, on first use, and only read afterwards. The entries store lambdas, so no host
    // function runs while the table is being filled, when no script is set yet. A new host
    // function needs a row whose name equals its key and whose kind fits what it can answer
    // without running: a status row must bring the number back, an empty row a null, false, 0 or
    // -1.
    static const std::vector<Row> rows = {
        {"ANN_round_double_asme", Answer::Raise, [] { return Call(ANN_round_double_asme); }},
        {"APP_ask_base_application", Answer::Raise, [] { return Call(APP_ask_base_application); }},
        {"APP_ask_current_application", Answer::Empty, [] { return Call(APP_ask_current_application); }},
        {"APP_is_current_application", Answer::Empty, [] { return Call(APP_is_current_application); }},
        {"ASSY_add_component_with_parms", Answer::Status, [] { return Call(ASSY_add_component_with_parms); }},
        {"ASSY_find_ref_from_name", Answer::Empty, [] { return Call(ASSY_find_ref_from_name); }},
        {"ASSY_preview_check_layer", Answer::Status, [] { return Call(ASSY_preview_check_layer); }},
        {"CFI_get_simple_name", Answer::Status, [] { return Call(CFI_get_simple_name); }},
        {"COMPOS_create_setup_data", Answer::Status, [] { return Call(COMPOS_create_setup_data); }},
        {"COMPOS_set_dynamic_allowed", Answer::Raise, [] { return Call(COMPOS_set_dynamic_allowed); }},
        {"COMPOS_set_always_allow_ok", Answer::Raise, [] { return Call(COMPOS_set_always_allow_ok); }},
        {"FLEX_is_part_occ_flexible", Answer::Empty, [] { return Call(FLEX_is_part_occ_flexible); }},
        {"FLEX_ask_part_occ_has_flexes", Answer::Empty, [] { return Call(FLEX_ask_part_occ_has_flexes); }},
        {"OCC_highlight_component", Answer::Raise, [] { return Call(OCC_highlight_component); }},
        {"PART_ask_filename_of_part", Answer::Status, [] { return Call(PART_ask_filename_of_part); }},
        {"PART_ask_filename_of_tag", Answer::Status, [] { return Call(PART_ask_filename_of_tag); }},
        {"QVMGR_decode_cli_part_file", Answer::Status, [] { return Call(QVMGR_decode_cli_part_file); }},
        {"QVMGR_decode_part_filename", Answer::Status, [] { return Call(QVMGR_decode_part_filename); }},
        {"ROUTE_AskObjectDescCharx", Answer::Status, [] { return Call(ROUTE_AskObjectDescCharx); }},
        {"ROUTE_FindPortCharx", Answer::Status, [] { return Call(ROUTE_FindPortCharx); }},
        {"ROUTE__traverse_through", Answer::Status, [] { return Call(ROUTE__traverse_through); }},
        {"ROUTE_ask_object_desc_charx", Answer::Status, [] { return Call(ROUTE_ask_object_desc_charx); }},
        {"ROUTE_get_port_attr", Answer::Status, [] { return Call(ROUTE_get_port_attr); }},
        {"ROUTE_resolve_plugin", Answer::Empty, [] { return Call(ROUTE_resolve_plugin); }},
        {"ROUTE_stock_class_id", Answer::Raise, [] { return Call(ROUTE_stock_class_id); }},
        {"Routing::Routing_GetCharxEnv", Answer::Raise, [] { return Call(Routing::Routing_GetCharxEnv); }},
        {"Routing::Routing_GetDefaultOverstock", Answer::Status,
         [] { return Call(Routing::Routing_GetDefaultOverstock); }},
        {"UI_FLEX_deform_part_occ_in_work_part", Answer::Raise,
         [] { return Call(UI_FLEX_deform_part_occ_in_work_part); }},
        {"UI_ROUTE_move_part_along_curve", Answer::Status, [] { return Call(UI_ROUTE_move_part_along_curve); }},
        {"ROUTE_find_rcp_at_position", Answer::Status, [] { return Call(ROUTE_find_rcp_at_position); }},
        {"ROUTE_ask_port_coincident_rcp", Answer::Empty, [] { return Call(ROUTE_ask_port_coincident_rcp); }},
        {"ROUTE_path_check_C1", Answer::Empty, [] { return Call(ROUTE_path_check_C1); }},
        {"Routing::IsSegmentLinear", Answer::Empty, [] { return Call(Routing::IsSegmentLinear); }},
        {"Routing::GetSegmentLength", Answer::Raise, [] { return Call(Routing::GetSegmentLength); }},
        {"Routing::GetReferencingSegments", Answer::Raise,
         [] {
             // The function reports through its second argument, so there is no answer to
             // describe. The row can only tell that the call came back, which must not happen when
             // the raise is scripted.
             std::vector<tag_t> segments;
             Routing::GetReferencingSegments(NULL_TAG, segments);
             return std::string("ran");
         }},
        {"UIFW::PerformApply", Answer::Status, [] { return Describe(UIFW::PerformApply(nullptr)); }},
        {"UIFW::finish", Answer::Raise, [] { return Call(UIFW::finish); }},
        {"ASSY_ask_root_part_occ", Answer::Empty, [] { return Call(ASSY_ask_root_part_occ); }},
        {"ASSY_ask_component_data", Answer::Status, [] { return Call(ASSY_ask_component_data); }},
        {"ASSY_get_occ_in_work_occ", Answer::Empty, [] { return Call(ASSY_get_occ_in_work_occ); }},
        {"CONFG_is_position_varied", Answer::Empty, [] { return Call(CONFG_is_position_varied); }},
        {"CONTEXT_adjust_matrix", Answer::Raise, [] { return Call(CONTEXT_adjust_matrix); }},
        {"CONTEXT_adjust_point", Answer::Raise, [] { return Call(CONTEXT_adjust_point); }},
        {"CONTEXT_ask_work_occ", Answer::Empty, [] { return Call(CONTEXT_ask_work_occ); }},
        {"CONTEXT_ask_work_part", Answer::Empty, [] { return Call(CONTEXT_ask_work_part); }},
        {"CONTEXT_set_work_occ", Answer::Raise, [] { return Call(CONTEXT_set_work_occ); }},
        {"CONTEXT_set_work_part", Answer::Raise, [] { return Call(CONTEXT_set_work_part); }},
        {"UICOMP_selection::IsInterpartTag", Answer::Empty,
         [] {
             // The block is deleted by hand, with no guard, because an empty answer returns in the
             // ordinary way. The flag is copied into a local first, so the block is no longer
             // needed when it is described. The tag asked about is that of the work part, a tag of
             // the running session.
             UICOMP_selection* block = UICOMP_selectionFactory::Create(false, nullptr, nullptr);
             const bool interpart = block->IsInterpartTag(CONTEXT_ask_work_part());
             OM::DeleteObject(block);
             return Describe(interpart);
         }},
        {"Routing::RemoveDiscontinuityBuilder::GetDiscontinuityObjects", Answer::Empty,
         [] {
             // The list that is answered is reduced to null or not null: an empty container and a
             // null pointer both read "null", so the row need not know which of the two the
             // builder gives.
             return RemoveDiscontinuityBuilderAnswer(
                 [](Routing::RemoveDiscontinuityBuilder& b) { return Describe(b.GetDiscontinuityObjects()); });
         }},
        {"Routing::RouteSweptFoldBuilder::GetStockSelection", Answer::Empty,
         [] {
             return SweptFoldBuilderAnswer(
                 [](Routing::RouteSweptFoldBuilder& b) { return Describe(b.GetStockSelection()); });
         }},
        {"Routing::RouteSweptFoldBuilder::GetStock", Answer::Empty,
         [] { return SweptFoldBuilderAnswer([](Routing::RouteSweptFoldBuilder& b) { return Describe(b.GetStock()); }); }},
        {"Routing::RouteSweptFoldBuilder::GetEditFoldSeg", Answer::Empty,
         [] {
             return SweptFoldBuilderAnswer(
                 [](Routing::RouteSweptFoldBuilder& b) { return Describe(b.GetEditFoldSeg()); });
         }},
        {"Routing::SplitRunBuilder::GetRunObject", Answer::Empty,
         [] { return SplitRunBuilderAnswer([](Routing::SplitRunBuilder& b) { return Describe(b.GetRunObject()); }); }},
        {"Routing::SplitRunBuilder::GetSplitObject", Answer::Empty,
         [] { return SplitRunBuilderAnswer([](Routing::SplitRunBuilder& b) { return Describe(b.GetSplitObject()); }); }},
        {"Routing::SplitRunBuilder::GetRunName", Answer::Empty,
         [] { return SplitRunBuilderAnswer([](Routing::SplitRunBuilder& b) { return Describe(b.GetRunName()); }); }},
        {"Routing::SplitRunBuilder::GetAttributeHolder", Answer::Empty,
         [] {
             return SplitRunBuilderAnswer(
                 [](Routing::SplitRunBuilder& b) { return Describe(b.GetAttributeHolder()); });
         }},
        {"SELECT_OBJECT::GetValue", Answer::Empty,
         [] { return Describe(SELECT_OBJECT(CONTEXT_ask_work_part()).GetValue()); }},
        {"SELECT_OBJECT::SetValue", Answer::Raise, [] {
             // A selection object of its own on the stack is enough, as setting its value is the
             // call under test. It is destroyed normally when the scripted raise leaves the
             // lambda.
             SELECT_OBJECT object;
             object.SetValue(CONTEXT_ask_work_part());
             return std::string("ran");
         }},
        {"ROUTE_RUN_IsFromToItemOfRun", Answer::Empty, [] { return Call(ROUTE_RUN_IsFromToItemOfRun); }},
        {"Attr::RemoveUserAttributes", Answer::Status, [] { return Call(Attr::RemoveUserAttributes); }},
        {"Routing::UnifyPathBuilder::GetRouteObjectCollector", Answer::Empty,
         [] { return UnifyPathBuilderAnswer([](Routing::UnifyPathBuilder& b) { return Describe(b.GetRouteObjectCollector()); }); }},
        {"Routing::UnifyPathBuilder::SetUsePlugin", Answer::Raise,
         [] { return UnifyPathBuilderAnswer([](Routing::UnifyPathBuilder& b) { b.SetUsePlugin(true);
                 // Returning a text from the lambda keeps the shape the builder helper asks for,
                 // although the setter itself answers nothing. The raise leaves before this point.
                 return std::string("ran"); }); }},
        {"Routing::UnifyPathBuilder::GetUsePlugin", Answer::Empty,
         [] { return UnifyPathBuilderAnswer([](Routing::UnifyPathBuilder& b) { return Describe(b.GetUsePlugin()); }); }},
        {"Routing::UnifyPathBuilder::GetReferenceObject", Answer::Empty,
         [] { return UnifyPathBuilderAnswer([](Routing::UnifyPathBuilder& b) { return Describe(b.GetReferenceObject()); }); }},
        {"Routing::UnifyPathBuilder::GetCharxNameToTypeMap", Answer::Raise,
         [] {
             return UnifyPathBuilderAnswer([](Routing::UnifyPathBuilder& b) {
                 // The map is an output argument and is not looked at. A raise row is judged by
                 // the exception, so what the call would have filled in plays no part.
                 std::map<std::string, int> map;
                 b.GetCharxNameToTypeMap(&map);
                 return std::string("ran");
             });
         }},
        {"Routing::UnifyPathBuilder::GetCharxValueSets", Answer::Raise,
         [] {
             return UnifyPathBuilderAnswer([](Routing::UnifyPathBuilder& b) {
                 // The outputs are passed as null because the row wants the scripted raise, which
                 // comes instead of the work of the function. The row would not do for reading
                 // real values.
                 b.GetCharxValueSets("NPS", nullptr, nullptr, nullptr);
                 return std::string("ran");
             });
         }},
        {"Routing::UnifyPathBuilder::GetChangeCounts", Answer::Raise,
         [] {
             return UnifyPathBuilderAnswer([](Routing::UnifyPathBuilder& b) {
                 // Three counts could be asked for here; none is, because the exception is the
                 // whole answer of this row.
                 b.GetChangeCounts(nullptr, nullptr, nullptr);
                 return std::string("ran");
             });
         }},
        {"Routing::UnifyPathBuilder::GetPluginObjects", Answer::Empty,
         [] { return UnifyPathBuilderAnswer([](Routing::UnifyPathBuilder& b) { return Describe(b.GetPluginObjects()); }); }},
        {"Routing::JournalledCharxType", Answer::Raise, [] { return Call(Routing::JournalledCharxType); }},
        {"Routing::IntegrateRunsBuilder::GetFirstRun", Answer::Empty,
         [] { return IntegrateRunsBuilderAnswer([](Routing::IntegrateRunsBuilder& b) { return Describe(b.GetFirstRun()); }); }},
        {"Routing::IntegrateRunsBuilder::GetSecondRun", Answer::Empty,
         [] { return IntegrateRunsBuilderAnswer([](Routing::IntegrateRunsBuilder& b) { return Describe(b.GetSecondRun()); }); }},
        {"Routing::IntegrateRunsBuilder::RunSelection::GetValue", Answer::Empty,
         [] {
             return IntegrateRunsBuilderAnswer([](Routing::IntegrateRunsBuilder& b) {
                 // Two calls are involved and one script. GetFirstRun has a key of its own, listed
                 // above, so it runs as usual and gives the selection whose GetValue then meets
                 // the script.
                 return Describe(b.GetFirstRun()->GetValue());
             });
         }},
        {"Routing::IntegrateRunsBuilder::GetRunName", Answer::Empty,
         [] { return IntegrateRunsBuilderAnswer([](Routing::IntegrateRunsBuilder& b) { return Describe(b.GetRunName()); }); }},
        {"Routing::IntegrateRunsBuilder::CheckConnectivity", Answer::Empty,
         [] {
             return IntegrateRunsBuilderAnswer(
                 [](Routing::IntegrateRunsBuilder& b) { return Describe(b.CheckConnectivity(0)); });
         }},
        {"Routing::AssignDiscontinuityBuilder::GetSimplePoint", Answer::Empty,
         [] {
             return AssignDiscontinuityBuilderAnswer(
                 [](Routing::AssignDiscontinuityBuilder& b) { return Describe(b.GetSimplePoint()); });
         }},
        {"Routing::AssignDiscontinuityBuilder::GetComplexPoint", Answer::Empty,
         [] {
             return AssignDiscontinuityBuilderAnswer(
                 [](Routing::AssignDiscontinuityBuilder& b) { return Describe(b.GetComplexPoint()); });
         }},
        {"Routing::AssignDiscontinuityBuilder::ComplexPointSelection::GetValue", Answer::Empty,
         [] {
             return AssignDiscontinuityBuilderAnswer([](Routing::AssignDiscontinuityBuilder& b) {
                 // A value is stored before it is asked for. Without the script the answer would
                 // then be the tag of the work part, so an empty answer shows that the script was
                 // used and not that the selection was empty anyway.
                 b.GetComplexPoint()->SetValue(CONTEXT_ask_work_part());
                 return Describe(b.GetComplexPoint()->GetValue());
             });
         }},
        {"Routing::AssignDiscontinuityBuilder::ComplexPointSelection::SetValue", Answer::Raise,
         [] {
             return AssignDiscontinuityBuilderAnswer([](Routing::AssignDiscontinuityBuilder& b) {
                 // Clearing the selection with a null tag is as good as setting one, since the
                 // raise has to come whatever the value is.
                 b.GetComplexPoint()->SetValue(NULL_TAG);
                 return std::string("ran");
             });
         }},
        {"Routing::AssignDiscontinuityBuilder::GetSegPairList", Answer::Empty,
         [] {
             return AssignDiscontinuityBuilderAnswer(
                 [](Routing::AssignDiscontinuityBuilder& b) { return Describe(b.GetSegPairList()); });
         }},
        {"Routing::AssignDiscontinuityBuilder::SetType", Answer::Status,
         [] {
             // The status comes straight back as the return value, so a scripted 7531 is described
             // as "value 7531" with no further step.
             return AssignDiscontinuityBuilderAnswer(
                 [](Routing::AssignDiscontinuityBuilder& b) { return Describe(b.SetType(1)); });
         }},
        {"Routing::SegmentPairList::GetNumberOfPairs", Answer::Empty,
         [] {
             return AssignDiscontinuityBuilderAnswer([](Routing::AssignDiscontinuityBuilder& b) {
                 tag_t pair = NULL_TAG;
                 // The output tag of the new pair is not used; the call is made for its effect on
                 // the builder before the list is counted. It has to run unscripted, which it does
                 // because the script is set for the count under another key.
                 b.CreateSegmentPairBuilder(&pair);
                 return Describe(b.GetSegPairList()->GetNumberOfPairs());
             });
         }},
        {"Routing::SegmentPairBuilder::GetSegments", Answer::Empty,
         [] {
             // This builder takes no part, so the common helper, which passes the work part first,
             // does not fit and the row keeps its own guard.
             const std::unique_ptr<Routing::SegmentPairBuilder, void (*)(Routing::SegmentPairBuilder*)> pair(
                 new Routing::SegmentPairBuilder(), [](Routing::SegmentPairBuilder* b) { OM::DeleteObject(b); });
             UICOMP_selection* block = UICOMP_selectionFactory::Create(true, nullptr, nullptr);
             pair->BindSelection(block);
             // The block is bound to the pair and then given one object, so an unscripted
             // GetSegments would have something to report. The count starts at 0 and is turned
             // into a flag: "false" is the empty answer, "true" would mean that the call ran.
             block->insert(CONTEXT_ask_work_part());
             int count = 0;
             tag_t* segments = nullptr;
             pair->GetSegments(&count, &segments);
             // The array is allocated by the host, so it goes back through SM_free. After an empty
             // answer the pointer still has its starting value, null.
             SM_free(segments);
             // The selection is emptied before the block is deleted, and the pair builder goes
             // last, when its guard leaves the scope.
             block->remove_all();
             OM::DeleteObject(block);
             return Describe(count > 0);
         }},
        {"Routing::EditBendAngleBuilder::GetFreeSegment", Answer::Empty,
         [] {
             return EditBendAngleBuilderAnswer(
                 [](Routing::EditBendAngleBuilder& b) { return Describe(b.GetFreeSegment()); });
         }},
        {"Routing::EditBendAngleBuilder::GetCurrentAngle", Answer::Raise,
         [] {
             // The kind is a raise because the angle is a number for which no value would plainly
             // mean "nothing". The described number would be seen only if the script had been
             // passed over.
             return EditBendAngleBuilderAnswer(
                 [](Routing::EditBendAngleBuilder& b) { return Describe(b.GetCurrentAngle()); });
         }},
        {"Routing::ClockPartBuilder::GetPortSelection", Answer::Empty,
         [] { return ClockPartBuilderAnswer([](Routing::ClockPartBuilder& b) { return Describe(b.GetPortSelection()); }); }},
        {"Routing::ClockPartBuilder::PortSelection::GetSelectedObject", Answer::Empty,
         [] {
             return ClockPartBuilderAnswer([](Routing::ClockPartBuilder& b) {
                 // The outer call fetches the selection under its own key and runs as usual; the
                 // script is met by the inner query.
                 return Describe(b.GetPortSelection()->GetSelectedObject());
             });
         }},
        {"Routing::ClockPartBuilder::IsPortValid", Answer::Empty,
         [] { return ClockPartBuilderAnswer([](Routing::ClockPartBuilder& b) { return Describe(b.IsPortValid()); }); }},
        {"Routing::ClockPartBuilder::IsEngagementLocked", Answer::Empty,
         [] {
             return ClockPartBuilderAnswer(
                 [](Routing::ClockPartBuilder& b) { return Describe(b.IsEngagementLocked()); });
         }},
        {"Routing::ClockPartBuilder::IsRotationLockable", Answer::Empty,
         [] {
             return ClockPartBuilderAnswer(
                 [](Routing::ClockPartBuilder& b) { return Describe(b.IsRotationLockable()); });
         }},
        {"Routing::ClockPartBuilder::IsRotationLocked", Answer::Empty,
         [] {
             return ClockPartBuilderAnswer(
                 [](Routing::ClockPartBuilder& b) { return Describe(b.IsRotationLocked()); });
         }},
        {"Routing::ClockPartBuilder::HoldsClockedPort", Answer::Empty,
         [] {
             return ClockPartBuilderAnswer(
                 [](Routing::ClockPartBuilder& b) { return Describe(b.HoldsClockedPort()); });
         }},
        {"Routing::ClockPartBuilder::GetAngleResult", Answer::Raise,
         [] {
             return ClockPartBuilderAnswer([](Routing::ClockPartBuilder& b) {
                 // The result is cast to int so that Describe can print it whatever type the
                 // enumeration has; std::to_string does not take a scoped enumeration. The two
                 // angles are just legal arguments.
                 return Describe(static_cast<int>(b.GetAngleResult(10.0, 5.0)));
             });
         }},
        {"Routing::ClockPartBuilder::ReleasePort", Answer::Raise,
         [] {
             return ClockPartBuilderAnswer([](Routing::ClockPartBuilder& b) {
                 // Released for a null port, and the row does not care what that would do, as the
                 // exception has to come first.
                 b.ReleasePort(NULL_TAG, false);
                 return std::string("ran");
             });
         }},
        {"UICOMP::reset_memory_properties", Answer::Raise,
         [] {
             UICOMP_selection* block = UICOMP_selectionFactory::Create(false, nullptr, nullptr);
             // Held from the moment it exists, because this row is expected to leave by an
             // exception. Rows that expect an empty answer can delete their block by hand; a
             // hand-written delete after the call would be skipped here.
             const std::unique_ptr<UICOMP_selection, void (*)(UICOMP_selection*)> held(
                 block, [](UICOMP_selection* b) { OM::DeleteObject(b); });
             block->reset_memory_properties();
             return std::string("ran");
         }},
        {"UICOMP::set_delete_builder_on_destroy", Answer::Raise,
         [] {
             UICOMP_selection* block = UICOMP_selectionFactory::Create(false, nullptr, nullptr);
             // The same guard as for the other raising call on a block: the unwinding deletes the
             // block through the object manager. The setting under test changes how the block
             // treats its builder, and this block was created without one.
             const std::unique_ptr<UICOMP_selection, void (*)(UICOMP_selection*)> held(
                 block, [](UICOMP_selection* b) { OM::DeleteObject(b); });
             block->set_delete_builder_on_destroy(false);
             return std::string("ran");
         }},
        {"Routing::CornerTypeBuilderFactory::Create", Answer::Empty,
         [] { return Describe(Routing::CornerTypeBuilderFactory::Create(CONTEXT_ask_work_part())); }},
        {"Routing::CornerTypeBuilder::SetRouteCornerRequireLinearSolution", Answer::Raise,
         [] {
             // The builder is a temporary on a null part and is destroyed at the end of the
             // statement, also when the setter raises.
             Routing::CornerTypeBuilder(NULL_TAG).SetRouteCornerRequireLinearSolution(true);
             return std::string("ran");
         }},
        {"Routing::CornerTypeBuilder::SetRouteCornerTagOfPartForElbow", Answer::Raise,
         [] {
             // The null argument is a pointer, not a tag; the raise comes instead of the work that
             // would use it.
             Routing::CornerTypeBuilder(NULL_TAG).SetRouteCornerTagOfPartForElbow(nullptr);
             return std::string("ran");
         }},
        {"Diagnostic::PopulateDiagnosticFramework", Answer::Status,
         [] { return Describe(Diagnostic::PopulateDiagnosticFramework(nullptr, 18)); }},
        {"UIFW_command::GetDiagnosticService", Answer::Empty,
         [] {
             // A command made on the stack, outside the framework, is enough to ask for the
             // service. The command must outlive the description of the answer, which it does as a
             // local of the lambda.
             UIFW_command command;
             return Describe(command.GetDiagnosticService());
         }},
        {"DiagnosticUI::UIFWDiagnosticService::SetDiagnosticsDeployed", Answer::Raise,
         [] {
             // The service is a temporary, so the flag set on it could not affect a later row even
             // if the call ran.
             DiagnosticUI::UIFWDiagnosticService().SetDiagnosticsDeployed(true);
             return std::string("ran");
         }},
        {"DiagnosticUI::UIFWDiagnosticService::SetOwnerToken", Answer::Raise,
         [] {
             // The same token is used for the service as for the framework row above; its value
             // does not enter the outcome.
             DiagnosticUI::UIFWDiagnosticService().SetOwnerToken(18);
             return std::string("ran");
         }},
        {"DSS_VIEW_ask_work_vseq", Answer::Raise, [] { return Call(DSS_VIEW_ask_work_vseq); }},
        {"DSS_ask_length_in_view", Answer::Raise, [] { return Call(DSS_ask_length_in_view); }},
        {"UIFW_show_suppressible_message", Answer::Raise, [] { return Call(UIFW_show_suppressible_message); }},
        {"UICOMP_selection::DoInterPartCopy", Answer::Empty,
         [] {
             UICOMP_selection* block = UICOMP_selectionFactory::Create(false, nullptr, nullptr);
             // The copied tag is kept in a local because the block is deleted before the tag is
             // described. A tag is described as a number, so the empty answer has to read as one
             // of the accepted numbers.
             const tag_t copy = block->DoInterPartCopy(CONTEXT_ask_work_part(), false);
             OM::DeleteObject(block);
             return Describe(copy);
         }},
        {"Routing::PlacementSolutionsBuilder::CanLockEngageRotation", Answer::Empty,
         [] {
             auto* builder = new Routing::PlacementSolutionsBuilder(NULL_TAG);
             // Both flags start true on purpose. The empty answer has to write false into each of
             // them: with one left untouched the combined flag reads "true" and the row fails.
             bool engagement = true, rotation = true;
             builder->CanLockEngageRotation(&engagement, &rotation);
             OM::DeleteObject(builder);
             return Describe(engagement || rotation);
         }},
        {"Routing::PlacementSolutionsBuilder::GetUsedPort", Answer::Empty,
         [] {
             auto* builder = new Routing::PlacementSolutionsBuilder(NULL_TAG);
             // Asked and stored before the builder is deleted, so that describing the port does
             // not need the builder any more.
             const tag_t port = builder->GetUsedPort();
             OM::DeleteObject(builder);
             return Describe(port);
         }},
        {"Routing::PlacementSolutionsBuilder::IsPlacedObjectGrounded", Answer::Empty,
         [] {
             auto* builder = new Routing::PlacementSolutionsBuilder(NULL_TAG);
             // Starts true so that an answer which leaves the output alone is noticed. Starting
             // from false, the row would accept a call that wrote nothing.
             bool grounded = true;
             builder->IsPlacedObjectGrounded(&grounded);
             OM::DeleteObject(builder);
             return Describe(grounded);
         }},
        {"DIRR_ask_direction", Answer::Status, [] { return Call(DIRR_ask_direction); }},
        {"DIRR_is_on_curve", Answer::Empty, [] { return Call(DIRR_is_on_curve); }},
        {"DISP_OBJ_update_object_geometry", Answer::Raise, [] { return Call(DISP_OBJ_update_object_geometry); }},
        {"DISPLAY_ask_tag_of_active_vseq", Answer::Empty,
         [] { return Call(DISPLAY_ask_tag_of_active_vseq); }},
        {"DSS_ATTR_begin_series_of_changes", Answer::Raise,
         [] { return Call(DSS_ATTR_begin_series_of_changes); }},
        {"DSS_ATTR_end_series_of_changes", Answer::Raise,
         [] { return Call(DSS_ATTR_end_series_of_changes); }},
        {"ENV_ask_variable", Answer::Empty, [] { return Call(ENV_ask_variable); }},
        {"ENV_expand_name", Answer::Status, [] { return Call(ENV_expand_name); }},
        {"EQ_ask_length_tolerance", Answer::Raise, [] { return Call(EQ_ask_length_tolerance); }},
        {"EQ_ask_number_tolerance", Answer::Raise, [] { return Call(EQ_ask_number_tolerance); }},
        {"ROUTE_validate_subseg_segment", Answer::Status, [] { return Call(ROUTE_validate_subseg_segment); }},
        {"RSS_convert_param_to_percent", Answer::Raise, [] { return Call(RSS_convert_param_to_percent); }},
        {"Routing::SubdivideSegmentBuilder::GetSegment", Answer::Empty,
         [] { return SubdivideSegmentBuilderAnswer([](Routing::SubdivideSegmentBuilder& b) { return Describe(b.GetSegment()); }); }},
        {"Routing::SubdivideSegmentBuilder::SegmentSelection::GetValue", Answer::Empty,
         [] {
             // GetSegment runs normally and yields the selection object; the script set for
             // SegmentSelection::GetValue is taken by the second call in the chain.
             return SubdivideSegmentBuilderAnswer(
                 [](Routing::SubdivideSegmentBuilder& b) { return Describe(b.GetSegment()->GetValue()); });
         }},
        {"Routing::SubdivideSegmentBuilder::GetSubdivideType", Answer::Empty,
         [] {
             // The type is compared with 0 here, and the row writes "null" itself instead of
             // leaving the value to Describe. Any other type reads "a type", which is not an
             // accepted empty answer.
             return SubdivideSegmentBuilderAnswer(
                 [](Routing::SubdivideSegmentBuilder& b) { return b.GetSubdivideType() == 0 ? "null" : "a type"; });
         }},
        {"Routing::SubdivideSegmentBuilder::GetSegmentLength", Answer::Empty,
         [] {
             // A length of 0.0 would be printed by Describe as "value 0.000000", which is not
             // among the accepted empty answers, so the row does the comparison and names the
             // result itself.
             return SubdivideSegmentBuilderAnswer(
                 [](Routing::SubdivideSegmentBuilder& b) { return b.GetSegmentLength() == 0.0 ? "null" : "a length"; });
         }},
        {"Routing::SubdivideSegmentBuilder::GetAvailableLength", Answer::Empty,
         [] {
             return SubdivideSegmentBuilderAnswer([](Routing::SubdivideSegmentBuilder& b) {
                 // Compared exactly with 0.0, with no tolerance: the empty answer is a literal
                 // zero, not the result of a calculation.
                 return b.GetAvailableLength() == 0.0 ? "null" : "a length";
             });
         }},
        {"Routing::SubdivideSegmentBuilder::GetReverseDirection", Answer::Empty,
         [] {
             return SubdivideSegmentBuilderAnswer(
                 [](Routing::SubdivideSegmentBuilder& b) { return Describe(b.GetReverseDirection()); });
         }},
        {"Routing::SubdivideSegmentBuilder::GetSubdividePoint", Answer::Empty,
         [] {
             return SubdivideSegmentBuilderAnswer(
                 [](Routing::SubdivideSegmentBuilder& b) { return Describe(b.GetSubdividePoint()); });
         }},
        {"ERROR_acknowledge", Answer::Raise,
         [] {
             // The exception handed over has code 1 and the text "acknowledged". The scripted
             // raise has another code and the text "scripted", so the test can tell it from this
             // argument being thrown back.
             ERROR_acknowledge(Error::Exception("EveryHostCallTest", __LINE__, 1, "acknowledged"));
             return std::string("ran");
         }},
        {"ERROR_assertion_failed", Answer::Raise, [] { return Call(ERROR_assertion_failed); }},
        {"ERROR_lprintf", Answer::Raise, [] { return Call(ERROR_lprintf); }},
        {"ERROR_note", Answer::Raise, [] { return Call(ERROR_note); }},
        {"ES_ROUTE_ask_cross_curves", Answer::Status, [] { return Call(ES_ROUTE_ask_cross_curves); }},
        {"ES_ROUTE_ask_cross_style", Answer::Status, [] { return Call(ES_ROUTE_ask_cross_style); }},
        {"ES_ROUTE_ask_curve_segments", Answer::Status, [] { return Call(ES_ROUTE_ask_curve_segments); }},
        {"ES_ROUTE_ask_curve_segment", Answer::Status, [] { return Call(ES_ROUTE_ask_curve_segment); }},
        {"ES_ROUTE_ask_port_align_vector", Answer::Status,
         [] { return Call(ES_ROUTE_ask_port_align_vector); }},
        {"ES_ROUTE_ask_port_position", Answer::Status, [] { return Call(ES_ROUTE_ask_port_position); }},
        {"ES_ROUTE_ask_rcp_on_port", Answer::Status, [] { return Call(ES_ROUTE_ask_rcp_on_port); }},
        {"ES_ROUTE_ask_rcp_segments", Answer::Status, [] { return Call(ES_ROUTE_ask_rcp_segments); }},
        {"ES_ROUTE_ask_rcp_corner", Answer::Status, [] { return Call(ES_ROUTE_ask_rcp_corner); }},
        {"ES_ROUTE_ask_rcp_corners", Answer::Status, [] { return Call(ES_ROUTE_ask_rcp_corners); }},
        {"ES_ROUTE_ask_rcp_cope_corners", Answer::Status, [] { return Call(ES_ROUTE_ask_rcp_cope_corners); }},
        {"ES_ROUTE_ask_rcp_disc_corners", Answer::Status, [] { return Call(ES_ROUTE_ask_rcp_disc_corners); }},
        {"ES_ROUTE_ask_rcp_bend_corners", Answer::Status, [] { return Call(ES_ROUTE_ask_rcp_bend_corners); }},
        {"ES_ROUTE_ask_rcp_miter_corners", Answer::Status, [] { return Call(ES_ROUTE_ask_rcp_miter_corners); }},
        {"ES_ROUTE_ask_segment_sbend_crnr", Answer::Status,
         [] { return Call(ES_ROUTE_ask_segment_sbend_crnr); }},
        {"ES_ROUTE_ask_object_sbend_radius", Answer::Status,
         [] { return Call(ES_ROUTE_ask_object_sbend_radius); }},
        {"ES_ROUTE_ask_sbend_type", Answer::Status, [] { return Call(ES_ROUTE_ask_sbend_type); }},
        {"ROUTE_ask_segment_ubend_crnr", Answer::Status, [] { return Call(ROUTE_ask_segment_ubend_crnr); }},
        {"ROUTE_is_rcp_bend_seg_rcp", Answer::Empty, [] { return Call(ROUTE_is_rcp_bend_seg_rcp); }},
        {"ROUTE_is_rcp_bend_corner", Answer::Empty, [] { return Call(ROUTE_is_rcp_bend_corner); }},
        {"ROUTE_ask_object_bend_radius", Answer::Status, [] { return Call(ROUTE_ask_object_bend_radius); }},
        {"Attr::CopyUserAttributes", Answer::Status, [] { return Call(Attr::CopyUserAttributes); }},
        {"ROUTE__is_corner_valid_at_rcp", Answer::Empty, [] { return Call(ROUTE__is_corner_valid_at_rcp); }},
        {"ROUTE_is_segment_qualifes_for_u_bend_corner", Answer::Empty,
         [] { return Call(ROUTE_is_segment_qualifes_for_u_bend_corner); }},
        {"ROUTE_validate_cut_elbow_crn", Answer::Status, [] { return Call(ROUTE_validate_cut_elbow_crn); }},
        {"FACET_line_line_dist", Answer::Raise, [] { return Call(FACET_line_line_dist); }},
        {"FACET_line_line_closest_point", Answer::Status, [] { return Call(FACET_line_line_closest_point); }},
        {"SOLVE_function_root", Answer::Status, [] { return Call(SOLVE_function_root); }},
        {"em015a", Answer::Status, [] { return Call(em015a); }},
        {"Routing::CopeCornerBuilder::GetSelectControlPoint", Answer::Empty,
         [] {
             return CopeCornerBuilderAnswer(
                 [](Routing::CopeCornerBuilder& b) { return Describe(b.GetSelectControlPoint()); });
         }},
        {"Routing::CopeCornerBuilder::ControlPointSelection::GetValue", Answer::Empty,
         [] {
             // The builder is made for a real control point, where the common helper would pass a
             // null tag. With a null tag the query would answer null with or without the script.
             const tag_t point = host::CreateControlPoint(CONTEXT_ask_work_part(), {0, 0, 0})->Tag();
             const std::unique_ptr<Routing::CopeCornerBuilder, void (*)(Routing::CopeCornerBuilder*)> builder(
                 new Routing::CopeCornerBuilder(CONTEXT_ask_work_part(), point),
                 [](Routing::CopeCornerBuilder* b) { OM::DeleteObject(b); });
             // Compared with the point instead of printed. An unscripted call gives "true"; the
             // scripted empty answer differs from the point and gives "false", which is on the
             // accepted list.
             return Describe(builder->GetSelectControlPoint()->GetValue() == point);
         }},
        {"Routing::CopeCorner::AskStocks", Answer::Empty,
         [] {
             // One tag is put into the stock list, so a call that ran would report a count of 1
             // and the row would read "true". The tag need not be that of a stock, because the row
             // looks only at the count.
             const Routing::CopeCorner cope(CONTEXT_ask_work_part(), NULL_TAG, {CONTEXT_ask_work_part()});
             int count = 0;
             tag_t* stocks = nullptr;
             cope.AskStocks(&count, &stocks);
             // The array is an allocation of the host that belongs to the caller, so the row gives
             // it back. After an empty answer it is still null.
             SM_free(stocks);
             return Describe(count > 0);
         }},
        {"Routing::MultiSegmentCorner::AskSegments", Answer::Empty,
         [] {
             // The same arrangement for the corner's segments: one entry in the list makes the
             // ordinary answer 1, so 0 can come from nowhere but the script.
             const Routing::MultiSegmentCorner disc(CONTEXT_ask_work_part(), NULL_TAG, {CONTEXT_ask_work_part()});
             int count = 0;
             tag_t* segments = nullptr;
             disc.AskSegments(&count, &segments);
             SM_free(segments);
             // The count was set to 0 before the call, so the row reads "false" both when the
             // script writes 0 and when it writes nothing; that the script was used at all is
             // checked by the test afterwards.
             return Describe(count > 0);
         }},
        {"Routing::CopeCornerBuilder::GetSelectCopeStock", Answer::Empty,
         [] {
             return CopeCornerBuilderAnswer(
                 [](Routing::CopeCornerBuilder& b) { return Describe(b.GetSelectCopeStock()); });
         }},
        {"Routing::CopeCornerBuilder::SetStockTagListLength", Answer::Status,
         [] {
             // The status is the return value of the setter; the length 1 is an ordinary argument
             // and is not read back.
             return CopeCornerBuilderAnswer(
                 [](Routing::CopeCornerBuilder& b) { return Describe(b.SetStockTagListLength(1)); });
         }},
        {"Routing::CopeCornerBuilder::SetStockTagList", Answer::Status,
         [] {
             // Index 0 is used without a list length having been set, which does not matter here
             // because the scripted status is answered in place of the work.
             return CopeCornerBuilderAnswer(
                 [](Routing::CopeCornerBuilder& b) { return Describe(b.SetStockTagList(0, NULL_TAG)); });
         }},
        {"Routing::CopeCornerBuilder::AskStocksAtControlPoint", Answer::Raise,
         [] {
             return CopeCornerBuilderAnswer([](Routing::CopeCornerBuilder& b) {
                 // The set is filled by reference, so the function has no return value that could
                 // carry an empty answer; the row therefore scripts a raise.
                 std::set<tag_t> stocks;
                 b.AskStocksAtControlPoint(NULL_TAG, stocks);
                 return std::string("ran");
             });
         }},
        {"Routing::CopeCornerBuilder::AskChosenStocks", Answer::Raise,
         [] {
             return CopeCornerBuilderAnswer([](Routing::CopeCornerBuilder& b) {
                 std::set<tag_t> stocks;
                 b.AskChosenStocks(stocks);
                 return std::string("ran");
             });
         }},
        {"Routing::CopeCornerBuilder::AskLabelMap", Answer::Raise,
         [] {
             return CopeCornerBuilderAnswer([](Routing::CopeCornerBuilder& b) {
                 Routing::CopeLabelMap labels;
                 // Labels are asked of a builder on a null control point. The map exists just to
                 // satisfy the signature and is dropped when the raise unwinds the lambda.
                 b.AskLabelMap(labels);
                 return std::string("ran");
             });
         }},
        {"Routing::CopeCornerBuilder::AskStockLabel", Answer::Empty,
         [] {
             // The sense is turned round so that a flag is described: an empty label reads
             // "false", a label with text reads "true".
             return CopeCornerBuilderAnswer(
                 [](Routing::CopeCornerBuilder& b) { return Describe(!b.AskStockLabel(NULL_TAG).empty()); });
         }},
        {"ES_ROUTE_ask_segment_bend_crnr", Answer::Status,
         [] { return Call(ES_ROUTE_ask_segment_bend_crnr); }},
        {"ES_ROUTE_ask_segment_end_objs", Answer::Status, [] { return Call(ES_ROUTE_ask_segment_end_objs); }},
        {"ES_ROUTE_ask_segment_stock", Answer::Status, [] { return Call(ES_ROUTE_ask_segment_stock); }},
        {"ES_ROUTE_ask_stock_data_is_bundle", Answer::Empty,
         [] { return Call(ES_ROUTE_ask_stock_data_is_bundle); }},
        {"ES_ROUTE_ask_stock_data_anchors", Answer::Status, [] { return Call(ES_ROUTE_ask_stock_data_anchors); }},
        {"ES_ROUTE_ask_stock_data_cross", Answer::Status, [] { return Call(ES_ROUTE_ask_stock_data_cross); }},
        {"ES_ROUTE_is_cross_circular", Answer::Empty, [] { return Call(ES_ROUTE_is_cross_circular); }},
        {"ES_ROUTE_is_segment_built_in_path", Answer::Empty,
         [] { return Call(ES_ROUTE_is_segment_built_in_path); }},
        {"ES_ask_entity_type", Answer::Empty, [] { return Call(ES_ask_entity_type); }},
        {"ES_ask_coordinates_of_line", Answer::Status, [] { return Call(ES_ask_coordinates_of_line); }},
        {"ES_ask_coordinates_of_point", Answer::Status, [] { return Call(ES_ask_coordinates_of_point); }},
        {"ES_create_point_in_part_condemn", Answer::Status,
         [] { return Call(ES_create_point_in_part_condemn); }},
        {"EVC_ask_arc_data", Answer::Status, [] { return Call(EVC_ask_arc_data); }},
        {"EVC_ask_arc_length", Answer::Raise, [] { return Call(EVC_ask_arc_length); }},
        {"EVC_ask_closest_point", Answer::Raise, [] { return Call(EVC_ask_closest_point); }},
        {"EVC_ask_curve_limits", Answer::Raise, [] { return Call(EVC_ask_curve_limits); }},
        {"EVC_ask_curve_type", Answer::Raise, [] { return Call(EVC_ask_curve_type); }},
        {"EVC_evaluate", Answer::Raise, [] { return Call(EVC_evaluate); }},
        {"EVC_evaluate_unit_vectors", Answer::Raise, [] { return Call(EVC_evaluate_unit_vectors); }},
        {"EVC_free", Answer::Raise, [] { return Call(EVC_free); }},
        {"EVC_initialize", Answer::Raise, [] { return Call(EVC_initialize); }},
        {"EVC_normalize_parameter", Answer::Raise, [] { return Call(EVC_normalize_parameter); }},
        {"OM_ask_referencing_top_objects", Answer::Status,
         [] { return Call(OM_ask_referencing_top_objects); }},
        {"ROUTE_ask_current_tile", Answer::Empty, [] { return Call(ROUTE_ask_current_tile); }},
        {"ROUTE_ask_prefs_stock_style", Answer::Empty, [] { return Call(ROUTE_ask_prefs_stock_style); }},
        {"ROUTE_is_object_flexed", Answer::Empty, [] { return Call(ROUTE_is_object_flexed); }},
        {"ROUTE_is_segment_really_interior", Answer::Empty, [] { return Call(ROUTE_is_segment_really_interior); }},
        {"ROUTE_qtr3_get_all_constraints", Answer::Status,
         [] { return Call(ROUTE_qtr3_get_all_constraints); }},
        {"ROUTE_qtr3_get_object_constrainted_ports", Answer::Status,
         [] { return Call(ROUTE_qtr3_get_object_constrainted_ports); }},
        {"ROUTE_qtr3_get_spline_type", Answer::Status, [] { return Call(ROUTE_qtr3_get_spline_type); }},
        {"ROUTE_reverse_add_dir", Answer::Empty, [] { return Call(ROUTE_reverse_add_dir); }},
        {"ROUTE_stock_ask_allow_merge", Answer::Status, [] { return Call(ROUTE_stock_ask_allow_merge); }},
        {"ROUTE_stock_ask_stock_ports", Answer::Status, [] { return Call(ROUTE_stock_ask_stock_ports); }},
        {"ROUTE_stock_ask_rect_dim", Answer::Status, [] { return Call(ROUTE_stock_ask_rect_dim); }},
        {"ROUTE_FindXformOrientationOnSegment", Answer::Status,
         [] { return Call(ROUTE_FindXformOrientationOnSegment); }},
        {"ROUTE_ask_app_view_fold_types", Answer::Raise, [] { return Call(ROUTE_ask_app_view_fold_types); }},
        {"Routing::IsStockValidForFoldPlacement", Answer::Empty,
         [] { return Call(Routing::IsStockValidForFoldPlacement); }},
        {"ROUTE_ask_stock_thickness_in_part", Answer::Status,
         [] { return Call(ROUTE_ask_stock_thickness_in_part); }},
        {"ev_crv_length", Answer::Raise, [] { return Call(ev_crv_length); }},
        {"COMP_path_evaluatorFactory::Create", Answer::Raise,
         [] { return Describe(COMP_path_evaluatorFactory::Create(NULL_TAG)); }},
        {"COMP_path_evaluator::GetLength", Answer::Raise,
         [] { return Describe(COMP_path_evaluator(NULL_TAG).GetLength()); }},
        {"COMP_path_evaluator::GetPosition", Answer::Raise,
         [] { return Describe(COMP_path_evaluator(NULL_TAG).GetPosition({0, 0, 0})); }},
        {"COMP_path_evaluator::GetPoint", Answer::Raise, [] {
             // The value is dropped because Describe has no form for a point, and "ran" stands for
             // coming back at all. The two rows before it can print their result, as a length and
             // a position are numbers.
             COMP_path_evaluator(NULL_TAG).GetPoint(0);
             return std::string("ran");
         }},
        {"ROUTE_stock_set_allow_merge", Answer::Status, [] { return Call(ROUTE_stock_set_allow_merge); }},
        {"Routing::IsOpenLoopCrossSection", Answer::Empty, [] { return Call(Routing::IsOpenLoopCrossSection); }},
        {"Routing::IsStockTransition", Answer::Empty, [] { return Call(Routing::IsStockTransition); }},
        {"Routing::PathFinder::BuildPaths", Answer::Status, [] { return Describe(Routing::PathFinder().BuildPaths({}, "")); }},
        {"Routing::PathFinder::GetSourceRcp", Answer::Empty, [] { return Describe(Routing::PathFinder().GetSourceRcp(0)); }},
        {"Routing::PathFinder::GetTargetRcp", Answer::Empty, [] { return Describe(Routing::PathFinder().GetTargetRcp(0)); }},
        {"Routing::ROUTE_GetExtensionObjForPoint", Answer::Empty,
         [] { return Call(Routing::ROUTE_GetExtensionObjForPoint); }},
        {"Routing::ROUTE_GetSplineShapeType", Answer::Empty,
         [] { return Call(Routing::ROUTE_GetSplineShapeType); }},
        {"Routing::numberOfClosedLoops", Answer::Status, [] { return Call(Routing::numberOfClosedLoops); }},
        {"ZKPOS_constraint_ask_type", Answer::Status, [] { return Call(ZKPOS_constraint_ask_type); }},
        {"em21", Answer::Empty, [] { return Call(em21); }},
        {"EXP_ask_value_of_exp", Answer::Status, [] { return Call(EXP_ask_value_of_exp); }},
        {"EXP_ask_formula", Answer::Status, [] { return Call(EXP_ask_formula); }},
        {"EXP_is_const_exp", Answer::Status, [] { return Call(EXP_is_const_exp); }},
        {"EXP_ask_value_of_exp_str_safe", Answer::Status, [] { return Call(EXP_ask_value_of_exp_str_safe); }},
        {"EXP_create_sys_exp_with_units", Answer::Status, [] { return Call(EXP_create_sys_exp_with_units); }},
        {"EXP_display_error", Answer::Raise, [] { return Call(EXP_display_error); }},
        {"EXP_format_value", Answer::Raise, [] { return Call(EXP_format_value); }},
        {"EXP_set_formula", Answer::Status, [] { return Call(EXP_set_formula); }},
        {"EXP_edit_exp", Answer::Status, [] { return Call(EXP_edit_exp); }},
        {"EXP_is_valid_syntax", Answer::Empty, [] { return Call(EXP_is_valid_syntax); }},
        {"FACET_is_body", Answer::Empty, [] { return Call(FACET_is_body); }},
        {"GIT_add_snap_tb_methods", Answer::Raise, [] { return Call(GIT_add_snap_tb_methods); }},
        {"GIT_add_snap_types", Answer::Raise, [] { return Call(GIT_add_snap_types); }},
        {"GIT_ask_snap_data", Answer::Empty, [] { return Call(GIT_ask_snap_data); }},
        {"GIT_ask_snap_toggles_mask", Answer::Empty, [] { return Call(GIT_ask_snap_toggles_mask); }},
        {"GIT_process_selected_object", Answer::Raise, [] { return Call(GIT_process_selected_object); }},
        {"GIT_set_snap_toggles_mask", Answer::Raise, [] { return Call(GIT_set_snap_toggles_mask); }},
        {"INFER_PT_ask_rectified_pos", Answer::Empty, [] { return Call(INFER_PT_ask_rectified_pos); }},
        {"INFER_PT_ask_snap_object", Answer::Empty, [] { return Call(INFER_PT_ask_snap_object); }},
        {"INFER_PT_ask_snap_type", Answer::Raise, [] { return Call(INFER_PT_ask_snap_type); }},
        {"INFER_PT_create_data", Answer::Empty, [] { return Call(INFER_PT_create_data); }},
        {"INFER_PT_free_data", Answer::Raise, [] { return Call(INFER_PT_free_data); }},
        {"INFER_PT_rectify_pos", Answer::Empty, [] { return Call(INFER_PT_rectify_pos); }},
        {"INFER_PT_set_vdc_pos", Answer::Raise, [] { return Call(INFER_PT_set_vdc_pos); }},
        {"IP_ask_data_of_extract_so", Answer::Status, [] { return Call(IP_ask_data_of_extract_so); }},
        {"KRUNAV__get_current_navigator", Answer::Empty, [] { return Call(KRUNAV__get_current_navigator); }},
        {"KRUNAV_register_rule_create_fn", Answer::Raise, [] { return Call(KRUNAV_register_rule_create_fn); }},
        {"KRUNAV_is_dialog_active", Answer::Empty, [] { return Call(KRUNAV_is_dialog_active); }},
        {"KRUNAV_free_menu_contents", Answer::Raise, [] { return Call(KRUNAV_free_menu_contents); }},
        {"KRUNAV_call_cbs", Answer::Raise, [] { return Call(KRUNAV_call_cbs); }},
        {"TL_ask_owner", Answer::Empty, [] { return Call(TL_ask_owner); }},
        {"TL_ask_item_state", Answer::Raise, [] { return Call(TL_ask_item_state); }},
        {"TL_clear_item_state", Answer::Raise, [] { return Call(TL_clear_item_state); }},
        {"TL_set_item_has_children", Answer::Raise, [] { return Call(TL_set_item_has_children); }},
        {"TL_open_item", Answer::Raise, [] { return Call(TL_open_item); }},
        {"TL_delete_item", Answer::Raise, [] { return Call(TL_delete_item); }},
        {"TL_ask_first_child", Answer::Empty, [] { return Call(TL_ask_first_child); }},
        {"TL_ask_next_sibling", Answer::Empty, [] { return Call(TL_ask_next_sibling); }},
        {"TL_select_item", Answer::Raise, [] { return Call(TL_select_item); }},
        {"DDM_GW_register_drop_handler", Answer::Status, [] { return Call(DDM_GW_register_drop_handler); }},
        {"DDM_get_data", Answer::Empty, [] { return Call(DDM_get_data); }},
        {"QVUI_is_da2_open", Answer::Empty, [] { return Call(QVUI_is_da2_open); }},
        {"QVUI_begin_extra_special", Answer::Raise, [] { return Call(QVUI_begin_extra_special); }},
        {"MT_set_working_indicator", Answer::Raise, [] { return Call(MT_set_working_indicator); }},
        {"SEL_clear_mdyn_selection", Answer::Raise, [] { return Call(SEL_clear_mdyn_selection); }},
        {"QVTL_prevent_redraw", Answer::Raise, [] { return Call(QVTL_prevent_redraw); }},
        {"LISTUI_is_managed", Answer::Empty, [] { return Call(LISTUI_is_managed); }},
        {"listUIinit", Answer::Raise, [] { return Call(listUIinit); }},
        {"listUIopen", Answer::Raise, [] { return Call(listUIopen); }},
        {"listUIcleanText", Answer::Raise, [] { return Call(listUIcleanText); }},
        {"SM_string_copy_persistent", Answer::Empty, [] { return Call(SM_string_copy_persistent); }},
        {"OM_add_link", Answer::Status, [] { return Call(OM_add_link); }},
        {"OM_ask_links", Answer::Empty, [] { return Call(OM_ask_links); }},
        {"OM_remove_all_links", Answer::Raise, [] { return Call(OM_remove_all_links); }},
        {"Routing::ReuseLibraryDatabase::HasValidHierarchy", Answer::Empty,
         [] { return Describe(Routing::ReuseLibraryDatabase::Get()->HasValidHierarchy()); }},
        {"Routing::ReuseLibraryDatabase::ReloadDatabase", Answer::Raise,
         [] {
             // Reloading is asked of the one database the session shares. The scripted raise comes
             // in place of the reload, so the later rows do not find a database changed by this
             // one.
             Routing::ReuseLibraryDatabase::Get()->ReloadDatabase(true);
             return std::string("ran");
         }},
        {"Routing::ReuseLibraryDatabase::LoadSpecifications", Answer::Raise,
         [] {
             // The argument asks for the full form of the call, but as for the reload above
             // nothing is loaded when the script answers.
             Routing::ReuseLibraryDatabase::Get()->LoadSpecifications(true);
             return std::string("ran");
         }},
        {"Routing::ReuseLibraryDatabase::GetSpecificationNames", Answer::Raise,
         [] {
             // The output text is required by the signature. The names that would be answered are
             // described only if the raise did not come.
             UString active;
             return Describe(Routing::ReuseLibraryDatabase::Get()->GetSpecificationNames(active));
         }},
        {"Routing::ReuseLibraryDatabase::IsLegacySpecification", Answer::Raise,
         [] { return Describe(Routing::ReuseLibraryDatabase::Get()->IsLegacySpecification(UString("Steam"))); }},
        {"Routing::ReuseLibraryDatabase::IsSpecNameUsed", Answer::Raise,
         [] { return Describe(Routing::ReuseLibraryDatabase::Get()->IsSpecNameUsed(UString("Steam"))); }},
        {"Routing::ReuseLibraryDatabase::SetCurrentSpecification", Answer::Status,
         [] { return Describe(Routing::ReuseLibraryDatabase::Get()->SetCurrentSpecification(UString("None"))); }},
        {"Routing::XMLSpecificationsManager::GetSpecificationByName", Answer::Empty,
         [] {
             // An empty record for the search to fill. The scripted answer is the flag "false", as
             // for a name that was not found, and the record is not read.
             Routing::Specification specification;
             return Describe(Routing::XMLSpecificationsManager::GetSpecificationByName(UString("Steam"),
                                                                                       specification));
         }},
        {"Routing::XMLSpecificationsManager::AddSpecificationAndSave", Answer::Status,
         [] {
             // The record is built from its name alone. With the script in force the status is
             // answered before anything is saved, so no specification stays behind for the removal
             // row below.
             return Describe(
                 Routing::XMLSpecificationsManager::AddSpecificationAndSave(Routing::Specification(UString("Steam"))));
         }},
        {"Routing::XMLSpecificationsManager::RemoveSpecificationAndSave", Answer::Status,
         [] {
             // Removal is given a record made for the purpose, not one fetched from the store; the
             // name has not been added before.
             return Describe(Routing::XMLSpecificationsManager::RemoveSpecificationAndSave(
                 Routing::Specification(UString("Steam"))));
         }},
        {"Routing::XMLSpecificationsManager::CanWriteToSpecificationFile", Answer::Status,
         [] {
             int status = 0;
             // The function splits its answer into a flag and a status written by reference. The
             // row joins them again: when writing is refused the status is the outcome, so a
             // scripted 7531 reads "value 7531", and when it is allowed the outcome is "value 0",
             // which fails the row.
             const bool writable = Routing::XMLSpecificationsManager::CanWriteToSpecificationFile(status);
             return Describe(writable ? 0 : status);
         }},
        {"Routing::XMLSpecificationsManager::NotifyApplicationChanged", Answer::Raise,
         [] {
             // A static notification without arguments or answer. Being listed as a raise is what
             // makes it testable, since there is no status or object in which a script could show
             // itself.
             Routing::XMLSpecificationsManager::NotifyApplicationChanged();
             return std::string("ran");
         }},
        {"MAP_model_to_view", Answer::Raise, [] { return Call(MAP_model_to_view); }},
        {"MAP_view_to_abs", Answer::Raise, [] { return Call(MAP_view_to_abs); }},
        {"MIN_point_object", Answer::Status, [] { return Call(MIN_point_object); }},
        {"MTX3_init", Answer::Status, [] { return Call(MTX3_init); }},
        {"MTX3_rot_about_axis", Answer::Raise, [] { return Call(MTX3_rot_about_axis); }},
        {"MTX3_vec_multiply", Answer::Raise, [] { return Call(MTX3_vec_multiply); }},
        {"MT_user_controlled_message", Answer::Raise, [] { return Call(MT_user_controlled_message); }},
        {"MT_message_list_dialog", Answer::Raise, [] { return Call(MT_message_list_dialog); }},
        {"UICOMP_on_path_angularFactory::Create", Answer::Raise,
         [] {
             UICOMP_on_path_angular* made = UICOMP_on_path_angularFactory::Create(
                 UString("Point"), UString("Position on Spine"), 0.0, {}, {0, 0, 1}, {1, 0, 0}, NULL_TAG, 1);
             // Reached only if Create came back. The handle is then taken apart with
             // cascade_destroy before the object is deleted; on the expected path Create raises
             // and there is nothing to clean up.
             made->cascade_destroy();
             OM::DeleteObject(made);
             return std::string("ran");
         }},
        {"Routing::RouteSweptTwistBuilder::GetSpine", Answer::Empty,
         [] {
             // The builder type is named explicitly because a bare lambda is passed, and the null
             // tag comes last as the further constructor argument.
             return NewBuilderAnswer<Routing::RouteSweptTwistBuilder>(
                 [](Routing::RouteSweptTwistBuilder& b) { return Describe(b.GetSpine()); }, NULL_TAG);
         }},
        {"Routing::RouteSweptTwistBuilder::CountDistinctLocations", Answer::Empty,
         [] {
             // A count is described as a number, so its empty answer is "value 0".
             return NewBuilderAnswer<Routing::RouteSweptTwistBuilder>(
                 [](Routing::RouteSweptTwistBuilder& b) { return Describe(b.CountDistinctLocations()); }, NULL_TAG);
         }},
        {"Routing::RouteSweptTwistBuilder::Validate", Answer::Status,
         [] {
             // Validate answers its status directly, so the row is a status row although the two
             // queries of the same builder above are empty-answer rows.
             return NewBuilderAnswer<Routing::RouteSweptTwistBuilder>(
                 [](Routing::RouteSweptTwistBuilder& b) { return Describe(b.Validate()); }, NULL_TAG);
         }},
        {"UI_COMPOS_clashFactory::Create", Answer::Raise,
         [] {
             // The created object is not kept, as the factory is expected to raise before it has
             // made one.
             UI_COMPOS_clashFactory::Create(NULL_TAG);
             return std::string("ran");
         }},
        {"MT_ask_component_type", Answer::Raise, [] { return Call(MT_ask_component_type); }},
        {"MT_ask_working_dialog_response", Answer::Raise,
         [] { return Call(MT_ask_working_dialog_response); }},
        {"MT_create_filebox", Answer::Raise, [] { return Call(MT_create_filebox); }},
        {"MT_create_working_dialog", Answer::Raise, [] { return Call(MT_create_working_dialog); }},
        {"MT_destroy_working_dialog", Answer::Raise, [] { return Call(MT_destroy_working_dialog); }},
        {"OCC_ask_instance_of_part_occ", Answer::Empty, [] { return Call(OCC_ask_instance_of_part_occ); }},
        {"OCC_ask_parent_part_occ", Answer::Empty, [] { return Call(OCC_ask_parent_part_occ); }},
        {"OCC_ask_part_occ_of_instance", Answer::Empty, [] { return Call(OCC_ask_part_occ_of_instance); }},
        {"OCC_ask_part_occ_of_instance_tol", Answer::Empty,
         [] { return Call(OCC_ask_part_occ_of_instance_tol); }},
        {"OCC_ask_part_occurrence", Answer::Empty, [] { return Call(OCC_ask_part_occurrence); }},
        {"OCC_ask_prototype_of_occ", Answer::Empty, [] { return Call(OCC_ask_prototype_of_occ); }},
        {"OCC_is_occurrence", Answer::Empty, [] { return Call(OCC_is_occurrence); }},
        {"OCC_is_occurrence_p", Answer::Empty, [] { return Call(OCC_is_occurrence_p); }},
        {"OM::UserObjectName::Get", Answer::Empty, [] { return Call(OM::UserObjectName::Get); }},
        {"OM::UserObjectName::Set", Answer::Raise,
         [] {
             // Naming a null tag changes no object. The name has to be passed as a UString, for
             // which the common Call would have supplied an empty one.
             OM::UserObjectName::Set(NULL_TAG, UString("name"));
             return std::string("ran");
         }},
        {"OM_ask_class_name", Answer::Empty, [] { return Call(OM_ask_class_name); }},
        {"OM_count_referencing_top_objects", Answer::Empty,
         [] { return Call(OM_count_referencing_top_objects); }},
        {"OM_delete_object", Answer::Status, [] { return Call(OM_delete_object); }},
        {"OM::ObjectFactory::CreateObject", Answer::Empty,
         [] { return Describe(OM::ObjectFactory::CreateObject(0, 1, nullptr)); }},
        {"OM_is_stub", Answer::Empty, [] { return Call(OM_is_stub); }},
        {"PART_ask_part_of_object", Answer::Empty, [] { return Call(PART_ask_part_of_object); }},
        {"PART_ask_units", Answer::Raise, [] { return Call(PART_ask_units); }},
        {"PART_name_for_display", Answer::Status, [] { return Call(PART_name_for_display); }},
        {"PN_refresh_for_objects", Answer::Raise, [] { return Call(PN_refresh_for_objects); }},
        {"POINT_ask_offset_base", Answer::Empty, [] { return Call(POINT_ask_offset_base); }},
        {"POINT_ask_surface_parms", Answer::Status, [] { return Call(POINT_ask_surface_parms); }},
        {"POINT_is_extracted_point", Answer::Empty, [] { return Call(POINT_is_extracted_point); }},
        {"POINT_is_on_surface", Answer::Empty, [] { return Call(POINT_is_on_surface); }},
        {"POINT_is_route_offset", Answer::Empty, [] { return Call(POINT_is_route_offset); }},
        {"POINT_route_offset_ask_data", Answer::Status, [] { return Call(POINT_route_offset_ask_data); }},
        {"POINT_set_coordinates", Answer::Status, [] { return Call(POINT_set_coordinates); }},
        {"PX_curve_ask_data", Answer::Status, [] { return Call(PX_curve_ask_data); }},
        {"PX_edge_ask_body_sm", Answer::Empty, [] { return Call(PX_edge_ask_body_sm); }},
        {"PX_edge_ask_type", Answer::Status, [] { return Call(PX_edge_ask_type); }},
        {"PX_face_ask_body_sm", Answer::Empty, [] { return Call(PX_face_ask_body_sm); }},
        {"QVUI_enter_global_da2", Answer::Status, [] { return Call(QVUI_enter_global_da2); }},
        {"REPLACE_select_part_file_dialog", Answer::Raise,
         [] { return Call(REPLACE_select_part_file_dialog); }},
        {"RM_ask_current_part", Answer::Empty, [] { return Call(RM_ask_current_part); }},
        {"RM_ask_entity_type", Answer::Status, [] { return Call(RM_ask_entity_type); }},
        {"RM_ask_entity_type_and_subtype", Answer::Status,
         [] { return Call(RM_ask_entity_type_and_subtype); }},
        {"RM_set_got_dumb_state", Answer::Raise, [] { return Call(RM_set_got_dumb_state); }},
        {"ROUTE_ask_object_tile", Answer::Empty, [] { return Call(ROUTE_ask_object_tile); }},
        {"ROUTE_ask_overstock_application_type", Answer::Status, [] { return Call(ROUTE_ask_overstock_application_type); }},
        {"ROUTE_ask_overstock_covered_stocks", Answer::Status, [] { return Call(ROUTE_ask_overstock_covered_stocks); }},
        {"ROUTE_ask_overstock_gap_distance", Answer::Empty, [] { return Call(ROUTE_ask_overstock_gap_distance); }},
        {"ROUTE_ask_overstock_no_cover_flag", Answer::Empty, [] { return Call(ROUTE_ask_overstock_no_cover_flag); }},
        {"ROUTE_ask_overstock_number_of_wraps", Answer::Empty, [] { return Call(ROUTE_ask_overstock_number_of_wraps); }},
        {"ROUTE_ask_overstock_overlap", Answer::Empty, [] { return Call(ROUTE_ask_overstock_overlap); }},
        {"ROUTE_ask_overstock_segment_set", Answer::Empty, [] { return Call(ROUTE_ask_overstock_segment_set); }},
        {"ROUTE_ask_prefs_stock_anchor", Answer::Status, [] { return Call(ROUTE_ask_prefs_stock_anchor); }},
        {"ROUTE_ask_segment_set_defining_direction", Answer::Status, [] { return Call(ROUTE_ask_segment_set_defining_direction); }},
        {"ROUTE_ask_segment_set_defining_points", Answer::Status, [] { return Call(ROUTE_ask_segment_set_defining_points); }},
        {"ROUTE_ask_segment_set_definition_method", Answer::Status, [] { return Call(ROUTE_ask_segment_set_definition_method); }},
        {"ROUTE_ask_segment_set_end_offset_exp", Answer::Empty, [] { return Call(ROUTE_ask_segment_set_end_offset_exp); }},
        {"ROUTE_ask_segment_set_gap_value", Answer::Raise, [] { return Call(ROUTE_ask_segment_set_gap_value); }},
        {"ROUTE_ask_segment_set_number_of_pieces_value", Answer::Raise, [] { return Call(ROUTE_ask_segment_set_number_of_pieces_value); }},
        {"ROUTE_ask_segment_set_overstock", Answer::Status, [] { return Call(ROUTE_ask_segment_set_overstock); }},
        {"ROUTE_ask_segment_set_piece_length_value", Answer::Raise, [] { return Call(ROUTE_ask_segment_set_piece_length_value); }},
        {"ROUTE_ask_segment_set_segments", Answer::Status, [] { return Call(ROUTE_ask_segment_set_segments); }},
        {"ROUTE_ask_segment_set_start", Answer::Empty, [] { return Call(ROUTE_ask_segment_set_start); }},
        {"ROUTE_ask_segment_set_start_offset_exp", Answer::Empty, [] { return Call(ROUTE_ask_segment_set_start_offset_exp); }},
        {"ROUTE_AskAppViewFabOptionalCharx", Answer::Raise,
         [] { return Call(ROUTE_AskAppViewFabOptionalCharx); }},
        {"ROUTE_AskAppViewFabRequiredCharx", Answer::Raise,
         [] { return Call(ROUTE_AskAppViewFabRequiredCharx); }},
        {"ROUTE_AskAppViewPartOptionalCharx", Answer::Raise,
         [] { return Call(ROUTE_AskAppViewPartOptionalCharx); }},
        {"ROUTE_AskAppViewPartRequiredCharx", Answer::Raise,
         [] { return Call(ROUTE_AskAppViewPartRequiredCharx); }},
        {"ROUTE_AskAppViewStockOptionalCharx", Answer::Raise,
         [] { return Call(ROUTE_AskAppViewStockOptionalCharx); }},
        {"ROUTE_AskAppViewStockRequiredCharx", Answer::Raise,
         [] { return Call(ROUTE_AskAppViewStockRequiredCharx); }},
        {"ROUTE_AskOverstockPartType", Answer::Status, [] { return Call(ROUTE_AskOverstockPartType); }},
        {"ROUTE_compute_path_pos_by_parm_p", Answer::Status, [] { return Call(ROUTE_compute_path_pos_by_parm_p); }},
        {"ROUTE_validate_cut_back_length", Answer::Status, [] { return Call(ROUTE_validate_cut_back_length); }},
        {"ROUTE_ask_port_multiport", Answer::Empty, [] { return Call(ROUTE_ask_port_multiport); }},
        {"ROUTE_ask_terminal_multiport", Answer::Empty, [] { return Call(ROUTE_ask_terminal_multiport); }},
        {"ROUTE_ask_port_terminal_ports", Answer::Status, [] { return Call(ROUTE_ask_port_terminal_ports); }},
        {"ROUTE_ask_terminal_port_uid", Answer::Status, [] { return Call(ROUTE_ask_terminal_port_uid); }},
        {"ROUTE_ask_port_cut_back_length", Answer::Status, [] { return Call(ROUTE_ask_port_cut_back_length); }},
        {"ES_ROUTE_ask_port_extension_obj", Answer::Status, [] { return Call(ES_ROUTE_ask_port_extension_obj); }},
        {"ROUTE_create_extension_data", Answer::Status, [] { return Call(ROUTE_create_extension_data); }},
        {"ES_ROUTE_ask_port_stock", Answer::Status, [] { return Call(ES_ROUTE_ask_port_stock); }},
        {"ROUTE_find_explicit_path", Answer::Status, [] { return Call(ROUTE_find_explicit_path); }},
        {"ROUTE_is_segment_reversed", Answer::Empty, [] { return Call(ROUTE_is_segment_reversed); }},
        {"ROUTE_find_terminal_paths", Answer::Status, [] { return Call(ROUTE_find_terminal_paths); }},
        {"ELEC_is_terminal_port_used_by_a_connection", Answer::Empty,
         [] { return Call(ELEC_is_terminal_port_used_by_a_connection); }},
        {"ELEC_is_terminal_port_routed", Answer::Empty, [] { return Call(ELEC_is_terminal_port_routed); }},
        {"ROUTE_get_pnt_from_object_and_assoc", Answer::Status,
         [] { return Call(ROUTE_get_pnt_from_object_and_assoc); }},
        {"ROUTE_get_slp_from_object_and_assoc", Answer::Status,
         [] { return Call(ROUTE_get_slp_from_object_and_assoc); }},
        {"BCURVE_create_slope_extens", Answer::Status, [] { return Call(BCURVE_create_slope_extens); }},
        {"OCC_is_light_weight_occurrence", Answer::Empty, [] { return Call(OCC_is_light_weight_occurrence); }},
        {"OCC_ask_real_occurrence_p", Answer::Empty, [] { return Call(OCC_ask_real_occurrence_p); }},
        {"Routing::ModelTerminalsBuilder::GetPortSelection", Answer::Empty,
         [] { return ModelTerminalsBuilderAnswer([](Routing::ModelTerminalsBuilder& b) { return Describe(b.GetPortSelection()); }); }},
        {"Routing::ModelTerminalsBuilder::GetList", Answer::Empty,
         [] { return ModelTerminalsBuilderAnswer([](Routing::ModelTerminalsBuilder& b) { return Describe(b.GetList()); }); }},
        {"ROUTE_convert_scalar_as_length", Answer::Raise, [] { return Call(ROUTE_convert_scalar_as_length); }},
        {"ROUTE_convert_scalar_to_double", Answer::Raise, [] { return Call(ROUTE_convert_scalar_to_double); }},
        {"ROUTE_ConvertToLegacyType", Answer::Raise, [] { return Call(ROUTE_ConvertToLegacyType); }},
        {"ROUTE_ConvertFromLegacyType", Answer::Raise, [] { return Call(ROUTE_ConvertFromLegacyType); }},
        {"ROUTE_cross_section_ask_cover_flag", Answer::Status, [] { return Call(ROUTE_cross_section_ask_cover_flag); }},
        {"ROUTE_FindByTitleInCharx", Answer::Empty, [] { return Call(ROUTE_FindByTitleInCharx); }},
        {"ROUTE_FindCharxInEnvironment", Answer::Status, [] { return Call(ROUTE_FindCharxInEnvironment); }},
        {"ROUTE_FindOverstockWidth", Answer::Empty, [] { return Call(ROUTE_FindOverstockWidth); }},
        {"ROUTE_FindStockData", Answer::Empty, [] { return Call(ROUTE_FindStockData); }},
        {"ROUTE_is_fold_segment", Answer::Empty, [] { return Call(ROUTE_is_fold_segment); }},
        {"ROUTE_is_segment_piggy_back", Answer::Empty, [] { return Call(ROUTE_is_segment_piggy_back); }},
        {"ROUTE_is_stock_overstock", Answer::Empty, [] { return Call(ROUTE_is_stock_overstock); }},
        {"ROUTE_IsBodyFittingOverstock", Answer::Empty, [] { return Call(ROUTE_IsBodyFittingOverstock); }},
        {"ROUTE_IsEccentricLineSegment", Answer::Empty, [] { return Call(ROUTE_IsEccentricLineSegment); }},
        {"ROUTE__find_duplicate_rcps", Answer::Status, [] { return Call(ROUTE__find_duplicate_rcps); }},
        {"ROUTE_ask_app_view_chain_data", Answer::Status, [] { return Call(ROUTE_ask_app_view_chain_data); }},
        {"ROUTE_ask_all_ports_of_comp_or_group", Answer::Status,
         [] { return Call(ROUTE_ask_all_ports_of_comp_or_group); }},
        {"ROUTE_ask_app_view_confirm_branch_sel", Answer::Empty,
         [] { return Call(ROUTE_ask_app_view_confirm_branch_sel); }},
        {"ROUTE_ask_app_view_add_points_to_spline_on_subdivide", Answer::Empty,
         [] { return Call(ROUTE_ask_app_view_add_points_to_spline_on_subdivide); }},
        {"ROUTE_ask_app_view_create_tangency_between_splines", Answer::Empty,
         [] { return Call(ROUTE_ask_app_view_create_tangency_between_splines); }},
        {"ROUTE_ask_app_view_default_elbow_node_identifier", Answer::Empty,
         [] { return Call(ROUTE_ask_app_view_default_elbow_node_identifier); }},
        {"ROUTE_ask_app_view_default_stock_offset_exp", Answer::Empty,
         [] { return Call(ROUTE_ask_app_view_default_stock_offset_exp); }},
        {"ROUTE_ask_app_view_discipline", Answer::Empty, [] { return Call(ROUTE_ask_app_view_discipline); }},
        {"ROUTE_ask_app_view_division_flow_type", Answer::Raise,
         [] { return Call(ROUTE_ask_app_view_division_flow_type); }},
        {"ROUTE_ask_app_view_heal_path_curve_type", Answer::Raise,
         [] { return Call(ROUTE_ask_app_view_heal_path_curve_type); }},
        {"ROUTE_ask_app_view_highlight_stock", Answer::Empty,
         [] { return Call(ROUTE_ask_app_view_highlight_stock); }},
        {"ROUTE_ask_app_view_highlight_wire_path", Answer::Empty,
         [] { return Call(ROUTE_ask_app_view_highlight_wire_path); }},
        {"ROUTE_ask_app_view_start_cable_conduit_node", Answer::Raise,
         [] { return Call(ROUTE_ask_app_view_start_cable_conduit_node); }},
        {"ROUTE_ask_app_view_start_filler_node", Answer::Raise,
         [] { return Call(ROUTE_ask_app_view_start_filler_node); }},
        {"ROUTE_ask_app_view_start_overstock_node", Answer::Raise,
         [] { return Call(ROUTE_ask_app_view_start_overstock_node); }},
        {"ROUTE_ask_app_view_start_part_node", Answer::Raise,
         [] { return Call(ROUTE_ask_app_view_start_part_node); }},
        {"ROUTE_ask_app_view_start_space_reservation_node", Answer::Raise,
         [] { return Call(ROUTE_ask_app_view_start_space_reservation_node); }},
        {"ROUTE_ask_app_view_start_stock_node", Answer::Raise,
         [] { return Call(ROUTE_ask_app_view_start_stock_node); }},
        {"ROUTE_ask_app_view_watertight_fittings_optional_charx", Answer::Raise,
         [] { return Call(ROUTE_ask_app_view_watertight_fittings_optional_charx); }},
        {"ROUTE_ask_app_view_watertight_fittings_required_charx", Answer::Raise,
         [] { return Call(ROUTE_ask_app_view_watertight_fittings_required_charx); }},
        {"ROUTE_ask_current_app_view", Answer::Empty, [] { return Call(ROUTE_ask_current_app_view); }},
        {"ROUTE_ask_length_tolerance", Answer::Raise, [] { return Call(ROUTE_ask_length_tolerance); }},
        {"ROUTE_ask_object_in_work", Answer::Empty, [] { return Call(ROUTE_ask_object_in_work); }},
        {"ROUTE_ask_object_ports", Answer::Status, [] { return Call(ROUTE_ask_object_ports); }},
        {"ROUTE_ask_object_stock", Answer::Empty, [] { return Call(ROUTE_ask_object_stock); }},
        {"ROUTE_ask_part_duplicate_rcps", Answer::Status, [] { return Call(ROUTE_ask_part_duplicate_rcps); }},
        {"ROUTE_ask_part_occ_stock", Answer::Empty, [] { return Call(ROUTE_ask_part_occ_stock); }},
        {"ROUTE_stock_component_ask_stock", Answer::Empty, [] { return Call(ROUTE_stock_component_ask_stock); }},
        {"ROUTE_ask_part_segs", Answer::Status, [] { return Call(ROUTE_ask_part_segs); }},
        {"ROUTE_ask_port_division", Answer::Empty, [] { return Call(ROUTE_ask_port_division); }},
        {"ROUTE_ask_port_back_extension", Answer::Status, [] { return Call(ROUTE_ask_port_back_extension); }},
        {"ROUTE_ask_port_engaged_position", Answer::Status,
         [] { return Call(ROUTE_ask_port_engaged_position); }},
        {"ROUTE_ask_port_extension_length", Answer::Status,
         [] { return Call(ROUTE_ask_port_extension_length); }},
        {"ROUTE_ask_prefs_down_dir", Answer::Status, [] { return Call(ROUTE_ask_prefs_down_dir); }},
        {"ROUTE_ask_segment_all_stocks", Answer::Status, [] { return Call(ROUTE_ask_segment_all_stocks); }},
        {"ROUTE_ask_segment_end_props", Answer::Status, [] { return Call(ROUTE_ask_segment_end_props); }},
        {"ROUTE_ask_stock_dia", Answer::Empty, [] { return Call(ROUTE_ask_stock_dia); }},
        {"ROUTE_ask_tag_corner_info", Answer::Empty, [] { return Call(ROUTE_ask_tag_corner_info); }},
        {"ROUTE_compute_port_up_vector", Answer::Raise, [] { return Call(ROUTE_compute_port_up_vector); }},
        {"ROUTE_curve_line_intersect", Answer::Status, [] { return Call(ROUTE_curve_line_intersect); }},
        {"ROUTE_filter_path_lists", Answer::Raise, [] { return Call(ROUTE_filter_path_lists); }},
        {"ROUTE_find_duplicate_segs", Answer::Status, [] { return Call(ROUTE_find_duplicate_segs); }},
        {"ROUTE_find_route_objects", Answer::Status, [] { return Call(ROUTE_find_route_objects); }},
        {"ROUTE_free_array_of_tag_lists", Answer::Raise, [] { return Call(ROUTE_free_array_of_tag_lists); }},
        {"ROUTE_free_charx_array", Answer::Raise, [] { return Call(ROUTE_free_charx_array); }},
        {"ROUTE_get_defining_object", Answer::Empty, [] { return Call(ROUTE_get_defining_object); }},
        {"ROUTE_is_body_stock", Answer::Empty, [] { return Call(ROUTE_is_body_stock); }},
        {"ROUTE_is_port", Answer::Empty, [] { return Call(ROUTE_is_port); }},
        {"ROUTE_is_port_displayable", Answer::Empty, [] { return Call(ROUTE_is_port_displayable); }},
        {"ROUTE_is_port_stock_port", Answer::Empty, [] { return Call(ROUTE_is_port_stock_port); }},
        {"ROUTE_is_port_terminal", Answer::Empty, [] { return Call(ROUTE_is_port_terminal); }},
        {"ROUTE_is_qtr3_active", Answer::Empty, [] { return Call(ROUTE_is_qtr3_active); }},
        {"ROUTE_ask_heal_pos", Answer::Status, [] { return Call(ROUTE_ask_heal_pos); }},
        {"ROUTE_IsFoldedStock", Answer::Empty, [] { return Call(ROUTE_IsFoldedStock); }},
        {"ROUTE_IsStockPartOverstock", Answer::Empty, [] { return Call(ROUTE_IsStockPartOverstock); }},
        {"ROUTE_IsStockPartFiller", Answer::Empty, [] { return Call(ROUTE_IsStockPartFiller); }},
        {"ROUTE_modify_intersect_pos", Answer::Status, [] { return Call(ROUTE_modify_intersect_pos); }},
        {"JAUTL_ROUTE_RCPC_convert_LGL_to_CE", Answer::Empty,
         [] { return Call(JAUTL_ROUTE_RCPC_convert_LGL_to_CE); }},
        {"JAUTL_ROUTE_RCPC_convert_FE_to_LGL", Answer::Empty,
         [] { return Call(JAUTL_ROUTE_RCPC_convert_FE_to_LGL); }},
        {"CP__create_segment_thru_rcps", Answer::Status, [] { return Call(CP__create_segment_thru_rcps); }},
        {"JAUTL_ROUTING_CORNER_assign", Answer::Status, [] { return Call(JAUTL_ROUTING_CORNER_assign); }},
        {"ROUTE_is_object_in_logical_part", Answer::Empty,
         [] { return Call(ROUTE_is_object_in_logical_part); }},
        {"ROUTE_log_concurrent", Answer::Raise, [] { return Call(ROUTE_log_concurrent); }},
        {"ROUTE_overstock_covers_overstock", Answer::Empty, [] { return Call(ROUTE_overstock_covers_overstock); }},
        {"ROUTE_overstock_find_coverable_stocks", Answer::Status, [] { return Call(ROUTE_overstock_find_coverable_stocks); }},
        {"ROUTE_qtr3_lock_rcp_to_object", Answer::Status, [] { return Call(ROUTE_qtr3_lock_rcp_to_object); }},
        {"ROUTE_ask_app_view_merge_dup_rcps", Answer::Empty,
         [] { return Call(ROUTE_ask_app_view_merge_dup_rcps); }},
        {"ROUTE_ask_prefs_corner_pref", Answer::Status, [] { return Call(ROUTE_ask_prefs_corner_pref); }},
        {"ROUTE_ask_app_view_corners", Answer::Status, [] { return Call(ROUTE_ask_app_view_corners); }},
        {"ROUTE_table_init", Answer::Empty, [] { return Call(ROUTE_table_init); }},
        {"ROUTE_set_app_view_bend_table_list", Answer::Raise,
         [] { return Call(ROUTE_set_app_view_bend_table_list); }},
        {"ROUTE_ask_app_view_bend_table_list", Answer::Empty,
         [] { return Call(ROUTE_ask_app_view_bend_table_list); }},
        {"ROUTE_ask_table_list_all_names", Answer::Status, [] { return Call(ROUTE_ask_table_list_all_names); }},
        {"ROUTE_read_file_to_table", Answer::Status, [] { return Call(ROUTE_read_file_to_table); }},
        {"ROUTE_list_bend_table_errors", Answer::Empty, [] { return Call(ROUTE_list_bend_table_errors); }},
        {"ROUTE_list_bend_table", Answer::Empty, [] { return Call(ROUTE_list_bend_table); }},
        {"ROUTE_find_or_load_part", Answer::Status, [] { return Call(ROUTE_find_or_load_part); }},
        {"ROUTE_find_title_in_charx", Answer::Status, [] { return Call(ROUTE_find_title_in_charx); }},
        {"ROUTE_FindPartNameInCharx", Answer::Empty, [] { return Call(ROUTE_FindPartNameInCharx); }},
        {"ROUTE_FindMemberNameInCharx", Answer::Empty, [] { return Call(ROUTE_FindMemberNameInCharx); }},
        {"ROUTE_add_info_header", Answer::Status, [] { return Call(ROUTE_add_info_header); }},
        {"LISTUI_scroll_up", Answer::Raise, [] { return Call(LISTUI_scroll_up); }},
        {"listUIaddLine", Answer::Raise, [] { return Call(listUIaddLine); }},
        {"UICOMP_radius_dim::set_handle", Answer::Raise,
         [] {
             // The block comes from the general factory by class name. dynamic_cast checks the
             // class and gives null for another one, where the static_cast used in other rows
             // would not notice.
             auto* block = dynamic_cast<UICOMP_radius_dim*>(OM::CreateObjectByName("Velt::UICOMP_radius_dim"));
             const std::unique_ptr<UICOMP_radius_dim, void (*)(UICOMP_radius_dim*)> held(
                 block, [](UICOMP_radius_dim* b) { OM::DeleteObject(b); });
             // Both arguments are plain points or directions written in place. The block is
             // already held by its guard, so the raise out of set_handle deletes it.
             block->set_handle({0, 0, 0}, {1, 0, 0});
             return std::string("ran");
         }},
        {"UICOMP_angular_dim::create_handle", Answer::Raise,
         [] {
             // The angular block has separate calls to create, set and update its handle, with
             // different argument orders; the order here is that of create_handle and must not be
             // copied to the other row.
             auto* block = dynamic_cast<UICOMP_angular_dim*>(OM::CreateObjectByName("Velt::UICOMP_angular_dim"));
             const std::unique_ptr<UICOMP_angular_dim, void (*)(UICOMP_angular_dim*)> held(
                 block, [](UICOMP_angular_dim* b) { OM::DeleteObject(b); });
             block->create_handle(1.0, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, true);
             return std::string("ran");
         }},
        {"UICOMP_angular_dim::update_handle", Answer::Raise,
         [] {
             auto* block = dynamic_cast<UICOMP_angular_dim*>(OM::CreateObjectByName("Velt::UICOMP_angular_dim"));
             const std::unique_ptr<UICOMP_angular_dim, void (*)(UICOMP_angular_dim*)> held(
                 block, [](UICOMP_angular_dim* b) { OM::DeleteObject(b); });
             // The handle is set first so that the update has something to change. This call has
             // to run normally, and it does because the script is keyed to update_handle.
             block->set_handle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, true);
             block->update_handle({1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 1.0);
             return std::string("ran");
         }},
        {"EASYTL_appFactory::Create", Answer::Empty,
         [] {
             // The list is a local of the row, and the application made for it must not outlast
             // it, so the two are parted by UI_ROUTE_end_easytl before the lambda ends.
             TL_tree_list list;
             const EASYTL_options_s options;
             EASYTL_app* app = EASYTL_appFactory::Create(&list, "rows", false, nullptr, &options, nullptr);
             UI_ROUTE_end_easytl(&list);
             // The pointer is described after the application was ended, which is allowed because
             // Describe compares it with null and does not follow it.
             return Describe(app);
         }},
        {"EASYTL_appFactory::Ask", Answer::Empty,
         [] {
             TL_tree_list list;
             const EASYTL_options_s options;
             // An application is created for the list before it is asked for. Without the script,
             // Ask would have one to find, so "null" shows the scripted answer.
             EASYTL_appFactory::Create(&list, "rows", false, nullptr, &options, nullptr);
             EASYTL_app* app = EASYTL_appFactory::Ask(&list);
             // Ended here as in the row for Create, though the scripted Ask gave null: the
             // application exists all the same and still refers to the local list.
             UI_ROUTE_end_easytl(&list);
             return Describe(app);
         }},
        {"EASYTL_app::SetRow", Answer::Raise,
         [] {
             // Made directly on the stack and on no list at all. The call raises before a row is
             // set, so the missing list does not come into play.
             EASYTL_app app(nullptr, "rows", false, {}, {}, nullptr);
             app.SetRow(1, {UString("one")});
             return std::string("ran");
         }},
        {"EASYTL_app::RowTexts", Answer::Raise,
         [] {
             const EASYTL_app app(nullptr, "rows", false, {}, {}, nullptr);
             // Asked of a const object, since reading texts changes nothing. The texts are
             // dropped; the row waits for the raise.
             app.RowTexts(1);
             return std::string("ran");
         }},
        {"EASYTL_app::SelectedRows", Answer::Raise,
         [] {
             const EASYTL_app app(nullptr, "rows", false, {}, {}, nullptr);
             app.SelectedRows();
             return std::string("ran");
         }},
        {"DSS_REFRSH_refresh_display", Answer::Raise, [] { return Call(DSS_REFRSH_refresh_display); }},
        {"DSS_REGEN_regenerate_display", Answer::Raise, [] { return Call(DSS_REGEN_regenerate_display); }},
        {"DSS_TEMP_erase_temp_display", Answer::Raise, [] { return Call(DSS_TEMP_erase_temp_display); }},
        {"DSS_TEMP_display_text", Answer::Raise, [] { return Call(DSS_TEMP_display_text); }},
        {"ERROR_decode", Answer::Status, [] { return Call(ERROR_decode); }},
        {"ROUTE_RetrieveStockData", Answer::Empty, [] { return Call(ROUTE_RetrieveStockData); }},
        {"ROUTE_stock_ask_cross_section", Answer::Empty, [] { return Call(ROUTE_stock_ask_cross_section); }},
        {"ROUTE_stock_ask_isSpaceReservation", Answer::Empty,
         [] { return Call(ROUTE_stock_ask_isSpaceReservation); }},
        {"ROUTE_stock_ask_stock_anchor", Answer::Empty, [] { return Call(ROUTE_stock_ask_stock_anchor); }},
        {"ROUTE_stock_ask_stock_data", Answer::Empty, [] { return Call(ROUTE_stock_ask_stock_data); }},
        {"ROUTE_stock_ask_stock_flip", Answer::Empty, [] { return Call(ROUTE_stock_ask_stock_flip); }},
        {"ROUTE_stock_ask_stock_style", Answer::Status, [] { return Call(ROUTE_stock_ask_stock_style); }},
        {"ROUTE_stock_ask_stock_profile_flag", Answer::Status, [] { return Call(ROUTE_stock_ask_stock_profile_flag); }},
        {"ROUTE_stock_ask_stock_rotation", Answer::Raise, [] { return Call(ROUTE_stock_ask_stock_rotation); }},
        {"ROUTE_stock_data_ask_cross_sections", Answer::Status, [] { return Call(ROUTE_stock_data_ask_cross_sections); }},
        {"ROUTE_ask_stkdata_styled_cross", Answer::Status, [] { return Call(ROUTE_ask_stkdata_styled_cross); }},
        {"ROUTE_stock_is_SAC", Answer::Empty, [] { return Call(ROUTE_stock_is_SAC); }},
        {"ROUTE_is_stock_non_circular_overstock", Answer::Empty,
         [] { return Call(ROUTE_is_stock_non_circular_overstock); }},
        {"ES_solid_ask_parent_body", Answer::Empty, [] { return Call(ES_solid_ask_parent_body); }},
        {"UI_ROUTE_selobj_hilite_tags", Answer::Raise, [] { return Call(UI_ROUTE_selobj_hilite_tags); }},
        {"ROUTE_stock_in_component_mode", Answer::Empty, [] { return Call(ROUTE_stock_in_component_mode); }},
        {"Routing::FittingOverstockUtils::IsPartQualifiedForOverstockApplication", Answer::Empty,
         [] { return Call(Routing::FittingOverstockUtils::IsPartQualifiedForOverstockApplication); }},
        {"Routing::FittingOverstockUtils::AskComponentFittingOverstock", Answer::Empty,
         [] { return Call(Routing::FittingOverstockUtils::AskComponentFittingOverstock); }},
        {"Routing::FittingOverstockUtils::AskFittingOverstockFromBody", Answer::Empty,
         [] { return Call(Routing::FittingOverstockUtils::AskFittingOverstockFromBody); }},
        {"Routing::FittingOverstockUtils::AskFittingOstockBaseFaces", Answer::Empty,
         [] {
             // The vector starts with one entry. The scripted empty answer has to clear it to read
             // "null"; if the function left it alone the row would read "an object" and fail.
             std::vector<tag_t> faces{1};
             Routing::FittingOverstockUtils::AskFittingOstockBaseFaces(NULL_TAG, faces);
             return Describe(faces);
         }},
        {"Routing::FittingOverstockUtils::BlankFittingOverstock", Answer::Raise,
         [] {
             // Blanking is asked for a null tag, so no object would change its display even if the
             // script were passed over.
             Routing::FittingOverstockUtils::BlankFittingOverstock(NULL_TAG, true);
             return std::string("ran");
         }},
        {"Routing::GetSlaveComponent", Answer::Empty, [] { return Call(Routing::GetSlaveComponent); }},
        {"Routing::GetPartType", Answer::Raise, [] { return Call(Routing::GetPartType); }},
        {"Routing::FindConnectedPort", Answer::Empty, [] { return Call(Routing::FindConnectedPort); }},
        {"Routing::CommonStockUtils::AskStockName", Answer::Empty,
         [] { return Call(Routing::CommonStockUtils::AskStockName); }},
        {"Routing::CreatePreviewTransitionBodies", Answer::Empty,
         [] {
             // Two sections that differ: run as usual, the call makes a transition body.
             const auto circle = [](double diameter) {
                 // Builds the two characteristics a circular section needs, its kind and its
                 // diameter. The row calls it with 10 and 20, two different diameters, so that
                 // there is a step to bridge and the ordinary answer is a body and not an empty
                 // list.
                 Routing::CharxMap charx;
                 charx[UString("CROSS_SECTION")] = Routing::RouteCharacteristicValue(UString("CIRCULAR"));
                 charx[UString("DIAMETER")] = Routing::RouteCharacteristicValue(diameter);
                 return charx;
             };
             std::vector<tag_t> bodies;
             // The bodies come back through the reference. When the script answers, the vector
             // stays empty and is described as "null".
             Routing::CreatePreviewTransitionBodies(circle(10.0), circle(20.0), bodies);
             return Describe(bodies);
         }},
        {"Routing::PathStockBuilder::CreatePreviewBodies", Answer::Status,
         [] {
             // Created through the factory function and not with the common helper, and deleted by
             // hand, since a scripted status does not leave by an exception.
             Routing::PathStockBuilder* builder = Routing::CreatePathStockBuilder(NULL_TAG);
             int count = 0;
             tag_t* made = nullptr;
             UString error;
             // The status does not come back as a return value here. It has to be recovered from
             // the error text, the last output argument.
             builder->CreatePreviewBodies(0, nullptr, 1, 0, 0.0, 0, &count, &made, &error);
             OM::DeleteObject(builder);
             // The status the error text names ("Error <status>" for one the catalogue lacks).
             const std::string text = error.str();
             // "Error " is six characters long, so for "Error 7531" the part from position 6 is
             // "7531" and the row reads "value 7531". A text that starts otherwise, or an empty
             // one, gives "value 0" and fails the row.
             return "value " + (text.rfind("Error ", 0) == 0 ? text.substr(6) : std::string("0"));
         }},
        {"Routing::OverstockBuilder::CreateTemporaryOverstocks", Answer::Status,
         [] {
             auto* builder = new Routing::OverstockBuilder(NULL_TAG, NULL_TAG);
             int count = 0;
             tag_t* made = nullptr;
             // The status is kept in a local so that the builder can be deleted before the outcome
             // is put together. The outputs stay at 0 and null when the script answers in place of
             // the call.
             const int status = builder->CreateTemporaryOverstocks(&count, &made);
             OM::DeleteObject(builder);
             return "value " + std::to_string(status);
         }},
        {"Routing::SegmentParms::GetFollowCurve", Answer::Empty,
         [] { return Call(Routing::SegmentParms::GetFollowCurve); }},
        {"RSS_find_distance_from_begin", Answer::Raise, [] { return Call(RSS_find_distance_from_begin); }},
        {"RSS_solve_interval_values", Answer::Empty, [] { return Call(RSS_solve_interval_values); }},
        {"SCALAR_ask_dimensionality", Answer::Status, [] { return Call(SCALAR_ask_dimensionality); }},
        {"UI_ROUTE_add_column_to_easytl", Answer::Status, [] { return Call(UI_ROUTE_add_column_to_easytl); }},
        {"UI_ROUTE_add_node_to_easytl", Answer::Status, [] { return Call(UI_ROUTE_add_node_to_easytl); }},
        {"UI_ROUTE_init_easytl", Answer::Empty,
         [] {
             using CheckCallbackForm = ROUTE_EASYTL_app* (*)(TL_tree_list*, const char*, UI_ROUTE_easytl_check_cb, void*);
             // The function has two overloads, and the cast to this pointer type picks the one
             // that takes a check callback. Without it the compiler could not tell which of them
             // Call should deduce its types from.
             return Call(static_cast<CheckCallbackForm>(UI_ROUTE_init_easytl));
         }},
        {"UI_ROUTE_init_easytl", Answer::Empty,
         [] {
             // The second overload, called directly with a table of functions. Both overloads look
             // up the same key, so two rows bear one name and each has to use up the script that
             // is set for it.
             TL_tree_list list;
             // A table of callbacks in its default state. The pointer to it need hold only for the
             // call, because the scripted answer sets nothing up.
             const ROUTE_EASYTL_fns_s fns;
             return Describe(UI_ROUTE_init_easytl(&list, "Display", &fns, nullptr));
         }},
        {"UI_ROUTE_set_node_icon_easytl", Answer::Status, [] { return Call(UI_ROUTE_set_node_icon_easytl); }},
        {"UI_ROUTE_get_selected_nodes_in_easytl", Answer::Status,
         [] { return Call(UI_ROUTE_get_selected_nodes_in_easytl); }},
        {"UI_ROUTE_set_node_selected_easytl", Answer::Status, [] { return Call(UI_ROUTE_set_node_selected_easytl); }},
        {"UI_ROUTE_get_node_selected_easytl", Answer::Status, [] { return Call(UI_ROUTE_get_node_selected_easytl); }},
        {"UI_ROUTE_ensure_node_is_visible", Answer::Status, [] { return Call(UI_ROUTE_ensure_node_is_visible); }},
        {"UI_ROUTE_get_tag_from_item_easytl", Answer::Empty, [] { return Call(UI_ROUTE_get_tag_from_item_easytl); }},
        {"UI_ROUTE_add_row_to_easytl", Answer::Status, [] { return Call(UI_ROUTE_add_row_to_easytl); }},
        {"UI_ROUTE_set_row_settings_easytl", Answer::Status, [] { return Call(UI_ROUTE_set_row_settings_easytl); }},
        {"UI_ROUTE_get_node_column_values_easytl", Answer::Status,
         [] { return Call(UI_ROUTE_get_node_column_values_easytl); }},
        {"UI_ROUTE_set_node_column_values_easytl", Answer::Status,
         [] { return Call(UI_ROUTE_set_node_column_values_easytl); }},
        {"TL_menu_load", Answer::Status,
         [] { return Call(static_cast<int (*)(TL_menu*, int, TL_menu*)>(TL_menu_load)); }},
        {"TL_menu_load(entries)", Answer::Empty,
         [] { return Call(static_cast<TL_menu_entry_s* (*)(TL_menu_entry_s*, TL_menu_entry_s*)>(TL_menu_load)); }},
        {"NAV_create_translated_menu", Answer::Empty, [] { return Call(NAV_create_translated_menu); }},
        {"mtSetDialogWidth", Answer::Raise, [] { return Call(mtSetDialogWidth); }},
        {"UI_ROUTE_fit_routing_objects", Answer::Raise, [] { return Call(UI_ROUTE_fit_routing_objects); }},
        {"UI_ROUTE_replace_stock", Answer::Status, [] { return Call(UI_ROUTE_replace_stock); }},
        {"UIFW_uifw::LaunchDialog", Answer::Status,
         [] { return Describe(UIFW_ask_uifw()->LaunchDialog("Velt::RoutingUI::StockUI", nullptr, nullptr)); }},
        {"UIFW_ask_command", Answer::Empty, [] { return Call(UIFW_ask_command); }},
        {"MT_update_dialog_data", Answer::Raise, [] { return Call(MT_update_dialog_data); }},
        {"DISPLAY_ask_highlighted_objects", Answer::Status, [] { return Call(DISPLAY_ask_highlighted_objects); }},
        {"ES_is_blanked", Answer::Empty, [] { return Call(ES_is_blanked); }},
        {"ES_write_body_blank_status", Answer::Raise, [] { return Call(ES_write_body_blank_status); }},
        {"DSS_ATTR_blank_objects", Answer::Raise, [] { return Call(DSS_ATTR_blank_objects); }},
        {"DSS_ATTR_unblank_objects", Answer::Raise, [] { return Call(DSS_ATTR_unblank_objects); }},
        {"DSS_REGEN_regen_objs_in_views", Answer::Raise, [] { return Call(DSS_REGEN_regen_objs_in_views); }},
        {"OCC_ask_part_occs_of_instance", Answer::Status, [] { return Call(OCC_ask_part_occs_of_instance); }},
        {"OCC_blank_single_component", Answer::Raise, [] { return Call(OCC_blank_single_component); }},
        {"OCC_ask_occs_of_entity_in_dp", Answer::Status, [] { return Call(OCC_ask_occs_of_entity_in_dp); }},
        {"OCC_ask_transform_of_part_occ", Answer::Status, [] { return Call(OCC_ask_transform_of_part_occ); }},
        {"OCC_convert_to_point_and_matrix", Answer::Raise, [] { return Call(OCC_convert_to_point_and_matrix); }},
        {"ROUTE_ask_app_view_part_layer", Answer::Raise, [] { return Call(ROUTE_ask_app_view_part_layer); }},
        {"ROUTE_ask_part_occ_of_instance", Answer::Empty, [] { return Call(ROUTE_ask_part_occ_of_instance); }},
        {"ROUTE_remap_root_occ_to_work_occ", Answer::Empty, [] { return Call(ROUTE_remap_root_occ_to_work_occ); }},
        {"ROUTE_is_rcp_at_port", Answer::Empty, [] { return Call(ROUTE_is_rcp_at_port); }},
        {"ROUTE_ask_proto_object", Answer::Empty, [] { return Call(ROUTE_ask_proto_object); }},
        {"ROUTE_find_port_occs", Answer::Status, [] { return Call(ROUTE_find_port_occs); }},
        {"ROUTE_AskAllCharx", Answer::Status, [] { return Call(ROUTE_AskAllCharx); }},
        {"Routing::GetPartOccurrence", Answer::Empty, [] { return Call(Routing::GetPartOccurrence); }},
        {"Routing::GetCharxValueFromPartOccurrence", Answer::Empty,
         [] { return Call(Routing::GetCharxValueFromPartOccurrence); }},
        {"Routing::IsScrewSeat", Answer::Empty, [] { return Call(Routing::IsScrewSeat); }},
        {"Routing::FindAvailablePorts", Answer::Raise, [] { return Call(Routing::FindAvailablePorts); }},
        {"Routing::AlignPartAlongPort", Answer::Status, [] { return Call(Routing::AlignPartAlongPort); }},
        {"Routing::FindFarthestPointInGivenDirection", Answer::Status,
         [] { return Call(Routing::FindFarthestPointInGivenDirection); }},
        {"Routing::FindIntersectionPointAndAlignPart", Answer::Raise,
         [] { return Call(Routing::FindIntersectionPointAndAlignPart); }},
        {"UIFW_uifw::activate", Answer::Raise,
         [] {
             // The framework object is fetched first by a call with its own key, so that call
             // succeeds and activate is the one that raises.
             UIFW_ask_uifw()->activate(nullptr);
             return std::string("ran");
         }},
        {"CONTEXT_ask_in_context", Answer::Empty, [] { return Call(CONTEXT_ask_in_context); }},
        {"QV_STRING_upper_case", Answer::Raise, [] { return Call(QV_STRING_upper_case); }},
        {"l1021a", Answer::Status, [] { return Call(l1021a); }},
        {"QV_STRING_standard_filter", Answer::Empty, [] { return Call(QV_STRING_standard_filter); }},
        {"PMAN_is_known_default", Answer::Empty, [] { return Call(PMAN_is_known_default); }},
        {"PMAN_ask_string", Answer::Status, [] { return Call(PMAN_ask_string); }},
        {"PMAN_ask_int", Answer::Status, [] { return Call(PMAN_ask_int); }},
        {"PMAN_ask_real", Answer::Status, [] { return Call(PMAN_ask_real); }},
        {"Routing::Electrical::GetNumberOfBundlesOnSegment", Answer::Status,
         [] { return Call(Routing::Electrical::GetNumberOfBundlesOnSegment); }},
        {"Routing::Electrical::IsCabletrayOrRectSROverSegment", Answer::Empty,
         [] { return Call(Routing::Electrical::IsCabletrayOrRectSROverSegment); }},
        {"Routing::Electrical::IsCableDeviceOverSegment", Answer::Empty,
         [] { return Call(Routing::Electrical::IsCableDeviceOverSegment); }},
        {"Routing::Electrical::IsCableLayoutOverThisSegment", Answer::Empty,
         [] { return Call(Routing::Electrical::IsCableLayoutOverThisSegment); }},
        {"Routing::Electrical::IsCablewaysLayoutValid", Answer::Empty,
         [] { return Call(Routing::Electrical::IsCablewaysLayoutValid); }},
        {"Routing::Electrical::CablewaysLayoutView::SetIsViewAtTheOrigin", Answer::Raise,
         [] {
             // A view made on two null tags is enough, as the flag belongs to the view object
             // itself. It is a local, so the raise destroys it.
             Routing::Electrical::CablewaysLayoutView view(NULL_TAG, NULL_TAG);
             view.SetIsViewAtTheOrigin(false);
             return std::string("ran");
         }},
        {"Routing::Electrical::CablewaysBuilder::GetFillPercentage", Answer::Empty,
         [] {
             // The vector is typed in full because the helper deduces its further arguments; it
             // gives the builder no segments.
             return NewBuilderAnswer<Routing::Electrical::CablewaysBuilder>(
                 [](Routing::Electrical::CablewaysBuilder& b) { return Describe(b.GetFillPercentage()); },
                 std::vector<tag_t>{});
         }},
        {"Routing::Electrical::CablewaysBuilder::SetAllowNewCables", Answer::Raise,
         [] {
             return NewBuilderAnswer<Routing::Electrical::CablewaysBuilder>(
                 [](Routing::Electrical::CablewaysBuilder& b) {
                     // Setting the flag has no answer, so the lambda supplies the text and the
                     // kind is a raise.
                     b.SetAllowNewCables(false);
                     return std::string("ran");
                 },
                 std::vector<tag_t>{});
         }},
        {"Routing::SegmentParms::GetSpecifiedFillPercentage", Answer::Raise,
         [] {
             // The percentage is dropped. Scripted as a raise and not as an empty answer, since 0
             // percent is a value a segment can really have.
             Routing::SegmentParms(NULL_TAG).GetSpecifiedFillPercentage();
             return std::string("ran");
         }},
        {"Routing::SegmentParms::GetCurrentFillPercentage", Answer::Raise,
         [] {
             // The current percentage is computed by a different function from the specified one,
             // and each has its own key, so the two need separate rows.
             Routing::SegmentParms(NULL_TAG).GetCurrentFillPercentage();
             return std::string("ran");
         }},
        {"Routing::SegmentParms::GetAllowNewCables", Answer::Raise,
         [] {
             // Asked of a temporary on a null tag. The value is not described, so the row cannot
             // mistake an ordinary answer for the scripted one.
             Routing::SegmentParms(NULL_TAG).GetAllowNewCables();
             return std::string("ran");
         }},
        {"Routing::Electrical::CablewaysLayoutView::IsOriginAtModelOrigin", Answer::Empty,
         [] { return Describe(Routing::Electrical::CablewaysLayoutView(NULL_TAG, NULL_TAG).IsOriginAtModelOrigin()); }},
        {"UI_ROUTE_check_concurrent", Answer::Raise, [] { return Call(UI_ROUTE_check_concurrent); }},
        {"UI::FW::SetBitsProperty", Answer::Raise,
         [] {
             // A property name and a bit pattern are passed with a null owner; the raise comes in
             // place of setting it.
             UI::FW::SetBitsProperty(nullptr, "SnapMask", 1);
             return std::string("ran");
         }},
        {"PMAN_ask_logical", Answer::Status, [] { return Call(PMAN_ask_logical); }},
        // User attributes as a whole, and segment parameters.
        {"Attr::AskUserAttributes", Answer::Status, [] { return Call(Attr::AskUserAttributes); }},
        {"Attr::SetUserAttributes", Answer::Status, [] { return Call(Attr::SetUserAttributes); }},
        {"Routing::GetSegmentParms", Answer::Empty, [] { return Call(Routing::GetSegmentParms); }},
        {"AssignCornerBuilder::IsSBendTypeFeasible", Answer::Status,
         [] {
             tag_t made = NULL_TAG;
             // The builder is made the way the library makes it, through the route manager's
             // interface, which answers a tag. The pointer for the call is then looked up from the
             // tag, and the cast checks the class.
             JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                 ->CreateAssignCornerBuilder(CONTEXT_ask_work_part(), &made);
             auto* builder = dynamic_cast<Routing::AssignCornerBuilder*>(OM::ObjectOfTag(made));
             int reason = 0;
             // The verdict is read from the last argument, where the scripted status arrives. It
             // was set to 0 before, so a call that leaves it alone reads "value 0" and fails the
             // row.
             builder->IsSBendTypeFeasible(1, 10.0, false, true, 10.0, 30.0, &reason);
             OM::DeleteObject(builder);
             return Describe(reason);
         }},
        {"Routing::WatertightFittingsBuilder::Check", Answer::Status,
         [] {
             auto* builder = new Routing::WatertightFittingsBuilder(NULL_TAG);
             // Kept in a local so that the builder can go before the answer is put into words.
             const int status = builder->Check();
             OM::DeleteObject(builder);
             return "value " + std::to_string(status);
         }},
        {"Routing::WatertightFittingsBuilder::PreviewCheck", Answer::Status,
         [] {
             auto* builder = new Routing::WatertightFittingsBuilder(NULL_TAG);
             // PreviewCheck has a key apart from that of Check, so scripting one leaves the other
             // to run; the row otherwise follows the same steps.
             const int status = builder->PreviewCheck();
             OM::DeleteObject(builder);
             return "value " + std::to_string(status);
         }},
        {"Routing::WatertightFittingsBuilder::CreatePreviewBodies", Answer::Raise,
         [] {
             // The builder goes also when the call raises.
             struct Held {
                 // A local struct does here what the unique_ptr does elsewhere: creation in the
                 // member initializer, deletion in the destructor.
                 Routing::WatertightFittingsBuilder* builder = new Routing::WatertightFittingsBuilder(NULL_TAG);
                 ~Held() { OM::DeleteObject(builder); }
             } held;
             int count = 0;
             tag_t* bodies = nullptr;
             // On the expected path this raises, the release of the array below is skipped and
             // there is no array yet to release.
             held.builder->CreatePreviewBodies(&count, &bodies);
             SM_free(bodies);
             return std::string("ran");
         }},
        {"Routing::ReuseNode::SearchChildren", Answer::Raise,
         [] {
             Routing::CharxMapList found;
             // The master root is reached by two ordinary calls on the shared database, and only
             // the search is scripted. An empty list of criteria is passed and the matches are not
             // looked at.
             Routing::ReuseLibraryDatabase::Get()->GetMasterRoot()->SearchChildren({}, found, true);
             return std::string("ran");
         }},
        {"ROUTE_is_filler", Answer::Empty, [] { return Call(ROUTE_is_filler); }},
        {"ROUTE_stock_body_ask_stock", Answer::Empty, [] { return Call(ROUTE_stock_body_ask_stock); }},
        {"ROUTE_ask_overstock_type", Answer::Status, [] { return Call(ROUTE_ask_overstock_type); }},
        {"ROUTE_stock_rename_components", Answer::Status, [] { return Call(ROUTE_stock_rename_components); }},
        {"ROUTE_remove_unused_stock_data", Answer::Status, [] { return Call(ROUTE_remove_unused_stock_data); }},
        {"Routing::FittingOverstockUtils::IsFittingOverstock", Answer::Empty,
         [] { return Call(Routing::FittingOverstockUtils::IsFittingOverstock); }},
        {"Routing::FittingOverstockUtils::AskFittingOverstockAssocPartOcc", Answer::Empty,
         [] { return Call(Routing::FittingOverstockUtils::AskFittingOverstockAssocPartOcc); }},
        {"Routing::CommonStockUtils::AskStockBodies", Answer::Raise,
         [] {
             // Filled by reference like several other lists here, so the row shows the script
             // through a raise and not through an empty vector.
             std::vector<tag_t> bodies;
             Routing::CommonStockUtils::AskStockBodies(NULL_TAG, bodies);
             return std::string("ran");
         }},
        {"Routing::CommonStockUtils::SetStockName", Answer::Raise,
         [] {
             // The name is any short text; the tag is null, so a call that ran would have no stock
             // to rename.
             Routing::CommonStockUtils::SetStockName(NULL_TAG, UString("A"));
             return std::string("ran");
         }},
        {"Routing::StockBrowserBuilder::GetEditableStocksFromWorkPart", Answer::Raise,
         [] {
             int count = 0;
             tag_t* stocks = nullptr;
             // Static, so no builder is needed. Both flags are set, and the outputs are a count
             // and an array of the host.
             Routing::StockBrowserBuilder::GetEditableStocksFromWorkPart(true, true, &count, &stocks);
             // Given back for the case in which the call ran; after a raise control does not get
             // here.
             SM_free(stocks);
             return std::string("ran");
         }},
        {"UI_ROUTE_remove_node_from_easytl", Answer::Status, [] { return Call(UI_ROUTE_remove_node_from_easytl); }},
        {"UI_ROUTE_selobj_hilite_tag", Answer::Raise, [] { return Call(UI_ROUTE_selobj_hilite_tag); }},
        {"UI_ROUTE_selobj_unhilite_tag", Answer::Raise, [] { return Call(UI_ROUTE_selobj_unhilite_tag); }},
        {"UI_ROUTE_selobj_unhilite_tags", Answer::Raise, [] { return Call(UI_ROUTE_selobj_unhilite_tags); }},
        {"UI_ROUTE_set_node_checked_easytl", Answer::Status, [] { return Call(UI_ROUTE_set_node_checked_easytl); }},
        {"UIERROR_decode_error", Answer::Status, [] { return Call(UIERROR_decode_error); }},
        {"ROUTE_is_route_object", Answer::Empty, [] { return Call(ROUTE_is_route_object); }},
        {"ROUTE_is_segment", Answer::Empty, [] { return Call(ROUTE_is_segment); }},
        {"ROUTE_is_segment_stock", Answer::Empty, [] { return Call(ROUTE_is_segment_stock); }},
        {"ROUTE_line_line_intersect", Answer::Status, [] { return Call(ROUTE_line_line_intersect); }},
        {"ROUTE_line_project", Answer::Raise, [] { return Call(ROUTE_line_project); }},
        {"ROUTE_part_has_overstockdefining_dependent_rcps", Answer::Empty,
         [] { return Call(ROUTE_part_has_overstockdefining_dependent_rcps); }},
        {"ROUTE_qtr3_is_being_dragged", Answer::Empty, [] { return Call(ROUTE_qtr3_is_being_dragged); }},
        {"ROUTE_IsFoldConnectedControlPoint", Answer::Empty,
         [] { return Call(ROUTE_IsFoldConnectedControlPoint); }},
        {"ROUTE_qtr3_is_length_locked", Answer::Empty, [] { return Call(ROUTE_qtr3_is_length_locked); }},
        {"ROUTE_range_angle", Answer::Raise, [] { return Call(ROUTE_range_angle); }},
        {"ROUTE_run_return_owning_run", Answer::Empty, [] { return Call(ROUTE_run_return_owning_run); }},
        {"ROUTE_run_ask_run_id_and_type_of_run", Answer::Status,
         [] { return Call(ROUTE_run_ask_run_id_and_type_of_run); }},
        {"ROUTE_run_does_run_exist", Answer::Empty, [] { return Call(ROUTE_run_does_run_exist); }},
        {"ROUTE_run::AskItems", Answer::Status,
         [] {
             // A run without items is created in the work part to have an object to ask. It is not
             // deleted in the row and stays with the host, which the test resets before the next
             // row.
             const ROUTE_run* run = host::CreateRun(CONTEXT_ask_work_part(), {});
             int count = 0;
             tag_t* items = nullptr;
             // The status is described and the two outputs are ignored. FromItems selects which
             // group of the run is asked for and has no bearing on the scripted answer.
             return Describe(run->AskItems(ROUTE_run::FromItems, &count, &items));
         }},
        {"ROUTE_ask_extract_port_of_occ", Answer::Empty, [] { return Call(ROUTE_ask_extract_port_of_occ); }},
        {"ROUTE_get_port_occ_from_port", Answer::Empty, [] { return Call(ROUTE_get_port_occ_from_port); }},
        {"ROUTE_ask_charx_str_value", Answer::Status, [] { return Call(ROUTE_ask_charx_str_value); }},
        {"ROUTE_scope_object", Answer::Empty, [] { return Call(ROUTE_scope_object); }},
        // Quick Path.
        {"RAND_lrand48", Answer::Status, [] { return Call(RAND_lrand48); }},
        {"MACH_ask_local_machine", Answer::Status, [] { return Call(MACH_ask_local_machine); }},
        {"ROUTE_qtr3_get_axis_from_object", Answer::Status,
         [] { return Call(ROUTE_qtr3_get_axis_from_object); }},
        {"ES_ROUTE_ask_port_type", Answer::Status, [] { return Call(ES_ROUTE_ask_port_type); }},
        {"ROUTE_ask_point_location", Answer::Status, [] { return Call(ROUTE_ask_point_location); }},
        {"TSERR_report_error", Answer::Raise, [] { return Call(TSERR_report_error); }},
        {"TSERR_report_exception", Answer::Raise,
         [] {
             // As with ERROR_acknowledge, the reported exception has a code and text of its own,
             // so the scripted raise is recognised by its different code, message and stem.
             TSERR_report_exception(Error::Exception("EveryHostCallTest", __LINE__, 1, "reported"));
             return std::string("ran");
         }},
        {"ROUTE_set_app_view_heal_path_curve_type", Answer::Raise,
         [] { return Call(ROUTE_set_app_view_heal_path_curve_type); }},
        {"ROUTE_set_app_view_highlight_stock", Answer::Raise,
         [] { return Call(ROUTE_set_app_view_highlight_stock); }},
        {"ROUTE_set_app_view_highlight_wire_path", Answer::Raise,
         [] { return Call(ROUTE_set_app_view_highlight_wire_path); }},
        {"ROUTE_stock_ask_bodies", Answer::Status, [] { return Call(ROUTE_stock_ask_bodies); }},
        {"ROUTE_stock_ask_segments", Answer::Status, [] { return Call(ROUTE_stock_ask_segments); }},
        {"RSS_get_closest_point_on_segments", Answer::Status,
         [] { return Call(RSS_get_closest_point_on_segments); }},
        {"RTENV_ask_qvmanager_active", Answer::Empty, [] { return Call(RTENV_ask_qvmanager_active); }},
        {"RTENV_ask_env", Answer::Raise, [] { return Call(RTENV_ask_env); }},
        {"RTENV_set_env", Answer::Raise, [] { return Call(RTENV_set_env); }},
        {"Route_RegisterAbortCheckerCallback", Answer::Raise,
         [] { return Call(Route_RegisterAbortCheckerCallback); }},
        {"Routing_GetFullPath", Answer::Empty, [] { return Call(Routing::Routing_GetFullPath); }},
        // The module entry's host calls: event subscriptions, routing part types, post placement.
        {"CALLBACK_add_function", Answer::Raise, [] { return Call(CALLBACK_add_function); }},
        {"ROUTE_ask_part_part_type", Answer::Status, [] { return Call(ROUTE_ask_part_part_type); }},
        {"Routing::Routing_AskRoutingPartType", Answer::Empty,
         [] { return Call(Routing::Routing_AskRoutingPartType); }},
        {"Routing::PostPlacementManager::HandleConnectionPostPlacement", Answer::Raise,
         [] { return Call(Routing::PostPlacementManager::HandleConnectionPostPlacement); }},
        {"Routing::ReuseLibraryDatabase::UpdateSpecificationChanged", Answer::Raise,
         [] {
             // A call on the shared database with neither argument nor answer; the raise is the
             // one sign a script can give.
             Routing::ReuseLibraryDatabase::Get()->UpdateSpecificationChanged();
             return std::string("ran");
         }},
        {"Routing::GetPreviewSolidManagerModuleRoot", Answer::Empty,
         [] { return Call(Routing::GetPreviewSolidManagerModuleRoot); }},
        {"Routing::IsSegmentPartOfCorner", Answer::Empty,
         [] { return Call(Routing::IsSegmentPartOfCorner); }},
        {"Routing::IsSegmentPartOfPart", Answer::Empty, [] { return Call(Routing::IsSegmentPartOfPart); }},
        {"Routing::PreviewSolidManagerModuleRoot::SetPreviewFlag", Answer::Raise,
         [] {
             // The root is a temporary, so the preview flag of the session's own root is not
             // touched whatever happens.
             Routing::PreviewSolidManagerModuleRoot().SetPreviewFlag(true);
             return std::string("ran");
         }},
        {"SEL_PSCM_ask_tags_in_persistent_list", Answer::Empty,
         [] { return Call(SEL_PSCM_ask_tags_in_persistent_list); }},
        {"SEL__ask_associative_interpart_toggle", Answer::Empty,
         [] { return Call(SEL__ask_associative_interpart_toggle); }},
        {"SEL_add_to_deselected", Answer::Raise, [] { return Call(SEL_add_to_deselected); }},
        {"SEL_add_to_list_quietly", Answer::Raise, [] { return Call(SEL_add_to_list_quietly); }},
        {"SEL_ask_deselected_objects", Answer::Empty, [] { return Call(SEL_ask_deselected_objects); }},
        {"SEL_ask_filter", Answer::Empty, [] { return Call(SEL_ask_filter); }},
        {"SEL_ask_gesture", Answer::Raise, [] { return Call(SEL_ask_gesture); }},
        {"SEL_ask_interaction", Answer::Empty, [] { return Call(SEL_ask_interaction); }},
        {"SEL_ask_list_count", Answer::Empty, [] { return Call(SEL_ask_list_count); }},
        {"SEL_ask_route_flags", Answer::Empty, [] { return Call(SEL_ask_route_flags); }},
        {"SEL_ask_selected_objects", Answer::Empty, [] { return Call(SEL_ask_selected_objects); }},
        {"SEL_ask_selection_list", Answer::Empty, [] { return Call(SEL_ask_selection_list); }},
        {"SEL_ask_selection_of", Answer::Empty, [] { return Call(SEL_ask_selection_of); }},
        {"SEL_clear_superhilite", Answer::Raise, [] { return Call(SEL_clear_superhilite); }},
        {"SEL_disable_all_types", Answer::Raise, [] { return Call(SEL_disable_all_types); }},
        {"SEL_set_default_scope", Answer::Raise, [] { return Call(SEL_set_default_scope); }},
        {"SEL_disable_rm_types", Answer::Raise, [] { return Call(SEL_disable_rm_types); }},
        {"SEL_enable_filter_triples", Answer::Raise, [] { return Call(SEL_enable_filter_triples); }},
        {"SEL_enable_all_faces", Answer::Raise, [] { return Call(SEL_enable_all_faces); }},
        {"SEL_enable_rm_subtypes", Answer::Raise, [] { return Call(SEL_enable_rm_subtypes); }},
        {"SEL_enable_all_wires_and_edges", Answer::Raise, [] { return Call(SEL_enable_all_wires_and_edges); }},
        {"SEL_enable_rm_types", Answer::Raise, [] { return Call(SEL_enable_rm_types); }},
        {"SEL_enable_route_flags", Answer::Raise, [] { return Call(SEL_enable_route_flags); }},
        {"SEL_find_and_remove_from_list", Answer::Empty, [] { return Call(SEL_find_and_remove_from_list); }},
        {"SEL_find_in_list", Answer::Empty, [] { return Call(SEL_find_in_list); }},
        {"SEL_find_next_in_list", Answer::Empty, [] { return Call(SEL_find_next_in_list); }},
        {"SEL_free_list", Answer::Raise, [] { return Call(SEL_free_list); }},
        {"SEL_free_list_quietly", Answer::Raise, [] { return Call(SEL_free_list_quietly); }},
        {"SEL_highlight_single", Answer::Raise, [] { return Call(SEL_highlight_single); }},
        {"SEL_initialize_selected_object", Answer::Raise,
         [] { return Call(SEL_initialize_selected_object); }},
        {"SEL_initialize_selected_object_full", Answer::Raise,
         [] { return Call(SEL_initialize_selected_object_full); }},
        {"SEL_initialize_selection_list", Answer::Empty, [] { return Call(SEL_initialize_selection_list); }},
        {"SEL_load_maxFilter", Answer::Raise, [] { return Call(SEL_load_maxFilter); }},
        {"SEL_move_selection_list", Answer::Raise, [] { return Call(SEL_move_selection_list); }},
        {"SEL_remove_object_from_list", Answer::Raise, [] { return Call(SEL_remove_object_from_list); }},
        {"SEL_set_handler_driven", Answer::Raise, [] { return Call(SEL_set_handler_driven); }},
        {"SEL_set_style", Answer::Raise, [] { return Call(SEL_set_style); }},
        {"SEL_set_superhilite", Answer::Raise, [] { return Call(SEL_set_superhilite); }},
        {"SEL_test_type_full", Answer::Empty, [] { return Call(SEL_test_type_full); }},
        {"SEL_unhighlight_single", Answer::Raise, [] { return Call(SEL_unhighlight_single); }},
        {"SKELETON_GRID_is_snap_on", Answer::Empty, [] { return Call(SKELETON_GRID_is_snap_on); }},
        {"qvUIupdateMessage", Answer::Raise, [] { return Call(qvUIupdateMessage); }},
        {"SM_alloc", Answer::Empty, [] { return Call(SM_alloc); }},
        {"SM_alloc_persistent", Answer::Empty, [] { return Call(SM_alloc_persistent); }},
        {"SM_free", Answer::Raise, [] { return Call(SM_free); }},
        {"SM_sprintf_persistent", Answer::Raise, [] { return Call(SM_sprintf_persistent); }},
        {"SM_string_copy", Answer::Empty, [] { return Call(SM_string_copy); }},
        {"SO_delete_parms", Answer::Status, [] { return Call(SO_delete_parms); }},
        {"SO_is_so", Answer::Empty, [] { return Call(SO_is_so); }},
        {"STR_compare_i", Answer::Raise, [] { return Call(STR_compare_i); }},
        {"STR_snprintf", Answer::Raise, [] { return Call(STR_snprintf); }},
        {"TAG_ask_pointer_of_tag", Answer::Empty, [] { return Call(TAG_ask_pointer_of_tag); }},
        {"TemporaryNameString", Answer::Empty, [] { return Call(TemporaryNameString); }},
        {"UICOMP_doubleFactory::Create", Answer::Raise, [] { return Call(UICOMP_doubleFactory::Create); }},
        {"UICOMP_integerFactory::Create", Answer::Raise, [] { return Call(UICOMP_integerFactory::Create); }},
        {"UICOMP_stringFactory::Create", Answer::Raise, [] { return Call(UICOMP_stringFactory::Create); }},
        {"UIFW_ask_uifw", Answer::Empty, [] { return Call(UIFW_ask_uifw); }},
        {"UIFW_create_command", Answer::Status, [] { return Call(UIFW_create_command); }},
        {"UIFW_edit_with_undo_command", Answer::Status, [] { return Call(UIFW_edit_with_undo_command); }},
        {"UIFW_gwif_dialogFactory::Create", Answer::Raise, [] { return Call(UIFW_gwif_dialogFactory::Create); }},
        {"UIPOS_ask_view", Answer::Empty, [] { return Call(UIPOS_ask_view); }},
        {"UICOMP_point::GetActiveGit", Answer::Empty,
         [] {
             auto* block = dynamic_cast<UICOMP_point*>(OM::CreateObjectByName("Velt::UICOMP_point"));
             // Described while the block still exists, and the text is kept; after the deletion a
             // pointer taken from the block should not be used.
             const std::string answer = Describe(block->GetActiveGit());
             OM::DeleteObject(block);
             return answer;
         }},
        {"UIPOS_in_current_view", Answer::Raise, [] { return Call(UIPOS_in_current_view); }},
        {"UIPOS_in_view", Answer::Raise, [] { return Call(UIPOS_in_view); }},
        {"UIPOS_in_wcs_plane_with_snap", Answer::Raise, [] { return Call(UIPOS_in_wcs_plane_with_snap); }},
        {"UI_APP_event_loop", Answer::Raise, [] { return Call(UI_APP_event_loop); }},
        {"UI_PART_create_part", Answer::Status, [] { return Call(UI_PART_create_part); }},
        {"UI_ROUTE_highlight_tags", Answer::Raise, [] { return Call(UI_ROUTE_highlight_tags); }},
        {"UI_ROUTE_simplify_deletes_overstock_message", Answer::Raise,
         [] { return Call(UI_ROUTE_simplify_deletes_overstock_message); }},
        {"UI_ROUTE_unhighlight_tag", Answer::Raise, [] { return Call(UI_ROUTE_unhighlight_tag); }},
        {"UI_SS_disable_collectors", Answer::Raise, [] { return Call(UI_SS_disable_collectors); }},
        {"UI_SS_enable_collectors", Answer::Raise, [] { return Call(UI_SS_enable_collectors); }},
        {"UI_SS_is_enabled", Answer::Empty, [] { return Call(UI_SS_is_enabled); }},
        {"UNIT_ask_default_unit_obj_for_measure", Answer::Empty,
         [] { return Call(UNIT_ask_default_unit_obj_for_measure); }},
        {"UPDATE_is_entity_logged_to_delete", Answer::Empty,
         [] { return Call(UPDATE_is_entity_logged_to_delete); }},
        {"VEC3_angle_between", Answer::Raise, [] { return Call(VEC3_angle_between); }},
        {"VEC3_is_parallel", Answer::Empty, [] { return Call(VEC3_is_parallel); }},
        {"VEC3_unitize", Answer::Status, [] { return Call(VEC3_unitize); }},
        {"ZRW_TE_drop_cb", Answer::Empty, [] { return Call(ZRW_TE_drop_cb); }},
        {"ZRW_TE_is_template_file", Answer::Empty, [] { return Call(ZRW_TE_is_template_file); }},
        {"bui_Object_ListInfo_odb", Answer::Raise, [] { return Call(bui_Object_ListInfo_odb); }},
        {"em28", Answer::Status, [] { return Call(em28); }},
        {"map505", Answer::Raise, [] { return Call(map505); }},
        {"mtClearPromptArea", Answer::Raise, [] { return Call(mtClearPromptArea); }},
        {"mtErrorDialog", Answer::Raise, [] { return Call(mtErrorDialog); }},
        {"mtInformationDialog", Answer::Raise, [] { return Call(mtInformationDialog); }},
        {"MT_input_validation_message", Answer::Raise, [] { return Call(MT_input_validation_message); }},
        {"mtPromptArea", Answer::Raise, [] { return Call(mtPromptArea); }},
        {"mtWarningDialog", Answer::Raise, [] { return Call(mtWarningDialog); }},
        {"mtStatusArea", Answer::Raise, [] { return Call(mtStatusArea); }},
        {"mtStatusAreaImmediate", Answer::Raise, [] { return Call(mtStatusAreaImmediate); }},
        {"nat110", Answer::Raise, [] { return Call(nat110); }},
        // Port connections.
        {"MACH_ask_username", Answer::Empty, [] { return Call(MACH_ask_username); }},
        {"ES_ROUTE_is_port_connected", Answer::Empty, [] { return Call(ES_ROUTE_is_port_connected); }},
        {"ES_ROUTE_ask_port_connection", Answer::Status, [] { return Call(ES_ROUTE_ask_port_connection); }},
        {"ES_ROUTE_ask_connection_ports", Answer::Status, [] { return Call(ES_ROUTE_ask_connection_ports); }},
        {"ROUTE_ask_port_connected_port", Answer::Empty, [] { return Call(ROUTE_ask_port_connected_port); }},
        {"ROUTE_port_mate_is_valid_mating_port", Answer::Empty,
         [] { return Call(ROUTE_port_mate_is_valid_mating_port); }},
        {"ROUTE_ask_rot_angle_between_ports", Answer::Raise, [] { return Call(ROUTE_ask_rot_angle_between_ports); }},
        {"ROUTE_qtr3_is_port_engaged", Answer::Empty, [] { return Call(ROUTE_qtr3_is_port_engaged); }},
        {"ROUTE_qtr3_get_angle_constraint_between_ports", Answer::Status,
         [] { return Call(ROUTE_qtr3_get_angle_constraint_between_ports); }},
        {"ROUTE_qtr3_is_port_rotation_locked", Answer::Empty, [] { return Call(ROUTE_qtr3_is_port_rotation_locked); }},
        {"ROUTE_qtr3_is_object_grounded", Answer::Empty, [] { return Call(ROUTE_qtr3_is_object_grounded); }},
        // The direct routing functions of the reduced library.
        {"JA_ROUTE_PORT_connect", Answer::Status, [] { return Call(JA_ROUTE_PORT_connect); }},
        {"JA_ROUTE_PORT_disconnect", Answer::Status, [] { return Call(JA_ROUTE_PORT_disconnect); }},
        {"JA_ROUTE_PORT_lock_engagement", Answer::Status, [] { return Call(JA_ROUTE_PORT_lock_engagement); }},
        {"JA_ROUTE_PORT_lock_rotation", Answer::Status, [] { return Call(JA_ROUTE_PORT_lock_rotation); }},
        {"JA_ROUTE_PORT_unlock_engagement", Answer::Status, [] { return Call(JA_ROUTE_PORT_unlock_engagement); }},
        {"JA_ROUTE_PORT_unlock_rotation", Answer::Status, [] { return Call(JA_ROUTE_PORT_unlock_rotation); }},
        {"JA_SESSION_get_newest_visible_undo_mark", Answer::Status,
         [] { return Call(JA_SESSION_get_newest_visible_undo_mark); }},
        {"JA_UPDATE_do_update", Answer::Status, [] { return Call(JA_UPDATE_do_update); }},
        {"ES_ROUTE_ask_port_rotate_flag", Answer::Status, [] { return Call(ES_ROUTE_ask_port_rotate_flag); }},
        {"JA_ROUTE_PART_TYPE_create_path_stock_builder", Answer::Status,
         [] { return Call(JA_ROUTE_PART_TYPE_create_path_stock_builder); }},
        {"JA_ROUTE_PART_TYPE_create_linear_path_builder", Answer::Status,
         [] { return Call(JA_ROUTE_PART_TYPE_create_linear_path_builder); }},
        {"JA_ROUTE_LPBSTK_set_StartObject", Answer::Status, [] { return Call(JA_ROUTE_LPBSTK_set_StartObject); }},
        // A linear path builder by tag (the reduced library's builder calls).
        {"JA_ROUTE_LPB_set_elbow_snap_settings", Answer::Status,
         [] { return Call(JA_ROUTE_LPB_set_elbow_snap_settings); }},
        {"JA_ROUTE_LPB_ask_path_stock_builder", Answer::Status,
         [] { return Call(JA_ROUTE_LPB_ask_path_stock_builder); }},
        {"JA_ROUTE_LPB_set_path_stock_builder", Answer::Status,
         [] { return Call(JA_ROUTE_LPB_set_path_stock_builder); }},
        {"JA_ROUTE_LPB_ask_linear_path_settings", Answer::Status,
         [] { return Call(JA_ROUTE_LPB_ask_linear_path_settings); }},
        {"JA_ROUTE_LPB_set_linear_path_settings", Answer::Status,
         [] { return Call(JA_ROUTE_LPB_set_linear_path_settings); }},
        {"JA_ROUTE_LPB_add_preview_control_point", Answer::Status,
         [] { return Call(JA_ROUTE_LPB_add_preview_control_point); }},
        {"JA_ROUTE_LPB_set_control_point_defining_point", Answer::Status,
         [] { return Call(JA_ROUTE_LPB_set_control_point_defining_point); }},
        {"JA_ROUTE_LPB_set_control_point_defining_object", Answer::Status,
         [] { return Call(JA_ROUTE_LPB_set_control_point_defining_object); }},
        {"JA_ROUTE_LPB_remove_last_non_preview_control_point", Answer::Status,
         [] { return Call(JA_ROUTE_LPB_remove_last_non_preview_control_point); }},
        {"JA_ROUTE_LPB_setting_changed", Answer::Status, [] { return Call(JA_ROUTE_LPB_setting_changed); }},
        {"JA_ROUTE_LPB_ask_start_control_point", Answer::Status,
         [] { return Call(JA_ROUTE_LPB_ask_start_control_point); }},
        {"JA_ROUTE_LPB_set_add_new_control_point", Answer::Status,
         [] { return Call(JA_ROUTE_LPB_set_add_new_control_point); }},
        {"JA_ROUTE_LPB_set_eccentric_branch_mode", Answer::Status,
         [] { return Call(JA_ROUTE_LPB_set_eccentric_branch_mode); }},
        {"JA_ROUTE_LPB_ask_eccentric_parent_segment", Answer::Status,
         [] { return Call(JA_ROUTE_LPB_ask_eccentric_parent_segment); }},
        {"JA_ROUTE_LPB_set_eccentric_parent_segment", Answer::Status,
         [] { return Call(JA_ROUTE_LPB_set_eccentric_parent_segment); }},
        // The direct creation of a linear path builder's settings objects (the reduced settings blocks).
        {"JA_ROUTE_PART_TYPE_create_linear_path_settings", Answer::Status,
         [] { return Call(JA_ROUTE_PART_TYPE_create_linear_path_settings); }},
        {"JA_ROUTE_PART_TYPE_create_elbow_snap_settings", Answer::Status,
         [] { return Call(JA_ROUTE_PART_TYPE_create_elbow_snap_settings); }},
        // A line segment's length lock and the positioner's constraints (the reduced Edit Line).
        {"JA_ROUTE_LSEG_lock_length", Answer::Status, [] { return Call(JA_ROUTE_LSEG_lock_length); }},
        {"JA_ROUTE_LSEG_unlock_length", Answer::Status, [] { return Call(JA_ROUTE_LSEG_unlock_length); }},
        {"LINE_ask_direction", Answer::Status, [] { return Call(LINE_ask_direction); }},
        {"POSITIONER_ask_assembly_positioner", Answer::Status,
         [] { return Call(POSITIONER_ask_assembly_positioner); }},
        {"POSITIONER_create_constraint", Answer::Status, [] { return Call(POSITIONER_create_constraint); }},
        {"POSITIONER_add_constraint_reference", Answer::Status,
         [] { return Call(POSITIONER_add_constraint_reference); }},
        {"ROUTE_display_force_show_ports", Answer::Raise, [] { return Call(ROUTE_display_force_show_ports); }},
        {"ROUTE_display_dont_force_show_ports", Answer::Raise,
         [] { return Call(ROUTE_display_dont_force_show_ports); }},
        {"Routing::GetRotateVectorFlag", Answer::Empty, [] { return Call(Routing::GetRotateVectorFlag); }},
        {"Routing::GetClockAngle", Answer::Raise, [] { return Call(Routing::GetClockAngle); }},
        {"UI_ROUTE_select_filter", Answer::Status, [] { return Call(UI_ROUTE_select_filter); }},
        {"Velt::OM::Set::Create", Answer::Empty, [] { return Describe(OM::Set::Create()); }},
        {"Routing::GetRotateVectorInContext", Answer::Status, [] { return Call(Routing::GetRotateVectorInContext); }},
        {"Routing::GetPositionInContext", Answer::Status, [] { return Call(Routing::GetPositionInContext); }},
        {"Routing::GetAlignVectorInContext", Answer::Status, [] { return Call(Routing::GetAlignVectorInContext); }},
        // The design-rule store and what a viewer of it shows with.
        {"CLOCK_gmt", Answer::Raise, [] { return Call(CLOCK_gmt); }},
        // Debug flags and timers.
        {"RDEBUG_ask_flag", Answer::Empty, [] { return Call(RDEBUG_ask_flag); }},
        {"CLOCK_create_timer", Answer::Status, [] { return Call(CLOCK_create_timer); }},
        {"CLOCK_read_timer", Answer::Status, [] { return Call(CLOCK_read_timer); }},
        // Clash checking, part loading, overrides and update failures.
        {"CLASH_is_active", Answer::Empty, [] { return Call(CLASH_is_active); }},
        {"CLASH_unprocess_violations", Answer::Status, [] { return Call(CLASH_unprocess_violations); }},
        {"CLASH_ask_ignore_clashes", Answer::Empty, [] { return Call(CLASH_ask_ignore_clashes); }},
        {"CLASH_set_ignore_clashes", Answer::Raise, [] { return Call(CLASH_set_ignore_clashes); }},
        {"PART_is_part_fully_loaded", Answer::Empty, [] { return Call(PART_is_part_fully_loaded); }},
        {"PART_ensure_parts_fully_loaded", Answer::Status, [] { return Call(PART_ensure_parts_fully_loaded); }},
        {"PART_free_load_status", Answer::Raise, [] { return Call(PART_free_load_status); }},
        {"OCC_ask_override", Answer::Empty, [] { return Call(OCC_ask_override); }},
        {"UPDATE_declare_end_fail_handler", Answer::Raise, [] { return Call(UPDATE_declare_end_fail_handler); }},
        {"UPDATE_ask_failure_list", Answer::Status, [] { return Call(UPDATE_ask_failure_list); }},
        // Duplicate sets over given lists, their resolution, and tag sets.
        {"ROUTE_alloc_array_of_tag_lists", Answer::Status, [] { return Call(ROUTE_alloc_array_of_tag_lists); }},
        {"ROUTE_alloc_tag_list", Answer::Status, [] { return Call(ROUTE_alloc_tag_list); }},
        {"ROUTE_find_part_duplicate_sets", Answer::Empty, [] { return Call(ROUTE_find_part_duplicate_sets); }},
        {"UI_ROUTE_resolve_duplicates", Answer::Status, [] { return Call(UI_ROUTE_resolve_duplicates); }},
        {"OM_create_tag_set", Answer::Empty, [] { return Call(OM_create_tag_set); }},
        {"OM_sizeof_set", Answer::Empty, [] { return Call(OM_sizeof_set); }},
        {"OM_flatten_tag_set", Answer::Status, [] { return Call(OM_flatten_tag_set); }},
        {"OM_is_member_of_tag_set", Answer::Empty, [] { return Call(OM_is_member_of_tag_set); }},
        // Transform Path's builder and what it moves with.
        {"MTX4_invert", Answer::Status, [] { return Call(MTX4_invert); }},
        {"XFORM_ask_xform", Answer::Status, [] { return Call(XFORM_ask_xform); }},
        {"Modl::ModlMotion::AskCurrentXform", Answer::Empty,
         [] {
             // The motion object is made through its own function, so the common builder helper
             // does not apply, and it is deleted by hand in both rows that use it.
             Modl::ModlMotion* motion = Modl::CreateMotion();
             const tag_t xform = motion->AskCurrentXform(CONTEXT_ask_work_part());
             // An unscripted call makes a transform object that belongs to the row and would be
             // left alive. The test for null keeps the scripted empty answer from being looked up
             // and deleted.
             if (xform != NULL_TAG)
                 OM::DeleteObject(OM::ObjectOfTag(xform));
             OM::DeleteObject(motion);
             // The tag is a number and can be described after its object has gone.
             return Describe(xform);
         }},
        {"Modl::ModlMotion::SetXform", Answer::Status,
         [] {
             Modl::ModlMotion* motion = Modl::CreateMotion();
             // The status is the return value. Passing a null transform is fine for the row
             // because the scripted status is given before it would be applied.
             const int status = motion->SetXform(NULL_TAG);
             OM::DeleteObject(motion);
             return Describe(status);
         }},
        {"ZKPOS_ask_is_changed", Answer::Empty, [] { return Call(ZKPOS_ask_is_changed); }},
        // What Transform Path asks of the segments at a path's ends, of occurrences and of the
        // application view's attribute lists.
        {"ES_ROUTE_is_segment_interior", Answer::Empty, [] { return Call(ES_ROUTE_is_segment_interior); }},
        {"ROUTE_ask_segment_corner", Answer::Status, [] { return Call(ROUTE_ask_segment_corner); }},
        {"ROUTE_is_terminal_segment", Answer::Empty, [] { return Call(ROUTE_is_terminal_segment); }},
        {"ROUTE_stock_is_bundled", Answer::Empty, [] { return Call(ROUTE_stock_is_bundled); }},
        {"OCC_is_entity_occurrence", Answer::Empty, [] { return Call(OCC_is_entity_occurrence); }},
        {"OCC_ask_part_of_part_occ", Answer::Empty, [] { return Call(OCC_ask_part_of_part_occ); }},
        {"SO_ask_parms", Answer::Empty, [] { return Call(SO_ask_parms); }},
        {"ROUTE_ask_app_view_transformpath_destination_attributes", Answer::Raise,
         [] { return Call(ROUTE_ask_app_view_transformpath_destination_attributes); }},
        {"ROUTE_ask_app_view_transformpath_source_attributes", Answer::Raise,
         [] { return Call(ROUTE_ask_app_view_transformpath_source_attributes); }},
        {"ROUTE_ask_app_view_transformpath_omitted_attributes", Answer::Raise,
         [] { return Call(ROUTE_ask_app_view_transformpath_omitted_attributes); }},
        {"ROUTE_ask_part_occ_in_displayed_part", Answer::Empty,
         [] { return Call(ROUTE_ask_part_occ_in_displayed_part); }},
        {"Routing::TransformPathBuilder::AskPositioningNetwork", Answer::Empty,
         [] {
             // Written out instead of using the common helper: the empty braces take their type
             // from the constructor's parameter, which a deduced argument could not do. The guard
             // deletes the builder on both ways out.
             const std::unique_ptr<Routing::TransformPathBuilder, void (*)(Routing::TransformPathBuilder*)> builder(
                 new Routing::TransformPathBuilder(CONTEXT_ask_work_part(), {}),
                 [](Routing::TransformPathBuilder* b) { OM::DeleteObject(b); });
             return Describe(builder->AskPositioningNetwork());
         }},
        {"Routing::TransformPathBuilder::CollectCollisionCandidates", Answer::Raise,
         [] {
             const std::unique_ptr<Routing::TransformPathBuilder, void (*)(Routing::TransformPathBuilder*)> builder(
                 new Routing::TransformPathBuilder(CONTEXT_ask_work_part(), {}),
                 [](Routing::TransformPathBuilder* b) { OM::DeleteObject(b); });
             // Collecting for a null tag gives nothing to compare; the candidates stay inside the
             // builder and only the raise is observed.
             builder->CollectCollisionCandidates(NULL_TAG);
             return std::string("ran");
         }},
        {"DISP_OBJ_make_display_current", Answer::Status, [] { return Call(DISP_OBJ_make_display_current); }},
        {"DSS_refresh_display", Answer::Raise, [] { return Call(DSS_refresh_display); }},
        {"RM_is_object", Answer::Empty, [] { return Call(RM_is_object); }},
        {"RM_is_valid_displayable_entity", Answer::Empty, [] { return Call(RM_is_valid_displayable_entity); }},
        {"ROUTE_highlight_violation_display_objects", Answer::Status,
         [] { return Call(ROUTE_highlight_violation_display_objects); }},
        {"RULE_get_date_string", Answer::Empty, [] { return Call(RULE_get_date_string); }},
        {"UI_RULE_list_violation_summary", Answer::Raise, [] { return Call(UI_RULE_list_violation_summary); }},
        {"UI_ROUTE_center_routing_objects", Answer::Raise, [] { return Call(UI_ROUTE_center_routing_objects); }},
        {"UI_ROUTE_unhighlight_tags", Answer::Raise, [] { return Call(UI_ROUTE_unhighlight_tags); }},
        {"listUIprintf", Answer::Raise, [] { return Call(listUIprintf); }},
        {"Routing::ColorRoutingObjects", Answer::Raise, [] { return Call(Routing::ColorRoutingObjects); }},
        {"Routing::UnColorViolatedObjects", Answer::Raise, [] { return Call(Routing::UnColorViolatedObjects); }},
        {"Routing::GetDRVColorFromCustomerDefaults", Answer::Raise,
         [] { return Call(Routing::GetDRVColorFromCustomerDefaults); }},
        {"Routing::DesignRuleViolation::AskLocationStep", Answer::Empty,
         [] {
             auto* violation = new Routing::DesignRuleViolation(NULL_TAG, "", "", 0, {}, {});
             // The object was made with new, so it is handed to the object manager before it is
             // used and later deleted through it.
             OM::AdoptHostObject(violation);
             std::vector<tag_t> objects;
             // The step answers whether there was a location, which is the flag that the empty
             // answer turns to "false". The objects written to the vector are not checked.
             const bool stepped = violation->AskLocationStep(NULL_TAG, Routing::DRV_LOCATION_FIRST, &objects);
             OM::DeleteObject(violation);
             return Describe(stepped);
         }},
        {"Routing.DesignRuleViolation.AskOverride", Answer::Status,
         [] {
             // The name override is an ordinary identifier here; the word has a special meaning
             // only after the declaration of a member function.
             tag_t override = NULL_TAG;
             // Reached through the interface that is looked up by name, and the key of this row is
             // spelled with dots like that name, not with the double colons of a C++ member.
             return Describe(JAM::GetInterface<Routing::DesignRuleViolationInterface>("Routing.DesignRuleViolation")
                                 ->AskOverride(NULL_TAG, &override));
         }},
        {"UICOMP_multiline_string::GetUncommittedValue", Answer::Empty,
         [] {
             auto* field = static_cast<UICOMP_multiline_string*>(OM::CreateObjectByName("Velt::UICOMP_multiline_string"));
             // One line is stored first, so an unscripted query would answer an array. A null
             // array can then be put down to the script.
             field->SetValue({"a line"});
             int count = 0;
             char** lines = nullptr;
             field->GetUncommittedValue(&count, &lines);
             // The field that handed the lines out takes them back, with the same count. This has
             // to happen before the field is deleted.
             field->FreeUncommittedValue(count, lines);
             OM::DeleteObject(field);
             // Tested for null only; the lines themselves have been given back by now and must not
             // be read.
             return Describe(lines);
         }},
        {"UICOMP_multiline_string::FreeUncommittedValue", Answer::Raise,
         [] {
             auto* field = static_cast<UICOMP_multiline_string*>(OM::CreateObjectByName("Velt::UICOMP_multiline_string"));
             // The cleanup is written out with a catch-all in place of a guard. The bare throw
             // passes on the same exception object, so the test still sees the scripted code,
             // message and stem.
             try {
                 field->FreeUncommittedValue(0, nullptr);
             } catch (...) {
                 OM::DeleteObject(field);
                 throw;
             }
             OM::DeleteObject(field);
             return std::string("ran");
         }},
        // Manual routes: their paths, the location rows and the path-length display.
        {"Routing::GetSegmentVector", Answer::Empty, [] { return Call(Routing::GetSegmentVector); }},
        {"Routing::GetSegmentSet", Answer::Empty, [] { return Call(Routing::GetSegmentSet); }},
        {"UI_ROUTE_highlight_tag", Answer::Raise, [] { return Call(UI_ROUTE_highlight_tag); }},
        {"UICOMP_pointFactory::no_gwif", Answer::Raise,
         [] {
             // The factory's result goes straight into the deletion, so an unscripted call would
             // leave no block behind. When the factory raises, the deletion is not reached.
             OM::DeleteObject(UICOMP_pointFactory::no_gwif("", NULL_TAG, 0));
             return std::string("ran");
         }},
        {"UICOMP_on_path_dimFactory::Create", Answer::Raise,
         [] {
             // Made and deleted in one expression as in the row above; the empty braces give the
             // path no curves.
             OM::DeleteObject(UICOMP_on_path_dimFactory::Create("", 0.0, {}));
             return std::string("ran");
         }},
        {"UICOMP_list::GetSelectedItems", Answer::Raise,
         [] {
             auto* list = static_cast<UICOMP_list*>(OM::CreateObjectByName("Velt::UICOMP_list"));
             const std::unique_ptr<UICOMP_list, void (*)(UICOMP_list*)> held(
                 list, [](UICOMP_list* l) { OM::DeleteObject(l); });
             // The selected items are described only if the call came back. The list is under its
             // guard because the expected way out is the exception.
             return Describe(list->GetSelectedItems());
         }},
        {"UICOMP_list::IsSelected", Answer::Empty,
         [] {
             auto* list = static_cast<UICOMP_list*>(OM::CreateObjectByName("Velt::UICOMP_list"));
             const std::unique_ptr<UICOMP_list, void (*)(UICOMP_list*)> held(
                 list, [](UICOMP_list* l) { OM::DeleteObject(l); });
             auto* row = static_cast<UICOMP*>(OM::CreateObjectByName("Velt::UICOMP_button"));
             // The button is added to the list and selected, so an unscripted question about it
             // would be answered "true". The scripted "false" therefore contradicts the real
             // state, which makes the row a strong one.
             list->AppendItem(row);
             list->SetSelectedItems({row});
             return Describe(list->IsSelected(row));
         }},
        {"UICOMP_list::SetSelectedItems", Answer::Raise,
         [] {
             auto* list = static_cast<UICOMP_list*>(OM::CreateObjectByName("Velt::UICOMP_list"));
             const std::unique_ptr<UICOMP_list, void (*)(UICOMP_list*)> held(
                 list, [](UICOMP_list* l) { OM::DeleteObject(l); });
             // An empty selection is set. For the raise it makes no difference what is selected,
             // so no items need to be made.
             list->SetSelectedItems({});
             return std::string("ran");
         }},
        {"UICOMP_list::AddToSelection", Answer::Raise,
         [] {
             auto* list = static_cast<UICOMP_list*>(OM::CreateObjectByName("Velt::UICOMP_list"));
             const std::unique_ptr<UICOMP_list, void (*)(UICOMP_list*)> held(
                 list, [](UICOMP_list* l) { OM::DeleteObject(l); });
             // A null item is passed, as the script answers before the item would be used.
             list->AddToSelection(nullptr);
             return std::string("ran");
         }},
        {"UICOMP_widget::Unbind", Answer::Raise,
         [] {
             auto* list = static_cast<UICOMP_list*>(OM::CreateObjectByName("Velt::UICOMP_list"));
             const std::unique_ptr<UICOMP_list, void (*)(UICOMP_list*)> held(
                 list, [](UICOMP_list* l) { OM::DeleteObject(l); });
             // Unbind is keyed to the widget class, while the object here is a list: the call goes
             // to a function inherited from that class, and the key follows the class that defines
             // it.
             list->Unbind();
             return std::string("ran");
         }},
        {"Routing::ModelTerminalsBuilder::PortSelection::GetValue", Answer::Empty,
         [] {
             return ModelTerminalsBuilderAnswer(
                 [](Routing::ModelTerminalsBuilder& b) { return Describe(b.GetPortSelection()->GetValue()); });
         }},
        {"UICOMP_list::set_selected_comp", Answer::Raise,
         [] {
             auto* list = static_cast<UICOMP_list*>(OM::CreateObjectByName("Velt::UICOMP_list"));
             const std::unique_ptr<UICOMP_list, void (*)(UICOMP_list*)> held(
                 list, [](UICOMP_list* l) { OM::DeleteObject(l); });
             // This has its own spelling and key beside SetSelectedItems; scripting one does not
             // affect the other.
             list->set_selected_comp(nullptr);
             return std::string("ran");
         }},
        {"UICOMP_list::DeleteAllItems", Answer::Raise,
         [] {
             auto* list = static_cast<UICOMP_list*>(OM::CreateObjectByName("Velt::UICOMP_list"));
             const std::unique_ptr<UICOMP_list, void (*)(UICOMP_list*)> held(
                 list, [](UICOMP_list* l) { OM::DeleteObject(l); });
             // The list is empty, so a call that ran would come back with "ran" and be noticed by
             // the test.
             list->DeleteAllItems();
             return std::string("ran");
         }},
        {"UICOMP_list::InsertItem", Answer::Raise,
         [] {
             auto* list = static_cast<UICOMP_list*>(OM::CreateObjectByName("Velt::UICOMP_list"));
             const std::unique_ptr<UICOMP_list, void (*)(UICOMP_list*)> held(
                 list, [](UICOMP_list* l) { OM::DeleteObject(l); });
             // Position 0 of an empty list with a null item; the exception comes in place of the
             // insertion.
             list->InsertItem(0, nullptr);
             return std::string("ran");
         }},
        {"DLOG__initialize_measurement_data", Answer::Raise,
         [] { return Call(DLOG__initialize_measurement_data); }},
        {"GIT_init_context", Answer::Raise, [] { return Call(GIT_init_context); }},
        {"DLOG__get_dyn_gwif_data", Answer::Empty, [] { return Call(DLOG__get_dyn_gwif_data); }},
        {"DLOG__create_dyn_gwif", Answer::Raise, [] { return Call(DLOG__create_dyn_gwif); }},
        {"DLOG__manage_dynamic_gwif", Answer::Raise, [] { return Call(DLOG__manage_dynamic_gwif); }},
        {"MT_gwif_delete", Answer::Raise, [] { return Call(MT_gwif_delete); }},
        {"DLOG__clear_dyn_gwif_data", Answer::Raise, [] { return Call(DLOG__clear_dyn_gwif_data); }},
        {"UNIT_ask_default_unit_type_for_measure", Answer::Empty,
         [] { return Call(UNIT_ask_default_unit_type_for_measure); }},
        {"UNIT_get_unit_type_name_design_logic", Answer::Empty,
         [] { return Call(UNIT_get_unit_type_name_design_logic); }},
        {"ATP_ask_atp", Answer::Status, [] { return Call(ATP_ask_atp); }},
        {"CSET_delete_component_set", Answer::Status, [] { return Call(CSET_delete_component_set); }},
        {"DLOG__measure_ask_parameters", Answer::Raise, [] { return Call(DLOG__measure_ask_parameters); }},
        {"DLOG__measure_uses_ok", Answer::Empty, [] { return Call(DLOG__measure_uses_ok); }},
        {"DLOG__get_dist_ok_sensitivity", Answer::Empty, [] { return Call(DLOG__get_dist_ok_sensitivity); }},
        {"DLOG__get_dist_save_sensitivity", Answer::Empty, [] { return Call(DLOG__get_dist_save_sensitivity); }},
        {"DLOG__get_line_sensitivity", Answer::Empty, [] { return Call(DLOG__get_line_sensitivity); }},
        {"DLOG__measure_data_is_available", Answer::Empty, [] { return Call(DLOG__measure_data_is_available); }},
        {"DLOG_find_feature", Answer::Empty, [] { return Call(DLOG_find_feature); }},
        {"DLOG__hide_dynamic_gwif", Answer::Raise, [] { return Call(DLOG__hide_dynamic_gwif); }},
        {"DLOG__clear_graphics_objects", Answer::Raise, [] { return Call(DLOG__clear_graphics_objects); }},
        {"DLOG__compute_arc_length", Answer::Raise, [] { return Call(DLOG__compute_arc_length); }},
        {"DLOG__compute_arc_length_between_points", Answer::Raise,
         [] { return Call(DLOG__compute_arc_length_between_points); }},
        {"DLOG__compute_routing_path_length", Answer::Raise, [] { return Call(DLOG__compute_routing_path_length); }},
        {"DSS_LYT_is_drawing", Answer::Empty, [] { return Call(DSS_LYT_is_drawing); }},
        {"OM_set_int", Answer::Raise, [] { return Call(OM_set_int); }},
        {"OM_set_pointer", Answer::Raise, [] { return Call(OM_set_pointer); }},
        {"OM_ask_object_tag", Answer::Empty, [] { return Call(OM_ask_object_tag); }},
        {"SEL_enable_om_classes", Answer::Raise, [] { return Call(SEL_enable_om_classes); }},
        {"SEL_disable_om_classes", Answer::Raise, [] { return Call(SEL_disable_om_classes); }},
        {"SEL_add_to_options_mask", Answer::Raise, [] { return Call(SEL_add_to_options_mask); }},
        {"SEL_set_application_option", Answer::Raise, [] { return Call(SEL_set_application_option); }},
        {"Display::DynamicSectionPicker::EnableMeasure", Answer::Raise,
         [] { Display::DynamicSectionPicker::EnableMeasure(nullptr, true);
             // The picker's function is static, so nothing has to be made or released around it.
             return std::string("ran"); }},
        {"Routing::PathFinder::BuildSinglePath", Answer::Raise,
         [] {
             // The path is the output of the build. The function is static, called with no control
             // points, and its answer would be described only if it ran.
             Routing::PathDef path;
             return Describe(Routing::PathFinder::BuildSinglePath({}, path));
         }},
        {"Routing::RoutingMeasureDistanceBuilder::SetRoutingSelectionBuilder", Answer::Raise,
         [] {
             // The lambda is wrapped in a std::function by hand, which lets the helper deduce the
             // builder type. The other way, used in the rows above, is to name the builder as a
             // template argument and pass the lambda as it is.
             return NewBuilderAnswer(
                 std::function<std::string(Routing::RoutingMeasureDistanceBuilder&)>(
                     [](Routing::RoutingMeasureDistanceBuilder& b) {
                         b.SetRoutingSelectionBuilder(nullptr);
                         return std::string("ran");
                     }),
                 NULL_TAG, NULL_TAG);
         }},
        {"DlogUI::UICompMeasureDistance::GetMeasurementData", Answer::Empty,
         [] { return MeasureDialogAnswer([](DlogUI::UICompMeasureDistance& d) { return Describe(d.GetMeasurementData()); }); }},
        {"DlogUI::UICompMeasureDistance::MapToMeasurementData", Answer::Empty,
         [] { return MeasureDialogAnswer([](DlogUI::UICompMeasureDistance& d) { return Describe(d.MapToMeasurementData(true)); }); }},
        {"DlogUI::UICompMeasureDistance::ResetTransientData", Answer::Raise,
         [] {
             return MeasureDialogAnswer(
                 [](DlogUI::UICompMeasureDistance& d) { d.ResetTransientData(nullptr, true);
                 // The operation takes arguments, so the row calls the dialog helper with a lambda
                 // of its own and supplies the text that stands for a normal return.
                 return std::string("ran"); });
         }},
        {"DlogUI::UICompMeasureDistance::SetRequirementState", Answer::Raise,
         [] {
             // The button or state argument is null. The dialog is made by name and not opened,
             // and it is deleted by the helper when the raise passes through.
             return MeasureDialogAnswer(
                 [](DlogUI::UICompMeasureDistance& d) { d.SetRequirementState(nullptr);
                 return std::string("ran"); });
         }},
        {"DlogUI::UICompMeasureDistance::SetAnnotationDisplay", Answer::Raise,
         [] {
             // Like the requirement state, this takes a pointer and so cannot use the helper for
             // operations without arguments.
             return MeasureDialogAnswer(
                 [](DlogUI::UICompMeasureDistance& d) { d.SetAnnotationDisplay(nullptr);
                 return std::string("ran"); });
         }},
        {"DlogUI::UICompMeasureDistance::FillInSelectionLists", Answer::Raise,
         [] { return MeasureDialogCall(&DlogUI::UICompMeasureDistance::FillInSelectionLists); }},
        {"DlogUI::UICompMeasureDistance::CheckInfoDisplay", Answer::Raise,
         [] { return MeasureDialogCall(&DlogUI::UICompMeasureDistance::CheckInfoDisplay); }},
        {"DlogUI::UICompMeasureDistance::DrawRuler", Answer::Raise,
         [] { return MeasureDialogCall(&DlogUI::UICompMeasureDistance::DrawRuler); }},
        {"DlogUI::UICompMeasureDistance::DetermineSaveState", Answer::Raise,
         [] { return MeasureDialogCall(&DlogUI::UICompMeasureDistance::DetermineSaveState); }},
        {"DlogUI::UICompMeasureDistance::CleanUpPointsOnCurvesData", Answer::Raise,
         [] { return MeasureDialogCall(&DlogUI::UICompMeasureDistance::CleanUpPointsOnCurvesData); }},
        {"ev05p0", Answer::Status, [] { return Call(ev05p0); }},
        {"ev05p1", Answer::Status, [] { return Call(ev05p1); }},
        {"em20", Answer::Status, [] { return Call(em20); }},
        {"em36", Answer::Status, [] { return Call(em36); }},
        {"crvtrm_edit_curve", Answer::Status, [] { return Call(crvtrm_edit_curve); }},
        {"h635", Answer::Status, [] { return Call(h635); }},
        {"OGP_line", Answer::Raise, [] { return Call(OGP_line); }},
        {"OGP_arc", Answer::Raise, [] { return Call(OGP_arc); }},
        {"OGP_init_tess_curve", Answer::Status, [] { return Call(OGP_init_tess_curve); }},
        {"OGP_tess_curve", Answer::Raise, [] { return Call(OGP_tess_curve); }},
        {"OGP_free_tess_curve", Answer::Raise, [] { return Call(OGP_free_tess_curve); }},
        {"RM_is_entity", Answer::Empty, [] { return Call(RM_is_entity); }},
        {"RM_condemn_entity", Answer::Status, [] { return Call(RM_condemn_entity); }},
        {"RM_uncondemn_entity", Answer::Status, [] { return Call(RM_uncondemn_entity); }},
        {"RM_is_entity_condemned", Answer::Empty, [] { return Call(RM_is_entity_condemned); }},
        {"RM_cycle_entities_by_type", Answer::Empty, [] { return Call(RM_cycle_entities_by_type); }},
        {"RM_next_entity_of_type", Answer::Empty, [] { return Call(RM_next_entity_of_type); }},
        {"ES_write_blank_status", Answer::Raise, [] { return Call(ES_write_blank_status); }},
        {"DSS_REGEN_regen_object", Answer::Raise, [] { return Call(DSS_REGEN_regen_object); }},
        {"ROUTE_plane_line_intersect", Answer::Status, [] { return Call(ROUTE_plane_line_intersect); }},
        {"ROUTE_compute_curve_length", Answer::Status, [] { return Call(ROUTE_compute_curve_length); }},
        {"ES_ROUTE_ask_segment_end_pnts", Answer::Status, [] { return Call(ES_ROUTE_ask_segment_end_pnts); }},
        {"ROUTE_ask_segments_common_rcp", Answer::Status, [] { return Call(ROUTE_ask_segments_common_rcp); }},
        {"ROUTE_ask_corner_pref_table_rad", Answer::Status, [] { return Call(ROUTE_ask_corner_pref_table_rad); }},
        {"Routing::ROUTE_CreateEVCSpline", Answer::Empty, [] { return Call(Routing::ROUTE_CreateEVCSpline); }},
        {"Routing::ROUTE_GetSmallExtensionValue", Answer::Raise,
         [] { return Call(Routing::ROUTE_GetSmallExtensionValue); }},
        {"Routing::FilletCurve::ReComputeFilletData", Answer::Raise,
         [] {
             // A default-made curve has no geometry to compute from, which does not matter since
             // the raise comes in place of the computation.
             Routing::FilletCurve fillet;
             fillet.ReComputeFilletData();
             return std::string("ran");
         }},
        {"Routing::FormboardModifyPathBuilder::IsRadialSpline", Answer::Empty,
         [] { return Call(Routing::FormboardModifyPathBuilder::IsRadialSpline); }},
        {"Routing::FormboardModifyPathBuilder::IsRadialBendArc", Answer::Empty,
         [] { return Call(Routing::FormboardModifyPathBuilder::IsRadialBendArc); }},
        {"Routing::FormboardModifyPathBuilder::GetRadialGeometryFromRadialObj", Answer::Empty,
         [] { return Call(Routing::FormboardModifyPathBuilder::GetRadialGeometryFromRadialObj); }},
        {"GIT_set_rub_rectangle", Answer::Raise, [] { return Call(GIT_set_rub_rectangle); }},
        {"GIT_register_rub_callback", Answer::Raise, [] { return Call(GIT_register_rub_callback); }},
        {"GIT_do_rub_always", Answer::Raise, [] { return Call(GIT_do_rub_always); }},
        {"MT_initialize_item", Answer::Raise, [] { return Call(MT_initialize_item); }},
        {"PART_ask_rm_part_of_part", Answer::Empty, [] { return Call(PART_ask_rm_part_of_part); }},
        {"Routing::FormboardModifyPathBuilderFactory::Create", Answer::Empty,
         [] { return Call(Routing::FormboardModifyPathBuilderFactory::Create); }},
        {"EVT_init_attributes", Answer::Raise, [] { return Call(EVT_init_attributes); }},
        {"EVT_add_event_cb", Answer::Status, [] { return Call(EVT_add_event_cb); }},
        {"EVT_remove_event_cb", Answer::Status, [] { return Call(EVT_remove_event_cb); }},
        {"EVT_remove_if_event_cb", Answer::Status, [] { return Call(EVT_remove_if_event_cb); }},
        {"TL_tree_list::InsertNode", Answer::Raise,
         [] {
             TL_tree_list list;
             NAV_node node(0, nullptr);
             // The node is a local, so it must not end up in a tree that is used later. The
             // scripted raise leaves before it is inserted, and the list is a local as well.
             list.InsertNode(&node, TL_NULL_ITEM, TL_POSITION_LAST);
             return std::string("ran");
         }},
        {"TL_tree_list::DeleteItem", Answer::Raise,
         [] {
             TL_tree_list list;
             // The inner call runs first and gives the list one row, so the deletion is asked for
             // an item that exists. AddItem is not what is scripted, so it runs as usual.
             list.DeleteItem(list.AddItem({}));
             return std::string("ran");
         }},
        {"TL_tree_list::SelectItem", Answer::Raise,
         [] {
             TL_tree_list list;
             // One row is added so that a real item is selected; the raise is then that of
             // SelectItem and not the result of a bad item.
             list.SelectItem(list.AddItem({}), true);
             return std::string("ran");
         }},
        {"TL_tree_list::AskSelectedItems", Answer::Raise,
         [] {
             TL_tree_list list;
             int count = 0;
             TL_item* items = nullptr;
             // Asked of an empty list. The outputs are there to satisfy the signature and hold 0
             // and null when the raise passes.
             list.AskSelectedItems(&count, &items);
             return std::string("ran");
         }},
        {"TL_tree_list::SetStateImage", Answer::Raise,
         [] {
             TL_tree_list list;
             // The mask says which bits of the state are to change and the last argument gives the
             // new ones; the row needs them only as legal arguments for an existing item.
             list.SetStateImage(list.AddItem({}), TL_STATE_IMAGE_MASK, 1);
             return std::string("ran");
         }},
        {"TL_tree_list::Expand", Answer::Raise,
         [] {
             TL_tree_list list;
             // The added item has no children. Expanding it would change nothing visible, so "ran"
             // would be the one sign that the script had been missed.
             list.Expand(list.AddItem({}), TL_EXPAND);
             return std::string("ran");
         }},
        {"TL_tree_list::AddColumn", Answer::Raise,
         [] {
             TL_tree_list list;
             // A column can be added to a list without rows, so no item is made first, unlike in
             // the rows that work on an item.
             list.AddColumn(UString("Name"), 0, 100, -1);
             return std::string("ran");
         }},
        {"TL_tree_list::SetTreeAttributes", Answer::Raise,
         [] {
             TL_tree_list list;
             // The attributes are passed as a temporary in its default state and are not kept by
             // the row.
             list.SetTreeAttributes(TL_tree_attributes_s{});
             return std::string("ran");
         }},
        {"TL_tree_list::SetApplication", Answer::Raise,
         [] {
             TL_tree_list list;
             list.SetApplication(nullptr);
             return std::string("ran");
         }},
        {"TL_tree_list::SetCurrentCell", Answer::Raise,
         [] {
             TL_tree_list list;
             // A cell is an item and a column number. The item is added within the braces and
             // column 0 is taken, so the cell refers to a row that exists.
             list.SetCurrentCell({list.AddItem({}), 0}, TL_CURRENT_FOR_EDIT);
             return std::string("ran");
         }},
        {"TL_tree_list::BeginLabelEdit", Answer::Raise,
         [] {
             TL_tree_list list;
             // The same kind of cell as for the current-cell row, while the call itself takes no
             // further mode.
             list.BeginLabelEdit({list.AddItem({}), 0});
             return std::string("ran");
         }},
        {"NAV_node::GetParentNode", Answer::Raise,
         [] {
             // A node by itself, in no tree. The neighbour it would answer is dropped, because
             // null is the natural answer there and would say nothing about the script; the raise
             // does.
             const NAV_node node(0, nullptr);
             node.GetParentNode();
             return std::string("ran");
         }},
        {"NAV_node::GetChildNode", Answer::Raise,
         [] {
             const NAV_node node(0, nullptr);
             node.GetChildNode();
             return std::string("ran");
         }},
        {"NAV_node::GetPrevNode", Answer::Raise,
         [] {
             // The queries for parent, child, previous and next are separate functions with
             // separate keys, so each has a row even though the rows look alike.
             const NAV_node node(0, nullptr);
             node.GetPrevNode();
             return std::string("ran");
         }},
        {"NAV_node::GetNextNode", Answer::Raise,
         [] {
             const NAV_node node(0, nullptr);
             node.GetNextNode();
             return std::string("ran");
         }},
        {"NAV_node::IsSelected", Answer::Raise,
         [] {
             // The selected state is asked of a node that no list shows; the flag is dropped for
             // the same reason as the neighbours.
             const NAV_node node(0, nullptr);
             node.IsSelected();
             return std::string("ran");
         }},
        {"Routing::Electrical::isBlank", Answer::Raise,
         [] {
             // The text is one space, so the ordinary answer would be a plain flag. Scripted as a
             // raise, the row does not depend on which flag that is.
             Routing::Electrical::isBlank(" ");
             return std::string("ran");
         }},
        {"MT_ask_dialog_width", Answer::Empty, [] { return Call(MT_ask_dialog_width); }},
        {"MT_ask_dialog_height", Answer::Empty, [] { return Call(MT_ask_dialog_height); }},
        {"UIFW_uifw::ask_current_dialog", Answer::Empty,
         [] { return Describe(UIFW_ask_uifw()->ask_current_dialog()); }},
        {"UPDATE_log_object_to_delete", Answer::Raise, [] { return Call(UPDATE_log_object_to_delete); }},
        {"UIFW_dialog_layout::set_left_attachment", Answer::Raise,
         [] {
             // The layout is a default-made local and both arguments are null; the row tests that
             // the exception gets out, not the attachment.
             UIFW_dialog_layout layout;
             layout.set_left_attachment(nullptr, nullptr);
             return std::string("ran");
         }},
        {"Routing::Electrical::VariantOptionFactory::Create", Answer::Empty,
         [] { return Describe(Routing::Electrical::VariantOptionFactory::Create(UString("a"), UString(), 1)); }},
        {"Routing::Electrical::VariantOption::SetName", Answer::Raise,
         [] {
             // Made directly on the stack and not through the factory, whose own key has a row
             // above. The option is not entered anywhere and goes when the raise unwinds.
             Routing::Electrical::VariantOption option(UString("a"), UString(), 1);
             option.SetName(UString("b"));
             return std::string("ran");
         }},
        {"Routing::Electrical::VariantOption::SetValues", Answer::Raise,
         [] {
             Routing::Electrical::VariantOption option(UString("a"), UString(), 1);
             // Changes the values and not the name of an option made in the same way; the two
             // setters answer to different keys.
             option.SetValues(UString("b"));
             return std::string("ran");
         }},
        {"Routing::ParseCsvToSet", Answer::Raise,
         [] {
             // Splitting "a,b" would put two values into the set. The row does not look at them,
             // as the function answers nothing and the raise must come before the return.
             std::set<UString> values;
             Routing::ParseCsvToSet(UString("a,b"), values);
             return std::string("ran");
         }},
        {"Routing::Electrical::VariantConditionFactory::Create", Answer::Empty,
         [] { return Describe(Routing::Electrical::VariantConditionFactory::Create(NULL_TAG)); }},
        {"Routing::Electrical::VariantConditionalGroupFactory::Create", Answer::Empty,
         [] { return Describe(Routing::Electrical::VariantConditionalGroupFactory::Create()); }},
        {"Routing::Electrical::VariantOptionConditionalFactory::Create", Answer::Empty,
         [] {
             // The three parts are an option name, an operator number and a value. The factory
             // answers a pointer, so the scripted empty answer reads "null".
             return Describe(
                 Routing::Electrical::VariantOptionConditionalFactory::Create(UString("a"), 0, UString("1")));
         }},
        {"Routing::Electrical::VariantConditionalGroup::RemoveAllConditionals", Answer::Raise,
         [] {
             Routing::Electrical::VariantConditionalGroup group;
             // The group is new and empty, so removing from it has no effect that a later row
             // could notice.
             group.RemoveAllConditionals();
             return std::string("ran");
         }},
        {"Routing::Electrical::VariantConditionalGroup::AddConditional", Answer::Raise,
         [] {
             Routing::Electrical::VariantConditionalGroup group;
             // The conditional is made by its factory before AddConditional is entered. That
             // factory is under another key and so is not affected by the script of this row.
             group.AddConditional(Routing::Electrical::VariantOptionConditionalFactory::Create(UString("a"), 0,
                                                                                                UString("1")),
                                  0);
             return std::string("ran");
         }},
        // The electrical data root, its variant rules and configurations and their manager.
        {"ELEC_get_data_root_p", Answer::Empty, [] { return Call(ELEC_get_data_root_p); }},
        {"ELEC_ask_data_root_p", Answer::Empty, [] { return Call(ELEC_ask_data_root_p); }},
        {"Routing::Electrical::ElectricalDataRoot::AskAllVariantOptions", Answer::Raise,
         [] {
             int count = 0;
             Routing::Electrical::VariantOption** options = nullptr;
             // The root is asked for first with its own key, and only the query on it raises. The
             // two outputs therefore stay at 0 and null.
             ELEC_ask_data_root_p(NULL_TAG)->AskAllVariantOptions(&count, &options);
             return std::string("ran");
         }},
        {"Routing::Electrical::ElectricalDataRoot::AskAllVariantRules", Answer::Raise,
         [] {
             int count = 0;
             Routing::Electrical::VariantRule** rules = nullptr;
             // Options, rules and configurations are fetched by three functions of the same shape;
             // the element type of the output array is what differs, and each has its own key.
             ELEC_ask_data_root_p(NULL_TAG)->AskAllVariantRules(&count, &rules);
             return std::string("ran");
         }},
        {"Routing::Electrical::ElectricalDataRoot::AskAllVariantConfigurations", Answer::Raise,
         [] {
             int count = 0;
             Routing::Electrical::VariantConfiguration** configurations = nullptr;
             // As for the options and rules, the root is not kept by the row, since it belongs to
             // the host.
             ELEC_ask_data_root_p(NULL_TAG)->AskAllVariantConfigurations(&count, &configurations);
             return std::string("ran");
         }},
        {"Routing::Electrical::ElectricalDataRoot::GetVariantConfigurationManager", Answer::Empty,
         [] { return Describe(ELEC_ask_data_root_p(NULL_TAG)->GetVariantConfigurationManager()); }},
        {"Routing::Electrical::VariantConfigurationManager::GetConfigurationsOffState", Answer::Raise,
         [] {
             // A manager of the row's own is used, not the one the data root would give, so the
             // state of the host's manager plays no part.
             Routing::Electrical::VariantConfigurationManager manager;
             return Describe(manager.GetConfigurationsOffState());
         }},
        {"Routing::Electrical::VariantConfigurationManager::GetActiveVariantConfiguration", Answer::Empty,
         [] {
             Routing::Electrical::VariantConfigurationManager manager;
             // The empty answer is a null pointer, which is also what a manager without an active
             // configuration could give; the check for unused scripts is what settles that the
             // script was consulted.
             return Describe(manager.GetActiveVariantConfiguration());
         }},
        {"Routing::Electrical::VariantConfigurationManager::ActivateVariantConfiguration", Answer::Raise,
         [] {
             Routing::Electrical::VariantConfigurationManager manager;
             // A null configuration is activated on a manager local to the row; the raise comes in
             // place of the switch.
             manager.ActivateVariantConfiguration(nullptr, true);
             return std::string("ran");
         }},
        {"Routing::Electrical::VariantConfigurationManager::SwitchOffVariantConfigurations", Answer::Raise,
         [] {
             Routing::Electrical::VariantConfigurationManager manager;
             // The flag is passed to a manager that controls nothing else, so the setting is gone
             // with the row.
             manager.SwitchOffVariantConfigurations(true);
             return std::string("ran");
         }},
        {"Routing::Electrical::VariantConfigurationManager::SetNoActiveVariantConfiguration", Answer::Raise,
         [] {
             Routing::Electrical::VariantConfigurationManager manager;
             // A call of its own for clearing the active configuration, with a key apart from
             // activating one with null.
             manager.SetNoActiveVariantConfiguration();
             return std::string("ran");
         }},
        {"Routing::Electrical::VariantRuleFactory::Create", Answer::Empty,
         [] {
             // Called for its effect, with the result dropped: the host's data root is in place
             // before a rule is created. The reset before each row takes away what an earlier row
             // had set up, so the row asks for it again.
             hostsim::Variants().dataRoot();
             return Describe(Routing::Electrical::VariantRuleFactory::Create(UString("r"), UString("a"), UString("1")));
         }},
        {"Routing::Electrical::VariantConfigurationFactory::Create", Answer::Empty,
         [] {
             // The configuration factory needs the same preparation as the rule factory, and
             // neither row may rely on the other having run.
             hostsim::Variants().dataRoot();
             return Describe(Routing::Electrical::VariantConfigurationFactory::Create(UString("c")));
         }},
        {"Routing::Electrical::VariantRule::SetName", Answer::Raise,
         [] {
             // The three texts are the rule's name, an option and a value. Built directly, the
             // rule does not pass through the factory and needs no data root.
             Routing::Electrical::VariantRule rule(UString("r"), UString("a"), UString("1"));
             rule.SetName(UString("s"));
             return std::string("ran");
         }},
        {"Routing::Electrical::VariantRule::SetVariantOptionName", Answer::Raise,
         [] {
             Routing::Electrical::VariantRule rule(UString("r"), UString("a"), UString("1"));
             // Changes which option the rule refers to; name, option and value each have a setter
             // with its own key, hence three rows on the same kind of object.
             rule.SetVariantOptionName(UString("b"));
             return std::string("ran");
         }},
        {"Routing::Electrical::VariantRule::SetVariantOptionValue", Answer::Raise,
         [] {
             Routing::Electrical::VariantRule rule(UString("r"), UString("a"), UString("1"));
             rule.SetVariantOptionValue(UString("2"));
             return std::string("ran");
         }},
        {"Routing::Electrical::VariantConfiguration::SetName", Answer::Raise,
         [] {
             // A configuration made from its name alone, on the stack, without the data root that
             // the factory row sets up.
             Routing::Electrical::VariantConfiguration configuration(UString("c"));
             configuration.SetName(UString("d"));
             return std::string("ran");
         }},
        {"Routing::Electrical::VariantConfiguration::GetVariantRules", Answer::Raise,
         [] {
             Routing::Electrical::VariantConfiguration configuration(UString("c"));
             // The size is printed as a bare number, without the word "value". It would match no
             // expected outcome, which suits a row that has to end in a raise.
             return std::to_string(configuration.GetVariantRules().size());
         }},
        {"Routing::Electrical::VariantConfiguration::RemoveAllVariantRules", Answer::Raise,
         [] {
             Routing::Electrical::VariantConfiguration configuration(UString("c"));
             // Nothing has been added, so an unscripted call would leave the configuration as it
             // was and the row would fail on the text "ran".
             configuration.RemoveAllVariantRules();
             return std::string("ran");
         }},
        {"Routing::Electrical::VariantConfiguration::AddVariantRule", Answer::Raise,
         [] {
             Routing::Electrical::VariantConfiguration configuration(UString("c"));
             // A null rule is passed, as the raise comes in place of adding it.
             configuration.AddVariantRule(nullptr);
             return std::string("ran");
         }},
        {"Routing::Electrical::VariantOption::AddValuesToSet", Answer::Raise,
         [] {
             // The option is given the values "1,2" so that there would be something to add to the
             // set. The set is an output and is not examined.
             Routing::Electrical::VariantOption option(UString("a"), UString("1,2"), 1);
             std::set<UString> values;
             option.AddValuesToSet(values);
             return std::string("ran");
         }},
        {"Routing::SingleDevice::GetZkEquivalent", Answer::Empty,
         [] {
             // The object is a connector device while the key names SingleDevice: the query is
             // looked up under the class it is defined in, whatever device it is called on.
             Routing::Electrical::ConnectorDevice device(5);
             return Describe(device.GetZkEquivalent());
         }},
        {"OCC_is_part_occurrence", Answer::Empty, [] { return Call(OCC_is_part_occurrence); }},
        {"OCC_is_part_of_part_occ_loaded", Answer::Empty, [] { return Call(OCC_is_part_of_part_occ_loaded); }},
        {"RM_partClassId", Answer::Raise, [] { return Call(RM_partClassId); }},
        {"OM::IsSubClass", Answer::Raise, [] { return Call(OM::IsSubClass); }},
        {"Routing.FormboardModifyPathBuilder.CreateLine", Answer::Status,
         [] { return FormboardChange<&Routing::FormboardModifyPathBuilder::CreateLine>("CreateLine"); }},
        {"Routing.FormboardModifyPathBuilder.CreateArc", Answer::Status,
         [] { return FormboardChange<&Routing::FormboardModifyPathBuilder::CreateArc>("CreateArc"); }},
        {"Routing.FormboardModifyPathBuilder.CreateRadialBend", Answer::Status,
         [] { return FormboardChange<&Routing::FormboardModifyPathBuilder::CreateRadialBend>("CreateRadialBend"); }},
        {"Routing.FormboardModifyPathBuilder.RemoveRadialBend", Answer::Status,
         [] { return FormboardChange<&Routing::FormboardModifyPathBuilder::RemoveRadialBend>("RemoveRadialBend"); }},
        {"Routing.FormboardModifyPathBuilder.CreateSpline", Answer::Status,
         [] {
             // CreateSpline takes four arguments, so it does not fit the signature that
             // FormboardChange accepts and goes to the common helper with a lambda of its own. The
             // text given must be the operation's name as it stands in the message of the raise.
             return FormboardBuilderOperation("CreateSpline", [](Routing::FormboardModifyPathBuilder& b) {
                 b.CreateSpline(NULL_TAG, 0, {}, {});
             });
         }},
        {"Routing.FormboardModifyPathBuilder.UndoLastChange", Answer::Status,
         [] {
             return FormboardBuilderOperation("UndoLastChange", [](Routing::FormboardModifyPathBuilder& b) {
                 // Undo reports through this flag whether something has to be selected again. The
                 // row does not read it; the scripted status comes out of the exception the helper
                 // catches.
                 bool reselect = false;
                 b.UndoLastChange(&reselect);
             });
         }},
        // The part library's drops and template stock.
        {"UI_PAL_check_safe_to_open_part", Answer::Empty, [] { return Call(UI_PAL_check_safe_to_open_part); }},
        {"SEL_enable_all_std_types", Answer::Raise,
         [] {
             // The filter is a local in its default state, and the function would widen it in
             // place. No selection of the host refers to it.
             SEL_filter_s filter;
             SEL_enable_all_std_types(&filter);
             return std::string("ran");
         }},
        {"UNDO_QV_set_mark", Answer::Empty, [] { return Call(UNDO_QV_set_mark); }},
        {"ROUTE_FindWTXStockData", Answer::Status, [] { return Call(ROUTE_FindWTXStockData); }},
        {"ROUTE_ask_stkdata_named_anchor", Answer::Status, [] { return Call(ROUTE_ask_stkdata_named_anchor); }},
        {"ROUTE_is_filler_stock_data", Answer::Empty, [] { return Call(ROUTE_is_filler_stock_data); }},
        {"ROUTE_set_charx_str_value", Answer::Status, [] { return Call(ROUTE_set_charx_str_value); }},
        {"EXP_is_an_integer", Answer::Empty, [] { return Call(EXP_is_an_integer); }},
        {"ROUTE_SynonymMatchCharxTitle", Answer::Empty, [] { return Call(ROUTE_SynonymMatchCharxTitle); }},
        {"ROUTE_ask_destination_charx_from_object", Answer::Status,
         [] { return Call(ROUTE_ask_destination_charx_from_object); }},
    };
    // Answered by reference to the static table, so walking over it copies none of the stored
    // functions.
    return rows;
}

// What Describe makes of "nothing" for the different kinds of answer: "null" for a pointer or an
// empty container, "false" for a flag, 0 for a count or a tag, and -1 for functions that answer an
// index or a type and use 0 for a real one. A zero of type double does not appear, since it would
// read "value 0.000000".
const char* const kEmptyAnswers[] = {"null", "false", "value 0", "value -1"};

} // namespace

TEST(EveryHostCall, AnswersWhatIsScriptedForItInsteadOfRunning) {
    // One host serves the whole table and is reset between rows, so it is constructed once and its
    // end check runs once, after the last row.
    hostsim::Host host;
    // The two numbers differ so that a status coming out as a raise, or the other way round,
    // cannot pass. Neither is 0 or -1, which keeps them apart from the empty answers.
    constexpr int kStatus = 7531;
    constexpr int kCode = 1525080;
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        // Comes before the script is set, so that objects, settings and scripts of the row before
        // do not reach this one. It is also why rows may leave objects behind that belong to the
        // host.
        hostsim::Host::reset();
        // Sets one script that serves one call. There is no default branch, so a compiler that
        // warns about unhandled enumerators will point here when a new kind is added.
        switch (row.kind) {
        case Answer::Status:
            host.failures().failNext(row.name, kStatus);
            break;
        case Answer::Empty:
            host.failures().emptyNext(row.name);
            break;
        case Answer::Raise:
            host.failures().raiseNext(row.name, kCode, "scripted");
            break;
        }
        std::string outcome;
        // Exceptions of the host are turned into text, so one row's raise does not end the loop.
        // Another type, such as a script error, is not caught and fails the test at that row.
        try {
            outcome = row.call();
        } catch (const Error::Exception& e) {
            // Code, message and stem are joined into one text, so one comparison covers them. The
            // stem has to be the name of the host function, which shows that the raise came from
            // the function asked and not from one it calls.
            outcome = "raise " + std::to_string(e.Code()) + " " + e.Message() + " from " + e.Stem();
        }
        switch (row.kind) {
        case Answer::Status:
            // Demands exactly "value 7531". A function that noticed the failure but answered a
            // general status of its own would fail here.
            EXPECT_EQ(outcome, "value " + std::to_string(kStatus));
            break;
        case Answer::Empty:
            // The row does not say which form of empty it expects; the outcome has to be one of
            // the listed texts. "ran", "an object", "true" and other numbers are refused.
            EXPECT_NE(std::find(std::begin(kEmptyAnswers), std::end(kEmptyAnswers), outcome),
                      std::end(kEmptyAnswers))
                << outcome;
            break;
        case Answer::Raise:
            // For the row EVC_free the text is "raise 1525080 scripted from EVC_free". A row that
            // answers "ran" or a number fails here.
            EXPECT_EQ(outcome, "raise " + std::to_string(kCode) + " scripted from " + row.name);
            break;
        }
        // Needed beside the comparison, above all for empty answers: a function whose ordinary
        // answer to empty arguments is null would look right without ever having asked for its
        // script.
        EXPECT_TRUE(hostsim::Host::unusedScripts().empty()) << "the call did not consult its script";
        // A misused script or an unscripted question is recorded even if some handler swallowed
        // the error, so the record is looked at after each row.
        EXPECT_TRUE(hostsim::Host::takeScriptErrors().empty());
    }
}

// The host's functions call one another. A script is meant for the next call made by the library,
// so a call the host makes on its own behalf has to get the real answer and leave the script where
// it is. The first test cannot show this, since it calls the scripted function directly.
TEST(EveryHostCall, TheHostsOwnUseLeavesAScriptForTheLibrarysCall) {
    hostsim::Host host;
    // The two calls are run in order with one script set. The first is a host function that uses
    // the scripted one inside and checks its own result; the second calls the scripted function
    // directly and answers what it got.
    struct Case {
        const char* name;
        const char* scripted;
        Answer kind;
        std::function<void(tag_t)> hostsOwnUse; // a host call that needs the scripted one's answer
        std::function<std::string(tag_t)> librarysCall;
    };
    // The direct call whose scripted status is to come back. The types written to the two outputs
    // are not looked at.
    const auto typeAndSubtype = [](tag_t object) {
        int type = 0, subtype = 0;
        return Describe(RM_ask_entity_type_and_subtype(object, &type, &subtype));
    };
    // Filling a record means finding out the type of the object. Had the inner query met the
    // script, the type would not be that of a point, so this expectation fails together with the
    // later one.
    const auto initializeRecord = [](tag_t object) {
        SEL_selected_object_s record;
        SEL_initialize_selected_object(object, &record);
        EXPECT_EQ(record.type, EntityType::Point);
    };
    // The values 1, 2, 3 are those of the point that the loop makes for each case; the lambda and
    // the loop have to be changed together.
    const auto coordinates = [](tag_t object) {
        Math::Point3 at;
        EXPECT_EQ(ES_ask_coordinates_of_point(object, &at), 0);
        EXPECT_EQ(at, (Math::Point3{1, 2, 3}));
    };
    // What a cope-corner builder made for the control point answers; the builder goes either way.
    const auto copeBuilder = [](const std::function<std::string(Routing::CopeCornerBuilder&)>& ask,
                                tag_t controlPoint) {
        // Like the helper of the first test, but with a real control point in place of the null
        // tag, since the label and commit case depends on what lies at the point.
        const std::unique_ptr<Routing::CopeCornerBuilder, void (*)(Routing::CopeCornerBuilder*)> builder(
            new Routing::CopeCornerBuilder(CONTEXT_ask_work_part(), controlPoint),
            [](Routing::CopeCornerBuilder* b) { OM::DeleteObject(b); });
        return ask(*builder);
    };
    // A segment of its own for the cases that lay stock, made after each reset.
    tag_t laidOn = NULL_TAG;
    const auto segment = [&] {
        // The tag outlives a reset but its object does not, so the lookup answers null in the next
        // case and a new path is laid. Within one case both calls get the same segment. The lookup
        // is a host call that can be scripted itself, so a case that scripts
        // TAG_ask_pointer_of_tag must not use this helper.
        if (!TAG_ask_pointer_of_tag(laidOn))
            laidOn = host.model().linearPath({{0, 0, 0}, {10, 0, 0}}).segment(0);
        return laidOn;
    };
    // Grouped by nothing but the pair of host functions involved. Several cases script the same
    // name because different host functions use it inside, and each such use has to leave the
    // script alone.
    const Case cases[] = {
        {"a selection record", "RM_ask_entity_type_and_subtype", Answer::Status, initializeRecord,
         typeAndSubtype},
        {"the information window", "RM_ask_entity_type_and_subtype", Answer::Status,
         [](tag_t object) { bui_Object_ListInfo_odb(&object, 1); }, typeAndSubtype},
        {"a full selection record", "SEL_initialize_selected_object", Answer::Raise,
         [](tag_t object) {
             SEL_selected_object_s record;
             // The full form of the initializer goes through the short one, which is the scripted
             // name. If the inner call took the script, it would raise out of this lambda and end
             // the test.
             SEL_initialize_selected_object_full(object, nullptr, &record);
             EXPECT_EQ(record.type, EntityType::Point);
         },
         [](tag_t object) {
             SEL_selected_object_s record;
             // Wrapped in a lambda so that the overload taking a std::function is chosen, which
             // turns the raise into "raise 7531". A direct call would let the exception out of the
             // loop.
             return Call([&] { SEL_initialize_selected_object(object, &record); });
         }},
        {"a geometry query", "TAG_ask_pointer_of_tag", Answer::Empty, coordinates,
         [](tag_t object) { return Describe(TAG_ask_pointer_of_tag(object)); }},
        {"a selection record's type", "TAG_ask_pointer_of_tag", Answer::Empty, initializeRecord,
         [](tag_t object) { return Describe(TAG_ask_pointer_of_tag(object)); }},
        {"a prompt", "nat110", Answer::Raise, [](tag_t) { mtPromptArea("##12Select a point"); },
         [](tag_t) { return Call([] { nat110("##12Select a point"); }); }},
        {"stock laid along a segment", "ROUTE_ask_segment_end_props", Answer::Status,
         [&](tag_t) { host.overstock().lay({segment()}, host.overstock().data({})); },
         [&](tag_t) {
             // Just the position at end 0 is asked for; the other outputs are passed as null. The
             // scripted status comes back as the return value.
             Math::Point3 at;
             return Describe(ROUTE_ask_segment_end_props(segment(), 0, &at, nullptr, nullptr));
         }},
        {"an edited overstock's anchor", "OM::UserObjectName::Get", Answer::Empty,
         [&](tag_t) {
             hostsim::OverstockPart part;
             // One named anchor is enough. Its name is what the builder later reads through
             // OM::UserObjectName::Get, the scripted function.
             part.anchors = {"TOP"};
             const tag_t data = host.overstock().data(part);
             hostsim::OverstockLay lay;
             lay.anchor = host.overstock().anchors(data).front();
             // The stock is laid with the anchor first, because the builder below is opened to
             // edit it and takes its anchor name from it.
             const tag_t edited = host.overstock().lay({segment()}, data, lay);
             tag_t builder = NULL_TAG;
             auto* manager = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
             EXPECT_EQ(manager->CreateOverstockBuilder(host.model().workPart(), edited, &builder), 0);
             auto* made = dynamic_cast<Routing::OverstockBuilder*>(TAG_ask_pointer_of_tag(builder));
             // A fatal check is possible because this lambda answers nothing. It leaves just the
             // lambda; the loop goes on to the library's call.
             ASSERT_NE(made, nullptr);
             // The point of the case: the builder has looked the name up while the script was
             // waiting. With the script used up by that lookup, the name would be empty instead of
             // "TOP".
             EXPECT_EQ(made->GetAnchorName(), "TOP");
             // Destroyed here, so that the library's call meets a host without an open builder.
             JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(made);
         },
         [&](tag_t) {
             hostsim::OverstockPart part;
             part.anchors = {"TOP"};
             // New data is made for the question, which runs more host code while the script is
             // still set. The lookup of the name is the first call the script may answer.
             return Describe(
                 OM::UserObjectName::Get(host.overstock().anchors(host.overstock().data(part)).front()));
         }},
        {"a cope builder's labels and commit", "Routing::CopeCornerBuilder::ControlPointSelection::GetValue",
         Answer::Empty,
         [&](tag_t) {
             // Three points give two segments, and the middle one, control point 1 at (10, 0, 0),
             // is where they meet.
             const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
             // Stock is put on the first segment only, so exactly one stock reaches the corner.
             // That explains the single label below and why the commit is one with fewer than two
             // stocks.
             host.model().stock({path.segment(0)});
             copeBuilder(
                 [](Routing::CopeCornerBuilder& b) {
                     Routing::CopeLabelMap labels;
                     b.AskLabelMap(labels);
                     // The builder finds its stocks through its own control point selection. If
                     // that inner query had been answered with null, there would be no point to
                     // look at and no label.
                     EXPECT_EQ(labels.size(), 1u);
                     tag_t made = NULL_TAG;
                     EXPECT_EQ(JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(&b, &made), 0)
                         << "fewer than two stocks at a point without cope";
                     // The helper wants a text, but this use is judged by the expectations inside,
                     // so an empty one is answered and ignored.
                     return std::string();
                 },
                 path.controlPoint(1));
         },
         [&](tag_t) {
             return copeBuilder(
                 [](Routing::CopeCornerBuilder& b) {
                     // The null tag is turned into the word by hand. Describe would print the tag
                     // as a number, while the table of expected answers below wants "null" for an
                     // empty answer.
                     return std::string(b.GetSelectControlPoint()->GetValue() == NULL_TAG ? "null"
                                                                                          : "a point");
                 },
                 host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}).controlPoint(1));
         }},
        {"an edited line's length", "Routing::GetSegmentLength", Answer::Raise,
         [&](tag_t) {
             // The builder reads the length of the segment for its expression while it is being
             // made, which is the host's own use of the scripted function. A raise at that moment
             // would leave the constructor.
             auto* builder = new Routing::EditLineSegmentBuilder(CONTEXT_ask_work_part(), segment());
             double length = 0.0;
             EXPECT_EQ(EXP_ask_value_of_exp(builder->GetLength(), &length), 0);
             // The segment runs from (0, 0, 0) to (10, 0, 0), hence 10. The comparison allows for
             // the rounding of a value that went through an expression.
             EXPECT_DOUBLE_EQ(length, 10.0);
             OM::DeleteObject(builder);
         },
         [&](tag_t) { return Call([&] { Routing::GetSegmentLength(segment()); }); }},
        {"the cursor in another view", "UIPOS_in_view", Answer::Raise,
         [](tag_t) {
             QVUI_selection_s selection;
             Math::Point3 at;
             // Asking in the current view goes on to the general function for a given view, the
             // scripted one. The case is passed if no raise comes out of here.
             UIPOS_in_current_view(&selection, &at);
         },
         [](tag_t) {
             QVUI_selection_s selection;
             Math::Point3 at;
             // The same question put to the general function directly, for a null view. The
             // position is not read, since the raise is the expected answer.
             return Call([&] { UIPOS_in_view(&selection, NULL_TAG, &at); });
         }},
    };
    // One set of numbers serves the three kinds, since the script is given 7531 either way: it is
    // the status for one kind, the code for another, and has no part in an empty answer. The raise
    // is in the short form without message, because the raising cases use the Call that takes a
    // std::function.
    const std::map<Answer, std::string> answered = {
        {Answer::Status, "value 7531"}, {Answer::Empty, "null"}, {Answer::Raise, "raise 7531"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Before the point is made, as a reset afterwards would take the point away. It also makes
        // the segment helper lay a new path when a case asks for one.
        hostsim::Host::reset();
        // Made before the script is set, so that creating it cannot meet the script. Cases that
        // need other objects make them later, with the script already waiting, and thereby test a
        // little more.
        const tag_t point = host.geometry().point({1, 2, 3});
        // The general form of the three calls used in the first test: name, kind, number and
        // message in one object, so the case table can hold the kind as data.
        host.failures().script(hostsim::Failures::Script(c.scripted, c.kind, 7531, "scripted"));
        // Has to run before the library's call. The other way round the script would be spent
        // already, and this call would prove nothing.
        c.hostsOwnUse(point);
        // A host that spent the script on its own use gives the ordinary answer here, for example
        // "value 0" in place of "value 7531". The lookup with at() throws if a case has a kind the
        // table does not list.
        EXPECT_EQ(c.librarysCall(point), answered.at(c.kind)) << "the script was left for the library's call";
        // The other half of the check: the library's call really took the script, and nothing is
        // left to spill into the next case.
        EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
    }
}
