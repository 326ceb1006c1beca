// The registration pattern: what the host receives for each class, the generated accessors and
// the lifetime of the registrations.
#include "TestSchema.hpp"
#include "control/hostsim.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <link.h>
#include <map>

using namespace Velt;
using namespace Velt::RoutingUI::Testing;

namespace {

// Returns null both for an unregistered class and for an unknown attribute. Only the class's own
// table is searched, not those of its parents.
const ClassAttributeStruct* RecordOf(const char* className, const char* attribute) {
    const OM::ClassInfo* cls = OM::FindClass(className);
    if (!cls)
        return nullptr;
    for (int i = 0; i < cls->attributeCount; ++i) {
        if (std::strcmp(cls->attributes[i].name, attribute) == 0)
            return &cls->attributes[i];
    }
    return nullptr;
}

// The names of the initializers the loader ran for the loaded library, in the order it ran them:
// its initializer array as relocated in memory, named through the file's symbol table.
std::vector<std::string> InitializersOf(const std::string& file) {
    // Carries the wanted name in and the load address out. dl_iterate_phdr takes a plain function
    // pointer, so the lambda cannot capture and reaches this through the void pointer.
    struct Found {
        const std::string* file;
        ElfW(Addr) base = 0;
        bool found = false;
    } found{&file};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& f = *static_cast<Found*>(data);
            // The loader may report a full path, so the wanted name is compared with its end. The
            // leading slash in a name such as /libvoxa.so keeps a library whose name merely ends
            // the same way from matching.
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.size() >= f.file->size() &&
                name.compare(name.size() - f.file->size(), f.file->size(), *f.file) == 0) {
                // The distance between the addresses written in the file and those in memory; it
                // is added to or taken from file addresses further down.
                f.base = info->dlpi_addr;
                f.found = true;
                // A nonzero result stops the walk over the loaded libraries.
                return 1;
            }
            return 0;
        },
        &found);
    if (!found.found)
        return {};
    // Section headers and the full symbol table need not be mapped at run time, so they are read
    // from the file. Opening at the end makes tellg() give the file size.
    std::ifstream in(std::string(VOXA_LIB_DIR) + file, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(in ? static_cast<std::size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that could not be opened, for which the buffer is empty.
    if (bytes.size() < sizeof(Elf64_Ehdr))
        return {};
    const auto& header = *reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + header.e_shoff);
    // Section names are offsets into one string section, whose index stands in the file header.
    const char* sectionNames = bytes.data() + sections[header.e_shstrndx].sh_offset;
    const Elf64_Shdr* initArray = nullptr;
    const Elf64_Shdr* symbols = nullptr;
    // The initializer array is found by its name and the symbol table by its type. A stripped
    // library has no such table, and the function then returns an empty list, which the caller
    // treats as a failure.
    for (int i = 0; i < header.e_shnum; ++i) {
        if (std::strcmp(sectionNames + sections[i].sh_name, ".init_array") == 0)
            initArray = &sections[i];
        if (sections[i].sh_type == SHT_SYMTAB)
            symbols = &sections[i];
    }
    if (!initArray || !symbols)
        return {};
    // Maps file addresses to function names. The full table is used because initializer functions
    // local to a source file do not appear in the dynamic symbol table.
    std::map<ElfW(Addr), std::string> named;
    const char* symbolNames = bytes.data() + sections[symbols->sh_link].sh_offset;
    const auto* symbol = reinterpret_cast<const Elf64_Sym*>(bytes.data() + symbols->sh_offset);
    for (std::size_t i = 0; i < symbols->sh_size / sizeof(Elf64_Sym); ++i) {
        if (ELF64_ST_TYPE(symbol[i].st_info) == STT_FUNC)
            named[symbol[i].st_value] = symbolNames + symbol[i].st_name;
    }
    std::vector<std::string> order;
    // The array is read in memory, where the loader has already turned its entries into absolute
    // addresses.
    const auto* entries = reinterpret_cast<const ElfW(Addr)*>(found.base + initArray->sh_addr);
    for (std::size_t i = 0; i < initArray->sh_size / sizeof(ElfW(Addr)); ++i) {
        // Taking the base off gives back the file address: with base 0x7f0000000000, the entry
        // 0x7f0000001230 is looked up as 0x1230.
        auto name = named.find(entries[i] - found.base);
        // An entry without a symbol is kept as an empty string, so that positions in the result
        // still match the order of running.
        order.push_back(name != named.end() ? name->second : std::string());
    }
    return order;
}

// Creates the object by its registered name, as the host would. The result is null if creation
// gives no object or one of another type; objects made this way are ended with OM::DeleteObject.
template <class T> T* Make() { return dynamic_cast<T*>(OM::CreateObjectByName(T::kFullName)); }

struct ClassGlue : ::testing::Test {
    hostsim::Host host;
};

} // namespace

TEST_F(ClassGlue, RegistrationRowReachesTheHost) {
    const OM::ClassInfo* cls = OM::FindClass("Velt::RoutingUI::Testing::TestDialog");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->parentName, "Velt::UICOMP");
    EXPECT_EQ(cls->schema, "Velt::RoutingUI::Testing::TestDialog");
    // The schema's class tags start right after its highest attribute tag, 0x8000000B. The first
    // class has 0x8000000C, and TestDialog, the second, has 0x8000000D.
    EXPECT_EQ(cls->tag, 0x8000000Du);
    EXPECT_EQ(cls->kind, 0x1200u);
    EXPECT_EQ(cls->attributeCount, 9);
    // Registration writes the identifier it was given into the class's own variable, so the host's
    // record and the variable must agree and be nonzero.
    EXPECT_EQ(cls->id, TestDialogClassId);
    EXPECT_NE(TestDialogClassId, 0);
    EXPECT_STREQ(OM_ask_class_name(TestDialogClassId), "Velt::RoutingUI::Testing::TestDialog");
    EXPECT_EQ(OM::FindClass("Velt::RoutingUI::Testing::TestAbstractTool")->kind, 0x1201u);
    EXPECT_EQ(OM::FindClass("Velt::RoutingUI::Testing::TestOption")->kind, 0x1000u);
    EXPECT_EQ(OM::FindClass("Velt::RoutingUI::Testing::TestOption")->parentName, "Velt::OM::MethodicObject");
}

TEST_F(ClassGlue, ClassesWithoutAttributesRegisterCountZeroAndNoTable) {
    for (const char* name :
         {"Velt::RoutingUI::Testing::TestPlainSubDialog", "Velt::RoutingUI::Testing::TestConcreteTool"}) {
        SCOPED_TRACE(name);
        const OM::ClassInfo* cls = OM::FindClass(name);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->attributeCount, 0);
        // The table pointer must be null, not the address of an empty table.
        EXPECT_EQ(cls->attributes, nullptr);
    }
}

TEST_F(ClassGlue, ClassTagsFollowTheSchemasAttributeTags) {
    // Eleven attributes 0x80000000..0x8000000B (TestOption's are the schema's last), then the
    // classes in the schema's order.
    std::uint32_t highestAttribute = 0;
    std::vector<std::uint32_t> classTags;
    for (const OM::ClassInfo* cls : OM::RegisteredClasses()) {
        // Other libraries in the process register classes too, so only those of this test schema
        // are counted.
        if (cls->schema != "Velt::RoutingUI::Testing::TestDialog")
            continue;
        classTags.push_back(cls->tag);
        for (int i = 0; i < cls->attributeCount; ++i)
            highestAttribute = std::max(highestAttribute, cls->attributes[i].tag);
    }
    // Seven classes give the tags 0x8000000C to 0x80000012. The loop below also relies on
    // RegisteredClasses() listing them in the schema's order.
    ASSERT_EQ(classTags.size(), 7u);
    EXPECT_EQ(highestAttribute, 0x8000000Bu);
    for (std::size_t i = 0; i < classTags.size(); ++i)
        EXPECT_EQ(classTags[i], highestAttribute + 1 + i);
}

TEST_F(ClassGlue, AttributeRecordsCarryKindTypeCountFlagsAndOffsets) {
    struct Case {
        const char* attribute;
        std::uint16_t type, count;
        std::uint32_t flags, tag;
        const char* allowed;
        const char* defaultValue;
    };
    // In the count column 0 stands for a single value, 3 for the three coordinates of m_origin and
    // 0xFFFF for the array m_values, whose length can change. m_length and m_origin share type 6
    // and differ in the count.
    const Case cases[] = {
        {"m_block", 4, 0, 0x10001, 0x80000001, "Velt::RoutingUI::Testing::TestBlock", nullptr},
        {"m_length", 6, 0, 0x1, 0x80000002, nullptr, nullptr},
        {"m_origin", 6, 3, 0x1, 0x80000003, nullptr, nullptr},
        {"m_name", 13, 0, 0x201, 0x80000004, nullptr, nullptr},
        {"m_edited", 9, 0, 0x604001, 0x80000005, nullptr, nullptr},
        {"m_listSensitivity", 0, 0, 0x1, 0x80000006, nullptr, ""},
        {"m_values", 3, 0xFFFF, 0x201, 0x80000007, nullptr, nullptr},
        {"m_watched", 4, 0, 0x1, 0x80000008, "Velt::RoutingUI::Testing::TestBlock", nullptr},
        {"m_fileName", 16, 0, 0x10000201, 0x80000009, nullptr, nullptr},
    };
    // A live object is needed because the offsets are checked against real member addresses.
    TestDialog* dialog = Make<TestDialog>();
    ASSERT_NE(dialog, nullptr);
    const char* base = reinterpret_cast<const char*>(dialog);
    // The test subtracts the object's address from each member's address and compares the result
    // with the recorded offset, so moving a member in the class needs no change here.
    const std::map<std::string, const void*> members = {
        {"m_block", &dialog->m_block},      {"m_length", &dialog->m_length},
        {"m_origin", &dialog->m_origin},    {"m_name", &dialog->m_name},
        {"m_edited", &dialog->m_edited},    {"m_listSensitivity", &dialog->m_listSensitivity},
        {"m_values", &dialog->m_values},    {"m_watched", &dialog->m_watched},
        {"m_fileName", &dialog->m_fileName}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        const ClassAttributeStruct* r = RecordOf(TestDialog::kFullName, c.attribute);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->type, c.type);
        EXPECT_EQ(r->count, c.count);
        EXPECT_EQ(r->flags, c.flags);
        EXPECT_EQ(r->tag, c.tag);
        // The record points to the identifier variable and does not hold its value, as the
        // identifier is known only once the class is registered.
        EXPECT_EQ(r->classId, &TestDialogClassId);
        EXPECT_EQ(r->offset,
                  static_cast<std::uint32_t>(static_cast<const char*>(members.at(c.attribute)) - base));
        // The flag and the pointer say the same thing twice and must agree: a set flag with a null
        // list, or the reverse, fails one of these checks.
        EXPECT_EQ(r->hasAllowed, c.allowed ? 1 : 0);
        if (c.allowed) {
            ASSERT_NE(r->allowedClasses, nullptr);
            EXPECT_STREQ(r->allowedClasses[0], c.allowed);
        } else {
            EXPECT_EQ(r->allowedClasses, nullptr);
        }
        EXPECT_EQ(r->hasDefault, c.defaultValue ? 1 : 0);
        if (c.defaultValue)
            EXPECT_STREQ(r->defaultValue, c.defaultValue);
        else
            EXPECT_EQ(r->defaultValue, nullptr);
        // The related attribute is the host's null identifier, words 0, 0xFFFFFFFF, 0xFFFFFFFF.
        std::uint32_t words[3];
        // Reads the raw words at byte 72 of the record. The number is tied to the record's layout,
        // so a field added or resized before that place means changing it.
        std::memcpy(words, reinterpret_cast<const char*>(r) + 72, sizeof words);
        EXPECT_EQ(words[0], 0u);
        EXPECT_EQ(words[1], 0xFFFFFFFFu);
        EXPECT_EQ(words[2], 0xFFFFFFFFu);
        // Registration filled the attribute identifier in.
        EXPECT_EQ(r->attributeId->classId, TestDialogClassId);
    }
    OM::DeleteObject(dialog);
}

TEST_F(ClassGlue, SettersWriteThroughTheObjectModelWithUndo) {
    TestDialog* dialog = Make<TestDialog>();
    dialog->SetLength(12.5);
    dialog->SetOrigin({1, 2, 3});
    dialog->SetName("pipe run");
    dialog->SetEdited(42);
    EXPECT_EQ(dialog->GetLength(), 12.5);
    EXPECT_EQ(dialog->GetOrigin(), (Math::Point3{1, 2, 3}));
    EXPECT_EQ(dialog->GetName(), UString("pipe run"));
    EXPECT_EQ(dialog->GetEdited(), 42u);
    // Reads the value by attribute name through the host, which proves that the setter and the
    // registered offset reach the same storage.
    EXPECT_EQ(std::get<double>(OM::AskAttribute(dialog, "m_length")), 12.5);
    // Four setter calls leave four entries in call order, so index 3 is the last one, m_edited.
    ASSERT_EQ(host.om().undoLog().size(), 4u);
    EXPECT_EQ(host.om().undoLog()[3].attribute, "m_edited");

    // An object the host does not track is not logged.
    host.om().setFlags(dialog, OM::OmFlagNotLogged);
    // The value must still change although the log stays at four entries: the flag turns off
    // logging, not writing.
    dialog->SetLength(1.0);
    EXPECT_EQ(host.om().undoLog().size(), 4u);
    EXPECT_EQ(dialog->GetLength(), 1.0);
    OM::DeleteObject(dialog);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(ClassGlue, ElementSetterIndexRules) {
    struct Case {
        const char* name;
        int index;
        bool raises;
        std::vector<int> expected;
    };
    // The array starts as 10, 20, 30, so its length is 3. Index 1 replaces, index 3 appends, and 4
    // would leave a gap and is refused, as is -1.
    const Case cases[] = {
        {"replaces below the length", 1, false, {10, 99, 30}},
        {"appends at the length", 3, false, {10, 20, 30, 99}},
        {"refuses past the length", 4, true, {10, 20, 30}},
        {"refuses a negative index", -1, true, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog* dialog = Make<TestDialog>();
        // Starts from an explicit length of 0; the loop then appends by always writing at the
        // current size: 0, 1, 2.
        dialog->SetNumValues(0);
        for (int v : {10, 20, 30})
            dialog->SetValue(static_cast<int>(dialog->GetValues().size()), v);
        if (c.raises) {
            try {
                dialog->SetValue(c.index, 99);
                ADD_FAILURE() << "no index error";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Code(), OM::IndexOutOfRangeCode);
            }
        } else {
            dialog->SetValue(c.index, 99);
        }
        // Compared after a refusal too, which shows that a raised index error leaves the array as
        // it was.
        std::vector<int> actual(dialog->GetValues().begin(), dialog->GetValues().end());
        EXPECT_EQ(actual, c.expected);
        OM::DeleteObject(dialog);
    }
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(ClassGlue, ElementGetterAndLengthRefusePastTheArray) {
    TestDialog* dialog = Make<TestDialog>();
    EXPECT_EQ(dialog->GetNumValues(), 0) << "an array never set is empty";
    for (int v : {10, 20})
        dialog->SetValue(dialog->GetNumValues(), v);
    EXPECT_EQ(dialog->GetNumValues(), 2);
    EXPECT_EQ(dialog->GetValue(0), 10);
    EXPECT_EQ(dialog->GetValue(1), 20);
    // With two elements the index 2 is already refused here, while the setter takes an index equal
    // to the length as an append.
    for (int index : {2, 3, -1}) {
        SCOPED_TRACE(index);
        try {
            (void)dialog->GetValue(index);
            ADD_FAILURE() << "no index error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Code(), OM::IndexOutOfRangeCode);
        }
    }
    OM::DeleteObject(dialog);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(ClassGlue, SetNumResizesWithZeroedElements) {
    TestDialog* dialog = Make<TestDialog>();
    dialog->SetNumValues(3);
    ASSERT_EQ(dialog->GetValues().size(), 3u);
    EXPECT_EQ(dialog->GetValues()[2], 0);
    // Goes from three elements down to one, so the same call both grows and shrinks the array.
    dialog->SetNumValues(1);
    EXPECT_EQ(dialog->GetValues().size(), 1u);
    OM::DeleteObject(dialog);
}

TEST_F(ClassGlue, FactoryCreatesAndRunsInitCreate) {
    TestOption* option = TestOptionFactory::Create(77);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->GetOwnerTag(), 77u);
    EXPECT_TRUE(OM::IsKindOf(option, TestOptionClassId));
    // Compares addresses and not values: the class member and the global must be one variable, or
    // a later registration would update just one of them.
    EXPECT_EQ(&TestOption::ThisClassId, &TestOptionClassId);
    EXPECT_EQ(TAG_ask_pointer_of_tag(option->Tag()), option);
    // The tag is saved first because the object cannot be asked for it once it is deleted.
    const tag_t tag = option->Tag();
    OM::DeleteObject(option);
    EXPECT_EQ(TAG_ask_pointer_of_tag(tag), nullptr);
}

TEST_F(ClassGlue, AbstractOperationRaisesWithTheObjectAndItsClass) {
    auto* tool = Make<TestConcreteTool>();
    ASSERT_NE(tool, nullptr);
    char expected[256];
    // The message contains the object's address, so the expected text is built at run time. It
    // names the class that declares the operation, TestAbstractTool, and then the object's actual
    // class, TestConcreteTool.
    std::snprintf(expected, sizeof expected,
                  "Attempt to invoke abstract method TestAbstractTool::PreviewPoint on &%p of class %s",
                  static_cast<void*>(tool), "Velt::RoutingUI::Testing::TestConcreteTool");
    try {
        tool->PreviewPoint();
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 580203);
        EXPECT_EQ(e.Message(), expected);
        EXPECT_EQ(e.Stem(), "TestSchema_SchemaRegistrant");
    }
    OM::DeleteObject(tool);
}

TEST_F(ClassGlue, DeletingAnObjectTellsItsReferrers) {
    auto* dialog = Make<TestDialog>();
    auto* block = Make<TestBlock>();
    dialog->SetWatched(block);
    // Empties the trace after the setup, so that what remains comes from the deletion alone.
    Trace().clear();
    OM::DeleteObject(block);
    EXPECT_EQ(Trace(), std::vector<std::string>{"TestDialog::reference deleted"});
    // The reference is cleared as well as reported, so the dialog does not keep a pointer to a
    // deleted block.
    EXPECT_EQ(dialog->GetWatched(), nullptr);
    OM::DeleteObject(dialog);
}

TEST_F(ClassGlue, FailedRegistrationReleasesItsStorage) {
    // The name is already held by TestDialog, so the registration has to fail. The variable is
    // static and starts at 0, which shows afterwards that no identifier was written.
    static int duplicateId = 0;
    // Taken as a baseline, so the check concerns only what the failed call itself allocated.
    const std::size_t before = host.memory().outstanding();
    EXPECT_THROW(RoutingUI::Glue::Register(TestDialog::kFullName, &duplicateId, 1, RoutingUI::Glue::KindUi, 0,
                                           nullptr, "Velt::UICOMP", "Duplicate", nullptr, nullptr),
                 Error::Exception);
    EXPECT_EQ(host.memory().outstanding(), before);
    EXPECT_EQ(duplicateId, 0);
}

TEST_F(ClassGlue, PluginRegistersAtLoadAndWithdrawsAtUnload) {
    const std::string path = std::string(VOXA_LIB_DIR) + "/voxa_unload_probe.so";
    // Loading runs the plugin's static initializers, which register its classes, so the lookups
    // right after need no further call.
    void* plugin = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
    const OM::ClassInfo* child = OM::FindClass("Velt::RoutingUI::Probe::ProbeChild");
    ASSERT_NE(child, nullptr);
    const OM::ClassInfo* parent = OM::ParentOf(*child);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->name, "Velt::RoutingUI::Probe::ProbeParent");
    EXPECT_EQ(child->tag, 0x80000002u);

    auto holdersNull = reinterpret_cast<bool (*)()>(dlsym(plugin, "voxa_probe_holders_null"));
    ASSERT_NE(holdersNull, nullptr);
    EXPECT_FALSE(holdersNull());
    // Unloading runs the destructors that withdraw the classes. The records found above must not
    // be used after this, so the checks look the classes up by name again.
    ASSERT_EQ(dlclose(plugin), 0);
    EXPECT_EQ(OM::FindClass("Velt::RoutingUI::Probe::ProbeChild"), nullptr);
    EXPECT_EQ(OM::FindClass("Velt::RoutingUI::Probe::ProbeParent"), nullptr);
}

TEST_F(ClassGlue, ReleasedHoldersPointToNothing) {
    const std::string path = std::string(VOXA_LIB_DIR) + "/voxa_unload_probe.so";
    void* plugin = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
    auto release = reinterpret_cast<void (*)()>(dlsym(plugin, "voxa_probe_release"));
    auto holdersNull = reinterpret_cast<bool (*)()>(dlsym(plugin, "voxa_probe_holders_null"));
    // Withdraws the registrations while the plugin is still loaded. The holders are then asked
    // directly, which is no longer possible after dlclose.
    release();
    EXPECT_TRUE(holdersNull());
    EXPECT_EQ(OM::FindClass("Velt::RoutingUI::Probe::ProbeParent"), nullptr);
    dlclose(plugin); // the holders' own destructors then find nothing to withdraw
}

// A module global reports at its construction and at its destruction whether the class is
// registered. Both answers must be no: it is built before the registration and destroyed after the
// withdrawal, as destructors run in the reverse order of construction.
TEST_F(ClassGlue, ModuleGlobalsOutliveTheRegistrationsWhateverTheLinkOrder) {
    const std::string path = std::string(VOXA_LIB_DIR) + "/voxa_order_probe.so";
    void* plugin = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
    EXPECT_NE(OM::FindClass("Velt::RoutingUI::OrderProbe::Ordered"), nullptr);
    ASSERT_EQ(dlclose(plugin), 0);
    EXPECT_EQ(OM::FindClass("Velt::RoutingUI::OrderProbe::Ordered"), nullptr);
    std::vector<std::string> witnessed;
    // The host's log may hold other lines, so only those starting with the probe's text are kept.
    // Their order is part of the check.
    for (const std::string& line : host.messages().log()) {
        if (line.rfind("order probe global", 0) == 0)
            witnessed.push_back(line);
    }
    EXPECT_EQ(witnessed, (std::vector<std::string>{"order probe global built: class not registered",
                                                   "order probe global destroyed: class not registered"}));
}

// The library's own module globals (the launch state of its utilities) are built before the first
// of its classes registers; the destructors then run in the opposite order at unload.
TEST_F(ClassGlue, TheLibrarysModuleGlobalsAreBuiltBeforeItsClassesRegister) {
    // The leading slash serves twice: it joins the name to the library directory, and it limits
    // the comparison with the loader's paths to a whole file name.
    const std::vector<std::string> order = InitializersOf("/libvoxa.so");
    ASSERT_FALSE(order.empty()) << "the library's initializers cannot be read";
    // Builds a search condition for a piece of text. The inner lambda copies the text, because the
    // parameter is gone by the time find_if calls it.
    auto contains = [](const std::string& text) {
        return [text](const std::string& name) { return name.find(text) != std::string::npos; };
    };
    const auto globals = std::find_if(order.begin(), order.end(), contains("RoutingUI_Utilities.cpp"));
    const auto firstRegistration = std::find_if(order.begin(), order.end(), contains("SchemaRegistrant"));
    // Both must be found before they are compared, since a missing one would stand at the end of
    // the list and could make the order look right.
    ASSERT_NE(globals, order.end()) << "the utilities build no globals";
    ASSERT_NE(firstRegistration, order.end()) << "no registration found";
    // Compares positions in the order of running, so a smaller number means that the initializer
    // ran earlier.
    EXPECT_LT(globals - order.begin(), firstRegistration - order.begin())
        << *firstRegistration << " runs before " << *globals;
}
