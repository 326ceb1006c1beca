// The quick path builder and its journalled interface "Routing.QuickPathBuilder": a path laid
// through goal points, the route between them left to a small path finder.
//
// Goal points. The point list block built from the builder is bound to its value "pointList"
// (UI::FW::IBoundValues); the builder reads its goal points from that list whenever it needs
// them: the framework object of each row (the point the row's block stands for), in list order,
// rows without a live point left out. The goal points are thus always those the list shows, and
// the builder keeps no copy that could go out of step. A goal point may be given an extension
// (SetGoalPointExtension, by its point): a unit direction with a back and a forward length.
//
// The finder lays an orthogonal path: at each goal point the path passes straight along the
// point's extension, from its back length behind the point (not at the first goal point) to its
// forward length ahead of it (not at the last); between the end of one goal point's legs and the
// start of the next one's it runs along the coordinate axes, one straight piece per axis that
// differs. The order of the axes is the one with the fewest bends, ties broken by an order that
// the random seed picks. Every straight piece is at least the minimum straight length long, and
// the whole path bends at most the maximum number of bends (a negative maximum: no limit).
//
// What it cannot do goes to its error list: UnreachableGoalCode for a goal point at the place of
// the one before or with an extension leg shorter than the minimum straight length (object: the
// point), UnjoinableGoalsCode for two goal points it cannot join within the constraints (object:
// the first of the pair), TooFewGoalsCode with fewer than two goal points (object: the builder).
// Commit lays what it can (control points, line segments through the model edits of
// RoutingState.hpp, the stock of its stock builder, default corners at bends when the settings
// ask for them) and answers 0; the error list tells what it left out.
#pragma once

#include "geom/Math.hpp"
#include "journal/Builder.hpp"
#include "journal/ErrorList.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/Widget.hpp"

#include <map>
#include <string>
#include <vector>

namespace Velt::Routing {

class PathStockBuilder;
class LinearPathSettings;

class QuickPathBuilder : public JAX_BUILDER, public UI::FW::IBoundValues, public UI::FW::ISubBuilders {
public:
    static constexpr const char* kFullName = "Velt::Routing::QuickPathBuilder";
    static constexpr int UnreachableGoalCode = 1525206;
    static constexpr int UnjoinableGoalsCode = 1525207;
    static constexpr int TooFewGoalsCode = 1525101;
    static constexpr int NoGoalsCode = 1525102;
    static constexpr int DefaultMaximumBends = 10;

    struct GoalPoints {
        std::vector<Math::Point3> positions;
        std::vector<tag_t> tags;
    };
    struct Extension {
        Math::Vector3 direction; // unit
        double back = 0.0;
        double forward = 0.0;
    };
    // One straight run of the path: its corners from one goal point on, in path order.
    using Polyline = std::vector<Math::Point3>;

    // A builder of the part with its own stock builder and linear-path settings.
    explicit QuickPathBuilder(tag_t part);
    ~QuickPathBuilder() override;
    const char* BuilderClassName() const override { return "QuickPathBuilder"; }
    tag_t Part() const { return m_part; }

    GoalPoints GetGoalPoints() const;
    // The extension given for the point; null when none was.
    const Extension* GetExtension(tag_t point) const;
    long GetRandomSeed() const { return m_seed; }
    double GetMinimumStraightLength() const { return m_minimumStraightLength; }
    int GetMaximumNumberOfBends() const { return m_maximumBends; }
    // The clearance kept around the path's stock, as an expression text of the part.
    const char* GetClearance() const { return m_clearance.c_str(); }
    PathStockBuilder* GetStockSettings() const;
    LinearPathSettings* GetPathSettings() const;
    // The errors of the last commit.
    const ErrorList& GetErrors() const { return m_errors; }
    // The runs the finder lays for the goal points as they now stand; errors go to errors (may be
    // null).
    std::vector<Polyline> FindPath(ErrorList* errors) const;

    // NoGoalsCode while the list holds no goal point: there is nothing to lay.
    int Validate() const override;
    // Draws the path the finder lays now over the model (one display label, replaced at each
    // call and removed with the builder).
    void PreviewBody();

    // "pointList" (binds the list; answers the number of goal points), "minimumStraightLength"
    // and "clearance" (lengths), "maximumNumberOfBends" (integer).
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;
    // "m_stockSettings": the stock builder; "m_pathSettings": the linear-path settings; any other
    // child the builder itself.
    JAX_BUILDER* AskSubBuilder(const char* attribute) override;

protected:
    int DoCommit(tag_t* result) override;

private:
    friend class QuickPathBuilderInterface;
    tag_t m_part;
    tag_t m_stockBuilder;
    tag_t m_settings;
    long m_seed = 0;
    double m_minimumStraightLength = 0.0;
    std::string m_clearance = "0";
    int m_maximumBends = DefaultMaximumBends;
    std::map<tag_t, Extension> m_extensions;
    ErrorList m_errors;
    int m_previewLabel = 0;
};

class QuickPathBuilderInterface : public JAM::JournalledInterface {
public:
    QuickPathBuilderInterface() : JAM::JournalledInterface("Routing.QuickPathBuilder") {}
    // Each takes the builder first; a null builder answers 1 and changes nothing.
    int SetRandomSeed(QuickPathBuilder* builder, long seed);
    // The point's extension; a zero direction, or both lengths 0, takes it away. A null point or
    // a negative length answers 1 and changes nothing.
    int SetGoalPointExtension(QuickPathBuilder* builder, tag_t point, const Math::Vector3& direction,
                              double back, double forward);
    // The builder's error list (it stays the builder's); a null output answers 1.
    int GetErrorList(QuickPathBuilder* builder, ErrorList** list);
    int GetStockBuilder(QuickPathBuilder* builder, tag_t* stockBuilder);
};

QuickPathBuilder* MakeQuickPathBuilder(tag_t part);

} // namespace Velt::Routing
