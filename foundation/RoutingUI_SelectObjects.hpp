// The base dialog of Delete Routing Objects and Routing Objects Information: one routing-object
// collector block and nothing else.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"

#include <functional>

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_SelectObjects(A, V)                                                                  \
    A(ChildBlock<RouteObjectCollector>, m_objectCollector, ObjectCollector, 0x80000000)

VOXA_CLASS_ID(SelectObjects)
class SelectObjects : public UICOMP {
    VOXA_UI_CLASS(SelectObjects, UICOMP, "Velt::RoutingUI::SelectObjects", 0x80000001, KindUi,
                  VOXA_ATTRIBUTES_SelectObjects)
public:
    // The collector block's step status.
    int step_status(UICOMP* child) override;
    void set_default_configuration() override {}
    void set_data_from_customer_default() override {}

    // The commands' common start: the preselected set (consumed) becomes the builder that the
    // route manager creates for the work part; the collector block is built from it.
    using CreateBuilder = std::function<int(tag_t workPart, int count, tag_t* objects, tag_t* builder)>;
    void StartWithPreselection(void* initObject, const CreateBuilder& create, const char* stem, int line,
                               const char* builderClass);
    // The collector block's texts and settings of one command.
    struct CollectorSetup {
        const char* cue;
        int scope;
        int routeTypes;
    };
    void ConfigureCollector(const char* title, const CollectorSetup& setup);
};

} // namespace Velt::RoutingUI
