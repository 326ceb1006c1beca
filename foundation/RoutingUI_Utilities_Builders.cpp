// Builders made through "Routing.RouteManager": checked, attached and committed.
#include "RoutingUI_Utilities_Builders.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/Geometry.hpp"
#include "journal/Builder.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::RoutingUI {

// The status is tested first, so a host failure keeps its own code; only a zero status without the
// expected object is reported as Geom::BadObjectCode.
void CheckCreated(int status, bool madeObjectOfClass, const char* builderClass, const char* stem, int line) {
    if (status != 0)
        ERROR_raise(stem, line, status, "Create %s failed", builderClass);
    if (!madeObjectOfClass)
        ERROR_raise(stem, line, Geom::BadObjectCode, "Create %s failed", builderClass);
}

// The tag that Commit writes is dropped here, so a caller that needs the committed object must get
// it another way. The status is the sole sign of failure, and a nonzero one does not return
// normally.
void CommitBuilder(JAX_BUILDER* builder, const char* stem, int line) {
    tag_t committed = NULL_TAG;
    const int status = JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(builder, &committed);
    if (status != 0)
        ERROR_raise(stem, line, status, "Commit failed");
}

Routing::RouteManager* RouteManagerJournal() {
    return JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
}

Routing::PathStockBuilderInterface* PathStockBuilderJournal() {
    return JAM::GetInterface<Routing::PathStockBuilderInterface>("Routing.PathStockBuilder");
}

} // namespace Velt::RoutingUI
