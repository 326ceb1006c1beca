// The Overstock dialog's wrapping and orientation, the tree of coverable stocks, the qualification
// check and the loading of an overstock for editing.
#include "RoutingUI_OverstockUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "part/UserObjectName.hpp"
#include "routing/Overstock.hpp"
#include "routing/OverstockBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/StockData.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace Velt::RoutingUI {

namespace {

// The module name handed to ERROR_raise and ERROR_assertion_failed, paired with one of the line
// constants below.
constexpr const char* kStem = "RoutingUI_OverstockUI";
// The wrapped kind of overstock part: wrapping applies, and a spot wrap is as long as the part
// is wide.
constexpr int kWrappedPart = 1;
// Orientation can be edited in full for this kind of part, while for the profiled kind below only
// the rotation stays available; UpdateSensitivity makes that choice.
constexpr int kPlainPart = 0;
constexpr int kProfiledPart = 3;

// Where the host's errors of the cover check are raised from.
constexpr int kNullStockLine = 263;
constexpr int kNoStockDataLine = 287;
constexpr int kNoSectionLine = 298;
constexpr int kBadSectionLine = 325;
constexpr int kEmptyStocksLine = 349;
constexpr int kEmptySegmentsLine = 390;

// The host's application types of the wrap-type options.
constexpr int kHostSpot = 0;
constexpr int kHostOverlapSpiral = 1;
constexpr int kHostStripedSpiral = 2;

Routing::PathStockBuilderInterface* PathStockJournal() {
    return JAM::GetInterface<Routing::PathStockBuilderInterface>("Routing.PathStockBuilder");
}

// The temporary overstocks a builder makes to show what it would make. They are deleted on every
// way out, a host error between their making and their deletion included: one left behind would
// be an overstock in the model that nobody asked for.
class TemporaryOverstocks {
public:
    // The call fills m_made, and its return code becomes m_status, where 0 means success. A caller
    // checks Status() before it uses Made(), because after a failure Delete() leaves the array
    // alone.
    explicit TemporaryOverstocks(Routing::OverstockBuilder* builder)
        : m_status(builder->CreateTemporaryOverstocks(&m_made.count, &m_made.items)) {}
    // Copying is ruled out because two owners of the same tags would both try to delete the same
    // overstocks.
    TemporaryOverstocks(const TemporaryOverstocks&) = delete;
    TemporaryOverstocks& operator=(const TemporaryOverstocks&) = delete;
    ~TemporaryOverstocks() {
        try {
            Delete();
        } catch (...) {
            // The error that ends the caller is the one it meets; this one cannot be reported.
        }
    }
    int Status() const { return m_status; }
    const HostTagArray& Made() const { return m_made; }
    // Callers run this themselves once they are done, so that an error from the deletion reaches
    // them; the destructor would swallow it. After an explicit call the destructor's own call does
    // nothing.
    void Delete() {
        if (m_deleted || m_status != 0)
            return;
        // Set before the deletion starts, so that if the deletion raises an error the destructor
        // does not log the same tags a second time.
        m_deleted = true;
        for (tag_t overstock : m_made)
            UPDATE_log_entity_to_delete(overstock);
        UPDATE_do_delete_no_update();
    }

private:
    // Must stay declared before m_status: members are initialised in declaration order, and the
    // initialiser of m_status writes into this array.
    HostTagArray m_made;
    int m_status;
    bool m_deleted = false;
};

// Decides by the object's real class, not by its tag: the cast gives a null pointer, hence false,
// for an object that is not an overstock.
bool IsOverstockObject(tag_t object) {
    return dynamic_cast<ROUTE_overstock*>(TAG_ask_pointer_of_tag(object));
}

} // namespace

// --- Wrapping -------------------------------------------------------------------------------

void OverstockUI::OnWrapTypeChanged() {
    // The wrap type and method are read from the builder, not from the blocks, so a caller that
    // sets m_wrapMethod has to announce it with changed() before coming here, as
    // LoadExistingOverstock does.
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    const int wrap = builder->GetWrapType();
    const int method = builder->GetApplicationMethod();
    // A spot wrap is refused for these two methods. The block goes back to the last accepted wrap
    // type, and the return comes before anything is remembered, shown or hidden, so the dialog
    // stays as it was for that type.
    if (wrap == Spot && (method == EntireSegments || method == PointToPoint)) {
        UIFW::error(this, ROUTE_ERR_SPOT_WRAP_NOT_VALID, nat110("Spot Wrap is not valid for this Method"),
                    true);
        m_wrapMethod->set_value(s_remembered.wrapType);
        changed(m_wrapMethod, UIEvent::Quiet);
        return;
    }
    s_remembered.wrapType = wrap;
    // Each wrap type has one value of its own, so exactly one of the three fields is visible: for
    // StripedSpiral that is the gap distance, and the other two are hidden.
    m_overlapPercentage->set_visibility(wrap == OverlapSpiral);
    m_numberOfWraps->set_visibility(wrap == Spot);
    m_gapDistance->set_visibility(wrap == StripedSpiral);
    const bool specified = HasOverstockSpecified();
    if (specified)
        ApplySpotPieceLength();
    // The piece length is fixed by the part's width only while the wrap type can really be chosen.
    // When the wrap block is greyed, as for a part that is not of the wrapped kind, a leftover
    // Spot value must not freeze the piece length, so control falls to the branch that enables the
    // fields again.
    if (wrap == Spot && m_wrapMethod->ask_sensitivity()) {
        m_pieceLengthLock->set_value(true);
        UpdateLockToggle(m_pieceLengthLock);
        for (UICOMP* fixed :
             std::initializer_list<UICOMP*>{m_intervalPieceLength, m_pieceLengthLock, m_pieceLength})
            fixed->set_sensitivity(false);
    } else if (specified) {
        for (UICOMP* fixed :
             std::initializer_list<UICOMP*>{m_intervalPieceLength, m_pieceLengthLock, m_pieceLength})
            fixed->set_sensitivity(true);
    }
    // ApplySpotPieceLength may just have replaced the piece length, so the interval values are
    // worked out again from what the block now holds.
    if (specified && method == Interval)
        ApplyIntervalValue(4, m_intervalPieceLength->ask_value());
}

// Makes a spot piece as long as the chosen part is wide, and returns true only when it did so.
// Another kind of part, another wrap type, or a method other than Interval and PointAndLength
// leaves the piece length alone and gives false.
bool OverstockUI::ApplySpotPieceLength() {
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    const Routing::CharxMap charx = m_stockSettings->GetRoutingBuilder()->GetChosenStockCharacteristics();
    if (ROUTE_AskOverstockPartType(&charx) != kWrappedPart || builder->GetWrapType() != Spot)
        return false;
    // The width arrives as text, so "25.4" becomes 25.4. A part without a width gives 0.0, which
    // is then passed on as the piece length.
    char* text = ROUTE_FindOverstockWidth(&charx);
    const double width = text ? std::strtod(text, nullptr) : 0.0;
    SM_free(text);
    switch (builder->GetApplicationMethod()) {
    case Interval:
        SetIntervalPieceLength(width, UIEvent::Quiet);
        // Locked so that the piece length keeps the part's width when the other interval values
        // are worked out.
        m_pieceLengthLock->set_value(true);
        UpdateLockToggle(m_pieceLengthLock);
        return true;
    case PointAndLength:
        SetPieceLength(width, UIEvent::Quiet);
        // The handles mark the ends of the piece, so they have to follow its new length.
        PlacePieceHandles();
        return true;
    default:
        return false;
    }
}

// Accepts values from 0 up to but not including 100, within the length tolerance, and remembers
// them; anything else is replaced by the remembered value. With 50 remembered, 100 is above 100 -
// tol, so the block shows 50. Unlike the two setters below, this one updates the remembered value
// whoever calls it, loading included.
void OverstockUI::SetOverlapPercentage(double value, int event) {
    const double tol = LengthTolerance();
    if (value >= -tol && value <= 100 - tol)
        s_remembered.overlapPercentage = value;
    else
        value = s_remembered.overlapPercentage;
    m_overlapPercentage->set_value(value, event);
}

// The remembered number of wraps and gap distance change only when the user enters one (update);
// values loaded from an overstock or re-checked at Apply leave them.
void OverstockUI::SetNumberOfWraps(double value, int event) {
    // Only a negative number is replaced here. The minimum of one wrap is checked in
    // UpdateWrapValue, when the user types a value.
    if (value < -LengthTolerance())
        value = s_remembered.numberOfWraps;
    m_numberOfWraps->set_value(value, event);
}

void OverstockUI::SetGapDistance(double value, int event) {
    if (value < -LengthTolerance())
        value = s_remembered.gapDistance;
    m_gapDistance->set_value(value, event);
}

// Handles the event of at most one block per call, the first that matches, and returns true when
// the event belonged to this group. A refused entry still returns true: it has been dealt with by
// the message and by putting the remembered value back.
bool OverstockUI::UpdateWrapValue() {
    if (ask_event(m_overlapPercentage)) {
        const double v = m_overlapPercentage->ask_value();
        // The limits are widened by a hair so that rounding does not refuse an exact 0, while 100
        // itself is refused.
        if (v < -kMargin || v > 99.9999999999) {
            UIFW::error(
                this, ROUTE_ERR_OVERLAP_OUT_OF_RANGE,
                nat110("Overlap Percentage must be greater than or equal to 0.0, and less than 100.0."),
                true);
            SetOverlapPercentage(s_remembered.overlapPercentage, UIEvent::Quiet);
        } else {
            // Up to and including 90 the status line is cleared, which also removes an earlier
            // warning. Above that, say 95, the user is warned but the value is still accepted and
            // remembered.
            if (v <= 90.0000000001) {
                mtStatusAreaImmediate("");
            } else {
                char text[133];
                STR_snprintf(
                    text, sizeof text,
                    nat110("Overlap percentage %g is very large. This may result in very thick sweeps."), v);
                UIFW::warning(this, text);
            }
            s_remembered.overlapPercentage = v;
        }
        return true;
    }
    if (ask_event(m_numberOfWraps)) {
        const double v = m_numberOfWraps->ask_value();
        // Slightly below 1 so that a 1 with rounding error passes; 0.5 is refused and the
        // remembered number returns to the block.
        if (v >= 0.9999999999) {
            s_remembered.numberOfWraps = v;
        } else {
            UIFW::error(this, ROUTE_ERR_TOO_FEW_WRAPS,
                        nat110("Number of wraps must be must be greater than or equal to 1"), true);
            SetNumberOfWraps(s_remembered.numberOfWraps, UIEvent::Quiet);
        }
        return true;
    }
    if (ask_event(m_gapDistance)) {
        const double v = m_gapDistance->ask_value();
        if (v >= -kMargin) {
            s_remembered.gapDistance = v;
        } else {
            UIFW::error(this, ROUTE_ERR_NEGATIVE_GAP_DISTANCE,
                        nat110("Gap Distance must be must be greater than or equal to 0.0"), true);
            SetGapDistance(s_remembered.gapDistance, UIEvent::Quiet);
        }
        return true;
    }
    // Swapping the profile mirrors the rotation: 30 degrees becomes 330. The value is set with
    // Changed, where the other branches use Quiet, so this one is announced as a change.
    if (ask_event(m_swapProfile)) {
        m_rotationValue->set_value(360 - m_rotationValue->ask_value(), UIEvent::Changed);
        return true;
    }
    if (ask_event(m_rotationValue)) {
        // Brings a typed angle into the host's range for degrees. It is written back quietly,
        // since announcing it would bring the event here again.
        m_rotationValue->set_value(ROUTE_range_angle(m_rotationValue->ask_value(), ROUTE_ANGLE_DEGREES),
                                   UIEvent::Quiet);
        return true;
    }
    return false;
}

// --- Sensitivity and orientation ------------------------------------------------------------

void OverstockUI::UpdateSensitivity() {
    // Two groups that depend on the chosen part. Only the sensitivity of the wrapping blocks is
    // set here; which of the three wrap values is visible is left to OnWrapTypeChanged at the end.
    const std::initializer_list<UICOMP*> wrapping{m_wrapMethod, m_overlapPercentage, m_numberOfWraps,
                                                  m_gapDistance};
    const std::initializer_list<UICOMP*> orientation{m_flipStock, m_swapProfile, m_rotationValue,
                                                     m_stockAnchorIndex};
    const Routing::CharxMap charx = m_stockSettings->GetRoutingBuilder()->GetChosenStockCharacteristics();
    // With no stock chosen, or one that is not an overstock part, both groups are greyed. The
    // orientation blocks are made visible again as well, because a profiled part chosen earlier
    // may have hidden them.
    if (charx.empty() || !ROUTE_IsStockPartOverstock(&charx)) {
        for (UICOMP* member : wrapping)
            member->set_sensitivity(false);
        for (UICOMP* member : orientation) {
            member->set_visibility(true);
            member->set_sensitivity(false);
        }
    } else {
        const int type = ROUTE_AskOverstockPartType(&charx);
        for (UICOMP* member : wrapping)
            member->set_sensitivity(type == kWrappedPart);
        // A plain part enables the whole orientation group, a profiled part hides all of it but
        // the rotation, and any other kind, the wrapped one included, shows the group greyed.
        for (UICOMP* member : orientation) {
            if (type == kPlainPart) {
                member->set_visibility(true);
                member->set_sensitivity(true);
            } else if (type == kProfiledPart) {
                member->set_visibility(member == m_rotationValue);
                member->set_sensitivity(member == m_rotationValue);
            } else {
                member->set_visibility(true);
                member->set_sensitivity(false);
            }
        }
    }

    // Without a path there is nothing to measure along, so the method and coverable-stock groups
    // are greyed and the two handles are hidden.
    const bool hasPaths = !GetRoutingBuilder()->GetPaths().empty();
    for (UICOMP* member : m_applicationMethodGroup->ask_members())
        member->set_sensitivity(hasPaths);
    for (UICOMP* member : m_coverableStocksGroup->ask_members())
        member->set_sensitivity(hasPaths);
    if (hasPaths) {
        UpdateMethodOptions();
    } else {
        m_startPLHandle->SetVisible(false);
        m_endPLHandle->SetVisible(false);
    }
    // Must come last: it reads the sensitivity of m_wrapMethod set above, and it greys the
    // piece-length fields for a spot wrap, which the group loops above could otherwise leave
    // enabled.
    OnWrapTypeChanged();
}

// Puts the rotation handle at the start of the first segment of the longest path.
void OverstockUI::PlaceRotationHandle() {
    const std::vector<Routing::PathDef>& paths = GetRoutingBuilder()->GetPaths();
    if (paths.empty()) {
        m_rotationValue->set_handle_visibility(true, false);
        return;
    }
    const Routing::PathDef* longest = &paths.front();
    // A path has to be longer by more than kMargin to win, so among paths of equal length the
    // first one is kept and rounding does not make the handle jump between them.
    for (const Routing::PathDef& path : paths)
        if (path.Length() > longest->Length() + kMargin)
            longest = &path;
    PlaceRotationHandleAtStart(m_rotationValue, longest->GetSegment(0), HandleTurnedAt::ZeroDistance);
}

// --- The listed stocks ----------------------------------------------------------------------

ROUTE_EASYTL_app* OverstockUI::GetTreeApp() { return m_treeApp; }

void OverstockUI::SetTreeApp(ROUTE_EASYTL_app* treeApp) { SetTreeAppValue(treeApp); }

// Hands out a copy allocated with SM_alloc, which the caller has to release. An empty list gives a
// count of 0 and a null pointer. Working on a copy lets RefreshCoverableStocks remove entries
// while it walks the array.
void OverstockUI::AskListedStocks(int* count, tag_t** stocks) {
    *count = static_cast<int>(m_stocks.length);
    *stocks = nullptr;
    if (*count == 0)
        return;
    *stocks = static_cast<tag_t*>(SM_alloc(sizeof(tag_t) * m_stocks.length));
    for (std::uint32_t i = 0; i < m_stocks.length; ++i)
        (*stocks)[i] = m_stocks[i];
}

// The list holds no null tag and no duplicate; both are ignored silently here.
void OverstockUI::AddListedStock(tag_t stock) {
    int index = -1;
    if (stock == NULL_TAG || FindListedStock(stock, &index))
        return;
    const int length = static_cast<int>(m_stocks.length);
    // The array has to grow first, because WriteListedStock writes to an existing element and does
    // not check the index.
    OM_set_array_length(this, &m_stocksAttId, length + 1);
    WriteListedStock(length, stock);
}

void OverstockUI::RemoveListedStock(tag_t stock) {
    int index = -1;
    if (!FindListedStock(stock, &index))
        return;
    const int length = static_cast<int>(m_stocks.length);
    // Closes the gap by moving later entries down one place, which keeps their order, then cuts
    // off the last element. Removing B from A, B, C gives A, C, C and then A, C.
    for (int i = index; i + 1 < length; ++i)
        WriteListedStock(i, m_stocks[static_cast<std::uint32_t>(i) + 1]);
    OM_set_array_length(this, &m_stocksAttId, length - 1);
}

void OverstockUI::ClearListedStocks() { OM_set_array_length(this, &m_stocksAttId, 0); }

void OverstockUI::WriteListedStock(int index, tag_t stock) {
    // The element is changed in place, without going through OM_set_array_length, so the object is
    // logged before the write.
    OM::OM__log(this);
    m_stocks[static_cast<std::uint32_t>(index)] = stock;
}

// Sets the index to -1 when the stock is not found. A null tag is never found, so
// RemoveListedStock ignores it too.
bool OverstockUI::FindListedStock(tag_t stock, int* index) {
    *index = -1;
    if (stock == NULL_TAG)
        return false;
    for (std::uint32_t i = 0; i < m_stocks.length; ++i) {
        if (m_stocks[i] == stock) {
            *index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// --- The coverable-stocks tree --------------------------------------------------------------

void OverstockUI::OnCoverableStockChecked(tag_t stock, int event, void* dialog) {
    auto* self = static_cast<OverstockUI*>(dialog);
    Routing::OverstockBuilder* builder = self ? self->GetRoutingBuilder() : nullptr;
    if (!builder)
        return;
    if (event == UI_ROUTE_EASYTL_TICKED) {
        builder->AddCoveredStock(stock);
        UI_ROUTE_selobj_hilite_tag(stock);
    } else if (event == UI_ROUTE_EASYTL_UNTICKED) {
        builder->RemoveCoveredStock(stock);
        UI_ROUTE_selobj_unhilite_tag(stock);
    }
}

void OverstockUI::RefreshCoverableStocks() {
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    ROUTE_EASYTL_app* tree = GetTreeApp();
    // A change announced while dialog_post_constructor loads the selection, before it builds the
    // tree, comes back here: the first fill follows the tree, and nothing is made or highlighted
    // for a tree that is not there.
    if (!tree)
        return;
    {
        // Highlighting is dropped for the covered stocks before the rows go;
        // ReconcileCoveredStocks highlights again those that remain. The builder's covered stocks
        // are deliberately not cleared here, since FillCoverableStocks reads them to restore the
        // user's ticks.
        HostTagArray covered;
        builder->AskCoveredStocks(&covered.count, &covered.items);
        UI_ROUTE_selobj_unhilite_tags(covered.count, covered.items);
    }
    HostTagArray previous;
    AskListedStocks(&previous.count, &previous.items);
    // Runs from the last entry to the first, so that RemoveListedStock has nothing to move down.
    for (int i = previous.count - 1; i >= 0; --i) {
        UI_ROUTE_remove_node_from_easytl(tree, previous.items[i]);
        RemoveListedStock(previous.items[i]);
    }

    // Whatever way the refresh ends, the builder covers only stocks the tree shows ticked, and
    // those are highlighted: a covered stock the user cannot see would be overstocked at Apply.
    try {
        FillCoverableStocks(previous.ToVector());
    } catch (...) {
        ReconcileCoveredStocks();
        throw;
    }
    ReconcileCoveredStocks();
}

// Finds the stocks to list by making temporary overstocks and asking which stocks those could
// cover. With no path, a part that is not an overstock, or a failed creation, the tree stays
// empty, and the reconciliation that follows then uncovers everything.
void OverstockUI::FillCoverableStocks(const std::vector<tag_t>& previouslyListed) {
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    ROUTE_EASYTL_app* tree = GetTreeApp();
    if (builder->GetPaths().empty() || !ChosenPartIsOverstock())
        return;
    TemporaryOverstocks temporary(builder);
    if (temporary.Status() != 0)
        return;
    // While editing, this holds all overstocks of the edited one's segment set; otherwise it stays
    // empty, and the tests on it below are skipped.
    std::vector<tag_t> existing;
    if (IsEditing()) {
        HostTagArray overstocks;
        ROUTE_ask_segment_set_overstock(ROUTE_ask_overstock_segment_set(builder->GetEditedOverstock()),
                                        &overstocks.count, &overstocks.items);
        existing = overstocks.ToVector();
    }
    auto wasListed = [&](tag_t stock) {
        return std::find(previouslyListed.begin(), previouslyListed.end(), stock) != previouslyListed.end();
    };
    for (tag_t overstock : temporary.Made()) {
        HostTagArray coverable;
        ROUTE_overstock_find_coverable_stocks(overstock, &coverable.count, &coverable.items);
        for (tag_t stock : coverable) {
            // A candidate that already covers the overstocks being edited is not offered, as the
            // two would then cover each other.
            if (!existing.empty() &&
                ROUTE_overstock_covers_overstock(stock, static_cast<int>(existing.size()), existing.data()))
                continue;
            // A stock seen for the first time starts ticked. While editing, one that no existing
            // overstock is or covers starts unticked. Otherwise a stock listed before the refresh
            // keeps the user's choice, read from the builder. If the user had ticked a stock that
            // no existing overstock covers, it is added unticked here, and ReconcileCoveredStocks
            // ticks it again because the builder still covers it.
            int state = UI_ROUTE_EASYTL_STATE_CHECKED;
            if (!existing.empty() && std::none_of(existing.begin(), existing.end(), [&](tag_t o) {
                    return OverstockIsOrCoversStock(o, stock);
                }))
                state = UI_ROUTE_EASYTL_STATE_UNCHECKED;
            else if (wasListed(stock))
                state = builder->HasCoveredStock(stock) ? UI_ROUTE_EASYTL_STATE_CHECKED
                                                        : UI_ROUTE_EASYTL_STATE_UNCHECKED;
            const UString name = Routing::CommonStockUtils::AskStockName(stock);
            char* tile = ROUTE_ask_object_tile(stock);
            const UString level(tile ? tile : "");
            SM_free(tile);
            const char* texts[] = {name.c_str(), level.c_str()};
            // A stock the tree refused a row is neither listed nor covered: the user cannot see it.
            if (UI_ROUTE_add_node_to_easytl(tree, texts, 2, stock, state) != 0)
                continue;
            AddListedStock(stock);
            if (state == UI_ROUTE_EASYTL_STATE_CHECKED)
                builder->AddCoveredStock(stock);
        }
    }
    // Deleted here and not left to the destructor, so that a failure is reported to the caller.
    temporary.Delete();
}

// Brings tree and builder into agreement, with the builder's covered stocks as the starting point:
// a covered stock that is listed gets its tick and highlight, and one that is not listed is
// uncovered. It adds no stock to the builder.
void OverstockUI::ReconcileCoveredStocks() {
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    HostTagArray covered;
    builder->AskCoveredStocks(&covered.count, &covered.items);
    int index = -1;
    for (tag_t stock : covered) {
        if (FindListedStock(stock, &index)) {
            UI_ROUTE_set_node_checked_easytl(GetTreeApp(), stock, UI_ROUTE_EASYTL_STATE_CHECKED);
            UI_ROUTE_selobj_hilite_tag(stock);
        } else {
            builder->RemoveCoveredStock(stock);
        }
    }
}

// --- Qualification --------------------------------------------------------------------------

bool OverstockUI::IsSelectionQualified() {
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    HostTagArray listed, covered;
    AskListedStocks(&listed.count, &listed.items);
    builder->AskCoveredStocks(&covered.count, &covered.items);
    if (builder->GetSegmentCollector()->GetObjectCount() <= 1 || listed.count == 0 || covered.count == 0)
        return true;
    bool flag = false;
    // Applies when the user left some listed stocks unticked. If all listed stocks agree on a
    // cover flag of false, covering just a part of them is refused. If they disagree, the call
    // returns false and this test is passed over.
    if (covered.count < listed.count && AskCoveredStocksCoverFlag(listed.ToVector(), &flag) && !flag)
        return false;
    // The covered stocks must share one cover flag. From here on the flag holds their common
    // value, replacing what the call above left in it.
    if (!AskCoveredStocksCoverFlag(covered.ToVector(), &flag))
        return false;
    std::vector<tag_t> curves;
    {
        // The block limits the life of the temporary overstocks: only the curves their segments
        // follow are needed afterwards.
        TemporaryOverstocks temporary(builder);
        if (temporary.Status() == 0) {
            for (tag_t overstock : temporary.Made()) {
                HostTagArray segments;
                ROUTE_stock_ask_segments(overstock, &segments.count, &segments.items);
                CollectFollowedCurves(segments.ToVector(), &curves);
            }
        }
        temporary.Delete();
    }
    // Also reached when the temporary overstocks could not be made. It has to precede
    // AllSegmentsHaveStock, which raises an assertion on an empty list.
    if (curves.empty())
        return false;
    // A common flag of true is enough; with false, every followed curve must carry at least one
    // stock.
    if (!flag && !AllSegmentsHaveStock(curves))
        return false;
    return true;
}

// Looks for the flag in a fixed order: an overstock answers with the opposite of its no-cover
// flag, a stock with a cross section of its own uses that section, and any other stock uses the
// sections of its stock data. Mixed becomes true only in the last case, and the returned false
// then carries no meaning.
bool OverstockUI::AskStockCoverFlag(tag_t stock, bool* mixed) {
    *mixed = false;
    if (stock == NULL_TAG)
        ERROR_raise(kStem, kNullStockLine, ROUTE_ERR_NULL_STOCK, "input stock is null tag");
    if (IsOverstockObject(stock))
        return !ROUTE_ask_overstock_no_cover_flag(stock);
    bool flag = false;
    if (const tag_t section = ROUTE_stock_ask_cross_section(stock); section != NULL_TAG) {
        if (ROUTE_cross_section_ask_cover_flag(section, &flag) != 0)
            ERROR_raise(kStem, kBadSectionLine, ROUTE_ERR_STOCK_NO_STOCK_DATA,
                        "input stock does not have valid stock data");
        return flag;
    }
    const tag_t data = ROUTE_stock_ask_stock_data(stock);
    HostTagArray sections;
    if (data == NULL_TAG || ROUTE_stock_data_ask_cross_sections(data, &sections.count, &sections.items) != 0)
        ERROR_raise(kStem, kNoStockDataLine, ROUTE_ERR_STOCK_NO_STOCK_DATA,
                    "input stock does not have valid stock data");
    if (sections.count == 0)
        ERROR_raise(kStem, kNoSectionLine, ROUTE_ERR_STOCK_DATA_NO_SECTION,
                    "stock data does not have any cross section");
    bool first = false;
    // All sections must agree. With true, true, false the loop stops at the third and reports
    // mixed. A section whose flag cannot be read also counts as mixed here, whereas for a stock's
    // own section it raises an error.
    for (int i = 0; i < sections.count; ++i) {
        bool value = false;
        if (ROUTE_cross_section_ask_cover_flag(sections.items[i], &value) != 0 || (i > 0 && value != first)) {
            *mixed = true;
            return false;
        }
        first = value;
    }
    return first;
}

// Returns true, with the shared value in flag, only when no stock is mixed and all agree. On false
// the flag is left untouched, so the caller must not read it as an answer. An empty list is a
// caller's error and raises an assertion.
bool OverstockUI::AskCoveredStocksCoverFlag(const std::vector<tag_t>& stocks, bool* flag) {
    if (stocks.empty())
        ERROR_assertion_failed(kStem, kEmptyStocksLine, "!coveredStocks.empty()");
    bool common = false;
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        bool mixed = false;
        const bool value = AskStockCoverFlag(stocks[i], &mixed);
        if (mixed || (i > 0 && value != common))
            return false;
        common = value;
    }
    *flag = common;
    return true;
}

bool OverstockUI::AllSegmentsHaveStock(const std::vector<tag_t>& segments) {
    if (segments.empty())
        ERROR_assertion_failed(kStem, kEmptySegmentsLine, "!segments.empty()");
    for (tag_t segment : segments) {
        HostTagArray stocks;
        ROUTE_ask_segment_all_stocks(segment, &stocks.count, &stocks.items);
        if (stocks.count == 0)
            return false;
    }
    return true;
}

// Tells whether a stock belongs to an existing overstock, either as that overstock itself or as
// one of the stocks it covers. FillCoverableStocks uses it to choose the first tick while editing.
bool OverstockUI::OverstockIsOrCoversStock(tag_t overstock, tag_t stock) {
    if (!IsOverstockObject(overstock))
        return false;
    if (overstock == stock)
        return true;
    HostTagArray covered;
    ROUTE_ask_overstock_covered_stocks(overstock, &covered.count, &covered.items);
    return std::find(covered.begin(), covered.end(), stock) != covered.end();
}

// Appends to the curves without clearing them, so the caller can gather over several overstocks;
// the same curve may appear more than once.
void OverstockUI::CollectFollowedCurves(const std::vector<tag_t>& segments, std::vector<tag_t>* curves) {
    for (tag_t segment : segments) {
        if (!ROUTE_is_segment_piggy_back(segment))
            continue;
        // For an occurrence the followed curve is asked of its prototype, which is checked again
        // because it need not be a segment.
        const tag_t prototype = OCC_is_occurrence(segment) ? OCC_ask_prototype_of_occ(segment) : segment;
        if (!ROUTE_is_segment(prototype))
            continue;
        if (const tag_t followed = Routing::SegmentParms::GetFollowCurve(prototype); followed != NULL_TAG)
            curves->push_back(followed);
    }
}

// --- Editing --------------------------------------------------------------------------------

void OverstockUI::LoadExistingOverstock() {
    Routing::OverstockBuilder* builder = GetRoutingBuilder();
    const tag_t overstock = builder->GetEditedOverstock();
    const tag_t set = ROUTE_ask_overstock_segment_set(overstock);
    // The paths have to be updated before GetPaths() is read below, since the lengths and the
    // direction test come from them.
    OverstockJournal()->UpdatePaths(builder);
    Routing::PathStockBuilder* stock = builder->GetStockSettings();
    const int stockMethod = stock->GetAssignMethod();
    // An assign method of 0 is replaced by SpecifiedStock; any other is set again unchanged.
    PathStockJournal()->SetAssignMethod(stock,
                                        stockMethod == 0 ? PathStockPreference::SpecifiedStock : stockMethod);

    const std::vector<Routing::PathDef>& paths = builder->GetPaths();
    const double pathLength = paths.empty() ? 0.0 : paths.front().Length();
    // The segment set may have been defined from the other end of the path. That is noticed when
    // its start differs from the source of the first path, and it is applied near the end, once
    // the values are loaded.
    const bool reversed = !paths.empty() && ROUTE_ask_segment_set_start(set) != paths.front().GetSourceRcp();

    // An offset kept as a ratio is shown as a percentage of the path.
    auto locationFrom = [](tag_t expression) {
        int dimensionality = 1;
        if (expression != NULL_TAG && SCALAR_ask_dimensionality(expression, &dimensionality) == 0 &&
            dimensionality != 1)
            return 1;
        return 0;
    };
    const tag_t startExpression = ROUTE_ask_segment_set_start_offset_exp(set);
    const tag_t endExpression = ROUTE_ask_segment_set_end_offset_exp(set);
    // The location option is set before the value, so that the block already knows whether it
    // shows a length or a percentage. The value itself is converted to a length along the first
    // path in either case.
    SetDimensionLocationOption(m_startOffset, locationFrom(startExpression));
    const double s = ROUTE_convert_scalar_as_length(startExpression, pathLength);
    SetStartOffset(s, UIEvent::Quiet);
    SetDimensionLocationOption(m_endOffset, locationFrom(endExpression));
    const double e = ROUTE_convert_scalar_as_length(endExpression, pathLength);
    SetEndOffset(e, UIEvent::Quiet);

    const double pieceLength = ROUTE_ask_segment_set_piece_length_value(set);
    SetIntervalPieceLength(pieceLength, UIEvent::Quiet);
    SetPieceLength(pieceLength, UIEvent::Quiet);
    SetGap(ROUTE_ask_segment_set_gap_value(set), UIEvent::Quiet);
    const double pieces = ROUTE_ask_segment_set_number_of_pieces_value(set);
    // A count of zero means none was stored, so the block keeps what it has.
    if (std::fabs(pieces) > kMargin)
        SetNumberOfPieces(pieces, UIEvent::Quiet);
    // The distance is what the two offsets leave: on a path of 100 with offsets 10 and 20 it is
    // 70.
    SetDistance(pathLength - s - e, UIEvent::Quiet);
    // Released so that no lock left from earlier use holds a value against those just loaded.
    for (UICOMP_toggle* lock : {m_startOffsetLock, m_endOffsetLock, m_distanceLock, m_gapLock,
                                m_pieceLengthLock, m_numberOfPiecesLock})
        lock->set_value(false);

    const int method = ROUTE_ask_segment_set_definition_method(set);
    m_applicationMethod->set_value(method);
    changed(m_applicationMethod, UIEvent::Quiet);
    if (method != Interval)
        ResetIntervalValues();
    ApplyMethodLayout();

    const int direction = ROUTE_ask_segment_set_defining_direction(set);
    // The stored direction counts from 1 and the option from 0, so 1 to 3 become 0 to 2. Any other
    // value leaves the option as it is.
    if (direction >= 1 && direction <= 3) {
        m_pointDefines->set_value(direction - 1);
        changed(m_pointDefines, UIEvent::Quiet);
    }

    // Defaults for the point blocks: on a length of 200 they stand at 0, 200 and 100. The method's
    // own points, loaded next, replace those it uses.
    const double length = PathLength();
    SetStartPoint(0, UIEvent::Quiet);
    SetEndPoint(length, UIEvent::Quiet);
    SetDefiningPoint(length / 2, UIEvent::Quiet);

    tag_t points[2] = {NULL_TAG, NULL_TAG};
    ROUTE_ask_segment_set_defining_points(set, points);
    // A location without a stored point is rebuilt from its offset expression through the given
    // setter; one with a point is tied to that point, and the offset is not used.
    auto loadPoint = [&](UICOMP_on_path_dim* block, tag_t point, tag_t expression,
                         void (OverstockUI::*setter)(double, int)) {
        if (point == NULL_TAG) {
            SetDimensionLocationOption(block, locationFrom(expression));
            (this->*setter)(ROUTE_convert_scalar_as_length(expression, pathLength), UIEvent::Quiet);
        } else {
            SetDimensionLocationOption(block, UICOMP_ON_PATH_THROUGH_POINT);
            block->SetThroughPoint(point);
        }
    };
    if (method == PointAndLength) {
        loadPoint(m_definingPoint, points[0], startExpression, &OverstockUI::SetDefiningPoint);
        SetPieceLength(pieceLength, UIEvent::Quiet);
        PlacePieceHandles();
    } else if (method == PointToPoint) {
        loadPoint(m_startPoint, points[0], startExpression, &OverstockUI::SetStartPoint);
        loadPoint(m_endPoint, points[1], endExpression, &OverstockUI::SetEndPoint);
    }

    int hostWrap = ROUTE_ask_overstock_application_type(overstock);
    // A type outside the three known ones is treated as an overlap spiral, so the option below
    // receives a valid value.
    if (hostWrap < kHostSpot || hostWrap > kHostStripedSpiral)
        hostWrap = kHostOverlapSpiral;
    const int wrap = hostWrap == kHostSpot            ? Spot
                     : hostWrap == kHostOverlapSpiral ? OverlapSpiral
                                                      : StripedSpiral;
    m_wrapMethod->set_value(wrap);
    changed(m_wrapMethod, UIEvent::Quiet);
    // Runs after the method has been loaded, because it judges the wrap type against the method
    // and sets the piece length for a spot wrap.
    OnWrapTypeChanged();

    // Starting values for all three, since an overstock may lack some of these expressions; those
    // it has replace them below.
    SetNumberOfWraps(2, UIEvent::Quiet);
    SetOverlapPercentage(50, UIEvent::Quiet);
    SetGapDistance(1, UIEvent::Quiet);
    if (const tag_t wraps = ROUTE_ask_overstock_number_of_wraps(overstock); wraps != NULL_TAG)
        SetNumberOfWraps(ROUTE_convert_scalar_to_double(wraps), UIEvent::Quiet);
    if (const tag_t overlap = ROUTE_ask_overstock_overlap(overstock); overlap != NULL_TAG)
        SetOverlapPercentage(ROUTE_convert_scalar_to_double(overlap), UIEvent::Quiet);
    if (const tag_t gap = ROUTE_ask_overstock_gap_distance(overstock); gap != NULL_TAG)
        SetGapDistance(ROUTE_convert_scalar_to_double(gap), UIEvent::Quiet);

    m_flipStock->set_value(ROUTE_stock_ask_stock_flip(overstock));
    m_swapProfile->set_value(ROUTE_stock_ask_stock_profile_flag(overstock) != 0);
    // The model keeps the angle in radians and the block shows degrees, so pi/2 appears as 90.
    m_rotationValue->set_value(ROUTE_stock_ask_stock_rotation(overstock) * Math::RadiansToDegrees,
                               UIEvent::Quiet);

    if (const tag_t anchor = ROUTE_stock_ask_stock_anchor(overstock); anchor != NULL_TAG)
        FillAnchorList(OM::UserObjectName::Get(anchor));

    // Both branches attach the dimensions and place the direction handle. For a reversed set the
    // switch is flipped beforehand, and the five path dimensions are turned around afterwards, so
    // that they measure from the end the overstock was defined from.
    if (reversed) {
        m_switchStartEnd->flip();
        AttachDimensionsToPath();
        PlaceDirectionHandle();
        for (UICOMP_on_path_dim* block :
             {m_startOffset, m_endOffset, m_definingPoint, m_startPoint, m_endPoint})
            block->SetReversed(!block->GetReversed());
    } else {
        AttachDimensionsToPath();
        PlaceDirectionHandle();
    }
    // The handles are placed after the clamp, so they show the length that is really used.
    ClampPieceLengthToPath();
    PlacePieceHandles();

    // The stocks already covered go into the builder, so that a later refresh finds them covered;
    // those that do not get a row are removed again by ReconcileCoveredStocks.
    HostTagArray covered;
    ROUTE_ask_overstock_covered_stocks(overstock, &covered.count, &covered.items);
    for (tag_t coveredStock : covered) {
        builder->AddCoveredStock(coveredStock);
        UI_ROUTE_selobj_hilite_tag(coveredStock);
    }
}

} // namespace Velt::RoutingUI
