// The host's duct-size calculation plug-in: the geometry of rectangular, circular and flat-oval
// ducts, flow = area x velocity, and the friction loss and velocity head of air in the duct.
#include "routing/DuctSizeCalculatorBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace Velt::host {

namespace {

using Routing::DuctSizeRecord;
using Routing::DuctSizeValue;

constexpr double kPi = 3.14159265358979323846;
// What a flat oval's area lacks against the rectangle around it, per square of its height.
constexpr double kOvalCornerLoss = 1.0 - kPi / 4.0;
constexpr double kRelativeTolerance = 1e-6;

// Air in galvanised steel duct at room conditions.
constexpr double kAirDensity = 1.2;               // kg/m^3
constexpr double kAirKinematicViscosity = 1.5e-5; // m^2/s
constexpr double kDuctRoughness = 0.00009;        // m
constexpr double kGravity = 9.80665;              // m/s^2
constexpr double kPascalPerInchWater = 249.089;
constexpr double kMetresPerFoot = 0.3048;
constexpr int kInchPart = 1;

// The quantities of the duct's cross section the fields show.
enum Quantity { Height, Width, AspectRatio, EquivalentDiameter, Area, Diameter };

double Perimeter(int shape, double h, double w) {
    return shape == Routing::DuctFlatOval ? kPi * h + 2.0 * (w - h) : 2.0 * (h + w);
}
double SectionArea(int shape, double h, double w) {
    return shape == Routing::DuctFlatOval ? h * w - kOvalCornerLoss * h * h : h * w;
}
// The diameter of the round duct of the same friction loss at the same flow.
double EquivalentOf(int shape, double h, double w) {
    if (shape == Routing::DuctFlatOval)
        return 1.55 * std::pow(SectionArea(shape, h, w), 0.625) / std::pow(Perimeter(shape, h, w), 0.25);
    return 1.30 * std::pow(h * w, 0.625) / std::pow(h + w, 0.25);
}

double QuantityOf(int shape, Quantity q, double h, double w) {
    switch (q) {
    case Height:
        return h;
    case Width:
        return w;
    case AspectRatio:
        return w / h;
    case EquivalentDiameter:
        return EquivalentOf(shape, h, w);
    case Area:
        return SectionArea(shape, h, w);
    default:
        return 0.0;
    }
}

bool Positive(double value) { return std::isfinite(value) && value > 0.0; }

// The root of an increasing or decreasing function between lo and hi, searched on a logarithmic
// scale; none when it keeps its sign there.
std::optional<double> Root(const std::function<double(double)>& f, double lo, double hi) {
    double a = lo, fa = f(lo);
    constexpr int kSteps = 240;
    const double ratio = std::pow(hi / lo, 1.0 / kSteps);
    for (int i = 1; i <= kSteps; ++i) {
        const double b = lo * std::pow(ratio, i);
        const double fb = f(b);
        if (std::isfinite(fa) && std::isfinite(fb) && (fa == 0.0 || (fa < 0.0) != (fb < 0.0))) {
            double x = a, y = b, fx = fa;
            for (int k = 0; k < 200 && y - x > 1e-15 * y; ++k) {
                const double m = std::sqrt(x * y);
                const double fm = f(m);
                if ((fm < 0.0) == (fx < 0.0)) {
                    x = m;
                    fx = fm;
                } else {
                    y = m;
                }
            }
            return std::sqrt(x * y);
        }
        a = b;
        fa = fb;
    }
    return std::nullopt;
}

struct Known {
    Quantity quantity;
    double value;
};

// Height and width of the section that has both known quantities; none when no section has.
std::optional<std::pair<double, double>> SolveSection(int shape, const Known& first, const Known& second) {
    const double scale = std::max({first.value, second.value, 1.0});
    const double lo = 1e-9 * scale, hi = 1e9 * scale;
    // Every quantity grows with the width at a given height; a flat oval is never narrower than high.
    auto widthFor = [&](double h, const Known& k) -> std::optional<double> {
        if (k.quantity == Width)
            return (shape == Routing::DuctFlatOval && k.value < h) ? std::nullopt : std::optional(k.value);
        const double from = shape == Routing::DuctFlatOval ? h : lo;
        if (from >= hi)
            return std::nullopt;
        return Root([&](double w) { return QuantityOf(shape, k.quantity, h, w) - k.value; }, from, hi);
    };
    const Known* byHeight = first.quantity == Height ? &first : second.quantity == Height ? &second : nullptr;
    if (byHeight) {
        const Known& other = byHeight == &first ? second : first;
        const double h = byHeight->value;
        if (const auto w = widthFor(h, other))
            return std::pair{h, *w};
        return std::nullopt;
    }
    // The width first when it is known: the other quantity then fixes the height.
    const Known& widthSide = second.quantity == Width ? second : first;
    const Known& heightSide = &widthSide == &first ? second : first;
    std::optional<double> h = Root(
        [&](double height) {
            const auto w = widthFor(height, widthSide);
            return w ? QuantityOf(shape, heightSide.quantity, height, *w) - heightSide.value : NAN;
        },
        lo, hi);
    if (!h)
        return std::nullopt;
    if (const auto w = widthFor(*h, widthSide))
        return std::pair{*h, *w};
    return std::nullopt;
}

bool Agrees(double a, double b) {
    return std::fabs(a - b) <= kRelativeTolerance * std::max(std::fabs(b), 1e-12);
}

DuctSizeValue& Field(DuctSizeRecord& r, Quantity q) {
    switch (q) {
    case Height:
        return r.height;
    case Width:
        return r.width;
    case AspectRatio:
        return r.aspectRatio;
    case EquivalentDiameter:
        return r.equivalentDiameter;
    case Area:
        return r.area;
    default:
        return r.diameter;
    }
}

std::optional<Quantity> QuantityOfInput(int input) {
    switch (input) {
    case Routing::DuctInputHeight:
        return Height;
    case Routing::DuctInputWidth:
        return Width;
    case Routing::DuctInputAspectRatio:
        return AspectRatio;
    case Routing::DuctInputEquivalentDiameter:
        return EquivalentDiameter;
    case Routing::DuctInputDiameter:
        return Diameter;
    case Routing::DuctInputArea:
        return Area;
    default:
        return std::nullopt;
    }
}

void FlowResults(double velocity, double diameter, int partUnits, DuctSizeRecord& r) {
    const double metresPerUnit = partUnits == kInchPart ? 0.0254 : 0.001;
    const double v = velocity * metresPerUnit;
    const double d = diameter * metresPerUnit;
    if (!Positive(v) || !Positive(d)) {
        r.frictionLoss = 0.0;
        r.velocityHead = 0.0;
        return;
    }
    const double reynolds = v * d / kAirKinematicViscosity;
    const double estimate = 0.11 * std::pow(kDuctRoughness / d + 68.0 / reynolds, 0.25);
    const double friction = estimate >= 0.018 ? estimate : 0.85 * estimate + 0.0028;
    const double pascalPerMetre = friction / d * kAirDensity * v * v / 2.0;
    const double head = v * v / (2.0 * kGravity);
    if (partUnits == kInchPart) {
        r.frictionLoss = pascalPerMetre * kMetresPerFoot / kPascalPerInchWater;
        r.velocityHead = head / kMetresPerFoot;
    } else {
        r.frictionLoss = pascalPerMetre / kPascalPerInchWater;
        r.velocityHead = head;
    }
}

} // namespace

void CalculateDuctFlowResults(int partUnits, DuctSizeRecord* record) {
    if (record)
        FlowResults(record->velocity.value, record->equivalentDiameter.value, partUnits, *record);
}

int CalculateDuctSize(int shape, int changedInput, int partUnits, DuctSizeRecord* record) {
    using namespace Routing;
    if (!record || shape < DuctRectangular || shape > DuctFlatOval)
        return DuctNoValidValues;
    DuctSizeRecord r = *record;
    const bool circular = shape == DuctCircular;
    const std::vector<Quantity> sectionQuantities =
        circular ? std::vector<Quantity>{Diameter, Area}
                 : std::vector<Quantity>{Height, Width, AspectRatio, EquivalentDiameter, Area};
    auto inSection = [&](Quantity q) {
        return std::find(sectionQuantities.begin(), sectionQuantities.end(), q) != sectionQuantities.end();
    };

    // What must stay: the locked values, then the one the user changed.
    std::vector<Known> section;
    for (Quantity q : sectionQuantities)
        if (Field(r, q).locked)
            section.push_back({q, Field(r, q).value});
    const std::optional<Quantity> changed = QuantityOfInput(changedInput);
    if (changed && inSection(*changed) && !Field(r, *changed).locked)
        section.push_back({*changed, Field(r, *changed).value});
    const bool velocityHeld = r.velocity.locked || changedInput == DuctInputVelocity;
    const bool flowHeld = r.volumeFlowRate.locked || changedInput == DuctInputVolumeFlowRate;
    for (const Known& k : section)
        if (!Positive(k.value))
            return DuctNoValidValues;
    if ((velocityHeld && !Positive(r.velocity.value)) || (flowHeld && !Positive(r.volumeFlowRate.value)))
        return DuctNoValidValues;

    const bool areaHeld =
        std::any_of(section.begin(), section.end(), [](const Known& k) { return k.quantity == Area; });
    if (velocityHeld && flowHeld && !areaHeld)
        section.push_back({Area, r.volumeFlowRate.value / r.velocity.value});

    // What is still free keeps its current value where it has one: after a change of shape the
    // area first, otherwise the height (the diameter), so that a changed width widens the duct.
    const std::size_t freedom = circular ? 1 : 2;
    std::vector<Quantity> keep = sectionQuantities;
    if (changedInput == DuctInputShape)
        keep = circular ? std::vector<Quantity>{Area, Diameter}
                        : std::vector<Quantity>{Area, Height, Width, AspectRatio, EquivalentDiameter};
    for (Quantity q : keep) {
        if (section.size() >= freedom)
            break;
        const bool known =
            std::any_of(section.begin(), section.end(), [&](const Known& k) { return k.quantity == q; });
        if (!known && Positive(Field(r, q).value))
            section.push_back({q, Field(r, q).value});
    }
    if (section.size() < freedom)
        return DuctNoValidValues;

    double h = 0, w = 0, d = 0, area = 0, equivalent = 0;
    if (circular) {
        d = section[0].quantity == Diameter ? section[0].value : std::sqrt(4.0 * section[0].value / kPi);
        area = kPi * d * d / 4.0;
        equivalent = d;
        for (std::size_t i = 1; i < section.size(); ++i)
            if (!Agrees(section[i].quantity == Diameter ? d : area, section[i].value))
                return DuctNoValidValues;
    } else {
        const auto solved = SolveSection(shape, section[0], section[1]);
        if (!solved)
            return DuctNoValidValues;
        std::tie(h, w) = *solved;
        for (std::size_t i = 2; i < section.size(); ++i)
            if (!Agrees(QuantityOf(shape, section[i].quantity, h, w), section[i].value))
                return DuctNoValidValues;
        area = SectionArea(shape, h, w);
        equivalent = EquivalentOf(shape, h, w);
    }

    double velocity = r.velocity.value, flow = r.volumeFlowRate.value;
    if (velocityHeld && flowHeld) {
        if (!Agrees(area * velocity, flow))
            return DuctNoValidValues;
    } else if (velocityHeld) {
        flow = area * velocity;
    } else if (flowHeld || Positive(flow)) {
        // The flow the duct must carry stays; the velocity follows the section.
        velocity = Positive(flow) ? flow / area : 0.0;
    } else {
        flow = Positive(velocity) ? area * velocity : 0.0;
    }
    if (!std::isfinite(area) || !std::isfinite(velocity) || !std::isfinite(flow))
        return DuctNoValidValues;

    if (circular) {
        r.diameter.value = d;
        r.equivalentDiameter.value = d;
    } else {
        r.height.value = h;
        r.width.value = w;
        r.aspectRatio.value = w / h;
        r.equivalentDiameter.value = equivalent;
    }
    r.area.value = area;
    r.velocity.value = velocity;
    r.volumeFlowRate.value = flow;
    FlowResults(velocity, equivalent, partUnits, r);
    // A locked value is handed back exactly as it came, not as the solution rounds it.
    for (DuctSizeValue DuctSizeRecord::*field :
         {&DuctSizeRecord::height, &DuctSizeRecord::width, &DuctSizeRecord::diameter, &DuctSizeRecord::area,
          &DuctSizeRecord::equivalentDiameter, &DuctSizeRecord::aspectRatio, &DuctSizeRecord::volumeFlowRate,
          &DuctSizeRecord::velocity})
        if ((record->*field).locked)
            r.*field = record->*field;
    *record = r;
    return DuctCalculated;
}

} // namespace Velt::host
