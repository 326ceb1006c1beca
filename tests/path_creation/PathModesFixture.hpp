// A host with a linear path builder of the work part and the point-entry test dialog on it.
#pragma once

#include "PathModesTestDialog.hpp"
#include "control/hostsim.hpp"
#include "geom/Display.hpp"
#include "part/Assembly.hpp"
#include "routing/LinearPathBuilder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct PathModesHost : ::testing::Test {
    hostsim::Host host;
    Velt::Routing::LinearPathBuilder* builder = host.pathCreation().builder();
    Velt::JAM::LinearPathBuilderInterface* lpb =
        Velt::JAM::GetInterface<Velt::JAM::LinearPathBuilderInterface>("Routing.LinearPathBuilder");
    Velt::RoutingUI::Testing::PathModesTestDialog* m_dialog = nullptr;

    tag_t addPreview(const Velt::Math::Point3& at) {
        tag_t cp = NULL_TAG;
        EXPECT_EQ(lpb->AddPreviewControlPoint(builder, at, &cp), 0);
        return cp;
    }
    // A point picked at the position and fixed as the path's next control point.
    tag_t place(const Velt::Math::Point3& at) {
        const tag_t cp = addPreview(at);
        EXPECT_EQ(lpb->SetControlPointDefiningPoint(builder, cp, host.geometry().point(at)), 0);
        return cp;
    }
    std::vector<Velt::Math::Point3> placedPositions() const {
        std::vector<Velt::Math::Point3> out;
        if (const Velt::Routing::PathControlPointList* list = builder->GetControlPointList()) {
            for (int i = 0; i < list->Count(); ++i)
                out.push_back(list->At(i)->GetPosition());
        }
        return out;
    }
    Velt::RoutingUI::Testing::PathModesTestDialog& testDialog() { return *m_dialog; }

    // Opens the dialog on the builder, lets the script act as the user, then cancels; the
    // dialog is gone when run returns.
    void run(const std::function<void(hostsim::Dialog&)>& script,
             hostsim::Press press = hostsim::Press::Cancel) {
        host.user().on(Velt::RoutingUI::Testing::kPathModesDialog, [&](hostsim::Dialog& d) {
            m_dialog = dynamic_cast<Velt::RoutingUI::Testing::PathModesTestDialog*>(&d.component());
            script(d);
            return press;
        });
        host.framework().createCommand(Velt::RoutingUI::Testing::kPathModesDialog, builder);
        m_dialog = nullptr;
    }
    // The message of the host error the script ends with (empty when none).
    std::string runExpectingError(const std::function<void(hostsim::Dialog&)>& script) {
        try {
            run(script);
        } catch (const Velt::Error::Exception& failure) {
            return failure.Message();
        }
        return "";
    }
    static void expectNear(const Velt::Math::Point3& got, const Velt::Math::Point3& want, double eps = 1e-9) {
        EXPECT_NEAR(got.x, want.x, eps);
        EXPECT_NEAR(got.y, want.y, eps);
        EXPECT_NEAR(got.z, want.z, eps);
    }
    static void expectNear(const Velt::Math::Vector3& got, const Velt::Math::Vector3& want,
                           double eps = 1e-9) {
        expectNear(Velt::Math::AsPoint(got), Velt::Math::AsPoint(want), eps);
    }
};
