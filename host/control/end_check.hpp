// The check a Host makes of what a test leaves when its state is thrown away: each family of
// the stand-in has a probe that turns what is left over into readable findings. Test frameworks
// install a reporter that turns findings into failures; hostsim itself knows none of them.
#pragma once

#include "base/Types.hpp"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace hostsim {

using Findings = std::vector<std::string>;
using EndCheckReporter = std::function<void(const Findings&)>;

// What a test declared it means to leave (Host::leaves); not reported.
struct Intended {
    std::set<tag_t> objects;
};

// Every probe on the host as it stands now, in the order the families are listed. Memory counts
// from the current Host's start; the objects named in intended (and what they own) are skipped.
Findings EndCheck(const Intended& intended = {});
// The probes that read the live session (objects, previews, highlights, scripts, answers);
// run before the session's objects are deleted.
Findings CheckSession(const Intended& intended);
// The probes that read host memory; run once every object and family state is gone, so that
// only what nobody can free any more is reported.
Findings CheckMemory();

// Replaces the reporter the end of each Host gives its findings to, answering the previous one.
// Without one, findings go to standard error.
EndCheckReporter SetEndCheckReporter(EndCheckReporter reporter);
void ReportFindings(const Findings& findings);

// Every script that never answered a call: scripted failures of host calls and the queued
// user scripts the families report.
void ProbeScriptedFailures(Findings& out);

} // namespace hostsim
