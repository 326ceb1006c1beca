// Errors a catcher handles instead of passing them on.
#pragma once

#include "base/Base.hpp"

// The acknowledgement some host errors need once handled (code 1010001 among them): the host
// logs it and forgets the error's pending report.
void ERROR_acknowledge(const Velt::Error::Exception& error);
