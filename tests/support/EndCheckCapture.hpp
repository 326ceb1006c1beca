// Takes the findings of the end checks run while it lives, instead of failing the test with
// them: for a test that provokes a leftover on purpose and asserts what the check says of it.
#pragma once

#include "control/end_check.hpp"

#include <utility>

namespace fixtures {

class EndCheckCapture {
public:
    EndCheckCapture()
        : m_previous(hostsim::SetEndCheckReporter([this](const hostsim::Findings& findings) {
              m_findings.insert(m_findings.end(), findings.begin(), findings.end());
          })) {}
    ~EndCheckCapture() { hostsim::SetEndCheckReporter(std::move(m_previous)); }
    EndCheckCapture(const EndCheckCapture&) = delete;
    EndCheckCapture& operator=(const EndCheckCapture&) = delete;

    const hostsim::Findings& findings() const { return m_findings; }

private:
    hostsim::Findings m_findings;
    hostsim::EndCheckReporter m_previous;
};

} // namespace fixtures
