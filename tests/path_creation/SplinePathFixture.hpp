// A host with the Spline Path dialog a test opens by its class name, what the scripted user does
// in it (points typed or picked into the point list, rows deleted, keys pressed) and what its
// tests read back: the rows, the builder's calls and the note in the graphics window.
#pragma once

#include "RoutingUI_SplinePath.hpp"
#include "control/hostsim.hpp"
#include "routing/SplinePathBuilder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct SplinePathHost : ::testing::Test {
    static constexpr const char* kDialog = "Velt::RoutingUI::SplinePath";
    static constexpr const char* kSpline = "Routing.SplinePathBuilder";

    hostsim::Host host;

    // Opens the dialog (on the init object), lets the script act as the user and presses the button.
    int run(const std::function<void(hostsim::Dialog&)>& script,
            hostsim::Press press = hostsim::Press::Cancel, tag_t initObject = NULL_TAG) {
        host.user().next(kDialog, [&](hostsim::Dialog& dialog) {
            script(dialog);
            return press;
        });
        return host.framework().createCommand(kDialog, Velt::OM::ObjectOfTag(initObject));
    }
    std::size_t calls(const char* operation) { return host.journal().count(kSpline, operation); }
    std::vector<Velt::JAM::Call> journal(const char* operation) {
        return host.journal().calls(kSpline, operation);
    }
};

inline void ExpectNear(const Velt::Math::Point3& got, const Velt::Math::Point3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}

// The dialog as the scripted user sees it.
struct SplineView {
    hostsim::Dialog& dlg;

    Velt::RoutingUI::SplinePath& dialog() const {
        return dynamic_cast<Velt::RoutingUI::SplinePath&>(dlg.component());
    }
    Velt::Routing::SplinePathBuilder* builder() const { return dialog().GetSplineBuilder(); }
    hostsim::Dialog block(const char* attribute) const { return dlg.child(attribute); }
    Velt::UICOMP_list& list() const { return *dialog().m_pointList; }
    int rows() const { return list().GetSize(); }
    Velt::RoutingUI::StockOffsetPointComp* row(int r) const {
        return dynamic_cast<Velt::RoutingUI::StockOffsetPointComp*>(list().GetItem(r));
    }
    hostsim::Dialog pointTool(int r) const { return hostsim::Dialog(*row(r)).child("m_pointTool"); }
    hostsim::Dialog newPointTool() const { return pointTool(rows() - 1); }
    // The texts of a row.
    std::vector<std::string> texts(int r) const {
        std::vector<std::string> out;
        for (int column = 0; column < list().GetItemColumnCount(r); ++column)
            out.emplace_back(list().GetItemText(r, column));
        return out;
    }
    std::string label(int r) const { return list().GetItemText(r, 0) ? list().GetItemText(r, 0) : ""; }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (int r = 0; r < rows(); ++r)
            out.push_back(label(r));
        return out;
    }
    // The user types coordinates into the new-point row.
    void add(const Velt::Math::Point3& at) const { newPointTool().typePoint(at); }
    // The user picks a model point into the new-point row; whether the pick rules took it.
    bool pick(tag_t point) const { return newPointTool().pick(point); }
    // The user picks a base point into the new-point row with its point offset by 5 along YC;
    // the next new-point row, which takes the method over, goes back to a plain point. Whether
    // the pick rules took the base point.
    bool addOffsetFrom(tag_t base) const {
        hostsim::Dialog offset(*row(rows() - 1));
        offset.child("m_pointMethod").choose(Velt::RoutingUI::StockOffsetAlongDirection);
        offset.child("m_offsetExpression").typeText("5");
        offset.child("m_vectorTool").typeVector({0, 0, 0}, {0, 1, 0});
        if (!offset.child("m_pointTool").pick(base))
            return false;
        hostsim::Dialog(*row(rows() - 1))
            .child("m_pointMethod")
            .choose(Velt::RoutingUI::StockOffsetSpecifyPoints);
        return true;
    }
    // The defining points' positions in spline order.
    std::vector<Velt::Math::Point3> points() const {
        std::vector<Velt::Math::Point3> out;
        for (const auto& point : builder()->DefiningPoints())
            out.push_back(point.position);
        return out;
    }
    int shapeType() const { return dialog().m_splineShapeType->ask_value(); }
    bool shapeOptionsSensitive() const {
        auto* shape = dialog().m_splineShapeType;
        return shape->ask_option_sensitivity(1) && shape->ask_option_sensitivity(2) &&
               shape->ask_option_sensitivity(3);
    }
};

// A spline path laid with the dialog, for a later opening to edit.
struct EditedPath {
    tag_t segment = NULL_TAG;
    tag_t stock = NULL_TAG;
};

// Lays a spline path as a first use of the dialog does: the script gives the points (and whatever
// else the path should have), and stock of the stock method goes on it (a circular section is a
// space reservation; 0 lays stock of the model). The journal is cleared afterwards.
inline EditedPath LayPath(SplinePathHost& test, const std::function<void(hostsim::Dialog&)>& script,
                          int stockMethod = 0) {
    test.run(
        [&](hostsim::Dialog& dlg) {
            if (stockMethod)
                dlg.child("m_pathStockPreference").child("m_assignStockMethod").choose(stockMethod);
            script(dlg);
        },
        hostsim::Press::Ok);
    EditedPath path;
    const auto asked = test.journal("AskSplineSegment");
    path.segment = std::get<Velt::JAM::TagValue>(asked.back().results.at(0)).value;
    if (stockMethod) {
        const auto assigned = test.host.journal().calls("Routing.PathStockBuilder", "AssignStockToSegments");
        path.stock = std::get<Velt::JAM::TagValue>(assigned.back().results.at(0)).value;
    } else {
        path.stock = test.host.model().stock({path.segment});
    }
    test.host.journal().clear();
    return path;
}

inline EditedPath LayPath(SplinePathHost& test, const std::vector<Velt::Math::Point3>& points,
                          int stockMethod = 0) {
    return LayPath(
        test,
        [&](hostsim::Dialog& dlg) {
            for (const Velt::Math::Point3& at : points)
                SplineView{dlg}.add(at);
        },
        stockMethod);
}
