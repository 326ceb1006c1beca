/*
 * Registers the tree control and expression blocks and ties a tree list's life to its control. The
 * easy tree list is found through the address of that list, so the destructor ends it while m_list
 * still exists.
 */
#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/ExpressionBlock.hpp"
#include "ui/blocks/TreeControlBlock.hpp"

namespace Velt::host {
namespace {
int treeControlClassId = 0;
int expressionClassId = 0;
} // namespace

const OM::HostClassParts kUICOMP_tree_controlParts =
    PlainBlockParts<UICOMP_tree_control>(&treeControlClassId);
const OM::HostClassParts kUICOMP_expressionParts = PlainBlockParts<UICOMP_expression>(&expressionClassId);

const OM::HostClassRegistrar treeControlRegistrar{
    {"Velt::UICOMP_tree_control", "Velt::UICOMP_widget", &kUICOMP_tree_controlParts},
    {"Velt::UICOMP_expression", "Velt::UICOMP_double", &kUICOMP_expressionParts},
};
} // namespace Velt::host

namespace Velt {

// The list is made together with the block, so ask_easytl and the destructor have a list to pass
// on from the start.
UICOMP_tree_control::UICOMP_tree_control(int i, void* data)
    : UICOMP_widget(i, data), m_list(std::make_unique<TL_tree_list>()) {}

// The easy tree list goes with its tree list.
UICOMP_tree_control::~UICOMP_tree_control() { UI_ROUTE_end_easytl(m_list.get()); }

ROUTE_EASYTL_app* UICOMP_tree_control::ask_easytl() const { return UI_ROUTE_ask_easytl(m_list.get()); }

const char* UICOMP_tree_control::ComponentTypeIdentifier() const { return "{UICOMP_tree_control}"; }

const char* UICOMP_expression::ComponentTypeIdentifier() const { return "{UICOMP_expression}"; }

} // namespace Velt
