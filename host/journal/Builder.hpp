// The base of every host builder and the "Builder" interface that commits and destroys them.
#pragma once

#include "journal/JAM.hpp"
#include "om/OM.hpp"

namespace Velt {

namespace JAM {
class BuilderInterface;
}

class JAX_BUILDER : public OM::TaggedObject {
public:
    JAX_BUILDER() = default;
    // The builder's class as the host names it ("DeleteObjectsBuilder").
    virtual const char* BuilderClassName() const = 0;
    bool Committed() const { return m_committed; }
    // Whether what was set on the builder can be committed: 0 when it can, otherwise the code
    // of what is missing. A builder that needs nothing answers 0.
    virtual int Validate() const { return 0; }

protected:
    // Applies what was set on the builder to the model; the committed object's tag, if any,
    // goes to result. Non-zero is a failure and changes nothing.
    virtual int DoCommit(tag_t* result);

private:
    friend class JAM::BuilderInterface;
    bool m_committed = false;
};

namespace JAM {
class BuilderInterface : public JournalledInterface {
public:
    BuilderInterface() : JournalledInterface("Builder") {}
    int Commit(JAX_BUILDER* builder, tag_t* result);
    // Deletes the builder; its tag no longer resolves.
    int Destroy(JAX_BUILDER* builder);
};
} // namespace JAM

} // namespace Velt
