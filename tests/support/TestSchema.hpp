// A small schema declared with the library's registration pattern, for the tests of the pattern
// itself and of the framework's road of a command.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

#include <string>
#include <vector>

namespace Velt::RoutingUI::Testing {

// What the test classes' own parts did, in order.
std::vector<std::string>& Trace();

// The list is a macro over two macros: whoever is handed it supplies A and V and so decides what
// an entry turns into. An A entry gives type, member, accessor name and tag; the OwnerTag entry
// further down, for instance, yields the SetOwnerTag that InitCreate calls.
#define VOXA_ATTRIBUTES_TestBlock(A, V) A(Integer, m_count, Count, 0x80000000)

VOXA_CLASS_ID(TestBlock)
class TestBlock : public UICOMP {
    // Attributes and classes of this header share one run of tags without gap or repeat:
    // 0x80000000 to 0x8000000B for the attributes, 0x8000000C to 0x80000012 for the classes. The
    // next unused number is 0x80000013.
    VOXA_UI_CLASS(TestBlock, UICOMP, "Velt::RoutingUI::Testing::TestBlock", 0x8000000C, KindUi,
                  VOXA_ATTRIBUTES_TestBlock)
public:
    void* receivedInit = nullptr;
    OM::UpdateResult update() override;

private:
    void implement_init(void* initObject);
};

// The V entry takes one argument more than an A entry, a plural and a singular name (Values,
// Value), because it stands for an array whose elements are also reached one by one.
#define VOXA_ATTRIBUTES_TestDialog(A, V)                                                                     \
    A(ChildBlock<TestBlock>, m_block, Block, 0x80000001)                                                     \
    A(Real, m_length, Length, 0x80000002)                                                                    \
    A(Point, m_origin, Origin, 0x80000003)                                                                   \
    A(Text, m_name, Name, 0x80000004)                                                                        \
    A(ModelTag, m_edited, Edited, 0x80000005)                                                                \
    A(LogicalWithDefault, m_listSensitivity, ListSensitivity, 0x80000006)                                    \
    V(IntegerArray, m_values, Values, Value, 0x80000007)                                                     \
    A(Reference<TestBlock>, m_watched, Watched, 0x80000008)                                                  \
    A(FileText, m_fileName, FileName, 0x80000009)

VOXA_CLASS_ID(TestDialog)
class TestDialog : public UICOMP {
    VOXA_UI_CLASS(TestDialog, UICOMP, "Velt::RoutingUI::Testing::TestDialog", 0x8000000D, KindUi,
                  VOXA_ATTRIBUTES_TestDialog)
public:
    void set_default_configuration() override;
    OM::UpdateResult update() override;

protected:
    // Declared without virtual or override, unlike the two public methods: a subclass that
    // declares the same name, as TestOwnSubDialog does, adds its own part beside this one instead
    // of replacing it.
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_on_reference_deleted(OM::Object* deleted);
};

// Adds nothing: registers with no attributes and inherits the parent's own parts once.
VOXA_CLASS_ID(TestPlainSubDialog)
class TestPlainSubDialog : public TestDialog {
    VOXA_UI_CLASS(TestPlainSubDialog, TestDialog, "Velt::RoutingUI::Testing::TestPlainSubDialog", 0x8000000E,
                  KindUi, VOXA_NO_ATTRIBUTES)
};

// Has parts of its own, which run after (init) or before (filter) its parent's.
VOXA_CLASS_ID(TestOwnSubDialog)
class TestOwnSubDialog : public TestDialog {
    VOXA_UI_CLASS(TestOwnSubDialog, TestDialog, "Velt::RoutingUI::Testing::TestOwnSubDialog", 0x8000000F,
                  KindUi, VOXA_NO_ATTRIBUTES)
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_destroy();
};

// The abstract kind: PreviewPoint raises unless a subclass provides it.
VOXA_CLASS_ID(TestAbstractTool)
class TestAbstractTool : public UICOMP {
    VOXA_UI_CLASS(TestAbstractTool, UICOMP, "Velt::RoutingUI::Testing::TestAbstractTool", 0x80000010,
                  KindAbstractUi, VOXA_NO_ATTRIBUTES)
public:
    virtual void PreviewPoint();
};

VOXA_CLASS_ID(TestConcreteTool)
class TestConcreteTool : public TestAbstractTool {
    // Registered with the ordinary kind but without a PreviewPoint of its own, so a call on a
    // TestConcreteTool ends in the version of TestAbstractTool.
    VOXA_UI_CLASS(TestConcreteTool, TestAbstractTool, "Velt::RoutingUI::Testing::TestConcreteTool",
                  0x80000011, KindUi, VOXA_NO_ATTRIBUTES)
};

#define VOXA_ATTRIBUTES_TestOption(A, V)                                                                     \
    A(Tag, m_owner, OwnerTag, 0x8000000A) A(Opaque<>, m_data, Data, 0x8000000B)

VOXA_CLASS_ID(TestOption)
class TestOption : public OM::MethodicObject {
    // Unlike the dialogs, this class derives from OM::MethodicObject and its macro takes no kind
    // argument.
    VOXA_OM_CLASS(TestOption, OM::MethodicObject, "Velt::RoutingUI::Testing::TestOption", 0x80000012,
                  VOXA_ATTRIBUTES_TestOption)
public:
    VOXA_THIS_CLASS_ID_MEMBER
    void InitCreate(tag_t owner) { SetOwnerTag(owner); }
};

struct TestOptionFactory {
    static TestOption* Create(tag_t owner) {
        // The owner passes through unchanged; InitCreate takes the same single tag, so a change to
        // one parameter list has to be made in both.
        return Glue::CreateWithFactory<TestOption>(TestOptionClassId, owner);
    }
};

} // namespace Velt::RoutingUI::Testing
