// The design-rule violation viewer as the host opens it: a path of three segments along X whose
// segments and control points violate two rules, violations made per test, and the dialog run
// over them with a scripted user.
#pragma once

#include "RoutingUI_DesignRuleViolationUI.hpp"
#include "control/hostsim.hpp"
#include "fixtures/JournalText.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fixtures {

class ViolationViewer : public ::testing::Test {
protected:
    using Dialog = Velt::RoutingUI::DesignRuleViolationUI;
    using Script = std::function<hostsim::Press(hostsim::Dialog&, Dialog&)>;
    static constexpr const char* kViewer = Dialog::kFullName;
    // 2026-12-20 03:26:31 GMT.
    static constexpr long long kFound = 1797737191LL;

    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    tag_t bendRule = host.designRules().rule("Bend Radius", "Bends are at least 1.5 D.");
    tag_t clearanceRule = host.designRules().rule("Clearance", "Keep 50 mm from steel.");

    // A violation of the clearance rule by the segment, without locations.
    tag_t Violation(const std::string& message, tag_t segment,
                    const std::vector<std::vector<tag_t>>& locations = {}) {
        return host.designRules().violation(
            {clearanceRule, message, message + " (the whole text)", kFound, {segment}, locations});
    }
    // Violations 1 to n, each of its own segment (round the three), overridden where the pattern
    // has "Y" ("NYN": the second only).
    std::vector<tag_t> Violations(const std::string& overridden) {
        std::vector<tag_t> made;
        for (std::size_t i = 0; i < overridden.size(); ++i) {
            made.push_back(
                Violation("Violation " + std::to_string(i + 1), path.segment(static_cast<int>(i % 3))));
            if (overridden[i] == 'Y')
                host.designRules().overridden(made.back(), "a.smith", "Agreed", kFound);
        }
        return made;
    }

    // Runs the viewer over the violations; the next scripts serve the same dialog when one press
    // is refused.
    int Run(const std::vector<tag_t>& violations, const Script& script,
            const std::vector<Script>& then = {}) {
        std::vector<Script> scripts{script};
        scripts.insert(scripts.end(), then.begin(), then.end());
        for (const Script& each : scripts)
            host.user().next(kViewer, [each](hostsim::Dialog& dialog) {
                return each(dialog, static_cast<Dialog&>(dialog.component()));
            });
        std::set<tag_t> given(violations.begin(), violations.end());
        return host.framework().createCommand(kViewer, nullptr, &given);
    }

    static int Shown(const Dialog& ui) { return ui.GetDialogViolationId()->ask_value(); }
    static std::string Title(Velt::UICOMP* block) {
        Velt::UString value;
        Velt::UI::FW::AskStringProperty(block, "Title", &value);
        return value.str();
    }
    // The Routing.DesignRuleViolation and Routing.DesignRuleOverride calls, in order, as
    // "Operation(#violation, ...)".
    std::vector<std::string> OverrideCalls() {
        std::vector<Velt::JAM::Call> calls;
        for (const Velt::JAM::Call& call : host.journal().calls()) {
            if (call.interfaceName == "Routing.DesignRuleViolation" ||
                call.interfaceName == "Routing.DesignRuleOverride")
                calls.push_back(call);
        }
        return ShowCalls(calls);
    }
    static std::string Tag(tag_t object) { return "#" + std::to_string(object); }
};

} // namespace fixtures
