// A deletion tells exactly the objects whose reference attributes (or tags that ask for a
// notice) hold the deleted object, in tag order, and clears those slots; objects that hear of
// every deletion hear of it too. What each holder holds is followed through every write: set,
// overwritten, cleared, held by a deleted holder, an owned child, a truncated array, and a host
// object that an undone deletion brings back and a later deletion takes again.
#include "control/GeometryControl.hpp"
#include "control/hostsim.hpp"
#include "om/OM.hpp"
#include "part/Undo.hpp"
#include "part/UndoLog.hpp"
#include "ui/blocks/BlocksState.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Velt;

namespace {

// "holder: deleted" for every notice, in the order given.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}
std::map<tag_t, std::string>& Names() {
    static std::map<tag_t, std::string> names;
    return names;
}
std::string NameOf(tag_t tag) {
    const auto found = Names().find(tag);
    return found == Names().end() ? std::to_string(tag) : found->second;
}

// Holds one object, owns an array of children, and holds two tags, one of them asking for a notice.
struct Holder : OM::MethodicObject {
    using OM::MethodicObject::MethodicObject;
    void on_reference_deleted(OM::Object* deleted) override {
        Heard().push_back(NameOf(Tag()) + ": " + NameOf(deleted->Tag()));
    }
    void on_object_deleted(tag_t deleted) override {
        Heard().push_back(NameOf(Tag()) + " (any): " + NameOf(deleted));
    }
    static inline OM::AttributeId oneAttId{}, childrenAttId{}, noticeAttId{}, plainAttId{};
    static inline int s_classId = 0;
    OM::Object* m_one = nullptr;
    OM::VarArray<OM::Object*> m_children;
    tag_t m_notice = NULL_TAG;
    tag_t m_plain = NULL_TAG;
};

// A holder that hears of every deletion.
struct Listener : Holder {
    using Holder::Holder;
    bool hears_every_deletion() const override { return true; }
    static inline int s_classId = 0;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
const ClassAttributeStruct kHolderAttributes[] = {
    host::BlockAttribute(&Holder::s_classId, &Holder::oneAttId, "m_one", OM::TypeReference, 0x1,
                         __builtin_offsetof(Holder, m_one), nullptr),
    host::BlockArrayAttribute(&Holder::s_classId, &Holder::childrenAttId, "m_children", OM::TypeReference,
                              0x1 | OM::FlagSubObject, __builtin_offsetof(Holder, m_children)),
    host::BlockAttribute(&Holder::s_classId, &Holder::noticeAttId, "m_notice", OM::TypeTag,
                         0x1 | OM::FlagNoticeOnDelete, __builtin_offsetof(Holder, m_notice), nullptr),
    host::BlockAttribute(&Holder::s_classId, &Holder::plainAttId, "m_plain", OM::TypeTag, 0x1,
                         __builtin_offsetof(Holder, m_plain), nullptr),
};
#pragma GCC diagnostic pop
const OM::HostClassParts kHolderParts{&host::CreateBlock<Holder>, &host::SizeOfBlock<Holder>,
                                      kHolderAttributes, 4, &Holder::s_classId};
const OM::HostClassParts kListenerParts = host::PlainBlockParts<Listener>(&Listener::s_classId);
const OM::HostClassRegistrar registrar{
    {"Velt::Testing::DeletionHolder", "Velt::OM::MethodicObject", &kHolderParts},
    {"Velt::Testing::DeletionListener", "Velt::Testing::DeletionHolder", &kListenerParts}};

// Holders h1 ... h4 and the target t, made in that order, on a fresh stand-in.
struct ObjectModelDeletion {
    hostsim::Host host;
    std::vector<Holder*> holders;

    ObjectModelDeletion() {
        Heard().clear();
        Names().clear();
        for (const char* name : {"h1", "h2", "h3", "h4", "t"})
            holders.push_back(make(name));
    }
    Holder* make(const char* name, const char* className = "Velt::Testing::DeletionHolder") {
        auto* made = dynamic_cast<Holder*>(OM::CreateObjectByName(className));
        Names()[made->Tag()] = name;
        return made;
    }
    tag_t point(const char* name) {
        const tag_t made = host.geometry().point({1, 2, 3});
        Names()[made] = name;
        return made;
    }
    Holder& h(int i) { return *holders[static_cast<std::size_t>(i - 1)]; }
    Holder& target() { return *holders.back(); }
    void hold(Holder& holder, OM::Object* object) {
        OM::SetReferencedObject(&holder, Holder::oneAttId, object);
    }
    void notice(Holder& holder, tag_t object) {
        OM::SetReferencedObject(&holder, Holder::noticeAttId, object);
    }
    void adopt(Holder& owner, std::uint32_t at, OM::Object* child) {
        if (at >= owner.m_children.length)
            OM_set_array_length(&owner, &Holder::childrenAttId, static_cast<int>(at + 1));
        OM::SetReferencedSubObjectAt(&owner, Holder::childrenAttId, at, child);
    }
};

struct Case {
    const char* name;
    // Sets up the holders and deletes an object.
    std::function<void(ObjectModelDeletion&)> act;
    std::vector<std::string> heard;
};

const Case kCases[] = {
    {"only the holders, in tag order",
     [](ObjectModelDeletion& f) {
         f.hold(f.h(3), &f.target());
         f.hold(f.h(1), &f.target());
         f.hold(f.h(2), &f.h(4));
         OM::DeleteObject(&f.target());
         EXPECT_EQ(f.h(1).m_one, nullptr);
         EXPECT_EQ(f.h(3).m_one, nullptr);
         EXPECT_EQ(f.h(2).m_one, &f.h(4));
     },
     {"h1: t", "h3: t"}},
    {"a reference overwritten or cleared holds no more",
     [](ObjectModelDeletion& f) {
         f.hold(f.h(1), &f.target());
         f.hold(f.h(1), &f.h(4));
         f.hold(f.h(2), &f.target());
         f.hold(f.h(2), nullptr);
         f.hold(f.h(3), &f.h(4));
         f.hold(f.h(3), &f.target());
         OM::DeleteObject(&f.target());
         EXPECT_EQ(f.h(1).m_one, &f.h(4));
     },
     {"h3: t"}},
    {"a holder deleted first is not told, nor are the objects it held",
     [](ObjectModelDeletion& f) {
         f.hold(f.h(1), &f.target());
         f.hold(f.h(2), &f.target());
         f.hold(f.h(1), &f.h(1)); // itself: told of no one when it goes
         OM::DeleteObject(&f.h(1));
         OM::DeleteObject(&f.target());
     },
     {"h2: t"}},
    {"a tag that asks for a notice, and one held in two slots",
     [](ObjectModelDeletion& f) {
         const tag_t p = f.point("p");
         f.notice(f.h(2), p);
         OM::SetReferencedObject(&f.h(4), Holder::plainAttId, p);
         f.hold(f.h(1), OM::ObjectOfTag(p));
         f.notice(f.h(1), p);
         EXPECT_EQ(OM_delete_object(p), 0);
         EXPECT_EQ(f.h(1).m_notice, NULL_TAG);
         EXPECT_EQ(f.h(2).m_notice, NULL_TAG);
         EXPECT_EQ(f.h(4).m_plain, p) << "a plain tag keeps its value";
     },
     {"h1: p", "h1: p", "h2: p"}},
    {"an owned child tells its owner and its other holders",
     [](ObjectModelDeletion& f) {
         Holder* child = f.make("c");
         f.adopt(f.h(1), 1, child);
         f.hold(f.h(2), child);
         EXPECT_EQ(OM_delete_object(child->Tag()), 0);
         EXPECT_EQ(f.h(1).m_children[1], nullptr);
     },
     {"h1: c", "h2: c"}},
    {"a child replaced or cut off by a shorter array goes, telling its holders",
     [](ObjectModelDeletion& f) {
         Holder* first = f.make("c1");
         Holder* second = f.make("c2");
         f.adopt(f.h(3), 0, first);
         f.adopt(f.h(3), 1, second);
         f.hold(f.h(1), first);
         f.hold(f.h(2), second);
         f.adopt(f.h(3), 0, f.make("c3"));
         OM_set_array_length(&f.h(3), &Holder::childrenAttId, 1);
         OM::DeleteObject(&f.h(3)); // c3 goes with its owner, held by no other
     },
     {"h1: c1", "h2: c2", "h3: c2"}},
    {"an object that hears of every deletion hears of each, first",
     [](ObjectModelDeletion& f) {
         Holder* listener = f.make("l", "Velt::Testing::DeletionListener");
         f.hold(*listener, &f.target());
         f.hold(f.h(1), &f.target());
         OM::DeleteObject(&f.h(2));
         OM::DeleteObject(&f.target());
     },
     {"l (any): h2", "h1: t", "l (any): t", "l: t"}},
};

TEST(ObjectModelDeletion, TellsExactlyTheObjectsThatHoldTheDeletedOne) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ObjectModelDeletion world;
        c.act(world);
        EXPECT_EQ(Heard(), c.heard);
    }
}

// A host object that an undoable edit deletes is only detached: its holders are told and cleared
// as for a deletion, undo brings it back under its tag and address, and those that hold it then
// are told when it goes again, once each.
TEST(ObjectModelDeletion, HoldersOfAnObjectThatUndoBroughtBackAreToldWhenItGoesAgain) {
    ObjectModelDeletion world;
    const tag_t p = world.point("p");
    OM::Object* const address = OM::ObjectOfTag(p);
    world.notice(world.h(1), p);
    world.hold(world.h(2), address);

    const int mark = UNDO_set_mark(UNDO_invisible, "delete p");
    host::RemoveObject(address);
    EXPECT_EQ(OM::ObjectOfTag(p), nullptr);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"h1: p", "h2: p"}));
    EXPECT_EQ(world.h(1).m_notice, NULL_TAG);
    EXPECT_EQ(world.h(2).m_one, nullptr);

    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    ASSERT_EQ(OM::ObjectOfTag(p), address);
    Heard().clear();
    world.hold(world.h(3), address);
    world.notice(world.h(2), p);
    host::RemoveObject(address); // done again under the same mark
    EXPECT_EQ(Heard(), (std::vector<std::string>{"h2: p", "h3: p"}));

    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    UNDO_delete_mark(mark);
    Heard().clear();
    world.hold(world.h(4), address);
    EXPECT_EQ(OM_delete_object(p), 0);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"h4: p"})) << "the earlier holders were cleared";
}

} // namespace
