// The File New dialog's set-up object and the builder it makes.
#pragma once

#include "journal/Builder.hpp"
#include "om/OM.hpp"

#include <vector>

namespace Velt::Gateway {

// What the File New dialog makes: the new part's name, created on commit.
class FileNew : public JAX_BUILDER {
public:
    const char* BuilderClassName() const override { return "FileNew"; }
    const UString& GetPartName() const { return m_partName; }
    void SetPartName(const UString& name) { m_partName = name; }

private:
    UString m_partName;
};

// How the File New dialog is set up, and the builder it leaves behind. An object-model
// object: its creator deletes it (OM_delete_object); the builder is destroyed separately.
class FileNewUiType : public OM::TaggedObject {
public:
    void SetDialogTitle(const UString& title) { m_title = title; }
    const UString& GetDialogTitle() const { return m_title; }
    void SetTemplateOptions(int count, const int* options) { m_options.assign(options, options + count); }
    const std::vector<int>& GetTemplateOptions() const { return m_options; }
    void SetPartUnits(int units) { m_units = units; }
    int GetPartUnits() const { return m_units; }
    void SetNewPartAsRootPart(bool root) { m_rootPart = root; }
    bool GetNewPartAsRootPart() const { return m_rootPart; }
    void SetPostInstantiation(bool post) { m_postInstantiation = post; }
    bool GetPostInstantiation() const { return m_postInstantiation; }
    void SetBuilderData(bool builderData) { m_builderData = builderData; }
    bool GetBuilderData() const { return m_builderData; }

    // The builder the dialog made, or null.
    FileNew* GetBuilder() const { return m_builder; }
    // The dialog makes its builder (a tagged host object) holding the entered name.
    FileNew* CreateBuilder(const UString& partName);

private:
    UString m_title;
    std::vector<int> m_options;
    int m_units = -1;
    bool m_rootPart = false;
    bool m_postInstantiation = true;
    bool m_builderData = false;
    FileNew* m_builder = nullptr;
};

struct FileNewUiTypeFactory {
    static FileNewUiType* Create();
};

} // namespace Velt::Gateway
