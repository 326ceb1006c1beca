/*
 * Replaces laid stock with stock of the builder's current choice, and draws or erases a temporary
 * display along a set of segments. The display calls share the previewLabels table, which maps a
 * builder's tag to the label of its current preview. ErasePreview runs before a new preview is
 * drawn, so a builder has at most one entry there.
 */
#include "base/ErrorText.hpp"
#include "geom/Display.hpp"
#include "geom/Geometry.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"

#include <vector>

namespace Velt::Routing {

namespace {

JAM::TagValue BuilderValue(const PathStockBuilder* builder) {
    return JAM::TagValue{builder ? builder->Tag() : NULL_TAG};
}

// Expects a non-null builder, so callers test for null first. A builder with no recorded preview
// is left as it is. The table entry goes together with the display, so an old label is not deleted
// twice.
void ErasePreview(const PathStockBuilder* builder) {
    auto& labels = host::stock().previewLabels;
    if (auto found = labels.find(builder->Tag()); found != labels.end()) {
        DSS_TEMP_delete_by_label(found->second);
        labels.erase(found);
    }
}

} // namespace

int PathStockBuilderInterface::ChangeStock(PathStockBuilder* builder, tag_t stock) {
    return Invoke("ChangeStock", {BuilderValue(builder), JAM::TagValue{stock}}, [&] {
        if (!builder)
            return 1;
        const auto* laid = Geom::Find<ROUTE_stock>(stock);
        if (!laid)
            return Geom::BadObjectCode;
        // The segments are copied because the old stock is deleted further down.
        const std::vector<tag_t> segments = laid->GetSegments();
        // The new stock is laid before the old one goes, so that a failure leaves the old one.
        tag_t made = NULL_TAG;
        // With NoStock nothing is laid, made stays NULL_TAG and the old stock is still deleted, so
        // the call then removes the stock.
        if (builder->GetAssignMethod() != PathStockBuilder::NoStock) {
            try {
                made = builder->LayStock(segments);
            } catch (const Error::Exception& failure) {
                return failure.Code();
            }
        }
        host::DeleteModelObject(stock);
        Result(JAM::TagValue{made});
        return 0;
    });
}

int PathStockBuilderInterface::CreatePreviewBodies(PathStockBuilder* builder, int count,
                                                   const tag_t* segments, int style, bool rotated,
                                                   double angle, int* bodies, UString* message) {
    const std::vector<tag_t> list =
        segments && count > 0 ? std::vector<tag_t>(segments, segments + count) : std::vector<tag_t>{};
    return Invoke("CreatePreviewBodies",
                  {BuilderValue(builder), list, static_cast<long long>(style), rotated, angle}, [&] {
                      if (bodies)
                          *bodies = 0;
                      if (message)
                          *message = UString();
                      if (!builder)
                          return 1;
                      ErasePreview(builder);
                      // A bad builder status is reported through message while the call itself
                      // returns 0. The old preview is already gone by now, so none stays on screen
                      // for a choice that is not valid.
                      if (const int status = builder->GetStatus()) {
                          if (message)
                              *message = UString(host::CatalogueText(status));
                          return 0;
                      }
                      if (list.empty() || builder->GetChosenStockCharacteristics().empty())
                          return 0;
                      // Whatever is displayed between the new label and its end belongs to that
                      // label, which lets ErasePreview remove the whole preview with one delete.
                      const int label = DSS_TEMP_new_label();
                      DSS_TEMP_display_objects(list.data(), static_cast<int>(list.size()), style);
                      DSS_TEMP_end_label();
                      host::stock().previewLabels[builder->Tag()] = label;
                      if (bodies)
                          *bodies = static_cast<int>(list.size());
                      Result(static_cast<long long>(list.size()));
                      return 0;
                  });
}

int PathStockBuilderInterface::DeletePreviewBodies(PathStockBuilder* builder) {
    return Invoke("DeletePreviewBodies", {BuilderValue(builder)}, [&] {
        if (!builder)
            return 1;
        ErasePreview(builder);
        return 0;
    });
}

} // namespace Velt::Routing
