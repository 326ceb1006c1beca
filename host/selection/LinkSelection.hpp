// The link-selection manager: the interpart links a dialog made for picks of objects outside the
// work part, and how it treats them.
#pragma once

#include "base/Types.hpp"

#include <vector>

namespace Velt {
class UICOMP;
}

namespace Velt::UI::Comp {

class LinkSelectionManager {
public:
    struct Link {
        tag_t object;
        bool associative;
        bool referencedByFeature;
    };

    // Whether a link to the object with that associativity exists.
    bool IsLinkPresent(tag_t object, bool associative) const;
    // Releases every link no feature refers to; the flag is the host's and is recorded.
    void ReleaseAllLinksNotReferencedByAFeature(bool flag);
    void SetPreventDuplicateLinks(bool prevent) { m_preventDuplicates = prevent; }
    bool GetPreventDuplicateLinks() const { return m_preventDuplicates; }
    // A link made for a pick; a duplicate is not added while duplicates are prevented.
    void AddLink(const Link& link);
    const std::vector<Link>& Links() const { return m_links; }
    const std::vector<bool>& ReleaseCalls() const { return m_releaseCalls; }

private:
    std::vector<Link> m_links;
    std::vector<bool> m_releaseCalls;
    bool m_preventDuplicates = false;
};

// The manager of the component's dialog (made on first use), or with no component the
// session's global manager, which a test may take away (null then).
LinkSelectionManager* GetLinkSelectionManager(UICOMP* component = nullptr);

} // namespace Velt::UI::Comp

extern "C" {
// Whether picks in other parts make associative interpart links.
bool SEL__ask_associative_interpart_toggle(void);
}
