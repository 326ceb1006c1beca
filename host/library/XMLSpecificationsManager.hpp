// The specifications file: the routing specifications a site defines, each read by name, added
// (or replaced) and removed as a whole, every change saved to the file at once.
//
// Names compare without regard to letter case: "Steam" and "STEAM" name one specification. A
// failed operation leaves the file as it was and answers the reason:
// ROUTE_ERR_SPEC_FILE_NOT_FOUND when the file the application view names does not exist,
// ROUTE_ERR_SPEC_FILE_WRITE_PROTECTED when it cannot be written.
#pragma once

#include "library/Specification.hpp"

namespace Velt::Routing {

class XMLSpecificationsManager {
public:
    // Fills specification with a copy of the stored one of that name; false, and specification
    // unchanged, when the file holds none.
    static bool GetSpecificationByName(const UString& name, Specification& specification);
    // Stores a copy of the specification in place of the one of its name, or after the others
    // when there is none, and saves the file. ROUTE_ERR_SPEC_NO_NAME for a specification without a
    // name; 0 when saved.
    static int AddSpecificationAndSave(const Specification& specification);
    // Removes the specification of the given one's name and saves the file.
    // ROUTE_ERR_SPEC_NOT_IN_FILE when the file holds none of that name; 0 when removed.
    static int RemoveSpecificationAndSave(const Specification& specification);
    // Whether the file exists and can be written; status says why not (0 when it can).
    static bool CanWriteToSpecificationFile(int& status);
    // The application view changed: the file the new view names is the one read from now on.
    static void NotifyApplicationChanged();
};

} // namespace Velt::Routing
