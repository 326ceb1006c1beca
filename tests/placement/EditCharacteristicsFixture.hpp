// The fixture of the Edit Characteristics tests: two routing parts carrying characteristics, the
// application view's part and stock characteristics, and the dialog run by a scripted user.
#pragma once

#include "RoutingUI_EditCharacteristics.hpp"
#include "RoutingUI_StockBrowserUI.hpp"
#include "control/hostsim.hpp"
#include "fixtures/JournalText.hpp"
#include "routing/EditCharacteristicsBuilder.hpp"
#include "routing/StockData.hpp"
#include "ui/UICOMP.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace edit_charx {

using namespace Velt;
using RoutingUI::CommandInitRecord;
using RoutingUI::EditCharacteristics;
using Value = Routing::RouteCharacteristicValue;

inline Value Legacy(int legacyType) { return Value(UString(), legacyType); }
inline Value Text(const char* text) { return Value(UString(text)); }

inline std::string Property(UICOMP* block, const char* name) {
    UString value;
    EXPECT_TRUE(UI::FW::AskStringProperty(block, name, &value)) << name;
    return value.str();
}

// Two routing parts (components with a port): a valve carrying SIZE and MATERIAL, a tee carrying
// SIZE and RATING, both with a COLOR. The view requires SIZE, MATERIAL and RATING of parts and
// offers COLOR, WEIGHT and NOTE (a legacy type without a value type) as optional; stock requires
// PIPE_SIZE and offers FINISH.
class EditCharacteristicsDialog : public ::testing::Test {
protected:
    hostsim::Host host;
    tag_t valve =
        Component("VALVE", {{"SIZE", Value(10)}, {"MATERIAL", Text("STEEL")}, {"COLOR", Text("RED")}});
    tag_t tee = Component("TEE", {{"SIZE", Value(10)}, {"RATING", Value(150)}, {"COLOR", Text("BLUE")}});

    EditCharacteristicsDialog() {
        host.appView().setDefaults(hostsim::AppView::Kind::Part,
                                   {{"COLOR", Legacy(2)}, {"WEIGHT", Legacy(1)}, {"NOTE", Legacy(9)}},
                                   {{"SIZE", Legacy(0)}, {"MATERIAL", Legacy(2)}, {"RATING", Legacy(0)}});
        host.appView().setDefaults(hostsim::AppView::Kind::Stock, {{"FINISH", Legacy(2)}},
                                   {{"PIPE_SIZE", Legacy(0)}});
    }

    tag_t Component(const char* part, const Routing::CharxMap& charx) {
        const tag_t component = host.model().component(host.model().part(part));
        host.model().port({0, 0, 0}, {1, 0, 0}, component);
        host.model().setCharacteristics(component, charx);
        return component;
    }

    using Script = std::function<hostsim::Press(hostsim::Dialog&, EditCharacteristics&)>;
    int Run(int commandType, const std::set<tag_t>& objects, const Script& script) {
        host.user().next(EditCharacteristics::kFullName, [&](hostsim::Dialog& dialog) {
            return script(dialog, static_cast<EditCharacteristics&>(dialog.component()));
        });
        CommandInitRecord record{commandType, objects};
        return host.framework().createCommand(EditCharacteristics::kFullName, &record);
    }
    static hostsim::Dialog Picks(hostsim::Dialog& dialog) {
        return dialog.child("m_routeObjectCollector").child("m_routingObjects");
    }
    // Each row as "name|type|value", in display order.
    static std::vector<std::string> Rows(EditCharacteristics& ui) {
        return fixtures::ShowRows(ui.GetTreeApp());
    }
    static tag_t Node(EditCharacteristics& ui, const char* name) {
        for (const ROUTE_EASYTL_app::Node& node : ui.GetTreeApp()->Nodes())
            if (ui.GetTreeApp()->ShownTexts(node.object).front().str() == name)
                return node.object;
        ADD_FAILURE() << "no row " << name;
        return NULL_TAG;
    }
    bool Edit(EditCharacteristics& ui, const char* name, const char* text) {
        return host.treeLists().editLabel(ui.GetTreeApp(), Node(ui, name), 2, text);
    }
    static std::vector<tag_t> Collected(EditCharacteristics& ui) {
        return ui.GetRoutingBuilder()->GetRouteObjectCollector()->GetObjects();
    }
    static Routing::CharxMap Carried(tag_t object) { return Routing::AskObjectCharacteristics(object); }
};

} // namespace edit_charx
