// Split Duct as the host runs it: a rectangular duct 40 wide and 20 high on one segment 100 long
// along X, with a stock port at each end; splits made by picking ports on the "New Division" row,
// flows typed into the rows, and what OK, Cancel and the dialog's end leave in the model.
#include "routing/SplitDuct.hpp"
#include "EndCheckCapture.hpp"
#include "RoutingUI_Divisions.hpp"
#include "RoutingUI_SplitDuct.hpp"
#include "base/Base.hpp"
#include "control/hostsim.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "routing/Route.hpp"
#include "selection/SelectionFilter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::Divisions;
using RoutingUI::SplitDuct;

namespace {

class SplitDuctDialog : public ::testing::Test {
protected:
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    tag_t duct = host.model().stock({path.segment(0)}, ROUTE_cross_section::Rectangle(40, 20));
    tag_t startPort = PortAt({0, 0, 0});

    tag_t PortAt(const Math::Point3& at) {
        for (tag_t port : host.model().stockPorts(duct))
            if (Math::Distance(host.model().position(port), at) < 1e-9)
                return port;
        ADD_FAILURE() << "no stock port there";
        return NULL_TAG;
    }

    // The host as new, with the duct alone: for a table whose cases each need the duct as it was.
    void FreshDuct() {
        hostsim::Host::reset();
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        duct = host.model().stock({path.segment(0)}, ROUTE_cross_section::Rectangle(40, 20));
        startPort = PortAt({0, 0, 0});
    }

    using Script = std::function<hostsim::Press(SplitDuct&)>;
    int Run(const Script& script) {
        host.user().next(SplitDuct::kFullName, [&](hostsim::Dialog& dialog) {
            return script(static_cast<SplitDuct&>(dialog.component()));
        });
        return host.framework().createCommand(SplitDuct::kFullName);
    }

    static UICOMP_list& List(SplitDuct& dialog) { return *dialog.GetDivisionsList(); }
    static Divisions& Row(SplitDuct& dialog, int row) {
        return dynamic_cast<Divisions&>(*dialog.GetDivisionsList()->GetItem(row));
    }
    // Each row's two column texts, "names | flows".
    static std::vector<std::string> Texts(SplitDuct& dialog) {
        std::vector<std::string> out;
        UICOMP_list& list = List(dialog);
        for (int row = 0; row < list.GetSize(); ++row) {
            const char* a = list.GetItemText(row, 0);
            const char* b = list.GetItemText(row, 1);
            out.push_back(std::string(a ? a : "?") + " | " + (b ? b : "?"));
        }
        return out;
    }
    bool Pick(SplitDuct& dialog, int row, tag_t object, const Math::Point3* at = nullptr) {
        const Math::Point3 where = at ? *at : host.model().position(object);
        return hostsim::Dialog(Row(dialog, row)).child("m_selectedPort").pick(object, where);
    }
    bool Offer(SplitDuct& dialog, int row, tag_t object) {
        return hostsim::Dialog(Row(dialog, row)).child("m_selectedPort").offer(object);
    }
    bool Type(SplitDuct& dialog, int row, const char* field, double value) {
        return hostsim::Dialog(Row(dialog, row)).child(field).type(value);
    }
    // A property of any kind as text: the string, the number, "true" or "false"; "(none)" when the
    // block has no property of that name.
    static std::string Property(const UICOMP* block, const char* name) {
        UString text;
        int number = 0;
        bool flag = false;
        if (UI::FW::AskStringProperty(block, name, &text))
            return text.str();
        if (UI::FW::AskIntegerProperty(block, name, &number))
            return std::to_string(number);
        if (UI::FW::AskLogicalProperty(block, name, &flag))
            return flag ? "true" : "false";
        return "(none)";
    }
    static std::string Joined(const std::vector<UString>& texts) {
        std::string out;
        for (const UString& text : texts)
            out += (out.empty() ? "" : ", ") + text.str();
        return out;
    }
    std::vector<std::string> Displayed() {
        std::vector<std::string> shown;
        for (const host::Message& message : host.messages().all())
            if (message.kind == "display")
                shown.push_back(message.shown);
        return shown;
    }
    // The ports of the children of the division on the port (none without a division there).
    std::vector<tag_t> ChildPorts(tag_t port) {
        std::vector<tag_t> ports;
        const tag_t division = host.splitDuct().division(port);
        if (division == NULL_TAG)
            return ports;
        for (tag_t child : host.splitDuct().children(division))
            ports.push_back(host.splitDuct().port(child));
        return ports;
    }
};

TEST_F(SplitDuctDialog, OpensWithOnlyTheNewDivisionRowAndWaitsForASplit) {
    tag_t seedBuilder = NULL_TAG;
    Run([&](SplitDuct& dialog) {
        EXPECT_EQ(dialog.ask_title(), UString("Split Duct"));
        EXPECT_EQ(dialog.GetDivisionsGroup()->ask_title(), UString("Divisions"));
        EXPECT_EQ(dialog.GetSettingsGroup()->ask_title(), UString("Settings"));
        EXPECT_EQ(&SplitDuct::ThisClassId, &RoutingUI::SplitDuctClassId);
        EXPECT_EQ(&Divisions::ThisClassId, &RoutingUI::DivisionsClassId);
        EXPECT_EQ(Row(dialog, 0).ClassId(), RoutingUI::DivisionsClassId);
        EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"New Division | "}));
        EXPECT_FALSE(dialog.okay());
        Divisions& row = Row(dialog, 0);
        EXPECT_EQ(row.GetFlowGroup()->ask_title(), UString("% Absolute Flow"));
        EXPECT_FALSE(row.GetLeftChildFlow()->ask_sensitivity());
        EXPECT_FALSE(row.GetSplitDirection()->ask_sensitivity());
        EXPECT_EQ(row.GetSplitDirection()->ask_options(),
                  (std::vector<UString>{UString("Split Vertically"), UString("Split Horizontally")}));
        // The seed is the list's template: a row made the same way, never one of the rows.
        auto* seed = dynamic_cast<Divisions*>(List(dialog).GetSeedItem());
        EXPECT_NE(seed, nullptr);
        EXPECT_NE(seed, &row);
        EXPECT_EQ(dialog.GetLastCreated(), &row);
        EXPECT_EQ(row.GetSelectablePortsTagSet(), dialog.GetSelectablePortsTagSet());
        seedBuilder = seed->GetBuilder()->Tag();
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateSplitDuctBuilder"), 1u);
    // The dialog ends the seed's builder itself, once; the rows' builders go with their rows.
    const auto destroyed = host.journal().calls("Builder", "Destroy");
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0].args.at(0), JAM::Value(JAM::TagValue{seedBuilder}));
}

// The list of splits and the flow column display as the dialog sets them up for the host.
TEST_F(SplitDuctDialog, SetsUpTheListOfSplitsAndTheFlowColumnDisplay) {
    struct Case {
        const char* what;
        std::function<std::string()> actual;
        std::string expected;
    };
    auto yes = [](bool on) { return std::string(on ? "true" : "false"); };
    Run([&](SplitDuct& dialog) {
        UICOMP_list& list = List(dialog);
        UICOMP_enum& flowType = *dialog.GetFlowType();
        const std::vector<UICOMP*>& grouped = dialog.GetDivisionsGroup()->ask_members();
        const std::vector<UICOMP*>& settings = dialog.GetSettingsGroup()->ask_members();
        const Case cases[] = {
            {"list in the divisions group", [&] { return yes(grouped.size() == 1 && grouped[0] == &list); },
             "true"},
            {"list name", [&] { return list.GetListName().str(); }, "SplitDuctBuilder::divisionsList"},
            {"list set-up setting", [&] { return yes(list.HasSetting(6) && !list.AskSetting(6)); }, "true"},
            {"row callback with the dialog",
             [&] { return yes(list.GetCreationCallback() && list.GetCreationClientData() == &dialog); },
             "true"},
            {"delete callback with the dialog",
             [&] { return yes(list.GetDeleteCallback() && list.GetDeleteClientData() == &dialog); }, "true"},
            {"with group", [&] { return yes(list.ask_with_group()); }, "true"},
            {"seed insensitive when empty", [&] { return yes(list.GetSeedInsensitiveWhenListEmpty()); },
             "false"},
            {"row takes its builder", [&] { return yes(list.GetDeleteJaItemDuringDeleteItem()); }, "true"},
            {"dialog memory", [&] { return yes(list.GetDialogMemoryEnabled()); }, "false"},
            {"list title", [&] { return list.ask_title().str(); }, ""},
            {"list visible", [&] { return yes(list.ask_visibility()); }, "true"},
            {"add button", [&] { return yes(list.GetAddButtonVisible()); }, "false"},
            {"column headings", [&] { return Property(&list, "Show column headings"); }, "true"},
            {"columns", [&] { return Property(&list, "Number of columns"); }, "2"},
            {"column width", [&] { return Property(&list, "Default column width"); }, "100"},
            {"list height", [&] { return Property(&list, "Minimum List Height"); }, "4"},
            {"column labels", [&] { return Joined(list.GetColumnTitles()); }, "Division Name, % Flow"},
            {"multiple edit", [&] { return Property(&list, "Multiple Edit"); }, "false"},
            {"only one item", [&] { return Property(&list, "Allow Only One Item"); }, "false"},
            {"layout", [&] { return Property(&list, "Layout"); }, "0"},
            {"list expanded", [&] { return Property(&list, "ListExpanded"); }, "true"},
            {"flow type in the settings group",
             [&] { return yes(settings.size() == 1 && settings[0] == &flowType); }, "true"},
            {"settings collapsed", [&] { return yes(dialog.GetSettingsGroup()->ask_expanded()); }, "false"},
            {"flow type title", [&] { return flowType.ask_title().str(); }, "% Flow Column Display"},
            {"flow type shown and sensitive",
             [&] { return yes(flowType.ask_visibility() && flowType.ask_sensitivity()); }, "true"},
            {"radio orientation", [&] { return Property(&flowType, "RadioOrientation"); }, "0"},
            {"presentation", [&] { return std::to_string(flowType.ask_presentation_style()); }, "1"},
            {"width", [&] { return Property(&flowType, "Width"); }, "0"},
            {"packed columns", [&] { return Property(&flowType, "PackedColumns"); }, "false"},
            {"flow types", [&] { return Joined(flowType.ask_options()); }, "Absolute Flow, Relative Flow"},
            {"flow type value", [&] { return std::to_string(flowType.ask_value()); }, "0"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.actual(), c.expected) << c.what;
        return hostsim::Press::Cancel;
    });
    // The column labels go through the host's translation.
    const std::vector<std::string>& translated = host.messages().translated();
    for (const char* label : {"Division Name", "% Flow"})
        EXPECT_NE(std::find(translated.begin(), translated.end(), label), translated.end()) << label;
}

// The port pick of a row: ports and the duct segments standing for them, picked one at a time,
// as the row sets it up for the host.
TEST_F(SplitDuctDialog, RowSetsUpItsPortPick) {
    struct Case {
        const char* what;
        std::function<std::string()> actual;
        std::string expected;
    };
    Run([&](SplitDuct& dialog) {
        UICOMP_selection& pick = *Row(dialog, 0).GetSelectedPort();
        const SEL_filter_s& filter = *pick.ask_filter();
        auto takes = [&](int type, int detail) {
            return std::string(SEL_test_type(&filter, type, 0, detail) ? "taken" : "refused");
        };
        const Case cases[] = {
            {"ports", [&] { return takes(EntityType::Port, 0); }, "taken"},
            {"lines", [&] { return takes(EntityType::Line, 0); }, "taken"},
            {"splines", [&] { return takes(EntityType::Spline, 0); }, "taken"},
            {"corners", [&] { return takes(EntityType::Corner, 0); }, "taken"},
            {"control points", [&] { return takes(EntityType::ControlPoint, 0); }, "refused"},
            {"solids", [&] { return takes(EntityType::Solid, 0); }, "refused"},
            {"the duct port detail",
             [&] {
                 const bool one = filter.triples.size() == 1;
                 const SEL_filter_triple_s t = one ? filter.triples[0] : SEL_filter_triple_s{};
                 return one ? std::to_string(t.type) + " " + std::to_string(t.subtype) + " " +
                                  std::to_string(t.detail)
                            : "(not one)";
             },
             "0 0 91"},
            {"scope", [&] { return std::to_string(pick.ask_scope()); }, "1"},
            {"icon", [&] { return pick.ask_icon().str(); }, "rt_port"},
            {"label", [&] { return pick.ask_label().str(); }, "Select Routing Port"},
            {"title", [&] { return pick.ask_title().str(); }, ""},
            {"cue", [&] { return pick.ask_cue().str(); },
             "Select a port to identify the stock or division cross-section to split"},
            {"default selection method", [&] { return Property(&pick, "Default Selection Method"); }, "0"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.actual(), c.expected) << c.what;
        return hostsim::Press::Cancel;
    });
}

// The application view's flow type reaches the builder, the column display and the rows made
// before it was read.
TEST_F(SplitDuctDialog, ApplicationViewFlowTypeGovernsEveryRow) {
    struct Case {
        int viewType;
        int shown;
        const char* title;
    };
    for (const Case& c :
         {Case{0, 0, "% Absolute Flow"}, Case{1, 1, "% Relative Flow"}, Case{5, 1, "% Relative Flow"}}) {
        SCOPED_TRACE(c.viewType);
        host.splitDuct().setAppViewFlowType(c.viewType);
        Run([&](SplitDuct& dialog) {
            EXPECT_EQ(dialog.GetFlowType()->ask_value(), c.shown);
            EXPECT_EQ(Row(dialog, 0).GetFlowGroup()->ask_title(), UString(c.title));
            EXPECT_EQ(Row(dialog, 0).GetDivisionsBuilder()->IsAbsoluteFlow(), c.shown == 0);
            EXPECT_TRUE(Pick(dialog, 0, startPort));
            EXPECT_EQ(Row(dialog, 1).GetFlowGroup()->ask_title(), UString(c.title));
            return hostsim::Press::Cancel;
        });
        const auto set = host.journal().calls("Routing.SplitDuctBuilder", "SetDivisionFlowType");
        EXPECT_EQ(set.back().args.at(1), JAM::Value(static_cast<long long>(c.shown)));
    }
}

// A builder the host cannot make, the dialog's or its first row's, ends the opening with its name.
TEST_F(SplitDuctDialog, FailedBuilderCreationRaisesCreateBuilderFailed) {
    struct Case {
        const char* operation;
        const char* message;
    };
    for (const Case& c :
         {Case{"Routing.RouteManager.CreateSplitDuctBuilder", "Create SplitDuctBuilder failed"},
          Case{"Routing.SplitDuctBuilder.CreateDivisionsBuilder", "Create DivisionsBuilder failed"}}) {
        SCOPED_TRACE(c.operation);
        host.failures().failNext(c.operation, 7);
        try {
            host.framework().createCommand(SplitDuct::kFullName);
            ADD_FAILURE() << "the dialog opened without a builder";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_SplitDuct");
            EXPECT_EQ(e.Code(), 7);
            EXPECT_EQ(e.Message(), c.message);
            if (std::string(c.message) == "Create SplitDuctBuilder failed") {
                EXPECT_EQ(e.Line(), 99);
            }
        }
        EXPECT_EQ(host.framework().openDialogs(), 0u);
    }
}

// The made builder's tag is looked up once: when that look-up answers nothing the opening ends
// with the builder's name, rather than carrying on with no builder attached, and what was made
// goes with it.
TEST_F(SplitDuctDialog, MadeBuilderTheHostCannotFindEndsTheOpening) {
    // The opening's only tag look-up is that of the made builder.
    host.failures().emptyNext("TAG_ask_pointer_of_tag");
    try {
        host.framework().createCommand(SplitDuct::kFullName);
        ADD_FAILURE() << "the dialog opened without its builder";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_SplitDuct");
        EXPECT_EQ(e.Line(), 99);
        EXPECT_EQ(e.Code(), Geom::BadObjectCode);
        EXPECT_EQ(e.Message(), "Create SplitDuctBuilder failed");
    }
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateSplitDuctBuilder"), 1u);
    EXPECT_EQ(host.journal().count("Routing.SplitDuctBuilder", "CreateDivisionsBuilder"), 0u)
        << "the dialog went no further";
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
    fixtures::EndCheckCapture capture;
    hostsim::Host::reset();
    EXPECT_EQ(capture.findings(), hostsim::Findings{}) << "nothing made is left alive";
}

// A pick of the duct's port splits it; OK keeps the split, Cancel leaves the duct as it was.
TEST_F(SplitDuctDialog, PickedPortIsSplitAndOnlyOkKeepsIt) {
    for (const hostsim::Press press : {hostsim::Press::Ok, hostsim::Press::Cancel}) {
        SCOPED_TRACE(press == hostsim::Press::Ok ? "OK" : "Cancel");
        // Each case on a duct of its own: the one OK split stays split.
        FreshDuct();
        tag_t firstChildPort = NULL_TAG;
        Run([&](SplitDuct& dialog) {
            EXPECT_TRUE(Pick(dialog, 0, startPort));
            EXPECT_EQ(Texts(dialog),
                      (std::vector<std::string>{"D1.1/D1.2 | 50.00/50.00", "New Division | "}));
            EXPECT_TRUE(dialog.okay());
            const std::vector<tag_t> children = ChildPorts(startPort);
            EXPECT_EQ(children.size(), 2u);
            firstChildPort = children.at(0);
            // The tree's ports are the only ones left to pick; the new row has the focus.
            EXPECT_EQ(*dialog.GetSelectablePortsTagSet(),
                      (RoutingUI::PortTagSet{startPort, children[0], children[1]}));
            EXPECT_EQ(List(dialog).GetCurrentItem(), &Row(dialog, 1));
            EXPECT_EQ(Row(dialog, 0).GetFlowGroup()->ask_sensitivity(), true);
            // The first child lies in the first half of the width.
            EXPECT_NEAR(Math::Distance(host.model().position(children[0]), host.model().position(startPort)),
                        10.0, 1e-9);
            return press;
        });
        const bool kept = press == hostsim::Press::Ok;
        EXPECT_EQ(host.journal().count("Builder", "Commit"), kept ? 1u : 0u);
        EXPECT_EQ(host.splitDuct().division(startPort) != NULL_TAG && ChildPorts(startPort).size() == 2,
                  kept);
        EXPECT_EQ(host.model().exists(firstChildPort), kept);
    }
}

// What the port selection takes, before a split (any port a split can start from, or a duct
// segment standing for its nearest port) and after one (the tree's ports only).
TEST_F(SplitDuctDialog, PickFilterTakesSplittablePortsThenOnlyTheTreesPorts) {
    const hostsim::Path other = host.model().linearPath({{0, 50, 0}, {100, 50, 0}});
    const tag_t otherDuct = host.model().stock({other.segment(0)}, ROUTE_cross_section::Rectangle(40, 20));
    const tag_t otherPort = host.model().stockPorts(otherDuct).at(0);
    const hostsim::Path bare = host.model().linearPath({{0, 90, 0}, {100, 90, 0}});
    // A duct with an overstock laid over it, the overstock's ports listed first on the segment.
    const hostsim::Path taped = host.model().linearPath({{0, 120, 0}, {100, 120, 0}});
    host.model().stock({taped.segment(0)}, ROUTE_cross_section::Circle(12), Routing::StockKind::Overstock);
    const tag_t tapedDuct = host.model().stock({taped.segment(0)});
    const hostsim::Path wrapped = host.model().linearPath({{0, 180, 0}, {100, 180, 0}});
    host.model().stock({wrapped.segment(0)}, ROUTE_cross_section::Circle(12), Routing::StockKind::Overstock);
    const tag_t freePort = host.model().port({0, 150, 0}, {1, 0, 0});
    Run([&](SplitDuct& dialog) {
        struct Case {
            const char* name;
            tag_t candidate;
            bool before;
            bool after;
        };
        const Case cases[] = {
            {"the duct's port", startPort, true, true},
            {"another duct's port", otherPort, true, false},
            {"a duct segment", path.segment(0), true, true},
            {"a segment without stock", bare.segment(0), false, false},
            {"a duct segment under overstock", taped.segment(0), true, false},
            {"a segment of overstock only", wrapped.segment(0), false, false},
            {"a port of no stock", freePort, false, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Offer(dialog, 0, c.candidate), c.before);
        }
        // The duct under the overstock is picked by its segment: its own port stands for it.
        const Math::Point3 nearStart{5, 120, 0};
        EXPECT_TRUE(Pick(dialog, 0, taped.segment(0), &nearStart));
        const tag_t picked = Row(dialog, 0).GetCurrentSelectedPort();
        EXPECT_EQ(ROUTE_ask_object_stock(picked), tapedDuct);
        EXPECT_NEAR(Math::Distance(host.model().position(picked), {0, 120, 0}), 0, 1e-9);
        hostsim::Dialog(dialog).child("m_divisionsList").deleteRow(0);
        EXPECT_TRUE(Pick(dialog, 0, startPort));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " after the split");
            EXPECT_EQ(Offer(dialog, 1, c.candidate), c.after);
        }
        EXPECT_TRUE(Offer(dialog, 1, ChildPorts(startPort).at(1)));
        // The rows share the dialog's set: the row made before the split sees its ports too.
        EXPECT_FALSE(Offer(dialog, 0, otherPort));
        EXPECT_TRUE(Offer(dialog, 0, ChildPorts(startPort).at(0)));
        return hostsim::Press::Cancel;
    });
}

TEST_F(SplitDuctDialog, PickedSegmentStandsForItsPortNearestTheCursor) {
    const tag_t endPort = PortAt({100, 0, 0});
    Run([&](SplitDuct& dialog) {
        const Math::Point3 nearEnd{90, 0, 0};
        EXPECT_TRUE(Pick(dialog, 0, path.segment(0), &nearEnd));
        EXPECT_EQ(host.splitDuct().division(startPort), NULL_TAG);
        EXPECT_NE(host.splitDuct().division(endPort), NULL_TAG);
        EXPECT_EQ(Row(dialog, 0).GetSelectedPort()->ask_selected(), (std::vector<tag_t>{endPort}));
        return hostsim::Press::Cancel;
    });
}

// Typed flows: relative flows add up to 100; absolute flows keep the divided flow, and a value
// whose other flow the builder would refuse is refused with the builder's message.
TEST_F(SplitDuctDialog, TypedFlowsSetTheOtherFlowOrAreRefused) {
    // The root's first child carries 10 of the duct's 100, split earlier 4 / 6.
    const tag_t root = host.splitDuct().split(startPort, Routing::SplitVertically, 10);
    const tag_t child = host.splitDuct().children(root).at(0);
    host.splitDuct().split(host.splitDuct().port(child), Routing::SplitVertically, 40);
    struct Case {
        const char* name;
        int flowType;
        const char* field;
        double typed;
        bool taken;
        double first, second; // the fields afterwards
        double childShare;    // of the split's first division, in the model
    };
    const Case cases[] = {
        {"relative first", 1, "m_leftChildFlow", 30, true, 30, 70, 30},
        {"relative second", 1, "m_rightChildFlow", 45, true, 55, 45, 55},
        {"absolute first", 0, "m_leftChildFlow", 5, true, 5, 5, 50},
        {"absolute second", 0, "m_rightChildFlow", 7, true, 3, 7, 30},
        {"below the least flow", 1, "m_leftChildFlow", 0.5, false, 40, 60, 40},
        // 30 is a flow the builder takes, but the second division would be left with -20.
        {"absolute first leaving the second below zero", 0, "m_leftChildFlow", 30, false, 4, 6, 40},
        {"absolute second leaving the first below the least flow", 0, "m_rightChildFlow", 9.5, false, 4, 6,
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.splitDuct().setShare(child, 40);
        host.splitDuct().setAppViewFlowType(c.flowType);
        const std::size_t shownBefore = Displayed().size();
        Run([&](SplitDuct& dialog) {
            EXPECT_TRUE(Pick(dialog, 0, host.splitDuct().port(child)));
            // The tree's two splits are loaded; the picked port's row has the focus.
            EXPECT_TRUE(dialog.IsEditMode());
            EXPECT_TRUE(dialog.okay());
            EXPECT_EQ(List(dialog).GetSize(), 3);
            Divisions& row = Row(dialog, 1);
            EXPECT_EQ(List(dialog).GetCurrentItem(), &row);
            EXPECT_EQ(row.GetFlowGroup()->ask_title(),
                      UString(c.flowType == 1 ? "% Relative Flow" : "% Absolute Flow"));
            // The user works in the row: its fields show its flows.
            hostsim::Dialog(row).focus(true);
            EXPECT_NEAR(row.GetLeftChildFlow()->ask_value(), c.flowType == 1 ? 40 : 4, 1e-9);
            EXPECT_EQ(Type(dialog, 1, c.field, c.typed), c.taken);
            EXPECT_NEAR(row.GetLeftChildFlow()->ask_value(), c.first, 1e-9);
            EXPECT_NEAR(row.GetRightChildFlow()->ask_value(), c.second, 1e-9);
            const std::vector<std::string> shown = Displayed();
            EXPECT_EQ(shown.size(), shownBefore + (c.taken ? 0 : 1));
            if (!c.taken && !shown.empty()) {
                EXPECT_EQ(shown.back(), "A division's flow must be from 1 to 99 percent.");
            }
            return hostsim::Press::Ok;
        });
        const tag_t first = host.splitDuct().children(child).at(0);
        EXPECT_NEAR(host.splitDuct().share(first), c.childShare, 1e-9);
    }
}

// In absolute flow a parent's flows carry its children's: the rows below show them again.
TEST_F(SplitDuctDialog, AbsoluteFlowChangeOfAParentRefreshesTheRowsBelow) {
    const tag_t root = host.splitDuct().split(startPort);
    host.splitDuct().split(host.splitDuct().port(host.splitDuct().children(root).at(0)));
    Run([&](SplitDuct& dialog) {
        EXPECT_TRUE(Pick(dialog, 0, startPort));
        EXPECT_EQ(Texts(dialog),
                  (std::vector<std::string>{"D1.1/D1.2 | 50.00/50.00", "D1.1.1/D1.1.2 | 25.00/25.00",
                                            "New Division | "}));
        EXPECT_TRUE(Type(dialog, 0, "m_leftChildFlow", 80));
        EXPECT_EQ(Texts(dialog),
                  (std::vector<std::string>{"D1.1/D1.2 | 80.00/20.00", "D1.1.1/D1.1.2 | 40.00/40.00",
                                            "New Division | "}));
        EXPECT_NEAR(Row(dialog, 1).GetLeftChildFlow()->ask_value(), 40, 1e-9);
        hostsim::Dialog(dialog).child("m_flowType").choose(1);
        // Relative flows of the child split stay 50 / 50.
        EXPECT_EQ(Texts(dialog),
                  (std::vector<std::string>{"D1.1/D1.2 | 80.00/20.00", "D1.1.1/D1.1.2 | 50.00/50.00",
                                            "New Division | "}));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Row(dialog, i).GetFlowGroup()->ask_title(), UString("% Relative Flow"));
        return hostsim::Press::Cancel;
    });
    // Cancel gives the root its even split back.
    EXPECT_NEAR(host.splitDuct().share(host.splitDuct().children(root).at(0)), 50, 1e-9);
}

// A flow type the user chooses reaches the builder: the rows made after it show relative flows.
TEST_F(SplitDuctDialog, ChosenRelativeFlowGovernsTheRowsMadeAfterIt) {
    Run([&](SplitDuct& dialog) {
        hostsim::Dialog(dialog).child("m_flowType").choose(1);
        EXPECT_EQ(host.journal().calls("Routing.SplitDuctBuilder", "SetDivisionFlowType").size(), 2u);
        EXPECT_TRUE(Pick(dialog, 0, startPort));
        EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"D1.1/D1.2 | 50.00/50.00", "New Division | "}));
        EXPECT_EQ(Row(dialog, 1).GetFlowGroup()->ask_title(), UString("% Relative Flow"));
        EXPECT_TRUE(Pick(dialog, 1, ChildPorts(startPort).at(0)));
        EXPECT_EQ(Texts(dialog),
                  (std::vector<std::string>{"D1.1/D1.2 | 50.00/50.00", "D1.1.1/D1.1.2 | 50.00/50.00",
                                            "New Division | "}));
        return hostsim::Press::Cancel;
    });
}

TEST_F(SplitDuctDialog, SplitDirectionChangeFlipsEverySplitBelow) {
    const tag_t root = host.splitDuct().split(startPort);
    const tag_t child = host.splitDuct().children(root).at(0);
    host.splitDuct().split(host.splitDuct().port(child), Routing::SplitHorizontally);
    Run([&](SplitDuct& dialog) {
        EXPECT_TRUE(Pick(dialog, 0, startPort));
        hostsim::Dialog(Row(dialog, 0)).child("m_splitDirection").choose(1);
        EXPECT_EQ(host.splitDuct().direction(root), Routing::SplitHorizontally);
        EXPECT_EQ(host.splitDuct().direction(child), Routing::SplitVertically);
        // The child's row shows its split's new direction.
        EXPECT_EQ(Row(dialog, 1).GetSplitDirection()->ask_value(), Routing::SplitVertically);
        EXPECT_FALSE(Row(dialog, 0).GetHasSplitDirectionChanged());
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(host.journal().count("Routing.Division", "SetDivisionDirection"), 1u);
    EXPECT_EQ(host.splitDuct().direction(child), Routing::SplitVertically);
}

// Deleting a split row deletes the rows of the splits below it first, each through its own
// delete, deepest first: the host unsplits a division only once nothing below it is split.
TEST_F(SplitDuctDialog, DeletingASplitRowTakesTheRowsBelowAndTheTopEmptiesThePickablePorts) {
    std::vector<tag_t> divisions; // the root, its first child, that one's first child
    Run([&](SplitDuct& dialog) {
        EXPECT_TRUE(Pick(dialog, 0, startPort));
        const std::vector<tag_t> children = ChildPorts(startPort);
        EXPECT_TRUE(Pick(dialog, 1, children.at(0)));
        EXPECT_TRUE(Pick(dialog, 2, children.at(1)));
        EXPECT_TRUE(Pick(dialog, 3, ChildPorts(children.at(0)).at(0)));
        EXPECT_EQ(List(dialog).GetSize(), 5);
        divisions = {host.splitDuct().division(startPort), host.splitDuct().division(children.at(0)),
                     host.splitDuct().division(ChildPorts(children.at(0)).at(0))};
        hostsim::Dialog list = hostsim::Dialog(dialog).child("m_divisionsList");
        // The "New Division" row stays.
        EXPECT_FALSE(list.deleteRow(4));
        // The second child's split goes alone.
        EXPECT_TRUE(list.deleteRow(2));
        EXPECT_EQ(Texts(dialog),
                  (std::vector<std::string>{"D1.1/D1.2 | 50.00/50.00", "D1.1.1/D1.1.2 | 25.00/25.00",
                                            "D1.1.1.1/D1.1.1.2 | 12.50/12.50", "New Division | "}));
        EXPECT_FALSE(dialog.GetSelectablePortsTagSet()->empty());
        EXPECT_EQ(host.journal().count("Routing.Division", "UnsplitDivision"), 1u);
        // The top split takes the two below with it.
        EXPECT_TRUE(list.deleteRow(0));
        EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"New Division | "}));
        EXPECT_TRUE(dialog.GetSelectablePortsTagSet()->empty());
        EXPECT_TRUE(ChildPorts(startPort).empty());
        return hostsim::Press::Cancel;
    });
    const auto unsplit = host.journal().calls("Routing.Division", "UnsplitDivision");
    ASSERT_EQ(unsplit.size(), 4u);
    ASSERT_EQ(divisions.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(unsplit[i + 1].args.at(0), JAM::Value(JAM::TagValue{divisions[2 - i]})) << i;
    EXPECT_EQ(host.splitDuct().division(startPort), NULL_TAG);
}

// The first port picked puts the dialog in edit mode, whatever its tree held to load: from then
// on OK and Apply are available, also once no split is left.
TEST_F(SplitDuctDialog, FirstPickPutsTheDialogInEditMode) {
    struct Case {
        const char* name;
        bool failSplit;
        bool deleteSplit;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"the pick splits the duct", false, false, {"D1.1/D1.2 | 50.00/50.00", "New Division | "}},
        {"the split made is deleted", false, true, {"New Division | "}},
        {"the host cannot split the duct", true, false, {"New Division | "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDuct();
        if (c.failSplit)
            host.failures().failNext("Routing.DivisionsBuilder.SplitDivision", 3);
        Run([&](SplitDuct& dialog) {
            EXPECT_FALSE(dialog.IsEditMode());
            EXPECT_FALSE(dialog.okay());
            EXPECT_TRUE(Pick(dialog, 0, startPort));
            if (c.deleteSplit) {
                EXPECT_TRUE(hostsim::Dialog(dialog).child("m_divisionsList").deleteRow(0));
            }
            EXPECT_EQ(Texts(dialog), c.texts);
            EXPECT_TRUE(dialog.IsEditMode());
            EXPECT_TRUE(dialog.okay());
            return hostsim::Press::Cancel;
        });
    }
}

// Splits the host does not make, or whose flows the builder refuses, are undone and told.
TEST_F(SplitDuctDialog, RefusedSplitsAreUndoneAndTold) {
    // The second child carries 1.5 of the duct's flow: halves of it are below the least flow.
    const tag_t root = host.splitDuct().split(startPort, Routing::SplitVertically, 98.5);
    const tag_t small = host.splitDuct().children(root).at(1);
    const hostsim::Path other = host.model().linearPath({{0, 50, 0}, {100, 50, 0}});
    const tag_t freshDuct = host.model().stock({other.segment(0)}, ROUTE_cross_section::Rectangle(40, 20));
    const std::vector<std::string> loaded{"D1.1/D1.2 | 98.50/1.50", "New Division | "};
    struct Case {
        const char* name;
        bool failSplit;
        tag_t port;
        const char* message;
        std::vector<std::string> texts;
        int newRow;
    };
    const Case cases[] = {
        {"the host cannot split", true, host.splitDuct().port(host.splitDuct().children(root).at(0)),
         "The Division or stock cross-section could not be split.", loaded, 1},
        {"the children's flows are invalid", false, host.splitDuct().port(small),
         "Cannot split this Division because the flow in children Divisions after the split is invalid.",
         loaded, 1},
        {"the host cannot make a fresh duct's first split",
         true,
         host.model().stockPorts(freshDuct).at(0),
         "The Division or stock cross-section could not be split.",
         {"New Division | "},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.failSplit)
            host.failures().failNext("Routing.DivisionsBuilder.SplitDivision", 3);
        Run([&](SplitDuct& dialog) {
            EXPECT_TRUE(Pick(dialog, 0, c.port));
            EXPECT_EQ(Displayed().back(), c.message);
            // A loaded split stays; the "New Division" row is empty and selected.
            EXPECT_EQ(Texts(dialog), c.texts);
            // The first pick put the dialog in edit mode, a refused split included.
            EXPECT_TRUE(dialog.okay());
            EXPECT_TRUE(dialog.IsEditMode());
            Divisions& newRow = Row(dialog, c.newRow);
            EXPECT_TRUE(newRow.GetSelectedPort()->ask_selected().empty());
            EXPECT_EQ(newRow.GetCurrentSelectedPort(), NULL_TAG);
            EXPECT_EQ(List(dialog).GetCurrentItem(), &newRow);
            EXPECT_TRUE(ChildPorts(c.port).empty());
            return hostsim::Press::Cancel;
        });
    }
}

// A row the list makes from a builder it holds gets that builder's texts, not an unfilled array.
TEST_F(SplitDuctDialog, RowMadeFromAnExistingBuilderShowsItsSplit) {
    host.splitDuct().split(startPort, Routing::SplitVertically, 25);
    Run([&](SplitDuct& dialog) {
        Routing::SplitDuctBuilder* builder = host.splitDuct().lastBuilder();
        struct Case {
            const char* name;
            tag_t port;
            std::vector<std::string> texts;
        };
        const Case cases[] = {
            {"a split division", startPort, {"D1.1/D1.2", "25.00/75.00"}},
            {"a division not split", ChildPorts(startPort).at(0), {"New Division", ""}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto* journal = SplitDuct::SplitDuctJournal();
            Routing::DivisionsBuilder* divisions = nullptr;
            EXPECT_EQ(journal->CreateDivisionsBuilder(builder, c.port, true, &divisions), 0);
            int count = 0;
            char** texts = nullptr;
            UICOMP* row = SplitDuct::CreateListitemStatic(&dialog, divisions, &count, &texts);
            EXPECT_EQ(count, 2);
            if (!texts || !row)
                return hostsim::Press::Cancel;
            EXPECT_EQ((std::vector<std::string>{texts[0], texts[1]}), c.texts);
            EXPECT_EQ(row->GetBuilder(), divisions);
            // It is no "New Division" row of the list.
            EXPECT_NE(dialog.GetLastCreated(), row);
            SM_free(texts[0]);
            SM_free(texts[1]);
            SM_free(texts);
            List(dialog).AppendItem(row);
        }
        return hostsim::Press::Cancel;
    });
}

TEST_F(SplitDuctDialog, FocusDeemphasisesTheRestOfTheTreeUntilTheDialogEnds) {
    const tag_t root = host.splitDuct().split(startPort);
    const std::vector<tag_t> children = host.splitDuct().children(root);
    Run([&](SplitDuct& dialog) {
        EXPECT_TRUE(Pick(dialog, 0, startPort));
        // The loaded split's row is given the focus by the dialog itself, which hears it.
        EXPECT_FALSE(host.splitDuct().deemphasized(root));
        EXPECT_TRUE(host.splitDuct().deemphasized(children[0]));
        EXPECT_EQ(host.splitDuct().regenerations(), 1);
        // On the "New Division" row the divisions still to split stand out.
        hostsim::Dialog(Row(dialog, 1)).focus(true);
        EXPECT_TRUE(host.splitDuct().deemphasized(root));
        EXPECT_FALSE(host.splitDuct().deemphasized(children[0]));
        hostsim::Dialog(Row(dialog, 0)).focus(true);
        EXPECT_FALSE(host.splitDuct().deemphasized(root));
        EXPECT_TRUE(host.splitDuct().deemphasized(children[0]));
        EXPECT_EQ(host.splitDuct().regenerations(), 3);
        hostsim::Dialog(Row(dialog, 1)).focus(true);
        // A row losing the focus leaves it where it went.
        const UICOMP* focused = UIFW_ask_uifw()->ask_focus();
        hostsim::Dialog(Row(dialog, 1)).focus(false);
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), focused);
        return hostsim::Press::Cancel;
    });
    for (tag_t division : {root, children[0], children[1]})
        EXPECT_FALSE(host.splitDuct().deemphasized(division));
}

// A row told of a focus change refreshes its input sensitivity; gaining the focus it hands it
// to its "First Division", losing it it leaves the focus where the user moved it (taking it
// back would keep the user from ever leaving the row).
TEST_F(SplitDuctDialog, RowFocusGoesToTheFirstDivisionOnlyWhenTheRowGainsIt) {
    struct Case {
        const char* name;
        bool gained;
        bool focusOnFirstDivision;
    };
    const Case cases[] = {
        {"gained", true, true},
        {"lost", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](SplitDuct& dialog) {
            Divisions& row = Row(dialog, 0);
            UIFW_uifw* framework = UIFW_ask_uifw();
            // The user moved the focus to the flow column display; the row's builder meanwhile
            // holds a port.
            framework->set_focus(dialog.GetFlowType());
            row.GetDivisionsBuilder()->SetSelectedPort(startPort);
            EXPECT_FALSE(row.GetLeftChildFlow()->ask_sensitivity());
            row.focus_notify(&row, c.gained);
            EXPECT_TRUE(row.GetLeftChildFlow()->ask_sensitivity());
            EXPECT_TRUE(row.GetSplitDirection()->ask_sensitivity());
            EXPECT_EQ(framework->ask_focus(), c.focusOnFirstDivision
                                                  ? static_cast<UICOMP*>(row.GetLeftChildFlow())
                                                  : static_cast<UICOMP*>(dialog.GetFlowType()));
            return hostsim::Press::Cancel;
        });
    }
}

// Three levels: the root split vertically, its first child horizontally, that one's first child
// vertically. A row's split direction change turns the whole pattern below it, whatever option
// the enum shows: every split below flips, and every row shows its own split's direction.
TEST_F(SplitDuctDialog, SplitDirectionChangeTurnsEverySplitBelowAndEveryRowShowsIt) {
    struct Case {
        const char* name;
        int row;
        int option;
        int root, child, grandchild; // directions afterwards
    };
    constexpr int V = Routing::SplitVertically, H = Routing::SplitHorizontally;
    const Case cases[] = {
        {"the root's row turned", 0, H, H, V, H},
        {"the child's row, choosing the direction it shows", 1, H, V, H, H},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDuct();
        const tag_t root = host.splitDuct().split(startPort, V);
        const tag_t child = host.splitDuct().children(root).at(0);
        host.splitDuct().split(host.splitDuct().port(child), H);
        const tag_t grandchild = host.splitDuct().children(child).at(0);
        host.splitDuct().split(host.splitDuct().port(grandchild), V);
        Run([&](SplitDuct& dialog) {
            EXPECT_TRUE(Pick(dialog, 0, startPort));
            EXPECT_EQ(List(dialog).GetSize(), 4);
            hostsim::Dialog(Row(dialog, c.row)).child("m_splitDirection").choose(c.option);
            const tag_t divisions[] = {root, child, grandchild};
            const int expected[] = {c.root, c.child, c.grandchild};
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(host.splitDuct().direction(divisions[i]), expected[i]);
                EXPECT_EQ(Row(dialog, i).GetSplitDirection()->ask_value(), expected[i]);
                EXPECT_EQ(Row(dialog, i).GetDivisionsBuilder()->GetSplitDirection(), expected[i]);
            }
            return hostsim::Press::Ok;
        });
        EXPECT_EQ(host.splitDuct().direction(grandchild), c.grandchild);
    }
}

// A split loaded from the model and deleted: Cancel gives it back with its ports, OK makes the
// deletion final.
TEST_F(SplitDuctDialog, DeletedExistingSplitComesBackOnCancelAndGoesOnOk) {
    for (const hostsim::Press press : {hostsim::Press::Cancel, hostsim::Press::Ok}) {
        SCOPED_TRACE(press == hostsim::Press::Ok ? "OK" : "Cancel");
        FreshDuct();
        const tag_t root = host.splitDuct().split(startPort);
        const tag_t child = host.splitDuct().children(root).at(0);
        const tag_t childPort = host.splitDuct().port(child);
        host.splitDuct().split(childPort);
        const tag_t grandchildPort = host.splitDuct().port(host.splitDuct().children(child).at(0));
        const std::vector<tag_t> childPorts = ChildPorts(startPort);
        Run([&](SplitDuct& dialog) {
            EXPECT_TRUE(Pick(dialog, 0, startPort));
            EXPECT_TRUE(hostsim::Dialog(dialog).child("m_divisionsList").deleteRow(0));
            EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"New Division | "}));
            EXPECT_TRUE(ChildPorts(startPort).empty());
            // In edit mode the deletion is something OK can keep.
            EXPECT_TRUE(dialog.okay());
            return press;
        });
        const bool back = press == hostsim::Press::Cancel;
        EXPECT_EQ(host.journal().count("Builder", "Commit"), back ? 0u : 1u);
        EXPECT_EQ(ChildPorts(startPort), back ? childPorts : std::vector<tag_t>{});
        EXPECT_EQ(host.model().exists(childPort), back);
        EXPECT_EQ(host.model().exists(grandchildPort), back);
        EXPECT_EQ(ChildPorts(childPort).size(), back ? 2u : 0u);
    }
}

// A split already made, picked again in the "New Division" row, is edited in its own row; and the
// first pick of a tree split before shows the handles of the picked split's row. Either way the
// list shows each split's flows in that split's row.
TEST_F(SplitDuctDialog, PickedSplitPortIsWorkedOnInItsOwnRow) {
    Run([&](SplitDuct& dialog) {
        EXPECT_TRUE(Pick(dialog, 0, startPort));
        EXPECT_TRUE(Pick(dialog, 1, startPort));
        EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"D1.1/D1.2 | 50.00/50.00", "New Division | "}));
        Divisions& newRow = Row(dialog, 1);
        EXPECT_EQ(List(dialog).GetCurrentItem(), &Row(dialog, 0));
        EXPECT_EQ(dialog.GetLastCreated(), &newRow);
        EXPECT_EQ(newRow.GetCurrentSelectedPort(), NULL_TAG);
        EXPECT_TRUE(newRow.GetSelectedPort()->ask_selected().empty());
        EXPECT_FALSE(newRow.GetLeftChildFlow()->ask_sensitivity());
        EXPECT_TRUE(Row(dialog, 0).GetLeftChildFlow()->ask_handle_visibility(0));
        EXPECT_FALSE(newRow.GetLeftChildFlow()->ask_handle_visibility(0));
        EXPECT_TRUE(Row(dialog, 0).GetRightChildFlow()->ask_handle_visibility(0));
        EXPECT_FALSE(newRow.GetRightChildFlow()->ask_handle_visibility(0));
        EXPECT_TRUE(Type(dialog, 0, "m_leftChildFlow", 30));
        EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"D1.1/D1.2 | 30.00/70.00", "New Division | "}));
        // The "New Division" row still makes the next split.
        EXPECT_TRUE(Pick(dialog, 1, ChildPorts(startPort).at(0)));
        EXPECT_EQ(List(dialog).GetSize(), 3);
        return hostsim::Press::Cancel;
    });
    const tag_t root = host.splitDuct().split(startPort);
    host.splitDuct().split(host.splitDuct().port(host.splitDuct().children(root).at(0)));
    Run([&](SplitDuct& dialog) {
        EXPECT_TRUE(Pick(dialog, 0, ChildPorts(startPort).at(0)));
        EXPECT_EQ(List(dialog).GetCurrentItem(), &Row(dialog, 1));
        EXPECT_TRUE(Row(dialog, 1).GetLeftChildFlow()->ask_handle_visibility(0));
        EXPECT_FALSE(Row(dialog, 0).GetLeftChildFlow()->ask_handle_visibility(0));
        EXPECT_TRUE(Row(dialog, 1).GetRightChildFlow()->ask_handle_visibility(0));
        EXPECT_FALSE(Row(dialog, 0).GetRightChildFlow()->ask_handle_visibility(0));
        EXPECT_FALSE(Row(dialog, 0).GetRightChildFlow()->ask_handle_visibility(1));
        return hostsim::Press::Cancel;
    });
}

// A host that cannot make the next "New Division" row, after a split or while loading a tree's
// splits: its error comes out of the pick, and the dialog is as before it (no split left made,
// no row that can neither be deleted nor followed), so the user can go on. Splits the pick had
// already loaded from a tree split before stay loaded, and the dialog stays in edit mode with
// them: deleting the loaded top split is a change OK can keep.
TEST_F(SplitDuctDialog, NextRowTheHostCannotMakeLeavesTheDialogAsBeforeThePick) {
    struct Case {
        const char* name;
        bool splitBefore;
        bool pickLeaf;  // the first pick is a division of the tree that is not split
        int failingRow; // which of the rows made after the pick the host cannot make
        std::vector<std::string> texts;
        bool editMode;
        std::size_t rowsAfterwards;
    };
    const Case cases[] = {
        {"the row after a new split", false, false, 1, {"New Division | "}, false, 2},
        {"the second row while loading two splits", true, false, 2, {"New Division | "}, false, 3},
        {"the row after splitting a leaf of the splits loaded",
         true,
         true,
         3,
         {"D1.1/D1.2 | 50.00/50.00", "D1.1.1/D1.1.2 | 25.00/25.00", "New Division | "},
         true,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDuct();
        if (c.splitBefore) {
            const tag_t root = host.splitDuct().split(startPort);
            host.splitDuct().split(host.splitDuct().port(host.splitDuct().children(root).at(0)));
        }
        const tag_t picked = c.pickLeaf ? ChildPorts(startPort).at(1) : startPort;
        Run([&](SplitDuct& dialog) {
            hostsim::Failures::Script script{"Routing.SplitDuctBuilder.CreateDivisionsBuilder",
                                             hostsim::Failures::Answer::Status, 5};
            script.nth = c.failingRow;
            host.failures().script(script);
            try {
                Pick(dialog, 0, picked);
                ADD_FAILURE() << "the pick went through";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Message(), "Create DivisionsBuilder failed");
                EXPECT_EQ(e.Code(), 5);
            }
            EXPECT_EQ(Texts(dialog), c.texts);
            Divisions& row = Row(dialog, List(dialog).GetSize() - 1);
            EXPECT_EQ(dialog.GetLastCreated(), &row);
            EXPECT_EQ(row.GetCurrentSelectedPort(), NULL_TAG);
            EXPECT_TRUE(row.GetSelectedPort()->ask_selected().empty());
            EXPECT_EQ(dialog.okay(), c.editMode);
            EXPECT_EQ(dialog.IsEditMode(), c.editMode);
            EXPECT_EQ(dialog.GetSelectablePortsTagSet()->empty(), !c.editMode);
            EXPECT_EQ(ChildPorts(startPort).size(), c.splitBefore ? 2u : 0u);
            EXPECT_EQ(ChildPorts(picked).size(), c.splitBefore && !c.pickLeaf ? 2u : 0u);
            if (c.editMode) {
                // The user takes the loaded top split away, and OK can keep that.
                EXPECT_TRUE(hostsim::Dialog(dialog).child("m_divisionsList").deleteRow(0));
                EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"New Division | "}));
                EXPECT_TRUE(ChildPorts(startPort).empty());
                EXPECT_TRUE(dialog.okay());
            }
            // The user goes on: the pick works now.
            EXPECT_TRUE(Pick(dialog, 0, c.editMode ? startPort : picked));
            EXPECT_EQ(static_cast<std::size_t>(List(dialog).GetSize()), c.rowsAfterwards);
            EXPECT_TRUE(dialog.okay());
            return hostsim::Press::Cancel;
        });
    }
}

// Apply keeps the splits made so far; Cancel afterwards takes back only what came after it.
TEST_F(SplitDuctDialog, ApplyKeepsTheSplitsMadeSoFarAndCancelOnlyWhatFollows) {
    Run([&](SplitDuct& dialog) {
        EXPECT_TRUE(Pick(dialog, 0, startPort));
        hostsim::Dialog(dialog).apply();
        EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
        EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"D1.1/D1.2 | 50.00/50.00", "New Division | "}));
        EXPECT_TRUE(Pick(dialog, 1, ChildPorts(startPort).at(0)));
        EXPECT_EQ(List(dialog).GetSize(), 3);
        return hostsim::Press::Cancel;
    });
    const std::vector<tag_t> children = ChildPorts(startPort);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_TRUE(ChildPorts(children[0]).empty());
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
}

// A dragged flow handle is a flow change like a typed one: the other flow follows, the split
// takes both and the list shows them; a drag to a flow the builder refuses is refused with its
// message.
TEST_F(SplitDuctDialog, DraggedFlowHandleSetsTheFlowsOrIsRefused) {
    struct Case {
        const char* name;
        const char* field;
        double to;
        bool taken;
        double first, second; // the fields and the model's shares afterwards
    };
    const Case cases[] = {
        {"the first to 30", "m_leftChildFlow", 30, true, 30, 70},
        {"the second to 80", "m_rightChildFlow", 80, true, 20, 80},
        {"the first below the least flow", "m_leftChildFlow", 0.5, false, 50, 50},
    };
    host.splitDuct().setAppViewFlowType(Routing::RelativeFlowType);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t shownBefore = Displayed().size();
        Run([&](SplitDuct& dialog) {
            EXPECT_TRUE(Pick(dialog, 0, startPort));
            Divisions& row = Row(dialog, 0);
            hostsim::Dialog(row).focus(true);
            EXPECT_TRUE(row.GetLeftChildFlow()->ask_handle_visibility(0));
            EXPECT_EQ(hostsim::Dialog(row).child(c.field).dragValue(c.to), c.taken);
            EXPECT_NEAR(row.GetLeftChildFlow()->ask_value(), c.first, 1e-9);
            EXPECT_NEAR(row.GetRightChildFlow()->ask_value(), c.second, 1e-9);
            char flows[32];
            std::snprintf(flows, sizeof flows, "%.2f/%.2f", c.first, c.second);
            const std::string texts = Texts(dialog).at(0);
            EXPECT_EQ(texts.substr(texts.find(" | ") + 3), flows);
            const std::vector<tag_t> children =
                host.splitDuct().children(host.splitDuct().division(startPort));
            EXPECT_NEAR(host.splitDuct().share(children.at(0)), c.first, 1e-9);
            EXPECT_NEAR(host.splitDuct().share(children.at(1)), c.second, 1e-9);
            EXPECT_EQ(Displayed().size(), shownBefore + (c.taken ? 0 : 1));
            return hostsim::Press::Cancel;
        });
    }
}

// A row made by name with an init object that is no divisions builder works on no builder: it
// waits, insensitive, instead of taking the object for one.
TEST_F(SplitDuctDialog, RowMadeByNameWithAnotherInitObjectHasNoBuilder) {
    OM::Object* other = TAG_ask_pointer_of_tag(duct);
    ASSERT_NE(other, nullptr);
    host.user().next(Divisions::kFullName, [&](hostsim::Dialog& dialog) {
        auto& row = static_cast<Divisions&>(dialog.component());
        EXPECT_EQ(row.GetBuilder(), nullptr);
        EXPECT_EQ(row.GetDivisionsBuilder(), nullptr);
        EXPECT_EQ(row.GetCurrentSelectedPort(), NULL_TAG);
        EXPECT_FALSE(row.GetLeftChildFlow()->ask_sensitivity());
        EXPECT_EQ(row.GetFlowGroup()->ask_title(), UString("% Absolute Flow"));
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(Divisions::kFullName, other);
}

} // namespace
