/*
 * Registers a handful of test classes with the schema and gives their overrides small bodies that
 * append to one shared trace. A test can then read back which overrides ran, in what order.
 * Nothing here empties the trace, so entries accumulate until a caller clears it.
 */
#include "TestSchema.hpp"

#include "ui/UIFW.hpp"

namespace Velt::RoutingUI::Testing {

// Built on the first call and returned by reference, so callers can clear it as well as read it.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

VOXA_SCHEMA("Velt::RoutingUI::Testing::TestDialog")
VOXA_REGISTER_CLASS(TestBlock, VOXA_ATTRIBUTES_TestBlock)
VOXA_REGISTER_CLASS(TestDialog, VOXA_ATTRIBUTES_TestDialog)
VOXA_REGISTER_CLASS(TestPlainSubDialog, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(TestOwnSubDialog, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(TestAbstractTool, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(TestConcreteTool, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(TestOption, VOXA_ATTRIBUTES_TestOption)
VOXA_THIS_CLASS_ID(TestOption)

void TestBlock::implement_init(void* initObject) {
    receivedInit = initObject;
    Trace().push_back("TestBlock::init");
}

OM::UpdateResult TestBlock::update() {
    Trace().push_back("TestBlock::update");
    changed(this, 2);
    return OM::UpdateResult(1);
}

void TestDialog::implement_init(void* initObject) {
    Trace().push_back("TestDialog::init");
    // The cast from void* is unchecked, so the caller must pass exactly a JAX_BUILDER*.
    SetBuilder(static_cast<JAX_BUILDER*>(initObject));
    create_tree(false);
}

void TestDialog::implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
    Trace().push_back("TestDialog::filter");
    // Only a rejection is written: 7 sets *accept to false, while 8 leaves whatever the caller put
    // there.
    if (candidate % 2 == 1)
        *accept = false;
}

void TestDialog::implement_on_reference_deleted(OM::Object* deleted) {
    // Compares addresses without dereferencing the deleted object; other objects leave no trace.
    if (deleted == m_watched)
        Trace().push_back("TestDialog::reference deleted");
}

void TestDialog::set_default_configuration() {
    Trace().push_back("TestDialog::set_default_configuration");
    set_title("##12Test Dialog");
}

OM::UpdateResult TestDialog::update() {
    Trace().push_back("TestDialog::update event " + std::to_string(ask_event(m_block)));
    return OM::UpdateResult(1);
}

void TestOwnSubDialog::implement_init(void*) { Trace().push_back("TestOwnSubDialog::init"); }

// Leaves the accept flag untouched, so the caller's value stands for every candidate.
void TestOwnSubDialog::implement_filter(UIFW_git_client*, tag_t, bool*) {
    Trace().push_back("TestOwnSubDialog::filter");
}

void TestOwnSubDialog::implement_destroy() { Trace().push_back("TestOwnSubDialog::destroy"); }

void TestAbstractTool::PreviewPoint() {
    Glue::RaiseAbstract(this, "TestAbstractTool::PreviewPoint", "TestSchema_SchemaRegistrant", __LINE__);
}

} // namespace Velt::RoutingUI::Testing
