// "Create Fabrication": turns collected routing objects into a fabrication, a new part named by
// the designer, made of the collected stock (a segment stands for its stocks) and carrying the
// fabrication's optional and required characteristics. The dialog collects through the host's
// create-fabrication builder; Apply makes the fabrication through the route manager under an undo
// mark, so that a failure leaves the model as it was. Started by the host with the preselected
// objects as init data.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_OptionalRequiredCharx.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"

#include <set>

namespace Velt::Routing {
class CreateFabricationBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_CreateFabrication(A, V)                                                              \
    A(ChildBlock<UICOMP_group>, m_selectedObjects, SelectedObjects, 0x80000000)                              \
    A(ChildBlock<RouteObjectCollector>, m_routeSelectionStock, RouteSelectionStock, 0x80000001)              \
    A(ChildBlock<UICOMP_group>, m_fabricationPartName, FabricationPartName, 0x80000002)                      \
    A(ChildBlock<UICOMP_label>, m_fileNameLabel, FilenameLabel, 0x80000003)                                  \
    A(Text, m_filename, Filename, 0x80000004)                                                                \
    A(ChildBlock<UICOMP_button>, m_choosePartFileButton, ChoosePartFileButton, 0x80000005)                   \
    A(ChildBlock<OptionalRequiredCharx>, m_optionalReqCharx, OptionalReqCharx, 0x80000006)                   \
    A(Opaque<>, m_address, Address, 0x80000007)

VOXA_CLASS_ID(CreateFabrication)
class CreateFabrication : public UICOMP {
    VOXA_UI_CLASS(CreateFabrication, UICOMP, "Velt::RoutingUI::CreateFabrication", 0x80000008, KindUi,
                  VOXA_ATTRIBUTES_CreateFabrication)
public:
    // Puts every segment of the collection back as the stocks on it that are not overstock (a
    // segment whose stock is shown in no solid style is highlighted) and every other object
    // but an overstock as it was. A failed query of a segment's stocks raises the host's error
    // before the collection changes.
    virtual void ProcessStocksFromSegments();

    // The attached builder; null when it is of another class.
    Routing::CreateFabricationBuilder* GetRoutingBuilder();

    // A copy of the preselected set (a std::set<tag_t>, null: none) into m_address; the caller's
    // set is emptied.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    // The name button asks for the part's name; a change of the collection is counted in the
    // status line.
    OM::UpdateResult update() override;
    // Whether there is something to collect into a named part whose required texts are filled in.
    bool okay() override;
    // Makes the fabrication. 0 when it was made; 1, with the model as it was and the user told,
    // when a required text is empty or the host refused or raised (whatever it threw). Once the
    // host was asked, made or not, the collection is emptied: the next Apply starts from a new
    // collection.
    int on_apply() override;
    // The three top-level items of the layout: the two groups and the "Attributes" block.
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

private:
    void implement_init(void* initObject);
    // Picks of the collector: a segment is taken, an overstock (or what belongs to one) is
    // refused.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    // The copied set is freed and the highlights the dialog made are taken off.
    void implement_destroy();

    void AskPartName();
    std::set<tag_t>* CopiedSet() const { return static_cast<std::set<tag_t>*>(m_address); }
    void FreeCopiedSet();
    // Tells the user on the information dialog.
    void Inform(const char* line);

    std::set<tag_t> m_highlighted; // segments the dialog highlighted
};

} // namespace Velt::RoutingUI
