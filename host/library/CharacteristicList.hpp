// The host's characteristic list and its journalled interface "Routing.CharacteristicList".
#pragma once

#include "journal/JAM.hpp"
#include "om/OM.hpp"

#include <string>
#include <vector>

namespace Velt::Routing {

// A list of characteristics held by a routing object, a builder or a preference. Entries keep
// the order in which they were first set; setting a title again replaces its value.
class CharacteristicList : public OM::TaggedObject {
public:
    // Type codes the list itself uses for its entries.
    enum EntryType { IntegerEntry = 0, RealEntry = 1, StringEntry = 2 };
    struct Entry {
        std::string title;
        int type = IntegerEntry; // a typed string keeps the code it was given
        long long integer = 0;
        double real = 0.0;
        std::string text;
    };

    const std::vector<Entry>& Entries() const { return m_entries; }
    const Entry* Find(const std::string& title) const;
    Entry& Put(const std::string& title);
    // Takes the title's entry away (titles compare without regard to case); false when none.
    bool Remove(const std::string& title);
    void Clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
};

class CharacteristicListInterface : public JAM::JournalledInterface {
public:
    CharacteristicListInterface() : JAM::JournalledInterface("Routing.CharacteristicList") {}
    // Each takes the list first and the title in the host's locale encoding second; a null
    // list or title answers 1 and sets nothing.
    int SetIntegerValue(CharacteristicList* list, const char* title, int value);
    int SetRealValue(CharacteristicList* list, const char* title, double value);
    int SetStringValue(CharacteristicList* list, const char* title, const char* utf8Value);
    int SetTypedStringValue(CharacteristicList* list, const char* title, const char* utf8Value, int type);
    // The value of the title's entry (letter case ignored) as a real into *value: a real or an
    // integer entry. 1, value unchanged, for a null list, title or output, no such entry or an
    // entry of text.
    int GetRealValue(CharacteristicList* list, const char* title, double* value);
    // Deletes a list the caller was given; a null list answers 1.
    int Release(CharacteristicList* list);
};

} // namespace Velt::Routing

extern "C" {
// The index of the entry of the title (letter case ignored) among the count entries. Answers 0
// and the index; 1 (index untouched) when no entry has it, or for null entries, title or output.
int ROUTE_find_title_in_charx(int count, const Velt::Routing::CharacteristicList::Entry* entries,
                              const char* title, int* index);
}
