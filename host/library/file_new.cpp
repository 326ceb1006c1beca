/*
 * Creates new-file builders and their UI type, passing each object to OM::AdoptHostObject before
 * it is used or returned.
 */
#include "library/FileNew.hpp"

namespace Velt::Gateway {

FileNew* FileNewUiType::CreateBuilder(const UString& partName) {
    auto* builder = new FileNew();
    OM::AdoptHostObject(builder);
    builder->SetPartName(partName);
    m_builder = builder;
    return builder;
}

FileNewUiType* FileNewUiTypeFactory::Create() {
    auto* type = new FileNewUiType();
    OM::AdoptHostObject(type);
    return type;
}

} // namespace Velt::Gateway
