// Which builders the framework ends when a command's dialog closes: a dialog that tells the
// framework whether it owns its builder (set_delete_builder_on_destroy) decides; one that never
// says has the builders made after the command started ended and a builder it was given kept.
#include "RoutingUI_ClassGlue.hpp"
#include "control/hostsim.hpp"
#include "journal/Builder.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace Velt::RoutingUI::Testing {

struct HandedBuilder : JAX_BUILDER {
    HandedBuilder() { OM::AdoptHostObject(this); }
    const char* BuilderClassName() const override { return "HandedBuilder"; }
};

// Works on the builder it is given as init object, or makes one of its own; tells the framework
// what the test chose.
VOXA_CLASS_ID(BuilderOwningDialog)
class BuilderOwningDialog : public UICOMP {
    VOXA_UI_CLASS(BuilderOwningDialog, UICOMP, "Velt::RoutingUI::Testing::BuilderOwningDialog", 0x80000150,
                  KindUi, VOXA_NO_ATTRIBUTES)
public:
    static inline std::optional<bool> says;
    static inline tag_t made = NULL_TAG;
    void implement_init(void* initObject) {
        JAX_BUILDER* builder = static_cast<JAX_BUILDER*>(initObject);
        if (!builder) {
            builder = new HandedBuilder;
            made = builder->Tag();
        }
        SetBuilder(builder);
        if (says)
            set_delete_builder_on_destroy(*says);
    }
};

VOXA_SCHEMA("Velt::RoutingUI::Testing::BuilderOwningDialog")
VOXA_REGISTER_CLASS(BuilderOwningDialog, VOXA_NO_ATTRIBUTES)

} // namespace Velt::RoutingUI::Testing

using namespace Velt;
using RoutingUI::Testing::BuilderOwningDialog;
using RoutingUI::Testing::HandedBuilder;

TEST(FrameworkEndsBuilders, TheDialogsOwnWordDecidesAndSilenceKeepsTheCommandsBuildersRule) {
    struct Case {
        const char* name;
        std::optional<bool> says;
        bool given; // the builder is made before the command and handed in as init object
        bool ended;
    };
    const Case cases[] = {
        {"never says, given", std::nullopt, true, false},
        {"never says, its own", std::nullopt, false, true},
        {"says keep, its own", false, false, false},
        {"says keep, given", false, true, false},
        {"says end, given", true, true, true},
        {"says end, its own", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host host;
        BuilderOwningDialog::says = c.says;
        BuilderOwningDialog::made = NULL_TAG;
        JAX_BUILDER* handed = c.given ? new HandedBuilder : nullptr;
        const tag_t builder = handed ? handed->Tag() : NULL_TAG;
        std::optional<bool> told;
        host.user().on(BuilderOwningDialog::kFullName, [&](hostsim::Dialog& dialog) {
            told = host.framework().deletesBuilderOnDestroy(dialog.component());
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(BuilderOwningDialog::kFullName, handed);
        EXPECT_EQ(told, c.says);
        const tag_t used = c.given ? builder : BuilderOwningDialog::made;
        ASSERT_NE(used, NULL_TAG);
        OM::Object* live = OM::ObjectOfTag(used);
        EXPECT_EQ(live == nullptr, c.ended);
        if (live)
            OM::DeleteObject(live);
    }
    BuilderOwningDialog::says.reset();
}
