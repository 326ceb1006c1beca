// The host's measure-distance dialog ("Velt::DlogUI::UICompMeasureDistance"): the user picks what
// to measure for one of its measure types (a distance between two objects, projected or on the
// screen, a length, a radius, a distance along curves, between sets of components), and the
// dialog shows the result in the graphics window through its measurement record (ui/
// MeasurementDisplay.hpp). A command extends it by deriving from it: it may offer other types and
// replace the selection filters, the per-type layout and the reset of the selections (the three
// operations of the dialog's own table after MapToMeasurementData).
//
// The dialog makes its measure builder ("MeasureDistanceBuilder") in init, attaches it and builds
// its blocks (the derived class's among them, with no builder of the dialog's: a block that needs
// one makes its own); its record and the record's display are the dialog's and go with it.
#pragma once

#include "journal/Builder.hpp"
#include "ui/MeasurementDisplay.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/PointBlock.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"
#include "ui/blocks/VectorBlock.hpp"

#include <vector>

namespace Velt::DlogUI {

// The measure types of the host's dialog, in the order of its type list.
namespace MeasureType {
inline constexpr int Distance = 0;
inline constexpr int ProjectedDistance = 1;
inline constexpr int ScreenDistance = 2;
inline constexpr int Length = 3;
inline constexpr int Radius = 4;
inline constexpr int PointsOnCurves = 5;
inline constexpr int BetweenSets = 7;
} // namespace MeasureType

// The dialog's own builder: the picks are the dialog's; a commit keeps nothing. Its blocks are
// built without it (AskSubBuilder answers null).
class MeasureDistanceBuilder : public JAX_BUILDER, public UI::FW::ISubBuilders {
public:
    const char* BuilderClassName() const override { return "MeasureDistanceBuilder"; }
    JAX_BUILDER* AskSubBuilder(const char*) override { return nullptr; }
};

// The measure dialogs' base: the type flag, mode flags and stored value the host opened it with
// (DLOG__measure_ask_parameters), as object-model attributes.
class UICompMeasure : public UICOMP {
public:
    UICompMeasure(int i, void* data) : UICOMP(i, data) {}
    static inline OM::AttributeId m_typeFlagAttId{};
    static inline OM::AttributeId m_modeFlagsAttId{};
    static inline OM::AttributeId m_measurementValueDataAttId{};
    static inline int s_classId = 0;
    int m_typeFlag = 0;
    int m_modeFlags = 0;
    void* m_measurementValueData = nullptr;
};

class UICompMeasureDistance : public UICompMeasure {
public:
    UICompMeasureDistance(int i, void* data) : UICompMeasure(i, data) {}
    ~UICompMeasureDistance() override;

    // Makes the record (type 0) and its display, the dialog's measure builder, and the blocks.
    void init(void* initObject) override;
    // The six-option list, the mode and second option lists, the titles of the groups.
    void set_default_configuration() override;
    // A pick of one of the dialog's selections: the record takes the picks, the result is shown.
    OM::UpdateResult update() override;
    // A measurement can be made of the picks of the current type.
    bool okay() override;
    int on_cancel() override;
    // The eight types, or those ask_num_types allows; the type list the framework shows.
    int ask_num_types() override;
    void ask_types(UICOMP_type_s* types) override;
    // Entries first to first + ask_num_types - 1 of the three arrays: this dialog, the type's
    // name and icon. Answers first + the number of types.
    virtual int ask_types(int first, OM::Object** owners, const char** names, const char** icons);
    void type_changed(int type) override;

    // --- The dialog's own table -------------------------------------------------------------
    virtual DLOG__measurement_data_t* GetMeasurementData();
    // The record with the current picks of its type taken into it (the first and second objects
    // and their counts, the length objects, the projection; for "Between Sets" a component set of
    // each set selection's components, made while the record holds none); refresh: the result is
    // computed again.
    virtual DLOG__measurement_data_t* MapToMeasurementData(bool refresh);
    virtual void SetMeasureSelectionFilter(UICOMP_selection* selection, int kind);
    virtual void UpdateTypeLayout();
    virtual void ResetSelectionsForType(bool clear);

    // --- Operations a derived dialog calls --------------------------------------------------
    // With clear, the record forgets its picks, measured objects and result; its anchor always.
    void ResetTransientData(DLOG__measurement_data_t* data, bool clear);
    // The selections the record's type needs become the dialog's required steps.
    void SetRequirementState(DLOG__measurement_data_t* data);
    // The record's display shows its annotation again (a record without a display: nothing).
    void SetAnnotationDisplay(DLOG__measurement_data_t* data);
    // Opened on a stored measurement: the record edits the stored value.
    void FillInSelectionLists();
    // Tells the info display of the result (counted in infoChecks()).
    void CheckInfoDisplay();
    // Draws the ruler of a distance (counted in rulers()).
    void DrawRuler();
    // The save toggle off where the host allows no saving.
    void DetermineSaveState();
    // The two curve points let go unless the record's type is "Points on Curves".
    void CleanUpPointsOnCurvesData();

    // --- The dialog's blocks ----------------------------------------------------------------
    UICOMP_group* FirstGroup() const { return m_firstGroup; }
    UICOMP_group* SecondGroup() const { return m_secondGroup; }
    UICOMP_selection* FirstSelection() const { return m_firstSelection; }
    UICOMP_selection* SecondSelection() const { return m_secondSelection; }
    UICOMP_selection* LengthSelection() const { return m_lengthSelection; }
    UICOMP_selection* RadialSelection() const { return m_radialSelection; }
    UICOMP_selection* FirstSetSelection() const { return m_firstSetSelection; }
    UICOMP_selection* SecondSetSelection() const { return m_secondSetSelection; }
    UICOMP_point* FirstCurvePoint() const { return m_firstCurvePoint; }
    UICOMP_point* SecondCurvePoint() const { return m_secondCurvePoint; }
    UICOMP_vector* FirstProjection() const { return m_firstProjection; }
    UICOMP_vector* SecondProjection() const { return m_secondProjection; }
    UICOMP_toggle* SaveToggle() const { return m_saveToggle; }
    UICOMP_enum* ModeBlock() const { return m_modeBlock; }
    UICOMP_enum* OptionList() const { return m_optionList; }
    UICOMP_enum* SecondOptionList() const { return m_secondOptionList; }
    UICOMP_integer* InfoBlock() const { return m_infoBlock; }
    // The six selections of the base, in the order ResetSelectionsForType empties them.
    std::vector<UICOMP_selection*> Selections() const;

    // What the test-control API reads.
    const std::vector<UICOMP*>& RequiredBlocks() const { return m_required; }
    int infoChecks() const { return m_infoChecks; }
    int rulers() const { return m_rulers; }

    static inline int s_classId = 0;
    static inline OM::AttributeId m_firstGroupAttId{}, m_secondGroupAttId{}, m_firstSelectionAttId{},
        m_secondSelectionAttId{}, m_lengthSelectionAttId{}, m_radialSelectionAttId{},
        m_firstSetSelectionAttId{}, m_secondSetSelectionAttId{}, m_firstCurvePointAttId{},
        m_secondCurvePointAttId{}, m_firstProjectionAttId{}, m_secondProjectionAttId{}, m_saveToggleAttId{},
        m_modeBlockAttId{}, m_optionListAttId{}, m_secondOptionListAttId{}, m_infoBlockAttId{};
    UICOMP_group* m_firstGroup = nullptr;
    UICOMP_group* m_secondGroup = nullptr;
    UICOMP_selection* m_firstSelection = nullptr;
    UICOMP_selection* m_secondSelection = nullptr;
    UICOMP_selection* m_lengthSelection = nullptr;
    UICOMP_selection* m_radialSelection = nullptr;
    UICOMP_selection* m_firstSetSelection = nullptr;
    UICOMP_selection* m_secondSetSelection = nullptr;
    UICOMP_point* m_firstCurvePoint = nullptr;
    UICOMP_point* m_secondCurvePoint = nullptr;
    UICOMP_vector* m_firstProjection = nullptr;
    UICOMP_vector* m_secondProjection = nullptr;
    UICOMP_toggle* m_saveToggle = nullptr;
    UICOMP_enum* m_modeBlock = nullptr;
    UICOMP_enum* m_optionList = nullptr;
    UICOMP_enum* m_secondOptionList = nullptr;
    UICOMP_integer* m_infoBlock = nullptr;

private:
    void ComputeResult(DLOG__measurement_data_t* data);
    // The operations above without their scripts, for the dialog's own use.
    DLOG__measurement_data_t* OwnMapToMeasurementData(bool refresh);
    void OwnResetTransientData(DLOG__measurement_data_t* data, bool clear);
    void OwnSetRequirementState(DLOG__measurement_data_t* data);
    void OwnSetAnnotationDisplay(DLOG__measurement_data_t* data);
    void OwnFillInSelectionLists();
    void OwnCheckInfoDisplay();
    void OwnDrawRuler();
    void OwnDetermineSaveState();
    void OwnCleanUpPointsOnCurvesData();

    DLOG__measurement_data_t* m_data = nullptr;
    std::vector<UICOMP*> m_required;
    int m_infoChecks = 0;
    int m_rulers = 0;
};

} // namespace Velt::DlogUI
