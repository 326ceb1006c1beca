// The stand-in's managed-data names (the command-line form "<number>/<revision>" and the part
// file form "@DB/<number>/<revision>"), each decoded or refused, and the file name of a part.
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "geom/Geometry.hpp"
#include "library/PartFiles.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Decodes managed names in both forms and asks for part file names, checking the status, the
// strings and the memory handed out. Taken copies a returned string and frees it with SM_free,
// turning null into "<null>" so that refusals compare like other results. It must be called once
// for each returned string, because the host's count of outstanding memory is expected to be zero
// at the end of each test.
std::string Taken(char* text) {
    std::string out = text ? text : "<null>";
    SM_free(text);
    return out;
}

} // namespace

TEST(ManagedNames, EachFormDecodesOrIsRefusedWithNothingAllocated) {
    hostsim::Host host;
    struct Case {
        const char* text;
        int cliStatus;
        const char* partFile; // of the command-line form
        int fileStatus;
        const char* number; // of the part file form
        const char* revision;
    };
    const int refused = ROUTE_ERR_NOT_A_MANAGED_NAME;
    // Both decoders get every text, and no text is good for both: "0042/A" passes only as the
    // command-line form, "@DB/0042/A" only as the part file form.
    const Case cases[] = {
        {"0042/A", 0, "@DB/0042/A", refused, "<null>", "<null>"},
        {"@DB/0042/A", refused, "<null>", 0, "0042", "A"},
        {"0042", refused, "<null>", refused, "<null>", "<null>"},
        {"0042/A/B", refused, "<null>", refused, "<null>", "<null>"},
        {"/A", refused, "<null>", refused, "<null>", "<null>"},
        {"0042/", refused, "<null>", refused, "<null>", "<null>"},
        {"@DB/0042/A/x", refused, "<null>", refused, "<null>", "<null>"},
        {"", refused, "<null>", refused, "<null>", "<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char* partFile = nullptr;
        EXPECT_EQ(QVMGR_decode_cli_part_file(c.text, &partFile), c.cliStatus);
        EXPECT_EQ(Taken(partFile), c.partFile);
        char* number = nullptr;
        char* revision = nullptr;
        EXPECT_EQ(QVMGR_decode_part_filename(c.text, &number, &revision), c.fileStatus);
        EXPECT_EQ(Taken(number), c.number);
        EXPECT_EQ(Taken(revision), c.revision);
    }
    // Checked after all the rows, so a string left allocated by a refused decode of any of them
    // would show here.
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST(ManagedNames, APartsFileNameIsTheFileItWasLoadedFromElseItsName) {
    hostsim::Host host;
    const tag_t made = host.model().part("valve");
    char* name = nullptr;
    // The part was made in memory and not loaded from a file, so its name is the answer.
    EXPECT_EQ(PART_ask_filename_of_tag(made, &name), 0);
    EXPECT_EQ(Taken(name), "valve");
    // The name still points at memory Taken has freed. The failing call has to set it to null, or
    // the next line would read and free it again.
    EXPECT_EQ(PART_ask_filename_of_tag(host.model().controlPoint({0, 0, 0}), &name),
              Velt::Geom::BadObjectCode);
    EXPECT_EQ(Taken(name), "<null>");
    EXPECT_EQ(host.memory().outstanding(), 0u);
}
