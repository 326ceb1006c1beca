/*
 * Runs the corner-type block inside a minimal owner command so that a test can act on it.
 * createCommand takes only a class name, so RunCornerBlock leaves the run's settings in g_run,
 * where the owner's hooks read them. Each change reported by m_corner passes through update(),
 * which appends a snapshot to g_flags. Both variables are shared by the whole file, so runs must
 * follow one another, not nest.
 */
#include "CornerBlockOwner.hpp"

namespace Velt::RoutingUI::Testing {

VOXA_SCHEMA("Velt::RoutingUI::Testing::CornerBlockOwner")
VOXA_REGISTER_CLASS(CornerBlockOwner, VOXA_ATTRIBUTES_CornerBlockOwner)

namespace {
CornerBlockRun g_run;
std::vector<CornerChangeFlags> g_flags;
} // namespace

void CornerBlockOwner::implement_init(void*) {
    if (g_run.builder)
        SetBuilder(g_run.builder);
    create_tree(g_run.builder != nullptr);
}

void CornerBlockOwner::set_default_configuration() {
    m_corner->SetRouteCornerIsRetainValueBendTable(g_run.retain);
    m_corner->SetRouteCornerIsRetainValueElbowName(g_run.retain);
    if (g_run.applyPreference)
        m_corner->ApplyCornerPreference();
}

OM::UpdateResult CornerBlockOwner::update() {
    if (ask_event(m_corner))
        g_flags.push_back(
            {m_corner->GetRouteCornerIsBendOptionsUpdated(), m_corner->GetRouteCornerStateOfLinearPortion(),
             m_corner->GetRouteCornerIsRadiusUpdated(), m_corner->GetRouteCornerIsRatioUpdated()});
    return OM::UpdateResult(1);
}

// Returns the live vector, not a copy: the next run clears it, so read or copy the flags first.
const std::vector<CornerChangeFlags>& SeenChangeFlags() { return g_flags; }

int RunCornerBlock(hostsim::Host& host, const CornerBlockRun& run,
                   std::function<void(hostsim::Dialog& block, CornerTypeUI& corner)> user) {
    g_run = run;
    g_flags.clear();
    host.user().on(CornerBlockOwner::kFullName, [user](hostsim::Dialog& dialog) {
        hostsim::Dialog block = dialog.child("m_corner");
        user(block, dynamic_cast<CornerTypeUI&>(block.component()));
        return hostsim::Press::Cancel;
    });
    const int answer = host.framework().createCommand(CornerBlockOwner::kFullName);
    g_run = {};
    return answer;
}

} // namespace Velt::RoutingUI::Testing
