// The path-end pickers opened in the small test dialog, with the ports and picks their tests use.
#pragma once

#include "HealEndsTestDialog.hpp"
#include "control/hostsim.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Velt::RoutingUI::Testing {

struct PathEndsFixture : ::testing::Test {
    hostsim::Host host;
    PathEndUI* start = nullptr;
    PathMultiEndUI* end = nullptr;

#ifdef VOXA_REDUCED_BUILD
    // The reduced blocks keep the Extension the last dialog showed when a port asks for less, so
    // an earlier test's value would decide what a port pick shows: every test starts from the
    // remembered values the library loads with.
    void SetUp() override {
        const tag_t line = host.geometry().line({0, 0, 0}, {100, 0, 0});
        open([&](hostsim::Dialog& dlg) {
            allowMultiple(dlg, false);
            for (const char* block : {"m_startPath", "m_endPath"}) {
                ASSERT_TRUE(dlg.child(block).child("m_selection").pick(line, {90, 0, 0}));
                ASSERT_TRUE(dlg.child(block).child("m_extension").type(0.0));
            }
        });
        hostsim::Host::reset();
    }
#endif

    void open(const std::function<void(hostsim::Dialog&)>& script) {
        host.user().on(HealEndsDialog::kFullName, [&](hostsim::Dialog& dlg) {
            start = &dynamic_cast<PathEndUI&>(dlg.child("m_startPath").component());
            end = &dynamic_cast<PathMultiEndUI&>(dlg.child("m_endPath").component());
            script(dlg);
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(HealEndsDialog::kFullName);
    }
    tag_t port(const Math::Point3& at, const Math::Vector3& align, double extension, double back,
               tag_t owner = NULL_TAG) {
        const tag_t made = host.model().port(at, align, owner);
        host.model().setPortExtensions(made, extension, back);
        return made;
    }
    // For the end block's multiple ends: a path whose one segment carries stock, the stock's
    // first port, a component of no port and a free port.
    struct EndsScene {
        hostsim::Path path;
        tag_t stockPort = NULL_TAG;
        tag_t component = NULL_TAG;
        tag_t free = NULL_TAG;
    };
    EndsScene makeEndsScene() {
        EndsScene scene;
        scene.path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        const tag_t stock = host.model().stock({scene.path.segment(0)});
        scene.stockPort = host.model().stockPorts(stock).front();
        scene.component = host.model().component(host.model().part("valve"));
        scene.free = port({0, 40, 0}, {1, 0, 0}, 5.0, 5.0);
        return scene;
    }
    static double extension(PathEndUI* block) { return block->GetExtension()->ask_value(); }
    // Sets "Allow Multiple Ends" of the end block as the user would.
    static void allowMultiple(hostsim::Dialog& dlg, bool on) {
        dlg.child("m_endPath").child("m_allowMultipleEnds").toggle(on);
    }
    // Whether a pick of the object would be taken: the selection's own mask, then the filters.
    static bool Takes(const hostsim::Dialog& selection, tag_t object) {
        return dynamic_cast<UICOMP_selection&>(selection.component()).accepts(object) &&
               selection.offer(object);
    }

    // An object offered to a block and whether the block takes it.
    struct Taken {
        const char* name;
        tag_t object;
        bool taken;
    };
    // What the start block takes while lines, then splines are generated; none: not checked for
    // that curve type.
    struct TakenByCurveType {
        const char* name;
        tag_t object;
        std::optional<bool> takenWithLines;
        std::optional<bool> takenWithSplines;
    };
    void expectStartTakes(const std::vector<TakenByCurveType>& cases) {
        open([&](hostsim::Dialog& dlg) {
            const hostsim::Dialog selection = dlg.child("m_startPath").child("m_selection");
            for (int curveType : {0, 1}) {
                start->SetCurveSettingsType(curveType);
                for (const TakenByCurveType& c : cases) {
                    SCOPED_TRACE(std::string(c.name) + (curveType == 0 ? ", lines" : ", splines"));
                    const std::optional<bool> want = curveType == 0 ? c.takenWithLines : c.takenWithSplines;
                    if (want) {
                        EXPECT_EQ(Takes(selection, c.object), *want);
                    }
                }
            }
        });
    }
    // What the end block takes with "Allow Multiple Ends" off, then on; it is off again after.
    void expectEndTakes(const std::vector<Taken>& single, const std::vector<Taken>& multiple) {
        open([&](hostsim::Dialog& dlg) {
            const hostsim::Dialog selection = dlg.child("m_endPath").child("m_selection");
            for (bool allowed : {false, true}) {
                allowMultiple(dlg, allowed);
                for (const Taken& c : allowed ? multiple : single) {
                    SCOPED_TRACE(std::string(c.name) + (allowed ? ", multiple ends" : ", one end"));
                    EXPECT_EQ(Takes(selection, c.object), c.taken);
                }
            }
            allowMultiple(dlg, false);
        });
    }
};

} // namespace Velt::RoutingUI::Testing
