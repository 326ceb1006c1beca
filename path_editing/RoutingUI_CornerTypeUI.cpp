/*
 * Drives the corner block that routing dialogs embed: it shows the fields that fit the chosen
 * corner type and method and passes the choices to a corner-type builder. implement_init takes or
 * creates the builder, set_default_configuration fills the options, and dialog_post_constructor
 * builds the table list and restores remembered tables and the elbow. From then on update handles
 * one change at a time and sets flags for the owning dialog, while a picked table row reaches the
 * builder through its own callback. Remembered table names, elbow characteristics and the loaded
 * elbow part live at namespace scope, so the blocks share them.
 */
#include "RoutingUI_CornerTypeUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "library/CharacteristicListMap.hpp"
#include "library/PartFiles.hpp"
#include "part/Assembly.hpp"
#include "prefs/BendTables.hpp"
#include "prefs/HealPathPreferences.hpp"
#include "prefs/PathAppView.hpp"
#include "prefs/RoutingPartLibrary.hpp"
#include "routing/PlacePartBuilder.hpp"
#include "routing/PortConnections.hpp"
#include "ui/Application.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/SuppressibleMessage.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_CornerTypeUI";
constexpr const char* kBuilderClass = "CornerTypeBuilder";
// The lines the host's reports name for this block: the table names read at the start, the
// elbow part loaded, a method index outside the options, the rows refreshed after an import.
constexpr int kReadTableNamesLine = 187;
constexpr int kSetBendMethodVisibilityLine = 638;
constexpr int kImportLine = 881;
constexpr int kLoadElbowLine = 1032;
// The diagnostics owner token of the corner dialogs.
constexpr int kDiagnosticsOwner = 18;
// The host's item kind of parts, the node the elbow is specified below.
constexpr int kPartItemKind = 4;
// The host's base application whose corners include elbows and copes.
constexpr int kRoutingBaseApplication = 82;
// The application view's corner mask before the host fills it.
constexpr int kDefaultCornerMask = 11;

// The position of a name is its option index, and the code passes and compares that index as a
// CornerTypeUI enumerator. A name added or moved here needs the enumerators and kCornerTypeCount
// changed with it.
const char* const kCornerTypes[] = {"None",   "Miter",   "Bend", "S-Bend",      "S-Elbow",
                                    "U-Bend", "U-Elbow", "Cope", "Mitered Bend"};
const char* const kBendMethods[] = {"Radius", "Ratio to Diameter", "Bend Radius Table"};
constexpr int kCornerTypeCount = 9;
constexpr int kBendMethodCount = 3;

// The record codes of the routing corner preference.
constexpr int kPreferenceNone = -1;
constexpr int kPreferenceBend = 0;
constexpr int kPreferenceMiter = 1;
constexpr int kPreferenceTableBend = 4;

// The corner bits of the application view and the corner types each shows.
struct MaskBit {
    int bit;
    std::vector<int> types;
};
// A mask of 11 is 1 + 2 + 8: it shows Bend, Cope, S-Bend and S-Elbow and hides Miter, U-Bend,
// U-Elbow and Mitered Bend. None has no bit here, so the mask does not touch it.
const MaskBit kMaskBits[] = {
    {1, {CornerTypeUI::Bend}},
    {2, {CornerTypeUI::Cope}},
    {4, {CornerTypeUI::Miter}},
    {8, {CornerTypeUI::SBend, CornerTypeUI::SElbow}},
    {16, {CornerTypeUI::UBend, CornerTypeUI::UElbow}},
    {32, {CornerTypeUI::MiteredBend}},
};

constexpr const char* kDelayedConstraintsMessageId = "Routing_AssignCorner";
constexpr int kDelayedConstraintsMessageType = 2;
constexpr const char* kDelayedConstraintsTitle = "Assign Corner";
constexpr const char* kDelayedConstraintsText =
    "Bend Corner will be disabled as Delay Assembly Constraints is turned on.";
constexpr const char* kImportErrorsLead = "\nROUTING ERROR(s) during import of: ";
constexpr const char* kImportProblem =
    "At least one problem occurred \nduring bend radius file import. \nSee the syslog for more details.";
constexpr const char* kNoTableChosen =
    "No bend radius table has been chosen\nfrom the list in the dialog box.";
constexpr const char* kTableContents = "Bend Radius Table Contents:";
constexpr const char* kElbowAngle = "ELBOW_ANG";
constexpr double kElbowAngleTolerance = 1e-10;
// What update answers for a change it handled.
constexpr int kHandled = 1;

// --- What the block keeps while the library is loaded ----------------------------------------

// The bend radius tables the blocks have shown or found in the application view, each once.
VOXA_MODULE_GLOBAL std::vector<UString> rememberedTableNames;
// The attribute characteristics of the elbow part last specified.
VOXA_MODULE_GLOBAL Routing::CharxMap appliedCharx;
// The part characteristics of that elbow part, as the characteristic list held them and as a
// map (both empty when forgotten).
VOXA_MODULE_GLOBAL std::vector<Routing::CharacteristicList::Entry> storedElbowCharx;
VOXA_MODULE_GLOBAL Routing::CharxMap storedElbowMap;
// The elbow part those characteristics name, loaded; its address is what the builders hold.
tag_t elbowPart = NULL_TAG;

// New names go to the end, so the order in which tables were first met is kept, and
// ReloadBendTableNames adds its rows in that order.
void Remember(const UString& name) {
    if (std::find(rememberedTableNames.begin(), rememberedTableNames.end(), name) ==
        rememberedTableNames.end())
        rememberedTableNames.push_back(name);
}

// The entries and the map describe the same part and have to be cleared together.
// HasStoredElbowCharx tests the entries alone, while the part name is looked up in the map.
void ForgetStoredElbow() {
    storedElbowCharx.clear();
    storedElbowMap.clear();
}

Preferences::RoutingPartLibraryInterface* PartLibraryJournal() {
    return JAM::GetInterface<Preferences::RoutingPartLibraryInterface>("Preferences.RoutingPartLibrary");
}
Routing::CornerTypeBuilderInterface* CornerTypeJournal() {
    return JAM::GetInterface<Routing::CornerTypeBuilderInterface>("Routing.CornerTypeBuilder");
}
Routing::CharacteristicListInterface* CharacteristicListJournal() {
    return JAM::GetInterface<Routing::CharacteristicListInterface>("Routing.CharacteristicList");
}

// A characteristic list of the part-library preferences, released through
// "Routing.CharacteristicList" when it goes.
class PreferenceList {
public:
    PreferenceList() {
        RaiseIfFailed(
            PartLibraryJournal()->CreateCharacteristicList(Preferences::RoutingPartLibrary::Get(), &m_list),
            kStem, __LINE__, "Create characteristic list");
    }
    // A copy would hold the same list and release it a second time, so copying is ruled out.
    PreferenceList(const PreferenceList&) = delete;
    PreferenceList& operator=(const PreferenceList&) = delete;
    ~PreferenceList() {
        if (m_list)
            CharacteristicListJournal()->Release(m_list);
    }
    Routing::CharacteristicList* Get() const { return m_list; }

private:
    Routing::CharacteristicList* m_list = nullptr;
};

// The names the host hands out as one array of host strings, freed however the reading ends.
struct HostNames {
    int count = 0;
    char** names = nullptr;
    HostNames() = default;
    HostNames(const HostNames&) = delete;
    HostNames& operator=(const HostNames&) = delete;
    // The strings go before the array, since the array holds their addresses. With the defaults of
    // 0 and null, a reading that failed before filling anything has no string to free.
    ~HostNames() {
        for (int i = 0; i < count && names; ++i)
            SM_free(names[i]);
        SM_free(names);
    }
};

// The failure raised while the block reads table names, recorded at the line and kept until the
// names are freed.
std::exception_ptr Recorded(const std::exception& failure, int line) {
    // The copy put into the exception pointer is independent of the caught object, so it can be
    // rethrown after the catch block has ended.
    Error::Exception kept = Error::Severe::Convert(failure);
    kept.SetFileLine(kStem, line);
    return std::make_exception_ptr(kept);
}

// The names of the list's tables, each remembered once; handed to the caller's function too.
template <class Each> void ForEachTableName(const ROUTE_table_list_s* list, int line, Each each) {
    // The inner scope closes before the rethrow, so the host's names are already freed when the
    // failure leaves. A failure raised by the caller's function is caught here too and ends the
    // walk: if the third of five names raises, the first two stay handled and the last two are not
    // visited.
    std::exception_ptr failure;
    {
        HostNames names;
        try {
            RaiseIfFailed(ROUTE_ask_table_list_all_names(list, &names.count, &names.names), kStem, line,
                          "Ask the bend radius table names");
            for (int i = 0; i < names.count; ++i)
                each(UString(names.names[i]));
        } catch (const std::exception& raised) {
            failure = Recorded(raised, line);
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

// --- Start ------------------------------------------------------------------------------------

void CornerTypeUI::implement_init(void* initObject) {
    // A void pointer carries no type, so the init object must have been handed over as a
    // JAX_BUILDER pointer for this cast to hold. Without an object a new builder is made in the
    // work part, a corner-type builder is taken as it is, and a builder of another class leaves
    // this pointer null.
    auto* builder = dynamic_cast<Routing::CornerTypeBuilder*>(static_cast<JAX_BUILDER*>(initObject));
    const bool editing = builder != nullptr;
    if (!initObject) {
        Routing::CornerTypeBuilder* made = Routing::CornerTypeBuilderFactory::Create(CONTEXT_ask_work_part());
        builder = AttachCreatedBuilder<Routing::CornerTypeBuilder>(this, 0, made ? made->Tag() : NULL_TAG,
                                                                   kBuilderClass, kStem, __LINE__);
    }
    // The editing flag was fixed before a builder could be created above, so the tree is made with
    // true for a builder handed in and with false for one made here.
    create_tree(editing);
    // Handed an object that is no corner-type builder, the block has none to register.
    if (builder)
        RaiseIfFailed(Diagnostic::PopulateDiagnosticFramework(builder, kDiagnosticsOwner), kStem, __LINE__,
                      "Register the builder with the diagnostics");
    // The names are just remembered at this point. Rows can be added once dialog_post_constructor
    // has created the table application.
    if (const Routing::ApplicationView* view = ROUTE_ask_current_app_view()) {
        if (const ROUTE_table_list_s* list = ROUTE_ask_app_view_bend_table_list(view))
            ForEachTableName(list, kReadTableNamesLine, [](const UString& name) { Remember(name); });
    }
}

void CornerTypeUI::set_default_configuration() {
    UICOMP* const members[] = {
        m_routeCornerTypeOptions,     m_routeCornerBendOptions,           m_routeCornerRadius,
        m_validRadiusRange,           m_routeCornerRatioToDiameter,       m_routeCornerElbowLabel,
        m_routeCornerSpecifyElbow,    m_routeCornerRequireLinearSolution, m_routeCornerAlternativeSolution,
        m_routeCornerBendRadiusTable, m_routeCornerImportBendRadiusTable, m_routeCornerBendRadiusTableInfo,
        m_routeCornerNumberOfMiters};
    m_routeCorner->SetMembers(static_cast<int>(std::size(members)), members);
    using UI::FW::SetStringProperty;
    SetStringProperty(m_routeCorner, "Title", "Corner");
    SetStringProperty(m_routeCornerTypeOptions, "Title", "Corner Type");
    m_routeCornerTypeOptions->set_options(kCornerTypes, kCornerTypeCount);
    SetStringProperty(m_routeCornerBendOptions, "Title", "Method");
    m_routeCornerBendOptions->set_options(kBendMethods, kBendMethodCount);
    SetStringProperty(m_routeCornerRadius, "Title", "Radius");
    SetStringProperty(m_routeCornerRatioToDiameter, "Title", "Ratio");
    SetStringProperty(m_routeCornerElbowLabel, "Title", "Elbow:");
    SetStringProperty(m_routeCornerSpecifyElbow, "Title", "Specify Elbow");
    SetStringProperty(m_routeCornerSpecifyElbow, "Icon", "rt_cut_elbow");
    SetStringProperty(m_routeCornerRequireLinearSolution, "Title", "Create Linear Segments between Arcs");
    SetStringProperty(m_routeCornerAlternativeSolution, "Title", "Alternate Solution");
    SetStringProperty(m_routeCornerAlternativeSolution, "Icon", "cycle_solutions_lc");
    SetStringProperty(m_routeCornerImportBendRadiusTable, "Title", "Import Bend Radius Table");
    SetStringProperty(m_routeCornerImportBendRadiusTable, "Icon", "import_spreadsheet");
    SetStringProperty(m_routeCornerBendRadiusTableInfo, "Title", "Bend Radius Info");
    SetStringProperty(m_routeCornerBendRadiusTableInfo, "Icon", "information_lc");
    SetStringProperty(m_routeCornerNumberOfMiters, "Title", "Number of Miters");
    m_routeCornerNumberOfMiters->SetSetting(0);

    bool delayed = false;
    RaiseIfFailed(
        JAM::GetUnjournalledInterface<Routing::UpdateInterface>("Update")->AskDelayAssemblyConstraints(
            &delayed),
        kStem, __LINE__, "Ask whether assembly constraints are delayed");
    // Disabling Bend does not change a type that is already chosen. That happens in
    // UpdateVisibility, first called from dialog_post_constructor, which replaces a type that is
    // not sensitive by None.
    if (delayed) {
        UIFW_show_suppressible_message(kDelayedConstraintsMessageId, kDelayedConstraintsMessageType,
                                       kDelayedConstraintsTitle, kDelayedConstraintsText, true, 0);
        SetCornerTypeSensitivity(Bend, false);
    }
}

void CornerTypeUI::dialog_post_constructor() {
    UpdateVisibility();
    if (UIFW_command* command = UIFW_ask_command(this)) {
        if (DiagnosticUI::UIFWDiagnosticService* service = command->GetDiagnosticService()) {
            service->SetDiagnosticsDeployed(true);
            service->SetOwnerToken(kDiagnosticsOwner);
        }
    }
    UICOMP::dialog_post_constructor();
    // The table application has to be created before the names are reloaded below: AddBendTableRow
    // returns without adding a row when it finds no application.
    if (TL_tree_list* list = m_routeCornerBendRadiusTable->ask_tree_list()) {
        // The host copies both records: the application keeps its own.
        const EASYTL_callback_s callback{91, this};
        const EASYTL_options_s options{3, &callback, &CornerTypeUI::OnBendTableRowSelected};
        EASYTL_appFactory::Create(list, "Bend_Table", false, nullptr, &options, this);
    }
    if (GetRouteCornerIsRetainValueBendTable())
        ReloadBendTableNames();
    // When the elbow is not to be retained, its stored characteristics are dropped. When it is and
    // some are stored, both lists are rebuilt from the maps, the part is loaded, and lists and
    // part go to this block's builder. When it is but nothing is stored, the elbow is left alone.
    if (!GetRouteCornerIsRetainValueElbowName()) {
        ForgetStoredElbow();
    } else if (HasStoredElbowCharx()) {
        PreferenceList part;
        PreferenceList attributes;
        WriteCharacteristicList(storedElbowMap, part.Get());
        WriteCharacteristicList(appliedCharx, attributes.Get());
        LoadElbowFromStoredCharx();
        HandElbowCharacteristicsToBuilder(part.Get(), attributes.Get());
        // This builder has not yet been given the elbow part the stored characteristics name.
        ApplyElbowPart();
    }
}

// The part list goes first, and a refusal of it raises before the attribute list is handed over.
// The lists stay with the callers, whose PreferenceList objects release them at the end of their
// scope, after this call has returned.
void CornerTypeUI::HandElbowCharacteristicsToBuilder(const Routing::CharacteristicList* part,
                                                     const Routing::CharacteristicList* attributes) {
    Routing::CornerTypeBuilder* builder = GetCornerTypeBuilder();
    RaiseIfFailed(CornerTypeJournal()->SetElbowPartCharacteristics(builder, part), kStem, __LINE__,
                  "Set the elbow's part characteristics");
    RaiseIfFailed(CornerTypeJournal()->SetElbowAttributeCharacteristics(builder, attributes), kStem, __LINE__,
                  "Set the elbow's attribute characteristics");
}

int CornerTypeUI::ask_num_dialog_items() { return 1; }

void CornerTypeUI::ask_dialog_items(UIFW_dialog_item_s* items) { FillDialogItems(items, {m_routeCorner}); }

const char* CornerTypeUI::AskBlockName() const {
    // The builder's name is answered just for this exact class id; with another id the base class
    // decides.
    return ClassId() == CornerTypeUIClassId ? kBuilderClass : UICOMP::AskBlockName();
}

// --- Changes ------------------------------------------------------------------------------------

OM::UpdateResult CornerTypeUI::update() {
    // The linear setting is copied at each update, whichever child changed, so the builder follows
    // the toggle without a branch of its own in the chain below.
    if (Routing::CornerTypeBuilder* builder = GetCornerTypeBuilder())
        builder->SetRouteCornerRequireLinearSolution(GetRequireLinearSolution());
    // The flags describe this update alone. Without the reset, a typed radius would arrive
    // together with the bend-options flag of an earlier method change, and
    // CornerPreference::update would load the preferred radius over it.
    SetRouteCornerStateOfLinearPortion(false);
    SetRouteCornerIsRadiusUpdated(false);
    SetRouteCornerIsRatioUpdated(false);
    SetRouteCornerIsBendOptionsUpdated(false);
    int event = 0;
    // The first child that reports an event supplies the code passed to the parent at the end. The
    // chain below asks the children again and takes at most one branch, so a type or method change
    // wins over the others when several report at once.
    for (const UICOMP* child : ask_children()) {
        if ((event = ask_event(child)) != 0)
            break;
    }
    if (ask_event(m_routeCornerTypeOptions) || ask_event(m_routeCornerBendOptions)) {
        UpdateVisibility();
        SetRouteCornerIsBendOptionsUpdated(true);
    } else if (ask_event(m_routeCornerBendRadiusTableInfo)) {
        ListBendTableContents();
    } else if (ask_event(m_routeCornerImportBendRadiusTable)) {
        ImportBendRadiusTable();
    } else if (ask_event(m_routeCornerSpecifyElbow)) {
        SpecifyElbow();
        // When the user leaves the elbow choice without choosing, SpecifyElbow returns early and
        // this hands over the part held before, if there is one.
        ApplyElbowPart();
    } else if (ask_event(m_routeCornerRequireLinearSolution)) {
        SetRouteCornerStateOfLinearPortion(true);
    } else if (ask_event(m_routeCornerRadius)) {
        SetRouteCornerIsRadiusUpdated(true);
    } else if (ask_event(m_routeCornerRatioToDiameter)) {
        SetRouteCornerIsRatioUpdated(true);
    }
    // The owner tells the changes by the flags set above.
    if (event != 0 && ask_parent())
        changed(this, event);
    return OM::UpdateResult(kHandled);
}

// --- Options and layout -------------------------------------------------------------------------

void CornerTypeUI::SetCornerTypeSensitivity(int index, bool sensitive) {
    if (index >= None && index <= SElbow)
        m_routeCornerTypeOptions->set_option_sensitivity(index, sensitive);
}

bool CornerTypeUI::IsCornerTypeSensitive(int index) {
    return m_routeCornerTypeOptions && m_routeCornerTypeOptions->ask_option_sensitivity(index);
}

void CornerTypeUI::SetCornerTypeVisibility(int index, bool visible) {
    if (index >= None && index <= MiteredBend)
        m_routeCornerTypeOptions->set_option_visibility(index, visible);
}

bool CornerTypeUI::IsCornerTypeVisible(int index) {
    return m_routeCornerTypeOptions && m_routeCornerTypeOptions->ask_option_visibility(index);
}

void CornerTypeUI::SetBendMethodVisibility(int index, bool visible) {
    // The corner-type setters pass over an index outside their range in silence; this one also
    // raises an assertion when the checking level is above 0. Either way no option changes.
    if (index < Radius || index > BendRadiusTable) {
        if (ERROR_ask_checking_level() > 0)
            ERROR_assertion_failed(kStem, kSetBendMethodVisibilityLine, "%s",
                                   "!\"Invalid enumIndex in SetBendMethodVisibility\"");
        return;
    }
    m_routeCornerBendOptions->set_option_visibility(index, visible);
}

// Works the whole layout out from the current type and method, so it has to run after either
// changes. For a Bend by table it shows the method, the table, the import and the info button and
// hides radius and ratio; for an S-Elbow it shows the elbow label and button, the linear toggle
// and the alternate solution.
void CornerTypeUI::UpdateVisibility() {
    // A mitered bend disables these two methods further down. They are enabled again first, or
    // they would stay disabled after the user goes back to Bend.
    m_routeCornerBendOptions->set_option_sensitivity(RatioToDiameter, true);
    m_routeCornerBendOptions->set_option_sensitivity(BendRadiusTable, true);
    int type = GetCornerType();
    // A type that was disabled or hidden since it was chosen cannot stay. The local copy is set
    // along with the option, because the layout below is worked out from it.
    if (!IsCornerTypeSensitive(type) || !IsCornerTypeVisible(type)) {
        SetCornerType(None);
        type = None;
    }
    const int method = GetBendMethod();
    const bool bendLike = type == Bend || type == SBend;
    const bool elbow = type == SElbow || type == UElbow;
    const bool table = bendLike && method == BendRadiusTable;
    m_routeCornerBendOptions->set_visibility(bendLike || type == MiteredBend);
    // A mitered bend shows the radius whatever method was read above: coming from Bend by table,
    // the method still reads as the table here and is set to Radius further down.
    m_routeCornerRadius->set_visibility((bendLike && method == Radius) || type == MiteredBend);
    m_routeCornerRatioToDiameter->set_visibility(bendLike && method == RatioToDiameter);
    m_routeCornerRequireLinearSolution->set_visibility(type == SBend || type == SElbow);
    m_routeCornerAlternativeSolution->set_visibility(type == SBend || type == SElbow);
    m_routeCornerBendRadiusTable->set_visibility(table);
    m_routeCornerImportBendRadiusTable->set_visibility(table);
    m_routeCornerBendRadiusTableInfo->set_visibility(table);
    m_routeCornerElbowLabel->set_visibility(elbow);
    m_routeCornerSpecifyElbow->set_visibility(elbow);
    m_routeCornerNumberOfMiters->set_visibility(type == MiteredBend);
    SetValidRadiusRangeVisibility(false);
    if (type == MiteredBend) {
        m_routeCornerBendOptions->set_option_sensitivity(RatioToDiameter, false);
        m_routeCornerBendOptions->set_option_sensitivity(BendRadiusTable, false);
        SetBendMethod(Radius);
    }
    // The radius handle is hidden for a Bend and shown for an S-Bend; with other types it keeps
    // its state.
    if (bendLike)
        HideRadiusHandle(type == Bend);
    refresh_dialog();
}

// --- Values -------------------------------------------------------------------------------------

void CornerTypeUI::SetRadius(double radius) { m_routeCornerRadius->set_value(radius, UIEvent::Quiet); }
void CornerTypeUI::SetRatio(double ratio) { m_routeCornerRatioToDiameter->set_value(ratio, UIEvent::Quiet); }
double CornerTypeUI::GetRatio() { return m_routeCornerRatioToDiameter->ask_value(); }
void CornerTypeUI::SetBendMethod(int method) { m_routeCornerBendOptions->set_value(method); }
void CornerTypeUI::SetCornerType(int type) { m_routeCornerTypeOptions->set_value(type); }
double CornerTypeUI::GetRadius() { return m_routeCornerRadius->ask_value(); }
bool CornerTypeUI::GetRequireLinearSolution() { return m_routeCornerRequireLinearSolution->ask_value(); }
void CornerTypeUI::SetRequireLinearSolution(bool linear) {
    m_routeCornerRequireLinearSolution->set_value(linear);
}
void CornerTypeUI::SetAlternateSolutionSensitivity(bool sensitive) {
    m_routeCornerAlternativeSolution->set_sensitivity(sensitive);
}
// Answers the value of the toggle, not the flag that update sets when the toggle has changed.
bool CornerTypeUI::GetLinearPortionState() { return GetRequireLinearSolution(); }
int CornerTypeUI::GetCornerType() { return m_routeCornerTypeOptions->ask_value(); }
int CornerTypeUI::GetBendMethod() { return m_routeCornerBendOptions->ask_value(); }
void CornerTypeUI::SetNumberOfMiters(int count) { m_routeCornerNumberOfMiters->set_value(count); }

void CornerTypeUI::SetRadiusHandlePosition(const Math::Point3& point, const Math::Vector3& direction) {
    m_routeCornerRadius->set_handle(point, direction);
}

void CornerTypeUI::SetValidRadiusRangeText(const UString& text) {
    UI::FW::SetStringProperty(m_validRadiusRange, "Title", text);
}

void CornerTypeUI::SetValidRadiusRangeVisibility(bool visible) {
    m_validRadiusRange->set_visibility(visible);
}

Routing::CornerTypeBuilder* CornerTypeUI::GetCornerTypeBuilder() {
    return dynamic_cast<Routing::CornerTypeBuilder*>(GetBuilder());
}

void CornerTypeUI::HideRadiusHandle(bool hidden) { m_routeCornerRadius->set_handle_hidden(hidden); }

// Loads type, method and values from the stored preference first and then sets which types can be
// seen. It does not call UpdateVisibility itself, so a loaded type that the mask hides stays
// chosen until the next layout pass turns it into None.
void CornerTypeUI::ApplyCornerPreference() {
    ROUTE_corner_pref_s preference;
    RaiseIfFailed(ROUTE_ask_prefs_corner_pref(&preference), kStem, __LINE__, "Ask the corner preference");
    switch (preference.corner) {
    case kPreferenceNone:
        SetCornerType(None);
        break;
    case kPreferenceMiter:
        SetCornerType(Miter);
        break;
    case kPreferenceBend:
        SetCornerType(Bend);
        // Ratio and radius are both loaded, whichever the preference uses, so the field that is
        // hidden now already holds its preferred value if the user switches the method.
        SetRatio(preference.ratio);
        SetRadius(preference.radius);
        SetBendMethod(preference.byRatio ? RatioToDiameter : Radius);
        break;
    // The preference keeps a bend by table as a corner code of its own, while the block shows it
    // as Bend with the table method. The radius and ratio fields are left as they were.
    case kPreferenceTableBend:
        SetCornerType(Bend);
        SetBendMethod(BendRadiusTable);
        break;
    default:
        break;
    }
    int mask = kDefaultCornerMask;
    RaiseIfFailed(ROUTE_ask_app_view_corners(ROUTE_ask_current_app_view(), &mask), kStem, __LINE__,
                  "Ask the application view's corners");
    for (const MaskBit& bit : kMaskBits) {
        for (int type : bit.types)
            SetCornerTypeVisibility(type, (mask & bit.bit) != 0);
    }
    // This has to follow the mask loop, which would show the types again. With a mask of 11, Bend,
    // Cope, S-Bend and S-Elbow are shown by the loop, and outside this base application Bend and
    // S-Bend remain beside None.
    if (APP_ask_base_application() != kRoutingBaseApplication) {
        SetCornerTypeVisibility(Cope, false);
        SetCornerTypeVisibility(UElbow, false);
        SetCornerTypeVisibility(SElbow, false);
    }
}

// Only the field of the chosen method is filled, so a value the user gave for the other method
// survives. With the table method, or with a type other than Bend, nothing is loaded.
void CornerTypeUI::ApplyPreferredValue() {
    if (GetCornerType() != Bend)
        return;
    ROUTE_corner_pref_s preference;
    RaiseIfFailed(ROUTE_ask_prefs_corner_pref(&preference), kStem, __LINE__, "Ask the corner preference");
    if (GetBendMethod() == Radius)
        SetRadius(preference.radius);
    else if (GetBendMethod() == RatioToDiameter)
        SetRatio(preference.ratio);
}

// --- Elbow part ---------------------------------------------------------------------------------

bool CornerTypeUI::HasStoredElbowCharx() { return !storedElbowCharx.empty(); }

// The angle may be stored as an integer, a real or text, so it is turned into a double first:
// integer 90, real 90.0 and the text "90" pass, while 45 does not. Text without a leading number
// is read by atof as 0 and fails. Without an angle entry the answer is false as well, and
// LoadElbowFromStoredCharx then loads nothing.
bool CornerTypeUI::HasElbowAngle90() {
    int index = 0;
    if (ROUTE_find_title_in_charx(static_cast<int>(storedElbowCharx.size()), storedElbowCharx.data(),
                                  kElbowAngle, &index) != 0)
        return false;
    const Routing::CharacteristicList::Entry& angle = storedElbowCharx[static_cast<std::size_t>(index)];
    const double value =
        angle.type == Routing::CharacteristicList::IntegerEntry
            ? static_cast<double>(angle.integer)
            : (angle.type == Routing::CharacteristicList::RealEntry ? angle.real
                                                                    : std::atof(angle.text.c_str()));
    return std::fabs(value - 90.0) <= kElbowAngleTolerance;
}

void CornerTypeUI::SpecifyElbow() {
    UString startNode;
    GetReuseStartNodeName(kPartItemKind, startNode);
    Routing::CharxMap part;
    Routing::CharxMap attributes;
    // The elbow shown so far stays until the user chooses another.
    if (!RunSpecifyItem(startNode, part, attributes))
        return;
    PreferenceList partList;
    PreferenceList attributeList;
    WriteCharacteristicList(part, partList.Get());
    WriteCharacteristicList(attributes, attributeList.Get());
    // Entries and map are both read back from the filled list, not taken from the user's choice,
    // so that they agree with each other and with what the builder is given. They are kept at
    // namespace scope because the two lists are released when this method returns.
    storedElbowCharx = partList.Get()->Entries();
    storedElbowMap = Routing::ReadCharacteristicList(partList.Get());
    appliedCharx = Routing::ReadCharacteristicList(attributeList.Get());
    LoadElbowFromStoredCharx();
    HandElbowCharacteristicsToBuilder(partList.Get(), attributeList.Get());
}

void CornerTypeUI::LoadElbowFromStoredCharx() {
    if (!HasStoredElbowCharx() || !HasElbowAngle90())
        return;
    try {
        // Clearing the part first has two effects: a failed load does not leave the earlier elbow
        // under the new label, and the ApplyElbowPart call inside SetElbowLabel returns at once
        // instead of handing the earlier part to the builder.
        elbowPart = NULL_TAG;
        UString partName;
        UString memberName;
        ROUTE_FindPartNameInCharx(&storedElbowMap, &partName);
        ROUTE_FindMemberNameInCharx(&storedElbowMap, &memberName);
        SetElbowLabel(memberName);
        const int status = ROUTE_find_or_load_part(partName.utf8_str(), &elbowPart);
        if (status != 0)
            ERROR_raise(kStem, kLoadElbowLine, status, "%s", HostErrorText(status).utf8_str());
        // The label was set while no part was loaded: whoever loads the elbow hands it to the
        // builder afterwards (ApplyElbowPart), once.
    } catch (const std::exception& raised) {
        // The failure is reported and goes no further, so the caller still hands the
        // characteristics to the builder.
        Error::Exception failure = Error::Severe::Convert(raised);
        failure.SetFileLine(kStem, kLoadElbowLine);
        TSERR_report_exception(failure);
    }
}

void CornerTypeUI::SetElbowLabel(const UString& name) {
    // An empty member name keeps the label shown so far and also skips the hand-over below.
    if (name.str().empty())
        return;
    char label[512];
    // A label longer than the buffer is cut to 511 bytes and its terminating null.
    std::snprintf(label, sizeof label, nat110("Elbow: %s"), name.utf8_str());
    UI::FW::SetStringProperty(m_routeCornerElbowLabel, "Title", label);
    ApplyElbowPart();
}

void CornerTypeUI::ApplyElbowPart() {
    if (elbowPart == NULL_TAG)
        return;
    // The address of the shared variable is handed over, not its value. It therefore has to stay
    // at namespace scope: a local variable would be gone while the builder still held its address.
    if (Routing::CornerTypeBuilder* builder = GetCornerTypeBuilder())
        builder->SetRouteCornerTagOfPartForElbow(&elbowPart);
    SetRouteCornerTagOfPartForElbow(&elbowPart);
}

// --- Bend radius tables -------------------------------------------------------------------------

EASYTL_app* CornerTypeUI::TableApp() const {
    return EASYTL_appFactory::Ask(m_routeCornerBendRadiusTable->ask_tree_list());
}

void CornerTypeUI::AddBendTableName(const UString& name) {
    // An empty name is neither shown nor remembered.
    if (!name.str().empty())
        AddBendTableRow(name);
}

// Rows count from 1, so with three rows present a new name becomes row 4. The name is remembered
// before the table is looked for, so it is kept for a later reload even when there is no table
// application yet. A name already listed rewrites its own row, which keeps each table to a single
// line.
void CornerTypeUI::AddBendTableRow(const UString& name) {
    Remember(name);
    EASYTL_app* app = TableApp();
    if (!app)
        return;
    for (int row : app->Rows()) {
        const std::vector<UString> texts = app->RowTexts(row);
        if (!texts.empty() && texts.front() == name) {
            app->SetRow(row, {name});
            return;
        }
    }
    app->SetRow(static_cast<int>(app->Rows().size()) + 1, {name});
}

void CornerTypeUI::ReloadBendTableNames() {
    // Adding a row may remember its name: walk what was remembered before.
    const std::vector<UString> names = rememberedTableNames;
    for (const UString& name : names)
        AddBendTableRow(name);
}

void CornerTypeUI::ImportBendRadiusTable() {
    const Routing::ApplicationView* view = ROUTE_ask_current_app_view();
    ROUTE_table_list_s* list = view ? ROUTE_ask_app_view_bend_table_list(view) : nullptr;
    // The new list is attached before the file is chosen, so the view keeps it, still empty, when
    // the user cancels.
    if (!list) {
        list = ROUTE_table_init();
        ROUTE_set_app_view_bend_table_list(view, list);
    }
    char path[MAX_FSPEC_BUFSIZE] = "";
    if (MT_create_filebox("Select bend radius table to import", "Import Bend Radius Table", "*.txt", nullptr,
                          path) != MT_FILEBOX_OK)
        return;
    int errorCount = 0;
    ROUTE_table_error_s* errors = nullptr;
    char* name = nullptr;
    const int status = ROUTE_read_file_to_table(list, path, &errorCount, &errors, &name);
    // Errors and name get their owners before the status is checked, because RaiseIfFailed may
    // leave the method here and both still have to be freed.
    const std::unique_ptr<ROUTE_table_error_s, HostFree> heldErrors(errors);
    const HostText tableName(name);
    RaiseIfFailed(status, kStem, __LINE__, "Read the bend radius table file");
    // Errors inside the file do not end the import. They are listed in the log, the user is told,
    // and the rows are still refreshed below if the host answered a table name.
    if (errorCount > 0) {
        const HostText listing(ROUTE_list_bend_table_errors(errorCount, errors));
        ERROR_lprintf("%s%s\n%s", kImportErrorsLead, path, listing ? listing.get() : "");
        LogRouteDiagnosticType2(kImportProblem);
    }
    // The names of the whole list are walked, not just the imported one; AddBendTableRow leaves a
    // single row for those already shown.
    if (tableName)
        ForEachTableName(list, kImportLine, [this](const UString& table) { AddBendTableRow(table); });
}

void CornerTypeUI::ListBendTableContents() {
    EASYTL_app* app = TableApp();
    const std::vector<int> selected = app ? app->SelectedRows() : std::vector<int>{};
    if (selected.empty()) {
        LogRouteDiagnosticType2(kNoTableChosen);
        return;
    }
    const int row = selected.front();
    // With three rows, 1 to 3 are accepted, and 0 or 4 ends the listing without a message. If
    // several rows are selected, just the first is listed.
    if (row < 1 || row > static_cast<int>(app->Rows().size()))
        return;
    const std::vector<UString> texts = app->RowTexts(row);
    const ROUTE_table_list_s* list = ROUTE_ask_app_view_bend_table_list(ROUTE_ask_current_app_view());
    char* made = nullptr;
    const int status = ROUTE_add_info_header(kTableContents, &made);
    // The header is owned before the status is checked, so it is freed if the next line raises.
    const HostText header(made);
    RaiseIfFailed(status, kStem, __LINE__, "Make the listing header");
    const HostText table(ROUTE_list_bend_table(list, texts.empty() ? "" : texts.front().utf8_str()));
    LISTUI_scroll_up();
    listUIaddLine(header.get());
    if (table)
        listUIaddLine(table.get());
}

void CornerTypeUI::OnBendTableRowSelected(int row, int event, void* block) {
    // Other events and row 0 name no table to choose, since the table's rows start at 1.
    if ((event != EASYTL_ROW_SELECTED && event != EASYTL_ROW_ACTIVATED) || row == 0)
        return;
    // The table was created with this block's own pointer as its callback data, so the cast goes
    // back to the type it came from. A different object handed over there would break it.
    auto* self = static_cast<CornerTypeUI*>(block);
    EASYTL_app* app = self->TableApp();
    // AddBendTableRow writes one text per row, the table name, so the first text is what the
    // builder is asked to choose.
    const std::vector<UString> texts = app ? app->RowTexts(row) : std::vector<UString>{};
    if (texts.empty())
        return;
    // A table the host refuses is told; the table chosen before stays.
    if (const int status = CornerTypeJournal()->ChooseBendRadiusTable(self->GetCornerTypeBuilder(),
                                                                      texts.front().utf8_str()))
        UIFW_ask_uifw()->Error(HostErrorText(status), true);
}

} // namespace Velt::RoutingUI
