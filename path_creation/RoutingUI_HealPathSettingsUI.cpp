#include "RoutingUI_HealPathSettingsUI.hpp"

#include "prefs/PathAppView.hpp"

#include <vector>

namespace Velt::RoutingUI {

namespace {

// The application view's codes of the curve type.
constexpr int kViewLines = 1;
constexpr int kViewSplines = 4;

// The method and curve type last chosen; the next settings open with them (the curve type from
// the application view when there is one).
int s_healMethod = HealPathSettingsUI::Direct;
int s_curveType = HealPathSettingsUI::Lines;

// The curve type the application view holds, or the remembered one without a view.
int CurveTypeOfView() {
    if (const Routing::ApplicationView* view = ROUTE_ask_current_app_view())
        return ROUTE_ask_app_view_heal_path_curve_type(view) == kViewLines ? HealPathSettingsUI::Lines
                                                                           : HealPathSettingsUI::Splines;
    return s_curveType;
}

#ifdef VOXA_REDUCED_BUILD
// The reduced library reads the view's choice once, while it loads.
struct CurveTypeReadAtLoad {
    CurveTypeReadAtLoad() { s_curveType = CurveTypeOfView(); }
};
const CurveTypeReadAtLoad s_curveTypeReadAtLoad;
#endif

} // namespace

void HealPathSettingsUI::implement_init(void*) {
    const std::vector<UString> methods = {UString("Direct"),   UString("Intersection"), UString("XC YC ZC"),
                                          UString("XC ZC YC"), UString("YC XC ZC"),     UString("YC ZC XC"),
                                          UString("ZC XC YC"), UString("ZC YC XC")};
    SetHealMethod(UICOMP_enumFactory::Create("Method", methods, s_healMethod));
    SetGenerateCurveType(UICOMP_enumFactory::Create("Generate", {UString("Lines"), UString("Splines")}, 0));
    m_generateCurveType->SetPresentationStyle(1);
    m_generateCurveType->SetUpdateAlways(true);
    VOXA_FULL_ONLY(s_curveType = CurveTypeOfView();)
    m_generateCurveType->set_value(s_curveType);
    SetLinearPathSettings(LinearPathSettingsFactory::Create());
    m_linearPathSettings->set_title("Line");
    SetSplinePathSettings(SplinePathSettingsFactory::Create());
    ShowSettingsOf(GetCurveType());
    set_title("Settings");
    set_with_group(true);
}

void HealPathSettingsUI::set_default_configuration() {
    // The linear-path settings title themselves "Settings" when the framework configures them,
    // before their owner: inside this group they are the settings for lines.
    m_linearPathSettings->set_title("Line");
}

HealPathSettingsUI::CurveType HealPathSettingsUI::GetCurveType() {
    return static_cast<CurveType>(m_generateCurveType->ask_value());
}

HealPathSettingsUI::CreationMethod HealPathSettingsUI::GetHealType() {
    return static_cast<CreationMethod>(m_healMethod->ask_value());
}

void HealPathSettingsUI::ShowSettingsOf(CurveType type) {
    m_linearPathSettings->set_visibility(type == Lines);
    m_splinePathSettings->set_visibility(type == Splines);
}

OM::UpdateResult HealPathSettingsUI::update() {
    const OM::UpdateResult own = [&] {
        if (ask_event(m_healMethod) != 0) {
            s_healMethod = GetHealType();
        } else if (ask_event(m_generateCurveType) != 0) {
            s_curveType = GetCurveType();
            ShowSettingsOf(GetCurveType());
            if (const Routing::ApplicationView* view = ROUTE_ask_current_app_view())
                ROUTE_set_app_view_heal_path_curve_type(view,
                                                        GetCurveType() == Lines ? kViewLines : kViewSplines);
        }
        return OM::UpdateResult(1);
    }();
    // Heal Path previews again after every change of its ends and settings.
    if (ask_parent())
        changed(this, 2);
    return own;
}

#ifdef VOXA_REDUCED_BUILD
void HealPathSettingsUI::InitCreate() {
    init(nullptr);
    post_init();
}

HealPathSettingsUI* HealPathSettingsUIFactory::Create() {
    return Glue::CreateWithFactory<HealPathSettingsUI>(HealPathSettingsUIClassId);
}
#endif

} // namespace Velt::RoutingUI
