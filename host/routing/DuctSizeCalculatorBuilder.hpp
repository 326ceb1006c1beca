// The duct-size-calculator builder: the flow and duct parameters of picked duct segments (or space
// reservations). The builder hands each piece of work to a plug-in of the host (the segments' flow
// attributes, the calculation, stock creation on the segments, the display of the flow parameters
// on them); a plug-in the host does not have is reported through the operation's plug-in-missing
// flag or result code and does nothing. Every plug-in run is journalled under
// "Routing.DuctSizeCalculatorPlugins" with its operation's name.
//
// The dialog's child blocks are built from it (UI::FW::ISubBuilders): "m_routeObjectCollector"
// from its segment collector, every other block from the builder itself, whose values they show
// (UI::FW::IBoundValues): "ductShape" (0 rectangular, 1 circular, 2 flat oval),
// "isCreateSpaceReservationEnabled" (create stock on the segments at commit),
// "isDisplayFlowParamsEnabled", and the eight value fields ("ductHeightExp", "ductWidthExp",
// "ductAspectRatioExp", "ductDiameterExp", "ductEqvalentDiameterExp", "ductAreaExp",
// "volumeFlowRateExp", "velocityExp"), which hand the builder every value they take, typed or
// shown from a record.
//
// What a commit writes is what those fields last showed, never a record the dialog did not show:
// a pick shows the segments' values again after the calculation its change of shape ran, so the
// last record calculated is not what the user sees then.
//
// Values are in the units of the part: lengths in the part's length unit (millimetres in a metric
// part, inches in an inch part), areas in its square, velocity in length units per second and the
// volume flow rate in cubic length units per second; the friction loss is in inches of water
// gauge per metre (per foot in an inch part) and the velocity head in metres (feet).
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/Widget.hpp"

#include <cstddef>
#include <map>
#include <set>
#include <vector>

namespace Velt::Routing {

// One value of the record and whether the user locked it (the lock padded to 8 bytes).
struct DuctSizeValue {
    double value = 0.0;
    bool locked = false;
};

// The record the dialog and the plug-ins exchange: 144 bytes, every value 0 and unlocked when new.
struct DuctSizeRecord {
    DuctSizeValue height;
    DuctSizeValue width;
    DuctSizeValue diameter;
    DuctSizeValue area;
    DuctSizeValue equivalentDiameter;
    DuctSizeValue aspectRatio; // width to height
    DuctSizeValue volumeFlowRate;
    DuctSizeValue velocity;
    double frictionLoss = 0.0; // results
    double velocityHead = 0.0;
};
static_assert(sizeof(DuctSizeValue) == 16);
static_assert(sizeof(DuctSizeRecord) == 144);
static_assert(offsetof(DuctSizeRecord, area) == 48 && offsetof(DuctSizeRecord, velocity) == 112 &&
              offsetof(DuctSizeRecord, frictionLoss) == 128 && offsetof(DuctSizeRecord, velocityHead) == 136);

enum DuctShape { DuctRectangular = 0, DuctCircular = 1, DuctFlatOval = 2 };

// The input the user changed, handed to the calculation with the record.
enum DuctSizeInput {
    DuctInputHeight = 0,
    DuctInputWidth = 1,
    DuctInputAspectRatio = 2,
    DuctInputEquivalentDiameter = 3,
    DuctInputDiameter = 4,
    DuctInputArea = 5,
    DuctInputVelocity = 6,
    DuctInputVolumeFlowRate = 7,
    DuctInputShape = 8,
    DuctInputNone = 9,
};

// The segment-attribute status: the picked objects' flow attributes are equal, differ, or the
// status the caller preset stays (nothing picked).
enum DuctSegmentStatus { DuctAttributesEqual = 0, DuctAttributesDiffer = 1, DuctAttributesPreset = 2 };
// The calculation's result code.
enum DuctCalculationResult { DuctCalculated = 0, DuctCalculationMissing = 1, DuctNoValidValues = 2 };

// The host's plug-ins behind the builder.
enum class DuctSizePlugin { SegmentAttributes, Calculation, CreateStock, DisplayFlowParameters };

// A commit refused: a value the fields show is no size or flow of a duct.
inline constexpr int DuctInvalidValuesCode = 1525170;

// The flow attributes an object keeps once a duct-size builder was committed on it.
struct DuctFlowAttributes {
    int shape = DuctRectangular;
    DuctSizeRecord values; // no locks are kept
};

class DuctSizeCalculatorBuilder : public JAX_BUILDER,
                                  public UI::FW::ISubBuilders,
                                  public UI::FW::IBoundValues {
public:
    // A builder of the part working on the objects given (segments and space reservations).
    DuctSizeCalculatorBuilder(tag_t part, std::vector<tag_t> objects);
    ~DuctSizeCalculatorBuilder() override;
    const char* BuilderClassName() const override { return "DuctSizeCalculatorBuilder"; }

    tag_t Part() const { return m_part; }
    RouteObjectCollectorBuilder* GetSegmentCollector() const;

    // The flow attributes of the picked objects: those of the first one into the record (locks
    // cleared), its shape, and whether the others' differ. An object without flow attributes
    // gives its stock's shape and size, or nothing. With nothing picked the record, shape and
    // status stay as given.
    void GetSegmentAttributes(DuctSizeRecord* record, int* shape, int* status, bool* pluginMissing);
    // Completes the record for the shape from the changed input and the locked values; the
    // locked values stay. DuctNoValidValues leaves the record as it was given.
    void Calculate(int shape, int changedInput, DuctSizeRecord* record, int* result);
    // Prepares the stock the commit lays on the picked segments, of the shape then current.
    void CreateStockOnSegments(bool* pluginMissing);
    // Shows the flow parameters at the middle of each picked object while the display setting
    // is on (temporary display, gone with the builder); takes them away while it is off.
    void DisplayFlowParametersOnSegments(bool* pluginMissing);

    int GetShape() const { return m_shape; }
    bool GetCreateStockOnSegments() const { return m_createStock; }
    bool GetDisplayFlowParameters() const { return m_displayFlow; }
    // The values a commit writes: the flow rate, the velocity and the sizes of the builder's shape
    // as their fields last showed them; the sizes the shape has not are 0, a round duct's
    // equivalent diameter is its diameter, and the friction loss and velocity head follow from
    // the velocity and the equivalent diameter. No value is locked.
    DuctSizeRecord GetValues() const;

    // 0 while at least one object is picked, every picked object still exists and every value
    // GetValues gives is a finite number not below 0 (DuctInvalidValuesCode otherwise: the
    // fields show what the user typed when no duct has it).
    int Validate() const override;

    JAX_BUILDER* AskSubBuilder(const char* attribute) override;
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

protected:
    // Writes GetValues with the shape as the flow attributes of every picked object (recorded
    // for undo); with the create-stock setting on and the stock prepared, lays a stock of the
    // duct's cross section on every picked segment that carries none. Fails, changing nothing,
    // with Validate's code.
    int DoCommit(tag_t* result) override;

private:
    void EraseDisplay();
    tag_t m_part;
    tag_t m_collector = NULL_TAG;
    int m_shape = DuctRectangular;
    bool m_createStock = false;
    bool m_displayFlow = false;
    // The shape the create-stock plug-in prepared stock for; -1 none.
    int m_preparedStockShape = -1;
    int m_displayLabel = 0;
    DuctSizeRecord m_shown; // the value fields' values as they last took them
};

} // namespace Velt::Routing

namespace Velt::host {

struct DuctSizeState {
    std::set<Routing::DuctSizePlugin> missing;          // plug-ins the host does not have
    std::map<tag_t, Routing::DuctFlowAttributes> flows; // object -> its flow attributes
};
DuctSizeState& ductSizes();

// The calculation plug-in itself, for the builder and the host's tests: the units of the part
// (PART_ask_units) decide the results' units.
int CalculateDuctSize(int shape, int changedInput, int partUnits, Routing::DuctSizeRecord* record);
// The friction loss and velocity head of the record's velocity in a round duct of its equivalent
// diameter, as the calculation gives them; the other values stay.
void CalculateDuctFlowResults(int partUnits, Routing::DuctSizeRecord* record);

} // namespace Velt::host
