// Specification Copy and Specification Delete as the framework sees them: built without a builder
// and not for editing, one dialog item (the group) each, OK always allowed; Copy's own update
// changes nothing and answers 0.
#include "RoutingUI_SpecificationCopy.hpp"

#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "library/ReuseLibrary.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/Blocks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velt;

namespace {

constexpr const char* kSpecificationDelete = "Velt::RoutingUI::SpecificationDelete";
constexpr const char* kSpecificationCopy = "Velt::RoutingUI::SpecificationCopy";

struct SpecificationCopyDelete : ::testing::Test {
    hostsim::Host host;
    RoutingUI::SpecificationCopyOptions options;
    Routing::Specification doomed{UString("Steam")};

    // Opens the dialog on its data with the user's script; the dialog is cancelled afterwards.
    void Open(const char* dialogClass, const std::function<void(hostsim::Dialog&)>& look) {
        host.user().next(dialogClass, [&](hostsim::Dialog& dialog) {
            look(dialog);
            return hostsim::Press::Cancel;
        });
        void* data = std::string(dialogClass) == kSpecificationCopy ? static_cast<void*>(&options)
                                                                    : static_cast<void*>(&doomed);
        UIFW_create_command(dialogClass, nullptr, data);
    }
};

} // namespace

TEST_F(SpecificationCopyDelete, BothAreBuiltWithoutABuilderNotForEditingAndShowTheirGroup) {
    const std::pair<const char*, std::vector<const char*>> dialogs[] = {
        {kSpecificationCopy,
         {"m_group", "m_label", "m_inheritRelationships", "m_inheritBranchTable", "m_inheritGenderTable",
          "m_ingeritGenericPP"}},
        {kSpecificationDelete, {"m_group", "m_label"}},
    };
    for (const auto& [dialogClass, blocks] : dialogs) {
        SCOPED_TRACE(dialogClass);
        int looked = 0;
        Open(dialogClass, [&](hostsim::Dialog& dialog) {
            ++looked;
            UICOMP& self = dialog.component();
            EXPECT_EQ(self.GetBuilder(), nullptr);
            EXPECT_FALSE(self.ask_editing());
            for (const char* block : blocks) {
                EXPECT_EQ(dialog.child(block).component().GetBuilder(), nullptr) << block;
                EXPECT_FALSE(dialog.child(block).component().ask_editing()) << block;
            }
            EXPECT_TRUE(self.okay());
            ASSERT_EQ(self.ask_num_dialog_items(), 1);
            UIFW_dialog_item_s items[1];
            self.ask_dialog_items(items);
            EXPECT_EQ(items[0].component, &dialog.child("m_group").component());
            EXPECT_EQ(items[0].componentType,
                      MT_ask_component_type("{5194F025-6225-4b13-B20B-6BA5046E3438}"));
        });
        EXPECT_EQ(looked, 1);
    }
}

// A toggle the user changes reaches Copy's update, which answers 0 and leaves the record alone
// until OK.
TEST_F(SpecificationCopyDelete, CopyAnswersEachChangeWithZeroAndWritesNothingBeforeOK) {
    for (const char* toggle :
         {"m_inheritRelationships", "m_inheritBranchTable", "m_inheritGenderTable", "m_ingeritGenericPP"}) {
        SCOPED_TRACE(toggle);
        Open(kSpecificationCopy, [&](hostsim::Dialog& dialog) {
            const std::size_t before = host.framework().updateResults(&dialog.component()).size();
            dialog.child(toggle).toggle(true);
            const std::vector<int> results = host.framework().updateResults(&dialog.component());
            ASSERT_EQ(results.size(), before + 1);
            EXPECT_EQ(results.back(), 0);
        });
        EXPECT_FALSE(options.inheritBranchTable || options.inheritRelationships ||
                     options.inheritConnectionTable || options.inheritGenericPostPlacement);
    }
}

// Without its record or specification each dialog is stopped: above checking level 0 by the
// host's assertion with the dialog's own words, at level 0 by its own error; it never opens.
TEST_F(SpecificationCopyDelete, WithoutItsDataEachDialogIsStoppedByTheAssertionAboveLevelZero) {
    const std::pair<const char*, const char*> dialogs[] = {
        {kSpecificationCopy, "data != NULL\nInitialization data is required for this dialog."},
        {kSpecificationDelete, "data != NULL\nSpecification dialog initialization data is null."},
    };
    for (const auto& [dialogClass, assertion] : dialogs) {
        for (int level : {0, 1, 2}) {
            SCOPED_TRACE(std::string(dialogClass) + " at level " + std::to_string(level));
            host.setCheckingLevel(level);
            try {
                UIFW_create_command(dialogClass, nullptr, nullptr);
                ADD_FAILURE() << "the dialog opened";
            } catch (const Error::Exception& e) {
                if (level > 0) {
                    EXPECT_EQ(e.Code(), ERROR_ASSERTION_CODE);
                    EXPECT_EQ(e.Message(), assertion);
                } else {
                    EXPECT_EQ(e.Code(), ROUTE_ERR_SPEC_DIALOG_WITHOUT_DATA);
                }
            }
        }
    }
}

// A confirmed delete that the file took is an accepted OK: the command answers as accepted, and
// the specification is removed from the file once.
TEST_F(SpecificationCopyDelete, AConfirmedDeleteIsAcceptedAndRemovesTheSpecificationOnce) {
    host.library().addSpecification(Routing::Specification(UString("Steam"), 1));
    host.library().addSpecification(Routing::Specification(UString("Water"), 1));
    host.user().next(kSpecificationDelete, [](hostsim::Dialog&) { return hostsim::Press::Ok; });
    EXPECT_EQ(UIFW_create_command(kSpecificationDelete, nullptr, &doomed), -2);
    EXPECT_EQ(host.library().specificationSaves(), (std::vector<std::string>{"remove Steam"}));
    EXPECT_EQ(host.library().specification("Steam"), nullptr);
    EXPECT_NE(host.library().specification("Water"), nullptr);
}
