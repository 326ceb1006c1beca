// The routing-object collector: the block with which a dialog lets the user pick routing objects.
//
// An owning dialog declares a child-block attribute of this class; the framework builds the
// block with the owner builder's collector sub-builder as init object (or none: the block then
// makes its own builder for the work part). In its set_default_configuration, after the block's
// own has run, the owner sets the texts, then SetSelectionScope, SetRouteTypes and
// SetSelectionMethod (a method flag), and when needed SetMultipleSelection,
// SetSelectionMethods and AllowClassSelection. It reads the picks through GetRoutingObjects()
// (AskAllSelectedEids, AskLastGestureEids, AskIsEmpty) or lets its builder commit the collector
// sub-builder; the pick list reaches that builder through the framework's binding of the block
// to it. The block never hands the builder the method, only the scope.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_RouteSSHandler.hpp"
#include "RoutingUI_SelectionIntent.hpp"

#include "routing/RouteObjectCollectorBuilder.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_RouteObjectCollector(A, V)                                                           \
    A(ChildBlock<SelectionIntent>, m_routingObjects, RoutingObjectsBlock, 0x80000000)                        \
    A(SeedTag, m_seedObject, SeedObject, 0x80000001)

VOXA_CLASS_ID(RouteObjectCollector)
class RouteObjectCollector : public UICOMP {
    VOXA_UI_CLASS(RouteObjectCollector, UICOMP, "Velt::RoutingUI::RouteObjectCollector", 0x80000002, KindUi,
                  VOXA_ATTRIBUTES_RouteObjectCollector)
public:
    virtual void SetSelectionLabel(const UString& label);
    virtual void SetSelectionTooltip(const UString& tooltip);
    virtual void SetSelectionCue(const UString& cue);
    // A method flag (RouteSelectionMethod); the component keeps it until the smart selector
    // takes it over on focus.
    virtual void SetSelectionMethod(int method);
    // The builder's scope and, once the handler exists, the handler's.
    virtual void SetSelectionScope(int scope);
    // The route-type mask; does nothing before the handler exists.
    virtual void SetRouteTypes(int routeTypes);
    virtual void AllowClassSelection(bool allow);
    // False, leaving the list as it was, when the builder refuses the object.
    virtual bool Insert(tag_t object);
    virtual void Remove(tag_t object);
    virtual void RemoveAll();
    // The builder when its class is exactly the collector builder's; null otherwise.
    virtual Routing::RouteObjectCollectorBuilder* GetRoutingBuilder();
    // Do nothing before the handler exists; GetMultipleSelection answers true then.
    virtual void SetMultipleSelection(bool multiple);
    virtual bool GetMultipleSelection();
    // The mask of method flags the user may choose from (0: Standard, Path, Branch, Routing).
    virtual void SetSelectionMethods(int methods);

    SelectionIntent* GetRoutingObjects() const { return m_routingObjects; }

    void set_default_configuration() override;
    OM::UpdateResult update() override;
    int step_status(UICOMP* child) override;
    bool okay() override;
    const char* AskBlockName() const override;
    UICOMP* ask_default_focus() override { return m_routingObjects; }

private:
    virtual void UpdateSelectionCue();
    OM::UpdateResult UpdateFromPickList();
    RouteSSHandler* Handler() const { return m_routingObjects ? m_routingObjects->GetHandler() : nullptr; }
    Routing::RouteObjectCollectorBuilder* Builder() const;
    bool Refuses(tag_t object) const;
    void TakeExpandedObjects(tag_t picked);

    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_ask_properties(UI::FW::PropertyList& properties);
    void implement_set_property(const UI::FW::Property& property);
};

// A "Selection Label" as the block shows it: cut at its last "(", then, when more than one
// character is left, without trailing blanks.
UString CleanSelectionLabel(const UString& label);

} // namespace Velt::RoutingUI
