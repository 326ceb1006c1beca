// Builders made through "Routing.RouteManager": checked, attached and committed.
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "ui/UICOMP.hpp"

namespace Velt::Routing {
class PathStockBuilderInterface;
class RouteManager;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

// What a creation through "Routing.RouteManager" must give: a zero status and an object of the
// class asked for. Otherwise raises "Create <builder class> failed" from the caller's stem and
// line, with the status (or the host's bad-object code for a missing or other object).
void CheckCreated(int status, bool madeObjectOfClass, const char* builderClass, const char* stem, int line);
// The builder of the tag the route manager answered; null for the null tag or an object that is
// none.
inline JAX_BUILDER* BuilderOfTag(tag_t made) {
    return made == NULL_TAG ? nullptr : dynamic_cast<JAX_BUILDER*>(TAG_ask_pointer_of_tag(made));
}
// A builder the route manager answered (status and tag), checked as CheckCreated does, as the
// class asked for: for one that the caller holds itself and attaches to no dialog or block.
template <class Builder>
Builder* CheckCreatedBuilder(int status, JAX_BUILDER* made, const char* builderClass, const char* stem,
                             int line) {
    auto* typed = dynamic_cast<Builder*>(made);
    CheckCreated(status, typed != nullptr, builderClass, stem, line);
    return typed;
}
template <class Builder>
Builder* CheckCreatedBuilder(int status, tag_t made, const char* builderClass, const char* stem, int line) {
    return CheckCreatedBuilder<Builder>(status, BuilderOfTag(made), builderClass, stem, line);
}
// Commits the builder through the journalled "Builder" interface; a refused commit raises
// "Commit failed" with the host's status, named by the caller's source stem and line.
void CommitBuilder(JAX_BUILDER* builder, const char* stem, int line);

// A builder (or settings object) the route manager answered (status and tag) attached to the
// dialog or block, then checked as CheckCreated does: attached first, so that the framework ends
// whatever was made even when it is not of the class asked for. An object made under a tag that
// answers no builder cannot be attached, so it is deleted here before the check raises. Answers
// the builder as that class.
template <class Builder>
Builder* AttachCreatedBuilder(UICOMP* dialog, int status, tag_t made, const char* builderClass,
                              const char* stem, int line) {
    // The tag is resolved once: what is attached is what is checked.
    JAX_BUILDER* builder = BuilderOfTag(made);
    if (!builder && made != NULL_TAG)
        OM_delete_object(made);
    dialog->SetBuilder(builder);
    return CheckCreatedBuilder<Builder>(status, builder, builderClass, stem, line);
}

// "Routing.RouteManager".
Routing::RouteManager* RouteManagerJournal();
// "Routing.PathStockBuilder".
Routing::PathStockBuilderInterface* PathStockBuilderJournal();

} // namespace Velt::RoutingUI
